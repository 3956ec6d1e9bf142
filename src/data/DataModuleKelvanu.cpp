#include "DataModuleKelvanu.h"
#include "Application.h"
#include "BatchMove.h"
#include "DataModuleInterno.h"
#include "DatabaseFile.h"
#include "DBEdit.h"
#include "Formats.h"
#include "InstallData.h"
#include "InstanceLock.h"
#include "KelvanoVersion.h"
#include "MessageService.h"
#include "PrivateFolder.h"
#include "RowProbe.h"
#include "Schema.h"
#include "TravaDaBase.h"
#include "VerificaEstrutura.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TpDataModule* pDataModule = nullptr;

namespace {
const QString kTipoExame = QStringLiteral("Avaliação Física");
const QString kFiltroExames = QStringLiteral("TipoExame = 'Avaliação Física'");
const QString kTipoExameAntigo = QStringLiteral("Composição Corporal");
const QString kFiltroExamesAntigos = QStringLiteral("TipoExame = '%1'").arg(kTipoExameAntigo);
// The safety copy of the exams is the mark of a conversion done.
const QString kCopiaDosExames = QStringLiteral("AvaliacoesANTESCONVERSAO.db");

// The field objects a component declares, with the settings of its table's declaration.
QList<TFieldDef> declaredFields(const QString& component)
{
    const TComponentFields* c = KelvanoComponent(component);
    const TTableDef* t = c ? KelvanoTable(c->TableName) : nullptr;
    QList<TFieldDef> out;
    if (!c || !t)
        return out;
    for (const QString& name : c->FieldOrder)
        if (const TFieldDef* f = t->Field(name))
            out << *f;
    return out;
}

// Another program's database file under the database's name is reported, and left as it is:
// opening it would lay this program's tables into it. Every layout this program ever wrote
// holds its persons or its exams.
void verificaQueEhDoKelvano(const QString& folder)
{
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    if (!QFileInfo(arquivo).isFile())
        return; // the connection reports what is missing
    const QStringList tabelas = dbfile::TableNames(arquivo);
    for (const QString& nossa : {QStringLiteral("Avaliados.DB"), QStringLiteral("Avaliacoes.db")})
        if (tabelas.contains(TTableDef::SqlNameOf(nossa), Qt::CaseInsensitive))
            return;
    throw EDBEngineError(DbiErr::NotADatabase, QStringLiteral("The file %1 is not a Kelvano database.").arg(arquivo));
}

void link(TTable* detail, TDataSource* master, const QString& masterFields, const QString& indexFieldNames)
{
    detail->SetMasterSource(master);
    detail->SetMasterFields(masterFields);
    detail->SetIndexFieldNames(indexFieldNames);
}
} // namespace

QString Traduz(const QString& text)
{
    if (!pDataModule || !pDataModule->pIvDictionary)
        return text;
    return pDataModule->pIvDictionary->Translate(text);
}

TTable* TpDataModule::makeTable(const QString& component)
{
    auto* t = new TTable(this);
    t->setObjectName(component);
    const TComponentFields* c = KelvanoComponent(component);
    Q_ASSERT_X(c, "TpDataModule", "component missing from the schema");
    t->SetTableName(c ? c->TableName : component);
    t->SetFieldDefs(declaredFields(component));
    t->SetDatabase(pDatabaseKelvano);
    return t;
}

TDataSource* TpDataModule::makeSource(const QString& name, TDataSet* ds, bool autoEdit)
{
    auto* s = new TDataSource(this);
    s->setObjectName(name);
    s->SetDataSet(ds);
    s->AutoEdit = autoEdit;
    return s;
}

