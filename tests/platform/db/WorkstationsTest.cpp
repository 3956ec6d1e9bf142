// Several workstations on one database folder: row identity, writes that check the row they
// change, numbers never given twice, moves and loops while others write, waits for their locks,
// and keys that stay right whatever writes the rows.
#include "DbFixture.h"
#include "Restructure.h"

#include <sqlite3.h>

namespace {

class WorkstationsTest : public DbFixture
{
protected:
    // The base SetUp runs first because the table helpers rely on it. t is opened only after
    // fillPessoas, so t starts with every row already written.
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas(true);
        fillPessoas();
        t = openTable(QStringLiteral("Pessoas.DB"));
    }

    // Reads Codigo from whatever row the dataset currently shows. The tests use it to check where
    // a cursor stands after a move, a failure or a refresh.
    int codigo(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
    QString nomeOf(int codigoValue)
    {
        // Reads straight from the file through scalar rather than from a dataset's buffer. A value
        // seen here is one that was actually written, not one still pending in t or o.
        return scalar(QStringLiteral("SELECT Nome FROM Pessoas WHERE Codigo = %1").arg(codigoValue)).toString();
    }

    TTable* t = nullptr;
};

// --- Row identity --------------------------------------------------------------------------

TEST_F(WorkstationsTest, AnEditOfARowDeletedAndReplacedElsewhereWritesNothing)
{
    // The last row: the one whose rowid SQLite would hand out again.
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {5}));
    // The bookmark is taken before the other side deletes row 5 and appends row 6. That way the
    // new row's identity can later be compared with it. If identity were a reused rowid, the edit
    // below would land on Fábio.
    const TBookmark mark = t->GetBookmark();
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Debora A"));

    TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {5}));
    o->Delete();
    appendRow(o, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Fábio")}});

    // Post must check that the row it edits is still the one it read. Here it meets row 6 in row
    // 5's place and refuses with RecordDeleted rather than renaming Fábio.
    const auto e = Caught<EDBEngineError>([&] { t->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordDeleted);
    EXPECT_EQ(t->State(), TDataSetState::dsEdit); // nothing lost: the user decides
    EXPECT_EQ(nomeOf(6), QStringLiteral("Fábio"));
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);

    // Cancel drops the refused edit and Refresh rereads the table, so the saved bookmark can be
    // tested against what now stands in the file.
    t->Cancel();
    t->Refresh();
    EXPECT_FALSE(t->BookmarkValid(mark)); // the new row has an identity of its own
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {6}));
    EXPECT_NE(t->GetBookmark(), mark);
}

