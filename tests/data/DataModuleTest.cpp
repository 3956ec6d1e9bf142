// The data module on a real database in a temporary folder: installation (also by several
// workstations starting at once, and cut short), the opening order, the built-in parameters, the
// next numbers, and a table that fails to open.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "Dictionary.h"
#include "EstacaoFixture.h"
#include "InstallData.h"
#include "InstanceLock.h"
#include "MessageRecorder.h"
#include "Schema.h"
#include "TempDir.h"
#include "VerificaEstrutura.h"
#include "frmMensagemErro.h"
#include "SqlDireto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <random>

namespace {

class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
    }
    void TearDown() override
    {
        delete pDataModule;
        pDataModule = nullptr;
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }
    TpDataModule* create()
    {
        pDataModule = new TpDataModule();
        return pDataModule;
    }
    // Changes the stored file with plain SQL, as another tool would.
    void rawSql(const QString& text)
    {
        SqlDireto(folder, text);
    }

    TempDir dir;
    QString folder;
};

// The order in which the tables are opened when the main window is first shown.
const QStringList kOrdemDeAbertura = {
    QStringLiteral("pTableAvaliados"),        QStringLiteral("pTableSensores"),
    QStringLiteral("pTableExames"),           QStringLiteral("pTableAnamneseEx"),
    QStringLiteral("pTableHistMedicoCadast"), QStringLiteral("pTableResponsaveis"),
    QStringLiteral("pTableUsuario"),          QStringLiteral("pTableConfigPerimetros"),
    QStringLiteral("pTableNomePerimetros"),   QStringLiteral("pTableFrases"),
    QStringLiteral("pTableComposicoes"),      QStringLiteral("pTableResistencia"),
    QStringLiteral("pTableFlexSA"),           QStringLiteral("pTableVisual"),
    QStringLiteral("pTableSomatotipo"),       QStringLiteral("pTableSomatotipoNotas"),
    QStringLiteral("pTableVariaveis"),        QStringLiteral("pTableDados"),
    QStringLiteral("pTablePrescComp"),        QStringLiteral("pTablePerimetros"),
    QStringLiteral("pTableFormulas"),         QStringLiteral("pTableProtocoloVisual"),
    QStringLiteral("pTableVO2Resultados"),    QStringLiteral("pTableVO2ResEstagios"),
    QStringLiteral("pTableEstagiosVO2"),      QStringLiteral("pTableProtocolosVO2"),
    QStringLiteral("pTableProtocolosVO2Default"), QStringLiteral("pTableEstagiosVO2Default"),
    QStringLiteral("pTableZonasTrein"),       QStringLiteral("pTableFitnessScore"),
};

QStringList nomes(const QList<TTable*>& tables)
{
    QStringList out;
    for (const TTable* t : tables)
        out << t->objectName();
    return out;
}

TEST_F(DataModuleTest, FirstStartInstallsTheDatabaseAndOpensEveryTable)
{
    TpDataModule* dm = create();
    ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath(TDatabase::DatabaseFileName())));
    ASSERT_EQ(nomes(dm->TabelasNaOrdemDeAbertura()), kOrdemDeAbertura);
    // Recorded ahead of the handlers the tables already have.
    QStringList opened;
    for (TTable* t : dm->TabelasNaOrdemDeAbertura()) {
        auto before = t->AfterOpen;
        t->AfterOpen = [&opened, before](TDataSet* ds) {
            opened << ds->objectName();
            if (before)
                before(ds);
        };
    }
    MessageRecorder messages;
    dm->AbreTabelas();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(opened, kOrdemDeAbertura);
    for (TTable* t : dm->TabelasNaOrdemDeAbertura())
        EXPECT_TRUE(t->Active()) << t->objectName().toStdString();
    EXPECT_EQ(dm->ProximoIDAvaliado, 1);
    EXPECT_TRUE(dm->PermiteIncluirFormula);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    EXPECT_EQ(dm->pTableAvaliados->IndexName(), QStringLiteral("NomeDataNasc"));
    EXPECT_EQ(dm->Versao.count(QLatin1Char('.')), 3);
    // Every table of the schema exists with the declared structure.
    for (const TTableDef& def : KelvanoTables()) {
        const TTableDef stored = dm->pDatabaseKelvano->StoredTableDef(def.TableName);
        ASSERT_EQ(stored.Fields.size(), def.Fields.size()) << def.TableName.toStdString();
        for (int i = 0; i < def.Fields.size(); ++i)
            EXPECT_TRUE(stored.Fields[i].sameStorage(def.Fields[i])) << def.TableName.toStdString() << " "
                                                                      << def.Fields[i].Name.toStdString();
    }
}