TpDataModule::TpDataModule(QObject* owner, int idiomaDaInstalacao) : QObject(owner)
{
    setObjectName(QStringLiteral("pDataModule"));
    pDatabaseKelvano = new TDatabase(this);
    pDatabaseKelvano->setObjectName(QStringLiteral("pDatabaseKelvano"));
    pDatabaseKelvano->SetAliasName(QStringLiteral("iNUSKKELVANO"));
    pDatabaseKelvano->SetDatabaseName(QStringLiteral("DataBaseKelvano"));
    pIvDictionary = new TIvDictionary(QStringLiteral("kelvano"), this);
    pIvDictionary->setObjectName(QStringLiteral("pIvDictionary"));
    // Numbers follow the machine's decimal separator whatever the language of the texts.
    pIvDictionary->OnLanguageChange = [](TIvDictionary*) { FormatSettings::LoadFromSystemLocale(); };

    pTableAvaliados = makeTable(QStringLiteral("pTableAvaliados"));
    pTableExames = makeTable(QStringLiteral("pTableExames"));
    pTableNumProximoExame = makeTable(QStringLiteral("pTableNumProximoExame"));
    pTableResponsaveis = makeTable(QStringLiteral("pTableResponsaveis"));
    pTableUsuario = makeTable(QStringLiteral("pTableUsuario"));
    pTableComposicoes = makeTable(QStringLiteral("pTableComposicoes"));
    pTablePrescComp = makeTable(QStringLiteral("pTablePrescComp"));
    pTableDados = makeTable(QStringLiteral("pTableDados"));
    pTablePerimetros = makeTable(QStringLiteral("pTablePerimetros"));
    pTableSomatotipo = makeTable(QStringLiteral("pTableSomatotipo"));
    pTableSomatotipoNotas = makeTable(QStringLiteral("pTableSomatotipoNotas"));
    pTableResistencia = makeTable(QStringLiteral("pTableResistencia"));
    pTableFlexSA = makeTable(QStringLiteral("pTableFlexSA"));
    pTableExameFlex = makeTable(QStringLiteral("pTableExameFlex"));
    pTableVisual = makeTable(QStringLiteral("pTableVisual"));
    pTableAnamneseEx = makeTable(QStringLiteral("pTableAnamneseEx"));
    pTableVO2Resultados = makeTable(QStringLiteral("pTableVO2Resultados"));
    pTableVO2ResEstagios = makeTable(QStringLiteral("pTableVO2ResEstagios"));
    pTableZonasTrein = makeTable(QStringLiteral("pTableZonasTrein"));
    pTableProtocolosVO2 = makeTable(QStringLiteral("pTableProtocolosVO2"));
    pTableEstagiosVO2 = makeTable(QStringLiteral("pTableEstagiosVO2"));
    pTableProtocolosVO2Default = makeTable(QStringLiteral("pTableProtocolosVO2Default"));
    pTableEstagiosVO2Default = makeTable(QStringLiteral("pTableEstagiosVO2Default"));
    pTableProtocoloVisual = makeTable(QStringLiteral("pTableProtocoloVisual"));
    pTableFormulas = makeTable(QStringLiteral("pTableFormulas"));
    pTableVariaveis = makeTable(QStringLiteral("pTableVariaveis"));
    pTableArticulacoes = makeTable(QStringLiteral("pTableArticulacoes"));
    pTableNiveisClass = makeTable(QStringLiteral("pTableNiveisClass"));
    pTableConfigPerimetros = makeTable(QStringLiteral("pTableConfigPerimetros"));
    pTableNomePerimetros = makeTable(QStringLiteral("pTableNomePerimetros"));
    pTableFrases = makeTable(QStringLiteral("pTableFrases"));
    pTableSensores = makeTable(QStringLiteral("pTableSensores"));
    pTableFitnessScore = makeTable(QStringLiteral("pTableFitnessScore"));
    pTableHistMedicoCadast = makeTable(QStringLiteral("pTableHistMedicoCadast"));
    pTableAtividadesAn = makeTable(QStringLiteral("pTableAtividadesAn"));
    pTableObjetivosAn = makeTable(QStringLiteral("pTableObjetivosAn"));
    pTableNotasAn = makeTable(QStringLiteral("pTableNotasAn"));
    pTableAlimentacaoAn = makeTable(QStringLiteral("pTableAlimentacaoAn"));

    pDataSourceAvaliados = makeSource(QStringLiteral("pDataSourceAvaliados"), pTableAvaliados, false);
    pDataSourceExames = makeSource(QStringLiteral("pDataSourceExames"), pTableExames, false);
    pDataSourceResponsaveis = makeSource(QStringLiteral("pDataSourceResponsaveis"), pTableResponsaveis, false);
    pDataSourceUsuario = makeSource(QStringLiteral("pDataSourceUsuario"), pTableUsuario, false);
    pDataSourceComposicoes = makeSource(QStringLiteral("pDataSourceComposicoes"), pTableComposicoes);
    pDataSourcePrescComp = makeSource(QStringLiteral("pDataSourcePrescComp"), pTablePrescComp);
    pDataSourceDados = makeSource(QStringLiteral("pDataSourceDados"), pTableDados);
    pDataSourcePerimetria = makeSource(QStringLiteral("pDataSourcePerimetria"), pTablePerimetros);
    pDataSourceSomatotipo = makeSource(QStringLiteral("pDataSourceSomatotipo"), pTableSomatotipo);
    pDataSourceSomatotipoNotas = makeSource(QStringLiteral("pDataSourceSomatotipoNotas"), pTableSomatotipoNotas);
    pDataSourceResistencia = makeSource(QStringLiteral("pDataSourceResistencia"), pTableResistencia);
    pDataSourceFlexSA = makeSource(QStringLiteral("pDataSourceFlexSA"), pTableFlexSA);
    pDataSourceExameFlex = makeSource(QStringLiteral("pDataSourceExameFlex"), pTableExameFlex);
    pDataSourceVisual = makeSource(QStringLiteral("pDataSourceVisual"), pTableVisual);
    pDataSourceAnamneseEx = makeSource(QStringLiteral("pDataSourceAnamneseEx"), pTableAnamneseEx, false);
    pDataSourceVO2Resultados = makeSource(QStringLiteral("pDataSourceVO2Resultados"), pTableVO2Resultados);
    pDataSourceVO2ResEstagios = makeSource(QStringLiteral("pDataSourceVO2ResEstagios"), pTableVO2ResEstagios);
    pDataSourceZonasTrein = makeSource(QStringLiteral("pDataSourceZonasTrein"), pTableZonasTrein);
    pDataSourceProtocolosVO2 = makeSource(QStringLiteral("pDataSourceProtocolosVO2"), pTableProtocolosVO2);
    pDataSourceEstagiosVO2 = makeSource(QStringLiteral("pDataSourceEstagiosVO2"), pTableEstagiosVO2);
    pDataSourceProtocolosVO2Default =
        makeSource(QStringLiteral("pDataSourceProtocolosVO2Default"), pTableProtocolosVO2Default);
    pDataSourceEstagiosVO2Default = makeSource(QStringLiteral("pDataSourceEstagiosVO2Default"), pTableEstagiosVO2Default);
    pDataSourceProtocoloVisual = makeSource(QStringLiteral("pDataSourceProtocoloVisual"), pTableProtocoloVisual);
    pDataSourceFormulas = makeSource(QStringLiteral("pDataSourceFormulas"), pTableFormulas);
    pDataSourceVariaveis = makeSource(QStringLiteral("pDataSourceVariaveis"), pTableVariaveis);
    pDataSourceArticulacoes = makeSource(QStringLiteral("pDataSourceArticulacoes"), pTableArticulacoes);
    pDataSourceNiveisClass = makeSource(QStringLiteral("pDataSourceNiveisClass"), pTableNiveisClass);
    pDataSourceConfigPerimetros = makeSource(QStringLiteral("pDataSourceConfigPerimetros"), pTableConfigPerimetros, false);
    pDataSourceNomePerimetros = makeSource(QStringLiteral("pDataSourceNomePerimetros"), pTableNomePerimetros, false);
    pDataSourceFrases = makeSource(QStringLiteral("pDataSourceFrases"), pTableFrases, false);
    pDataSourceSensores = makeSource(QStringLiteral("pDataSourceSensores"), pTableSensores);
    pDataSourceFitnessScore = makeSource(QStringLiteral("pDataSourceFitnessScore"), pTableFitnessScore);
    pDataSourceHistMedicoCadast = makeSource(QStringLiteral("pDataSourceHistMedicoCadast"), pTableHistMedicoCadast);
    pDataSourceAtividadesAn = makeSource(QStringLiteral("pDataSourceAtividadesAn"), pTableAtividadesAn);
    pDataSourceObjetivosAn = makeSource(QStringLiteral("pDataSourceObjetivosAn"), pTableObjetivosAn);
    pDataSourceNotasAn = makeSource(QStringLiteral("pDataSourceNotasAn"), pTableNotasAn);
    pDataSourceAlimentacaoAn = makeSource(QStringLiteral("pDataSourceAlimentacaoAn"), pTableAlimentacaoAn);

    // The chain person -> evaluation -> results.
    link(pTableExames, pDataSourceAvaliados, QStringLiteral("ID"), QStringLiteral("NumeroPaciente"));
    const QString exame = QStringLiteral("NumeroExame");
    for (TTable* t : {pTableComposicoes, pTablePrescComp, pTableDados, pTablePerimetros, pTableSomatotipo,
                      pTableSomatotipoNotas, pTableResistencia, pTableFlexSA, pTableVisual, pTableAnamneseEx,
                      pTableVO2Resultados, pTableZonasTrein})
        link(t, pDataSourceExames, exame, exame);
    link(pTableExameFlex, pDataSourceExames, exame, QStringLiteral("NumExame"));
    link(pTableVO2ResEstagios, pDataSourceVO2Resultados, exame, exame);
    link(pTableEstagiosVO2, pDataSourceProtocolosVO2, QStringLiteral("Numero"), QStringLiteral("NumeroProtocolo"));
    pTableEstagiosVO2Default->SetIndexName(QStringLiteral("ProtocoloNumero"));
    pTableEstagiosVO2Default->SetMasterSource(pDataSourceProtocolosVO2Default);
    pTableEstagiosVO2Default->SetMasterFields(QStringLiteral("Numero"));
    pTableConfigPerimetros->SetIndexName(QStringLiteral("IndiceOrdemPerimetro"));
    pTableFrases->SetIndexFieldNames(QStringLiteral("Grupo;Mnemonico"));

    // Filters of the components.
    pTableDados->SetFilter(QStringLiteral("Ativa=TRUE"));
    pTableDados->SetFiltered(true);
    pTablePerimetros->SetFilter(QStringLiteral("Ativa=TRUE"));
    pTableArticulacoes->SetFilter(QStringLiteral("Ativa = true"));
    // The formula lists set their own filter text at run time onto a filtered component.
    pTableFormulas->SetFiltered(true);
    pTableProtocolosVO2Default->SetReadOnly(true);
    pTableEstagiosVO2Default->SetReadOnly(true);

    // Queries of the data module.
    pQueryEvolucao = new TQuery(this);
    pQueryEvolucao->setObjectName(QStringLiteral("pQueryEvolucao"));
    pQueryEvolucao->SetDatabase(pDatabaseKelvano);
    pQueryEvolucao->SetSQL(QStringLiteral(
        "SELECT Composicoes.NumeroExame AS NumeroExame, Composicoes.PesoCorporal AS PesoCorporal, "
        "Composicoes.PesoGordo AS PesoGordo, Composicoes.PesoMagro AS PesoMagro, Avaliacoes.Data AS Data, "
        "Avaliacoes.Hora AS Hora "
        "FROM Avaliados JOIN Avaliacoes ON Avaliados.ID = Avaliacoes.NumeroPaciente "
        "JOIN Composicoes ON Avaliacoes.NumeroExame = Composicoes.NumeroExame "
        "WHERE Avaliados.ID = :NumeroPaciente AND Avaliacoes.TipoExame = 'Avaliação Física' "
        "ORDER BY Avaliacoes.Data, Avaliacoes.Hora"));
    pQueryEvolucao->ParamByName(QStringLiteral("NumeroPaciente")).DataType = TFieldType::ftInteger;
    pQueryEvolucao->SetFieldDefs({TFieldDef::Make(QStringLiteral("NumeroExame"), QStringLiteral("I")),
                                  TFieldDef::Make(QStringLiteral("PesoCorporal"), QStringLiteral("N")),
                                  TFieldDef::Make(QStringLiteral("PesoGordo"), QStringLiteral("N")),
                                  TFieldDef::Make(QStringLiteral("PesoMagro"), QStringLiteral("N")),
                                  TFieldDef::Make(QStringLiteral("Data"), QStringLiteral("D")),
                                  TFieldDef::Make(QStringLiteral("Hora"), QStringLiteral("T"))});

    pQueryExames = new TQuery(this);
    pQueryExames->setObjectName(QStringLiteral("pQueryExames"));
    pQueryExames->SetDatabase(pDatabaseKelvano);
    pQueryExames->SetSQL(QStringLiteral(
        "SELECT Avaliacoes.NumeroPaciente AS NumeroPaciente, Avaliacoes.NumeroExame AS NumeroExame, "
        "Avaliacoes.Data AS Data, Avaliacoes.Hora AS Hora "
        "FROM Avaliados JOIN Avaliacoes ON Avaliados.ID = Avaliacoes.NumeroPaciente "
        "AND Avaliacoes.TipoExame = 'Avaliação Física' "
        "WHERE Avaliados.ID = :NumeroPaciente "
        "AND (Avaliacoes.Data < :Data OR (Avaliacoes.Data = :Data AND Avaliacoes.Hora <= :Hora)) "
        "ORDER BY Avaliacoes.Data, Avaliacoes.Hora"));
    pQueryExames->ParamByName(QStringLiteral("NumeroPaciente")).DataType = TFieldType::ftInteger;
    pQueryExames->ParamByName(QStringLiteral("Data")).DataType = TFieldType::ftDate;
    pQueryExames->ParamByName(QStringLiteral("Hora")).DataType = TFieldType::ftTime;
    pQueryExames->SetFieldDefs({TFieldDef::Make(QStringLiteral("NumeroExame"), QStringLiteral("I")),
                                TFieldDef::Make(QStringLiteral("Data"), QStringLiteral("D")).display(QStringLiteral("dd/mm/yyyy")),
                                TFieldDef::Make(QStringLiteral("Hora"), QStringLiteral("T")),
                                TFieldDef::Make(QStringLiteral("NumeroPaciente"), QStringLiteral("I"))});

    pUpdateQueryFlex = new TUpdateSQL(this);
    pUpdateQueryFlex->setObjectName(QStringLiteral("pUpdateQueryFlex"));
    pUpdateQueryFlex->TableName = QStringLiteral("ExameFlexibilidade.db");
    pUpdateQueryFlex->ModifySQL = QStringLiteral(
        "UPDATE ExameFlexibilidade SET Medida1 = :Medida1, Medida2 = :Medida2, NivelClass1 = :NivelClass1, "
        "NivelClass2 = :NivelClass2 WHERE NumExame = :OLD_NumExame AND Codigo = :OLD_Codigo "
        // Still as read here: a row another workstation changed meanwhile is refused, not overwritten.
        "AND Medida1 IS :OLD_Medida1 AND Medida2 IS :OLD_Medida2 AND NivelClass1 IS :OLD_NivelClass1 "
        "AND NivelClass2 IS :OLD_NivelClass2");

    pQueryFlex = new TQuery(this);
    pQueryFlex->setObjectName(QStringLiteral("pQueryFlex"));
    pQueryFlex->SetDatabase(pDatabaseKelvano);
    pQueryFlex->SetSQL(QStringLiteral(
        "SELECT ExameFlexibilidade.NumExame AS NumExame, ExameFlexibilidade.Codigo AS Codigo, "
        "Articulacoes.Nome AS Nome, Articulacoes.Ordem AS Ordem, Articulacoes.Tipo AS Tipo, "
        "Articulacoes.Referencia AS Referencia, Articulacoes.IntervaloMasc AS IntervaloMasc, "
        "Articulacoes.IntervaloFem AS IntervaloFem, Articulacoes.Imagem AS Imagem, "
        "ExameFlexibilidade.Medida1 AS Medida1, ExameFlexibilidade.Medida2 AS Medida2, "
        "ExameFlexibilidade.NivelClass1 AS NivelClass1, ExameFlexibilidade.NivelClass2 AS NivelClass2 "
        "FROM ExameFlexibilidade JOIN Articulacoes ON ExameFlexibilidade.Codigo = Articulacoes.Codigo "
        "WHERE ExameFlexibilidade.NumExame = :NumEx ORDER BY Articulacoes.Ordem"));
    pQueryFlex->ParamByName(QStringLiteral("NumEx")).DataType = TFieldType::ftInteger;
    pQueryFlex->SetFieldDefs({TFieldDef::Make(QStringLiteral("NumExame"), QStringLiteral("I")),
                              TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("A10")),
                              TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A40")),
                              TFieldDef::Make(QStringLiteral("Ordem"), QStringLiteral("S")),
                              TFieldDef::Make(QStringLiteral("Tipo"), QStringLiteral("S")),
                              TFieldDef::Make(QStringLiteral("Referencia"), QStringLiteral("A20")),
                              TFieldDef::Make(QStringLiteral("IntervaloMasc"), QStringLiteral("Y60")),
                              TFieldDef::Make(QStringLiteral("IntervaloFem"), QStringLiteral("Y60")),
                              TFieldDef::Make(QStringLiteral("Imagem"), QStringLiteral("B")),
                              TFieldDef::Make(QStringLiteral("Medida1"), QStringLiteral("I")),
                              TFieldDef::Make(QStringLiteral("Medida2"), QStringLiteral("I")),
                              TFieldDef::Make(QStringLiteral("NivelClass1"), QStringLiteral("I")),
                              TFieldDef::Make(QStringLiteral("NivelClass2"), QStringLiteral("I"))});
    pQueryFlex->SetUpdateObject(pUpdateQueryFlex);
    pQueryFlex->SetCachedUpdates(true);
    pDataSourceQueryFlex = makeSource(QStringLiteral("pDataSourceQueryFlex"), pQueryFlex);

    pBatchMoveVisual = new TBatchMove(this);
    pBatchMoveVisual->setObjectName(QStringLiteral("pBatchMoveVisual"));
    pBatchMoveVisual->Source = pTableProtocoloVisual;
    pBatchMoveVisual->Destination = pTableVisual;
    pBatchMoveVisual->Mode = TBatchMode::batAppend;
    QStringList visual{QStringLiteral("NumeroExame")};
    for (int g = 1; g <= 4; ++g)
        visual << QStringLiteral("NomeG%1").arg(g);
    for (int g = 1; g <= 4; ++g)
        for (int d = 1; d <= 16; ++d)
            visual << QStringLiteral("Defeito%1G%2").arg(d).arg(g);
    pBatchMoveVisual->Mappings = visual;

    LigaEventosRegras();
    LigaEventosExame();
    LigaEventosTraducao();
    LigaEventosSomatotipo();
    LigaEventosUnidades();
    LigaEventosParametros();
    LigaEventosProtocolos();
    LigaEventosClassificacao();

    pDataModuleCreate(this);

    // The resource stores the connection as connected: the database is reached on creation.
    // The installation's default folder receives its database on the first start.
    // A folder named by the user must exist; the default one is made on the first start.
    const QString folder = pDatabaseKelvano->Directory();
    const bool isDefault = QDir(folder) == QDir(TDatabase::DefaultFolder());
    try {
        // The use lock first: a restore or a repair running on the folder keeps the program out.
        travaUso(folder);
        if (PrecisaDeInstalacao(folder) && (isDefault || QFileInfo(folder).isDir()))
            InstalaBaseDeDados(folder, pDatabaseKelvano->BusyTimeout(), idiomaDaInstalacao);
        travaUso(folder);
        verificaQueEhDoKelvano(folder);
        pDatabaseKelvano->Open();
    } catch (...) {
        pDataModuleDestroy(this);
        dropDataSources();
        throw;
    }
}

