// The engine calls of the data module on a real database: restructuring with rows carried over
// (and the problem table for what does not fit), indexes, table copies, row snapshots and the
// save-changes check.
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a field definition from Latin-1 texts so that the table layouts below can be written as
// short name and code pairs.
TFieldDef F(const char* name, const char* code)
{
    return TFieldDef::Make(QString::fromLatin1(name), QString::fromLatin1(code));
}

// Test fixture that puts the small table Teste.db into the data module's database; each test
// starts from the three rows that SetUp inserts.
class MotorTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // The database pointer is read again on every SetUp, including the one that fresh() runs
        // after deleting the data module, so it never outlives the module it came from.
        db = dm->pDatabaseKelvano;
        // A table of our own: key ID, a case-insensitive index on Nome.
        TTableDef def;
        def.TableName = QStringLiteral("Teste.db");
        def.Fields = {F("ID", "I"), F("Nome", "A10"), F("Valor", "I"), F("Peso", "N")};
        def.Indexes = {TIndexDef::PrimaryKey({QStringLiteral("ID")}),
                       TIndexDef::Secondary(QStringLiteral("IndiceNome"), {QStringLiteral("Nome")}, false, true)};
        db->CreateTable(def);
        // The rows are chosen for the cases below: 40000 is too big for a smallint, 70.5 and 3.5
        // need rounding, and the lowercase "ana" checks case folding in IndiceNome.
        insert({1, QStringLiteral("Roberto"), 7, 70.5});
        insert({2, QStringLiteral("ana"), 40000, 3.5});
        insert({3, QStringLiteral("Bia"), -2, 12.0});
    }
    // A new database with the test table, as SetUp leaves it.
    void fresh()
    {
        delete pDataModule;
        pDataModule = nullptr;
        // Removing the database file before SetUp runs again makes each case start from the layout
        // and rows above, not from the previous case's restructure.
        QFile::remove(QDir(folder).filePath(TDatabase::DatabaseFileName()));
        SetUp();
    }
    void insert(const QVariantList& values, const QString& table = QStringLiteral("Teste.db"))
    {
        TTable t;
        t.SetDatabase(db);
        t.SetTableName(table);
        t.Open();
        t.Append();
        // Values go to the fields by position, so callers must list them in the table's current
        // field order; any fields past the end of the list are left unset.
        for (int i = 0; i < values.size(); ++i)
            t.Fields()[i]->SetValue(values[i]);
        t.Post();
    }
    // Every row of a table, by ID, as "field=value" texts of the fields asked for.
    QMap<int, QVariantList> rows(const QString& table, const QStringList& fields)
    {
        TTable t;
        t.SetDatabase(db);
        t.SetTableName(table);
        t.Open();
        QMap<int, QVariantList> out;
        for (t.First(); !t.Eof(); t.Next()) {
            QVariantList v;
            for (const QString& f : fields)
                v << t.FieldByName(f)->Value();
            // QMap::insert replaces an existing key, so if two rows share an ID, only the last one
            // read stays in the result.
            out.insert(t.FieldByName(QStringLiteral("ID"))->AsInteger(), v);
        }
        return out;
    }
    QList<TFieldDef> layout()
    {
        QList<TFieldDef> fields;
        // EXPECT rather than ASSERT, so a failed read still returns whatever list was filled and
        // the test goes on to report the later mismatches.
        EXPECT_EQ(dm->DbiGetFieldDescs(QStringLiteral("Teste.db"), &fields), 0);
        return fields;
    }
    static QStringList names(const QList<TFieldDef>& fields)
    {
        QStringList n;
        for (const TFieldDef& f : fields)
            n << f.Name;
        return n;
    }

    // Not owned here; it points into the data module and is reassigned by SetUp.
    TDatabase* db = nullptr;
};

