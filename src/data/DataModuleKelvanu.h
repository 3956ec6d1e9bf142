#pragma once
// The data module of the main program: the database connection, every shared table, query,
// update object, batch move and data source, the translation dictionary, the flags and next
// numbers the forms share, and the application-wide exception handler.
#include "BatchMove.h"
#include "DataSource.h"
#include "Database.h"
#include "Dictionary.h"
#include "Query.h"
#include "Table.h"
#include <QObject>
#include <functional>
#include <memory>

class TSomatocarta;
class TSomatotipo;
class TravaInstancia;
class TRowProbe;
class TransacaoPropria;

class QTableWidget;
class TGridClassificacao;

class TpDataModule : public QObject
{
    Q_OBJECT
public:
    // idiomaDaInstalacao: the language (0 Portuguese, 1 English) in which a database installed
    // now writes its named rows.
    explicit TpDataModule(QObject* owner = nullptr, int idiomaDaInstalacao = 0);
    ~TpDataModule() override;

    // Connection and dictionary.
    TDatabase* pDatabaseKelvano;
    TIvDictionary* pIvDictionary;

    // Tables of the persons, evaluations and assessments.
    TTable* pTableAvaliados;
    TTable* pTableExames;
    TTable* pTableNumProximoExame;
    TTable* pTableResponsaveis;
    TTable* pTableUsuario;
    TTable* pTableComposicoes;
    TTable* pTablePrescComp;
    TTable* pTableDados;
    TTable* pTablePerimetros;
    TTable* pTableSomatotipo;
    TTable* pTableSomatotipoNotas;
    TTable* pTableResistencia;
    TTable* pTableFlexSA;
    TTable* pTableExameFlex;
    TTable* pTableVisual;
    TTable* pTableAnamneseEx;
    TTable* pTableVO2Resultados;
    TTable* pTableVO2ResEstagios;
    TTable* pTableZonasTrein;
    // Protocols, formulas, reference, settings and phrases.
    TTable* pTableProtocolosVO2;
    TTable* pTableEstagiosVO2;
    TTable* pTableProtocolosVO2Default;
    TTable* pTableEstagiosVO2Default;
    TTable* pTableProtocoloVisual;
    TTable* pTableFormulas;
    TTable* pTableVariaveis;
    TTable* pTableArticulacoes;
    TTable* pTableNiveisClass;
    TTable* pTableConfigPerimetros;
    TTable* pTableNomePerimetros;
    TTable* pTableFrases;
    TTable* pTableSensores;
    TTable* pTableFitnessScore;
    TTable* pTableHistMedicoCadast;
    TTable* pTableAtividadesAn;
    TTable* pTableObjetivosAn;
    TTable* pTableNotasAn;
    TTable* pTableAlimentacaoAn;

    TQuery* pQueryEvolucao;
    TQuery* pQueryExames;
    TQuery* pQueryFlex;
    TUpdateSQL* pUpdateQueryFlex;
    TBatchMove* pBatchMoveVisual;

    // One data source per table (none for the exam counter).
    TDataSource* pDataSourceAvaliados;
    TDataSource* pDataSourceExames;
    TDataSource* pDataSourceResponsaveis;
    TDataSource* pDataSourceUsuario;
    TDataSource* pDataSourceComposicoes;
    TDataSource* pDataSourcePrescComp;
    TDataSource* pDataSourceDados;
    TDataSource* pDataSourcePerimetria;
    TDataSource* pDataSourceSomatotipo;
    TDataSource* pDataSourceSomatotipoNotas;
    TDataSource* pDataSourceResistencia;
    TDataSource* pDataSourceFlexSA;
    TDataSource* pDataSourceExameFlex;
    TDataSource* pDataSourceVisual;
    TDataSource* pDataSourceAnamneseEx;
    TDataSource* pDataSourceVO2Resultados;
    TDataSource* pDataSourceVO2ResEstagios;
    TDataSource* pDataSourceZonasTrein;
    TDataSource* pDataSourceProtocolosVO2;
    TDataSource* pDataSourceEstagiosVO2;
    TDataSource* pDataSourceProtocolosVO2Default;
    TDataSource* pDataSourceEstagiosVO2Default;
    TDataSource* pDataSourceProtocoloVisual;
    TDataSource* pDataSourceFormulas;
    TDataSource* pDataSourceVariaveis;
    TDataSource* pDataSourceArticulacoes;
    TDataSource* pDataSourceNiveisClass;
    TDataSource* pDataSourceConfigPerimetros;
    TDataSource* pDataSourceNomePerimetros;
    TDataSource* pDataSourceFrases;
    TDataSource* pDataSourceSensores;
    TDataSource* pDataSourceFitnessScore;
    TDataSource* pDataSourceHistMedicoCadast;
    TDataSource* pDataSourceAtividadesAn;
    TDataSource* pDataSourceObjetivosAn;
    TDataSource* pDataSourceNotasAn;
    TDataSource* pDataSourceAlimentacaoAn;
    TDataSource* pDataSourceQueryFlex;