TEST_F(WorkstationsTest, CachedChangesToARowReplacedElsewhereAreNotApplied)
{
    // With cached updates, each Post below only records the change. Nothing reaches the file until
    // ApplyUpdates.
    t->SetCachedUpdates(true);
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {5}));
    t->Edit();
    t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(99);
    t->Post();

    TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {5}));
    o->Delete();
    appendRow(o, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Fábio")}, {QStringLiteral("Idade"), 7}});

    // ApplyUpdates meets the same replaced row and refuses it. The cache stays pending so the
    // change is not lost, and row 6 keeps Idade 7 instead of taking the cached 99.
    const auto e = Caught<EDBEngineError>([&] { t->ApplyUpdates(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordDeleted);
    EXPECT_TRUE(t->UpdatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 6")).toInt(), 7);
}

TEST_F(WorkstationsTest, AWriteOverAChangeMadeElsewhereIsRefusedAndOtherColumnsMerge)
{
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {1}));
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carlos A"));
    TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {1}));
    o->Edit();
    o->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carlos B"));
    o->FieldByName(QStringLiteral("Idade"))->SetAsInteger(41);
    o->Post();

    // t read Nome as Carlos, but o has since posted Carlos B. The write is refused with
    // RecordChanged and o's value is kept.
    const auto e = Caught<EDBEngineError>([&] { t->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordChanged);
    EXPECT_TRUE(e->Message().contains(QStringLiteral("another user changed the record")));
    EXPECT_EQ(nomeOf(1), QStringLiteral("Carlos B"));

    // Read again, a change of another column goes through and keeps the other's.
    t->Cancel();
    // After Refresh, t holds Carlos B and 41. It then changes only Peso while o moves Idade to 42.
    // The expected "Carlos B 42 70.25" shows t wrote Peso alone and kept o's Idade.
    t->Refresh();
    t->Edit();
    t->FieldByName(QStringLiteral("Peso"))->SetAsFloat(70.25);
    o->Edit();
    o->FieldByName(QStringLiteral("Idade"))->SetAsInteger(42);
    o->Post();
    t->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome || ' ' || Idade || ' ' || Peso FROM Pessoas WHERE Codigo = 1")).toString(),
              QStringLiteral("Carlos B 42 70.25"));
    // After its post, t's buffer shows o's Idade 42 and not the 41 it read before editing.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Idade"))->AsInteger(), 42); // the row shown as it stands

    // A delete removes the row as it was read, or nothing.
    o->Edit();
    o->FieldByName(QStringLiteral("Idade"))->SetAsInteger(43);
    o->Post();
    // o moved Idade to 43 after t's last post, so t's delete would remove a row it never saw. It
    // fails and all 5 rows remain.
    const auto d = Caught<EDBEngineError>([&] { t->Delete(); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Code(), DbiErr::RecordChanged);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

TEST_F(WorkstationsTest, AfterAVacuumByAnotherToolAnOpenDatasetEditsTheRowItShows)
{
    // No index at all: the table SQLite renumbers on VACUUM when it has no declared identity.
    createTable(QStringLiteral("Notas.DB"), {TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A10"))});
    // Notas has no index and no declared key. After four appends, record 3 is c.
    TTable* n = openTable(QStringLiteral("Notas.DB"));
    for (const char* s : {"a", "b", "c", "d"})
        appendRow(n, {{QStringLiteral("Texto"), QString::fromLatin1(s)}});
    n->SetRecNo(3);
    ASSERT_EQ(n->FieldByName(QStringLiteral("Texto"))->AsString(), QStringLiteral("c"));
    // Another tool removes a and b and vacuums. As the comment above says, this can renumber the
    // remaining rows while n still holds its old read of c.
    ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Notas WHERE Texto IN ('a', 'b'); VACUUM;")), SQLITE_OK);

    n->Edit();
    n->FieldByName(QStringLiteral("Texto"))->SetAsString(QStringLiteral("C"));
    n->Post();
    // "C,d" means the edit found c and left d alone, even though c's position in the file changed
    // under n.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Texto, ',') FROM (SELECT Texto FROM Notas ORDER BY Texto)")).toString(),
              QStringLiteral("C,d"));
}

TEST_F(WorkstationsTest, AnUpdateObjectWhoseStatementMeetsNoRowFails)
{
    TQuery* q = query(QStringLiteral("SELECT Codigo, Nome FROM Pessoas ORDER BY Codigo"));
    // The update object is created with m_owner as its owner and is attached to q before the
    // cached updates are turned on.
    auto* upd = new TUpdateSQL(m_owner.get());
    upd->TableName = QStringLiteral("Pessoas.DB");
    // ModifySQL matches on both the old Codigo and the old Nome, so a row renamed elsewhere meets
    // no row. DeleteSQL matches on Codigo only, so a delete fails only when the row is gone.
    upd->ModifySQL = QStringLiteral("UPDATE Pessoas SET Nome = :Nome WHERE Codigo = :OLD_Codigo AND Nome = :OLD_Nome");
    upd->DeleteSQL = QStringLiteral("DELETE FROM Pessoas WHERE Codigo = :OLD_Codigo");
    q->SetUpdateObject(upd);
    q->SetCachedUpdates(true);
    q->Open();
    q->Edit();
    q->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carla"));
    q->Post();
    ASSERT_EQ(otherTool(QStringLiteral("UPDATE Pessoas SET Nome = 'Carlão' WHERE Codigo = 1")), SQLITE_OK);
    // Another tool renamed row 1, so the UPDATE affects no row. ApplyUpdates reports RecordChanged
    // instead of treating zero rows as success, and the change stays pending.
    const auto e = Caught<EDBEngineError>([&] { q->ApplyUpdates(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordChanged);
    EXPECT_EQ(nomeOf(1), QStringLiteral("Carlão"));
    EXPECT_TRUE(q->UpdatesPending());

    // Dropping the pending edit leaves only the delete of record 2 (Codigo 2, given the ORDER BY)
    // for the next ApplyUpdates.
    q->CancelUpdates();
    q->SetRecNo(2);
    q->Delete();
    ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Pessoas WHERE Codigo = 2")), SQLITE_OK);
    const auto d = Caught<EDBEngineError>([&] { q->ApplyUpdates(); });
    ASSERT_TRUE(d);
    // The DELETE meets no row because another tool already removed Codigo 2. This is reported as
    // RecordDeleted rather than RecordChanged.
    EXPECT_EQ(d->Code(), DbiErr::RecordDeleted);
}

// --- Autoincrement numbers -----------------------------------------------------------------

TEST_F(WorkstationsTest, AutoincrementNumbersAreNeverGivenTwice)
{
    // ID has type "+": numbered by the table on append, not given by the caller.
    createTable(QStringLiteral("Seq.DB"), {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("+")),
                                           TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A10"))});
    TTable* a = openTable(QStringLiteral("Seq.DB"));
    TTable* b = otherTable(QStringLiteral("Seq.DB"));
    // Appends a row through the given dataset and returns the ID the dataset shows after the post,
    // which is the number it was given.
    auto add = [this](TTable* ds, const char* nome) {
        appendRow(ds, {{QStringLiteral("Nome"), QString::fromLatin1(nome)}});
        return ds->FieldByName(QStringLiteral("ID"))->AsInteger();
    };
    EXPECT_EQ(add(a, "a"), 1);
    EXPECT_EQ(add(a, "b"), 2);
    // a and b draw from one counter, so b's first row gets 3, after a's 1 and 2.
    EXPECT_EQ(add(b, "c"), 3);
    a->Last();
    // a must reread to see b's row 3 before it can locate and delete it.
    a->Refresh();
    ASSERT_TRUE(a->Locate(QStringLiteral("ID"), {3}));
    a->Delete(); // the last number, deleted: still used up
    // 3 was the highest number and is now deleted, yet the next row gets 4, not 3 again.
    EXPECT_EQ(add(a, "d"), 4);
    EXPECT_EQ(add(b, "e"), 5);
    ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Seq (ID, Nome) VALUES (10, 'x')")), SQLITE_OK);
    // Another tool wrote ID 10 directly, and a's next row gets 11. The numbering takes rows
    // written outside it into account.
    EXPECT_EQ(add(a, "f"), 11); // past a number another tool wrote
    // Row count minus distinct IDs is 0, so no number appears twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) - count(DISTINCT ID) FROM Seq")).toInt(), 0);
}

// --- Moves and loops while others write -----------------------------------------------------

class ManyRowsTest : public WorkstationsTest
{
protected:
    // Adds rows 6 to 200 in one INSERT from another tool, each like (6, 'P6'). Worked: 195 new
    // rows plus the 5 existing makes 200. t only sees them after Refresh.
    void SetUp() override
    {
        WorkstationsTest::SetUp();
        QStringList rows;
        for (int i = 6; i <= 200; ++i)
            rows << QStringLiteral("(%1, 'P%1')").arg(i);
        ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Pessoas (Codigo, Nome) VALUES %1").arg(rows.join(QLatin1Char(',')))), SQLITE_OK);
        t->Refresh();
        ASSERT_EQ(t->RecordCount(), 200);
    }
};

TEST_F(ManyRowsTest, AMoveThatCannotReadLeavesTheCursorAndFieldsWhereTheyWere)
{
    // A short busy timeout makes the move below fail with Locked while the exclusive lock is held.
    db().SetBusyTimeout(100);
    t->SetRecNo(64);
    ASSERT_EQ(codigo(t), 64);
    {
        // The lock lives only inside this block and is released at its closing brace, before the
        // delete.
        LockHolder lock(databaseFile(), "BEGIN EXCLUSIVE", 600);
        ASSERT_TRUE(lock.held());
        // Record 180 has not been read yet, so reaching it needs the locked file. The failure must
        // leave both RecNo and the field values on 64.
        const auto e = Caught<EDBEngineError>([&] { t->SetRecNo(180); }); // rows never read yet
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), DbiErr::Locked);
        EXPECT_EQ(t->RecNo(), 64);
        EXPECT_EQ(codigo(t), 64);
    }
    // The delete runs after the lock is gone. Only 64 is removed and 180 survives, so the failed
    // move did not shift the row t acts on.
    t->Delete(); // the row the user sees, not the one the failed move aimed at
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Pessoas WHERE Codigo IN (64, 180)")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Pessoas WHERE Codigo IN (64, 180)")).toInt(), 180);
}

