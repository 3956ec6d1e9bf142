// Tables: index order, key search, case-insensitive Portuguese keys, several datasets on one
// table, the file as other SQLite tools see it, and the connection (alias, transactions, locks).
#include "DbFixture.h"
#include "Restructure.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class TableTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas(true);
        fillPessoas();
    }
    static int codigo(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
};

// Runs the sqlite3 command-line shell on the database file; empty optional when it is missing.
std::optional<QString> shell(const QString& file, const QString& sqlText, int* exitCode = nullptr)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(exe, {QStringLiteral("-batch"), file, sqlText});
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// --- Index order and key search ------------------------------------------------------------

TEST_F(TableTest, IndexNameAndIndexFieldNamesGiveTheOrder)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    const struct
    {
        const char* indexName;
        const char* indexFields;
        QStringList codes;
    } cases[] = {
        {"", "", {"1", "2", "3", "4", "5"}},
        // Accents order with their base letter, case ignored: ana Bruno Carlos Débora Éder.
        {"ByNome", "", {"2", "3", "1", "5", "4"}},
        {"ByIdade", "", {"3", "2", "5", "4", "1"}}, // null first, then by rowid on ties
        {"", "Idade;Codigo", {"3", "2", "5", "4", "1"}},
        {"", "Nome", {"2", "3", "1", "5", "4"}}, // the CI index that starts with Nome
        {"", "Peso", {"1", "2", "3", "4", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.indexName) + "|" + c.indexFields);
        if (*c.indexFields)
            t->SetIndexFieldNames(QString::fromLatin1(c.indexFields));
        else
            t->SetIndexName(QString::fromLatin1(c.indexName));
        EXPECT_EQ(column(t, QStringLiteral("Codigo")), c.codes);
    }
}

TEST_F(TableTest, SwitchingIndexKeepsTheCurrentRow)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    t->SetRecNo(4); // Éder
    t->SetIndexName(QStringLiteral("ByNome"));
    EXPECT_EQ(codigo(t), 4);
    EXPECT_EQ(t->RecNo(), 5);
}

TEST_F(TableTest, UnknownIndexNameIsNamedInTheError)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    const auto e = Caught<EDBEngineError>([&] { t->SetIndexName(QStringLiteral("PorAltura")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::IndexNotFound);
    EXPECT_TRUE(e->Message().contains(QStringLiteral("PorAltura")));
    EXPECT_EQ(t->IndexName(), QStringLiteral("ByNome")); // the old order stays
    EXPECT_EQ(column(t, QStringLiteral("Codigo")).first(), QStringLiteral("2"));

    TTable* closed = table(QStringLiteral("Pessoas.DB"));
    closed->SetIndexName(QStringLiteral("Nenhum"));
    const auto onOpen = Caught<EDBEngineError>([&] { closed->Open(); });
    ASSERT_TRUE(onOpen);
    EXPECT_TRUE(onOpen->Message().contains(QStringLiteral("Nenhum")));
    EXPECT_FALSE(closed->Active());
}

// Rows are read a run at a time in the order shown. After a switch of order, to a key of more
// fields, of fewer or of as many, moving through the rows either way shows them in the new order
// and still reads them in runs that follow it, not one by one.
TEST_F(TableTest, RunsOfRowsFollowTheOrderInUse)
{
    sql::ExecSql(db().Handle(), QStringLiteral("DELETE FROM Pessoas"));
    // Code, name and age orders all differ; names are unique, ages repeat.
    db().Atomically([&] {
        for (int i = 1; i <= 600; ++i)
            sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Pessoas (Codigo, Nome, Idade) VALUES (%1, 'N%2', %3)")
                                            .arg(i)
                                            .arg(i * 7 % 600, 3, 10, QLatin1Char('0'))
                                            .arg(i % 37));
    });
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    const struct
    {
        const char* indexName;
        const char* indexFields;
        const char* sqlOrder;
    } orders[] = {
        {"", "", "Codigo"},
        {"", "Idade;Nome", "Idade, Nome"},
        {"ByNome", "", "Nome"},
        {"ByIdade", "", "Idade, _id"},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(std::string(o.indexName) + "|" + o.indexFields);
        if (*o.indexFields)
            t->SetIndexFieldNames(QString::fromLatin1(o.indexFields));
        else
            t->SetIndexName(QString::fromLatin1(o.indexName));
        const QStringList expected =
            scalar(QStringLiteral("SELECT group_concat(Codigo) FROM (SELECT Codigo FROM Pessoas ORDER BY %1)").arg(QLatin1String(o.sqlOrder)))
                .toString()
                .split(QLatin1Char(','));
        for (const bool back : {false, true}) {
            SCOPED_TRACE(back ? "back" : "onwards");
            StatementLog log(db());
            QStringList seen;
            back ? t->Last() : t->First();
            while (!(back ? t->Bof() : t->Eof())) {
                seen << QString::number(codigo(t));
                back ? t->Prior() : t->Next();
            }
            if (back)
                std::reverse(seen.begin(), seen.end());
            EXPECT_EQ(seen, expected);
            EXPECT_LT(log.texts().size(), 20);
        }
    }
}