    // Shared members, in declaration order; all start at zero, false or empty.
    int UltimoIDResponsavel = 0;
    short ErgometroFiltrado = 0;
    int UltimoNumeroEstagio = 0;
    int TempoEstagioAtual = 0;
    int TempoEstagioAnterior = 0;
    int TempoEstagioPosterior = 0;
    QString TipoProtocoloAnterior;
    bool ConfirmaExclusaoProtocolo = false;
    int ProximoNumeroProtocolo = 0;
    bool AvaliacaoAlterada = false;
    bool ExameGravado = false;
    bool RecalcularComposicao = false;
    bool NomeParametroAlterado = false;
    bool PermiteAlterarDados = false;
    bool PermiteIncluirFormula = false;
    bool ImpedeIncluirParametro = false;
    bool PermiteAlterarPerimetros = false;
    bool PermiteAlterarSomatotipo = false;
    int ProximoNumeroExame = 0;
    int ProximoIDAvaliado = 0;
    QString Versao;
    bool PerimetrosAlterados = false;
    bool ConfigPerimetrosAlterada = false;
    bool LimiarAlterado = false;

    // What the data module asks of the configuration and of the forms above it. The program
    // connects these once it has created them; an unset one does what its comment says.
    struct TVizinhos
    {
        std::function<int()> ValorDasMedidas; // TConfiguracao::ValorDasMedidas; unset: 0 (mean)
        // Stores the selected protocol's number in TConfiguracao::NumProtocoloAtivoBicicleta
        // (ergometer 1) or NumProtocoloAtivoEsteira (any other); unset: nothing is stored.
        std::function<void(int Ergometro, int Numero)> ProtocoloAtivo;
        std::function<void()> MedidasDaComposicaoAlteradas; // TpFrmComposicao::MedidasAlteradas
        std::function<void()> FormulaDaComposicaoAlterada;  // TpFrmComposicao::FormulasAlteradas
        std::function<void()> MedidasDaPerimetriaAlteradas; // TpFrmPerimetria::MedidasAlteradas
        // Whether the composition form's formula box has the focus and shows Texto (the form
        // then handles that change of formula itself); unset: never.
        std::function<bool(const QString& Texto)> FormulaNaCaixaDaComposicao;
        // A question of the protocol rules in the online message form with "Não" hidden; true
        // for "Sim". Unset: a Yes/No message box.
        std::function<bool(const QString& Texto)> ConfirmaProtocolo;
        // Shows (naming the table) or hides the splash's conversion label while a table is
        // brought up to date.
        std::function<void(bool Visivel, const QString& Tabela)> MostraConversao;
    } Vizinhos;

    // Handlers.
    void pDataModuleCreate(QObject* sender);
    void pDataModuleDestroy(QObject* sender);
    void TrataExcecao(QObject* sender, const Exception& e);
    void AbreTabelas();

    // The one report for a database failure: the error, the dataset concerned, the caller's
    // source file and line. The connection is closed and the program is told to end. A database
    // that another workstation kept locked is not damaged: that gets MostraBaseEmUso instead,
    // and the connection and the program go on. Either way the caller is made to unwind (EAbort).
    void MostraErroBanco(const Exception& E, QObject* DataSet, const QString& Arquivo, int Linha);

    // The one-time retyping of older exams, in one transaction: all of it or nothing, and a
    // failure is raised for the caller to report. Leaves pTableExames closed and filtered.
    // A probe that found surely no old exam spares it the reading of them.
    void ConverteTipoDeExame(TRowProbe* sonda = nullptr);

    // The folder of the program's own scratch files (never the database folder).
    static QString PastaDeTrabalho();