TEST_F(ManyRowsTest, ALoopSkipsRowsAnotherWorkstationDeletedAhead)
{
    t->First();
    // The rows are deleted after t is on the first row but before the loop reaches them.
    ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Pessoas WHERE Codigo IN (100, 150, 200)")), SQLITE_OK);
    QList<int> seen;
    while (!t->Eof()) {
        seen << codigo(t);
        t->Next();
    }
    // 200 rows minus the 3 deleted gives 197. The last one seen is 199 because 200 is gone. The
    // loop ends on Eof without error.
    EXPECT_EQ(seen.size(), 197);
    EXPECT_FALSE(seen.contains(100));
    EXPECT_FALSE(seen.contains(200));
    EXPECT_EQ(seen.last(), 199);
    EXPECT_EQ(t->RecordCount(), 197);

    // The row under the cursor is reported only when the user acts on it.
    ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Pessoas WHERE Codigo = 199")), SQLITE_OK);
    // The buffer still shows 199 after another tool deleted it. The deletion is only reported once
    // Edit tries to act on the row.
    EXPECT_EQ(codigo(t), 199);
    const auto e = Caught<EDBEngineError>([&] { t->Edit(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordDeleted);
}

// After its write a post only places the row among the rows shown: nothing that reads the
// file can turn a post that succeeded into a failure.
TEST_F(WorkstationsTest, APostReadsNothingAfterItsWrite)
{
    // The log is held in an optional so it can be destroyed once its texts are taken.
    std::optional<StatementLog> log(db());
    TTable* sibling = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    // sibling uses the ByNome order and keeps only Idade 25. t's edited row and the appended row 7
    // both come to match this filter.
    sibling->SetFilter(QStringLiteral("Idade = 25"));
    sibling->SetFiltered(true);
    t->Edit();
    t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(25);
    // Only statements from the post and the append below are kept in the log.
    log->clear();
    t->Post();
    appendRow(t, {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Nome"), QStringLiteral("Gil")}, {QStringLiteral("Idade"), 25}});
    const QStringList statements = log->texts();
    log.reset();
    ASSERT_FALSE(statements.isEmpty());
    // No statement follows the append's INSERT, and the single COMMIT is followed directly by an
    // INSERT. So neither write is followed by a read of the file.
    EXPECT_TRUE(statements.last().startsWith(QStringLiteral("INSERT"))) << statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(statements.filter(QStringLiteral("COMMIT")).size(), 1) << statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(statements[statements.indexOf(QStringLiteral("COMMIT")) + 1].startsWith(QStringLiteral("INSERT")));
    // The other dataset took both rows in without reading them.
    EXPECT_EQ(column(sibling, QStringLiteral("Codigo")), (QStringList{"2", "1", "5", "7"}));
}

// --- Waiting for another workstation's lock -------------------------------------------------

TEST_F(WorkstationsTest, EveryWriteWaitsForAnotherWorkstationsLock)
{
    createTable(QStringLiteral("Seq.DB"), {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("+")),
                                           TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20"))});
    // Each case is a different way of writing. Each must wait for a lock another connection holds
    // instead of failing.
    const struct
    {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"batch move",
         [this] {
             TBatchMove move(m_owner.get());
             move.Source = t;
             move.Destination = table(QStringLiteral("Seq.DB"));
             move.Mappings = QStringList{QStringLiteral("Nome")};
             move.Execute();
         }},
        {"cached insert with a number",
         [this] {
             TTable* s = openTable(QStringLiteral("Seq.DB"));
             s->SetCachedUpdates(true);
             appendRow(s, {{QStringLiteral("Nome"), QStringLiteral("novo")}});
             s->ApplyUpdates();
             s->CommitUpdates();
         }},
        {"copy table", [this] { CopyTable(&db(), QStringLiteral("Pessoas.DB"), QStringLiteral("Copia.DB")); }},
        {"add index",
         [this] {
             db().AddIndex(QStringLiteral("Seq.DB"), TIndexDef::Secondary(QStringLiteral("PorNome"), {QStringLiteral("Nome")}, false, true));
         }},
        {"append with a number", [this] { appendRow(openTable(QStringLiteral("Seq.DB")), {{QStringLiteral("Nome"), QStringLiteral("x")}}); }},
    };
    // A long busy timeout, so every case below waits for the lock rather than giving up.
    db().SetBusyTimeout(5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new lock is taken for each case and released when the iteration ends.
        LockHolder lock(databaseFile(), "BEGIN IMMEDIATE", 300);
        ASSERT_TRUE(lock.held());
        EXPECT_NO_THROW(c.write());
    }
    // Worked: the batch move copies the 5 Pessoas names, the cached insert adds 1 and the append
    // adds 1, for 7 rows. Adding an index adds none. Copia holds the 5 copied rows.
    EXPECT_EQ(rowCount(QStringLiteral("Seq")), 7);
    EXPECT_EQ(rowCount(QStringLiteral("Copia")), 5);
}

// --- Keys that every write path keeps -------------------------------------------------------

TEST_F(WorkstationsTest, NamesWrittenByAnyPathKeepTheirPlaceAndKey)
{
    TTable* byName = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    // Two writes from another tool and one from a query rename Codigo 2 and 3 and add abel. None
    // of them goes through byName.
    ASSERT_EQ(otherTool(QStringLiteral("UPDATE Pessoas SET Nome = 'Zuleica' WHERE Codigo = 2;"
                                       "INSERT INTO Pessoas (Codigo, Nome) VALUES (8, 'abel')")),
              SQLITE_OK);
    TQuery* q = query(QStringLiteral("UPDATE Pessoas SET Nome = :Nome WHERE Codigo = 3"));
    q->ParamByName(QStringLiteral("Nome")).SetAsString(QStringLiteral("Aarão"));
    q->ExecSQL();
    byName->Refresh();
    // The order ignores case: abel comes after Aarão and before Carlos, whatever path wrote each
    // name.
    EXPECT_EQ(column(byName, QStringLiteral("Nome")),
              (QStringList{"Aarão", "abel", "Carlos", "Débora", "Éder", "Zuleica"}));
    // ZULEICA finds Codigo 2, so the key ignores case. The two finds below show that accents are
    // not ignored.
    EXPECT_TRUE(byName->FindKey({QStringLiteral("ZULEICA")}));
    EXPECT_EQ(codigo(byName), 2);
    EXPECT_TRUE(byName->FindKey({QStringLiteral("aarao")}) == false); // accents are part of the key
    EXPECT_TRUE(byName->FindKey({QStringLiteral("AARÃO")}));
    // The names given up are free again; a taken one, in any case, is not.
    appendRow(byName, {{QStringLiteral("Codigo"), 9}, {QStringLiteral("Nome"), QStringLiteral("Ana")}});
    appendRow(byName, {{QStringLiteral("Codigo"), 10}, {QStringLiteral("Nome"), QStringLiteral("bruno")}});
    byName->Append();
    byName->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(11);
    byName->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("ZULEICA"));
    // ZULEICA differs from Zuleica only in case, so ByNome refuses it and names itself as the
    // index that did.
    const auto e = Caught<EDBEngineError>([&] { byName->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
    EXPECT_EQ(e->IndexName(), QStringLiteral("ByNome"));
    byName->Cancel();
}

TEST_F(WorkstationsTest, ACaseVariantDuplicateFromAnotherToolIsRefusedByTheFileItself)
{
    QString error;
    // The insert comes from outside the datasets and still fails with a UNIQUE error. The
    // case-folded key is enforced in the file itself.
    EXPECT_NE(otherTool(QStringLiteral("INSERT INTO Pessoas (Codigo, Nome) VALUES (9, 'CARLOS')"), &error), SQLITE_OK);
    EXPECT_TRUE(error.contains(QStringLiteral("UNIQUE"))) << error.toStdString();
    t->Close();
    // Reopening rereads the file and confirms no ninth row was stored.
    t->Open();
    EXPECT_EQ(t->RecordCount(), 5);
}

// A table as another tool or an older version laid it out: no row identity, a fold column
// kept by hand (stale for one row, missing for another) and a case-variant clash.
TEST_F(WorkstationsTest, ATableOfAnOlderLayoutOpensWithItsRowsAndTheirIdentities)
{
    // Velha is built by raw SQL with chosen rowids 4, 9, 12 and 20. Its _ci_Nome values are stale
    // or NULL, and ana and ANA clash once case is ignored.
    ASSERT_EQ(otherTool(QStringLiteral(
                  "CREATE TABLE Velha (Codigo INTEGER, Nome VARCHAR(20), _ci_Nome TEXT);"
                  "INSERT INTO Velha (rowid, Codigo, Nome, _ci_Nome) VALUES (4, 1, 'Bia', 'BIA\x01bia'),"
                  " (9, 2, 'ana', 'ZZZ'), (12, 3, 'ANA', NULL), (20, 4, 'Caio', NULL);"
                  "CREATE UNIQUE INDEX \"Velha$PRIMARY\" ON Velha (Codigo);"
                  "CREATE UNIQUE INDEX \"Velha$ByNome\" ON Velha (_ci_Nome);")),
              SQLITE_OK);
    TTable* v = table(QStringLiteral("Velha.DB"));
    v->SetIndexName(QStringLiteral("ByNome"));
    // Opening must tolerate the bad fold column and the clash. The order below ignores case
    // despite what _ci_Nome held.
    ASSERT_NO_THROW(v->Open());
    EXPECT_EQ(column(v, QStringLiteral("Nome")), (QStringList{"ana", "ANA", "Bia", "Caio"}));
    ASSERT_TRUE(v->Locate(QStringLiteral("Codigo"), {4}));
    // With no declared identity column, the rowid 20 that was chosen above becomes the bookmark.
    EXPECT_EQ(v->GetBookmark(), 20); // its rowid is its identity
    // The clash is left for the repair program: the index no longer refuses it.
    const TTableDef def = db().StoredTableDef(QStringLiteral("Velha.DB"));
    ASSERT_TRUE(def.Index(QStringLiteral("ByNome")));
    EXPECT_FALSE(def.Index(QStringLiteral("ByNome"))->Unique);
    ASSERT_TRUE(def.PrimaryIndex());
    EXPECT_TRUE(def.PrimaryIndex()->Unique);
    appendRow(v, {{QStringLiteral("Codigo"), 5}, {QStringLiteral("Nome"), QStringLiteral("Ada")}});
    // The appended row gets an identity above the highest existing rowid, 20.
    EXPECT_GT(v->GetBookmark(), 20);
}

// --- Cached changes, in the order they were made ------------------------------------------

TEST_F(WorkstationsTest, CachedChangesApplyInTheOrderTheyWereMade)
{
    t->SetCachedUpdates(true);
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {5}));
    t->Edit(); // first touched before the delete below
    t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(26);
    t->Post();
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {4}));
    t->Delete();
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {5}));
    t->Edit();
    // Row 5 takes key 4 while row 4's delete is still only cached. Applying the changes out of
    // order would meet a key violation.
    t->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(4); // takes the deleted row's key
    t->Post();
    appendRow(t, {{QStringLiteral("Codigo"), 5}, {QStringLiteral("Nome"), QStringLiteral("Eva")}}); // and back
    t->Edit();
    t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(20); // a new row changed again
    t->Post();
    // Worked: Idade 26 on row 5, delete of 4, row 5 renumbered to 4, insert of 5, then Idade 20 on
    // it. The result is 4Débora26 and 5Eva20.
    t->ApplyUpdates();
    t->CommitUpdates();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Codigo || Nome || Idade, ',') FROM (SELECT * FROM Pessoas "
                                    "WHERE Codigo >= 4 ORDER BY Codigo)"))
                  .toString(),
              QStringLiteral("4Débora26,5Eva20"));
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "2", "3", "4", "5"}));
}

