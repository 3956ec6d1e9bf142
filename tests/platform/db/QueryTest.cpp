// Queries with parameters, statements without result, batch moves, and whole-table snapshots.
#include "DbFixture.h"
#include "Restructure.h"

namespace {

class QueryTest : public DbFixture
{
protected:
    // Every test starts from the same five Pessoas rows. Code 1 is Carlos aged 40, 2 ana aged 25,
    // 3 Bruno with no age, 4 Éder aged 31 and 5 Débora aged 25.
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas();
        fillPessoas();
    }
};

TEST_F(QueryTest, ParametersByNameAndByIndex)
{
    TQuery* q = query(QStringLiteral("SELECT Codigo FROM Pessoas WHERE Idade = :Idade OR Codigo = :Cod ORDER BY Codigo"));
    ASSERT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->Params(0).Name, QStringLiteral("Idade"));
    // A name lookup ignores case, so "idade" finds Idade. Idade 25 matches codes 2 and 5, and
    // Codigo 1 adds code 1.
    q->ParamByName(QStringLiteral("idade")).SetAsInteger(25);
    q->Params(1).SetAsInteger(1);
    q->Open();
    EXPECT_EQ(column(q, QStringLiteral("Codigo")), (QStringList{"1", "2", "5"}));
    // An unknown name, and any index outside 0 to ParamCount-1 (including -1), raises
    // EDatabaseError.
    EXPECT_THROW(q->ParamByName(QStringLiteral("Nada")), EDatabaseError);
    EXPECT_THROW(q->Params(2), EDatabaseError);
    EXPECT_THROW(q->Params(-1), EDatabaseError);
}

TEST_F(QueryTest, OneNameUsedTwiceIsOneParameter)
{
    // Both uses of :Lim share one value. Idade >= 25 keeps 1, 2, 4 and 5 (3 has no age), and
    // Codigo <> 25 / 5 drops 5.
    TQuery* q = query(QStringLiteral("SELECT Codigo FROM Pessoas WHERE Idade >= :Lim AND Codigo <> :Lim / 5 ORDER BY Codigo"));
    ASSERT_EQ(q->ParamCount(), 1);
    q->ParamByName(QStringLiteral("Lim")).SetAsInteger(25);
    q->Open();
    EXPECT_EQ(column(q, QStringLiteral("Codigo")), (QStringList{"1", "2", "4"})); // 5 excluded by 25/5
}

TEST_F(QueryTest, TypedParametersAndNulls)
{
    TQuery* upd = query(QStringLiteral("UPDATE Pessoas SET Nascimento = :D WHERE Codigo = :C"));
    upd->ParamByName(QStringLiteral("D")).SetAsDate(QDate(1980, 5, 17));
    upd->ParamByName(QStringLiteral("C")).SetAsInteger(1);
    // The UPDATE changes exactly one row, code 1, which RowsAffected reports.
    upd->ExecSQL();
    EXPECT_EQ(upd->RowsAffected(), 1);

    TQuery* q = query(QStringLiteral("SELECT Codigo, Nascimento, Nome FROM Pessoas WHERE Nascimento = :D OR Nome = :N"));
    q->ParamByName(QStringLiteral("D")).SetAsDate(QDate(1980, 5, 17));
    // Clear makes N null, and Nome = NULL is never true in SQL, so only the date match returns.
    q->ParamByName(QStringLiteral("N")).Clear(); // null matches nothing
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    // The column reads as ftDate with the date the parameter wrote.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Nascimento"))->DataType(), TFieldType::ftDate);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Nascimento"))->AsDate(), QDate(1980, 5, 17));

    // A table opened afterwards reads the same date, so the value ExecSQL stored is in the form a
    // table field reads.
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nascimento"))->AsDate(), QDate(1980, 5, 17));
}