    // The tables in the order AbreTabelas opens them (for tests and the error report).
    QList<TTable*> TabelasNaOrdemDeAbertura() const;
    // The ID of the last person in the primary order; 0 when there is none.
    int UltimoIDAvaliado();

    // Brings every table of an older layout up to date, in the order AbreTabelas opens them and
    // then the others, before anything reads them (the configuration reads the protocols). A
    // failure is reported as AbreTabelas reports it, and the caller is made to unwind (EAbort).
    void AtualizaTabelas();

    // --- Dataset events and table rules (DataModuleRegras.cpp) ---
    void LigaEventosRegras(); // attaches the rules' handlers to the components
    // The common handlers of the tables: each change is on disk before they return. A failure
    // is reported with MostraErroBanco and the operation that called them is aborted.
    void AfterPost(TDataSet* DataSet);
    void AfterCancel(TDataSet* DataSet);
    void AfterDelete(TDataSet* DataSet);
    // Gates of the per-exam measurement tables (BeforeInsert, BeforeDelete): silent abort
    // unless the matching Permite... flag is set.
    void AlterandoATabelaDados(TDataSet* DataSet);
    void AlterandoATabelaPerimetros(TDataSet* DataSet);
    void AlterandoATabelaSomatotipo(TDataSet* DataSet);
    void pTableResponsaveisPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void pTableAvaliadosPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void pTableHistMedicoCadastPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void pTableResponsaveisBeforeDelete(TDataSet* DataSet);
    void pTableHistMedicoCadastBeforeDelete(TDataSet* DataSet);
    void pTableFrasesBeforeDelete(TDataSet* DataSet);
    void pTableResponsaveisBeforeInsert(TDataSet* DataSet);
    void pTableResponsaveisAfterInsert(TDataSet* DataSet);
    void pTableResponsaveisBeforePost(TDataSet* DataSet);
    // OnValidate of a person's birth date: a date after today is refused with its message.
    void pTableAvaliadosDataNascimentoValidate(TField* Sender);
    void pTableFrasesAfterInsert(TDataSet* DataSet);
    void pTableVO2ResultadosErgometroChange(TField* Sender);
    void pTableComposicoesPesoIdealChange(TField* Sender);
    void pDataSourceConfigPerimetrosDataChange(TDataSource* Sender, TField* Field);
    // ID clashes of one person's post retried so far (bounds the retries).
    int TentativasIDAvaliado = 0;

