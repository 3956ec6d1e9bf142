<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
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
        <source>Arquivo: </source>
        <translation>File   : </translation>
    </message>
    <message>
        <source>Linha  : </source>
        <translation>Line   : </translation>
    </message>
    <message>
        <source>Tabela  : </source>
        <translation>Table   : </translation>
    </message>
    <message>
        <source>Arquivo : </source>
        <translation>File    : </translation>
    </message>
    <message>
        <source>Linha   : </source>
        <translation>Line    : </translation>
    </message>
    <message>
        <source> ************************************** ATENÇÃO **************************************</source>
        <translation> ************************************** WARNING **************************************</translation>
    </message>
    <message>
        <source>Ocorreu um ERRO grave na base de Dados :</source>
        <translation>A serious ERROR occurred in the database :</translation>
    </message>
    <message>
        <source>Você tem as seguinte opções :</source>
        <translation>You have the following options :</translation>
    </message>
    <message>
        <source>1º - REPARAR TABELAS - Caso não resolva tente RESTAURAR BACKUP</source>
        <translation>1st - REPAIR TABLES - If that does not solve it, try RESTORE BACKUP</translation>
    </message>
    <message>
        <source>2º - RESTAURAR BACKUP - Você pode perder dados caso não tenha um backup recente (Faça backup diário)</source>
        <translation>2nd - RESTORE BACKUP - You may lose data if you do not have a recent backup (Back up daily)</translation>
    </message>
    <message>
        <source>Erro ao criar exame!

</source>
        <translation>Error creating exam!

</translation>
    </message>
    <message>
        <source>Alguma cópia do iNUSK Kelvano travou uma tabela necessária para essa operação.
</source>
        <translation>Another copy of iNUSK Kelvano has locked a table needed for this operation.
</translation>
    </message>
    <message>
        <source>Tente novamente. Se o erro persistir contacte o seu fornecedor!</source>
        <translation>Try again. If the error persists, contact your supplier!</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Valor inválido!

Use a tecla &apos;ESC&apos; para desfazer as alterações.</source>
        <translation>Invalid value!

Use the &apos;ESC&apos; key to undo the changes.</translation>
    </message>
    <message>
        <source>

Use a tecla &apos;ESC&apos; para desfazer as alterações.</source>
        <translation>

Use the &apos;ESC&apos; key to undo the changes.</translation>
    </message>
    <message>
        <source>A faixa permitida é de 0 até </source>
        <translation>The allowed range is from 0 to </translation>
    </message>
    <message>
        <source>

Pressione &apos;ESC&apos; para desfazer as alterações.</source>
        <translation>

Press &apos;ESC&apos; to undo the changes.</translation>
    </message>
    <message>
        <source>Valor fora da faixa permitida!</source>
        <translation>Value out of the allowed range!</translation>
    </message>
    <message>
        <source>Campos obrigatórios não preenchidos!</source>
        <translation>Required fields not filled in!</translation>
    </message>
    <message>
        <source>Este responsável já está cadastrado.

É impossível cadastrá-lo novamente.</source>
        <translation>This evaluator is already registered.

It cannot be registered again.</translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Este avaliado já existe.

É impossível cadastrá-lo novamente!</source>
        <translation>This evaluated person already exists.

It cannot be registered again!</translation>
    </message>
    <message>
        <source>Esse item já foi cadastrado!</source>
        <translation>This item has already been registered!</translation>
    </message>
    <message>
        <source>Deseja realmente excluir o responsável

</source>
        <translation>Do you really want to delete the evaluator

</translation>
    </message>
    <message>
        <source>Tem certeza que deseja excluir o histórico &apos;</source>
        <translation>Are you sure you want to delete the history &apos;</translation>
    </message>
    <message>
        <source>Deseja excluir esta frase?</source>
        <translation>Delete this phrase?</translation>
    </message>
    <message>
        <source>Ambos</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>Masculino</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Feminino</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Sedentário</source>
        <translation>Sedentary</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Atleta</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>não usada</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Erro na Base de Dados</source>
        <translation>Database Error</translation>
    </message>
    <message>
        <source>Reparar &amp;Tabelas</source>
        <translation>Repair &amp;Tables</translation>
    </message>
    <message>
        <source>Restaurar &amp;Backup</source>
        <translation>Restore &amp;Backup</translation>
    </message>
    <message>
        <source>Imprimir &amp;Mensagem</source>
        <translation>&amp;Print Message</translation>
    </message>
    <message>
        <source>O programa &quot;%1&quot; não foi encontrado na pasta
%2</source>
        <translation>The program &quot;%1&quot; was not found in the folder
%2</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o programa &quot;%1&quot;.</source>
        <translation>The program &quot;%1&quot; could not be started.</translation>
    </message>
    <message>
        <source>Não foi possível imprimir a mensagem.</source>
        <translation>The message could not be printed.</translation>
    </message>
    <message>
        <source>Não foi possível gravar a mensagem no arquivo
%1</source>
        <translation>The message could not be written to the file
%1</translation>
    </message>
    <message>
        <source>Não há impressora instalada. A mensagem foi gravada no arquivo
%1</source>
        <translation>No printer is installed. The message was written to the file
%1</translation>
    </message>
    <message>
        <source>I.M.C</source>
        <translation>B.M.I</translation>
    </message>
    <message>
        <source>Indivíduo</source>
        <translation>Individual</translation>
    </message>
    <message>
        <source>Método</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Peso Corporal</source>
        <translation>Body Weight</translation>
    </message>
    <message>
        <source>Peso Gordo</source>
        <translation>Fat Weight</translation>
    </message>
    <message>
        <source>Peso Magro</source>
        <translation>Lean Weight</translation>
    </message>
    <message>
        <source>Tota de água corporal</source>
        <translation>Total body water</translation>
    </message>
    <message>
        <source>Perc de água rel ao peso total</source>
        <translation>Water % of total weight</translation>
    </message>
    <message>
        <source>Perc de água rel ao peso magro</source>
        <translation>Water % of lean weight</translation>
    </message>
    <message>
        <source>Percentual de Gordura</source>
        <translation>Body Fat Percentage</translation>
    </message>
    <message>
        <source>Diferença do Peso Alvo</source>
        <translation>Difference from Target Weight</translation>
    </message>
    <message>
        <source>Fórmula utilizada</source>
        <translation>Formula used</translation>
    </message>
    <message>
        <source>Número do Exame</source>
        <translation>Exam Number</translation>
    </message>
    <message>
        <source>Medida 1</source>
        <translation>Measure 1</translation>
    </message>
    <message>
        <source>Medida 2</source>
        <translation>Measure 2</translation>
    </message>
    <message>
        <source>Medida 3</source>
        <translation>Measure 3</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Expressão</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Idade Mínima</source>
        <translation>Minimum Age</translation>
    </message>
    <message>
        <source>Idade Máxima</source>
        <translation>Maximum Age</translation>
    </message>
    <message>
        <source>Seqüência</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>Versão</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Não foi possível abrir a base de dados do Kelvano.</source>
        <translation>The Kelvano database could not be opened.</translation>
    </message>
    <message>
        <source>Configuração do Windows incompatível com o Kelvano!</source>
        <translation>Windows configuration incompatible with Kelvano!</translation>
    </message>
    <message>
        <source>

Ajuste o tamanho da fonte para 96 ou 120 pixels por polegada.</source>
        <translation>

Set the font size to 96 or 120 pixels per inch.</translation>
    </message>
    <message>
        <source>

Ajuste a resolução para no mínimo 800 x 600.</source>
        <translation>

Set the resolution to at least 800 x 600.</translation>
    </message>
    <message>
        <source>

Aumente a resolução ou diminua o tamanho da fonte.</source>
        <translation>

Increase the resolution or decrease the font size.</translation>
    </message>
    <message>
        <source> não é um valor válido!</source>
        <translation> is not a valid value!</translation>
    </message>
    <message>
        <source> não é uma data válida!</source>
        <translation> is not a valid date!</translation>
    </message>
    <message>
        <source> não é uma hora válida!</source>
        <translation> is not a valid time!</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Altura</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Perc. de Gordura</source>
        <translation>Body Fat %</translation>
    </message>
    <message>
        <source>Peso Ósseo</source>
        <translation>Bone Weight</translation>
    </message>
    <message>
        <source>Peso Residual</source>
        <translation>Residual Weight</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Dados</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Os dados do avaliado foram alterados!

Deseja salvar as alterações?</source>
        <translation>The evaluated person&apos;s data have changed!

Do you want to save the changes?</translation>
    </message>
    <message>
        <source>São de preenchimento obrigatório os seguintes campos:
</source>
        <translation>The following fields are required:
</translation>
    </message>
    <message>
        <source>nome, data de nascimento, sexo e matrícula.</source>
        <translation>name, date of birth, sex and registration number.</translation>
    </message>
    <message>
        <source>Matrícula já existe! Informe outra.</source>
        <translation>Registration number already exists! Enter another one.</translation>
    </message>
    <message>
        <source>Este avaliado tem avaliações na Periodização. Não pode ser deletado.</source>
        <translation>This evaluated person has evaluations in the Periodization. It cannot be deleted.</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Deseja excluir o avaliado:

</source>
        <translation>Do you want to delete the evaluated person:

</translation>
    </message>
    <message>
        <source>Exclusão não permitida!

Este avaliado não contém apenas avaliações </source>
        <translation>Deletion not allowed!

This evaluated person does not have only evaluations </translation>
    </message>
    <message>
        <source>do iNUSK Kelvano.

Exclua primeiramente todos os </source>
        <translation>of iNUSK Kelvano.

First delete all the </translation>
    </message>
    <message>
        <source>exames relacionados a esse avaliado.</source>
        <translation>exams related to this evaluated person.</translation>
    </message>
    <message>
        <source>Você está prestes a excluir o avaliado:

</source>
        <translation>You are about to delete the evaluated person:

</translation>
    </message>
    <message>
        <source>

Deseja excluir o avaliado e suas avaliações?</source>
        <translation>

Do you want to delete the evaluated person and their evaluations?</translation>
    </message>
    <message>
        <source>Deseja excluir a avaliação: </source>
        <translation>Do you want to delete the evaluation: </translation>
    </message>
    <message>
        <source>Favor informar o sexo do avaliado.</source>
        <translation>Please enter the evaluated person&apos;s sex.</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>A base de dados está sendo usada por outra estação de trabalho.
Nada foi perdido. Tente novamente em alguns instantes.</source>
        <translation>The database is in use by another workstation.
Nothing was lost. Please try again in a moment.</translation>
    </message>
    <message>
        <source>Informe um valor entre 5 e 500!</source>
        <translation>Enter a value between 5 and 500!</translation>
    </message>
    <message>
        <source>Parâmetro não encontrado!

Código: </source>
        <translation>Parameter not found!

Code: </translation>
    </message>
    <message>
        <source>Os parâmetros %1 e %2 têm o mesmo nome, &quot;%3&quot;, e uma avaliação não pode medir os dois.

Dê nomes diferentes a eles no editor de fórmulas.</source>
        <translation>The parameters %1 and %2 have the same name, &quot;%3&quot;, and an evaluation cannot measure both.

Give them different names in the formula editor.</translation>
    </message>
    <message>
        <source>A fórmula de percentual de gordura utilizada nesta
</source>
        <translation>The body fat percentage formula used in this
</translation>
    </message>
    <message>
        <source>avaliação não foi encontrada. Qualquer alteração nos
</source>
        <translation>evaluation was not found. Any change to the
</translation>
    </message>
    <message>
        <source>dados da avaliação produzirá um erro.</source>
        <translation>evaluation data will produce an error.</translation>
    </message>
    <message>
        <source>A fórmula peso ósseo utilizada nesta
</source>
        <translation>The bone weight formula used in this
</translation>
    </message>
    <message>
        <source>A fórmula de peso residual utilizada nesta avaliação
</source>
        <translation>The residual weight formula used in this evaluation
</translation>
    </message>
    <message>
        <source>não foi encontrada. Qualquer alteração nos
</source>
        <translation>was not found. Any change to the
</translation>
    </message>
    <message>
        <source>O parâmetro deve possuir um nome!</source>
        <translation>The parameter must have a name!</translation>
    </message>
    <message>
        <source>Ao alterar um parâmetro, tenha em mente que este
</source>
        <translation>When changing a parameter, keep in mind that it
</translation>
    </message>
    <message>
        <source>pode fazer parte de algum protocolo e, portanto,
</source>
        <translation>may be part of a protocol and must therefore
</translation>
    </message>
    <message>
        <source>deve manter coerência com o parâmetro original.

</source>
        <translation>remain consistent with the original parameter.

</translation>
    </message>
    <message>
        <source>Tem certeza de que deseja prosseguir com a alteração?</source>
        <translation>Are you sure you want to go on with the change?</translation>
    </message>
    <message>
        <source>Este parâmetro pertence ao iNUSK Kelvano e não pode ser excluído.</source>
        <translation>This parameter belongs to iNUSK Kelvano and cannot be deleted.</translation>
    </message>
    <message>
        <source>Ao excluir um parâmetro do sistema,
</source>
        <translation>Before deleting a parameter from the system,
</translation>
    </message>
    <message>
        <source>certifique-se de que o mesmo não faça parte de
</source>
        <translation>make sure that it is not part of
</translation>
    </message>
    <message>
        <source>nenhum protocolo. Caso contrário este será inutilizado.

</source>
        <translation>any protocol. Otherwise that protocol will become unusable.

</translation>
    </message>
    <message>
        <source>Deseja realmente excluir o parâmetro

</source>
        <translation>Do you really want to delete the parameter

</translation>
    </message>
    <message>
        <source>Deseja realmente excluir o protocolo

</source>
        <translation>Do you really want to delete the protocol

</translation>
    </message>
    <message>
        <source>Já existe um protocolo com este nome cadastrado!</source>
        <translation>A protocol with this name is already registered!</translation>
    </message>
    <message>
        <source>Avaliação: </source>
        <translation>Assessment: </translation>
    </message>
    <message>
        <source>Nenhum Avaliado Selecionado</source>
        <translation>No Person Selected</translation>
    </message>
    <message>
        <source>Não Utilizado</source>
        <translation>Not Used</translation>
    </message>
    <message>
        <source>Não utilizado</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Uma foto desta avaliação está danificada e não pôde ser mostrada: Foto %1.</source>
        <translation>A photo of this assessment is damaged and could not be shown: Photo %1.</translation>
    </message>
    <message>
        <source>A avaliação ainda não foi salva!

Deseja salvá-la?</source>
        <translation>The assessment has not been saved yet!

Do you want to save it?</translation>
    </message>
    <message>
        <source>A avaliação atual foi alterada e não foi salva!

Deseja salvar as alterações?</source>
        <translation>The current assessment was changed and not saved!

Do you want to save the changes?</translation>
    </message>
    <message>
        <source>O Backup não é feito a </source>
        <translation>No backup has been made for </translation>
    </message>
    <message>
        <source> dia(s), e recomendado o backup diário de seus dados. 
Deseja fazer agora ?</source>
        <translation> day(s); a daily backup of your data is recommended. 
Do you want to make it now?</translation>
    </message>
    <message>
        <source>Não há perímetros para avaliar!</source>
        <translation>There are no perimeters to assess!</translation>
    </message>
    <message>
        <source>Essa avaliação não possui somatotipo!</source>
        <translation>This assessment has no somatotype!</translation>
    </message>
    <message>
        <source>Essa avaliação foi criada antes da existência
</source>
        <translation>This assessment was created before the existence
</translation>
    </message>
    <message>
        <source>do módulo de Análise Postural!</source>
        <translation>of the Postural Analysis module!</translation>
    </message>
    <message>
        <source>do módulo de Teste de Esforço Manual!</source>
        <translation>of the Manual Stress Test module!</translation>
    </message>
    <message>
        <source>do módulo de Teste de Esforço Online!</source>
        <translation>of the Online Stress Test module!</translation>
    </message>
    <message>
        <source>As informações referentes ao teste de esforço deste exame serão apagadas!

Confirma a exclusão?</source>
        <translation>The stress test information of this assessment will be erased!

Confirm the deletion?</translation>
    </message>
    <message>
        <source>Outra estação de trabalho alterou estes dados depois que foram lidos aqui.
Nada foi gravado. Para ver as alterações, feche a avaliação e abra-a novamente.</source>
        <translation>Another workstation changed this data after it was read here.
Nothing was saved. To see the changes, close the assessment and open it again.</translation>
    </message>
    <message>
        <source>Rampa</source>
        <translation>Ramp</translation>
    </message>
    <message>
        <source>Máximo</source>
        <translation>Maximal</translation>
    </message>
    <message>
        <source>Submáximo</source>
        <translation>Submaximal</translation>
    </message>
    <message>
        <source>Mudando para &apos;</source>
        <translation>Changing to &apos;</translation>
    </message>
    <message>
        <source>&apos;, todo o Protocolo será apagado!
</source>
        <translation>&apos;, the whole protocol will be erased!
</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Deseja deletar este protocolo e todos os seus estágios?</source>
        <translation>Delete this protocol and all its stages?</translation>
    </message>
    <message>
        <source>Campo &apos;Nome&apos; não pode ficar em branco!</source>
        <translation>Field &apos;Name&apos; cannot be left blank!</translation>
    </message>
    <message>
        <source>Já existe um protocolo com o mesmo número cadastrado.</source>
        <translation>A protocol with the same number is already registered.</translation>
    </message>
    <message>
        <source>Já existe um protocolo com o mesmo nome cadastrado.</source>
        <translation>A protocol with the same name is already registered.</translation>
    </message>
    <message>
        <source>Campo &apos;Tempo&apos;: os segundos vão de 00 a 59!</source>
        <translation>Field &apos;Time&apos;: seconds go from 00 to 59!</translation>
    </message>
    <message>
        <source>Campo &apos;Tempo&apos; deve ter valor maior que o registro anterior!</source>
        <translation>Field &apos;Time&apos; must be greater than in the previous record!</translation>
    </message>
    <message>
        <source>Campo &apos;Tempo&apos; deve ter valor menor que o registro posterior!</source>
        <translation>Field &apos;Time&apos; must be less than in the next record!</translation>
    </message>
    <message>
        <source>A carga não deve ser maior que 500 Watts</source>
        <translation>The load must not be greater than 500 Watts</translation>
    </message>
    <message>
        <source>A velocidade não deve ser maior que 50 km/h</source>
        <translation>The speed must not be greater than 50 km/h</translation>
    </message>
    <message>
        <source>A elevação da esteira não deve ser maior do que 30 graus.</source>
        <translation>The treadmill grade must not be greater than 30 degrees.</translation>
    </message>
    <message>
        <source>Não classificado</source>
        <translation>Not classified</translation>
    </message>
    <message>
        <source>Outra estação de trabalho alterou estes dados depois que foram lidos aqui.
Nada foi gravado. Confira os dados e repita a operação.</source>
        <translation>Another workstation changed this data after it was read here.
