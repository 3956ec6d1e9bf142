<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Kelvano</name>
    <message>
        <source>Codigo : </source>
        <translation>Code   : </translation>
    </message>
    <message>
        <source>Tabela : </source>
        <translation>Table  : </translation>
    </message>
    <message>
        <source>Selecione uma base de dados.</source>
        <translation>Select a database.</translation>
    </message>
    <message>
        <source>Todas as bases</source>
        <translation>All databases</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Base de dados selecionada : Todas as bases</source>
        <translation>Selected database : All databases</translation>
    </message>
    <message>
        <source>Base de dados selecionada : </source>
        <translation>Selected database : </translation>
    </message>
    <message>
        <source>Selecione a ação a ser tomada.</source>
        <translation>Select the action to take.</translation>
    </message>
    <message>
        <source>O iNUSKKelvano está aberto !,
 É necessário fechar o iNUSKKelvano para reparar a base de dados</source>
        <translation>iNUSKKelvano is open!
 iNUSKKelvano must be closed to repair the database</translation>
    </message>
    <message>
        <source>A pasta da base de dados não foi encontrada:</source>
        <translation>The database folder was not found:</translation>
    </message>
    <message>
        <source>Para continuar com a compactação é necessário
que todos os usuários saiam do iNoskKelvano.</source>
        <translation>To go on with packing, every user
must leave iNoskKelvano.</translation>
    </message>
    <message>
        <source>Tabela ocupada!</source>
        <translation>Table in use!</translation>
    </message>
    <message>
        <source>A base de dados está sendo usada em outra estação de trabalho.
Feche o iNUSKKelvano em todas as estações e tente novamente.</source>
        <translation>The database is being used on another workstation.
Close iNUSKKelvano on every workstation and try again.</translation>
    </message>
    <message>
        <source>Não foi possível travar a base de dados:</source>
        <translation>The database could not be locked:</translation>
    </message>
    <message>
        <source>Não foi possível fazer backup da tabela </source>
        <translation>The table could not be backed up: </translation>
    </message>
    <message>
        <source>,
por falta de espaço no HD.
</source>
        <translation>,
there is not enough space on the disk.
</translation>
    </message>
    <message>
        <source>É necessário liberar, pelo menos, mais </source>
        <translation>Free at least another </translation>
    </message>
    <message>
        <source> bytes.</source>
        <translation> bytes.</translation>
    </message>
    <message>
        <source>Erro no backup</source>
        <translation>Backup error</translation>
    </message>
    <message>
        <source>Muitos backups no diretório &apos;</source>
        <translation>Too many backups in the folder &apos;</translation>
    </message>
    <message>
        <source>O arquivo da base de dados está danificado e será recuperado por inteiro.</source>
        <translation>The database file is damaged and will be recovered whole.</translation>
    </message>
    <message>
        <source>Não foi possível recuperar o arquivo da base de dados. Restaure um backup.</source>
        <translation>The database file could not be recovered. Restore a backup.</translation>
    </message>
    <message>
        <source>O arquivo danificado foi guardado em: </source>
        <translation>The damaged file was kept in: </translation>
    </message>
    <message>
        <source>Trechos do arquivo que não puderam ser lidos: </source>
        <translation>Stretches of the file that could not be read: </translation>
    </message>
    <message>
        <source>Não foi refeito: </source>
        <translation>Not made again: </translation>
    </message>
    <message>
        <source>Registros com violação de chave, guardados em %1: %2</source>
        <translation>Records with a key violation, kept in %1: %2</translation>
    </message>
    <message>
        <source>Registros com valores ilegíveis ou inválidos, guardados em %1: %2</source>
        <translation>Records with unreadable or invalid values, kept in %1: %2</translation>
    </message>
    <message>
        <source>Trechos da tabela %1 que não puderam ser lidos: %2</source>
        <translation>Stretches of the table %1 that could not be read: %2</translation>
    </message>
    <message>
        <source>Ação : Reparar tabela &apos;</source>
        <translation>Action : Repair table &apos;</translation>
    </message>
    <message>
        <source>Memória Insuficiente</source>
        <translation>Insufficient Memory</translation>
    </message>
    <message>
        <source>Espaço em disco insuficiente!</source>
        <translation>Not enough disk space!</translation>
    </message>
    <message>
        <source>Concluído</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Tabela: &apos;</source>
        <translation>Table: &apos;</translation>
    </message>
    <message>
        <source>&apos; possui campo do tipo &apos;AutoIncrement&apos;. </source>
        <translation>&apos; has a field of type &apos;AutoIncrement&apos;. </translation>
    </message>
    <message>
        <source>Reconstrução abortada para esta tabela.</source>
        <translation>Rebuild aborted for this table.</translation>
    </message>
    <message>
        <source>A tabela &apos;</source>
        <translation>The table &apos;</translation>
    </message>
    <message>
        <source>&apos; não foi encontrada.</source>
        <translation>&apos; was not found.</translation>
    </message>
    <message>
        <source>