void TpDataModule::travaUso(const QString& folder)
{
    if (m_travaDeUso || !QFileInfo(folder).isDir())
        return;
    auto trava = std::make_unique<TravaInstancia>();
    switch (TravaUsoDaBase(*trava, folder, TravaInstancia::Modo::Compartilhado)) {
    case TravaInstancia::Resultado::Travado: m_travaDeUso = std::move(trava); break;
    case TravaInstancia::Resultado::JaEmUso:
        throw EDBEngineError(DbiErr::Locked, QStringLiteral("The database in %1 is being restored or repaired.").arg(folder));
    case TravaInstancia::Resultado::ErroCriar:
    case TravaInstancia::Resultado::ErroAbrir:
        break; // a folder that cannot be written fails to open as such, with its own message
    }
}

void TpDataModule::dropDataSources()
{
    // The data sources carry handlers bound to this module, and a dataset tells its data sources
    // when it goes. QObject frees the children only once the module is no longer whole (after
    // its destructor, or after a constructor that failed), so the data sources go first: the
    // datasets then have no one left to tell.
    qDeleteAll(findChildren<TDataSource*>(Qt::FindDirectChildrenOnly));
}

TpDataModule::~TpDataModule()
{
    pDataModuleDestroy(this);
    dropDataSources();
    if (pDataModule == this)
        pDataModule = nullptr;
}