// The four changes the upgrades make, each keeping every row and the indexes.
TEST_F(MotorTest, RestructuringKeepsTheRowsAndIndexes)
{
    struct Case
    {
        const char* name;
        // Edits the layout just read from the table; the edited list is what DbiDoRestructure
        // receives.
        std::function<void(QList<TFieldDef>&)> change;
        QStringList order;
        QMap<int, QVariantList> expected; // ID -> Nome, Valor, Peso
    };
    // The expected rows when every value is carried over unchanged: ID maps to Nome, Valor, Peso.
    const QMap<int, QVariantList> same = {{1, {QStringLiteral("Roberto"), 7, 70.5}},
                                          {2, {QStringLiteral("ana"), 40000, 3.5}},
                                          {3, {QStringLiteral("Bia"), -2, 12.0}}};
    const QList<Case> cases = {
        {"add a field", [](QList<TFieldDef>& f) { f << F("Novo", "S"); },
         {"ID", "Nome", "Valor", "Peso", "Novo"}, same},
        {"widen a text", [](QList<TFieldDef>& f) { f[1].Size = 40; }, {"ID", "Nome", "Valor", "Peso"}, same},
        {"integer to number", [](QList<TFieldDef>& f) { f[2].DataType = TFieldType::ftFloat; },
         {"ID", "Nome", "Valor", "Peso"},
         {{1, {QStringLiteral("Roberto"), 7.0, 70.5}}, {2, {QStringLiteral("ana"), 40000.0, 3.5}}, {3, {QStringLiteral("Bia"), -2.0, 12.0}}}},
        {"swap two fields", [](QList<TFieldDef>& f) { f.swapItemsAt(1, 2); }, {"ID", "Valor", "Nome", "Peso"}, same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the original layout, because the previous case has already restructured
        // the table.
        fresh();
        QList<TFieldDef> fields = layout();
        c.change(fields);
        // Starting at -1 makes the check for 0 fail if the call never writes the count.
        int problems = -1;
        QString erro;
        ASSERT_EQ(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QStringLiteral("TabelaProblema.db"), &problems, &erro), 0)
            << erro.toStdString();
        EXPECT_EQ(problems, 0);
        const QList<TFieldDef> after = layout();
        EXPECT_EQ(names(after), c.order);
        // Compares by position, so this also checks that the fields ended up in the requested
        // order.
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_TRUE(after[i].sameStorage(fields[i])) << fields[i].Name.toStdString();
        const QMap<int, QVariantList> got = rows(QStringLiteral("Teste.db"), {"Nome", "Valor", "Peso"});
        EXPECT_EQ(got, c.expected);
        // With no problem rows, no problem table is left behind, even though a name was given.
        EXPECT_FALSE(db->TableExists(QStringLiteral("TabelaProblema.db")));
        // The indexes are back, the case-insensitive one with its folded keys.
        const TTableDef stored = db->StoredTableDef(QStringLiteral("Teste.db"));
        ASSERT_EQ(stored.Indexes.size(), 2);
        TTable t;
        t.SetDatabase(db);
        t.SetTableName(QStringLiteral("Teste.db"));
        t.Open();
        t.SetIndexName(QStringLiteral("IndiceNome"));
        t.First();
        // With folded keys the order is ANA, BIA, ROBERTO, so "ana" comes first; a case-sensitive
        // order would put the uppercase "Bia" and "Roberto" before it.
        EXPECT_EQ(t.FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("ana"));
        // The uppercase key finds "Roberto" only because the index compares folded keys.
        EXPECT_TRUE(t.FindKey({QStringLiteral("ROBERTO")}));
        t.Close();
    }
}

// What does not fit the new layout: the value is cut or left empty in the carried row, and the
// row as it was goes to the problem table.
TEST_F(MotorTest, ValuesThatDoNotFitGoToTheProblemTable)
{
    QList<TFieldDef> fields = layout();
    fields[1].Size = 3;                           // "Roberto" -> "Rob"
    fields[2].DataType = TFieldType::ftSmallint;  // 40000 does not fit
    // Problems are counted per row. Row 1 loses text and is rounded but counts once, row 2
    // overflows and is rounded, and row 3 fits everywhere, which gives 2.
    fields[3].DataType = TFieldType::ftInteger;   // 70.5 and 3.5 are rounded, 12.0 fits
    int problems = 0;
    QString erro;
    ASSERT_EQ(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QStringLiteral("TabelaProblema.db"), &problems, &erro), 0)
        << erro.toStdString();
    EXPECT_EQ(problems, 2);
    const QMap<int, QVariantList> got = rows(QStringLiteral("Teste.db"), {"Nome", "Valor", "Peso"});
    const QMap<int, QVariantList> expected = {{1, {QStringLiteral("Rob"), 7, 71}},
                                              {2, {QStringLiteral("ana"), QVariant(), 4}},
                                              {3, {QStringLiteral("Bia"), -2, 12}}};
    EXPECT_EQ(got, expected);
    // The originals, untouched, in the old layout.
    const QMap<int, QVariantList> kept = rows(QStringLiteral("TabelaProblema.db"), {"Nome", "Valor", "Peso"});
    // Only the problem rows are written here, in the old layout, so row 3 is absent.
    const QMap<int, QVariantList> originals = {{1, {QStringLiteral("Roberto"), 7, 70.5}}, {2, {QStringLiteral("ana"), 40000, 3.5}}};
    EXPECT_EQ(kept, originals);
}

