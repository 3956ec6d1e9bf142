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

class TpDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TpDataModule(QObject* owner = nullptr);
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

    // Handlers.
    void pDataModuleCreate(QObject* sender);
    void pDataModuleDestroy(QObject* sender);
    void TrataExcecao(QObject* sender, const Exception& e);
    void AbreTabelas();
    void pTableVariaveisAfterPost(TDataSet* dataSet);

    // The one report for a database failure: the error, the dataset concerned, the caller's
    // source file and line. The connection is closed and the program is told to end.
    void MostraErroBanco(const Exception& E, QObject* DataSet, const QString& Arquivo, int Linha);

    // The one-time retyping of older exams; leaves pTableExames closed and filtered.
    void ConverteTipoDeExame();

    // The folder of the program's own scratch files (never the database folder).
    static QString PastaDeTrabalho();

    // The tables in the order AbreTabelas opens them (for tests and the error report).
    QList<TTable*> TabelasNaOrdemDeAbertura() const;

    // --- Dataset events and table rules (DataModuleRegras.cpp) ---
    void LigaEventosRegras(); // attaches the rules' handlers to the components

    // --- Exam numbering and exam rows (DataModuleExame.cpp) ---
    void LigaEventosExame();

    // --- Engine calls (DataModuleMotor.cpp) ---

    // --- Translation and the display handlers of stored words (DataModuleTraducao.cpp) ---
    void LigaEventosTraducao();

private:
    TTable* makeTable(const QString& component);
    TDataSource* makeSource(const QString& name, TDataSet* ds, bool autoEdit = true);
};

extern TpDataModule* pDataModule;

// Translates a Portuguese source text into the current language.
QString Traduz(const QString& text);

// Lays the installation database in a folder that has none: the schema and the rows the
// program needs to run, all in one step.
void InstalaBaseDeDados(const QString& folder);