// The data sources' handlers are bound to the module, so none may run once its destructor is
// done (the module is then only a QObject freeing its children). The module's own handlers stay
// in place, so the sanitizer build also sees the call on the half-destroyed module.
TEST_F(DataModuleTest, DestroyingTheModuleRunsNoDataSourceHandlerOnAHalfDestroyedModule)
{
    TpDataModule* dm = create();
    dm->AbreTabelas();
    QStringList late;
    // dynamic_cast sees the class whose destructor is running: QObject once ~TpDataModule is done.
    auto note = [&late](TDataSource* sender) {
        if (!dynamic_cast<TpDataModule*>(sender->parent()))
            late << sender->objectName();
    };
    for (TDataSource* s : dm->findChildren<TDataSource*>()) {
        auto dataChange = s->OnDataChange;
        s->OnDataChange = [note, dataChange](TDataSource* sender, TField* field) {
            note(sender);
            if (dataChange)
                dataChange(sender, field);
        };
        auto stateChange = s->OnStateChange;
        s->OnStateChange = [note, stateChange](TDataSource* sender) {
            note(sender);
            if (stateChange)
                stateChange(sender);
        };
    }
    delete dm;
    pDataModule = nullptr;
    EXPECT_TRUE(late.isEmpty()) << late.join(QStringLiteral(", ")).toStdString();
}

TEST_F(DataModuleTest, BuiltInParametersAreAddedOnceAndKeepTheirNames)
{
    create()->AbreTabelas();
    TTable* v = pDataModule->pTableVariaveis;
    for (const char* code : {"lIDADEl", "lALTURAl", "lPESOl", "lGORDURAl", "lPOSSEOl", "lPRESIDl"})
        EXPECT_TRUE(v->Locate(QStringLiteral("Codigo"), {QString::fromLatin1(code)})) << code;
    const int count = v->RecordCount();
    delete pDataModule;
    pDataModule = nullptr;

    rawSql(QStringLiteral("UPDATE VariaveisG SET Nome = 'Massa' WHERE Codigo = 'lPESOl'"));
    create()->AbreTabelas();
    v = pDataModule->pTableVariaveis;
    EXPECT_EQ(v->RecordCount(), count);
    ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {QStringLiteral("lPESOl")}));
    EXPECT_EQ(v->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Massa"));
}

TEST_F(DataModuleTest, NextNumbersComeFromTheLastRows)
{
    create();
    delete pDataModule;
    pDataModule = nullptr;
    rawSql(QStringLiteral("DELETE FROM ProtocolosTE; DELETE FROM EstagiosTE;"));
    create()->AbreTabelas();
    EXPECT_EQ(pDataModule->ProximoNumeroProtocolo, 1);
    EXPECT_EQ(pDataModule->ProximoIDAvaliado, 1);
    delete pDataModule;
    pDataModule = nullptr;

    // The highest number is not last in the primary order of protocols (by name), nor is the
    // highest ID last in the order of persons by name.
    rawSql(QStringLiteral("INSERT INTO ProtocolosTE (Nome, Numero, Ergometro) VALUES ('A', 41, 'Esteira');"
                          "INSERT INTO ProtocolosTE (Nome, Numero, Ergometro) VALUES ('B', 7, 'Esteira');"
                          "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (17, 'Ana', '1980-01-02');"
                          "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (5, 'Zé', '1990-01-02');"));
    create()->AbreTabelas();
    EXPECT_EQ(pDataModule->ProximoNumeroProtocolo, 42);
    EXPECT_EQ(pDataModule->ProximoIDAvaliado, 18);
    EXPECT_EQ(pDataModule->pTableProtocolosVO2->IndexName(), QString());
    EXPECT_EQ(pDataModule->pTableAvaliados->IndexName(), QStringLiteral("NomeDataNasc"));
    // Browsing by name: the first row is Ana.
    EXPECT_EQ(pDataModule->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana"));
}

// The rows each statement hands back, by the table it reads, on every connection opened while
// the count lives (the module opens its own connection when it opens its tables).
class RowsRead
{
public:
    RowsRead()
    {
        s_current = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&attach));
    }
    ~RowsRead()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&attach));
        s_current = nullptr;
    }
    RowsRead(const RowsRead&) = delete;
    RowsRead& operator=(const RowsRead&) = delete;

    int from(const QString& sqlTable) const
    {
        const QRegularExpression reads(QStringLiteral("\\bFROM\\s+\"?%1\"?(\\s|$)").arg(sqlTable));
        int n = 0;
        for (const auto& [text, rows] : m_rows.asKeyValueRange())
            if (reads.match(text).hasMatch())
                n += rows;
        return n;
    }