TEST_F(TableTest, SetKeyGotoKeyAndFindNearest)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    t->Last();
    t->SetKey();
    EXPECT_EQ(t->State(), TDataSetState::dsSetKey);
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("BRUNO"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("BRUNO")); // reads the key buffer
    EXPECT_TRUE(t->GotoKey());
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(codigo(t), 3);
    EXPECT_FALSE(t->Eof()); // found after Last: the loop from here must still run
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Bruno"));

    t->SetKey();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Zeca"));
    EXPECT_FALSE(t->GotoKey());
    EXPECT_EQ(codigo(t), 3); // no move

    const struct
    {
        const char16_t* key;
        int codigo;
    } nearest[] = {{u"b", 3}, {u"C", 1}, {u"Carlosa", 5}, {u"DEBORA", 5}, {u"éder", 4}, {u"a", 2}};
    for (const auto& n : nearest) {
        SCOPED_TRACE(QString::fromUtf16(n.key).toStdString());
        t->FindNearest({QString::fromUtf16(n.key)});
        EXPECT_EQ(codigo(t), n.codigo);
    }
    EXPECT_TRUE(t->FindKey({QStringLiteral("ANA")}));
    EXPECT_EQ(codigo(t), 2);

    t->SetKey();
    t->Cancel();
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(codigo(t), 2);
}

TEST_F(TableTest, FindKeyOnTheNumericIndex)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByIdade"));
    EXPECT_TRUE(t->FindKey({25}));
    EXPECT_EQ(codigo(t), 2); // the first of the equal keys
    t->FindNearest({32});
    EXPECT_EQ(codigo(t), 1);
    EXPECT_FALSE(t->Eof());
    // Past the last key: the last row, at the end.
    t->FindNearest({1000});
    EXPECT_TRUE(t->Eof());
    t->Last();
    const int last = codigo(t);
    t->FindNearest({1000});
    EXPECT_EQ(codigo(t), last);
}

// --- Case-insensitive Portuguese keys --------------------------------------------------------