Nothing was saved. Check the data and repeat the operation.</translation>
    </message>
    <message>
        <source>Recuperar Cor Padrão</source>
        <translation>Restore Default Colour</translation>
    </message>
    <message>
        <source>O nome do método de cálculo da composição corporal não foi informado.</source>
        <translation>The name of the body composition calculation method was not given.</translation>
    </message>
    <message>
        <source>  Logo (Ideal: -- X --) : Impressora não Instalada</source>
        <translation>  Logo (Ideal: -- X --) : No Printer Installed</translation>
    </message>
    <message>
        <source>   Logotipo   (Ideal: </source>
        <translation>   Logo   (Ideal: </translation>
    </message>
    <message>
        <source>Imagem muito grande ! 
O tamanho da imagem não pode ser superior a 1 MegaByte. 
Redimencione a sua imagem e tente novamente</source>
        <translation>Picture too large ! 
The picture cannot be larger than 1 MegaByte. 
Resize your picture and try again</translation>
    </message>
    <message>
        <source>Deseja excluir o logotipo atual?</source>
        <translation>Delete the current logo?</translation>
    </message>
    <message>
        <source>Este nome é utilizado pelo sistema! Escolha outro nome.</source>
        <translation>This name is used by the system! Choose another name.</translation>
    </message>
    <message>
        <source>Valor inválido</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Erro!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Erro ao carregar a figura:
</source>
        <translation>Error loading the figure:
</translation>
    </message>
    <message>
        <source>
O kelvano irá carregar a figura padrão.</source>
        <translation>
Kelvano will load the default figure.</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Fluxo</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Correção</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Não foi possível inicializar o Aeroval.</source>
        <translation>The Aeroval could not be initialised.</translation>
    </message>
    <message>
        <source>Calibrar</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>Verificar</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Nenhum sensor cadastrado para calibrar.</source>
        <translation>No sensor is registered to calibrate.</translation>
    </message>
    <message>
        <source>Volume da seringa inválido.</source>
        <translation>Invalid syringe volume.</translation>
    </message>
    <message>
        <source>Para executar a calibração do Aeroval, inicie a ventilação
</source>
        <translation>To calibrate the Aeroval, start ventilating
</translation>
    </message>
    <message>
        <source>com intervalos ritmados, simulando a respiração de um avaliado.
</source>
        <translation>at a steady rhythm, simulating the breathing of an evaluated person.
</translation>
    </message>
    <message>
        <source>Leve a ventilação no máximo até o início da região vermelha da
</source>
        <translation>Take the ventilation at most to the start of the red region of the
</translation>
    </message>
    <message>
        <source>barra de progresso. A calibração terminará automaticamente após
</source>
        <translation>progress bar. The calibration will end automatically after
</translation>
    </message>
    <message>
        <source>10 (dez) ventilações válidas.
</source>
        <translation>10 (ten) valid ventilations.
</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Calibração concluída.</source>
        <translation>Calibration completed.</translation>
    </message>
    <message>
        <source>Kelvano</source>
        <translation>Kelvano</translation>
    </message>
    <message>
        <source>O número do sensor deve estar entre 0 e 127.</source>
        <translation>The sensor number must be between 0 and 127.</translation>
    </message>
    <message>
        <source>O intervalo de captura deve ser de pelo menos 1 segundo.</source>
        <translation>The capture interval must be at least 1 second.</translation>
    </message>
    <message>
        <source>ERRO !</source>
        <translation>ERROR !</translation>
    </message>
    <message>
        <source>Porta serial não disponível.</source>
        <translation>Serial port not available.</translation>
    </message>
    <message>
        <source>Sem resposta do Zentrilo.</source>
        <translation>No answer from the Zentrilo.</translation>
    </message>
    <message>
        <source>Programando...</source>
        <translation>Programming...</translation>
    </message>
    <message>
        <source>Aceito!</source>
        <translation>Accepted!</translation>
    </message>
    <message>
        <source>Tempo esgotado !</source>
        <translation>Timed out !</translation>
    </message>
    <message>
        <source>Tendo em vista as respostas do Par-Q, é necessário autorização
de um médico para a prática de exercícios físicos!</source>
        <translation>In view of the PAR-Q answers, a physician&apos;s authorization
is required for the practice of physical exercise!</translation>
    </message>
    <message>
        <source>Valores entre 0 e 11</source>
        <translation>Values between 0 and 11</translation>
    </message>
    <message>
        <source>Deseja re-calcular o peso alvo para esta avaliação?</source>
        <translation>Do you want to recalculate the target weight for this evaluation?</translation>
    </message>
    <message>
        <source>O histório selecionado ultrapassa o limite de texto permitido.</source>
        <translation>The selected history exceeds the allowed text limit.</translation>
    </message>
    <message>
        <source>Limite de texto atingido.</source>
        <translation>Text limit reached.</translation>
    </message>
    <message>
        <source>O peso e a altura do avaliado devem ser informados.</source>
        <translation>The weight and height of the evaluated person must be entered.</translation>
    </message>
    <message>
        <source>O condicionamento do avaliado deve ser informado.</source>
        <translation>The fitness condition of the evaluated person must be entered.</translation>
    </message>
    <message>
        <source>Dê atenção ao Par-Q! Ele existe para a sua segurança.</source>
        <translation>Pay attention to the PAR-Q! It exists for your safety.</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Matrícula</source>
        <translation>Registration No.</translation>
    </message>
    <message>
        <source>A quantidade de texto ultrapassa o limite. Retire uma parte para garantir a impressão de todo o texto.</source>
        <translation>The amount of text exceeds the limit. Remove part of it to make sure all the text is printed.</translation>
    </message>
    <message>
        <source>A foto %1 não pôde ser gravada. Nada foi gravado.</source>
        <translation>Photo %1 could not be saved. Nothing was saved.</translation>
    </message>
    <message>
        <source>O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:
%1</source>
        <translation>The database file is damaged or is not a Kelvano database:
%1</translation>
    </message>
    <message>
        <source>Este usuário não tem permissão para gravar na base de dados:
%1</source>
        <translation>This user is not allowed to write to the database:
%1</translation>
    </message>
    <message>
        <source>Não há espaço livre no disco da base de dados:
%1</source>
        <translation>There is no free space on the disk of the database:
%1</translation>
    </message>
    <message>
        <source>Erro de leitura ou gravação no arquivo da base de dados:
%1</source>
        <translation>Error reading or writing the database file:
%1</translation>
    </message>
    <message>
        <source>A pasta da base de dados não existe:
%1</source>
        <translation>The database folder does not exist:
%1</translation>
    </message>
    <message>
        <source>Não há base de dados na pasta:
%1</source>
        <translation>There is no database in the folder:
%1</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo da base de dados:
%1</source>
        <translation>The database file could not be opened:
%1</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Carga (W)</source>
        <translation>Load (W)</translation>
    </message>
    <message>
        <source>Carga Ini (W)</source>
        <translation>Init Load (W)</translation>
    </message>
    <message>
        <source>Tempo Reg</source>
        <translation>Rec Time</translation>
    </message>
    <message>
        <source>Tempo Prova</source>
        <translation>Test Time</translation>
    </message>
    <message>
        <source>Protocolos Disponíveis (Cicloergômetro)</source>
        <translation>Available Protocols (Cycle Ergometer)</translation>
    </message>
    <message>
        <source>Protocolos Disponíveis (Esteira Rolante)</source>
        <translation>Available Protocols (Treadmill)</translation>
    </message>
    <message>
        <source>Vel Ini (km/h)</source>
        <translation>Init Speed (km/h)</translation>
    </message>
    <message>
        <source>Velocidade (mph)</source>
        <translation>Speed (mph)</translation>
    </message>
    <message>
        <source>Ve Ini</source>
        <translation>Init Sp</translation>
    </message>
    <message>
        <source>Vel Ini (</source>
        <translation>Init Speed (</translation>
    </message>
    <message>
        <source>Velocidade (</source>
        <translation>Speed (</translation>
    </message>
    <message>
        <source>El Ini (%)</source>
        <translation>Init Gr (%)</translation>
    </message>
    <message>
        <source>Elevação (%)</source>
        <translation>Grade (%)</translation>
    </message>
    <message>
        <source>Não há nenhum Protocolo Ativo no momento!</source>
        <translation>There is no Active Protocol at the moment!</translation>
    </message>
    <message>
        <source>O novo Protocolo Ativo é </source>
        <translation>The new Active Protocol is </translation>
    </message>
    <message>
        <source>Deseja realmente restaurar a configuração de fábrica
</source>
        <translation>Do you really want to restore the factory settings
</translation>
    </message>
    <message>
        <source>para os protocolos de Bicicleta?</source>
        <translation>for the Cycle protocols?</translation>
    </message>
    <message>
        <source>para os protocolos de Esteira?</source>
        <translation>for the Treadmill protocols?</translation>
    </message>
    <message>
        <source>Data Nascimento</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Num.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Med.</source>
        <translation>Meas.</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Masculina</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Feminina</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Intervalo</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Tem certeza que deseja excluir o item?</source>
        <translation>Are you sure you want to delete the item?</translation>
    </message>
    <message>
        <source>O perimetro &apos;</source>
        <translation>The perimeter &apos;</translation>
    </message>
    <message>
        <source>&apos; já foi incluído!</source>
        <translation>&apos; has already been included!</translation>
    </message>
    <message>
        <source>Limite de 20 perímetros ultrapassado!
Operação será interrompida.</source>
        <translation>Limit of 20 perimeters exceeded!
The operation will be stopped.</translation>
    </message>
    <message>
        <source>Erro ao ler tabela de classificação da base de dados.</source>
        <translation>Error reading the classification table from the database.</translation>
    </message>
    <message>
        <source>Clique em &apos;Sim&apos; para acrescentar articulação ao final da lista,
</source>
        <translation>Click &apos;Yes&apos; to add the joint at the end of the list,
</translation>
    </message>
    <message>
        <source>&apos;Não&apos; para inseri-la na posição &apos;</source>
        <translation>&apos;No&apos; to insert it at position &apos;</translation>
    </message>
    <message>
        <source>&apos; ou cancele a operação com &apos;Cancelar&apos;</source>
        <translation>&apos; or cancel the operation with &apos;Cancel&apos;</translation>
    </message>
    <message>
        <source>Acrescentar no final da lista?</source>
        <translation>Add at the end of the list?</translation>
    </message>
    <message>
        <source>Estas articulações são usadas por avaliações gravadas e não podem ser excluídas:
</source>
        <translation>These joints are used by stored assessments and cannot be deleted:
</translation>
    </message>
    <message>
        <source>Deseja desativá-las?</source>
        <translation>Do you want to deactivate them?</translation>
    </message>
    <message>
        <source>Os exames que utilizam esta articulação serão danificados!
</source>
        <translation>The exams that use this joint will be damaged!
</translation>
    </message>
    <message>
        <source>Tem certeza que deseja excluir a articulação?</source>
        <translation>Are you sure you want to delete the joint?</translation>
    </message>
    <message>
        <source>Deseja excluir a figura atual?</source>
        <translation>Delete the current picture?</translation>
    </message>
    <message>
        <source>A célula anterior não pode ficar vazia</source>
        <translation>The previous cell cannot be left empty</translation>
    </message>
    <message>
        <source>O intervalo não cabe em 10 caracteres.</source>
        <translation>The interval does not fit in 10 characters.</translation>
    </message>
    <message>
        <source>Incoerência entre os limites.</source>
        <translation>The limits do not agree.</translation>
    </message>
    <message>
        <source>A célula anterior não pode estar vazia.</source>
        <translation>The previous cell cannot be empty.</translation>
    </message>
    <message>
        <source>Incoerência de limites com a célula anterior.</source>
        <translation>The limits do not agree with the previous cell.</translation>
    </message>
    <message>
        <source>Incoerência de limites com a célula posterior.</source>
        <translation>The limits do not agree with the next cell.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Já existe um iNUSK Kelvano sendo executado.
Esta execução será encerrada.</source>
        <translation>iNUSK Kelvano is already running.
This instance will be closed.</translation>
    </message>
    <message>
        <source>Erro ao criar dados da aplicação - 001.
O aplicativo será encerrado.</source>
        <translation>Error creating application data - 001.
The application will be closed.</translation>
    </message>
    <message>
        <source>Erro ao avaliar dados da aplicação - 002.
O aplicativo será encerrado.</source>
        <translation>Error reading application data - 002.
The application will be closed.</translation>
    </message>
    <message>
        <source>Este usuário não tem permissão para gravar na pasta:
%1</source>
        <translation>This user is not allowed to write in the folder:
%1</translation>
    </message>
    <message>
        <source>Não há espaço livre no disco da pasta:
%1</source>
        <translation>There is no free space on the disk of the folder:
%1</translation>
    </message>
    <message>
        <source>Não foi possível gravar na pasta:
%1</source>
        <translation>Could not write in the folder:
%1</translation>
    </message>
    <message>
        <source>Este usuário não tem permissão para ler o arquivo:
%1</source>
        <translation>This user is not allowed to read the file:
%1</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo:
%1</source>
        <translation>Could not read the file:
%1</translation>
    </message>
    <message>
        <source>Não foi possível programar o sensor.</source>
        <translation>The sensor could not be programmed.</translation>
    </message>
    <message>
        <source>Duplo clique para mudar a referência da classificação e/ou fazer classificação automática</source>
        <translation>Double-click to change the classification reference and/or classify automatically</translation>
    </message>
    <message>
        <source>Clique para acessar a tabela de Aptidão Cardiorrespiratória</source>
        <translation>Click to open the Cardiorespiratory Fitness table</translation>
    </message>
    <message>
        <source>O peso corporal da avaliação não foi informado: o VO2 que depende dele não pode ser calculado.
Informe o peso na anamnese.</source>
        <translation>The body weight of the assessment was not entered: the VO2 that depends on it cannot be calculated.
Enter the weight in the anamnesis.</translation>
    </message>
    <message>
        <source>Aptidão Cardio (N/C)</source>
        <translation>Cardio Fitness (N/C)</translation>
    </message>
    <message>
        <source>Apt. Cardio(N/C)</source>
        <translation>Cardio Fit.(N/C)</translation>
    </message>
    <message>
        <source>Existem zonas de treinamento com as mesmas características!</source>
        <translation>There are training zones with the same characteristics!</translation>
    </message>
    <message>
        <source>

Corrija os percentuais.</source>
        <translation>

Correct the percentages.</translation>
    </message>
    <message>
        <source>Erro ao informar o tempo!</source>
        <translation>Error entering the time!</translation>
    </message>
    <message>
        <source>Tem certeza de que deseja excluir o estágio &apos;</source>
        <translation>Are you sure you want to delete the stage &apos;</translation>
    </message>
    <message>
        <source>Será desfeita a marcação de último estágio e estágio de limiar!

</source>
        <translation>The last-stage and threshold-stage marks will be undone!

</translation>
    </message>
    <message>
        <source>Crie antes um estágio para a avaliação.</source>
        <translation>First create a stage for the assessment.</translation>
    </message>
    <message>
        <source>Nenhum estágio definido!</source>
        <translation>No stage defined!</translation>
    </message>
    <message>
        <source>Os dados do Teste de Esforço serão apagados!
Deseja continuar?</source>
        <translation>The Stress Test data will be erased!
Do you want to continue?</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste ...</source>
        <translation>VO2 obtained by the test ...</translation>
    </message>
    <message>
        <source>VO2 não calculado</source>
        <translation>VO2 not calculated</translation>
    </message>
    <message>
        <source>É permitido no máximo 7 zonas de treinamento!</source>
        <translation>At most 7 training zones are allowed!</translation>
    </message>
    <message>
        <source>Confirma a exclusão da zona de treinamento</source>
        <translation>Confirm deleting the training zone </translation>
    </message>
    <message>
        <source>As zonas de treinamento atuais serão substituídas pelas zonas padrões.

</source>
        <translation>The current training zones will be replaced by the default zones.

</translation>
    </message>
    <message>
        <source>Confirma a substituição?</source>
        <translation>Confirm the replacement?</translation>
    </message>
    <message>
        <source>Marque o último estágio para atualização dos gráficos</source>
        <translation>Mark the last stage to update the graphs</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Sedentário</source>
        <translation>Bruce - Treadmill - Male - Sedentary</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Outros</source>
        <translation>Bruce - Treadmill - Male - Others</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Feminino</source>
        <translation>Bruce - Treadmill - Female</translation>
    </message>
    <message>
        <source>Balke - Esteira</source>
        <translation>Balke - Treadmill</translation>
    </message>
    <message>
        <source>Astrand Submáximo - Bicicleta</source>
        <translation>Astrand Submaximal - Cycle</translation>
    </message>
    <message>
        <source>Lea e Febiger - Bicicleta</source>
        <translation>Lea and Febiger - Cycle</translation>
    </message>
    <message>
        <source>ACSM - Esteira</source>
        <translation>ACSM - Treadmill</translation>
    </message>
    <message>
        <source>ACSM - Bicicleta</source>
        <translation>ACSM - Cycle</translation>
    </message>
    <message>
        <source>1000 metros</source>
        <translation>1000 metres</translation>
    </message>
    <message>
        <source>2400 metros</source>
        <translation>2400 metres</translation>
    </message>
    <message>
        <source>3 quilômetros</source>
        <translation>3 kilometres</translation>
    </message>
    <message>
        <source>1609 metros</source>
        <translation>1609 metres</translation>
    </message>
    <message>
        <source>3200 metros</source>
        <translation>3200 metres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - Cooper 12 minutos</source>
        <translation>VO2 obtained by the track test - Cooper 12 minutes</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - Balker 15 minutos</source>
        <translation>VO2 obtained by the track test - Balke 15 minutes</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - 1000 metros</source>
        <translation>VO2 obtained by the track test - 1000 metres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - 2400 metros</source>
        <translation>VO2 obtained by the track test - 2400 metres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - 3 quilômetros</source>
        <translation>VO2 obtained by the track test - 3 kilometres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - 1609 metros</source>
        <translation>VO2 obtained by the track test - 1609 metres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em pista - 3200 metros</source>
        <translation>VO2 obtained by the track test - 3200 metres</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em banco - Katch e McArdle</source>
        <translation>VO2 obtained by the bench test - Katch and McArdle</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste em banco - Nagle</source>
        <translation>VO2 obtained by the bench test - Nagle</translation>
    </message>
    <message>
        <source>RUIM</source>
        <translation>POOR</translation>
    </message>
    <message>
        <source>BAIXO</source>
        <translation>LOW</translation>
    </message>
    <message>
        <source>MÉDIO</source>
        <translation>AVERAGE</translation>
    </message>
    <message>
        <source>BOM</source>
        <translation>GOOD</translation>
    </message>
    <message>
        <source>EXCELENTE</source>
        <translation>EXCELLENT</translation>
    </message>
    <message>
        <source>Atividade Moderada</source>
        <translation>Moderate Activity</translation>
    </message>
    <message>
        <source>Controle de Peso</source>
        <translation>Weight Control</translation>
    </message>
    <message>
        <source>Aeróbia</source>
        <translation>Aerobic</translation>
    </message>
    <message>
        <source>Limiar Anaeróbio</source>
        <translation>Anaerobic Threshold</translation>
    </message>
    <message>
        <source>Esforço Máximo</source>
        <translation>Maximal Effort</translation>
    </message>
    <message>
        <source>Muito Ruim</source>
        <translation>Very Poor</translation>
    </message>
    <message>
        <source>Ruim</source>
        <translation>Poor</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Boa</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Excelente</source>
        <translation>Excellent</translation>
    </message>
    <message>
        <source>Superior</source>
        <translation>Superior</translation>
    </message>
    <message>
        <source>Muito Fraca</source>
        <translation>Very Weak</translation>
    </message>
    <message>
        <source>Fraca</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>Baixo</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Médio</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Bom</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>HOMENS</source>
        <translation>MEN</translation>
    </message>
    <message>
        <source>MULHERES</source>
        <translation>WOMEN</translation>
    </message>
    <message>
        <source>Estágio</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>Vel. (Km/h)</source>
        <translation>Speed (km/h)</translation>
    </message>
    <message>
        <source>Incl. (%)</source>
        <translation>Grade (%)</translation>
    </message>
    <message>
        <source>FC (bpm)</source>
        <translation>HR (bpm)</translation>
    </message>
    <message>
        <source>VO2</source>
        <translation>VO2</translation>
    </message>
    <message>
        <source>VE</source>
        <translation>VE</translation>
    </message>
    <message>
        <source>CAL/TOT</source>
        <translation>CAL/TOT</translation>
    </message>
    <message>
        <source>CAL/CH</source>
        <translation>CAL/CHO</translation>
    </message>
    <message>
        <source>CAL/G</source>
        <translation>CAL/F</translation>
    </message>
    <message>
        <source>% GORD</source>
        <translation>% FAT</translation>
    </message>
    <message>
        <source>Sel.</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Perc. Inf (%)</source>
        <translation>Lower Perc. (%)</translation>
    </message>
    <message>
        <source>Perc. Sup. (%)</source>
        <translation>Upper Perc. (%)</translation>
    </message>
    <message>
        <source>FC Inf. (bpm)</source>
        <translation>Lower HR (bpm)</translation>
    </message>
    <message>
        <source>FC Sup. (bpm)</source>
        <translation>Upper HR (bpm)</translation>
    </message>
    <message>
        <source>Vel. (</source>
        <translation>Speed (</translation>
    </message>
    <message>
        <source>Watts/kg</source>
        <translation>Watts/kg</translation>
    </message>
    <message>
        <source>Watts</source>
        <translation>Watts</translation>
    </message>
    <message>
        <source>Aptidão Cardio (Cooper)</source>
        <translation>Cardio Fitness (Cooper)</translation>
    </message>
    <message>
        <source>Apt. Cardio(Cooper)</source>
        <translation>Cardio Fit.(Cooper)</translation>
    </message>
    <message>
        <source>Aptidão Cardio (AHA)</source>
        <translation>Cardio Fitness (AHA)</translation>
    </message>
    <message>
        <source>Apt. Cardio(AHA)</source>
        <translation>Cardio Fit.(AHA)</translation>
    </message>
    <message>
        <source>Aptidão Cardio (LA)</source>
        <translation>Cardio Fitness (AT)</translation>
    </message>
    <message>
        <source>Apt. Cardio(LA)</source>
        <translation>Cardio Fit.(AT)</translation>
    </message>
    <message>
        <source>Aptidão Cardio (FitnessScore)</source>
        <translation>Cardio Fitness (FitnessScore)</translation>
    </message>
    <message>
        <source>Apt. Cardio(FitnessScore)</source>
        <translation>Cardio Fit.(FitnessScore)</translation>
    </message>
    <message>
        <source>Escolha incorreta do último estágio!</source>
        <translation>Wrong choice of the last stage!</translation>
    </message>
    <message>
        <source>Este estágio está marcado como limiar.
Nessa condição, não é possível escolhê-lo para último estágio.</source>
        <translation>This stage is marked as the threshold.
It cannot be chosen as the last stage.</translation>
    </message>
    <message>
        <source>Este estágio está marcado como recuperação.
Nessa condição, não é possível escolhê-lo para último estágio.</source>
        <translation>This stage is marked as recovery.
It cannot be chosen as the last stage.</translation>
    </message>
    <message>
        <source>Escolha incorreta do limiar!</source>
        <translation>Wrong choice of the threshold!</translation>
    </message>
    <message>
        <source>Este estágio está marcado como último estágio.
Nessa condição, não é possível escolhê-lo para limiar.
</source>
        <translation>This stage is marked as the last stage.
It cannot be chosen as the threshold.
</translation>
    </message>
    <message>
        <source>Escolha incorreta do Limiar!</source>
        <translation>Wrong choice of the Threshold!</translation>
    </message>
    <message>
        <source>Este estágio está marcado como recuperação .
Nessa condição, não é possível escolhê-lo para limiar.</source>
        <translation>This stage is marked as recovery.
It cannot be chosen as the threshold.</translation>
    </message>
    <message>
        <source>Este estágio está marcado como o último estágio.
Nessa condição, não é possível escolhê-lo para recuperação.
</source>
        <translation>This stage is marked as the last stage.
It cannot be chosen as recovery.
</translation>
    </message>
    <message>
        <source>Este estágio está marcado como o limiar.
Nessa condição, não é possível escolhê-lo para recuperação.</source>
        <translation>This stage is marked as the threshold.
It cannot be chosen as recovery.</translation>
    </message>
    <message>
        <source>O Limiar Ventilatório foi alterado, Os parâmetros foram recalculados
 Confira os dados na tela e clique em OK</source>
        <translation>The Ventilatory Threshold was changed, the parameters were recalculated
 Check the data on the screen and click OK</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp) e JPEG (*.jpg; *.jpeg)</source>
        <translation>Bitmaps (*.bmp) and JPEG (*.jpg; *.jpeg)</translation>
    </message>
    <message>
        <source>O número máximo de fotos foi atingido.</source>
        <translation>The maximum number of photos has been reached.</translation>
    </message>
    <message>
        <source>O arquivo escolhido é grande demais para ser uma foto.</source>
        <translation>The chosen file is too large to be a photo.</translation>
    </message>
    <message>
        <source>Formato de imagem não suportado!</source>
        <translation>Image format not supported!</translation>
    </message>
    <message>
        <source>Brilho</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contraste</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturação</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Ajusta Características do Vídeo</source>
        <translation>Adjusts the Video Settings</translation>
    </message>
    <message>
        <source>Há uma câmera neste computador, mas este usuário não tem permissão para usá-la.
Para usar a câmera, o usuário precisa pertencer ao grupo &quot;video&quot; do sistema.

As fotos podem ser importadas de arquivos.</source>
        <translation>There is a camera in this computer, but this user is not allowed to use it.
To use the camera, the user must belong to the system group &quot;video&quot;.

Photos can be imported from files.</translation>
    </message>
    <message>
        <source>A câmera ainda não enviou nenhuma imagem.</source>
        <translation>The camera has not sent any picture yet.</translation>
    </message>
    <message>
        <source>Esteira não localizada ou Porta serial não disponível.
Verifique as configurações e conexões com a esteira.
Clique em &apos;Repetir&apos; para tentar reconectar a esteira 
ou &apos;Cancelar&apos; para parar o teste</source>
        <translation>Treadmill not found or serial port not available.
Check the settings and the connections to the treadmill.
Click &apos;Retry&apos; to reconnect the treadmill 
or &apos;Cancel&apos; to stop the test</translation>
    </message>
    <message>
        <source>Todas as imagens</source>
        <translation>All pictures</translation>
    </message>
    <message>
        <source>Trocar Pele...</source>
        <translation>Change Skin...</translation>
    </message>
    <message>
        <source>Imagem &apos;</source>
        <translation>Picture &apos;</translation>
    </message>
    <message>
        <source>
não encontrada ou de um formato não conhecido!</source>
        <translation>
not found or of an unknown format!</translation>
    </message>
    <message>
        <source>

Deseja carregar imagem padrão?</source>
        <translation>

Load the default picture?</translation>
    </message>
    <message>
        <source>Erro ao carregar imagem padrão! Verifique se o arquivo</source>
        <translation>Error loading the default picture! Check that the file</translation>
    </message>
    <message>
        <source>está presente no diretório da aplicação.</source>
        <translation>is in the application folder.</translation>
    </message>
    <message>
        <source>Erro conectando Esteira</source>
        <translation>Error connecting the Treadmill</translation>
    </message>
    <message>
        <source>O Aeroval vai ser inicializado!
</source>
        <translation>The Aeroval is about to be initialised!
</translation>
    </message>
    <message>
        <source>Desconecte os tubos de medida de fluxo para evitar erros durante a calibração.</source>
        <translation>Disconnect the flow measuring tubes to avoid errors during the calibration.</translation>
    </message>
    <message>
        <source>Os tubos de medida de fluxo podem ser conectados agora.</source>
        <translation>The flow measuring tubes may be connected now.</translation>
    </message>
    <message>
        <source>O Aeroval não responde: verifique o cabo USB.</source>
        <translation>The Aeroval does not answer: check the USB cable.</translation>
    </message>
    <message>
        <source>Sem sinal de frequência cardíaca.</source>
        <translation>No heart-rate signal.</translation>
    </message>
    <message>
        <source>A esteira não responde.</source>
        <translation>The treadmill does not answer.</translation>
    </message>
    <message>
        <source>Iniciar (F1)</source>
        <translation>Start (F1)</translation>
    </message>
    <message>
        <source>Parar (F1)</source>
        <translation>Stop (F1)</translation>
    </message>
    <message>
        <source>Todos os dados dos gráficos serão apagados 
e os mesmos serão reiniciados.

</source>
        <translation>All the data of the graphs will be erased 
and the graphs restarted.

</translation>
    </message>
    <message>
        <source>Deseja ir para a recuperação?</source>
        <translation>Go to the recovery?</translation>
    </message>
    <message>
        <source>Recuperação</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>FC Pred (bpm)</source>
        <translation>Pred HR (bpm)</translation>
    </message>
    <message>
        <source>VO2 (ml/kg/min)</source>
        <translation>VO2 (ml/kg/min)</translation>
    </message>
    <message>
        <source> Inicial</source>
        <translation> Initial</translation>
    </message>
    <message>
        <source> Limiar</source>
        <translation> Threshold</translation>
    </message>
    <message>
        <source> Pico</source>
        <translation> Peak</translation>
    </message>
    <message>
        <source>Não existem dados para exportar</source>
        <translation>There are no data to export</translation>
    </message>
    <message>
        <source>Erro na criação do arquivo</source>
        <translation>Error creating the file</translation>
    </message>
    <message>
        <source>ERRO abrindo Periodização</source>
        <translation>ERROR opening Periodization</translation>
    </message>
    <message>
        <source>&amp;Repetir</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>VE (l/min)</source>
        <translation>VE (l/min)</translation>
    </message>
    <message>
        <source>Potência (w)</source>
        <translation>Power (w)</translation>
    </message>
    <message>
        <source>Não foi possível determinar o Limiar Ventilário devido</source>
        <translation>The Ventilatory Threshold could not be determined because of</translation>
    </message>
    <message>
        <source>à baixa quantidade de pontos.</source>
        <translation>the small number of points.</translation>
    </message>
    <message>
        <source>A Frequência cardíca não alcancou o início da zona configurada. Siga as instruções do quadro amarelo.</source>
        <translation>The heart rate did not reach the start of the configured zone. Follow the instructions in the yellow box.</translation>
    </message>
    <message>
        <source>A Distância entre o início e o fim da zona de busca é menor que 2 pontos. 
 Siga as instruções do quadro amarelo.</source>
        <translation>The distance between the start and the end of the search zone is less than 2 points. 
 Follow the instructions in the yellow box.</translation>
    </message>
    <message>
        <source>Para marcar o Limiar Ventilatório, escolha três pontos no gráfico,</source>
        <translation>To mark the Ventilatory Threshold, choose three points on the graph,</translation>
    </message>
    <message>
        <source>posicionando o ponto central sobre o início da hiperventilação</source>
        <translation>placing the middle point on the start of the hyperventilation</translation>
    </message>
    <message>
        <source>Este é um ponto inválido para o primeiro ponto.</source>
        <translation>This is an invalid point for the first point.</translation>
    </message>
    <message>
        <source>Ponto inválido. Selecione um ponto apó o primeiro ponto.</source>
        <translation>Invalid point. Select a point after the first point.</translation>
    </message>
    <message>
        <source>Este é um ponto inválido para o segundo ponto.</source>
        <translation>This is an invalid point for the second point.</translation>
    </message>
    <message>
        <source>Ponto inválido.
 Voce selecionou um ponto antes do segundo ponto ou clicou fora da área do grafico.
 Tente novamente.</source>
        <translation>Invalid point.
 You selected a point before the second point or clicked outside the graph area.
 Try again.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Arraste cada um dos três pontos para envolver o maior número de pontos</source>
        <translation>Drag each of the three points to enclose the largest number of points</translation>
    </message>
    <message>
        <source>dentro das duas linhas coloridas sobre o gráfico</source>
        <translation>inside the two coloured lines on the graph</translation>
    </message>
    <message>
        <source>Este campo não pode ser deixado em branco.
Por favor entre com um percentual válido.</source>
        <translation>This field cannot be left blank.
Please enter a valid percentage.</translation>
    </message>
    <message>
        <source>Valor inválido.
Por favor entre com um valor maior que zero.</source>
        <translation>Invalid value.
Please enter a value greater than zero.</translation>
    </message>
    <message>
        <source>O limite para o início tem que ser menor que o limite para o final.</source>
        <translation>The start limit must be less than the end limit.</translation>
    </message>
    <message>
        <source>Com o valor digitado o limite ficará em um ponto inválido.
Por favor digite outro valor.</source>
        <translation>With the value typed the limit falls on an invalid point.
Please type another value.</translation>
    </message>
    <message>
        <source>Com o valor digitado o ponto atual no gráfico ficará antes do limite.
Por favor digite um valor menor.</source>
        <translation>With the value typed the current point on the graph falls before the limit.
Please type a smaller value.</translation>
    </message>
    <message>
        <source>Com o valor digitado o ponto atual no gráfico ficará depois do limite.
Por favor digite um valor maior.</source>
        <translation>With the value typed the current point on the graph falls after the limit.
Please type a larger value.</translation>
    </message>
    <message>
        <source>Carregando módulo de impressão...</source>
        <translation>Loading the print module...</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão.</source>
        <translation>Printing could not be started.</translation>
    </message>
    <message>
        <source>Erro na impressão</source>
        <translation>Printing error</translation>
    </message>
    <message>
        <source>Erro na impressão.</source>
        <translation>Printing error.</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Gravar o relatório em PDF</source>
        <translation>Save the report as PDF</translation>
    </message>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Relatorio do iNUSK Kelvano</source>
        <translation>iNUSK Kelvano Report</translation>
    </message>
    <message>
        <source>Não fumante</source>
        <translation>Non-smoker</translation>
    </message>
    <message>
        <source>Ex-fumante</source>
        <translation>Ex-smoker</translation>
    </message>
    <message>
        <source>Fumante</source>
        <translation>Smoker</translation>
    </message>
    <message>
        <source>Anamnese</source>
        <translation>Anamnesis</translation>
    </message>
    <message>
        <source>Baixa</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Moderada</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>Alta</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Somatotipo</source>
        <translation>Somatotype</translation>
    </message>
    <message>
        <source>Análise Postural</source>
        <translation>Postural Analysis</translation>
    </message>
    <message>
        <source>Laudo - p. </source>
        <translation>Findings - p. </translation>
    </message>
    <message>
        <source>não pode fazer parte do seu próprio cálculo!</source>
        <translation>cannot be part of its own calculation!</translation>
    </message>
    <message>
        <source>Parâmetro não encontrado.

</source>
        <translation>Parameter not found.

</translation>
    </message>
    <message>
        <source>Código: </source>
        <translation>Code: </translation>
    </message>
    <message>
        <source>Dados incompletos para o cálculo!</source>
        <translation>Incomplete data for the calculation!</translation>
    </message>
    <message>
        <source>Um erro ocorreu durante o cálculo.

</source>
        <translation>An error occurred during the calculation.

</translation>
    </message>
    <message>
        <source>Verifique os dados fornecidos ou o
</source>
        <translation>Check the data entered or the
</translation>
    </message>
    <message>
        <source>protocolo selecionado.</source>
        <translation>selected protocol.</translation>
    </message>
    <message>
        <source>Resultado inverossímil!

Reveja os valores das dobras cutâneas.</source>
        <translation>Implausible result!

Check the skinfold values.</translation>
    </message>
    <message>
        <source>Informe um valor que esteja entre 0 e 100.</source>
        <translation>Enter a value between 0 and 100.</translation>
    </message>
    <message>
        <source>O valor de peso magro deve ser maior que zero.</source>
        <translation>The lean weight must be greater than zero.</translation>
    </message>
    <message>
        <source>Peso Muscular %</source>
        <translation>Muscle Weight %</translation>
    </message>
    <message>
        <source>Peso Magro %</source>
        <translation>Lean Weight %</translation>
    </message>
    <message>
        <source>Há parâmetros sem medidas: a composição corporal não foi calculada e os seus resultados foram apagados.</source>
        <translation>Some parameters have no measures: the body composition was not calculated and its results were cleared.</translation>
    </message>
    <message>
        <source>A fórmula atingiu o tamanho máximo de 240 caracteres.</source>
        <translation>The formula has reached its maximum length of 240 characters.</translation>
    </message>
    <message>
        <source>Deseja excluir o conteúdo do protocolo

</source>
        <translation>Do you want to clear the contents of the protocol

</translation>
    </message>
    <message>
        <source>Por favor, digite o valor do parâmetro</source>
        <translation>Please type the value of the parameter</translation>
    </message>
    <message>
        <source>Valor informado inválido.</source>
        <translation>Invalid value.</translation>
    </message>
    <message>
        <source>Erro de sintaxe na expressão!</source>
        <translation>Syntax error in the expression!</translation>
    </message>
    <message>
        <source>Não há resultado para a fórmula com os valores informados.</source>
        <translation>The formula has no result with the values entered.</translation>
    </message>
    <message>
        <source>Valor encontrado para a equação</source>
        <translation>Value found for the equation</translation>
    </message>
    <message>
        <source>Fórmula &apos;Coleta de Dados&apos; já existe!</source>
        <translation>The &apos;Data Collection&apos; formula already exists!</translation>
    </message>
    <message>
        <source>Operação cancelada</source>
        <translation>Operation cancelled</translation>
    </message>
    <message>
        <source>Deseja excluir a foto atual?</source>
        <translation>Delete the current picture?</translation>
    </message>
    <message>
        <source>Não foi possível gravar a imagem no arquivo:
</source>
        <translation>The picture could not be written to the file:
</translation>
    </message>
    <message>
        <source>Peso Corp. (Kg)</source>
        <translation>Body Wt. (Kg)</translation>
    </message>
    <message>
        <source>Peso Gordo (Kg)</source>
        <translation>Fat Wt. (Kg)</translation>
    </message>
    <message>
        <source>Peso Magro (Kg)</source>
        <translation>Lean Wt. (Kg)</translation>
    </message>
    <message>
        <source>Perc. Gord. (%)</source>
        <translation>Fat Perc. (%)</translation>
    </message>
    <message>
        <source>Alterações pendentes! Deseja salvá-las?</source>
        <translation>Pending changes! Do you want to save them?</translation>
    </message>
    <message>
        <source>Perímetro</source>
        <translation>Circumference</translation>
    </message>
    <message>
        <source>Apoio de frente sobre o solo para homens</source>
        <translation>Push-ups for men</translation>
    </message>
    <message>
        <source>Apoio de frente sobre o solo para mulheres</source>
        <translation>Push-ups for women</translation>
    </message>
    <message>
        <source>Abdominal para homens</source>
        <translation>Sit-ups for men</translation>
    </message>
    <message>
        <source>Abdominal para mulheres</source>
        <translation>Sit-ups for women</translation>
    </message>
    <message>
        <source>Alcance máximo obtido para homens (cm)</source>
        <translation>Maximal reach for men (cm)</translation>
    </message>
    <message>
        <source>Alcance máximo obtido para mulheres (cm)</source>
        <translation>Maximal reach for women (cm)</translation>
    </message>
    <message>
        <source>Fraco</source>
        <translation>Poor</translation>
    </message>
    <message>
        <source>Parâmetro</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>(lb):</source>
        <translation>(lb):</translation>
    </message>
    <message>
        <source>(kg):</source>
        <translation>(kg):</translation>
    </message>
    <message>
        <source>Articulação</source>
        <translation>Joint</translation>
    </message>
    <message>
        <source>Classificação 1</source>
        <translation>Classification 1</translation>
    </message>
    <message>
        <source>Classificação 2</source>
        <translation>Classification 2</translation>
    </message>
    <message>
        <source>(ilegível)</source>
        <translation>(unreadable)</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Lateral Esquerda</source>
        <translation>Left Side</translation>
    </message>
    <message>
        <source>Posterior</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Lateral Direita</source>
        <translation>Right Side</translation>
    </message>
    <message>
        <source>Ombro - flexão</source>
        <translation>Shoulder - flexion</translation>
    </message>
    <message>
        <source>Ombro - extensão</source>
        <translation>Shoulder - extension</translation>
    </message>
    <message>
        <source>Ombro - abdução</source>
        <translation>Shoulder - abduction</translation>
    </message>
    <message>
        <source>Ombro - rotação interna</source>
        <translation>Shoulder - internal rotation</translation>
    </message>
    <message>
        <source>Ombro - rotação externa</source>
        <translation>Shoulder - external rotation</translation>
    </message>
    <message>
        <source>Cotovelo - flexão</source>
        <translation>Elbow - flexion</translation>
    </message>
    <message>
        <source>Antebraço - pronação</source>
        <translation>Forearm - pronation</translation>
    </message>
    <message>
        <source>Antebraço - supinação</source>
        <translation>Forearm - supination</translation>
    </message>
    <message>
        <source>Punho - flexão</source>
        <translation>Wrist - flexion</translation>
    </message>
    <message>
        <source>Punho - extensão</source>
        <translation>Wrist - extension</translation>
    </message>
    <message>
        <source>Quadril - flexão</source>
        <translation>Hip - flexion</translation>
    </message>
    <message>
        <source>Quadril - extensão</source>
        <translation>Hip - extension</translation>
    </message>
    <message>
        <source>Quadril - abdução</source>
        <translation>Hip - abduction</translation>
    </message>
    <message>
        <source>Quadril - adução</source>
        <translation>Hip - adduction</translation>
    </message>
    <message>
        <source>Quadril - rotação interna</source>
        <translation>Hip - internal rotation</translation>
    </message>
    <message>
        <source>Quadril - rotação externa</source>
        <translation>Hip - external rotation</translation>
    </message>
    <message>
        <source>Joelho - flexão</source>
        <translation>Knee - flexion</translation>
    </message>
    <message>
        <source>Tornozelo - dorsiflexão</source>
        <translation>Ankle - dorsiflexion</translation>
    </message>
    <message>
        <source>Tornozelo - flexão plantar</source>
        <translation>Ankle - plantar flexion</translation>
    </message>
    <message>
        <source>Convertendo tabela &quot;%1&quot; ...</source>
        <translation>Converting table &quot;%1&quot; ...</translation>
    </message>
    <message>
        <source>Pescoço</source>
        <translation>Neck</translation>
    </message>
    <message>
        <source>Ombros</source>
        <translation>Shoulders</translation>
    </message>
    <message>
        <source>Tórax</source>
        <translation>Chest</translation>
    </message>
    <message>
        <source>Cintura</source>
        <translation>Waist</translation>
    </message>
    <message>
        <source>Abdômen</source>
        <translation>Abdomen</translation>
    </message>
    <message>
        <source>Quadril</source>
        <translation>Hip</translation>
    </message>
    <message>
        <source>Braço Relaxado</source>
        <translation>Relaxed Arm</translation>
    </message>
    <message>
        <source>Braço Contraído</source>
        <translation>Flexed Arm</translation>
    </message>
    <message>
        <source>Antebraço</source>
        <translation>Forearm</translation>
    </message>
    <message>
        <source>Punho</source>
        <translation>Wrist</translation>
    </message>
    <message>
        <source>Coxa Proximal</source>
        <translation>Proximal Thigh</translation>
    </message>
    <message>
        <source>Coxa Medial</source>
        <translation>Mid Thigh</translation>
    </message>
    <message>
        <source>Panturrilha</source>
        <translation>Calf</translation>
    </message>
    <message>
        <source>Tornozelo</source>
        <translation>Ankle</translation>
    </message>
    <message>
        <source>O tamanho da fonte deve estar entre 6 e 30</source>
        <translation>The font size must be between 6 and 30</translation>
    </message>
    <message>
        <source>Comentários - </source>
        <translation>Comments - </translation>
    </message>
    <message>
        <source>O laudo atual foi modificado. </source>
        <translation>The comments have been changed. </translation>
    </message>
    <message>
        <source>Deseja salvar as alterações?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Grupo1</source>
        <translation>Group1</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Frase1</source>
        <translation>Phrase1</translation>
    </message>
    <message>
        <source>Frase</source>
        <translation>Phrase</translation>
    </message>
    <message>
        <source>Já existe uma Frase com o nome </source>
        <translation>There is already a Phrase named </translation>
    </message>
    <message>
        <source> neste Grupo de Frases.</source>
        <translation> in this Phrase Group.</translation>
    </message>
    <message>
        <source>Já existe um Grupo de Frases com o nome </source>
        <translation>There is already a Phrase Group named </translation>
    </message>
    <message>
        <source>A Frase </source>
        <translation>The Phrase </translation>
    </message>
    <message>
        <source> está prestes a ser Excluída.</source>
        <translation> is about to be Deleted.</translation>
    </message>
    <message>
        <source>Uma vez Excluída,</source>
        <translation>Once Deleted,</translation>
    </message>
    <message>
        <source> não poderá mais ser utilizada.</source>
        <translation> it can no longer be used.</translation>
    </message>
    <message>
        <source>Confirma a Exclusão da Frase </source>
        <translation>Confirm the Deletion of the Phrase </translation>
    </message>
    <message>
        <source>O Grupo </source>
        <translation>The Group </translation>
    </message>
    <message>
        <source> possui Frases.</source>
        <translation> has Phrases.</translation>
    </message>
    <message>
        <source> no Grupo </source>
        <translation> in the Group </translation>
    </message>
    <message>
        <source>Frase: </source>
        <translation>Phrase: </translation>
    </message>
    <message>
        <source>      Grupo: </source>
        <translation>      Group: </translation>
    </message>
    <message>
        <source>Inserir Frase </source>
        <translation>Insert Phrase </translation>
    </message>
    <message>
        <source> no &amp;Texto</source>
        <translation> into the &amp;Text</translation>
    </message>
    <message>
        <source>Criar nova &amp;Frase para o Grupo </source>
        <translation>Create new &amp;Phrase for the Group </translation>
    </message>
    <message>
        <source>&amp;Observar Conteúdo da Frase </source>
        <translation>&amp;Observe Content of the Phrase </translation>
    </message>
    <message>
        <source>&amp;Deletar Frase </source>
        <translation>&amp;Delete Phrase </translation>
    </message>
    <message>
        <source>&amp;Deletar Grupo </source>
        <translation>&amp;Delete Group </translation>
    </message>
    <message>
        <source>Incluir Estágio</source>
        <translation>Add Stage</translation>
    </message>
    <message>
        <source>Excluir Estágio</source>
        <translation>Delete Stage</translation>
    </message>
    <message>
        <source>FC (bmp)</source>
        <translation>HR (bpm)</translation>
    </message>
    <message>
        <source>VO   máx. obtido</source>
        <translation>VO   max. obtained</translation>
    </message>
    <message>
        <source>Informe antes o tempo do estágio (mm:ss).</source>
        <translation>Enter the stage time (mm:ss) first.</translation>
    </message>
    <message>
        <source>VO   máx extrapol.</source>
        <translation>VO   max extrapol.</translation>
    </message>
    <message>
        <source>VO   máx obtido</source>
        <translation>VO   max obtained</translation>
    </message>
    <message>
        <source>Distância (metros)</source>
        <translation>Distance (metres)</translation>
    </message>
    <message>
        <source>Tempo (mm:ss)</source>
        <translation>Time (mm:ss)</translation>
    </message>
    <message>
        <source>( Protocolo de Katch e McArdle, 1984 ou Protocolo de Cirilo, 1997 )</source>
        <translation>( Katch and McArdle Protocol, 1984 or Cirilo Protocol, 1997 )</translation>
    </message>
    <message>
        <source>( Protocolo de Nagle )</source>
        <translation>( Nagle Protocol )</translation>
    </message>
    <message>
        <source>Este estágio está marcado como o último estágio.
Nessa condição, não é possível escolhê-lo para limiar.</source>
        <translation>This stage is marked as the last stage.
In this condition, it cannot be chosen as the threshold.</translation>
    </message>
    <message>
        <source>A pasta de troca com o programa de periodização não está configurada.</source>
        <translation>The exchange folder with the periodization program is not set.</translation>
    </message>
    <message>
        <source>Erro Abrindo periodização, verifique se o programa está instalado corretamente</source>
        <translation>Error opening periodization, check that the program is installed correctly</translation>
    </message>
    <message>
        <source>O programa de periodização não respondeu.</source>
        <translation>The periodization program did not answer.</translation>
    </message>
    <message>
        <source>ERRO !, O programa de periodização está sendo executado,
 feche a periodização atual e tente exportar novamente</source>
        <translation>ERROR !, The periodization program is running,
 close the current periodization and try exporting again</translation>
    </message>
    <message>
        <source>Dados exportados com sucesso ! 
 vá para o programa de periodização</source>
        <translation>Data exported successfully ! 
 go to the periodization program</translation>
    </message>
    <message>
        <source>Perimetria</source>
        <translation>Circumferences</translation>
    </message>
    <message>
        <source>não usado</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Evolução Perimetria</source>
        <translation>Circumference History</translation>
    </message>
    <message>
        <source>Resistência Muscular</source>
        <translation>Muscular Endurance</translation>
    </message>
    <message>
        <source>Flexibilidade</source>
        <translation>Flexibility</translation>
    </message>
    <message>
        <source>Sentar e Alcançar</source>
        <translation>Sit and Reach</translation>
    </message>
    <message>
        <source>Flex. - Ângulos</source>
        <translation>Flex. - Angles</translation>
    </message>
    <message>
        <source>Articulações - Interv. Class.</source>
        <translation>Joints - Class. Intervals</translation>
    </message>
    <message>
        <source>Articul. - Interv. Class.</source>
        <translation>Joints - Class. Intervals</translation>
    </message>
    <message>
        <source>Intervalos de Classificação das Articulações - Masculino</source>
        <translation>Classification Intervals of the Joints - Male</translation>
    </message>
    <message>
        <source>Intervalos de Classificação das Articulações - Feminino</source>
        <translation>Classification Intervals of the Joints - Female</translation>
    </message>
    <message>
        <source>Composição Corporal</source>
        <translation>Body Composition</translation>
    </message>
    <message>
        <source>Comp. Corporal - Parâmetros</source>
        <translation>Body Comp. - Parameters</translation>
    </message>
    <message>
        <source>Comp. Corporal - Evolução</source>
        <translation>Body Comp. - History</translation>
    </message>
    <message>
        <source>Comp. Corporal - Projeção</source>
        <translation>Body Comp. - Projection</translation>
    </message>
    <message>
        <source>VO   Indireto</source>
        <translation>VO   Indirect</translation>
    </message>
    <message>
        <source>Pista</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>VO2 - Resultados</source>
        <translation>VO2 - Results</translation>
    </message>
    <message>
        <source>Periodização</source>
        <translation>Periodization</translation>
    </message>
    <message>
        <source>VO2 Indireto - Estágios</source>
        <translation>Indirect VO2 - Stages</translation>
    </message>
    <message>
        <source>VO2 Indireto - Gráficos</source>
        <translation>Indirect VO2 - Graphs</translation>
    </message>
    <message>
        <source>Tempo (min)</source>
        <translation>Time (min)</translation>
    </message>
    <message>
        <source>FC</source>
        <translation>HR</translation>
    </message>
    <message>
        <source>Potência (W)</source>
        <translation>Power (W)</translation>
    </message>
    <message>
        <source>Cooper (12 minutos)</source>
        <translation>Cooper (12 minutes)</translation>
    </message>
    <message>
        <source>Balke (15 minutos)</source>
        <translation>Balke (15 minutes)</translation>
    </message>
    <message>
        <source>Katch e McArdle</source>
        <translation>Katch and McArdle</translation>
    </message>
    <message>
        <source>Nagle</source>
        <translation>Nagle</translation>
    </message>
    <message>
        <source>Pot. Limiar (W/kg)</source>
        <translation>Threshold Power (W/kg)</translation>
    </message>
    <message>
        <source>Pot. Limiar (W)</source>
        <translation>Threshold Power (W)</translation>
    </message>
    <message>
        <source>VO   Máx. Extrap. (ml/kg/min)</source>
        <translation>VO   Max. Extrap. (ml/kg/min)</translation>
    </message>
    <message>
        <source>VO   Máx. Obtido  (ml/kg/min)</source>
        <translation>VO   Max. Obtained (ml/kg/min)</translation>
    </message>
    <message>
        <source>Cabeça inclinada para a direita</source>
        <translation>Head tilted to the right</translation>
    </message>
    <message>
        <source>Cabeça inclinada para a esquerda</source>
        <translation>Head tilted to the left</translation>
    </message>
    <message>
        <source>Cabeça rodada para a direita</source>
        <translation>Head rotated to the right</translation>
    </message>
    <message>
        <source>Cabeça rodada para a esquerda</source>
        <translation>Head rotated to the left</translation>
    </message>
    <message>
        <source>Ombro direito mais alto</source>
        <translation>Right shoulder higher</translation>
    </message>
    <message>
        <source>Ombro esquerdo mais alto</source>
        <translation>Left shoulder higher</translation>
    </message>
    <message>
        <source>Triângulo de Tales assimétrico</source>
        <translation>Asymmetric waist triangles</translation>
    </message>
    <message>
        <source>Crista ilíaca direita mais alta</source>
        <translation>Right iliac crest higher</translation>
    </message>
    <message>
        <source>Crista ilíaca esquerda mais alta</source>
        <translation>Left iliac crest higher</translation>
    </message>
    <message>
        <source>Joelhos valgos</source>
        <translation>Knock knees (genu valgum)</translation>
    </message>
    <message>
        <source>Joelhos varos</source>
        <translation>Bow legs (genu varum)</translation>
    </message>
    <message>
        <source>Patelas convergentes</source>
        <translation>Patellae facing inwards</translation>
    </message>
    <message>
        <source>Patelas divergentes</source>
        <translation>Patellae facing outwards</translation>
    </message>
    <message>
        <source>Pés abduzidos</source>
        <translation>Feet turned out (abducted)</translation>
    </message>
    <message>
        <source>Pés aduzidos</source>
        <translation>Feet turned in (adducted)</translation>
    </message>
    <message>
        <source>Hálux valgo</source>
        <translation>Hallux valgus</translation>
    </message>
    <message>
        <source>Cabeça anteriorizada</source>
        <translation>Forward head</translation>
    </message>
    <message>
        <source>Ombros protrusos</source>
        <translation>Protracted shoulders</translation>
    </message>
    <message>
        <source>Hipercifose torácica</source>
        <translation>Thoracic hyperkyphosis</translation>
    </message>
    <message>
        <source>Retificação da cifose torácica</source>
        <translation>Flattened thoracic kyphosis</translation>
    </message>
    <message>
        <source>Hiperlordose cervical</source>
        <translation>Cervical hyperlordosis</translation>
    </message>
    <message>
        <source>Retificação da lordose cervical</source>
        <translation>Flattened cervical lordosis</translation>
    </message>
    <message>
        <source>Hiperlordose lombar</source>
        <translation>Lumbar hyperlordosis</translation>
    </message>
    <message>
        <source>Retificação da lordose lombar</source>
        <translation>Flattened lumbar lordosis</translation>
    </message>
    <message>
        <source>Anteversão pélvica</source>
        <translation>Anterior pelvic tilt</translation>
    </message>
    <message>
        <source>Retroversão pélvica</source>
        <translation>Posterior pelvic tilt</translation>
    </message>
    <message>
        <source>Abdômen protruso</source>
        <translation>Protruding abdomen</translation>
    </message>
    <message>
        <source>Joelho hiperestendido (recurvado)</source>
        <translation>Hyperextended knee (recurvatum)</translation>
    </message>
    <message>
        <source>Joelho fletido</source>
        <translation>Flexed knee</translation>
    </message>
    <message>
        <source>Corpo projetado para a frente</source>
        <translation>Body leaning forward</translation>
    </message>
    <message>
        <source>Corpo projetado para trás</source>
        <translation>Body leaning backward</translation>
    </message>
    <message>
        <source>Escápula direita alada</source>
        <translation>Winged right scapula</translation>
    </message>
    <message>
        <source>Escápula esquerda alada</source>
        <translation>Winged left scapula</translation>
    </message>
    <message>
        <source>Escápulas abduzidas</source>
        <translation>Abducted scapulae</translation>
    </message>
    <message>
        <source>Escápulas aduzidas</source>
        <translation>Adducted scapulae</translation>
    </message>
    <message>
        <source>Escoliose torácica convexa à direita</source>
        <translation>Thoracic scoliosis convex to the right</translation>
    </message>
    <message>
        <source>Escoliose torácica convexa à esquerda</source>
        <translation>Thoracic scoliosis convex to the left</translation>
    </message>
    <message>
        <source>Escoliose lombar convexa à direita</source>
        <translation>Lumbar scoliosis convex to the right</translation>
    </message>
    <message>
        <source>Escoliose lombar convexa à esquerda</source>
        <translation>Lumbar scoliosis convex to the left</translation>
    </message>
    <message>
        <source>Calcâneo valgo</source>
        <translation>Calcaneus valgus</translation>
    </message>
    <message>
        <source>Calcâneo varo</source>
        <translation>Calcaneus varus</translation>
    </message>
    <message>
        <source>VE x Tempo</source>
        <translation>VE x Time</translation>
    </message>
    <message>
        <source>FC: </source>
        <translation>HR: </translation>
    </message>
    <message>
        <source>Esteira</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>Bicicleta</source>
        <translation>Cycle Ergometer</translation>
    </message>
    <message>
        <source>Muito Fraco</source>
        <translation>Very Poor</translation>
    </message>
    <message>
        <source>Muito Bom</source>
        <translation>Very Good</translation>
    </message>
    <message>
        <source>Dobra Tricipital (mm)</source>
        <translation>Triceps Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Subescapular (mm)</source>
        <translation>Subscapular Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Supraespinhale (mm)</source>
        <translation>Supraspinale Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Panturillha Medial (mm)</source>
        <translation>Medial Calf Skinfold (mm)</translation>
    </message>
    <message>
        <source>Diâm. Bi Epicônd. Umeral (cm)</source>
        <translation>Humerus Biepicondylar Br. (cm)</translation>
    </message>
    <message>
        <source>Diâm. Bi Côndilo Femural (cm)</source>
        <translation>Femur Bicondylar Br. (cm)</translation>
    </message>
    <message>
        <source>Perímetro do Braço (cm)</source>
        <translation>Arm Girth (cm)</translation>
    </message>
    <message>
        <source>Perímetro da Panturilha (cm)</source>
        <translation>Calf Girth (cm)</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Alvo</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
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
    <message>
        <source>Não foi possível gravar o relatório.</source>
        <translation>The report could not be saved.</translation>
    </message>
    <message>
        <source>A data de nascimento não pode ser posterior à data de hoje.</source>
        <translation>The date of birth cannot be later than today&apos;s date.</translation>
    </message>
</context>
<context>
    <name>TpFrmAnamnese</name>
    <message>
        <source>Anamnese</source>
        <translation>Anamnesis</translation>
    </message>
    <message>
        <source>Dados Gerais</source>
        <translation>General Data</translation>
    </message>
    <message>
        <source>Dados do Avaliado</source>
        <translation>Evaluated Person&apos;s Data</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Matrícula</source>
        <translation>Registration No.</translation>
    </message>
    <message>
        <source>Data Nascimento</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Altura</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>anos</source>
        <translation>years</translation>
    </message>
    <message>
        <source>I.M.C</source>
        <translation>B.M.I</translation>
    </message>
    <message>
        <source>Condicionamento</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Sedentário</source>
        <translation>Sedentary</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Atleta</source>
        <translation>Athlete</translation>
    </message>
    <message>
        <source>Objetivo</source>
        <translation>Objective</translation>
    </message>
    <message>
        <source>Clique para a acessar a biblioteca de Objetivos</source>
        <translation>Click to open the Objectives library</translation>
    </message>
    <message>
        <source>Ativ. Pret.</source>
        <translation>Planned Activ.</translation>
    </message>
    <message>
        <source>Clique para a acessar a biblioteca de Atividades</source>
        <translation>Click to open the Activities library</translation>
    </message>
    <message>
        <source>Dados da Avaliação</source>
        <translation>Evaluation Data</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Hora</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Responsável</source>
        <translation>Responsible</translation>
    </message>
    <message>
        <source>&amp;Responsáveis</source>
        <translation>&amp;Responsibles</translation>
    </message>
    <message>
        <source>Reg</source>
        <translation>Reg</translation>
    </message>
    <message>
        <source>Histórico Pessoal</source>
        <translation>Personal History</translation>
    </message>
    <message>
        <source>Tabagismo</source>
        <translation>Smoking</translation>
    </message>
    <message>
        <source>Cigarros por dia:</source>
        <translation>Cigarettes per day:</translation>
    </message>
    <message>
        <source>Tempo (fuma/fumou):</source>
        <translation>Time (smokes/smoked):</translation>
    </message>
    <message>
        <source>meses</source>
        <translation>months</translation>
    </message>
    <message>
        <source>Tempo que parou:</source>
        <translation>Time since quitting:</translation>
    </message>
    <message>
        <source>Não fumante</source>
        <translation>Non-smoker</translation>
    </message>
    <message>
        <source>Ex-fumante</source>
        <translation>Ex-smoker</translation>
    </message>
    <message>
        <source>Fumante</source>
        <translation>Smoker</translation>
    </message>
    <message>
        <source>Alimentação</source>
        <translation>Nutrition</translation>
    </message>
    <message>
        <source>Refeições/dia:</source>
        <translation>Meals/day:</translation>
    </message>
    <message>
        <source>Obs.:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Clique para a acessar a biblioteca de Alimentação</source>
        <translation>Click to open the Nutrition library</translation>
    </message>
    <message>
        <source>Atividade Física Atual</source>
        <translation>Current Physical Activity</translation>
    </message>
    <message>
        <source>Atividade:</source>
        <translation>Activity:</translation>
    </message>
    <message>
        <source>Periodicidade:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>dias/sem</source>
        <translation>days/week</translation>
    </message>
    <message>
        <source>Tempo:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Intensidade:</source>
        <translation>Intensity:</translation>
    </message>
    <message>
        <source>Baixa</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Moderada</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>Alta</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Notas</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Clique para a acessar a biblioteca de Notas</source>
        <translation>Click to open the Notes library</translation>
    </message>
    <message>
        <source>Histórico Médico</source>
        <translation>Medical History</translation>
    </message>
    <message>
        <source>Pessoal</source>
        <translation>Personal</translation>
    </message>
    <message>
        <source>Histórico dos últimos meses</source>
        <translation>History of the last months</translation>
    </message>
    <message>
        <source>Familiar</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>Adicionar em Pessoal</source>
        <translation>Add to Personal</translation>
    </message>
    <message>
        <source>Adicionar em Familiar</source>
        <translation>Add to Family</translation>
    </message>
    <message>
        <source>Histórico Médico Cadastrado</source>
        <translation>Registered Medical History</translation>
    </message>
    <message>
        <source>Tecle &apos;ESC&apos; para cancelar alterações</source>
        <translation>Press &apos;ESC&apos; to cancel changes</translation>
    </message>
    <message>
        <source>&amp;Acrescentar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>PAR-Q</source>
        <translation>PAR-Q</translation>
    </message>
    <message>
        <source>Perguntas</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NÃO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>1 - Alguma vez um médico disse que você teria uma condição cardíaca, ou outra qualquer, indicando que você só pode fazer exercício com acompanhamento médico?</source>
        <translation>1 - Has your doctor ever said that you have a heart condition, or any other condition, and that you should only do physical activity recommended by a doctor?</translation>
    </message>
    <message>
        <source>2 - Você sente dor no peito quando faz exercício?</source>
        <translation>2 - Do you feel pain in your chest when you do physical activity?</translation>
    </message>
    <message>
        <source>3 - No mês passado você teve dor no peito quando não estava praticando exercícios?</source>
        <translation>3 - In the past month, have you had chest pain when you were not doing physical activity?</translation>
    </message>
    <message>
        <source>4 - Você perde o equilíbrio devido a tonturas ou tem perdas de consciência?</source>
        <translation>4 - Do you lose your balance because of dizziness or do you ever lose consciousness?</translation>
    </message>
    <message>
        <source>5 - Você tem problemas de juntas ou ossos que podem ter sido causados por atividade física?</source>
        <translation>5 - Do you have a bone or joint problem that could be made worse by a change in your physical activity?</translation>
    </message>
    <message>
        <source>6 - Seu médico está atualmente lhe prescrevendo remédios para pressão arterial ou problemas cardíacos?</source>
        <translation>6 - Is your doctor currently prescribing drugs for your blood pressure or heart condition?</translation>
    </message>
    <message>
        <source>7 - Você conhece alguma outra razão pela qual você não deveria fazer atividade física?</source>
        <translation>7 - Do you know of any other reason why you should not do physical activity?</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Ajuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Relação de Avaliadores Responsáveis</source>
        <translation>Responsible Evaluators</translation>
    </message>
    <message>
        <source>&amp;Inserir</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>&amp;Deletar</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Relação de Objetivos</source>
        <translation>Objectives</translation>
    </message>
    <message>
        <source>Relação de Atividades</source>
        <translation>Activities</translation>
    </message>
    <message>
        <source>Relação de Notas</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Observações para Alimentação</source>
        <translation>Nutrition Remarks</translation>
    </message>
</context>
<context>
    <name>TpFrmAptCardio</name>
    <message>
        <source>Aptidão Cardiorespiratória</source>
        <translation>Cardiorespiratory Fitness</translation>
    </message>
    <message>
        <source>Limiar Anaeróbio</source>
        <translation>Anaerobic Threshold</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmAvaliado</name>
    <message>
        <source>Avaliado</source>
        <translation>Evaluated Person</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Avaliados</source>
        <translation>Evaluated Persons</translation>
    </message>
    <message>
        <source>Avaliado Ativo</source>
        <translation>Active Evaluated Person</translation>
    </message>
    <message>
        <source>Data de Nasc.</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>Novo Avaliado</source>
        <translation>New Evaluated Person</translation>
    </message>
    <message>
        <source>Deletar Avaliado</source>
        <translation>Delete Evaluated Person</translation>
    </message>
    <message>
        <source>Avaliações</source>
        <translation>Evaluations</translation>
    </message>
    <message>
        <source>Abrir Avaliação</source>
        <translation>Open Evaluation</translation>
    </message>
    <message>
        <source>Deletar Avaliação</source>
        <translation>Delete Evaluation</translation>
    </message>
    <message>
        <source>Nova Avaliação</source>
        <translation>New Evaluation</translation>
    </message>
    <message>
        <source>Dados</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Matrícula</source>
        <translation>Registration No.</translation>
    </message>
    <message>
        <source>Data de Nascimento</source>
        <translation>Date of Birth</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Masculino</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Feminino</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Postal Code</translation>
    </message>
    <message>
        <source>Telefone (Res.)</source>
        <translation>Phone (Home)</translation>
    </message>
    <message>
        <source>Telefone (Trab.)</source>
        <translation>Phone (Work)</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Nova Avaliação</source>
        <translation>&amp;New Evaluation</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Ajuda</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>TpFrmCalibracaoAeroval</name>
    <message>
        <source>Calibração do Aeroval</source>
        <translation>Aeroval Calibration</translation>
    </message>
    <message>
        <source> Calibração </source>
        <translation> Calibration </translation>
    </message>
    <message>
        <source> Volume da Seringa (Litros) </source>
        <translation> Syringe Volume (Litres) </translation>
    </message>
    <message>
        <source>&amp;Calibrar</source>
        <translation>&amp;Calibrate</translation>
    </message>
    <message>
        <source> Verificação </source>
        <translation> Verification </translation>
    </message>
    <message>
        <source> Volume (l) </source>
        <translation> Volume (l) </translation>
    </message>
    <message>
        <source> Fluxo (l/min) </source>
        <translation> Flow (l/min) </translation>
    </message>
    <message>
        <source>&amp;Verificar</source>
        <translation>&amp;Verify</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmCentralDeImpressao</name>
    <message>
        <source>Imprimindo...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmComposicao</name>
    <message>
        <source>Composição Corporal</source>
        <translation>Body Composition</translation>
    </message>
    <message>
        <source>Medidas</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Selecionar de acordo com o avaliado</source>
        <translation>Select according to the evaluated person</translation>
    </message>
    <message>
        <source>Peso Alvo (kg)</source>
        <translation>Target Weight (kg)</translation>
    </message>
    <message>
        <source>Tipo de Gráfico</source>
        <translation>Chart Type</translation>
    </message>
    <message>
        <source>Barras</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>Pizza</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>Evolução da Composição</source>
        <translation>Composition History</translation>
    </message>
    <message>
        <source>Projeção da Composição</source>
        <translation>Composition Projection</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Peso Corporal (kg)</source>
        <translation>Body Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Gordo (kg)</source>
        <translation>Fat Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Magro (kg)</source>
        <translation>Lean Weight (kg)</translation>
    </message>
    <message>
        <source>Percentual de Gordura Corporal</source>
        <translation>Body Fat Percentage</translation>
    </message>
    <message>
        <source>Diferença do Peso Alvo (kg)</source>
        <translation>Difference from Target Weight (kg)</translation>
    </message>
    <message>
        <source>Total de Água Corporal (litros)</source>
        <translation>Total Body Water (liters)</translation>
    </message>
    <message>
        <source>% do peso corporal</source>
        <translation>% of body weight</translation>
    </message>
    <message>
        <source>% do peso magro</source>
        <translation>% of lean weight</translation>
    </message>
    <message>
        <source>Peso Ósseo (kg)</source>
        <translation>Bone Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Residual ou Visceral (kg)</source>
        <translation>Residual or Visceral Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Muscular (kg)</source>
        <translation>Muscle Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Gordo (%)</source>
        <translation>Fat Weight (%)</translation>
    </message>
    <message>
        <source>Peso Magro %</source>
        <translation>Lean Weight %</translation>
    </message>
    <message>
        <source>Peso Ósseo (%)</source>
        <translation>Bone Weight (%)</translation>
    </message>
    <message>
        <source>Peso Residual (%)</source>
        <translation>Residual Weight (%)</translation>
    </message>
    <message>
        <source>Peso Corporal</source>
        <translation>Body Weight</translation>
    </message>
    <message>
        <source>Peso Magro</source>
        <translation>Lean Weight</translation>
    </message>
    <message>
        <source>Peso Gordo</source>
        <translation>Fat Weight</translation>
    </message>
    <message>
        <source>Referência</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Alvo</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>% de Gordura</source>
        <translation>Fat %</translation>
    </message>
    <message>
        <source>Alterar Peso Corporal</source>
        <translation>Change Body Weight</translation>
    </message>
    <message>
        <source>(% de gordura constante)</source>
        <translation>(constant fat %)</translation>
    </message>
    <message>
        <source>Alterar % de Gordura</source>
        <translation>Change Fat %</translation>
    </message>
    <message>
        <source>(peso corporal constante)</source>
        <translation>(constant body weight)</translation>
    </message>
    <message>
        <source>&amp;Ajuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Comparativo - Atual x Desejado</source>
        <translation>Comparison - Current x Desired</translation>
    </message>
    <message>
        <source>Percentual de Gordura</source>
        <translation>Body Fat Percentage</translation>
    </message>
</context>
<context>
    <name>TpFrmConfigOnLine</name>
    <message>
        <source>Configuração On Line</source>
        <translation>Online Settings</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Frequência Cardíaca</source>
        <translation>Heart Rate</translation>
    </message>
    <message>
        <source>Porta Serial</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Programar Sensor</source>
        <translation>Program Sensor</translation>
    </message>
    <message>
        <source>Ventilômetro</source>
        <translation>Ventilometer</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Aeroval + FC</source>
        <translation>Aeroval + HR</translation>
    </message>
    <message>
        <source>&amp;Calibrar</source>
        <translation>&amp;Calibrate</translation>
    </message>
    <message>
        <source>Intervalo de Captura (s)</source>
        <translation>Capture Interval (s)</translation>
    </message>
    <message>
        <source>Esteira</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>Controle Automático</source>
        <translation>Automatic Control</translation>
    </message>
    <message>
        <source>Recuperação</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Inclinação (%)</source>
        <translation>Grade (%)</translation>
    </message>
    <message>
        <source>Carga (W)</source>
        <translation>Load (W)</translation>
    </message>
    <message>
        <source>Gráficos</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Espessura</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Potência</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>VE</source>
        <translation>VE</translation>
    </message>
    <message>
        <source>VE x FC</source>
        <translation>VE x HR</translation>
    </message>
    <message>
        <source>Após o Teste On Line</source>
        <translation>After the Online Test</translation>
    </message>
    <message>
        <source>Teste de Esforço Manual</source>
        <translation>Manual Stress Test</translation>
    </message>
    <message>
        <source>Limiar Ventilatório</source>
        <translation>Ventilatory Threshold</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Default</translation>
    </message>
</context>
<context>
    <name>TpFrmDialogoConfigGerais</name>
    <message>
        <source>Ambiente</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>Geral</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Endereço:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>Telefone:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Logotipo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Alterar &amp;Logotipo</source>
        <translation>Change &amp;Logo</translation>
    </message>
    <message>
        <source>E&amp;xcluir Logo</source>
        <translation>De&amp;lete Logo</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Português</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>Inglês</source>
        <translation>English</translation>
    </message>
    <message>
        <source> Unidades de Medidas </source>
        <translation> Measurement Units </translation>
    </message>
    <message>
        <source>Métricos</source>
        <translation>Metric</translation>
    </message>
    <message>
        <source> Unidades de Potência </source>
        <translation> Power Units </translation>
    </message>
    <message>
        <source>Watts</source>
        <translation>Watts</translation>
    </message>
    <message>
        <source>Watts/kg</source>
        <translation>Watts/kg</translation>
    </message>
    <message>
        <source>Impressão</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>Clique para escolher a cor das tarjas</source>
        <translation>Click to choose the colour of the bands</translation>
    </message>
    <message>
        <source>Cor das tarjas do relatório</source>
        <translation>Colour of the report bands</translation>
    </message>
    <message>
        <source>Clique para escolher a cor da fonte das tarjas</source>
        <translation>Click to choose the text colour of the bands</translation>
    </message>
    <message>
        <source>Cor da fonte das tarjas do relatório</source>
        <translation>Text colour of the report bands</translation>
    </message>
    <message>
        <source>Cor única para tarjas principais dos relatórios</source>
        <translation>Single colour for the main bands of the reports</translation>
    </message>
    <message>
        <source>Composiçao Corporal</source>
        <translation>Body Composition</translation>
    </message>
    <message>
        <source>Configurações Gerais</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Método de medida da Composição Corporal</source>
        <translation>Body Composition measuring method</translation>
    </message>
    <message>
        <source>Calculada pelo sistema</source>
        <translation>Computed by the system</translation>
    </message>
    <message>
        <source>Bioimpedância</source>
        <translation>Bioimpedance</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Outro método</source>
        <translation>Other method</translation>
    </message>
    <message>
        <source>Tipo padrão de gráfico</source>
        <translation>Default chart type</translation>
    </message>
    <message>
        <source>Gráfico de barras</source>
        <translation>Bar chart</translation>
    </message>
    <message>
        <source>Grafico de pizza</source>
        <translation>Pie chart</translation>
    </message>
    <message>
        <source>Fracionamento</source>
        <translation>Fractioning</translation>
    </message>
    <message>
        <source>Peso Gordo e Peso Magro</source>
        <translation>Fat Weight and Lean Weight</translation>
    </message>
    <message>
        <source>Pesos Gordo, Magro, Ósseo, Muscular e Residual</source>
        <translation>Fat, Lean, Bone, Muscle and Residual Weights</translation>
    </message>
    <message>
        <source>Fórmula padrão para o cálculo da Composição Corporal</source>
        <translation>Default formula for the Body Composition calculation</translation>
    </message>
    <message>
        <source>Percentual de Gordura</source>
        <translation>Body Fat Percentage</translation>
    </message>
    <message>
        <source>Peso Ósseo</source>
        <translation>Bone Weight</translation>
    </message>
    <message>
        <source>Peso Residual</source>
        <translation>Residual Weight</translation>
    </message>
    <message>
        <source>Selecionada pelo sistema</source>
        <translation>Chosen by the system</translation>
    </message>
    <message>
        <source>Cálculo do valor das medidas</source>
        <translation>Value of the measures</translation>
    </message>
    <message>
        <source>Utilize a média</source>
        <translation>Use the mean</translation>
    </message>
    <message>
        <source>Utilize a mediana</source>
        <translation>Use the median</translation>
    </message>
    <message>
        <source>Cálculo do Peso Alvo</source>
        <translation>Target Weight Calculation</translation>
    </message>
    <message>
        <source>Multiplicadores para o Peso Alvo</source>
        <translation>Target Weight Multipliers</translation>
    </message>
    <message>
        <source>Indivíduos do Sexo Masculino</source>
        <translation>Male Individuals</translation>
    </message>
    <message>
        <source>Sedentarios</source>
        <translation>Sedentary</translation>
    </message>
    <message>
        <source>Vezes o peso magro</source>
        <translation>Times the lean weight</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Atletas</source>
        <translation>Athletes</translation>
    </message>
    <message>
        <source>Indivíduos do Sexo Feminino</source>
        <translation>Female Individuals</translation>
    </message>
    <message>
        <source>Resultados, Evolução e Vitalete</source>
        <translation>Results, Evolution and Vitalete</translation>
    </message>
    <message>
        <source>Cores das Barras</source>
        <translation>Bar Colours</translation>
    </message>
    <message>
        <source>Peso Corporal</source>
        <translation>Body Weight</translation>
    </message>
    <message>
        <source>Peso Gordo</source>
        <translation>Fat Weight</translation>
    </message>
    <message>
        <source>Peso Magro</source>
        <translation>Lean Weight</translation>
    </message>
    <message>
        <source>Peso Muscular</source>
        <translation>Muscle Weight</translation>
    </message>
    <message>
        <source>Peso Residual ou Visceral</source>
        <translation>Residual or Visceral Weight</translation>
    </message>
    <message>
        <source>Tipo de Impressão</source>
        <translation>Print Type</translation>
    </message>
    <message>
        <source>Impressão Cheia</source>
        <translation>Solid Print</translation>
    </message>
    <message>
        <source>Impressão Hachurada</source>
        <translation>Hatched Print</translation>
    </message>
    <message>
        <source>Formato das Barras</source>
        <translation>Bar Format</translation>
    </message>
    <message>
        <source>Cor Sólida</source>
        <translation>Solid Colour</translation>
    </message>
    <message>
        <source>Gradiente</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Projeção da Composição - Cores das Barras</source>
        <translation>Composition Projection - Bar Colours</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Alvo</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Vitalete - Cores das Tarjas</source>
        <translation>Vitalete - Band Colours</translation>
    </message>
    <message>
        <source>Textos</source>
        <translation>Texts</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Perimetria</source>
        <translation>Perimetry</translation>
    </message>
    <message>
        <source>Perimetros Disponíveis</source>
        <translation>Available Perimeters</translation>
    </message>
    <message>
        <source>Foto do Perímetro</source>
        <translation>Perimeter Photo</translation>
    </message>
    <message>
        <source>Adicionar Perímetro</source>
        <translation>Add Perimeter</translation>
    </message>
    <message>
        <source>Excluir Perímetro</source>
        <translation>Delete Perimeter</translation>
    </message>
    <message>
        <source>Perimetros Selecionados para Uso</source>
        <translation>Perimeters Selected for Use</translation>
    </message>
    <message>
        <source>Mover p/ Cima</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>Mover p/ Baixo</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>Análise Postural</source>
        <translation>Postural Analysis</translation>
    </message>
    <message>
        <source>Protocolo</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Defeitos de Postura:</source>
        <translation>Posture Defects:</translation>
    </message>
    <message>
        <source>Nome Grupo 1</source>
        <translation>Group Name 1</translation>
    </message>
    <message>
        <source>Nome do Grupo:</source>
        <translation>Group Name:</translation>
    </message>
    <message>
        <source>Nome das Imperfeições:</source>
        <translation>Names of the Defects:</translation>
    </message>
    <message>
        <source>Nome Grupo 2</source>
        <translation>Group Name 2</translation>
    </message>
    <message>
        <source>Nome Grupo 3</source>
        <translation>Group Name 3</translation>
    </message>
    <message>
        <source>Nome Grupo 4</source>
        <translation>Group Name 4</translation>
    </message>
    <message>
        <source>Marcadores</source>
        <translation>Markers</translation>
    </message>
    <message>
        <source>Cor das linhas do Simetógrafo</source>
        <translation>Colour of the Symmetrograph lines</translation>
    </message>
    <message>
        <source>Altera Cor</source>
        <translation>Change Colour</translation>
    </message>
    <message>
        <source>Cor das linhas dos Marcadores</source>
        <translation>Colour of the Marker lines</translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation>Horizontal:</translation>
    </message>
    <message>
        <source>Vertical:</source>
        <translation>Vertical:</translation>
    </message>
    <message>
        <source>Teste de Esforço</source>
        <translation>Stress Test</translation>
    </message>
    <message>
        <source>Ergômetro</source>
        <translation>Ergometer</translation>
    </message>
    <message>
        <source>Esteira Rolante</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>Cicloergômetro</source>
        <translation>Cycle Ergometer</translation>
    </message>
    <message>
        <source>Protocolo Padrão</source>
        <translation>Default Protocol</translation>
    </message>
    <message>
        <source>Protocolos Disponíveis</source>
        <translation>Available Protocols</translation>
    </message>
    <message>
        <source>&amp;Adicionar protocolo</source>
        <translation>&amp;Add protocol</translation>
    </message>
    <message>
        <source>&amp;Deletar  protocolo</source>
        <translation>&amp;Delete  protocol</translation>
    </message>
    <message>
        <source>&amp;Marcar protoc. como padrão</source>
        <translation>&amp;Mark protoc. as default</translation>
    </message>
    <message>
        <source>&amp;Restaurar protoc. de fábrica</source>
        <translation>&amp;Restore factory protoc.</translation>
    </message>
    <message>
        <source>Fórmula de VO2:</source>
        <translation>VO2 Formula:</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Sedentário</source>
        <translation>Bruce - Treadmill - Male - Sedentary</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Outros</source>
        <translation>Bruce - Treadmill - Male - Others</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Feminino</source>
        <translation>Bruce - Treadmill - Female</translation>
    </message>
    <message>
        <source>Balke - Esteira</source>
        <translation>Balke - Treadmill</translation>
    </message>
    <message>
        <source>Astrand Submáximo - Bicicleta</source>
        <translation>Astrand Submaximal - Cycle</translation>
    </message>
    <message>
        <source>Lea e Febiger - Bicicleta</source>
        <translation>Lea and Febiger - Cycle</translation>
    </message>
    <message>
        <source>ACSM - Esteira</source>
        <translation>ACSM - Treadmill</translation>
    </message>
    <message>
        <source>ACSM - Bicicleta</source>
        <translation>ACSM - Cycle</translation>
    </message>
    <message>
        <source>--- DE ACORDO COM O NOME DO PROTOCOLO ---</source>
        <translation>--- ACCORDING TO THE PROTOCOL NAME ---</translation>
    </message>
    <message>
        <source>Fórmulas de VO2</source>
        <translation>VO2 Formulas</translation>
    </message>
    <message>
        <source>Estágios</source>
        <translation>Stages</translation>
    </message>
    <message>
        <source>Adicio&amp;nar estágio</source>
        <translation>Add sta&amp;ge</translation>
    </message>
    <message>
        <source>Deletar estági&amp;o</source>
        <translation>Delete stag&amp;e</translation>
    </message>
    <message>
        <source>Aptidão Cardio</source>
        <translation>Cardio Fitness</translation>
    </message>
    <message>
        <source>Cooper</source>
        <translation>Cooper</translation>
    </message>
    <message>
        <source>AHA</source>
        <translation>AHA</translation>
    </message>
    <message>
        <source>American Heart Association</source>
        <translation>American Heart Association</translation>
    </message>
    <message>
        <source>LA</source>
        <translation>AT</translation>
    </message>
    <message>
        <source>Limiar Anaeróbio</source>
        <translation>Anaerobic Threshold</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Zonas de Treinamento</source>
        <translation>Training Zones</translation>
    </message>
    <message>
        <source>FC Máxima</source>
        <translation>Max HR</translation>
    </message>
    <message>
        <source>Res. Cronotrópica</source>
        <translation>Chronotropic Res.</translation>
    </message>
    <message>
        <source>FC Limiar</source>
        <translation>Threshold HR</translation>
    </message>
    <message>
        <source>Impressão estágios</source>
        <translation>Print stages</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Registrados</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Cal. Ventilômetro</source>
        <translation>Ventilometer Cal.</translation>
    </message>
    <message>
        <source>Somatocarta</source>
        <translation>Somatochart</translation>
    </message>
    <message>
        <source>Somatocarta em edição</source>
        <translation>Somatochart being edited</translation>
    </message>
    <message>
        <source>Carta usada em tela</source>
        <translation>Chart used on screen</translation>
    </message>
    <message>
        <source>Carta usada na impressão</source>
        <translation>Chart used in print</translation>
    </message>
    <message>
        <source>Mostrar Coordenadas dos Pontos</source>
        <translation>Show Point Coordinates</translation>
    </message>
    <message>
        <source>Mostrar Linhas Internas</source>
        <translation>Show Inner Lines</translation>
    </message>
    <message>
        <source>Mostrar Figuras</source>
        <translation>Show Figures</translation>
    </message>
    <message>
        <source>Cor da Borda</source>
        <translation>Border Colour</translation>
    </message>
    <message>
        <source>Cor da Carta</source>
        <translation>Chart Colour</translation>
    </message>
    <message>
        <source>Cor da Fonte</source>
        <translation>Text Colour</translation>
    </message>
    <message>
        <source>Cor de Fundo</source>
        <translation>Background Colour</translation>
    </message>
    <message>
        <source>Cor dos Eixos</source>
        <translation>Axes Colour</translation>
    </message>
    <message>
        <source>Cores Padrão</source>
        <translation>Default Colours</translation>
    </message>
    <message>
        <source>Endo</source>
        <translation>Endo</translation>
    </message>
    <message>
        <source>Meso</source>
        <translation>Meso</translation>
    </message>
    <message>
        <source>Ecto</source>
        <translation>Ecto</translation>
    </message>
    <message>
        <source>Fig. Padrão</source>
        <translation>Default Fig.</translation>
    </message>
    <message>
        <source>Legenda</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Flexibilidade</source>
        <translation>Flexibility</translation>
    </message>
    <message>
        <source>Articulações:</source>
        <translation>Joints:</translation>
    </message>
    <message>
        <source>Adicionar Articulação</source>
        <translation>Add Joint</translation>
    </message>
    <message>
        <source>Excluir Articulação</source>
        <translation>Delete Joint</translation>
    </message>
    <message>
        <source>Imagem:</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>Tabelas de Classificação:</source>
        <translation>Classification Tables:</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Include</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Fonte Ref.</source>
        <translation>Ref. Source</translation>
    </message>
    <message>
        <source>Zona de Pesquisa</source>
        <translation>Search Zone</translation>
    </message>
    <message>
        <source> Sedentário </source>
        <translation> Sedentary </translation>
    </message>
    <message>
        <source> Início </source>
        <translation> Start </translation>
    </message>
    <message>
        <source>% de FC Max:</source>
        <translation>% of Max HR:</translation>
    </message>
    <message>
        <source> Final </source>
        <translation> End </translation>
    </message>
    <message>
        <source> Ativo </source>
        <translation> Active </translation>
    </message>
    <message>
        <source> Atleta </source>
        <translation> Athlete </translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmEditorDeFormulas</name>
    <message>
        <source>Editor de Protocolos</source>
        <translation>Protocol Editor</translation>
    </message>
    <message>
        <source>Protocolos</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Expressão</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Excluir último dado da fórmula</source>
        <translation>Delete the last item of the formula</translation>
    </message>
    <message>
        <source>Excluir toda a fórmula</source>
        <translation>Delete the whole formula</translation>
    </message>
    <message>
        <source>Testar a fórmula</source>
        <translation>Test the formula</translation>
    </message>
    <message>
        <source>&amp;Novo Protocolo</source>
        <translation>&amp;New Protocol</translation>
    </message>
    <message>
        <source>&amp;Excluir Protocolo</source>
        <translation>&amp;Delete Protocol</translation>
    </message>
    <message>
        <source>Dica - Protocolo Coleta de Dados</source>
        <translation>Tip - Data Collection Protocol</translation>
    </message>
    <message>
        <source>Localização da Medida</source>
        <translation>Measuring Site</translation>
    </message>
    <message>
        <source>Alterar &amp;Imagem</source>
        <translation>Change &amp;Picture</translation>
    </message>
    <message>
        <source>Incluir &amp;Parâmetro</source>
        <translation>Add &amp;Parameter</translation>
    </message>
    <message>
        <source>&amp;Excluir Parâmetro</source>
        <translation>&amp;Delete Parameter</translation>
    </message>
    <message>
        <source>E&amp;xcluir Imagem</source>
        <translation>Delete P&amp;icture</translation>
    </message>
    <message>
        <source>&amp;Salvar Imagem em Disco</source>
        <translation>&amp;Save Picture to Disk</translation>
    </message>
    <message>
        <source>Percentual de Gordura</source>
        <translation>Body Fat Percentage</translation>
    </message>
    <message>
        <source>Peso Ósseo</source>
        <translation>Bone Weight</translation>
    </message>
    <message>
        <source>Peso Residual</source>
        <translation>Residual Weight</translation>
    </message>
    <message>
        <source>Perímetro</source>
        <translation>Circumference</translation>
    </message>
</context>
<context>
    <name>TpFrmFlexAngulos</name>
    <message>
        <source>Flexibilidade</source>
        <translation>Flexibility</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Medidas e Classificações</source>
        <translation>Measures and Classifications</translation>
    </message>
    <message>
        <source>Tabela de Classificação</source>
        <translation>Classification Table</translation>
    </message>
    <message>
        <source>Fonte:</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>Imagem</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>TpFrmFlexSA</name>
    <message>
        <source>Flexibilidade</source>
        <translation>Flexibility</translation>
    </message>
    <message>
        <source>Sentar e Alcançar</source>
        <translation>Sit and Reach</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Alcance Máximo (cm):</source>
        <translation>Maximal Reach (cm):</translation>
    </message>
    <message>
        <source>Avaliação:</source>
        <translation>Rating:</translation>
    </message>
    <message>
        <source>Alcance máximo obtido para homens (cm)</source>
        <translation>Maximal reach for men (cm)</translation>
    </message>
    <message>
        <source>Fonte: Pollock, M.L. e Wilmore, J.H. 1993.</source>
        <translation>Source: Pollock, M.L. and Wilmore, J.H. 1993.</translation>
    </message>
    <message>
        <source>Alcance máximo obtido para mulheres (cm)</source>
        <translation>Maximal reach for women (cm)</translation>
    </message>
</context>
<context>
    <name>TpFrmFraseLaudo</name>
    <message>
        <source>Frase</source>
        <translation>Phrase</translation>
    </message>
    <message>
        <source>Fonte</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>N</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Formata texto selecionado com negrito</source>
        <translation>Makes the selected text bold</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Formata texto selecionado com itálico</source>
        <translation>Makes the selected text italic</translation>
    </message>
    <message>
        <source>S</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Sublinhado</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Sublinha texto selecionado</source>
        <translation>Underlines the selected text</translation>
    </message>
    <message>
        <source>Esq.</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Alinhar à esquerda</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>Alinhar parágrafo com recuo à esquerda</source>
        <translation>Aligns the paragraph to the left indent</translation>
    </message>
    <message>
        <source>Centro</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Centralizar</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Centralizar parágrafo</source>
        <translation>Centres the paragraph</translation>
    </message>
    <message>
        <source>Dir.</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Alinhar à direita</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>Alinhar parágrafo com recuo à direita</source>
        <translation>Aligns the paragraph to the right indent</translation>
    </message>
    <message>
        <source>Tópicos</source>
        <translation>Bullets</translation>
    </message>
    <message>
        <source>Configura o parágrafo selecionado em forma de tópicos</source>
        <translation>Sets the selected paragraph as bullets</translation>
    </message>
    <message>
        <source>Altera a fonte do texto selecionado</source>
        <translation>Changes the font of the selected text</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmImprimir</name>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Relatórios Genéricos</source>
        <translation>General Reports</translation>
    </message>
    <message>
        <source>Comentários da Avaliação</source>
        <translation>Assessment Comments</translation>
    </message>
    <message>
        <source>Anamnese</source>
        <translation>Anamnesis</translation>
    </message>
    <message>
        <source>Par-Q</source>
        <translation>Par-Q</translation>
    </message>
    <message>
        <source>Composição Corporal</source>
        <translation>Body Composition</translation>
    </message>
    <message>
        <source>Resultado da Composição</source>
        <translation>Composition Result</translation>
    </message>
    <message>
        <source>Evolução da Composição Corporal</source>
        <translation>Body Composition History</translation>
    </message>
    <message>
        <source>Parâmetros da Composição</source>
        <translation>Composition Parameters</translation>
    </message>
    <message>
        <source>Vitalete</source>
        <translation>Vitalete</translation>
    </message>
    <message>
        <source>Projeção da Composição Corporal</source>
        <translation>Body Composition Projection</translation>
    </message>
    <message>
        <source>Resistência Muscular</source>
        <translation>Muscular Endurance</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Somatotipo</source>
        <translation>Somatotype</translation>
    </message>
    <message>
        <source>Flexibilidade - Sentar e Alcançar</source>
        <translation>Flexibility - Sit and Reach</translation>
    </message>
    <message>
        <source>Perimetria</source>
        <translation>Perimetry</translation>
    </message>
    <message>
        <source>Evolução</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Análise Postural</source>
        <translation>Postural Analysis</translation>
    </message>
    <message>
        <source>Avaliação de VO2</source>
        <translation>VO2 Assessment</translation>
    </message>
    <message>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Gráficos</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Flexibilidade - Ângulos</source>
        <translation>Flexibility - Angles</translation>
    </message>
    <message>
        <source>Interv. Classificação</source>
        <translation>Classif. Intervals</translation>
    </message>
    <message>
        <source>Periodização</source>
        <translation>Periodization</translation>
    </message>
</context>
<context>
    <name>TpFrmInfoFormulasVO2</name>
    <message>
        <source>Formulas de VO2</source>
        <translation>VO2 Formulas</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Sedentário</source>
        <translation>Bruce - Treadmill - Male - Sedentary</translation>
    </message>
    <message>
        <source>VO2 = t x 3,29 + 4,07</source>
        <translation>VO2 = t x 3.29 + 4.07</translation>
    </message>
    <message>
        <source>VO2 em ml/kg/min, t em min</source>
        <translation>VO2 in ml/kg/min, t in min</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Masculino - Outros</source>
        <translation>Bruce - Treadmill - Male - Others</translation>
    </message>
    <message>
        <source>VO2 = t x 3,78 + 0,19</source>
        <translation>VO2 = t x 3.78 + 0.19</translation>
    </message>
    <message>
        <source>Bruce - Esteira - Feminino</source>
        <translation>Bruce - Treadmill - Female</translation>
    </message>
    <message>
        <source>VO2 = t x 3,36 + 1,06</source>
        <translation>VO2 = t x 3.36 + 1.06</translation>
    </message>
    <message>
        <source>Balke - Esteira</source>
        <translation>Balke - Treadmill</translation>
    </message>
    <message>
        <source>VO2 = vel x (0,073 + elev / 100) x 1,8</source>
        <translation>VO2 = speed x (0.073 + grade / 100) x 1.8</translation>
    </message>
    <message>
        <source>VO2 em ml/kg/min, vel em km/h, elev em %</source>
        <translation>VO2 in ml/kg/min, speed in km/h, grade in %</translation>
    </message>
    <message>
        <source>Astrand Submáximo - Bicicleta</source>
        <translation>Astrand Submaximal - Cycle</translation>
    </message>
    <message>
        <source>Masculino:  VO2&apos; = (195 - 61) / (FCmáx - 61) x VO2carga</source>
        <translation>Male:  VO2&apos; = (195 - 61) / (HRmax - 61) x VO2load</translation>
    </message>
    <message>
        <source>Feminino:  VO2&apos; = (198 - 72) / (FCmáx - 72) x VO2carga</source>
        <translation>Female:  VO2&apos; = (198 - 72) / (HRmax - 72) x VO2load</translation>
    </message>
    <message>
        <source>VO2carga = 0,014 x carga + 0,129   (carga em watts)</source>
        <translation>VO2load = 0.014 x load + 0.129   (load in watts)</translation>
    </message>
    <message>
        <source>VO2 = VO2&apos; x (-0,009 x idade + 1,212) x (1000 / Peso)</source>
        <translation>VO2 = VO2&apos; x (-0.009 x age + 1.212) x (1000 / Weight)</translation>
    </message>
    <message>
        <source>VO2 em ml/kg/min, Peso em kg</source>
        <translation>VO2 in ml/kg/min, Weight in kg</translation>
    </message>
    <message>
        <source>Lea e Febiger - Bicicleta</source>
        <translation>Lea and Febiger - Cycle</translation>
    </message>
    <message>
        <source>VO2 = (12 x carga + 300) / Peso</source>
        <translation>VO2 = (12 x load + 300) / Weight</translation>
    </message>
    <message>
        <source>VO2 em ml/kg/min, carga em watts, Peso em kg</source>
        <translation>VO2 in ml/kg/min, load in watts, Weight in kg</translation>
    </message>
    <message>
        <source>ACSM - Esteira</source>
        <translation>ACSM - Treadmill</translation>
    </message>
    <message>
        <source>VO2 = (vel x 16,67 x 0,2) + [(vel x 16,67 x elev / 100) x 1,8 x 0,5] + 3,5</source>
        <translation>VO2 = (speed x 16.67 x 0.2) + [(speed x 16.67 x grade / 100) x 1.8 x 0.5] + 3.5</translation>
    </message>
    <message>
        <source>VO2corr = </source>
        <translation>VO2corr = </translation>
    </message>
    <message>
        <source>* VO2 + </source>
        <translation>* VO2 + </translation>
    </message>
    <message>
        <source>ACSM - Bicicleta</source>
        <translation>ACSM - Cycle</translation>
    </message>
    <message>
        <source>VO2&apos; = carga x 12 + 300</source>
        <translation>VO2&apos; = load x 12 + 300</translation>
    </message>
    <message>
        <source>VO2&apos;&apos; = VO2&apos; x fator da idade:</source>
        <translation>VO2&apos;&apos; = VO2&apos; x age factor:</translation>
    </message>
    <message>
        <source>idade &lt;= 19: 1,10;  19 &lt; idade &lt;= 24: 1,05;  24 &lt; idade &lt;= 29: 1,00;</source>
        <translation>age &lt;= 19: 1.10;  19 &lt; age &lt;= 24: 1.05;  24 &lt; age &lt;= 29: 1.00;</translation>
    </message>
    <message>
        <source>29 &lt; idade &lt;= 34: 0,95;  34 &lt; idade &lt;= 39: 0,87;  39 &lt; idade &lt;= 44: 0,88;</source>
        <translation>29 &lt; age &lt;= 34: 0.95;  34 &lt; age &lt;= 39: 0.87;  39 &lt; age &lt;= 44: 0.88;</translation>
    </message>
    <message>
        <source>44 &lt; idade &lt;= 49: 0,78;  49 &lt; idade &lt;= 59: 0,75;  59 &lt; idade &lt;= 64: 0,68;</source>
        <translation>44 &lt; age &lt;= 49: 0.78;  49 &lt; age &lt;= 59: 0.75;  59 &lt; age &lt;= 64: 0.68;</translation>
    </message>
    <message>
        <source>idade &gt; 64: 0,65</source>
        <translation>age &gt; 64: 0.65</translation>
    </message>
    <message>
        <source>VO2 = VO2&apos;&apos; / Peso</source>
        <translation>VO2 = VO2&apos;&apos; / Weight</translation>
    </message>
    <message>
        <source>Visualizar a primeira página do resumo</source>
        <translation>View the first page of the summary</translation>
    </message>
    <message>
        <source>Visualizar a segunda página do resumo</source>
        <translation>View the second page of the summary</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
</context>
<context>
    <name>TpFrmIntegrado</name>
    <message>
        <source>Avaliação Postural</source>
        <translation>Postural Assessment</translation>
    </message>
    <message>
        <source>Coment.</source>
        <translation>Comm.</translation>
    </message>
    <message>
        <source>Comentários sobre a avaliação</source>
        <translation>Comments on the assessment</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Encerra Avalição Postural</source>
        <translation>Ends the postural assessment</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Lateral Esquerda</source>
        <translation>Left Side</translation>
    </message>
    <message>
        <source>Posterior</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Lateral Direita</source>
        <translation>Right Side</translation>
    </message>
    <message>
        <source>Vídeo</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Conecta/Desconecta Vídeo</source>
        <translation>Connects/Disconnects Video</translation>
    </message>
    <message>
        <source>Congelar</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Congela/Descongela Vídeo</source>
        <translation>Freezes/Unfreezes Video</translation>
    </message>
    <message>
        <source>Capturar</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Captura Foto</source>
        <translation>Captures Photo</translation>
    </message>
    <message>
        <source>Zoom +</source>
        <translation>Zoom +</translation>
    </message>
    <message>
        <source>Aumenta Zoom</source>
        <translation>Zooms In</translation>
    </message>
    <message>
        <source>Zoom -</source>
        <translation>Zoom -</translation>
    </message>
    <message>
        <source>Diminue Zoom</source>
        <translation>Zooms Out</translation>
    </message>
    <message>
        <source>Marc.</source>
        <translation>Mark.</translation>
    </message>
    <message>
        <source>Mostra/Esconde Marcadores</source>
        <translation>Shows/Hides Markers</translation>
    </message>
    <message>
        <source>Simet.</source>
        <translation>Symm.</translation>
    </message>
    <message>
        <source>Mostra/Esconde Simetógrafo</source>
        <translation>Shows/Hides Symmetrograph</translation>
    </message>
    <message>
        <source>Importar</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importa Imagem</source>
        <translation>Imports Image</translation>
    </message>
    <message>
        <source>Ajustar Video</source>
        <translation>Adjust Video</translation>
    </message>
    <message>
        <source>Ajusta Características do Vídeo</source>
        <translation>Adjusts the Video Settings</translation>
    </message>
    <message>
        <source>Proporcional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>Livre</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Fixo</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Importa Imagem...</source>
        <translation>Import Image...</translation>
    </message>
</context>
<context>
    <name>TpFrmLaudo</name>
    <message>
        <source>Laudo</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Volta para o módulo que chamou o laudo</source>
        <translation>Returns to the module that opened the comments</translation>
    </message>
    <message>
        <source>Fecha o laudo</source>
        <translation>Closes the comments</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Formatar</source>
        <translation>Fo&amp;rmat</translation>
    </message>
    <message>
        <source>&amp;Alinhamento</source>
        <translation>&amp;Alignment</translation>
    </message>
    <message>
        <source>&amp;Árvore</source>
        <translation>&amp;Tree</translation>
    </message>
    <message>
        <source>Navegação</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Fonte</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Altera a fonte do texto selecionado</source>
        <translation>Changes the font of the selected text</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Altera o tamanho da fonte do texto selecionado</source>
        <translation>Changes the font size of the selected text</translation>
    </message>
    <message>
        <source>Frases</source>
        <translation>Phrases</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salva o laudo atual</source>
        <translation>Saves the comments</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Árvore</source>
        <translation>Tree</translation>
    </message>
    <message>
        <source>Comandos da árvore de frases</source>
        <translation>Commands of the phrase tree</translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Formata texto selecionado com negrito</source>
        <translation>Makes the selected text bold</translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Formata texto selecionado com itálico</source>
        <translation>Makes the selected text italic</translation>
    </message>
    <message>
        <source>Sublin.</source>
        <translation>Underl.</translation>
    </message>
    <message>
        <source>Sublinha texto selecionado</source>
        <translation>Underlines the selected text</translation>
    </message>
    <message>
        <source>&amp;Tópicos</source>
        <translation>&amp;Bullets</translation>
    </message>
    <message>
        <source>Configura o parágrafo selecionado em forma de tópicos</source>
        <translation>Sets the selected paragraph as bullets</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Recortar</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Co&amp;lar</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>E&amp;xcluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Selecionar Tudo</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>&amp;Fonte...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>&amp;Esquerdo</source>
        <translation>&amp;Left</translation>
    </message>
    <message>
        <source>&amp;Centralizado</source>
        <translation>&amp;Centred</translation>
    </message>
    <message>
        <source>&amp;Direito</source>
        <translation>&amp;Right</translation>
    </message>
    <message>
        <source>Inserir Frase no &amp;Texto</source>
        <translation>Insert Phrase into the &amp;Text</translation>
    </message>
    <message>
        <source>Criar Nova &amp;Frase</source>
        <translation>Create New &amp;Phrase</translation>
    </message>
    <message>
        <source>Criar Novo &amp;Grupo de Frases</source>
        <translation>Create New Phrase &amp;Group</translation>
    </message>
    <message>
        <source>&amp;Observar Conteúdo da Frase</source>
        <translation>&amp;Observe Content of the Phrase</translation>
    </message>
    <message>
        <source>&amp;Deletar</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Re&amp;nomear</source>
        <translation>Re&amp;name</translation>
    </message>
    <message>
        <source>&amp;Atualizar Árvore</source>
        <translation>&amp;Refresh Tree</translation>
    </message>
</context>
<context>
    <name>TpFrmMsgAcrescentarFormula</name>
    <message>
        <source>Mensagem sobre fórmula Coleta de Dados</source>
        <translation>Message about the Data Collection formula</translation>
    </message>
    <message>
        <source>Fórmula COLETA DE DADOS</source>
        <translation>DATA COLLECTION formula</translation>
    </message>
    <message>
        <source>Uma vez coletados, os dados serão automaticamente aproveitados nas demais fórmulas escolhidas pelo avaliador.</source>
        <translation>Once collected, the data are automatically used in the other formulas chosen by the evaluator.</translation>
    </message>
    <message>
        <source>A vantagem é permitir ao avaliador, através de uma única fórmula, coletar as principais dobras e perímetros de uma avaliação.</source>
        <translation>The advantage is that the evaluator can collect the main skinfolds and circumferences of an evaluation with a single formula.</translation>
    </message>
    <message>
        <source>Lembre-se: A fórmula Coleta de Dados não efetua cálculos de composição corporal.</source>
        <translation>Remember: the Data Collection formula does not calculate body composition.</translation>
    </message>
    <message>
        <source>Criar fórmula COLETA DE DADOS?</source>
        <translation>Create the DATA COLLECTION formula?</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TpFrmMsgOnLine</name>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TpFrmPerimetria</name>
    <message>
        <source>Perímetros</source>
        <translation>Circumferences</translation>
    </message>
    <message>
        <source>Perímetro</source>
        <translation>Circumference</translation>
    </message>
    <message>
        <source>Evolução</source>
        <translation>History</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Medidas</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Foto do Perímetro</source>
        <translation>Circumference Picture</translation>
    </message>
    <message>
        <source>Salvar a seleção dos perímetros</source>
        <translation>Save the choice of circumferences</translation>
    </message>
</context>
<context>
    <name>TpFrmPrincipal</name>
    <message>
        <source>iNUSK Kelvano</source>
        <translation>iNUSK Kelvano</translation>
    </message>
    <message>
        <source>&amp;Avaliado</source>
        <translation>&amp;Evaluated Person</translation>
    </message>
    <message>
        <source>&amp;Novo...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>Criar um novo avaliado</source>
        <translation>Create a new evaluated person</translation>
    </message>
    <message>
        <source>&amp;Abrir...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Abrir avaliação, criar nova avaliação ou alterar dados do avaliado</source>
        <translation>Open an evaluation, create a new evaluation or change the evaluated person&apos;s data</translation>
    </message>
    <message>
        <source>&amp;Módulos</source>
        <translation>&amp;Modules</translation>
    </message>
    <message>
        <source>C&amp;onfiguração</source>
        <translation>C&amp;onfiguration</translation>
    </message>
    <message>
        <source>A&amp;juda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Configurar Impressão...</source>
        <translation>Print &amp;Setup...</translation>
    </message>
    <message>
        <source>&amp;Imprimir...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Anamnese...</source>
        <translation>&amp;Anamnesis...</translation>
    </message>
    <message>
        <source>&amp;Composição Corporal...</source>
        <translation>&amp;Body Composition...</translation>
    </message>
    <message>
        <source>&amp;Perimetria...</source>
        <translation>&amp;Perimetry...</translation>
    </message>
    <message>
        <source>&amp;Resistência Muscular...</source>
        <translation>Muscular &amp;Resistance...</translation>
    </message>
    <message>
        <source>&amp;Somatotipo...</source>
        <translation>&amp;Somatotype...</translation>
    </message>
    <message>
        <source>&amp;Flexibilidade...</source>
        <translation>&amp;Flexibility...</translation>
    </message>
    <message>
        <source>Flexibilidade - &amp;Ângulos...</source>
        <translation>Flexibility - &amp;Angles...</translation>
    </message>
    <message>
        <source>Análise &amp;Postural...</source>
        <translation>&amp;Postural Analysis...</translation>
    </message>
    <message>
        <source>Teste de Esforço &amp;Online...</source>
        <translation>&amp;Online Stress Test...</translation>
    </message>
    <message>
        <source>Ventilatory Threshold</source>
        <translation>Ventilatory Threshold</translation>
    </message>
    <message>
        <source>&amp;Teste de Esforço &amp;Manual...</source>
        <translation>&amp;Manual Stress Test...</translation>
    </message>
    <message>
        <source>C&amp;omentários...</source>
        <translation>C&amp;omments...</translation>
    </message>
    <message>
        <source>&amp;Ambiente...</source>
        <translation>&amp;Environment...</translation>
    </message>
    <message>
        <source>&amp;Editor de Protocolos e Parâmetros...</source>
        <translation>Protocol and Parameter &amp;Editor...</translation>
    </message>
    <message>
        <source>&amp;Conteúdo...</source>
        <translation>&amp;Contents...</translation>
    </message>
    <message>
        <source>&amp;Localizar...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>&amp;Sobre...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Salvar avaliação</source>
        <translation>Save assessment</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Fechar avaliação</source>
        <translation>Close assessment</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Anamnese</source>
        <translation>Anamnesis</translation>
    </message>
    <message>
        <source>Preencher ou Alterar a anamnese</source>
        <translation>Fill in or change the anamnesis</translation>
    </message>
    <message>
        <source>Composição</source>
        <translation>Composition</translation>
    </message>
    <message>
        <source>Acesso aos parâmetros, à composição corporal e sua evolução</source>
        <translation>Access to the parameters, the body composition and its evolution</translation>
    </message>
    <message>
        <source>Perimetria</source>
        <translation>Perimetry</translation>
    </message>
    <message>
        <source>Acesso à perimetria e sua evolução</source>
        <translation>Access to the perimetry and its evolution</translation>
    </message>
    <message>
        <source>Resistência</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <source>Acesso à resistência muscular</source>
        <translation>Access to the muscular resistance</translation>
    </message>
    <message>
        <source>Somatotipo</source>
        <translation>Somatotype</translation>
    </message>
    <message>
        <source>Acesso ao somatotipo</source>
        <translation>Access to the somatotype</translation>
    </message>
    <message>
        <source>Flexibilidade</source>
        <translation>Flexibility</translation>
    </message>
    <message>
        <source>Acesso à flexibilidade</source>
        <translation>Access to the flexibility</translation>
    </message>
    <message>
        <source>Ângulos</source>
        <translation>Angles</translation>
    </message>
    <message>
        <source>Acesso à flexibilidade - Ângulos</source>
        <translation>Access to the flexibility - Angles</translation>
    </message>
    <message>
        <source>Postural</source>
        <translation>Postural</translation>
    </message>
    <message>
        <source>Acesso à Análise Postural</source>
        <translation>Access to the Postural Analysis</translation>
    </message>
    <message>
        <source>TE Online</source>
        <translation>Online ST</translation>
    </message>
    <message>
        <source>Acesso ao Teste de Esforço &quot;Online&quot;</source>
        <translation>Access to the &quot;Online&quot; Stress Test</translation>
    </message>
    <message>
        <source>VT</source>
        <translation>VT</translation>
    </message>
    <message>
        <source>Ventilatory Threshold Determination</source>
        <translation>Ventilatory Threshold Determination</translation>
    </message>
    <message>
        <source>TE Manual</source>
        <translation>Manual ST</translation>
    </message>
    <message>
        <source>Acesso ao Teste de Esforço &quot;Offline&quot;</source>
        <translation>Access to the &quot;Offline&quot; Stress Test</translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Comentários sobre a avaliação</source>
        <translation>Comments on the assessment</translation>
    </message>
</context>
<context>
    <name>TpFrmProgSensor</name>
    <message>
        <source>Programar Sensor</source>
        <translation>Program Sensor</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source> Programar  </source>
        <translation> Program  </translation>
    </message>
    <message>
        <source>Número do Sensor</source>
        <translation>Sensor Number</translation>
    </message>
    <message>
        <source>Sensor a ser programado</source>
        <translation>Sensor to program</translation>
    </message>
    <message>
        <source>Novo número</source>
        <translation>New number</translation>
    </message>
    <message>
        <source>Programar</source>
        <translation>Program</translation>
    </message>
</context>
<context>
    <name>TpFrmRelatorio</name>
    <message>
        <source>Dados do Avaliado</source>
        <translation>Evaluated Person&apos;s Data</translation>
    </message>
    <message>
        <source>Nome:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Matrícula:</source>
        <translation>Registration:</translation>
    </message>
    <message>
        <source>Data de Nascimento:</source>
        <translation>Date of Birth:</translation>
    </message>
    <message>
        <source>Sexo:</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>Idade:</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>anos</source>
        <translation>years</translation>
    </message>
    <message>
        <source>Peso:</source>
        <translation>Weight:</translation>
    </message>
    <message>
        <source>Altura:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>I.M.C:</source>
        <translation>B.M.I:</translation>
    </message>
    <message>
        <source>Indivíduo:</source>
        <translation>Individual:</translation>
    </message>
    <message>
        <source>Dados da Avaliação</source>
        <translation>Evaluation Data</translation>
    </message>
    <message>
        <source>Avaliação:</source>
        <translation>Assessment:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Hora:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Responsável:</source>
        <translation>Evaluator:</translation>
    </message>
    <message>
        <source>Registro:</source>
        <translation>Licence:</translation>
    </message>
    <message>
        <source>Anamnese</source>
        <translation>Anamnesis</translation>
    </message>
    <message>
        <source>Tabagismo</source>
        <translation>Smoking</translation>
    </message>
    <message>
        <source>Situação atual</source>
        <translation>Current status</translation>
    </message>
    <message>
        <source>Não classificado</source>
        <translation>Not classified</translation>
    </message>
    <message>
        <source>Cigarros/dia</source>
        <translation>Cigarettes/day</translation>
    </message>
    <message>
        <source>Tempo que fuma/fumou</source>
        <translation>Time smoking/smoked</translation>
    </message>
    <message>
        <source>meses</source>
        <translation>months</translation>
    </message>
    <message>
        <source>Tempo que parou</source>
        <translation>Time since quitting</translation>
    </message>
    <message>
        <source>Atividade física atual</source>
        <translation>Current physical activity</translation>
    </message>
    <message>
        <source>Periodicidade (dias/semana)</source>
        <translation>Frequency (days/week)</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Intensidade</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Leve</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Alimentação</source>
        <translation>Nutrition</translation>
    </message>
    <message>
        <source>Refeições/dia</source>
        <translation>Meals/day</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Objetivo</source>
        <translation>Objective</translation>
    </message>
    <message>
        <source>Atividade física pretendida</source>
        <translation>Intended physical activity</translation>
    </message>
    <message>
        <source>Fatores de risco pessoal</source>
        <translation>Personal risk factors</translation>
    </message>
    <message>
        <source>Fatores de risco familiar</source>
        <translation>Family risk factors</translation>
    </message>
    <message>
        <source>Notas gerais</source>
        <translation>General notes</translation>
    </message>
    <message>
        <source>Questionário PAR-Q</source>
        <translation>PAR-Q Questionnaire</translation>
    </message>
    <message>
        <source>Perguntas</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>SIM</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NÃO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>1 - Alguma vez um médico disse que você teria uma condição cardíaca, ou outra qualquer, indicando que você só pode fazer exercício com acompanhamento médico?</source>
        <translation>1 - Has your doctor ever said that you have a heart condition, or any other condition, and that you should only do physical activity recommended by a doctor?</translation>
    </message>
    <message>
        <source>2 - Você sente dor no peito quando faz exercício?</source>
        <translation>2 - Do you feel pain in your chest when you do physical activity?</translation>
    </message>
    <message>
        <source>3 - No mês passado você teve dor no peito quando não estava praticando exercícios?</source>
        <translation>3 - In the past month, have you had chest pain when you were not doing physical activity?</translation>
    </message>
    <message>
        <source>4 - Você perde o equilíbrio devido a tonturas ou tem perdas de consciência?</source>
        <translation>4 - Do you lose your balance because of dizziness or do you ever lose consciousness?</translation>
    </message>
    <message>
        <source>5 - Você tem problemas de juntas ou ossos que podem ter sido causados por atividade física?</source>
        <translation>5 - Do you have a bone or joint problem that could be made worse by a change in your physical activity?</translation>
    </message>
    <message>
        <source>6 - Seu médico está atualmente lhe prescrevendo remédios para pressão arterial ou problemas cardíacos?</source>
        <translation>6 - Is your doctor currently prescribing drugs for your blood pressure or heart condition?</translation>
    </message>
    <message>
        <source>7 - Você conhece alguma outra razão pela qual você não deveria fazer atividade física?</source>
        <translation>7 - Do you know of any other reason why you should not do physical activity?</translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Medidas e Resultados</source>
        <translation>Measures and Results</translation>
    </message>
    <message>
        <source>Dobra Tricipital (mm)</source>
        <translation>Triceps Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Subescapular (mm)</source>
        <translation>Subscapular Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Supraespinhale (mm)</source>
        <translation>Supraspinale Skinfold (mm)</translation>
    </message>
    <message>
        <source>Dobra Panturrilha Medial (mm)</source>
        <translation>Medial Calf Skinfold (mm)</translation>
    </message>
    <message>
        <source>Diâm. Bi Epicônd. Umeral (cm)</source>
        <translation>Humerus Biepicondylar Br. (cm)</translation>
    </message>
    <message>
        <source>Diâm. Bi Côndilo Femural (cm)</source>
        <translation>Femur Bicondylar Br. (cm)</translation>
    </message>
    <message>
        <source>Perímetro do Braço (cm)</source>
        <translation>Arm Girth (cm)</translation>
    </message>
    <message>
        <source>Perímetro da Panturrilha (cm)</source>
        <translation>Calf Girth (cm)</translation>
    </message>
    <message>
        <source>Endomorfia</source>
        <translation>Endomorphy</translation>
    </message>
    <message>
        <source>Mesomorfia</source>
        <translation>Mesomorphy</translation>
    </message>
    <message>
        <source>Ectomorfia</source>
        <translation>Ectomorphy</translation>
    </message>
    <message>
        <source>Notas</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Laudo</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Fotos</source>
        <translation>Photos</translation>
    </message>
</context>
<context>
    <name>TpFrmResistencia</name>
    <message>
        <source>Resistência Muscular</source>
        <translation>Muscular Endurance</translation>
    </message>
    <message>
        <source>Apoio e Abdominal</source>
        <translation>Push-ups and Sit-ups</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Apoio de frente sobre o solo</source>
        <translation>Push-ups</translation>
    </message>
    <message>
        <source>Número de repetições por minuto:</source>
        <translation>Repetitions per minute:</translation>
    </message>
    <message>
        <source>Avaliação:</source>
        <translation>Rating:</translation>
    </message>
    <message>
        <source>Abdominal</source>
        <translation>Sit-ups</translation>
    </message>
    <message>
        <source>Fonte: Pollock, M.L. e Wilmore, J.H. 1993.</source>
        <translation>Source: Pollock, M.L. and Wilmore, J.H. 1993.</translation>
    </message>
</context>
<context>
    <name>TpFrmSobreKelvanu</name>
    <message>
        <source>Sobre o Kelvanu</source>
        <translation>About Kelvanu</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Dornvell Tecnologia. Todos os direitos reservados.</source>
        <translation>Dornvell Tecnologia. All rights reserved.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
</context>
<context>
    <name>TpFrmSomatotipo</name>
    <message>
        <source>Somatotipo</source>
        <translation>Somatotype</translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>Medidas</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Altura :</source>
        <translation>Height :</translation>
    </message>
    <message>
        <source>Peso </source>
        <translation>Weight </translation>
    </message>
    <message>
        <source>(kg):</source>
        <translation>(kg):</translation>
    </message>
    <message>
        <source>Coordenadas da Somatocarta:</source>
        <translation>Somatochart Coordinates:</translation>
    </message>
    <message>
        <source>Foto do Parâmetro</source>
        <translation>Parameter Picture</translation>
    </message>
    <message>
        <source>Endomorfia</source>
        <translation>Endomorphy</translation>
    </message>
    <message>
        <source>Mesomorfia</source>
        <translation>Mesomorphy</translation>
    </message>
    <message>
        <source>Ectomorfia</source>
        <translation>Ectomorphy</translation>
    </message>
    <message>
        <source>Notas</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Tenha em mente que apenas as 5 primeiras linhas serão impressas</source>
        <translation>Keep in mind that only the first 5 lines will be printed</translation>
    </message>
    <message>
        <source>Evolução - Somatocarta</source>
        <translation>Progress - Somatochart</translation>
    </message>
    <message>
        <source>Somatocarta</source>
        <translation>Somatochart</translation>
    </message>
    <message>
        <source>Mostrar Coordenadas dos Pontos</source>
        <translation>Show Point Coordinates</translation>
    </message>
    <message>
        <source>Mostrar Linhas Internas</source>
        <translation>Show Inner Lines</translation>
    </message>
    <message>
        <source>Mostrar Figuras</source>
        <translation>Show Figures</translation>
    </message>
    <message>
        <source>Legenda</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Show</translation>
    </message>
</context>
<context>
    <name>TpFrmSplashKelvanu</name>
    <message>
        <source>Avaliação Física Digital</source>
        <translation>Digital Physical Assessment</translation>
    </message>
    <message>
        <source>Convertendo tabela &quot;Variaveis.DB&quot; ...</source>
        <translation>Converting table &quot;Variaveis.DB&quot; ...</translation>
    </message>
</context>
<context>
    <name>TpFrmTEOnline</name>
    <message>
        <source>Teste de Esforço On Line</source>
        <translation>Online Exercise Test</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Iniciar (F1)</source>
        <translation>Start (F1)</translation>
    </message>
    <message>
        <source>Zerar (F4)</source>
        <translation>Reset (F4)</translation>
    </message>
    <message>
        <source>Reg (F6)</source>
        <translation>Rec (F6)</translation>
    </message>
    <message>
        <source>Config. (F10)</source>
        <translation>Config. (F10)</translation>
    </message>
    <message>
        <source>Recuperação (F12)</source>
        <translation>Recovery (F12)</translation>
    </message>
    <message>
        <source>Estágio 1</source>
        <translation>Stage 1</translation>
    </message>
    <message>
        <source>Potência</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Esteira Rolante</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>Cicloergômetro</source>
        <translation>Cycle Ergometer</translation>
    </message>
    <message>
        <source>Handle Support</source>
        <translation>Handle Support</translation>
    </message>
    <message>
        <source>FC Máx</source>
        <translation>Max HR</translation>
    </message>
    <message>
        <source>FC SubMáx</source>
        <translation>SubMax HR</translation>
    </message>
    <message>
        <source>VE (l/min)</source>
        <translation>VE (l/min)</translation>
    </message>
    <message>
        <source>FC (bpm)</source>
        <translation>HR (bpm)</translation>
    </message>
    <message>
        <source>Potência (w)</source>
        <translation>Power (w)</translation>
    </message>
</context>
<context>
    <name>TpFrmTesteDoProtocolo</name>
    <message>
        <source>Teste do Protocolo</source>
        <translation>Protocol Test</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
</context>
<context>
    <name>TpFrmVE</name>
    <message>
        <source>Limiar Ventilatório</source>
        <translation>Ventilatory Threshold</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>VT</source>
        <translation>VT</translation>
    </message>
    <message>
        <source>Para a marcar o Limiar Ventilatório, escolha três pontos no gráfico,</source>
        <translation>To mark the Ventilatory Threshold, choose three points on the graph,</translation>
    </message>
    <message>
        <source>posicionando o ponto central sobre o início da hiperventilação</source>
        <translation>placing the middle point on the start of the hyperventilation</translation>
    </message>
    <message>
        <source> Início da Zona de Busca </source>
        <translation> Start of the Search Zone </translation>
    </message>
    <message>
        <source> Limiar Ventilatório </source>
        <translation> Ventilatory Threshold </translation>
    </message>
    <message>
        <source> Final da Zona de Busca </source>
        <translation> End of the Search Zone </translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source> Resultados da Avaliação do Limiar Ventilatório </source>
        <translation> Results of the Ventilatory Threshold Assessment </translation>
    </message>
    <message>
        <source>FC 2 min Recuperação</source>
        <translation>HR 2 min Recovery</translation>
    </message>
    <message>
        <source>% LV / Pico</source>
        <translation>% VT / Peak</translation>
    </message>
    <message>
        <source>Exportar para programa de prescrição</source>
        <translation>Export to the prescription program</translation>
    </message>
    <message>
        <source>Zona de Busca</source>
        <translation>Search Zone</translation>
    </message>
    <message>
        <source> Limite de Busca (% de FC Max) </source>
        <translation> Search Limit (% of Max HR) </translation>
    </message>
    <message>
        <source>Inicial:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Final:</source>
        <translation>End:</translation>
    </message>
</context>
<context>
    <name>TpFrmVO2Manual</name>
    <message>
        <source>VO2 Indireto</source>
        <translation>Indirect VO2</translation>
    </message>
    <message>
        <source>Teste em Bicicleta ou Esteira</source>
        <translation>Cycle or Treadmill Test</translation>
    </message>
    <message>
        <source>Ergômetro:</source>
        <translation>Ergometer:</translation>
    </message>
    <message>
        <source>Esteira Rolante</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>Cicloergômetro</source>
        <translation>Cycle Ergometer</translation>
    </message>
    <message>
        <source>Protocolo:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>FC (Repouso)</source>
        <translation>HR (Rest)</translation>
    </message>
    <message>
        <source>Marcar último estágio</source>
        <translation>Mark last stage</translation>
    </message>
    <message>
        <source>Marcar limiar</source>
        <translation>Mark threshold</translation>
    </message>
    <message>
        <source>Marcar Recuperação</source>
        <translation>Mark Recovery</translation>
    </message>
    <message>
        <source>Incluir Estágio</source>
        <translation>Add Stage</translation>
    </message>
    <message>
        <source>Excluir Estágio</source>
        <translation>Delete Stage</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>VO2 máx. obtido</source>
        <translation>VO2 max. obtained</translation>
    </message>
    <message>
        <source>VO2 máx. previsto</source>
        <translation>VO2 max. predicted</translation>
    </message>
    <message>
        <source>FAI (%)</source>
        <translation>FAI (%)</translation>
    </message>
    <message>
        <source>Duração (min)</source>
        <translation>Duration (min)</translation>
    </message>
    <message>
        <source>FC máx. obtida</source>
        <translation>Max. HR obtained</translation>
    </message>
    <message>
        <source>FC máx. prevista</source>
        <translation>Max. HR predicted</translation>
    </message>
    <message>
        <source>FC submáxima</source>
        <translation>Submaximal HR</translation>
    </message>
    <message>
        <source>Potência máx.</source>
        <translation>Max. power</translation>
    </message>
    <message>
        <source>FC limiar</source>
        <translation>Threshold HR</translation>
    </message>
    <message>
        <source>VO2 limiar</source>
        <translation>Threshold VO2</translation>
    </message>
    <message>
        <source>Potência limiar</source>
        <translation>Threshold power</translation>
    </message>
    <message>
        <source>FC 2 min rec.</source>
        <translation>HR 2 min rec.</translation>
    </message>
    <message>
        <source>Aptidão Cardio (N/C)</source>
        <translation>Cardio Fitness (N/C)</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Gráficos</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Exportar para prescrição</source>
        <translation>Export for prescription</translation>
    </message>
    <message>
        <source>Fitness Score</source>
        <translation>Fitness Score</translation>
    </message>
    <message>
        <source>Testes em Pista e Banco</source>
        <translation>Track and Bench Tests</translation>
    </message>
    <message>
        <source>Cooper (12 min)</source>
        <translation>Cooper (12 min)</translation>
    </message>
    <message>
        <source>Balke (15 min)</source>
        <translation>Balke (15 min)</translation>
    </message>
    <message>
        <source>1000 metros</source>
        <translation>1000 metres</translation>
    </message>
    <message>
        <source>2400 metros</source>
        <translation>2400 metres</translation>
    </message>
    <message>
        <source>3 quilômetros</source>
        <translation>3 kilometres</translation>
    </message>
    <message>
        <source>1609 metros</source>
        <translation>1609 metres</translation>
    </message>
    <message>
        <source>3200 metros</source>
        <translation>3200 metres</translation>
    </message>
    <message>
        <source>Banco - Katch e McArdle</source>
        <translation>Bench - Katch and McArdle</translation>
    </message>
    <message>
        <source>Banco - Nagle</source>
        <translation>Bench - Nagle</translation>
    </message>
    <message>
        <source>Apt. Cardio(N/C)</source>
        <translation>Cardio Fit.(N/C)</translation>
    </message>
    <message>
        <source>Zonas de Treinamento</source>
        <translation>Training Zones</translation>
    </message>
    <message>
        <source>Forma de determinar as Zonas de Treinamento</source>
        <translation>How to determine the Training Zones</translation>
    </message>
    <message>
        <source>Utilizar a FC máxima</source>
        <translation>Use the maximal HR</translation>
    </message>
    <message>
        <source>Utilizar a Reserva Cronotrópica</source>
        <translation>Use the Chronotropic Reserve</translation>
    </message>
    <message>
        <source>Utilizar a FC de limiar</source>
        <translation>Use the threshold HR</translation>
    </message>
    <message>
        <source>Informe a FC de repouso caso utilize a Reserva Cronotrópica para o cálculo das zonas de treinamento.</source>
        <translation>Enter the resting HR when the Chronotropic Reserve is used to calculate the training zones.</translation>
    </message>
    <message>
        <source>Atenção - A FC máxima prescrita supera a FC máxima atingida durante o teste!</source>
        <translation>Attention - The prescribed maximal HR exceeds the maximal HR reached during the test!</translation>
    </message>
    <message>
        <source>Inserir Linha</source>
        <translation>Insert Row</translation>
    </message>
    <message>
        <source>Excluir Linha</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>Recuperar Zonas Padrão</source>
        <translation>Restore Default Zones</translation>
    </message>
    <message>
        <source>Salvar Zonas como Padrão</source>
        <translation>Save Zones as Default</translation>
    </message>
    <message>
        <source>VO2 obtido pelo teste ...</source>
        <translation>VO2 obtained by the test ...</translation>
    </message>
    <message>
        <source>Co&amp;mentários</source>
        <translation>Co&amp;mments</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Mantendo a tecla CTRL pressionada, clique na linha azul do gráfico VExTempo e arraste para ajustar o Limiar</source>
        <translation>Holding the CTRL key down, click the blue line of the VE x Time graph and drag it to adjust the Threshold</translation>
    </message>
    <message>
        <source> Resultados da Avaliação do Limiar Ventilatório </source>
        <translation> Ventilatory Threshold Assessment Results </translation>
    </message>
    <message>
        <source>FC 2 min Recuperação</source>
        <translation>HR 2 min Recovery</translation>
    </message>
    <message>
        <source>bpm</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>% LV / Pico</source>
        <translation>% VT / Peak</translation>
    </message>
    <message>
        <source>Exportar para programa de prescrição</source>
        <translation>Export to the prescription program</translation>
    </message>
    <message>
        <source>     Testes em Pista:</source>
        <translation>     Track Tests:</translation>
    </message>
    <message>
        <source>FC (bpm)</source>
        <translation>HR (bpm)</translation>
    </message>
    <message>
        <source>     Teste em Banco:</source>
        <translation>     Bench Test:</translation>
    </message>
    <message>
        <source>Cronômetro:</source>
        <translation>Timer:</translation>
    </message>
    <message>
        <source>Altura do Banco (cm)</source>
        <translation>Bench Height (cm)</translation>
    </message>
    <message>
        <source>Ritmo</source>
        <translation>Rhythm</translation>
    </message>
    <message>
        <source>Som do Metrônomo</source>
        <translation>Metronome Sound</translation>
    </message>
    <message>
        <source>Iniciar</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>     Resultados:</source>
        <translation>     Results:</translation>
    </message>
    <message>
        <source>VO   máx. previsto</source>
        <translation>VO   max. predicted</translation>
    </message>
    <message>
        <source>FAI</source>
        <translation>FAI</translation>
    </message>
</context>
<context>
    <name>TpPaineisComposicao</name>
    <message>
        <source>Dados da Avaliação</source>
        <translation>Evaluation Data</translation>
    </message>
    <message>
        <source>Avaliação:</source>
        <translation>Assessment:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Hora:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Responsável:</source>
        <translation>Evaluator:</translation>
    </message>
    <message>
        <source>Registro:</source>
        <translation>Licence:</translation>
    </message>
    <message>
        <source>Método de cálculo do  Perc. de Gordura:</source>
        <translation>Fat percentage calculation method:</translation>
    </message>
    <message>
        <source>Método de cálculo do Peso Ósseo:</source>
        <translation>Bone weight calculation method:</translation>
    </message>
    <message>
        <source>Método de cálculo do Peso Residual:</source>
        <translation>Residual weight calculation method:</translation>
    </message>
    <message>
        <source>Composição Corporal</source>
        <translation>Body Composition</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Peso Corporal (kg)</source>
        <translation>Body Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Magro (kg)</source>
        <translation>Lean Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Gordo (kg)</source>
        <translation>Fat Weight (kg)</translation>
    </message>
    <message>
        <source>Percentual de Gordura Corporal</source>
        <translation>Body Fat Percentage</translation>
    </message>
    <message>
        <source>Peso Alvo (kg)</source>
        <translation>Target Weight (kg)</translation>
    </message>
    <message>
        <source>Diferença do Peso Alvo (kg)</source>
        <translation>Difference from Target Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Magro (%)</source>
        <translation>Lean Weight (%)</translation>
    </message>
    <message>
        <source>Peso Gordo (%)</source>
        <translation>Fat Weight (%)</translation>
    </message>
    <message>
        <source>Peso Muscular (kg)</source>
        <translation>Muscle Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Ósseo (kg)</source>
        <translation>Bone Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Residual ou Visceral (kg)</source>
        <translation>Residual or Visceral Weight (kg)</translation>
    </message>
    <message>
        <source>Peso Muscular (%)</source>
        <translation>Muscle Weight (%)</translation>
    </message>
    <message>
        <source>Peso Ósseo (%)</source>
        <translation>Bone Weight (%)</translation>
    </message>
    <message>
        <source>Peso Residual (%)</source>
        <translation>Residual Weight (%)</translation>
    </message>
    <message>
        <source>Composição Corporal - Bioimpedância</source>
        <translation>Body Composition - Bioimpedance</translation>
    </message>
    <message>
        <source>Total de Água Corporal (litros)</source>
        <translation>Total Body Water (liters)</translation>
    </message>
    <message>
        <source>% do peso corporal</source>
        <translation>% of body weight</translation>
    </message>
    <message>
        <source>% do peso magro</source>
        <translation>% of lean weight</translation>
    </message>
    <message>
        <source>Parâmetros da Avaliação</source>
        <translation>Assessment Parameters</translation>
    </message>
    <message>
        <source>Parâmetro</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Medida 1</source>
        <translation>Measure 1</translation>
    </message>
    <message>
        <source>Medida 2</source>
        <translation>Measure 2</translation>
    </message>
    <message>
        <source>Medida 3</source>
        <translation>Measure 3</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Evolução da Composição Corporal</source>
        <translation>Body Composition History</translation>
    </message>
    <message>
        <source>Peso Corporal</source>
        <translation>Body Weight</translation>
    </message>
    <message>
        <source>Peso Magro</source>
        <translation>Lean Weight</translation>
    </message>
    <message>
        <source>Peso Gordo</source>
        <translation>Fat Weight</translation>
    </message>
    <message>
        <source>Projeção da Composição Corporal</source>
        <translation>Body Composition Projection</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Alvo</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Peso Corporal (Kg)</source>
        <translation>Body Weight (Kg)</translation>
    </message>
    <message>
        <source>Peso Gordo (Kg)</source>
        <translation>Fat Wt. (Kg)</translation>
    </message>
    <message>
        <source>Peso Magro (Kg)</source>
        <translation>Lean Wt. (Kg)</translation>
    </message>
    <message>
        <source>Perc. Gordura (%)</source>
        <translation>Fat Perc. (%)</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Matrícula</source>
        <translation>Registration No.</translation>
    </message>
    <message>
        <source>Altura (cm)</source>
        <translation>Height (cm)</translation>
    </message>
    <message>
        <source>Peso (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>I.M.C</source>
        <translation>B.M.I</translation>
    </message>
    <message>
        <source>% Gordura</source>
        <translation>% Fat</translation>
    </message>
    <message>
        <source>Peso Alvo</source>
        <translation>Target Weight</translation>
    </message>
    <message>
        <source>Diferença do Alvo</source>
        <translation>Difference from Target</translation>
    </message>
</context>
<context>
    <name>TpPaineisDeMedidas</name>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Perímetro</source>
        <translation>Circumference</translation>
    </message>
    <message>
        <source>Valor (cm)</source>
        <translation>Value (cm)</translation>
    </message>
    <message>
        <source>Gráfico da Perimetria</source>
        <translation>Circumference Chart</translation>
    </message>
    <message>
        <source>Evolução da Perimetria</source>
        <translation>Circumference History</translation>
    </message>
    <message>
        <source>No. Gráfico</source>
        <translation>Chart No.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Apoio de frente sobre o solo</source>
        <translation>Push-ups</translation>
    </message>
    <message>
        <source>Repetições por Minuto</source>
        <translation>Repetitions per Minute</translation>
    </message>
    <message>
        <source>Avaliação</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Abdominal</source>
        <translation>Sit-ups</translation>
    </message>
    <message>
        <source>Fonte: Pollock, M.L. e Wilmore, J.H. 1993.</source>
        <translation>Source: Pollock, M.L. and Wilmore, J.H. 1993.</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Alcance Máximo (cm)</source>
        <translation>Maximal Reach (cm)</translation>
    </message>
    <message>
        <source>Flexibilidade - Ângulos</source>
        <translation>Flexibility - Angles</translation>
    </message>
    <message>
        <source>Articulação</source>
        <translation>Joint</translation>
    </message>
    <message>
        <source>Medida 1</source>
        <translation>Measure 1</translation>
    </message>
    <message>
        <source>Class 1</source>
        <translation>Class 1</translation>
    </message>
    <message>
        <source>Medida 2</source>
        <translation>Measure 2</translation>
    </message>
    <message>
        <source>Class 2</source>
        <translation>Class 2</translation>
    </message>
    <message>
        <source>Interv. 1</source>
        <translation>Interv. 1</translation>
    </message>
    <message>
        <source>Interv. 2</source>
        <translation>Interv. 2</translation>
    </message>
    <message>
        <source>Interv. 3</source>
        <translation>Interv. 3</translation>
    </message>
    <message>
        <source>Interv. 4</source>
        <translation>Interv. 4</translation>
    </message>
    <message>
        <source>Interv. 5</source>
        <translation>Interv. 5</translation>
    </message>
    <message>
        <source>Interv. 6</source>
        <translation>Interv. 6</translation>
    </message>
    <message>
        <source>Interv. 1:</source>
        <translation>Interv. 1:</translation>
    </message>
    <message>
        <source>Interv. 2:</source>
        <translation>Interv. 2:</translation>
    </message>
    <message>
        <source>Interv. 3:</source>
        <translation>Interv. 3:</translation>
    </message>
    <message>
        <source>Interv. 4:</source>
        <translation>Interv. 4:</translation>
    </message>
    <message>
        <source>Interv. 5:</source>
        <translation>Interv. 5:</translation>
    </message>
    <message>
        <source>Interv. 6:</source>
        <translation>Interv. 6:</translation>
    </message>
</context>
<context>
    <name>TpPaineisVO2</name>
    <message>
        <source>Dados da Avaliação</source>
        <translation>Evaluation Data</translation>
    </message>
    <message>
        <source>Avaliação:</source>
        <translation>Assessment:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Hora:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Responsável:</source>
        <translation>Evaluator:</translation>
    </message>
    <message>
        <source>Registro:</source>
        <translation>Licence:</translation>
    </message>
    <message>
        <source>Teste:</source>
        <translation>Test:</translation>
    </message>
    <message>
        <source>Protocolo:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Cálculos</source>
        <translation>Calculations</translation>
    </message>
    <message>
        <source>FC (Repouso)</source>
        <translation>HR (Rest)</translation>
    </message>
    <message>
        <source>FC máx. prevista</source>
        <translation>Max. HR predicted</translation>
    </message>
    <message>
        <source>FC máx. obtida</source>
        <translation>Max. HR obtained</translation>
    </message>
    <message>
        <source>FC submáxima</source>
        <translation>Submaximal HR</translation>
    </message>
    <message>
        <source>FC limiar</source>
        <translation>Threshold HR</translation>
    </message>
    <message>
        <source>FC 2 min Recuperação</source>
        <translation>HR 2 min Recovery</translation>
    </message>
    <message>
        <source>Aptidão Cardiorespiratória</source>
        <translation>Cardiorespiratory Fitness</translation>
    </message>
    <message>
        <source>Duração (min)</source>
        <translation>Duration (min)</translation>
    </message>
    <message>
        <source>VO   Máx. Previsto (ml/kg/min)</source>
        <translation>VO   Max. Predicted (ml/kg/min)</translation>
    </message>
    <message>
        <source>VO   Limiar (ml/kg/min)</source>
        <translation>VO   Threshold (ml/kg/min)</translation>
    </message>
    <message>
        <source>Potência máx.</source>
        <translation>Max. power</translation>
    </message>
    <message>
        <source>FC do teste (bpm)</source>
        <translation>Test HR (bpm)</translation>
    </message>
    <message>
        <source>VO   Máx. Obtido  (ml/kg/min)</source>
        <translation>VO   Max. Obtained (ml/kg/min)</translation>
    </message>
    <message>
        <source>FAI (%)</source>
        <translation>FAI (%)</translation>
    </message>
    <message>
        <source>Zonas de Treinamento</source>
        <translation>Training Zones</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Perc. Inf. (%)</source>
        <translation>Lower Perc. (%)</translation>
    </message>
    <message>
        <source>Perc. Sup. (%)</source>
        <translation>Upper Perc. (%)</translation>
    </message>
    <message>
        <source>FC Inf. (bpm)</source>
        <translation>Lower HR (bpm)</translation>
    </message>
    <message>
        <source>FC Sup.(bpm)</source>
        <translation>Upper HR (bpm)</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Estágios</source>
        <translation>Stages</translation>
    </message>
    <message>
        <source>Estágio</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Inclinação (%)</source>
        <translation>Grade (%)</translation>
    </message>
    <message>
        <source>FC (bpm)</source>
        <translation>HR (bpm)</translation>
    </message>
    <message>
        <source>% GORD</source>
        <translation>% FAT</translation>
    </message>
    <message>
        <source>VE (l/min)</source>
        <translation>VE (l/min)</translation>
    </message>
    <message>
        <source>VO2 (ml/kg/min)</source>
        <translation>VO2 (ml/kg/min)</translation>
    </message>
    <message>
        <source>CAL/TOT</source>
        <translation>CAL/TOT</translation>
    </message>
    <message>
        <source>CAL/CH</source>
        <translation>CAL/CHO</translation>
    </message>
    <message>
        <source>CAL/G</source>
        <translation>CAL/F</translation>
    </message>
    <message>
        <source>Carga (W)</source>
        <translation>Load (W)</translation>
    </message>
    <message>
        <source>Gráficos</source>
        <translation>Graphs</translation>
    </message>
</context>
</TS>