// A parameter nobody gave a value stops the query with its name; null given on purpose runs.
TEST_F(QueryTest, AParameterWithoutAValueIsRefused)
{
    const QString select = QStringLiteral("SELECT Codigo FROM Pessoas WHERE Idade = :Idade OR Codigo = :Cod");
    // Each case sets the parameters one way. missing is the name expected in the error, and rows
    // is the count expected when Open succeeds.
    const struct
    {
        const char* what;
        std::function<void(TQuery*)> assign;
        const char* missing; // nullptr: the query runs
        int rows;
    } cases[] = {
        {"none given", [](TQuery*) {}, "Idade", 0},
        {"one of two", [](TQuery* q) { q->ParamByName(QStringLiteral("Idade")).SetAsInteger(25); }, "Cod", 0},
        {"only its type", [](TQuery* q) {
             // Setting only DataType does not count as giving a value, so Idade is still reported.
             q->ParamByName(QStringLiteral("Idade")).DataType = TFieldType::ftInteger;
             q->ParamByName(QStringLiteral("Cod")).SetAsInteger(1);
         }, "Idade", 0},
        {"null on purpose", [](TQuery* q) {
             // A null given on purpose runs. Idade = NULL matches nothing and Codigo 1 matches one
             // row.
             q->ParamByName(QStringLiteral("Idade")).Clear();
             q->ParamByName(QStringLiteral("Cod")).SetAsInteger(1);
         }, nullptr, 1},
        {"value written directly", [](TQuery* q) {
             // Writing Value directly counts as given. Cod is null, so Idade 25 alone matches
             // codes 2 and 5.
             q->ParamByName(QStringLiteral("Idade")).Value = 25;
             q->ParamByName(QStringLiteral("Cod")).Clear();
         }, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh query per case, so no value from an earlier case carries over.
        TQuery* q = query(select);
        c.assign(q);
        if (!c.missing) {
            q->Open();
            EXPECT_EQ(q->RecordCount(), c.rows);
            continue;
        }
        // The error names the first parameter still lacking a value in text order, Idade before
        // Cod. The query stays closed after it.
        const auto e = Caught<EDatabaseError>([&] { q->Open(); });
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->Message().contains(QStringLiteral("Parameter '%1' has no value").arg(QLatin1String(c.missing))))
            << e->Message().toStdString();
        EXPECT_FALSE(q->Active());
    }

    // A statement without a result runs nothing either.
    TQuery* del = query(QStringLiteral("DELETE FROM Pessoas WHERE Idade = :I"));
    EXPECT_THROW(del->ExecSQL(), EDatabaseError);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
    // A value given before the text changed stays with its name.
    del->ParamByName(QStringLiteral("I")).SetAsInteger(25);
    del->SetSQL(QStringLiteral("DELETE FROM Pessoas WHERE Idade = :i AND Codigo = :C"));
    del->ParamByName(QStringLiteral("C")).SetAsInteger(2);
    del->ExecSQL();
    EXPECT_EQ(del->RowsAffected(), 1);
}

// A computed column has no declared type: its values decide it, never a null and never just the
// first row.
TEST_F(QueryTest, ComputedColumnsTakeTheirTypeFromTheirValues)
{
    // VALUES rows decide the type. Any fraction makes ftFloat and turns a whole number before it
    // into 0.0. 5000000000 does not fit 32 bits, so ftFloat. Text mixed with numbers makes
    // ftString, reading 2 as "2". Only nulls fall back to ftString.
    const struct
    {
        const char* what;
        const char* values;
        TFieldType type;
        QVariantList read;
    } cases[] = {
        {"null first", "(NULL), (62.5)", TFieldType::ftFloat, {QVariant(), 62.5}},
        {"whole number first", "(0), (62.5), (NULL)", TFieldType::ftFloat, {0.0, 62.5, QVariant()}},
        {"whole numbers only", "(NULL), (1), (3)", TFieldType::ftInteger, {QVariant(), 1, 3}},
        {"beyond 32 bits", "(1), (5000000000)", TFieldType::ftFloat, {1.0, 5000000000.0}},
        {"text and numbers", "(2), ('a')", TFieldType::ftString, {QStringLiteral("2"), QStringLiteral("a")}},
        {"nothing but nulls", "(NULL), (NULL)", TFieldType::ftString, {QVariant(), QVariant()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // column1 is the name SQLite gives the first column of a VALUES list.
        TQuery* q = query(QStringLiteral("SELECT column1 AS R FROM (VALUES %1)").arg(QLatin1String(c.values)));
        q->Open();
        TField* r = q->FieldByName(QStringLiteral("R"));
        EXPECT_EQ(r->DataType(), c.type);
        QVariantList read;
        for (q->First(); !q->Eof(); q->Next())
            read << r->Value();
        EXPECT_EQ(read, c.read);
    }
    // The same over a table: the person without an age comes first.
    TQuery* q = query(QStringLiteral("SELECT Codigo, Peso * 1.0 / Idade AS R FROM Pessoas ORDER BY Idade IS NOT NULL, Codigo"));
    q->Open();
    // ORDER BY Idade IS NOT NULL puts code 3, with no age, first, so the first row's R is null and
    // the type must come from later rows.
    EXPECT_TRUE(q->FieldByName(QStringLiteral("R"))->IsNull());
    ASSERT_TRUE(q->Locate(QStringLiteral("Codigo"), {2}));
    // Code 2 gives 62.5 / 25 = 2.5, read as a float.
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("R"))->AsFloat(), 62.5 / 25);
}

