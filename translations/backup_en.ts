<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Kelvano</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Criar pasta...</source>
        <translation>Create folder...</translation>
    </message>
    <message>
        <source>Nova pasta</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta.</source>
        <translation>The folder could not be created.</translation>
    </message>
    <message>
        <source>O iNUSKKelvano está aberto !,
 É necessário fechar o iNUSKKelvano para efetuar backup</source>
        <translation>iNUSKKelvano is open!
 iNUSKKelvano must be closed to make a backup</translation>
    </message>
    <message>
        <source>Pasta inválida!</source>
        <translation>Invalid folder!</translation>
    </message>
    <message>
        <source>Não há base de dados na pasta:</source>
        <translation>There is no database in the folder:</translation>
    </message>
    <message>
        <source>Nome do Arquivo:</source>
        <translation>File Name:</translation>
    </message>
    <message>
        <source>Nome de arquivo inválido!
O nome não pode conter barras nem começar por ponto.</source>
        <translation>Invalid file name!
The name cannot contain slashes or begin with a dot.</translation>
    </message>
    <message>
        <source>Arquivo selecionado já existente.

Deseja atualizar arquivo?</source>
        <translation>The selected file already exists.

Do you want to update the file?</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Operação cancelada. Nenhum arquivo foi gravado.</source>
        <translation>Operation cancelled. No file was written.</translation>
    </message>
    <message>
        <source>Erro ao adicionar arquivos</source>
        <translation>Error adding files</translation>
    </message>
    <message>
        <source>O backup foi criado, mas a data do último backup não pôde ser gravada.</source>
        <translation>The backup was created, but the date of the last backup could not be saved.</translation>
    </message>
    <message>
        <source>Operação concluída com sucesso!</source>
        <translation>Operation completed successfully!</translation>
    </message>
    <message>
        <source>O iNUSKKelvano está aberto !,
 É necessário fechar o iNUSKKelvano para restaurar backup</source>
        <translation>iNUSKKelvano is open!
 iNUSKKelvano must be closed to restore a backup</translation>
    </message>
    <message>
        <source>Toda a base de dados será sobrescrita.

Deseja realmente continuar?</source>
        <translation>The whole database will be overwritten.

Do you really want to continue?</translation>
    </message>
    <message>
        <source>Selecione um arquivo de backup.</source>
        <translation>Select a backup file.</translation>
    </message>
    <message>
        <source>A pasta da base de dados não foi encontrada:</source>
        <translation>The database folder was not found:</translation>
    </message>
    <message>
        <source>A base de dados está sendo usada em outra estação de trabalho.
Feche o iNUSKKelvano em todas as estações e tente novamente.</source>
        <translation>The database is being used on another workstation.
Close iNUSKKelvano on every workstation and try again.</translation>
    </message>
    <message>
        <source>Erro ao restaurar arquivos</source>
        <translation>Error restoring files</translation>
    </message>
    <message>
        <source>Esse arquivo não é válido para restauração, 
 selecione um arquivo de backup válido!</source>
        <translation>This file is not valid for restoring, 
 select a valid backup file!</translation>
    </message>
    <message>
        <source>Esse arquivo contém um nome que não pode ser restaurado:</source>
        <translation>This file holds a name that cannot be restored:</translation>
    </message>
    <message>
        <source>Nada foi restaurado.</source>
        <translation>Nothing was restored.</translation>
    </message>
    <message>
        <source>Esse arquivo não contém a base de dados.</source>
        <translation>This file does not hold the database.</translation>
    </message>
    <message>
        <source>A base de dados desse arquivo está danificada ou não é do iNUSKKelvano.</source>
        <translation>The database in this file is damaged or is not an iNUSKKelvano database.</translation>
    </message>
    <message>
        <source>Operação cancelada.</source>
        <translation>Operation cancelled.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Estes arquivos da pasta da base de dados ficaram fora do backup, porque o nome deles não pode ser restaurado:</source>
        <translation>These files of the database folder were left out of the backup, because their names cannot be restored:</translation>
    </message>
    <message>
        <source>Esse arquivo contém um membro cujo tamanho não confere com os dados compactados:</source>
        <translation>This file holds a member whose size does not match its compressed data:</translation>
    </message>
    <message>
        <source>Não há espaço livre suficiente no disco da base de dados para restaurar esse arquivo.</source>
        <translation>There is not enough free space on the database disk to restore this file.</translation>
    </message>
    <message>
        <source>Necessário:</source>
        <translation>Needed:</translation>
    </message>
    <message>
        <source>Disponível:</source>
        <translation>Available:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; é um link simbólico ou não é um arquivo comum: nada foi gravado.</source>
        <translation>&quot;%1&quot; is a symbolic link or not a regular file: nothing was written.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo comum: é uma pasta, um canal ou um dispositivo.</source>
        <translation>&quot;%1&quot; is not a regular file: it is a folder, a pipe or a device.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; é grande demais: o limite é de %2 MB.</source>
        <translation>&quot;%1&quot; is too large: the limit is %2 MB.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não pôde ser gravado por inteiro: nada foi substituído.</source>
        <translation>&quot;%1&quot; could not be written whole: nothing was replaced.</translation>
    </message>
</context>
<context>
    <name>TpFormBackup</name>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Criar backup</source>
        <translation>Create backup</translation>
    </message>
    <message>
        <source>Destino:</source>
        <translation>Destination:</translation>
    </message>
    <message>
        <source>Criar pasta...</source>
        <translation>Create folder...</translation>
    </message>
    <message>
        <source>Restaurar backup</source>
        <translation>Restore backup</translation>
    </message>
    <message>
        <source>Origem:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Total de arquivos:</source>
        <translation>Total files:</translation>
    </message>
    <message>
        <source>Total de bytes:</source>
        <translation>Total bytes:</translation>
    </message>
    <message>
        <source>Tempo decorrido:</source>
        <translation>Elapsed time:</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