    // --- Exam numbering and exam rows (DataModuleExame.cpp) ---
    void LigaEventosExame();
    // Deletes the current evaluation with every row of it in every per-exam table, all in one
    // transaction: on any failure nothing is deleted.
    void ApagaDadosDoExame();
    // OnPostError of the exam table: a taken number moves the new row to the next one.
    void pTableExamesPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);

    // --- Units of display and typing (DataModuleUnidades.cpp) ---
    // Weights are stored in kilograms and the height in centimetres; with the measurement unit
    // imperial (0) they are shown and typed in pounds and feet and inches. The configuration and
    // the anamnesis form sit above the data module: they give their readers here.
    std::function<int()> LeUnidadeDeMedida;   // the configuration's UnidadeDeMedida; metric when unset
    std::function<int()> LeUnidadeDePotencia; // the configuration's UnidadeDePotencia; watts when unset
    // The anamnesis form's feet and inches boxes; false when they hold no whole numbers.
    std::function<bool(int* Pes, int* Polegadas)> LeAlturaEmPesEPolegadas;
    void LigaEventosUnidades();
    bool Imperial() const;
    static QString TextoDeAltura(double Centimetros);          // "5 ft 11 in"
    // The feet and inches a height is shown in (the inches rounded up): every height typed in
    // feet and inches comes back as typed.
    static void AlturaEmPesEPolegadas(double Centimetros, int* Pes, int* Polegadas);
    static int CentimetrosDeAltura(int Pes, int Polegadas);     // whole centimetres of each part
    void pTableComposicoesAlturaGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableComposicoesAlturaSetText(TField* Sender, const QString& Text);
    void pTableComposicoesPesoCorporalValidate(TField* Sender);
    void pTablePrescCompPercGorduraGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTablePrescCompPercGorduraSetText(TField* Sender, const QString& Text);
    void pTableVO2ResultadosVO2MaxObtGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableVO2ResultadosDuracaoTesteGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableVO2ResultadosPotLimiarGetText(TField* Sender, QString& Text, bool DisplayText);
    // Not bound to a table: the print centre and the manual exercise-test form attach it.
    void pTableVO2ResEstagiosVelocidadeGetText(TField* Sender, QString& Text, bool DisplayText);

    // --- Somatotype rows (DataModuleSomatotipo.cpp) ---
    void LigaEventosSomatotipo();
    // Appends one of the current exam's eight measure rows (an engine failure goes to the caller).
    void InsereMedidaSomatotipo(short Ordem, const QString& Nome, const QString& Codigo);
    // OnChange of Medida1 to Medida3: the row's average, the evaluation marked changed, and the
    // open somatotype form told.
    void SomatotipoAlterado(TField* Sender);
    // Set by the somatotype form while it exists: it takes a row's Ordem and its new average.
    std::function<void(short Ordem, float Media)> EntregaAoSomatotipo;
    // The somatotype of one of the person's evaluations on a calculator, and the person's last
    // four somatotypes up to the current evaluation on a chart. They work on components that sit
    // above the data module, and are defined with the somatotype form (src/assessments).
    void CalculaSomatotipoDoExame(TSomatotipo* Calculadora, int NumeroExame);
    void CarregaHistoricoSomatotipo(TSomatotipo* Calculadora, TSomatocarta* Carta, int Tamanho);

    // --- The joint-angle query of the open evaluation (DataModuleFlex.cpp) ---
    void AbreConsultaFlex();  // the current exam's rows; a failure is reported (MostraErroBanco)
    void FechaConsultaFlex(); // unsaved changes are dropped
    // Writes the cached changes in a transaction of their own; while another transaction is open
    // it raises and writes nothing (the cache keeps the changes). A failure is shown under "Erro",
    // rolled back (the rows and the cache stay as they were) and raised again.
    void GravaConsultaFlex();

    // --- Engine calls (DataModuleMotor.cpp) ---
    // Operations on pDatabaseKelvano that bypass the datasets. Each returns 0 when done or the
    // engine's error code (DbiErr::...) after a failure; the error's text goes to *Erro when
    // given. None of them shows anything: the caller reports.
    // The stored layout of a table, field by field in order.
    int DbiGetFieldDescs(const QString& Tabela, QList<TFieldDef>* Campos, QString* Erro = nullptr);
    // The table gets the layout Campos (fields added, retyped, resized or moved), its rows
    // carried by field name; rows that lose a value go to TabelaProblema (see Restructure.h).
    int DbiDoRestructure(const QString& Tabela, const QList<TFieldDef>& Campos, const QString& TabelaProblema,
                         int* LinhasComProblema = nullptr, QString* Erro = nullptr);
    int DbiAddIndex(const QString& Tabela, const TIndexDef& Indice, QString* Erro = nullptr);
    int DbiDeleteIndex(const QString& Tabela, const QString& NomeIndice, QString* Erro = nullptr); // "" primary
    // Destino becomes a complete copy of Origem (replaced when it exists), or stays as it was.
    int DbiCopyTable(const QString& Origem, const QString& Destino, QString* Erro = nullptr);
    // Every row of the dataset's table, as stored, and all of them put back in one step.
    int DbiReadBlock(TTable* Tabela, TTableSnapshot* Copia, QString* Erro = nullptr);
    int DbiWriteBlock(TTable* Tabela, const TTableSnapshot& Copia, QString* Erro = nullptr);
    // The save-changes call after a post, cancel or delete (see SaveChanges.h).
    int DbiSaveChanges(TDataSet* DataSet, QString* Erro = nullptr);

    // --- Formula parameters and measure values (DataModuleParametros.cpp) ---
    void LigaEventosParametros();
    // The value the formulas use of three measures (null when all three are empty): the mean
    // of those that are not 0 (ValorDasMedidas 0) or their median (1), in single precision.
    static QVariant MediaDasMedidas(const QVariant& Medida1, const QVariant& Medida2, const QVariant& Medida3,
                                    int ValorDasMedidas);
    void MedidaAlterada(TField* Sender);    // OnChange of Dados.db Medida1..3
    void PerimetroAlterado(TField* Sender); // OnChange of perimetrosG.DB Medida1..3
    void CopiaMedidaParaSomatotipo(TField* Campo, const QString& Codigo);
    void pTableComposicoesFormulaComposicaoChange(TField* Sender);
    void pTableComposicoesFormulaPesoOsseoChange(TField* Sender);
    void pTableComposicoesFormulaPesoResidualChange(TField* Sender);
    // Makes active exactly the measure rows of the parameters that the evaluation's formulas
    // name, creating those missing.
    void AtivaParametrosDasFormulas();
    // Activates or creates the measure rows of the parameters that one formula names.
    void AtivaParametros(const QString& Expressao);
    // Warns when a formula that the evaluation names no longer exists.
    void VerificaFormulas();
    void pTableVariaveisBeforeInsert(TDataSet* DataSet);
    void pTableVariaveisNomeChange(TField* Sender);
    void pTableVariaveisBeforePost(TDataSet* DataSet);
    void pTableVariaveisAfterPost(TDataSet* DataSet);
    void TableVariaveisBeforeDelete(TDataSet* DataSet);
    void pTableFormulasBeforeInsert(TDataSet* DataSet);
    void pTableFormulasAfterInsert(TDataSet* DataSet);
    void pTableFormulasBeforeDelete(TDataSet* DataSet);
    void pTableFormulasPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);

    // --- Protocols and stages (DataModuleProtocolos.cpp) ---
    void LigaEventosProtocolos();
    // Both protocol tables show the protocols of one ergometer: 0 treadmill, 1 bicycle.
    void FiltraProtocolos(short Ergometro);
    // Makes a protocol of the ergometer (1 bicycle, any other the treadmill) current, found by
    // its number (above 0) or else its name, with the ergometer's usual protocol and then its
    // first one as fallbacks, and stores its number in the configuration.
    void SelecionaProtocolo(int Ergometro, int Numero, const QString& Nome);
    // Replaces the protocols of the ergometer by copies of its defaults with their stages, all
    // of it or nothing.
    void CopiaProtocolosPadrao(short Ergometro);
    // The Portuguese word of a stored protocol kind ("Rampa", "Máximo", "Submáximo") written
    // in either language; any other text comes back as it is.
    QString TipoDeProtocolo(const QString& Guardado) const;
    void pTableProtocolosVO2BeforeEdit(TDataSet* DataSet); // BeforeInsert and BeforeEdit
    void pTableProtocolosVO2NewRecord(TDataSet* DataSet);
    void pTableProtocolosVO2BeforePost(TDataSet* DataSet);
    void pTableProtocolosVO2BeforeDelete(TDataSet* DataSet);
    void pTableProtocolosVO2PostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    void pTableEstagiosVO2BeforeEdit(TDataSet* DataSet);
    void pTableEstagiosVO2BeforeInsert(TDataSet* DataSet);
    void pTableEstagiosVO2NewRecord(TDataSet* DataSet);
    void pTableEstagiosVO2BeforePost(TDataSet* DataSet);
    void pTableEstagiosVO2VelocidadeSetText(TField* Sender, const QString& Text);
    void pTableEstagiosVO2ElevacaoSetText(TField* Sender, const QString& Text);

    // --- Classification by age and by level (DataModuleClassificacao.cpp) ---
    void LigaEventosClassificacao();
    // The form of ClassificaPorIdade that the assessment forms keep.
    using TClassificaPorIdade = std::function<QString(QTableWidget* Grade, int Idade, int Valor)>;
    // Classifies a value (-1: none) in an age-band norm grid: row 0 holds the age bands from
    // column 1 on, column 0 the level names, the other cells '< n', '> n' or 'a - b'. Selects the
    // cell found and returns its level's name; a value that fits no interval of the person's
    // column selects nothing and is "Não classificado", as no value is.
    QString ClassificaPorIdade(QTableWidget* Grade, int Idade, int Valor);
    // Writes the level names of Niveis (from its first row) into column 0 of the grid.
    void PreencheNiveis(TGridClassificacao* Grade, TDataSet* Niveis);
    // Writes the six intervals of the joint that Articulacao stands on, for one sex, into column
    // 1 of the grid; false at the first one the grid refuses (the rows after it stay empty).
    bool PreencheClassificacao(TGridClassificacao* Grade, TDataSet* Articulacao, bool Feminino);
    // The name of a stored level number; "-" for a number without a level.
    void pQueryFlexNivelClassGetText(TField* Sender, QString& Text, bool DisplayText);
    // A joint posted for the first time gets its code and measuring type.
    void pTableArticulacoesAfterPost(TDataSet* DataSet);

    // --- Translation and the display handlers of stored words (DataModuleTraducao.cpp) ---
    void LigaEventosTraducao();
    // Run on every change of language: numbers follow the system locale's decimal separator.
    void pIvDictionaryLanguageChange(TIvDictionary* Sender);
    // Stored category words, which may be in either language, shown in the current one.
    void pTableFormulasSexoGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableComposicoesIndividuoGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableFormulasIndividuoGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableVariaveisTipoGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableVariaveisTipoSetText(TField* Sender, const QString& Text);
    void pTableSomatotipoNomeGetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableVisualDefeito1G1GetText(TField* Sender, QString& Text, bool DisplayText);
    void pTableArticulacoesAtivaGetText(TField* Sender, QString& Text, bool DisplayText);