TEST_F(QueryTest, ParameterTextIsNeverSql)
{
    TQuery* q = query(QStringLiteral("SELECT count(*) AS N FROM Pessoas WHERE Nome = :N"));
    // The text is bound as a value and compared with Nome whole, so the quotes inside it match no
    // name.
    q->ParamByName(QStringLiteral("N")).SetAsString(QStringLiteral("x' OR '1'='1"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 0);
    // A colon inside quoted text is not a parameter.
    TQuery* lit = query(QStringLiteral("SELECT ':nada' AS T, Codigo FROM Pessoas WHERE Codigo = :C"));
    // ':nada' is inside quotes, so only :C counts.
    EXPECT_EQ(lit->ParamCount(), 1);
}

TEST_F(QueryTest, ExecSqlUpdatesOpenTables)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    TQuery* q = query(QStringLiteral("DELETE FROM Pessoas WHERE Idade = :I"));
    q->ParamByName(QStringLiteral("I")).SetAsInteger(25);
    q->ExecSQL();
    // Codes 2 and 5 have Idade 25. The open table sees three rows once refreshed.
    EXPECT_EQ(q->RowsAffected(), 2);
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 3);
    // A misspelled statement fails in the engine. Open on a statement that returns no rows is
    // refused with EDatabaseError.
    EXPECT_THROW(query(QStringLiteral("SELEC nada"))->ExecSQL(), EDBEngineError);
    EXPECT_THROW(query(QStringLiteral("DELETE FROM Pessoas"))->Open(), EDatabaseError); // returns no rows
}

TEST_F(QueryTest, ReopeningRunsTheTextAgain)
{
    TQuery* q = query(QStringLiteral("SELECT count(*) AS N FROM Pessoas"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 5);
    // The delete goes through the raw handle, not q. Closing and reopening runs the count again
    // and sees 4.
    sql::ExecSql(db().Handle(), QStringLiteral("DELETE FROM Pessoas WHERE Codigo = 1"));
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 4);
}

// A query's statement belongs to the file it was prepared on: after the connection is closed
// and opened on another folder, the same text reads that folder's file, whose table of the same
// name has other columns and rows; opened back on the first folder, it reads the first again.
TEST_F(QueryTest, TheSameTextReadsTheFileTheConnectionIsOpenOn)
{
    // A second folder whose Pessoas has other columns, Sigla and Codigo, and two rows.
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    TDatabase::CreateDatabaseFile(outra.path());
    {
        // o lives only in this block, before the fixture's connection is pointed at the same
        // folder.
        TDatabase o;
        o.SetDirectory(outra.path());
        o.Open();
        TTableDef def;
        def.TableName = QStringLiteral("Pessoas.DB");
        def.Fields = {TFieldDef::Make(QStringLiteral("Sigla"), QStringLiteral("A5")), TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I"))};
        o.CreateTable(def);
        sql::ExecSql(o.Handle(), QStringLiteral("INSERT INTO Pessoas (Sigla, Codigo) VALUES ('X', 10), ('Y', 20)"));
    }
    TQuery* q = query(QStringLiteral("SELECT * FROM Pessoas ORDER BY Codigo"));
    // The same q is reopened after each switch, never recreated, so its statement must follow the
    // connection's file.
    auto reopen = [&](const QString& where) {
        db().Close();
        db().SetDirectory(where);
        db().Open();
        q->Open();
    };
    q->Open();
    ASSERT_EQ(q->RecordCount(), 5);
    reopen(outra.path());
    // The fields come from the other file's Pessoas: Sigla is there and Nome is not.
    ASSERT_TRUE(q->FindField(QStringLiteral("Sigla")));
    EXPECT_FALSE(q->FindField(QStringLiteral("Nome")));
    EXPECT_EQ(column(q, QStringLiteral("Sigla")), (QStringList{"X", "Y"}));
    reopen(folder());
    // Back on the first folder, the five original names return in Codigo order.
    EXPECT_EQ(column(q, QStringLiteral("Nome")), (QStringList{"Carlos", "ana", "Bruno", "Éder", "Débora"}));
    // Another workstation's rows are read by the statement kept prepared.
    const auto other = otherWorkstation();
    // The insert comes through another connection. Close and Open on q's kept statement see six
    // rows.
    sql::ExecSql(other->Handle(), QStringLiteral("INSERT INTO Pessoas (Codigo, Nome) VALUES (6, 'Fábio')"));
    q->Close();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 6);
}