TEST_F(TableTest, CaseInsensitiveUniqueIndexViolationNamesTheIndex)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    const struct
    {
        const char16_t* nome;
        bool violates;
    } cases[] = {{u"ÉDER", true}, {u"éder", true}, {u"Eder", false}, {u"ANA", true}, {u"Ána", false}};
    int codigo = 100;
    for (const auto& c : cases) {
        const QString nome = QString::fromUtf16(c.nome);
        SCOPED_TRACE(nome.toStdString());
        t->Append();
        t->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(++codigo);
        t->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        if (!c.violates) {
            t->Post();
            continue;
        }
        const auto e = Caught<EDBEngineError>([&] { t->Post(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
        EXPECT_EQ(e->IndexName(), QStringLiteral("ByNome"));
        EXPECT_EQ(t->State(), TDataSetState::dsInsert);
        t->Cancel();
    }
    // The primary index is named "" in a violation.
    t->Append();
    t->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(1);
    const auto e = Caught<EDBEngineError>([&] { t->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
    EXPECT_TRUE(e->IndexName().isEmpty());
    t->Cancel();

    // An edit that makes a name collide is refused the same way.
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {3}));
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("CARLOS"));
    const auto onEdit = Caught<EDBEngineError>([&] { t->Post(); });
    ASSERT_TRUE(onEdit);
    EXPECT_EQ(onEdit->IndexName(), QStringLiteral("ByNome"));
    t->Cancel();
}

TEST_F(TableTest, FileStaysUsableByTheSqliteShell)
{
    int rc = -1;
    const auto names = shell(databaseFile(), QStringLiteral("SELECT Nome FROM Pessoas ORDER BY Codigo;"), &rc);
    if (!names)
        GTEST_SKIP() << "sqlite3 shell not installed";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(*names, QStringLiteral("Carlos\nana\nBruno\nÉder\nDébora"));
    // The schema uses no collation or function the shell lacks.
    EXPECT_EQ(*shell(databaseFile(), QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    shell(databaseFile(), QStringLiteral("INSERT INTO Pessoas (Codigo, Nome, Idade) VALUES (6, 'Cássio', 50);"), &rc);
    EXPECT_EQ(rc, 0);

    // A row the shell added is read by the layer, in its place in the case-insensitive order,
    // and its name counts in the unique index.
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    EXPECT_EQ(column(t, QStringLiteral("Nome")),
              (QStringList{"ana", "Bruno", "Carlos", "Cássio", "Débora", "Éder"}));
    EXPECT_TRUE(t->FindKey({QStringLiteral("CÁSSIO")}));
    EXPECT_EQ(codigo(t), 6);
    t->Append();
    t->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(7);
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("cássio"));
    EXPECT_THROW(t->Post(), EDBEngineError);
    t->Cancel();
}

TEST_F(TableTest, RawConnectionReadsTypedColumns)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databaseFile().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT typeof(Codigo), typeof(Nome), typeof(Peso), typeof(Idade) FROM Pessoas WHERE Codigo = 1", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "text");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "real");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), "integer");
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Pessoas (Codigo, Nome) VALUES (9, 'Ivo')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    EXPECT_EQ(t->RecordCount(), 6);
}

// --- Several datasets on one table ---------------------------------------------------------

TEST_F(TableTest, DatasetsOnOneTableSeeEachOthersPosts)
{
    TTable* a = openTable(QStringLiteral("Pessoas.DB"));
    TTable* b = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    b->SetRecNo(3); // Carlos
    appendRow(a, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Abel")}});
    EXPECT_EQ(b->RecordCount(), 6);
    EXPECT_EQ(codigo(b), 1); // b stays on its row
    a->First();
    a->Edit();
    a->FieldByName(QStringLiteral("Idade"))->SetAsInteger(44);
    a->Post();
    EXPECT_EQ(b->FieldByName(QStringLiteral("Idade"))->AsInteger(), 44);
    a->Delete();
    EXPECT_EQ(b->RecordCount(), 5);
}

TEST_F(TableTest, BookmarksAreValidAcrossDatasets)
{
    TTable* a = openTable(QStringLiteral("Pessoas.DB"));
    TTable* b = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    a->SetRecNo(4);
    const TBookmark mark = a->GetBookmark();
    EXPECT_TRUE(b->BookmarkValid(mark));
    b->GotoBookmark(mark);
    EXPECT_EQ(codigo(b), 4);
    b->SetFilter(QStringLiteral("Codigo <> 4"));
    b->SetFiltered(true);
    EXPECT_FALSE(b->BookmarkValid(mark));
    EXPECT_THROW(b->GotoBookmark(mark), EDatabaseError);
    EXPECT_FALSE(b->BookmarkValid(0));
}

TEST_F(TableTest, PostWritesOnlyTheChangedColumns)
{
    TTable* a = openTable(QStringLiteral("Pessoas.DB"));
    TTable* b = openTable(QStringLiteral("Pessoas.DB"));
    a->Edit();
    b->Edit();
    a->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carla"));
    b->FieldByName(QStringLiteral("Peso"))->SetAsFloat(77.25);
    a->Post();
    b->Post(); // b's buffer still holds the old name, which must not be written back
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome || ' ' || Peso FROM Pessoas WHERE Codigo = 1")).toString(),
              QStringLiteral("Carla 77.25"));
    EXPECT_EQ(a->FieldByName(QStringLiteral("Peso"))->AsFloat(), 77.25);
    EXPECT_EQ(b->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Carla"));
}

// Inserts and updates of different sets of columns on one table each write exactly theirs, while
// another workstation writes the same rows; after the table is closed, given another layout and
// opened again, the same sets of positions write the new layout's columns.
TEST_F(TableTest, EachWriteWritesExactlyItsColumnsOfTheLayoutInUse)
{
    createTable(QStringLiteral("Fichas.DB"),
                {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("A"), QStringLiteral("A10")),
                 TFieldDef::Make(QStringLiteral("B"), QStringLiteral("A10")), TFieldDef::Make(QStringLiteral("C"), QStringLiteral("I"))},
                {TIndexDef::PrimaryKey({QStringLiteral("ID")})});
    TTable* t = openTable(QStringLiteral("Fichas.DB"));
    const auto stored = [&](const QStringList& columns) {
        QStringList shown;
        for (const QString& c : columns)
            shown << QStringLiteral("ifnull(%1, '-')").arg(c);
        return scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT %1 AS r FROM Fichas ORDER BY ID)")
                          .arg(shown.join(QStringLiteral(" || ' ' || "))))
            .toString();
    };
    const auto edit = [&](int id, const FieldValues& values) {
        ASSERT_TRUE(t->Locate(QStringLiteral("ID"), {id}));
        t->Edit();
        for (const auto& [name, value] : values)
            t->FieldByName(name)->SetValue(value);
        t->Post();
    };
    appendRow(t, {{QStringLiteral("ID"), 1}, {QStringLiteral("A"), QStringLiteral("a1")}});
    appendRow(t, {{QStringLiteral("ID"), 2}, {QStringLiteral("B"), QStringLiteral("b2")}});
    appendRow(t, {{QStringLiteral("ID"), 3}, {QStringLiteral("A"), QStringLiteral("a3")}, {QStringLiteral("C"), 3}});
    appendRow(t, {{QStringLiteral("ID"), 4}, {QStringLiteral("C"), 4}});
    const QStringList layout{"ID", "A", "B", "C"};
    EXPECT_EQ(stored(layout), QStringLiteral("1 a1 - -;2 - b2 -;3 a3 - 3;4 - - 4"));
    edit(1, {{QStringLiteral("B"), QStringLiteral("b1")}});
    ASSERT_EQ(otherTool(QStringLiteral("UPDATE Fichas SET C = 40, B = 'x' WHERE ID IN (1, 4)")), SQLITE_OK);
    edit(2, {{QStringLiteral("A"), QStringLiteral("a2")}, {QStringLiteral("C"), 20}});
    edit(4, {{QStringLiteral("A"), QStringLiteral("a4")}});
    edit(3, {{QStringLiteral("C"), 30}});
    edit(1, {{QStringLiteral("A"), QStringLiteral("A1")}});
    EXPECT_EQ(stored(layout), QStringLiteral("1 A1 x 40;2 a2 b2 20;3 a3 - 30;4 a4 x 40"));

    // B out, Novo in at its place: the positions written before now name other columns.
    t->Close();
    RestructureTable(&db(), QStringLiteral("Fichas.DB"),
                     {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("Novo"), QStringLiteral("A10")),
                      TFieldDef::Make(QStringLiteral("A"), QStringLiteral("A10")), TFieldDef::Make(QStringLiteral("C"), QStringLiteral("I"))});
    t->Open();
    appendRow(t, {{QStringLiteral("ID"), 5}, {QStringLiteral("Novo"), QStringLiteral("n5")}});
    appendRow(t, {{QStringLiteral("ID"), 6}, {QStringLiteral("A"), QStringLiteral("a6")}});
    edit(2, {{QStringLiteral("Novo"), QStringLiteral("n2")}});
    edit(3, {{QStringLiteral("A"), QStringLiteral("A3")}, {QStringLiteral("C"), 33}});
    EXPECT_EQ(stored({"ID", "Novo", "A", "C"}), QStringLiteral("1 - A1 40;2 n2 a2 20;3 - A3 33;4 - a4 40;5 n5 - -;6 - a6 -"));

    // The same dataset pointed at another table of the same layout writes to that one.
    t->Close();
    ASSERT_EQ(otherTool(QStringLiteral("CREATE TABLE Outras AS SELECT * FROM Fichas WHERE 0")), SQLITE_OK);
    t->SetTableName(QStringLiteral("Outras.DB"));
    t->Open();
    appendRow(t, {{QStringLiteral("ID"), 7}, {QStringLiteral("A"), QStringLiteral("a7")}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ID || A) FROM Outras")).toString(), QStringLiteral("7a7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Fichas WHERE ID = 7")).toInt(), 0);
}