private:
    bool ComposicaoSemLinha() const;
    QString TextoDePeso(const TField* campo, const QString& formato) const;
    void GravaPeso(TField* campo, const QString& texto) const;
    void formulaDaComposicaoAlterada(TField* Sender);
    int valorDasMedidas() const;
    // Set while an AfterPost handler posts its own row again: that post only flushes.
    bool m_codificando = false;
    // While a protocol and its stages are deleted in a transaction of the deletion's own.
    std::unique_ptr<TransacaoPropria> m_exclusaoPropria;
    bool confirmaProtocolo(const QString& texto);
    void filtraPara(short Ergometro);
    // The AfterPost of a table whose new rows take the code Prefixo + Sequencia + "l"; true when
    // the row was new and got its code.
    bool codificaLinhaNova(TDataSet* DataSet, const QString& Prefixo, const std::function<void()>& OutrosCampos);
    void apagaEstagiosDoProtocolo();

    TTable* makeTable(const QString& component);
    TDataSource* makeSource(const QString& name, TDataSet* ds, bool autoEdit = true);
    void dropDataSources(); // before the module stops being whole
    void travaUso(const QString& folder);
    // Brings one table to its declared layout, the splash told which while it changes.
    void atualizaTabela(const QString& nomeDaTabela);
    // Starts asking whether old exams wait to be converted; none when they were converted.
    std::unique_ptr<TRowProbe> sondaExamesAntigos();

    // The database folder's use lock, shared with the other workstations' main programs for as
    // long as the module lives.
    std::unique_ptr<TravaInstancia> m_travaDeUso;
};