// --- Batch move, snapshots, copies ---------------------------------------------------------

TEST_F(QueryTest, BatchMoveWithMappings)
{
    // Id is the primary key. The tests rely on ByQuem being unique and ignoring case.
    createTable(QStringLiteral("Destino.DB"),
                {TFieldDef::Make(QStringLiteral("Id"), QStringLiteral("I")),
                 TFieldDef::Make(QStringLiteral("Quem"), QStringLiteral("A20")),
                 TFieldDef::Make(QStringLiteral("Idade"), QStringLiteral("I"))},
                {TIndexDef::PrimaryKey({QStringLiteral("Id")}),
                 TIndexDef::Secondary(QStringLiteral("ByQuem"), {QStringLiteral("Quem")}, true, true)});
    // Code 3 has no age, so four rows move. RecNo 2 is set to check that the move leaves the
    // source where it found it.
    TQuery* src = query(QStringLiteral("SELECT * FROM Pessoas WHERE Idade IS NOT NULL ORDER BY Codigo"));
    src->Open();
    src->SetRecNo(2);
    TTable* dest = openTable(QStringLiteral("Destino.DB"), QStringLiteral("ByQuem"));
    int events = 0;
    dest->BeforePost = [&](TDataSet*) { ++events; };

    TBatchMove move;
    move.Source = src;
    move.Destination = dest;
    // "Dest=Source" renames a column; a bare name maps to the field of the same name.
    move.Mappings = {QStringLiteral("Id=Codigo"), QStringLiteral("Quem=Nome"), QStringLiteral("Idade")};
    move.Execute();
    EXPECT_EQ(move.MovedCount(), 4);
    EXPECT_EQ(events, 0); // no dataset events
    EXPECT_EQ(src->RecNo(), 2); // the source is where it was
    // dest is opened on ByQuem, so rows read by Quem ignoring case: ana before Carlos.
    EXPECT_EQ(column(dest, QStringLiteral("Quem")), (QStringList{"ana", "Carlos", "Débora", "Éder"}));
    // The moved rows' folded keys are kept: the unique case-insensitive index holds.
    EXPECT_THROW(appendRow(dest, {{QStringLiteral("Id"), 50}, {QStringLiteral("Quem"), QStringLiteral("ANA")}}), EDBEngineError);
    dest->Cancel();

    // A failing move writes nothing.
    move.Mappings = {QStringLiteral("Id=Codigo"), QStringLiteral("Quem=Nome")};
    // Ids 1, 2, 4 and 5 are already in Destino, so the first row violates the key and the four
    // rows stay as they were.
    EXPECT_THROW(move.Execute(), EDBEngineError); // key violation on the first row
    EXPECT_EQ(rowCount(QStringLiteral("Destino")), 4);
    // Nada is not a destination field, so the move stops with EDatabaseError before writing.
    move.Mappings = {QStringLiteral("Nada=Nome")};
    EXPECT_THROW(move.Execute(), EDatabaseError);
    EXPECT_EQ(rowCount(QStringLiteral("Destino")), 4);
}