private:
    static int attach(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(
            db, SQLITE_TRACE_ROW,
            [](unsigned, void*, void* stmt, void*) {
                if (s_current)
                    ++s_current->m_rows[QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))];
                return 0;
            },
            nullptr);
        return SQLITE_OK;
    }
    static inline RowsRead* s_current = nullptr;
    QHash<QString, int> m_rows;
};

// What the opening costs grows with the register: the persons are read once, in the order they
// are browsed, and of the evaluations only the current person's; the check for exams of the old
// type reads none of the others.
TEST_F(DataModuleTest, TheOpeningReadsEachPersonOnceAndOnlyTheCurrentPersonsEvaluations)
{
    create();
    delete pDataModule;
    pDataModule = nullptr;
    rawSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                          "INSERT INTO Avaliados (ID, Nome, DataNascimento) SELECT 81 - i, 'Pessoa ' || i, '1980-01-01' FROM n "
                          "WHERE i <= 40;"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                          "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data) "
                          "SELECT i, 'Avaliação Física', 41 + i % 40, '2024-05-01' FROM n;"));
    RowsRead rows;
    MessageRecorder messages;
    create()->AbreTabelas();
    ASSERT_EQ(messages.count(), 0);
    TTable* avaliados = pDataModule->pTableAvaliados;
    ASSERT_EQ(avaliados->RecordCount(), 40);
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Pessoa 1"));
    EXPECT_EQ(pDataModule->ProximoIDAvaliado, 81);
    ASSERT_EQ(pDataModule->pTableExames->RecordCount(), 2); // exams 39 and 79, of person 80
    // Besides the rows themselves, a few rows of the current person read whole.
    EXPECT_GE(rows.from(QStringLiteral("Avaliados")), 40);
    EXPECT_LT(rows.from(QStringLiteral("Avaliados")), 40 + 10);
    EXPECT_GE(rows.from(QStringLiteral("Avaliacoes")), 2);
    EXPECT_LT(rows.from(QStringLiteral("Avaliacoes")), 2 + 10);
}

TEST_F(DataModuleTest, ATableThatFailsToOpenIsReportedAndLeavesTheLaterOnesClosed)
{
    create();
    delete pDataModule;
    pDataModule = nullptr;
    // A table of an older layout is brought up to date when it is opened; one whose name
    // something else has taken cannot be.
    rawSql(QStringLiteral("ALTER TABLE Composicoes RENAME TO ComposicoesGuardada; CREATE VIEW Composicoes AS SELECT 1 AS x"));
    TpDataModule* dm = create();
    QStringList opened;
    for (TTable* t : dm->TabelasNaOrdemDeAbertura())
        t->AfterOpen = [&opened](TDataSet* ds) { opened << ds->objectName(); };
    MessageRecorder messages;
    QStringList linhas;
    messages.answer([&](const MessageRecord& r) {
        linhas = qobject_cast<TpFrmMensagemErro*>(r.dialog)->Linhas();
        return int(mrCancel);
    });
    // The report ends the program: the caller only unwinds.
    EXPECT_THROW(dm->AbreTabelas(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_TRUE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("Composicoes.DB"))) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.join(QLatin1Char('\n')).contains(QStringLiteral("DataModuleKelvanu.cpp")));
    // The tables before it in the order were opened, none after it.
    const QList<TTable*> order = dm->TabelasNaOrdemDeAbertura();
    const int failed = int(order.indexOf(dm->pTableComposicoes));
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(opened.contains(order[i]->objectName()), i < failed) << order[i]->objectName().toStdString();
    EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
    ASSERT_NE(Application(), nullptr);
    EXPECT_TRUE(Application()->Terminated());
}