TEST_F(MotorTest, ARowThatClashesAfterCuttingIsNotCarriedButKept)
{
    // Make the name index unique, then cut names so that two become equal.
    // The row added while the index is gone has no folded key until the index comes back.
    ASSERT_EQ(dm->DbiDeleteIndex(QStringLiteral("Teste.db"), QStringLiteral("IndiceNome")), 0);
    insert({4, QStringLiteral("Biana"), 1, 1.0});
    // This time the index is unique (third argument true) and still case-insensitive.
    ASSERT_EQ(dm->DbiAddIndex(QStringLiteral("Teste.db"),
                              TIndexDef::Secondary(QStringLiteral("IndiceNome"), {QStringLiteral("Nome")}, true, true)),
              0);
    {
        TTable t;
        t.SetDatabase(db);
        t.SetTableName(QStringLiteral("Teste.db"));
        t.Open();
        t.SetIndexName(QStringLiteral("IndiceNome"));
        // Confirms that re-adding the index built a folded key for row 4, which was inserted while
        // the index was gone.
        EXPECT_TRUE(t.FindKey({QStringLiteral("BIANA")}));
    }
    QList<TFieldDef> fields = layout();
    fields[1].Size = 2; // "Bia" and "Biana" both become "Bi"
    int problems = 0;
    ASSERT_EQ(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QStringLiteral("TabelaProblema.db"), &problems), 0);
    const QMap<int, QVariantList> got = rows(QStringLiteral("Teste.db"), {"Nome"});
    // Rows 1 to 3 are carried. Row 4's cut name "Bi" clashes with row 3's under the unique index,
    // and row 4 is the one left out.
    EXPECT_EQ(got.size(), 3);
    EXPECT_FALSE(got.contains(4));
    const QMap<int, QVariantList> kept = rows(QStringLiteral("TabelaProblema.db"), {"Nome"});
    EXPECT_EQ(kept.value(4), QVariantList{QStringLiteral("Biana")});
    // The size of 2 cuts all four names (Ro, an, Bi, Bi), so each row counts as a problem.
    EXPECT_EQ(problems, 4) << "every row lost text; one of them was not carried at all";
}

TEST_F(MotorTest, ALossyRestructureWithoutAProblemTableChangesNothing)
{
    QList<TFieldDef> fields = layout();
    fields[1].Size = 3;
    QString erro;
    // There is no problem table name and no count pointer, so a layout that would cut values is
    // refused as a whole.
    EXPECT_NE(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QString(), nullptr, &erro), 0);
    EXPECT_TRUE(erro.contains(QStringLiteral("lose data"))) << erro.toStdString();
    // The table keeps its original text size of 10 and its full values, so a refusal changes
    // nothing.
    EXPECT_EQ(layout()[1].Size, 10);
    EXPECT_EQ(rows(QStringLiteral("Teste.db"), {"Nome"}).value(1), QVariantList{QStringLiteral("Roberto")});
}