TEST_F(QueryTest, BatchMoveCopyCreatesTheDestination)
{
    TTable* src = openTable(QStringLiteral("Pessoas.DB"));
    TTable* dest = table(QStringLiteral("Copia.DB"));
    TBatchMove move;
    move.Source = src;
    move.Destination = dest;
    // batCopy builds Copia from the mappings. Apelido takes Nome's A20, hence size 20.
    move.Mode = TBatchMode::batCopy;
    move.Mappings = {QStringLiteral("Codigo"), QStringLiteral("Apelido=Nome")};
    move.Execute();
    dest->Open();
    ASSERT_EQ(dest->FieldCount(), 2);
    EXPECT_EQ(dest->Fields()[1]->FieldName(), QStringLiteral("Apelido"));
    EXPECT_EQ(dest->Fields()[1]->Size(), 20);
    EXPECT_EQ(dest->RecordCount(), 5);
}

TEST_F(QueryTest, SnapshotAndRestore)
{
    const TTableSnapshot snap = SnapshotTable(&db(), QStringLiteral("Pessoas.DB"));
    ASSERT_EQ(snap.Rows.size(), 5);
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    t->First();
    // ByNome puts ana first, so she is deleted. Bruno, now current, is renamed, and a sixth row is
    // appended.
    t->Delete();
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Zulmira"));
    t->Post();
    appendRow(t, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Novo")}});

    RestoreTable(&db(), snap);
    // The open table shows the five restored rows without being reopened.
    EXPECT_EQ(t->RecordCount(), 5); // the open dataset follows
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"ana", "Bruno", "Carlos", "Débora", "Éder"}));
    EXPECT_TRUE(t->FindKey({QStringLiteral("DÉBORA")})); // folded keys restored too
    // Code 3's Peso and its null Idade come back as stored, the null not turned into a value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Peso FROM Pessoas WHERE Codigo = 3")).toDouble(), 63.5);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 3")).isNull());
}

TEST_F(QueryTest, RestoreIsAllOrNothing)
{
    TTableSnapshot snap = SnapshotTable(&db(), QStringLiteral("Pessoas.DB"));
    // A repeated first row makes the restore fail on the primary key, and all five rows remain.
    snap.Rows.append(snap.Rows.first()); // a duplicate primary key
    EXPECT_THROW(RestoreTable(&db(), snap), EDBEngineError);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);

    // Inside the caller's transaction the restore is undone with it.
    snap.Rows.removeLast();
    // Dropping the duplicate and the first row leaves four rows. Run inside the caller's
    // transaction, the rollback brings back five.
    snap.Rows.removeFirst();
    db().StartTransaction();
    RestoreTable(&db(), snap);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 4);
    db().Rollback();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

TEST_F(QueryTest, CopyTableKeepsStructureIndexesAndRows)
{
    CopyTable(&db(), QStringLiteral("Pessoas.DB"), QStringLiteral("PessoasCopia.DB"));
    // The copy has the ByNome index, ordering and folding names like the original.
    TTable* c = openTable(QStringLiteral("PessoasCopia.DB"), QStringLiteral("ByNome"));
    EXPECT_EQ(column(c, QStringLiteral("Nome")), (QStringList{"ana", "Bruno", "Carlos", "Débora", "Éder"}));
    EXPECT_TRUE(c->FindKey({QStringLiteral("ÉDER")}));
    // Copying again replaces the copy.
    sql::ExecSql(db().Handle(), QStringLiteral("DELETE FROM Pessoas WHERE Codigo > 2"));
    // Only codes 1 and 2 remain in Pessoas. The copy is closed before it is replaced, then
    // reopened with two rows.
    c->Close();
    CopyTable(&db(), QStringLiteral("Pessoas.DB"), QStringLiteral("PessoasCopia.DB"));
    c->Open();
    EXPECT_EQ(c->RecordCount(), 2);
}