QString TpDataModule::PastaDeTrabalho()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/Dornvell/iNUSKKelvano");
}

void TpDataModule::pDataModuleCreate(QObject*)
{
    // Leftover scratch files of an earlier run, only in the program's own working folder.
    const QDir work(PastaDeTrabalho());
    if (work.exists()) {
        for (const QString& f : work.entryList({QStringLiteral("*.mb")}, QDir::Files))
            QFile::remove(work.filePath(f));
    }
    if (TApplication* app = Application())
        app->SetOnException([this](QObject* sender, const Exception& e) { TrataExcecao(sender, e); });
    Versao = QStringLiteral("%1.%2.%3.%4")
                 .arg(KELVANO_VERSION_MAJOR)
                 .arg(KELVANO_VERSION_MINOR)
                 .arg(KELVANO_VERSION_PATCH)
                 .arg(KELVANO_VERSION_TWEAK);
}

void TpDataModule::pDataModuleDestroy(QObject*)
{
    pDatabaseKelvano->Close();
    if (TApplication* app = Application())
        app->SetOnException(nullptr);
}

// ---------------------------------------------------------------------------------------------

void TpDataModule::TrataExcecao(QObject* sender, const Exception& e)
{
    const QString cls = e.ClassName();
    const QString senderClass = sender ? QString::fromLatin1(sender->metaObject()->className()) : QString();
    auto box = [](const QString& text) {
        MessageService::Show(text, QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONERROR);
    };
    auto defaultDisplay = [&e] {
        if (TApplication* app = Application())
            app->ShowException(e);
        else
            MessageService::Show(e.Message(), QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONERROR);
    };
    if (cls == QLatin1String("EAbort"))
        return;
    // A database another workstation kept locked is only busy: the operation can be tried again.
    if (BaseEmUso(e)) {
        MostraBaseEmUso(*pIvDictionary);
        return;
    }
    // Another workstation changed what is being written since it was read here: nothing was
    // written and the edits are still in place.
    if (const auto* motor = dynamic_cast<const EDBEngineError*>(&e); motor && motor->Code() == DbiErr::RecordChanged) {
        MessageService::Show(Traduz(QStringLiteral("Outra estação de trabalho alterou estes dados depois que foram lidos aqui.\n"
                                                   "Nada foi gravado. Para ver as alterações, feche a avaliação e abra-a novamente.")),
                             QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONWARNING);
        return;
    }
    // Rule 1: a masked data-aware edit whose text does not fit its mask.
    if (cls == QLatin1String("EDBEditError")) {
        auto* edit = qobject_cast<TDBEdit*>(sender);
        if (edit && edit->TextWithMaskSpaces() == QLatin1String("  /  /    ")) {
            if (TField* f = edit->Field()) {
                if (edit->DataSource())
                    edit->DataSource()->Edit();
                f->Clear();
                edit->Reset();
            }
            return;
        }
        box(Traduz(QStringLiteral("Valor inválido!\n\nUse a tecla 'ESC' para desfazer as alterações.")));
        return;
    }
    // Rule 2: a text that is not a date, time or number, typed into a plain data-aware edit.
    if (cls == QLatin1String("EConvertError")) {
        auto* edit = qobject_cast<TDBEdit*>(sender);
        if (edit && senderClass == QLatin1String("TDBEdit")) {
            TField* f = edit->Field();
            QString what = QStringLiteral(" não é um valor válido!");
            if (f && f->DataType() == TFieldType::ftDate)
                what = QStringLiteral(" não é uma data válida!");
            else if (f && f->DataType() == TFieldType::ftTime)
                what = QStringLiteral(" não é uma hora válida!");
            box(edit->text() + Traduz(what) + Traduz(QStringLiteral("\n\nUse a tecla 'ESC' para desfazer as alterações.")));
            return;
        }
        defaultDisplay();
        return;
    }
    // Rule 3: a value out of the field's range or not valid for the field.
    const auto* fieldError = dynamic_cast<const EFieldError*>(&e);
    if (fieldError && fieldError->kind() != EFieldError::Kind::Required) {
        auto* edit = qobject_cast<TDBEdit*>(sender);
        if (edit && senderClass == QLatin1String("TDBEdit")) {
            const TField* f = edit->Field();
            const double max = f ? f->MaxValue() : 0;
            box(Traduz(QStringLiteral("A faixa permitida é de 0 até ")) + QString::number(max, 'g', 15) + QStringLiteral("!") +
                Traduz(QStringLiteral("\n\nPressione 'ESC' para desfazer as alterações.")));
        } else {
            box(Traduz(QStringLiteral("Valor fora da faixa permitida!")));
        }
        return;
    }
    // Rule 4: a required field left empty.
    if (fieldError && fieldError->kind() == EFieldError::Kind::Required) {
        box(Traduz(QStringLiteral("Campos obrigatórios não preenchidos!")));
        return;
    }
    defaultDisplay();
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TRowProbe> TpDataModule::sondaExamesAntigos()
{
    if (pDatabaseKelvano->TableExists(kCopiaDosExames))
        return nullptr;
    return std::make_unique<TRowProbe>(pDatabaseKelvano, pTableExames->TableName(), kFiltroExamesAntigos);
}

void TpDataModule::ConverteTipoDeExame(TRowProbe* sonda)
{
    pTableExames->Close();
    dm::NoFim filtro([this] {
        pTableExames->Close();
        pTableExames->SetFilter(kFiltroExames);
        pTableExames->SetFiltered(true);
    });
    TDatabase* db = pDatabaseKelvano;
    if (db->TableExists(kCopiaDosExames))
        return;
    if (sonda && sonda->SurelyNone())
        return;
    TTable antigos;
    antigos.SetDatabase(db);
    antigos.SetTableName(pTableExames->TableName());
    antigos.SetFilter(kFiltroExamesAntigos);
    antigos.SetFiltered(true);
    antigos.Open();
    if (antigos.IsEmpty())
        return;
    QList<QVariantMap> exames;
    for (antigos.First(); !antigos.Eof(); antigos.Next()) {
        QVariantMap linha;
        for (TField* f : antigos.Fields())
            linha.insert(f->FieldName(), f->Value());
        exames << linha;
    }
    antigos.Close();

    const QString numero = QStringLiteral("NumeroExame");
    const QString tipo = QStringLiteral("TipoExame");
    db->Atomically([&] {
        CopyTable(db, pTableExames->TableName(), kCopiaDosExames);
        // The perimeters of the old program, when they are there and readable: an old exam with
        // perimeters stays as it was beside its copy of the new type.
        std::unique_ptr<TTable> perimetros;
        try {
            if (db->TableExists(QStringLiteral("Perimetros.db"))) {
                perimetros = std::make_unique<TTable>();
                perimetros->SetDatabase(db);
                perimetros->SetTableName(QStringLiteral("Perimetros.db"));
                perimetros->Open();
                perimetros->FieldByName(numero);
            }
        } catch (const EDatabaseError&) {
            perimetros.reset();
        }
        TTable todos;
        todos.SetDatabase(db);
        todos.SetTableName(pTableExames->TableName());
        todos.Open();
        for (const QVariantMap& exame : exames) {
            const QVariant n = exame.value(numero);
            // Converted already (the exam has its row of the new type): nothing to do.
            if (todos.Locate(QStringLiteral("NumeroExame;TipoExame"), {n, kTipoExame}))
                continue;
            if (perimetros && perimetros->Locate(numero, {n})) {
                todos.Append();
                for (auto it = exame.constBegin(); it != exame.constEnd(); ++it)
                    todos.FieldByName(it.key())->SetValue(it.value());
                todos.FieldByName(tipo)->SetAsString(kTipoExame);
                todos.Post();
            } else if (todos.Locate(QStringLiteral("NumeroExame;TipoExame"), {n, kTipoExameAntigo})) {
                todos.Edit();
                todos.FieldByName(tipo)->SetAsString(kTipoExame);
                todos.Post();
            }
        }
    });
}

// The ID of the last person in the primary order (0 when there is none), asked of the file:
// reading the persons again in that order would cost as much as the whole opening.
int TpDataModule::UltimoIDAvaliado()
{
    TQuery ultimo;
    ultimo.SetDatabase(pDatabaseKelvano);
    ultimo.SetSQL(QStringLiteral("SELECT MAX(ID) AS ID FROM Avaliados"));
    ultimo.SetFieldDefs({TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I"))});
    ultimo.Open();
    return ultimo.FieldByName(QStringLiteral("ID"))->AsInteger();
}

QList<TTable*> TpDataModule::TabelasNaOrdemDeAbertura() const
{
    return {pTableAvaliados,     pTableSensores,        pTableExames,         pTableAnamneseEx,
            pTableHistMedicoCadast, pTableResponsaveis, pTableUsuario,        pTableConfigPerimetros,
            pTableNomePerimetros, pTableFrases,          pTableComposicoes,    pTableResistencia,
            pTableFlexSA,         pTableVisual,          pTableSomatotipo,     pTableSomatotipoNotas,
            pTableVariaveis,      pTableDados,           pTablePrescComp,      pTablePerimetros,
            pTableFormulas,       pTableProtocoloVisual, pTableVO2Resultados,  pTableVO2ResEstagios,
            pTableEstagiosVO2,    pTableProtocolosVO2,   pTableProtocolosVO2Default,
            pTableEstagiosVO2Default, pTableZonasTrein,  pTableFitnessScore};
}

void TpDataModule::atualizaTabela(const QString& nomeDaTabela)
{
    const TTableDef* def = KelvanoTable(nomeDaTabela);
    if (!def)
        return;
    const QString nome = def->TableName;
    AtualizaTabela(pDatabaseKelvano, *def, [this, nome](bool visivel) {
        if (Vizinhos.MostraConversao)
            Vizinhos.MostraConversao(visivel, nome);
    });
}

void TpDataModule::AtualizaTabelas()
{
    if (!pDatabaseKelvano->Connected())
        return; // AbreTabelas connects, and brings them up to date as it opens them
    QList<TTable*> tabelas = TabelasNaOrdemDeAbertura();
    for (TTable* t : findChildren<TTable*>(Qt::FindDirectChildrenOnly))
        if (!tabelas.contains(t))
            tabelas << t;
    for (TTable* t : tabelas) {
        try {
            atualizaTabela(t->TableName());
        } catch (const EDatabaseError& e) {
            // As a failed opening: without its tables the program ends after the report.
            if (BaseEmUso(e))
                if (TApplication* app = Application())
                    app->Terminate();
            MostraErroBanco(e, t, QStringLiteral(__FILE__), __LINE__);
        }
    }
}

void TpDataModule::AbreTabelas()
{
    // Each step that opens the connection or a dataset is guarded on its own: a failure is
    // reported and every later dataset stays closed.
    auto step = [this](TDataSet* ds, int line, const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (const EDatabaseError& e) {
            // Without its tables the program cannot go on, not even when another workstation
            // only kept the database locked too long: it ends after the message, nothing lost,
            // and the next start may succeed.
            if (BaseEmUso(e))
                if (TApplication* app = Application())
                    app->Terminate();
            MostraErroBanco(e, ds, QStringLiteral(__FILE__), line);
            return false;
        }
    };
    // A table of an older layout is brought up to date just before it is opened.
    auto atualiza = [this](TTable* t) { atualizaTabela(t->TableName()); };
    auto open = [&](TTable* t, int line) {
        return step(t, line, [&atualiza, t] {
            atualiza(t);
            t->Open();
        });
    };

    // 1.
    const bool ok1 = step(nullptr, __LINE__, [this] {
        pDatabaseKelvano->SetConnected(false);
        pDatabaseKelvano->SetConnected(true);
    });
    if (!ok1)
        return;
    // 2. Whether old exams wait to be converted takes a scan of every exam: it is asked on a
    // connection of its own while the persons are read, and the conversion, when there is one
    // to do, runs before the exams are opened. The tables opened meanwhile are brought up to
    // date first: a write of this connection would wait for the probe's read lock.
    if (!step(pTableExames, __LINE__, [&] { atualiza(pTableExames); }))
        return;
    for (TTable* t : {pTableAvaliados, pTableSensores})
        if (!step(t, __LINE__, [&] {
                atualiza(t);
                pDatabaseKelvano->EnsureCurrentLayout(t->TableName());
            }))
            return;
    std::unique_ptr<TRowProbe> sonda;
    if (!step(pTableExames, __LINE__, [&] { sonda = sondaExamesAntigos(); }))
        return;
    // 3. The persons are read once, in the order they are browsed (step 14).
    pTableAvaliados->SetIndexName(QStringLiteral("NomeDataNasc"));
    if (!open(pTableAvaliados, __LINE__) || !open(pTableSensores, __LINE__))
        return;
    if (!step(pTableExames, __LINE__, [&] { ConverteTipoDeExame(sonda.get()); }))
        return;
    sonda.reset();
    if (!open(pTableExames, __LINE__))
        return;
    // 4.
    if (!open(pTableAnamneseEx, __LINE__))
        return;
    // 5.
    for (TTable* t : {pTableHistMedicoCadast, pTableResponsaveis, pTableUsuario, pTableConfigPerimetros,
                      pTableNomePerimetros, pTableFrases, pTableComposicoes, pTableResistencia, pTableFlexSA,
                      pTableVisual, pTableSomatotipo, pTableSomatotipoNotas})
        if (!open(t, __LINE__))
            return;
    // 6. The formula parameters, with the built-in ones.
    const bool ok6 = step(pTableVariaveis, __LINE__, [&] {
        atualiza(pTableVariaveis);
        pTableVariaveis->Open();
        pTableVariaveis->AfterPost = nullptr;
        static const QList<QPair<QString, QString>> builtIn = {
            {QStringLiteral("lIDADEl"), QStringLiteral("Idade")},
            {QStringLiteral("lALTURAl"), QStringLiteral("Altura")},
            {QStringLiteral("lPESOl"), QStringLiteral("Peso")},
            {QStringLiteral("lGORDURAl"), QStringLiteral("Perc. de Gordura")},
            {QStringLiteral("lPOSSEOl"), QStringLiteral("Peso Ósseo")},
            {QStringLiteral("lPRESIDl"), QStringLiteral("Peso Residual")},
        };
        auto existe = [this](const QString& codigo) {
            pTableVariaveis->SetKey();
            pTableVariaveis->FieldByName(QStringLiteral("Codigo"))->SetAsString(codigo);
            return pTableVariaveis->GotoKey();
        };
        const bool faltaAlgum = std::any_of(builtIn.cbegin(), builtIn.cend(), [&](const auto& p) { return !existe(p.first); });
        if (faltaAlgum) {
            // Another workstation starting at the same moment may be adding them too: they are
            // looked for again under the write lock, in the rows as stored now.
            dm::TudoOuNada(pDatabaseKelvano, {pTableVariaveis}, [&] {
                pTableVariaveis->Refresh();
                for (const auto& [codigo, nome] : builtIn) {
                    if (!existe(codigo)) {
                        pTableVariaveis->Insert();
                        pTableVariaveis->FieldByName(QStringLiteral("Nome"))->SetAsString(Traduz(nome));
                        pTableVariaveis->FieldByName(QStringLiteral("Codigo"))->SetAsString(codigo);
                        pTableVariaveis->Post();
                    }
                }
            });
        }
        pTableVariaveis->AfterPost = [this](TDataSet* ds) { pTableVariaveisAfterPost(ds); };
    });
    if (!ok6)
        return;
    // 7.
    if (!open(pTableDados, __LINE__))
        return;
    // 8.
    for (TTable* t : {pTablePrescComp, pTablePerimetros, pTableFormulas, pTableProtocoloVisual})
        if (!open(t, __LINE__))
            return;
    // 9, 10.
    for (TTable* t : {pTableVO2Resultados, pTableVO2ResEstagios, pTableEstagiosVO2})
        if (!open(t, __LINE__))
            return;
    // 11. The next protocol number.
    const bool ok11 = step(pTableProtocolosVO2, __LINE__, [&] {
        atualiza(pTableProtocolosVO2);
        pTableProtocolosVO2->Open();
        pTableProtocolosVO2->SetIndexName(QStringLiteral("NumeroProtocolo"));
        pTableProtocolosVO2->Last();
        ProximoNumeroProtocolo = pTableProtocolosVO2->IsEmpty()
            ? 1
            : pTableProtocolosVO2->FieldByName(QStringLiteral("Numero"))->AsInteger() + 1;
        pTableProtocolosVO2->SetIndexName(QString());
    });
    if (!ok11)
        return;
    // 12, 13.
    for (TTable* t : {pTableProtocolosVO2Default, pTableEstagiosVO2Default, pTableZonasTrein, pTableFitnessScore})
        if (!open(t, __LINE__))
            return;
    // The tables the parts that use them open later are brought up to date now, with the
    // reference tables the module forms open themselves.
    for (TTable* t : findChildren<TTable*>(Qt::FindDirectChildrenOnly)) {
        if (!t->Active() && !step(t, __LINE__, [&atualiza, t] { atualiza(t); }))
            return;
    }
    for (const TInstallRows& rows : KelvanoInstallRows()) {
        if (rows.Reference && !step(nullptr, __LINE__, [this, &rows] { atualizaTabela(rows.TableName); }))
            return;
    }
    // 14. Flags and the next person number.
    if (pTableAvaliados->RecordCount() > 0)
        pTableAvaliados->First();
    AvaliacaoAlterada = false;
    PermiteAlterarDados = false;
    ImpedeIncluirParametro = false;
    PermiteAlterarPerimetros = false;
    PermiteAlterarSomatotipo = false;
    RecalcularComposicao = false;
    PermiteIncluirFormula = true;
    pTableAvaliados->DisableControls();
    ProximoIDAvaliado = UltimoIDAvaliado() + 1;
    pTableAvaliados->SetIndexName(QStringLiteral("NomeDataNasc"));
    pTableAvaliados->First();
    pTableAvaliados->EnableControls();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The file a workstation keeps locked while it installs the database of a folder. It stays in
// place: removed, a waiting workstation and a later one could each lock a file of their own.
const QString kTravaDeInstalacao = QStringLiteral("Kelvano.instalacao.lck");
// Folders in which an installation is built before it is moved into place.
const QString kPrefixoDaMontagem = QStringLiteral(".instalacao-");

// Waits for the installation lock of the folder until esperaMs have passed.
void travaInstalacao(TravaInstancia& trava, const QString& folder, int esperaMs)
{
    const QDeadlineTimer prazo(std::max(esperaMs, 0));
    for (;;) {
        switch (trava.Travar(TravaDeInstalacao(folder))) {
        case TravaInstancia::Resultado::Travado: return;
        case TravaInstancia::Resultado::JaEmUso: break;
        case TravaInstancia::Resultado::ErroCriar:
        case TravaInstancia::Resultado::ErroAbrir:
            throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot install the database in %1.").arg(folder));
        }
        if (prazo.hasExpired())
            throw EDBEngineError(DbiErr::Locked,
                                 QStringLiteral("Another workstation is installing the database in %1 and has not finished.")
                                     .arg(folder));
        QThread::msleep(20);
    }
}

// The schema and the installation rows, in one transaction, in the database of pasta; the names
// the user reads in the language idioma.
void montaBase(const QString& pasta, int idioma)
{
    const TIvDictionary dicionario(QStringLiteral("kelvano"));
    TDatabase::CreateDatabaseFile(pasta);
    TDatabase db;
    db.SetDirectory(pasta);
    db.Open();
    db.StartTransaction();
    for (const TTableDef& def : KelvanoTables())
        db.CreateTable(def);
    QStringList laid;
    for (const TInstallRows& rows : KelvanoInstallRows()) {
        if (laid.contains(rows.TableName, Qt::CaseInsensitive))
            continue;
        laid << rows.TableName;
        AppendInstallRows(&db, rows.TableName, [&](const QString&, const QString& texto) { return dicionario.Translate(texto, idioma); });
    }
    db.Commit();
    db.Close();
}

} // namespace

QString TravaDeInstalacao(const QString& folder)
{
    return QDir(folder).filePath(kTravaDeInstalacao);
}

bool PrecisaDeInstalacao(const QString& folder)
{
    // An empty file is no database yet (a copy cut short, a file made by hand): it holds nothing
    // to keep, unless a journal beside it still has to be played back.
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    const QFileInfo info(arquivo);
    if (!info.exists())
        return true;
    if (!info.isFile() || info.size() != 0)
        return false;
    const QStringList diarios = dbfile::JournalFiles(arquivo);
    return std::none_of(diarios.cbegin(), diarios.cend(), [](const QString& j) { return QFileInfo::exists(j); });
}

void InstalaBaseDeDados(const QString& folder, int esperaMs, int idioma)
{
    // Other workstations may share the folder and start at the same moment: one installs while
    // the others wait, and the database is built aside and moved into place whole, so nobody
    // ever opens a database that is empty or half laid, whatever happens to the one installing.
    // Health data: the folders made here are the owner's only.
    if (!QFileInfo(folder).isDir() && !CriaPastaPrivada(folder))
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot create the database folder %1.").arg(folder));
    TravaInstancia trava;
    travaInstalacao(trava, folder, esperaMs);
    if (!PrecisaDeInstalacao(folder))
        return; // installed by the workstation waited for

    // What an installation that was cut short left behind; none is being built now.
    const QDir pasta(folder);
    for (const QString& sobra : pasta.entryList({kPrefixoDaMontagem + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(pasta.filePath(sobra)).removeRecursively();

    // Removed with whatever it holds when anything fails.
    QTemporaryDir montagem(pasta.filePath(kPrefixoDaMontagem + QStringLiteral("XXXXXX")));
    if (!montagem.isValid())
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot install the database in %1: %2")
                                                     .arg(folder, montagem.errorString()));
    montaBase(montagem.path(), idioma);
    const QByteArray de = QFile::encodeName(QDir(montagem.path()).filePath(TDatabase::DatabaseFileName()));
    const QByteArray para = QFile::encodeName(pasta.filePath(TDatabase::DatabaseFileName()));
    if (::rename(de.constData(), para.constData()) != 0)
        throw EDBEngineError(DbiErr::IoError, QStringLiteral("Cannot move the new database into %1: %2")
                                                  .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    SincronizaPasta(folder);
}