TEST_F(TableTest, ReadOnlyDatasetRefusesEveryChange)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    t->SetReadOnly(true);
    EXPECT_FALSE(t->CanModify());
    EXPECT_THROW(t->Edit(), EDatabaseError);
    EXPECT_THROW(t->Insert(), EDatabaseError);
    EXPECT_THROW(t->Append(), EDatabaseError);
    EXPECT_THROW(t->Delete(), EDatabaseError);
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

TEST_F(TableTest, DeclaredSubsetOfFields)
{
    TTable* t = table(QStringLiteral("Pessoas.DB"));
    t->SetFieldDefs({TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20")).label(QStringLiteral("Nome completo")),
                     TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I"))});
    t->Open();
    ASSERT_EQ(t->FieldCount(), 2);
    EXPECT_EQ(t->Fields()[0]->FieldName(), QStringLiteral("Nome"));
    EXPECT_EQ(t->Fields()[0]->DisplayLabel(), QStringLiteral("Nome completo"));
    EXPECT_EQ(t->FindField(QStringLiteral("Idade")), nullptr);
    EXPECT_THROW(t->FieldByName(QStringLiteral("Idade")), EDatabaseError);
    EXPECT_EQ(t->FindField(QStringLiteral("codigo")), t->Fields()[1]);
    appendRow(t, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Ivo")}});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 6")).isNull());
    // The undeclared columns of an edited row are left as they were.
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {1}));
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carlo"));
    t->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 1")).toInt(), 40);
    EXPECT_THROW(t->SetFieldDefs({}), EDatabaseError); // only while closed
}