TEST_F(DataModuleTest, TheExamTableShowsOnlyPhysicalEvaluationsOfTheCurrentPerson)
{
    create();
    delete pDataModule;
    pDataModule = nullptr;
    rawSql(QStringLiteral(
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-02');"
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (2, 'Bia', '1991-01-02');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (3, 'Avaliação Física', 1);"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (1, 'Avaliação Física', 1);"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (2, 'Composição Corporal', 1);"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (4, 'Avaliação Física', 2);"
        // The old exams were converted before (the safety copy says so): exam 2 stays as it is.
        "CREATE TABLE AvaliacoesANTESCONVERSAO (NumeroExame INTEGER);"));
    create()->AbreTabelas();
    TTable* exames = pDataModule->pTableExames;
    QList<int> seen;
    for (exames->First(); !exames->Eof(); exames->Next())
        seen << exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    EXPECT_EQ(seen, (QList<int>{1, 3}));
    pDataModule->pTableAvaliados->Next();
    EXPECT_EQ(exames->RecordCount(), 1);
    EXPECT_EQ(exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 4);
}

TEST_F(DataModuleTest, AFolderThatIsNotThereIsRefusedWithoutCreatingIt)
{
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), dir.path() + QStringLiteral("/nao/existe"));
    try {
        create();
        FAIL() << "a missing folder must be refused";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Code(), DbiErr::CannotOpen);
    }
    pDataModule = nullptr;
    EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/nao")).exists());
}

TEST_F(DataModuleTest, ADamagedFileIsRefusedAndLeftAsItIs)
{
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(TDatabase::DatabaseFileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray junk(8192, 'x');
    f.write(junk);
    f.close();
    EXPECT_THROW(create(), EDBEngineError);
    pDataModule = nullptr;
    QFile again(f.fileName());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), junk);
}