TEST_F(MotorTest, RestructureRefusesBadLayoutsAndOpenTables)
{
    struct Case
    {
        const char* name;
        std::function<void(QList<TFieldDef>&)> change;
    };
    const QList<Case> cases = {
        {"no field", [](QList<TFieldDef>& f) { f.clear(); }},
        {"a name twice", [](QList<TFieldDef>& f) { f << F("nome", "A5"); }},
        {"an index loses its field", [](QList<TFieldDef>& f) { f.removeAt(1); }},
        {"a reserved name", [](QList<TFieldDef>& f) { f << F("_ci_X", "A5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<TFieldDef> fields = layout();
        c.change(fields);
        EXPECT_NE(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QStringLiteral("TabelaProblema.db")), 0);
        // Each refused change leaves all four fields in place, so the cases can share one table
        // without fresh().
        EXPECT_EQ(layout().size(), 4);
    }
    TTable open;
    open.SetDatabase(db);
    open.SetTableName(QStringLiteral("Teste.db"));
    open.Open();
    QList<TFieldDef> fields = layout();
    fields << F("Novo", "I");
    // An open TTable on the table makes the restructure fail with Locked rather than a generic
    // error.
    EXPECT_EQ(dm->DbiDoRestructure(QStringLiteral("Teste.db"), fields, QString()), int(DbiErr::Locked));
    EXPECT_NE(dm->DbiDoRestructure(QStringLiteral("NaoExiste.db"), fields, QString()), 0);
}

TEST_F(MotorTest, IndexesAreAddedAndDeleted)
{
    const TIndexDef porValor = TIndexDef::Secondary(QStringLiteral("IndiceValor"), {QStringLiteral("Valor")}, false, false);
    EXPECT_EQ(dm->DbiAddIndex(QStringLiteral("Teste.db"), porValor), 0);
    TTable t;
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("Teste.db"));
    t.Open();
    t.SetIndexName(QStringLiteral("IndiceValor"));
    t.First();
    // IndiceValor is ascending, so the first row has the lowest of 7, 40000 and -2.
    EXPECT_EQ(t.FieldByName(QStringLiteral("Valor"))->AsInteger(), -2);
    t.Close();

    EXPECT_EQ(dm->DbiDeleteIndex(QStringLiteral("Teste.db"), QStringLiteral("IndiceValor")), 0);
    EXPECT_EQ(dm->DbiDeleteIndex(QStringLiteral("Teste.db"), QString()), 0) << "the empty name is the primary index";
    const TTableDef stored = db->StoredTableDef(QStringLiteral("Teste.db"));
    // Both deletions worked, so only IndiceNome is left.
    ASSERT_EQ(stored.Indexes.size(), 1);
    EXPECT_EQ(stored.Indexes[0].Name, QStringLiteral("IndiceNome"));
    // Without its primary index the table takes a row with a taken ID.
    insert({1, QStringLiteral("Outro"), 0, 0.0});
    // Deleting an index a second time reports IndexNotFound.
    EXPECT_EQ(dm->DbiDeleteIndex(QStringLiteral("Teste.db"), QStringLiteral("IndiceValor")), int(DbiErr::IndexNotFound));
    // The primary key cannot be rebuilt while IDs 1 repeat, and the add reports failure.
    EXPECT_NE(dm->DbiAddIndex(QStringLiteral("Teste.db"), TIndexDef::PrimaryKey({QStringLiteral("ID")})), 0)
        << "two rows share an ID";
    // An index on a field the table does not have is refused.
    EXPECT_NE(dm->DbiAddIndex(QStringLiteral("Teste.db"),
                              TIndexDef::Secondary(QStringLiteral("X"), {QStringLiteral("NaoExiste")}, false, false)),
              0);
}

TEST_F(MotorTest, ACopyIsCompleteAndReplacesTheDestination)
{
    // Row 9 exists only for the first copy; after it is deleted, a second copy with three rows
    // shows that the destination is replaced, not merged.
    insert({9, QStringLiteral("Velho"), 0, 0.0});
    ASSERT_EQ(dm->DbiCopyTable(QStringLiteral("Teste.db"), QStringLiteral("TesteCopia.db")), 0);
    const QStringList f = {"Nome", "Valor", "Peso"};
    EXPECT_EQ(rows(QStringLiteral("TesteCopia.db"), f), rows(QStringLiteral("Teste.db"), f));
    // The copy carries both indexes, not only the rows.
    EXPECT_EQ(db->StoredTableDef(QStringLiteral("TesteCopia.db")).Indexes.size(), 2);

    // A second copy replaces the first; a failed copy leaves the destination as it was.
    TTable t;
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("Teste.db"));
    t.Open();
    ASSERT_TRUE(t.Locate(QStringLiteral("ID"), {9}));
    t.Delete();
    t.Close();
    ASSERT_EQ(dm->DbiCopyTable(QStringLiteral("Teste.db"), QStringLiteral("TesteCopia.db")), 0);
    EXPECT_EQ(rows(QStringLiteral("TesteCopia.db"), f).size(), 3);
    QString erro;
    EXPECT_NE(dm->DbiCopyTable(QStringLiteral("NaoExiste.db"), QStringLiteral("TesteCopia.db"), &erro), 0);
    EXPECT_FALSE(erro.isEmpty());
    // The failed copy from a missing table leaves the earlier copy's three rows untouched.
    EXPECT_EQ(rows(QStringLiteral("TesteCopia.db"), f).size(), 3);
    // A destination that differs from the source only in letter case is refused, and the source
    // keeps its three rows.
    EXPECT_NE(dm->DbiCopyTable(QStringLiteral("Teste.db"), QStringLiteral("teste.DB")), 0);
    EXPECT_EQ(rows(QStringLiteral("Teste.db"), f).size(), 3);
}

