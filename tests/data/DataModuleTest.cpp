// The data module on a real database in a temporary folder: installation, the opening order,
// the built-in parameters, the next numbers, and a table that fails to open.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "Schema.h"
#include "TempDir.h"
#include "VerificaEstrutura.h"
#include "frmMensagemErro.h"
#include "SqlDireto.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

TEST_F(DataModuleTest, ATableThatFailsToOpenIsReportedAndLeavesTheLaterOnesClosed)
{
    create();
    delete pDataModule;
    pDataModule = nullptr;
    rawSql(QStringLiteral("ALTER TABLE Composicoes DROP COLUMN Laudo"));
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
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (4, 'Avaliação Física', 2);"));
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