TEST_F(TableTest, DeclaredFieldMustMatchTheStoredOne)
{
    const struct
    {
        const char* name;
        const char* type;
        int code;
    } cases[] = {
        {"Nome", "A30", DbiErr::FieldMismatch},
        {"Idade", "N", DbiErr::FieldMismatch},
        {"Altura", "N", DbiErr::FieldNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTable* t = table(QStringLiteral("Pessoas.DB"));
        t->SetFieldDefs({TFieldDef::Make(QString::fromLatin1(c.name), QString::fromLatin1(c.type))});
        const auto e = Caught<EDBEngineError>([&] { t->Open(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), c.code);
        EXPECT_TRUE(e->Message().contains(QString::fromLatin1(c.name)));
        EXPECT_FALSE(t->Active());
    }
}

TEST_F(TableTest, MissingTableIsReported)
{
    TTable* t = table(QStringLiteral("Nada.DB"));
    const auto e = Caught<EDBEngineError>([&] { t->Open(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::TableNotFound);
    EXPECT_FALSE(t->Active());
    EXPECT_FALSE(t->Exists());
}

TEST_F(TableTest, CreateEmptyAndDeleteTable)
{
    TTable* t = table(QStringLiteral("Novo.DB"));
    TTableDef def;
    def.Fields = {TFieldDef::Make(QStringLiteral("Id"), QStringLiteral("+")), TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A10"))};
    def.Indexes = {TIndexDef::PrimaryKey({QStringLiteral("Id")}),
                   TIndexDef::Secondary(QStringLiteral("ByTexto"), {QStringLiteral("Texto")}, false, true)};
    t->SetTableDef(def);
    t->CreateTable();
    EXPECT_TRUE(t->Exists());
    const TTableDef stored = t->StoredDef();
    ASSERT_EQ(stored.Fields.size(), 2);
    EXPECT_TRUE(stored.Fields[0].sameStorage(def.Fields[0]));
    EXPECT_TRUE(stored.Fields[1].sameStorage(def.Fields[1]));
    ASSERT_TRUE(stored.Index(QStringLiteral("ByTexto")));
    EXPECT_TRUE(stored.Index(QStringLiteral("ByTexto"))->CaseInsensitive);

    t->Open();
    appendRow(t, {{QStringLiteral("Texto"), QStringLiteral("a")}});
    appendRow(t, {{QStringLiteral("Texto"), QStringLiteral("b")}});
    EXPECT_EQ(column(t, QStringLiteral("Id")), (QStringList{"1", "2"})); // numbered by the table
    EXPECT_THROW(t->DeleteTable(), EDatabaseError); // only while closed
    t->EmptyTable();
    EXPECT_TRUE(t->IsEmpty());
    t->Close();
    t->DeleteTable();
    EXPECT_FALSE(t->Exists());
    EXPECT_THROW(t->DeleteTable(), EDBEngineError);
}

// --- The connection ------------------------------------------------------------------------

TEST_F(TableTest, ConnectionPragmas)
{
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

// The connection waits for another one's lock with a handler of its own, which the engine's
// busy_timeout pragma does not show: the wait is seen at work instead.
TEST_F(TableTest, TheBusyTimeoutIsTheWaitForAnotherConnectionsLock)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databaseFile().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto trava = [other] { ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); };
    // Lets go a moment later, far within the wait.
    auto soltaLogo = [other] {
        return std::thread([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
    };

    // A new connection waits: nothing has to be set.
    trava();
    std::thread solta = soltaLogo();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
    solta.join();

    // A timeout set on the open connection applies at once: no wait at all...
    db().SetBusyTimeout(0);
    trava();
    const auto e = Caught<EDBEngineError>([&] { rowCount(QStringLiteral("Pessoas")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::Locked);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

    // ... and a wait again.
    db().SetBusyTimeout(5000);
    trava();
    solta = soltaLogo();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
    solta.join();
    sqlite3_close(other);
}

// Two other workstations write one after the other without a break, each keeping the file
// locked for a while (reads included), as a commit does on storage as slow as a network share.
// A reader still gets each of its reads in between, within its wait.
TEST_F(TableTest, AReaderGetsItsTurnBetweenOtherConnectionsWrites)
{
    std::atomic<bool> fim{false};
    std::atomic<int> escritas{0};
    auto escritor = [&](int codigo) {
        sqlite3* w = nullptr;
        if (sqlite3_open_v2(databaseFile().toUtf8().constData(), &w, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        // Takes the lock soon after it is free, as another copy of the program does: tries
        // every 2 ms, for up to 10 s.
        sqlite3_busy_handler(
            w, [](void*, int tentativa) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return tentativa < 5000 ? 1 : 0;
            },
            nullptr);
        const QByteArray muda = QStringLiteral("UPDATE Pessoas SET Peso = coalesce(Peso, 0) + 1 WHERE Codigo = %1").arg(codigo).toUtf8();
        while (!fim) {
            if (sqlite3_exec(w, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                continue;
            sqlite3_exec(w, muda.constData(), nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (sqlite3_exec(w, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++escritas;
            else
                sqlite3_exec(w, "ROLLBACK", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        sqlite3_close(w);
    };
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    db().SetBusyTimeout(3000);
    std::thread a(escritor, 1);
    std::thread b(escritor, 2);
    while (escritas < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // Reads with a moment between them, as a program that does something with what it read.
    const int antes = escritas;
    int lidas = 0;
    QString falha;
    for (int i = 0; i < 30 && falha.isEmpty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        try {
            t->Refresh();
            ASSERT_EQ(t->RecordCount(), 5);
            ++lidas;
        } catch (const EDBEngineError& e) {
            falha = e.Message();
        }
    }
    const int durante = escritas - antes;
    fim = true;
    a.join();
    b.join();
    EXPECT_EQ(lidas, 30) << falha.toStdString();
    // The writers kept at it meanwhile: the reads had to find their turns between writes.
    EXPECT_GT(durante, 10);
}

TEST_F(TableTest, AliasIsResolvedThroughTheSettings)
{
    TDatabase::SetAliasPath(QStringLiteral("TESTALIAS"), folder());
    TDatabase other;
    other.SetAliasName(QStringLiteral("TESTALIAS"));
    EXPECT_EQ(other.Directory(), folder());
    other.Open();
    EXPECT_TRUE(other.Connected());
    EXPECT_TRUE(other.TableExists(QStringLiteral("Pessoas.DB")));
    EXPECT_THROW(other.SetAliasName(QStringLiteral("X")), EDatabaseError);
    other.Close();
    EXPECT_TRUE(TDatabase::AliasPath(QStringLiteral("SEMALIAS")).endsWith(QStringLiteral("/Dornvell/iNUSKKelvano")));
}

TEST_F(TableTest, OpeningAFolderWithoutDatabaseFails)
{
    QTemporaryDir empty;
    TDatabase other;
    other.SetDirectory(empty.path());
    const auto e = Caught<EDBEngineError>([&] { other.Open(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::CannotOpen);
    EXPECT_FALSE(other.Connected());

    QFile junk(QDir(empty.path()).filePath(TDatabase::DatabaseFileName()));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const auto damaged = Caught<EDBEngineError>([&] { other.Open(); });
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Code(), DbiErr::NotADatabase);
}

TEST_F(TableTest, DisconnectingClosesEveryDataset)
{
    TTable* a = openTable(QStringLiteral("Pessoas.DB"));
    TQuery* q = query(QStringLiteral("SELECT * FROM Pessoas"));
    q->Open();
    a->Edit();
    a->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Nunca"));
    db().SetConnected(false);
    EXPECT_FALSE(db().Connected());
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(q->Active());
    EXPECT_THROW(a->Open(), EDatabaseError);
    db().SetConnected(true);
    a->Open();
    EXPECT_EQ(a->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Carlos"));
}

TEST_F(TableTest, TransactionCommitAndRollback)
{
    TTable* a = openTable(QStringLiteral("Pessoas.DB"));
    TTable* b = openTable(QStringLiteral("Pessoas.DB"));
    db().StartTransaction();
    EXPECT_TRUE(db().InTransaction());
    EXPECT_THROW(db().StartTransaction(), EDatabaseError);
    appendRow(a, {{QStringLiteral("Codigo"), 6}});
    EXPECT_EQ(b->RecordCount(), 6); // the connection sees its own uncommitted rows
    db().Rollback();
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(a->RecordCount(), 5);
    EXPECT_EQ(b->RecordCount(), 5);
    EXPECT_THROW(db().Commit(), EDatabaseError);

    db().StartTransaction();
    appendRow(a, {{QStringLiteral("Codigo"), 7}});
    db().Commit();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 6);
}

TEST_F(TableTest, LockHeldByAnotherConnectionIsReportedAfterTheWait)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databaseFile().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    db().SetBusyTimeout(50);

    TTable* t = openTable(QStringLiteral("Pessoas.DB")); // reading is still possible
    EXPECT_EQ(t->RecordCount(), 5);
    t->Edit();
    t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(1);
    const auto e = Caught<EDBEngineError>([&] { t->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::Locked);
    EXPECT_TRUE(e->Message().contains(QStringLiteral("locked"))) << e->Message().toStdString();
    EXPECT_EQ(t->State(), TDataSetState::dsEdit); // nothing lost: the post can be tried again

    const auto onStart = Caught<EDBEngineError>([&] { db().StartTransaction(); });
    ASSERT_TRUE(onStart);
    EXPECT_EQ(onStart->Code(), DbiErr::Locked);
    EXPECT_FALSE(db().InTransaction());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    t->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 1")).toInt(), 1);
}

} // namespace