TEST_F(DataModuleTest, TheComponentsAreWiredAsDeclared)
{
    TpDataModule* dm = create();
    // Data sources whose controls edit only after the program put the dataset into edit state.
    const QStringList semAutoEdit = {
        QStringLiteral("pDataSourceAvaliados"),         QStringLiteral("pDataSourceExames"),
        QStringLiteral("pDataSourceResponsaveis"),      QStringLiteral("pDataSourceUsuario"),
        QStringLiteral("pDataSourceAnamneseEx"),        QStringLiteral("pDataSourceFrases"),
        QStringLiteral("pDataSourceConfigPerimetros"), QStringLiteral("pDataSourceNomePerimetros")};
    for (const TDataSource* s : dm->findChildren<TDataSource*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(s->AutoEdit, !semAutoEdit.contains(s->objectName())) << s->objectName().toStdString();

    // Master/detail links: the person's evaluations, the evaluation's rows, the protocols' stages.
    struct Vinculo
    {
        TTable* detail;
        TDataSource* master;
        const char* masterFields;
        const char* indexFieldNames;
    };
    const Vinculo vinculos[] = {
        {dm->pTableExames, dm->pDataSourceAvaliados, "ID", "NumeroPaciente"},
        {dm->pTableComposicoes, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTablePrescComp, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableDados, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTablePerimetros, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableSomatotipo, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableSomatotipoNotas, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableResistencia, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableFlexSA, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableExameFlex, dm->pDataSourceExames, "NumeroExame", "NumExame"},
        {dm->pTableVisual, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableAnamneseEx, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableVO2Resultados, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableVO2ResEstagios, dm->pDataSourceVO2Resultados, "NumeroExame", "NumeroExame"},
        {dm->pTableZonasTrein, dm->pDataSourceExames, "NumeroExame", "NumeroExame"},
        {dm->pTableEstagiosVO2, dm->pDataSourceProtocolosVO2, "Numero", "NumeroProtocolo"},
        {dm->pTableEstagiosVO2Default, dm->pDataSourceProtocolosVO2Default, "Numero", ""},
    };
    for (const Vinculo& v : vinculos) {
        SCOPED_TRACE(v.detail->objectName().toStdString());
        EXPECT_EQ(v.detail->MasterSource(), v.master);
        EXPECT_EQ(v.detail->MasterFields(), QLatin1String(v.masterFields));
        EXPECT_EQ(v.detail->IndexFieldNames(), QLatin1String(v.indexFieldNames));
    }
    EXPECT_EQ(dm->pTableEstagiosVO2Default->IndexName(), QStringLiteral("ProtocoloNumero"));
    EXPECT_EQ(dm->pTableConfigPerimetros->IndexName(), QStringLiteral("IndiceOrdemPerimetro"));
    EXPECT_EQ(dm->pTableFrases->IndexFieldNames(), QStringLiteral("Grupo;Mnemonico"));

    // Filters as the components carry them: some only hold the text for later.
    struct Filtro
    {
        TTable* table;
        const char* text;
        bool on;
    };
    const Filtro filtros[] = {
        {dm->pTableDados, "Ativa=TRUE", true},
        {dm->pTablePerimetros, "Ativa=TRUE", false},
        {dm->pTableArticulacoes, "Ativa = true", false},
        {dm->pTableFormulas, "", true},
    };
    for (const Filtro& f : filtros) {
        SCOPED_TRACE(f.table->objectName().toStdString());
        EXPECT_EQ(f.table->Filter(), QLatin1String(f.text));
        EXPECT_EQ(f.table->Filtered(), f.on);
    }

    // Only the factory protocols are read-only.
    for (TTable* t : dm->findChildren<TTable*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(t->ReadOnly(), t == dm->pTableProtocolosVO2Default || t == dm->pTableEstagiosVO2Default)
            << t->objectName().toStdString();

    // The joint-angle query writes back through its update object; the posture template is
    // appended field by field onto the evaluation's posture row.
    EXPECT_TRUE(dm->pQueryFlex->CachedUpdates());
    EXPECT_EQ(dm->pQueryFlex->UpdateObject(), dm->pUpdateQueryFlex);
    EXPECT_EQ(dm->pBatchMoveVisual->Source, dm->pTableProtocoloVisual);
    EXPECT_EQ(dm->pBatchMoveVisual->Destination, dm->pTableVisual);
    EXPECT_EQ(dm->pBatchMoveVisual->Mode, TBatchMode::batAppend);
    EXPECT_EQ(dm->pBatchMoveVisual->Mappings.size(), 69);
    const auto declara = [](const TTable* t, const QString& name) {
        const QList<TFieldDef>& fields = t->DeclaredFields();
        return std::any_of(fields.cbegin(), fields.cend(), [&name](const TFieldDef& f) { return f.Name == name; });
    };
    for (const QString& m : dm->pBatchMoveVisual->Mappings) {
        EXPECT_TRUE(declara(dm->pTableProtocoloVisual, m)) << m.toStdString();
        EXPECT_TRUE(declara(dm->pTableVisual, m)) << m.toStdString();
    }
}

TEST_F(DataModuleTest, LeftoverMemoFilesGoOnlyFromTheProgramsOwnFolder)
{
    const QString work = TpDataModule::PastaDeTrabalho();
    ASSERT_NE(QDir(work), QDir(folder));
    TempDir cwd;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    QDir().mkpath(work);
    const auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("x");
    };
    touch(QDir(work).filePath(QStringLiteral("velho.mb")));
    touch(QDir(work).filePath(QStringLiteral("fica.txt")));
    touch(QDir(folder).filePath(QStringLiteral("tabela.mb")));
    touch(cwd.file(QStringLiteral("alheio.mb")));
    create();
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFileInfo::exists(QDir(work).filePath(QStringLiteral("velho.mb"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(work).filePath(QStringLiteral("fica.txt"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("tabela.mb"))));
    EXPECT_TRUE(QFileInfo::exists(cwd.file(QStringLiteral("alheio.mb"))));
}

} // namespace

namespace {

TEST_F(DataModuleTest, TheSchemaChecksTheDatabaseItCreated)
{
    create();
    EXPECT_EQ(VerificaEstrutura(pDataModule->pDatabaseKelvano), QStringList());
    delete pDataModule;
    pDataModule = nullptr;

    // Reopened, still the same; then damaged by another tool, the differences are named.
    rawSql(QStringLiteral("ALTER TABLE Resistencia DROP COLUMN Abdominal;"
                          "DROP INDEX \"Avaliados$NomeDataNasc\";"
                          "ALTER TABLE Usuario ADD COLUMN Extra TEXT;"));
    create();
    const QStringList d = VerificaEstrutura(pDataModule->pDatabaseKelvano);
    EXPECT_EQ(d.size(), 3) << d.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Resistencia.db: field Abdominal is missing")));
    EXPECT_TRUE(d.contains(QStringLiteral("Avaliados.DB: index NomeDataNasc is missing")));
    EXPECT_TRUE(d.contains(QStringLiteral("Usuario.DB: field Extra is not declared")));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Installation by workstations that share the folder

namespace {

// What keeps the database of a folder from being the whole installation database, read with
// plain SQLite beside the program; empty when nothing does.
QString faltaNaBase(const QString& pasta)
{
    const QString arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName());
    if (!QFileInfo::exists(arquivo))
        return QStringLiteral("no database");
    if (QFileInfo(arquivo).size() == 0)
        return QStringLiteral("an empty database file");
    // Read-write, as a workstation opens it: a write cut short is rolled back first.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open the database");
    }
    sqlite3_busy_timeout(db, 5000);
    auto linhas = [db](const QString& tabela) -> int {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(TTableDef::SqlNameOf(tabela)).toUtf8();
        int n = -1;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    QStringList falta;
    for (const TTableDef& def : KelvanoTables())
        if (linhas(def.TableName) < 0)
            falta << def.TableName + QStringLiteral(" is missing");
    QMap<QString, int> esperadas; // a table may come in several entries
    for (const TInstallRows& rows : KelvanoInstallRows())
        esperadas[rows.TableName] += int(rows.Rows.size());
    for (auto it = esperadas.constBegin(); it != esperadas.constEnd(); ++it) {
        const int n = linhas(it.key());
        // A start adds rows of its own to some of them (the built-in parameters).
        if (n >= 0 && n < it.value())
            falta << QStringLiteral("%1 has %2 rows, not %3").arg(it.key()).arg(n).arg(it.value());
    }
    sqlite3_close(db);
    return falta.join(QLatin1Char('\n'));
}

// Every database file under the folder, the one in place and any built aside.
QStringList basesNaPasta(const QString& pasta)
{
    QStringList out;
    QDirIterator it(pasta, {QStringLiteral("*.sqlite3*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(pasta).relativeFilePath(it.next());
    out.sort();
    return out;
}

class InstalacaoTest : public DataModuleTest
{
protected:
    // One more workstation (InicioWorker) on the folder, with settings and data of its own,
    // started and waiting for the word to start.
    std::unique_ptr<QProcess> estacao(const QString& pasta)
    {
        return IniciaEstacao(QStringLiteral(KELVANO_INICIO_WORKER), pasta,
                             dir.path() + QStringLiteral("/estacao%1").arg(++estacoes));
    }
    static void vai(QProcess& p)
    {
        p.write("go\n");
        EXPECT_TRUE(p.waitForBytesWritten(30000));
    }
    // Waits for a workstation started with vai: true when it started as it should.
    static bool iniciou(QProcess& p)
    {
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "the workstation did not finish its start";
            p.kill();
            p.waitForFinished();
            return false;
        }
        const QByteArray saida = p.readAllStandardOutput();
        const QByteArray erros = p.readAllStandardError();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
        EXPECT_TRUE(saida.contains("started")) << saida.toStdString() << erros.toStdString();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && saida.contains("started");
    }

    int estacoes = 0;
};

TEST_F(InstalacaoTest, FourWorkstationsStartingAtOnceOnAnEmptyFolderAllGetOneWholeDatabase)
{
    for (int rodada = 1; rodada <= 12; ++rodada) {
        SCOPED_TRACE(testing::Message() << "round " << rodada);
        const QString pasta = dir.path() + QStringLiteral("/compartilhada%1").arg(rodada);
        QDir().mkpath(pasta);
        std::unique_ptr<QProcess> quatro[4];
        for (auto& p : quatro)
            p = estacao(pasta);
        // All four are up before any starts, so their starts overlap.
        for (auto& p : quatro)
            vai(*p);
        for (auto& p : quatro)
            EXPECT_TRUE(iniciou(*p));
        EXPECT_EQ(faltaNaBase(pasta).toStdString(), "");
        EXPECT_EQ(basesNaPasta(pasta).join(QLatin1Char(' ')).toStdString(), TDatabase::DatabaseFileName().toStdString());
    }
}

TEST_F(InstalacaoTest, AFirstStartKilledAtAnyMomentLeavesNoBrokenDatabaseAndTheNextStartWorks)
{
    // How long a whole first start takes here, so that the kills fall all over it.
    const QString ensaio = dir.path() + QStringLiteral("/ensaio");
    QDir().mkpath(ensaio);
    auto primeiro = estacao(ensaio);
    QElapsedTimer relogio;
    relogio.start();
    vai(*primeiro);
    ASSERT_TRUE(iniciou(*primeiro));
    const int duracaoMs = int(relogio.elapsed());

    const unsigned semente = std::random_device{}();
    std::mt19937 sorteio(semente);
    std::uniform_int_distribution<int> momento(0, duracaoMs);
    for (int rodada = 1; rodada <= 20; ++rodada) {
        const int aposMs = momento(sorteio);
        SCOPED_TRACE(testing::Message() << "round " << rodada << ", killed " << aposMs << " ms into a start of "
                                        << duracaoMs << " ms (seed " << semente << ")");
        const QString pasta = dir.path() + QStringLiteral("/morta%1").arg(rodada);
        QDir().mkpath(pasta);
        auto morta = estacao(pasta);
        vai(*morta);
        QThread::msleep(aposMs);
        morta->kill();
        ASSERT_TRUE(morta->waitForFinished(30000));
        // Whatever is in place is the whole database, or there is none.
        const QString deixada = faltaNaBase(pasta);
        EXPECT_TRUE(deixada.isEmpty() || deixada == QStringLiteral("no database")) << deixada.toStdString();

        auto seguinte = estacao(pasta);
        vai(*seguinte);
        EXPECT_TRUE(iniciou(*seguinte));
        EXPECT_EQ(faltaNaBase(pasta).toStdString(), "");
        // What the cut-short start was building is gone, and only the database in place is left.
        EXPECT_EQ(basesNaPasta(pasta).join(QLatin1Char(' ')).toStdString(), TDatabase::DatabaseFileName().toStdString());
    }
}

// An empty file under the database's name (a copy cut short, a file made by hand) holds nothing
// to keep: it gets the whole installation, rows included, or stays as it was.
TEST_F(InstalacaoTest, AnEmptyDatabaseFileIsInstalledLikeAMissingOne)
{
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    {
        QFile vazio(arquivo);
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(PrecisaDeInstalacao(folder));
    // Another workstation is installing and does not finish: the empty file stays as it was.
    {
        TravaInstancia outra;
        ASSERT_EQ(outra.Travar(TravaDeInstalacao(folder)), TravaInstancia::Resultado::Travado);
        EXPECT_THROW(InstalaBaseDeDados(folder, 300), EDBEngineError);
        EXPECT_EQ(QFileInfo(arquivo).size(), 0);
    }
    MessageRecorder mensagens;
    create()->AbreTabelas();
    EXPECT_TRUE(mensagens.records().isEmpty()) << mensagens.last().text.toStdString();
    EXPECT_EQ(faltaNaBase(folder).toStdString(), "");
    EXPECT_FALSE(PrecisaDeInstalacao(folder));
    EXPECT_EQ(basesNaPasta(folder).join(QLatin1Char(' ')).toStdString(), TDatabase::DatabaseFileName().toStdString());
}

// An empty file whose journal is still beside it is a write cut short: it is played back, never
// laid over.
TEST_F(InstalacaoTest, AnEmptyFileWithAJournalBesideItIsNotInstalledOver)
{
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    for (const QString& f : {arquivo, arquivo + QStringLiteral("-journal")}) {
        QFile vazio(f);
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(PrecisaDeInstalacao(folder));
    QFile::remove(arquivo + QStringLiteral("-journal"));
    EXPECT_TRUE(PrecisaDeInstalacao(folder));
    QFile::remove(arquivo);
    EXPECT_TRUE(PrecisaDeInstalacao(folder));
}

// Another program's database under the database's name is refused as one that is not this
// program's, and not a byte of it changes: no table of this program is laid into it.
TEST_F(InstalacaoTest, AnotherProgramsDatabaseIsReportedAndLeftAsItWas)
{
    const QString arquivo = QDir(folder).filePath(TDatabase::DatabaseFileName());
    const QStringList alheias = {
        QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT); INSERT INTO clientes VALUES (1, 'Rui');"),
        // No table at all: a database file, but nothing of this program's.
        QStringLiteral("PRAGMA user_version = 7;"),
    };
    for (const QString& alheia : alheias) {
        SCOPED_TRACE(alheia.toStdString());
        QFile::remove(arquivo);
        {
            // Made as the other program makes it.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, alheia.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        ASSERT_FALSE(antes.isEmpty());
        ASSERT_FALSE(PrecisaDeInstalacao(folder));
        try {
            create();
            ADD_FAILURE() << "another program's database was taken";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Code(), DbiErr::NotADatabase);
            TIvDictionary portugues(QStringLiteral("kelvano"));
            EXPECT_EQ(DescreveFalhaDaBase(e, folder, portugues),
                      QStringLiteral("O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n") +
                          QDir::toNativeSeparators(arquivo));
        }
        pDataModule = nullptr;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
        EXPECT_EQ(basesNaPasta(folder).join(QLatin1Char(' ')).toStdString(), TDatabase::DatabaseFileName().toStdString());
    }
}

// The rows that name things for the user are installed in the language chosen at the first
// start; the words the program compares stay as they are.
TEST_F(InstalacaoTest, NamedRowsAreInstalledInTheChosenLanguage)
{
    const struct
    {
        const char* consulta;
        const char* portugues;
        const char* ingles;
    } casos[] = {
        {"SELECT NomeG1 || '|' || NomeG2 || '|' || NomeG3 || '|' || NomeG4 FROM ProtocoloVisual",
         "Anterior|Lateral Esquerda|Posterior|Lateral Direita", "Front|Left Side|Back|Right Side"},
        {"SELECT Defeito1G1 || '|' || Defeito15G2 || '|' || Defeito9G3 || '|' || Defeito1G4 FROM ProtocoloVisual",
         "Cabeça inclinada para a direita|Corpo projetado para trás|Escoliose torácica convexa à direita|Cabeça anteriorizada",
         "Head tilted to the right|Body leaning backward|Thoracic scoliosis convex to the right|Forward head"},
        {"SELECT Perimetro1 || '|' || Perimetro14 || '|' || Perimetro20 FROM NomePerimetros", "Pescoço|Tornozelo|Não Utilizado",
         "Neck|Ankle|Not Used"},
        // A new evaluation takes its circumferences and their chart names from the sites.
        {"SELECT group_concat(Nome, '|') FROM (SELECT Nome FROM ConfiguraPerimetros WHERE Ordem IN (1, 14) ORDER BY Ordem)",
         "Pescoço|Tornozelo", "Neck|Ankle"},
        {"SELECT group_concat(Nome, '|') FROM (SELECT Nome FROM NiveisClass ORDER BY Numero)",
         "Muito Fraco|Fraco|Regular|Bom|Muito Bom|Excelente", "Very Poor|Poor|Fair|Good|Very Good|Excellent"},
        {"SELECT Nome FROM Articulacoes WHERE Codigo = 'lFLEX1l'", "Ombro - flexão", "Shoulder - flexion"},
        {"SELECT Nome FROM Articulacoes WHERE Codigo = 'lFLEX19l'", "Tornozelo - flexão plantar", "Ankle - plantar flexion"},
        {"SELECT group_concat(DISTINCT Tipo) FROM (SELECT Tipo FROM ProtocolosTE ORDER BY Tipo DESC)", "Submáximo,Máximo",
         "Submaximal,Maximal"},
        {"SELECT group_concat(DISTINCT Tipo) FROM (SELECT Tipo FROM ProtocolosTEDef ORDER BY Tipo DESC)", "Submáximo,Máximo",
         "Submaximal,Maximal"},
        // Compared by the program: the same in either language.
        {"SELECT group_concat(DISTINCT Ergometro) FROM (SELECT Ergometro FROM ProtocolosTE ORDER BY Ergometro)", "Bicicleta,Esteira",
         "Bicicleta,Esteira"},
        {"SELECT Sexo FROM FormulasG WHERE Nome LIKE 'Faulkner%'", "Ambos", "Ambos"},
    };
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        const QString pasta = dir.path() + QStringLiteral("/idioma%1").arg(idioma);
        ASSERT_TRUE(QDir().mkpath(pasta));
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), pasta);
        pDataModule = new TpDataModule(nullptr, idioma);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.consulta);
            const QStringList linha = RegistrosDiretos(pasta, QString::fromUtf8(c.consulta)).value(0);
            EXPECT_EQ(linha.value(0), QString::fromUtf8(idioma == 1 ? c.ingles : c.portugues));
        }
        delete pDataModule;
        pDataModule = nullptr;
    }
}

TEST_F(InstalacaoTest, AnotherWorkstationInstallingIsWaitedForUntilTheLimitThenBusyIsRaised)
{
    TravaInstancia outra; // another workstation in the middle of installing
    ASSERT_EQ(outra.Travar(TravaDeInstalacao(folder)), TravaInstancia::Resultado::Travado);
    try {
        InstalaBaseDeDados(folder, 300);
        ADD_FAILURE() << "the installation did not wait for the other one";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Code(), DbiErr::Locked);
        EXPECT_TRUE(BaseEmUso(e));
    }
    EXPECT_EQ(basesNaPasta(folder).join(QLatin1Char(' ')).toStdString(), "");

    // Once the other lets go without having installed, this one installs.
    outra.Destravar();
    InstalaBaseDeDados(folder, 300);
    EXPECT_EQ(faltaNaBase(folder).toStdString(), "");
    EXPECT_EQ(basesNaPasta(folder).join(QLatin1Char(' ')).toStdString(), TDatabase::DatabaseFileName().toStdString());
}

} // namespace