// --- Refusals that leave the dataset as it was ----------------------------------------------

TEST_F(WorkstationsTest, RefusedSwitchesKeepTheOrderAndTheRows)
{
    t->SetIndexName(QStringLiteral("ByNome"));
    const QStringList before = column(t, QStringLiteral("Nome"));
    t->SetRecNo(2);
    // An unknown index field throws and leaves the index name, the position and the row order as
    // they were.
    EXPECT_THROW(t->SetIndexFieldNames(QStringLiteral("Inexistente")), EDatabaseError);
    EXPECT_EQ(t->IndexName(), QStringLiteral("ByNome"));
    EXPECT_EQ(t->RecNo(), 2);
    EXPECT_EQ(column(t, QStringLiteral("Nome")), before);
    t->FindNearest({QStringLiteral("d")});
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Débora"));
    appendRow(t, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Bia")}});
    // The appended Bia is placed among the rows by name, so it lands at record 2 instead of at the
    // end.
    EXPECT_EQ(t->RecNo(), 2); // placed by name

    t->SetFilter(QStringLiteral("Inexistente = 1"));
    // The filter text is accepted unchecked, and the failure only comes when it is switched on.
    // six captures the rows beforehand, so that Bia is included in them.
    const QStringList six = column(t, QStringLiteral("Nome"));
    EXPECT_THROW(t->SetFiltered(true), EDatabaseError);
    // The refused switch leaves the dataset unfiltered, showing the same six rows.
    EXPECT_FALSE(t->Filtered());
    EXPECT_EQ(column(t, QStringLiteral("Nome")), six);
}

// Reads made together hold the file for all of them while they run, and let go of it however they
// end: a failure is reported with no workstation kept waiting.
TEST_F(WorkstationsTest, ReadsMadeTogetherHoldTheFileOnceAndLetGoWhateverHappens)
{
    // Another tool writing without waiting for a lock.
    auto escreve = [this] {
        sqlite3* h = nullptr;
        // A raw connection with no busy timeout. A held lock makes the exec return SQLITE_BUSY at
        // once instead of waiting.
        sqlite3_open_v2(databaseFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // The update leaves every value as it was but still needs the write lock.
        const int rc = sqlite3_exec(h, "UPDATE Pessoas SET Nome = Nome || ''", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return rc;
    };
    db().ReadTogether([&] {
        t->Refresh();
        // Between the two refreshes, the file stays held for reading, so the write cannot get in.
        EXPECT_EQ(escreve(), SQLITE_BUSY); // the reads see one state of the file
        t->Refresh();
    });
    // Once ReadTogether returns, the file is free again.
    EXPECT_EQ(escreve(), SQLITE_OK);
    // The exception thrown inside ReadTogether reaches the caller, and the write afterwards
    // succeeds, so the hold was let go even on failure.
    EXPECT_TRUE(Caught<EDatabaseError>([&] {
        db().ReadTogether([&] {
            t->Refresh();
            throw EDatabaseError(QStringLiteral("a read failed"));
        });
    }));
    EXPECT_EQ(escreve(), SQLITE_OK);
}

TEST_F(WorkstationsTest, ADetailRowNeedsItsMastersRow)
{
    createMasterDetail();
    TTable* m = openTable(QStringLiteral("Exame.DB"));
    m->SetFilter(QStringLiteral("NumExame > 10"));
    // The filter leaves the master with no row for a detail to belong to.
    m->SetFiltered(true); // no master row
    TTable* d = table(QStringLiteral("Medida.DB"));
    d->SetMasterSource(source(m));
    d->SetMasterFields(QStringLiteral("NumExame"));
    d->Open();
    // Append is refused with "Master record missing". The detail stays in browse state and Medida
    // keeps its 5 rows.
    const auto e = Caught<EDatabaseError>([&] { d->Append(); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Message().contains(QStringLiteral("Master record missing"))) << e->Message().toStdString();
    EXPECT_EQ(d->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(rowCount(QStringLiteral("Medida")), 5);
}

} // namespace