extern TpDataModule* pDataModule;

// Exam numbering (DataModuleExame.cpp). CriaExame appends the current person's new evaluation
// with the next number of the shared counter and makes it current; false when none was created.
// linhas, when given, writes the evaluation's other rows in the same transaction, so the exam
// and its rows are stored together or not at all.
bool CriaExame(const std::function<void()>& linhas = {});
// Age in whole years at today's date (at the given day, for the second form); 0 for an invalid
// or future birth date.
int CalculaIdade(const QDate& nascimento);
int CalculaIdade(const QDate& nascimento, const QDate& hoje);

// A database that another workstation kept locked for longer than the wait: in use, not damaged.
bool BaseEmUso(const Exception& e);
// Tells the user so in the dictionary's language: nothing was lost and he can try again.
void MostraBaseEmUso(const TIvDictionary& dicionario);
// What keeps the database of the folder from opening (damaged, read-only, missing, disk full),
// in the dictionary's language and naming the file or folder; the engine's own text for any
// other failure.
QString DescreveFalhaDaBase(const Exception& e, const QString& pasta, const TIvDictionary& dicionario);

// Translates a Portuguese source text into the current language.
QString Traduz(const QString& text);

// Lays the installation database in a folder that has none, or whose database file is empty
// (0 bytes): the schema and the rows the program needs to run, all in one step, the rows that
// name things for the user in the language idioma (0 Portuguese, 1 English) where the
// dictionary has them. The database appears whole or not at all. When another workstation is
// installing, waits for it until esperaMs have passed, then raises an engine error with the code
// DbiErr::Locked.
void InstalaBaseDeDados(const QString& folder, int esperaMs = 10000, int idioma = 0);
// Whether the folder needs the installation database: it has no database file, or an empty one.
bool PrecisaDeInstalacao(const QString& folder);
// The file that a workstation installing the database of the folder keeps locked.
QString TravaDeInstalacao(const QString& folder);