Será criada uma tabela vazia.</source>
        <translation>
An empty table will be created.</translation>
    </message>
    <message>
        <source>Tabela não encontrada</source>
        <translation>Table not found</translation>
    </message>
    <message>
        <source>Registros que não voltaram como estavam, guardados em KeyViol_ e Problema_: </source>
        <translation>Records that did not come back as they were, kept in KeyViol_ and Problema_: </translation>
    </message>
    <message>
        <source>Erro na compactação!</source>
        <translation>Packing error!</translation>
    </message>
    <message>
        <source>Ação : Verificar a base de dados</source>
        <translation>Action : Verify the database</translation>
    </message>
    <message>
        <source>Concluído!</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>Ação : Reconstruir os índices</source>
        <translation>Action : Rebuild the indexes</translation>
    </message>
    <message>
        <source>Este procedimento poderá levar alguns minutos.
Será feita uma cópia de segurança da(s) tabela(s).
É extremamente indicado que, uma vez iniciado,
o processo não seja interrompido! 

Deseja continuar?</source>
        <translation>This procedure may take a few minutes.
A backup copy of the table(s) will be made.
It is strongly advised that, once started,
the process is not interrupted! 

Do you want to continue?</translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Ação : Reconstruir tabela</source>
        <translation>Action : Rebuild table</translation>
    </message>
    <message>
        <source>Este procedimento poderá levar alguns minutos.
</source>
        <translation>This procedure may take a few minutes.
</translation>
    </message>
    <message>
        <source>É extremamente indicado que, uma vez iniciado,
</source>
        <translation>It is strongly advised that, once started,
</translation>
    </message>
    <message>
        <source>o processo de COMPACTAÇÃO não seja interrompido! 

</source>
        <translation>the PACKING process is not interrupted! 

</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Ação : Compactar a base de dados</source>
        <translation>Action : Pack the database</translation>
    </message>
    <message>
        <source>Mensagem de erro - iNoskKelvano</source>
        <translation>Error message - iNoskKelvano</translation>
    </message>
    <message>
        <source>Não foi possível imprimir a mensagem.</source>
        <translation>The message could not be printed.</translation>
    </message>
    <message>
        <source>Não há base de dados na pasta:</source>
        <translation>There is no database in the folder:</translation>
    </message>
    <message>
        <source>O arquivo da base de dados está danificado: use &quot;Reparar Tabela&quot;.</source>
        <translation>The database file is damaged: use &quot;Repair Table&quot;.</translation>
    </message>
</context>
<context>
    <name>TpFrmPrincipalReparador</name>
    <message>
        <source>Reparar Base de Dados - iNUSKKelvano</source>
        <translation>Repair Database - iNUSKKelvano</translation>
    </message>
    <message>
        <source> Base de Dados </source>
        <translation> Database </translation>
    </message>
    <message>
        <source>&amp;Verificar Tabelas</source>
        <translation>&amp;Verify Tables</translation>
    </message>
    <message>
        <source>Re&amp;parar Tabela</source>
        <translation>Re&amp;pair Table</translation>
    </message>
    <message>
        <source>&amp;Reconstruir Índices</source>
        <translation>&amp;Rebuild Indexes</translation>
    </message>
    <message>
        <source>Reconstruir &amp;Tabela</source>
        <translation>Rebuild &amp;Table</translation>
    </message>
    <message>
        <source>&amp;Compactar Tabela</source>
        <translation>&amp;Pack Table</translation>
    </message>
    <message>
        <source> Verificação </source>
        <translation> Verification </translation>
    </message>
    <message>
        <source>Progresso</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source> Reconstrução </source>
        <translation> Rebuild </translation>
    </message>
    <message>
        <source> Mensagem </source>
        <translation> Message </translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Limpar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&amp;Base de Dados</source>
        <translation>&amp;Database</translation>
    </message>
    <message>
        <source>&amp;Operação</source>
        <translation>&amp;Operation</translation>
    </message>
    <message>
        <source>&amp;Todas as bases</source>
        <translation>&amp;All databases</translation>
    </message>
    <message>
        <source>&amp;Verificar</source>
        <translation>&amp;Verify</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
</TS>