TEST_F(MotorTest, ASnapshotPutsTheRowsBackAsTheyWere)
{
    dm->AbreTabelas();
    TTable* p = dm->pTableConfigPerimetros;
    // The installation's own sites out of the way: three rows of the test's.
    while (!p->IsEmpty()) {
        p->First();
        p->Delete();
    }
    for (int ordem : {1, 2, 3}) {
        p->Insert();
        p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Perímetro %1").arg(ordem));
        p->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(ordem);
        p->Post();
    }
    TTableSnapshot copia;
    // The snapshot copies the current rows so that they can be written back if the dialog is
    // cancelled.
    ASSERT_EQ(dm->DbiReadBlock(p, &copia), 0);
    EXPECT_EQ(copia.Rows.size(), 3);

    // The user reorders, renames and removes rows, then cancels the dialog.
    p->First();
    // After the delete the cursor is on the next row, which is the one renamed to "Outro".
    p->Delete();
    p->Edit();
    p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Outro"));
    p->Post();
    ASSERT_EQ(p->RecordCount(), 2);
    // Writing the snapshot back restores the deleted row and undoes the rename.
    ASSERT_EQ(dm->DbiWriteBlock(p, copia), 0);
    EXPECT_EQ(p->RecordCount(), 3);
    QStringList nomes;
    for (p->First(); !p->Eof(); p->Next())
        nomes << p->FieldByName(QStringLiteral("Nome"))->AsString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Perímetro 1"), QStringLiteral("Perímetro 2"), QStringLiteral("Perímetro 3")}));

    // The snapshot remembers its source table, and writing it into another table fails without
    // adding rows.
    EXPECT_NE(dm->DbiWriteBlock(dm->pTableResponsaveis, copia), 0) << "rows of one table never go into another";
    EXPECT_EQ(dm->pTableResponsaveis->RecordCount(), 0);
    // A null snapshot pointer is refused instead of being filled.
    EXPECT_NE(dm->DbiReadBlock(p, nullptr), 0);
}

TEST_F(MotorTest, TheSaveChangesCallReportsWhatItCannotSave)
{
    dm->AbreTabelas();
    TTable* u = dm->pTableUsuario;
    // With nothing pending, saving changes succeeds.
    EXPECT_EQ(dm->DbiSaveChanges(u), 0);
    dm->pDatabaseKelvano->StartTransaction();
    u->Insert();
    u->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Clínica"));
    u->Post(); // inside the transaction: the flush writes the pages out
    // A save inside an open transaction also succeeds before the commit.
    EXPECT_EQ(dm->DbiSaveChanges(u), 0);
    dm->pDatabaseKelvano->Commit();

    // The file is deleted under the open connection.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(TDatabase::DatabaseFileName())));
    QString erro;
    // Once the file is gone the save fails with IoError, and the message names the table's file,
    // Usuario.DB.
    EXPECT_EQ(dm->DbiSaveChanges(u, &erro), int(DbiErr::IoError));
    EXPECT_TRUE(erro.contains(QStringLiteral("Usuario.DB"))) << erro.toStdString();

    dm->pDatabaseKelvano->Close();
    // After the connection is closed, and for a null table, the save reports failure.
    EXPECT_NE(dm->DbiSaveChanges(u), 0);
    EXPECT_NE(dm->DbiSaveChanges(nullptr), 0);
    // No engine call reads as done after a failure.
    EXPECT_NE(dm->DbiCopyTable(QStringLiteral("Teste.db"), QStringLiteral("Outra.db")), 0);
}

} // namespace