// The destination's layout of the moment decides what is written: a destination dropped and made
// again with other columns between two moves, a table restored or copied after a restructure.
TEST_F(QueryTest, MovesRestoresAndCopiesWriteTheLayoutOfTheMoment)
{
    // Drops Destino if it exists and creates it again from "name:type" specs split at the colon.
    auto destino = [&](const QStringList& fields) {
        if (db().TableExists(QStringLiteral("Destino.DB")))
            db().DeleteTable(QStringLiteral("Destino.DB"));
        QList<TFieldDef> defs;
        for (const QString& f : fields)
            defs << TFieldDef::Make(f.section(QLatin1Char(':'), 0, 0), f.section(QLatin1Char(':'), 1));
        createTable(QStringLiteral("Destino.DB"), defs);
    };
    // Joins one expression per row with ';' in rowid order, which is the order rows were written.
    const auto stored = [&](const QString& table, const QString& columns) {
        return scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT %1 AS r FROM %2 ORDER BY rowid)").arg(columns, table))
            .toString();
    };
    TQuery* src = query(QStringLiteral("SELECT Codigo, Nome, Idade FROM Pessoas WHERE Codigo <= 2 ORDER BY Codigo"));
    TBatchMove move;
    move.Source = src;
    // The same TTable and move serve all three layouts. Each Execute writes by the columns Destino
    // has at that moment.
    move.Destination = table(QStringLiteral("Destino.DB"));
    destino({"Codigo:I", "Nome:A20", "Idade:I"});
    move.Execute();
    EXPECT_EQ(stored(QStringLiteral("Destino"), QStringLiteral("Codigo || ' ' || Nome || ' ' || Idade")),
              QStringLiteral("1 Carlos 40;2 ana 25"));
    destino({"Idade:I", "Nome:A20", "Codigo:I"});
    // The columns are reversed, yet values land by name: Carlos keeps 40 and code 1.
    move.Execute();
    EXPECT_EQ(stored(QStringLiteral("Destino"), QStringLiteral("Idade || ' ' || Nome || ' ' || Codigo")),
              QStringLiteral("40 Carlos 1;25 ana 2"));
    destino({"Nome:A20", "Codigo:I", "Idade:I", "Apelido:A10"});
    // Apelido has no source column, so it stays null, shown as '-'.
    move.Execute();
    EXPECT_EQ(stored(QStringLiteral("Destino"), QStringLiteral("Nome || ' ' || Codigo || ' ' || Idade || ' ' || ifnull(Apelido, '-')")),
              QStringLiteral("Carlos 1 40 -;ana 2 25 -"));

    // A snapshot put back into its table after a restructure, and a copy made again after it.
    const TTableSnapshot snap = SnapshotTable(&db(), QStringLiteral("Pessoas.DB"));
    // Copia is taken before the restructure and keeps Peso, checked below.
    CopyTable(&db(), QStringLiteral("Pessoas.DB"), QStringLiteral("Copia.DB"));
    // The new layout drops Peso, adds Apelido and reorders the columns.
    RestructureTable(&db(), QStringLiteral("Pessoas.DB"),
                     {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                      TFieldDef::Make(QStringLiteral("Apelido"), QStringLiteral("A10")),
                      TFieldDef::Make(QStringLiteral("Idade"), QStringLiteral("I")),
                      TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20"))});
    sql::ExecSql(db().Handle(), QStringLiteral("DELETE FROM Pessoas"));
    // The snapshot has Peso and no Apelido. Restoring writes only today's columns: Apelido stays
    // null and code 3's missing age shows as '-'.
    RestoreTable(&db(), snap);
    const QString pessoas = QStringLiteral("Codigo || ' ' || ifnull(Apelido, '-') || ' ' || ifnull(Idade, '-') || ' ' || Nome");
    const QString esperado = QStringLiteral("1 - 40 Carlos;2 - 25 ana;3 - - Bruno;4 - 31 Éder;5 - 25 Débora");
    EXPECT_EQ(stored(QStringLiteral("Pessoas"), pessoas), esperado);
    EXPECT_EQ(stored(QStringLiteral("Copia"), QStringLiteral("Codigo || ' ' || Peso")),
              QStringLiteral("1 61.5;2 62.5;3 63.5;4 64.5;5 65.5"));
    // Copying again replaces Copia with Pessoas' new layout and rows.
    CopyTable(&db(), QStringLiteral("Pessoas.DB"), QStringLiteral("Copia.DB"));
    EXPECT_EQ(stored(QStringLiteral("Copia"), pessoas), esperado);
}

} // namespace
