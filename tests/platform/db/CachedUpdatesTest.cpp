// Cached updates: a per-dataset change log laid over the stored rows, written by ApplyUpdates
// inside the caller's transaction and forgotten by CommitUpdates.
#include "DbFixture.h"

namespace {

// Fixture whose dataset t caches every change it makes. Tests compare what t shows with what the
// file holds, read through SQL that goes past any dataset.
class CachedUpdatesTest : public DbFixture
{
protected:
    // The cache is switched on only after the table is open and filled. The five stored rows are
    // therefore the baseline, and only changes made by a test go into the cache.
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas(true);
        fillPessoas();
        t = openTable(QStringLiteral("Pessoas.DB"));
        t->SetCachedUpdates(true);
    }

    // Edits row Codigo 1, appends Codigo 6, deletes Codigo 2: one change of each kind.
    void makeChanges()
    {
        // A fatal assertion inside this void helper ends the helper only, not the calling test. A
        // failed Locate therefore skips the remaining changes, and the test goes on with fewer
        // than three.
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {1}));
        t->Edit();
        t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carla"));
        t->Post();
        appendRow(t, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Fábio")}});
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {2}));
        t->Delete();
    }

    // Reads the file directly, so cached changes never show here; only ApplyUpdates can alter the
    // result. Ordering by Codigo gives a fixed sequence to compare against.
    QString storedNames()
    {
        return scalar(QStringLiteral("SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Pessoas ORDER BY Codigo)")).toString();
    }
    // The stored names, ordered by Codigo 1 to 5.
    static inline const QString original = QStringLiteral("Carlos,ana,Bruno,Éder,Débora");
    // Derived from original by makeChanges. Codigo 1 becomes Carla, Codigo 2 (ana) is dropped, and
    // Fábio (Codigo 6) comes last.
    static inline const QString changed = QStringLiteral("Carla,Bruno,Éder,Débora,Fábio");

    // Opened by SetUp with its cache already on. Every test acts on this pointer.
    TTable* t = nullptr;
};

TEST_F(CachedUpdatesTest, ChangesStayInTheCacheUntilApplied)
{
    // Opened before the changes so that it reads the file, not t's cache.
    TTable* other = openTable(QStringLiteral("Pessoas.DB"));
    makeChanges();
    EXPECT_TRUE(t->UpdatesPending());
    // 5 stored rows, minus the deleted Codigo 2, plus the inserted Codigo 6, gives 5 again.
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(storedNames(), original);
    // Nothing was written, so the other dataset still sees the five stored rows and the old name.
    EXPECT_EQ(other->RecordCount(), 5);
    EXPECT_TRUE(other->Locate(QStringLiteral("Codigo"), {1}));
    EXPECT_EQ(other->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Carlos"));

    t->Locate(QStringLiteral("Codigo"), {1});
    EXPECT_EQ(t->UpdateStatus(), TUpdateStatus::usModified);
    t->Locate(QStringLiteral("Codigo"), {6});
    EXPECT_EQ(t->UpdateStatus(), TUpdateStatus::usInserted);
    t->Locate(QStringLiteral("Codigo"), {3});
    // The deleted row can no longer be located, so only the three remaining statuses are checked.
    EXPECT_EQ(t->UpdateStatus(), TUpdateStatus::usUnmodified);
}

TEST_F(CachedUpdatesTest, ApplyAndCommit)
{
    TTable* other = openTable(QStringLiteral("Pessoas.DB"));
    makeChanges();
    // Called with no transaction open. The file changes at once, before CommitUpdates.
    t->ApplyUpdates();
    EXPECT_EQ(storedNames(), changed);
    EXPECT_EQ(other->RecordCount(), 5); // the other dataset follows the applied rows
    EXPECT_EQ(t->RecordCount(), 5);     // no row shown twice between apply and commit
    // Only clears the cache. The applied rows are already in the file, and t keeps showing the
    // same rows from there.
    t->CommitUpdates();
    EXPECT_FALSE(t->UpdatesPending());
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(column(t, QStringLiteral("Nome")).first(), QStringLiteral("Carla"));
}

TEST_F(CachedUpdatesTest, ApplyInsideATransactionThenRollbackKeepsTheCache)
{
    makeChanges();
    db().StartTransaction();
    // The writes go into the caller's transaction, so the file state now depends on Commit or
    // Rollback.
    t->ApplyUpdates();
    EXPECT_EQ(storedNames(), changed); // the connection sees its own uncommitted writes
    // Rollback takes back the file writes. CommitUpdates was never called, so the cache still
    // holds all three changes.
    db().Rollback();
    EXPECT_EQ(storedNames(), original);
    EXPECT_TRUE(t->UpdatesPending());
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"Carla", "Bruno", "Éder", "Débora", "Fábio"}));

    // A row another dataset adds now must show, whatever number the file gives it.
    TTable* other = openTable(QStringLiteral("Pessoas.DB"));
    appendRow(other, {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Nome"), QStringLiteral("Gil")}});
    // The cached view merges rows written to the file by others. Row 7 appears after the cached
    // insert 6.
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "3", "4", "5", "6", "7"}));

    // The kept cache can be applied again, this time for good.
    db().StartTransaction();
    t->ApplyUpdates();
    // The database is committed before CommitUpdates. Clearing the cache first and then losing the
    // transaction would lose the changes.
    db().Commit();
    t->CommitUpdates();
    // Gil has Codigo 7, so it sorts after Fábio (6).
    EXPECT_EQ(storedNames(), changed + QStringLiteral(",Gil"));
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"1", "3", "4", "5", "6", "7"}));
}

TEST_F(CachedUpdatesTest, FailedApplyKeepsTheCacheAndWritesNothing)
{
    makeChanges();
    // A second new row whose name collides with a stored one (case-insensitive unique index).
    appendRow(t, {{QStringLiteral("Codigo"), 8}, {QStringLiteral("Nome"), QStringLiteral("BRUNO")}});
    // Caught returns the thrown EDBEngineError, or nothing if the call did not throw.
    const auto e = Caught<EDBEngineError>([&] { t->ApplyUpdates(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
    EXPECT_EQ(e->IndexName(), QStringLiteral("ByNome"));
    // No transaction is open here, yet the edit of Codigo 1, the delete of 2 and the insert of 6
    // are all absent. The apply is all-or-nothing.
    EXPECT_EQ(storedNames(), original); // the changes before the failing one are undone too
    EXPECT_TRUE(t->UpdatesPending());
    // 5 rows from makeChanges plus the colliding Codigo 8.
    EXPECT_EQ(t->RecordCount(), 6);

    // Fix the cached row and apply again.
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {8}));
    t->Edit();
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Bruna"));
    t->Post();
    // Applies the whole cache again, not just the fixed row. Bruna (Codigo 8) ends up last in
    // storedNames.
    t->ApplyUpdates();
    t->CommitUpdates();
    EXPECT_EQ(storedNames(), changed + QStringLiteral(",Bruna"));
}

TEST_F(CachedUpdatesTest, SwitchingOffDropsPendingChanges)
{
    makeChanges();
    // Switching the cache off discards it without writing. t goes back to the file rows, in the
    // same order as original.
    t->SetCachedUpdates(false);
    EXPECT_FALSE(t->UpdatesPending());
    EXPECT_EQ(column(t, QStringLiteral("Nome")), original.split(QLatin1Char(',')));
    EXPECT_EQ(storedNames(), original);
}

TEST_F(CachedUpdatesTest, CancelUpdatesAndCachedInsertDeletedAgain)
{
    appendRow(t, {{QStringLiteral("Codigo"), 6}});
    ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {6}));
    t->Delete();
    // The insert and the delete of Codigo 6 cancel out, so nothing is left pending.
    EXPECT_FALSE(t->UpdatesPending()); // an inserted row deleted again leaves nothing to write
    makeChanges();
    // Discards the three makeChanges entries; the count returns to the stored 5.
    t->CancelUpdates();
    EXPECT_FALSE(t->UpdatesPending());
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_EQ(storedNames(), original);
}

TEST_F(CachedUpdatesTest, CachesArePerDataset)
{
    TTable* other = openTable(QStringLiteral("Pessoas.DB"));
    makeChanges();
    EXPECT_FALSE(other->UpdatesPending());
    EXPECT_FALSE(other->CachedUpdates());
    // Edits whichever row other opened on. The query at the next check expects that row to be
    // Codigo 1.
    other->Edit();
    other->FieldByName(QStringLiteral("Idade"))->SetAsInteger(50);
    other->Post(); // written at once
    EXPECT_EQ(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 1")).toInt(), 50);
    // Idade 50 in the file must not be overwritten by the value t read before the other dataset's
    // post.
    t->ApplyUpdates();
    t->CommitUpdates();
    // Only the changed column of the cached row was written: the other dataset's age survives.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome || ' ' || Idade FROM Pessoas WHERE Codigo = 1")).toString(),
              QStringLiteral("Carla 50"));
}

TEST_F(CachedUpdatesTest, ApplyWithoutCachedUpdatesIsAnError)
{
    TTable* other = openTable(QStringLiteral("Pessoas.DB"));
    // other never had its cache switched on.
    EXPECT_THROW(other->ApplyUpdates(), EDatabaseError);
}

// --- An editable joint query written back through an update object ------------------------

class UpdateSqlTest : public DbFixture
{
protected:
    // Builds a two-table join over exam 10. Its edits reach ExameFlexibilidade only through the
    // three statements of upd; Nome from Flexibilidade is shown but written by none of them.
    void SetUp() override
    {
        DbFixture::SetUp();
        createTable(QStringLiteral("Flexibilidade.DB"),
                    {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A30"))},
                    {TIndexDef::PrimaryKey({QStringLiteral("Codigo")})});
        createTable(QStringLiteral("ExameFlexibilidade.DB"),
                    {TFieldDef::Make(QStringLiteral("NumExame"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Medida1"), QStringLiteral("N")),
                     TFieldDef::Make(QStringLiteral("Medida2"), QStringLiteral("N"))},
                    {TIndexDef::PrimaryKey({QStringLiteral("NumExame"), QStringLiteral("Codigo")})});
        sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Flexibilidade (Codigo, Nome) VALUES (1, 'Sentar e alcançar'), (2, 'Ombro');"
                                                   "INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2) "
                                                   "VALUES (10, 1, 20, 21), (10, 2, 30, 31),"
                                                   " (11, 1, 40, 41);"));
        upd = new TUpdateSQL(m_owner.get());
        upd->TableName = QStringLiteral("ExameFlexibilidade.DB");
        // Parameters prefixed OLD_ take the values as the row was read, and the others take the
        // edited values. The WHERE clause therefore finds the row even if a key changed.
        upd->ModifySQL = QStringLiteral("UPDATE ExameFlexibilidade SET Medida1=:Medida1, Medida2=:Medida2 "
                                        "WHERE NumExame=:OLD_NumExame AND Codigo=:OLD_Codigo");
        upd->InsertSQL = QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2) "
                                        "VALUES (:NumExame, :Codigo, :Medida1, :Medida2)");
        upd->DeleteSQL = QStringLiteral("DELETE FROM ExameFlexibilidade WHERE NumExame=:OLD_NumExame AND Codigo=:OLD_Codigo");
        q = query(QStringLiteral("SELECT E.NumExame, E.Codigo, F.Nome, E.Medida1, E.Medida2 "
                                 "FROM ExameFlexibilidade E JOIN Flexibilidade F ON F.Codigo = E.Codigo "
                                 "WHERE E.NumExame = :NumExame ORDER BY E.Codigo"));
        // Exam 10 selects the rows (10,1) and (10,2). Row (11,1) stays outside the query.
        q->ParamByName(QStringLiteral("NumExame")).SetAsInteger(10);
        // The update object and the cache are both set before Open.
        q->SetUpdateObject(upd);
        q->SetCachedUpdates(true);
        q->Open();
    }

    QString stored(int exame)
    {
        // Lists one exam as Codigo:Medida1/Medida2, in Codigo order. For example, exam 10
        // initially reads "1:20.0/21.0 2:30.0/31.0".
        return scalar(QStringLiteral("SELECT group_concat(Codigo || ':' || Medida1 || '/' || Medida2, ' ') FROM "
                                     "(SELECT * FROM ExameFlexibilidade WHERE NumExame = %1 ORDER BY Codigo)")
                          .arg(exame))
            .toString();
    }

    TUpdateSQL* upd = nullptr;
    TQuery* q = nullptr;
};

TEST_F(UpdateSqlTest, ModifyUsesOldKeyValues)
{
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Sentar e alcançar"));
    q->Edit();
    q->FieldByName(QStringLiteral("Medida1"))->SetAsFloat(25.5);
    q->Post();
    q->Next();
    q->Edit();
    q->FieldByName(QStringLiteral("Medida2"))->SetAsFloat(35);
    q->Post();
    // The edits sit in the cache until ApplyUpdates.
    EXPECT_EQ(stored(10), QStringLiteral("1:20.0/21.0 2:30.0/31.0"));
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(stored(10), QStringLiteral("1:25.5/21.0 2:30.0/35.0"));
    EXPECT_EQ(stored(11), QStringLiteral("1:40.0/41.0")); // the OLD_ keys kept the other exam out
    EXPECT_EQ(q->FieldByName(QStringLiteral("Medida2"))->AsFloat(), 35.0);
}

TEST_F(UpdateSqlTest, ChangingAKeyFieldFindsTheRowByItsOldKey)
{
    // Replaced after Open. The test relies on the statement being read when ApplyUpdates runs.
    upd->ModifySQL = QStringLiteral("UPDATE ExameFlexibilidade SET Codigo=:Codigo, Medida1=:Medida1 "
                                    "WHERE NumExame=:OLD_NumExame AND Codigo=:OLD_Codigo");
    // The last row is (10,2). Its Codigo becomes 3, and it is found by OLD_Codigo = 2.
    q->Last();
    q->Edit();
    q->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(3);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    // Codigo 2 is gone and 3 holds its measures, so the row was updated in place rather than
    // copied.
    EXPECT_EQ(stored(10), QStringLiteral("1:20.0/21.0 3:30.0/31.0"));
}

TEST_F(UpdateSqlTest, DeleteAndInsertThroughTheUpdateObject)
{
    TTable* direct = openTable(QStringLiteral("ExameFlexibilidade.DB"));
    // Counts all exams: two rows for 10 and one for 11.
    ASSERT_EQ(direct->RecordCount(), 3);
    q->First();
    // Deletes (10,1), the first row in Codigo order.
    q->Delete();
    appendRow(q, {{QStringLiteral("NumExame"), 10}, {QStringLiteral("Codigo"), 3}, {QStringLiteral("Medida1"), 1.0},
                  {QStringLiteral("Medida2"), 2.0}});
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(stored(10), QStringLiteral("2:30.0/31.0 3:1.0/2.0"));
    // 3 rows, minus (10,1), plus (10,3), gives 3.
    EXPECT_EQ(direct->RecordCount(), 3); // the table on the same file follows the query's writes
    // The query shows what it wrote: the deleted row stays gone after the commit.
    EXPECT_EQ(column(q, QStringLiteral("Codigo")), (QStringList{"2", "3"}));
}

TEST_F(UpdateSqlTest, FailedOrRolledBackApplyLeavesTheQueryAsItWas)
{
    appendRow(q, {{QStringLiteral("NumExame"), 10}, {QStringLiteral("Codigo"), 3}, {QStringLiteral("Medida1"), 1.0},
                  {QStringLiteral("Medida2"), 2.0}});
    // (10,2) already exists under the primary key. Medida2 is left unset.
    appendRow(q, {{QStringLiteral("NumExame"), 10}, {QStringLiteral("Codigo"), 2}, {QStringLiteral("Medida1"), 9.0}}); // duplicate key
    // 2 stored rows plus 2 cached inserts.
    ASSERT_EQ(q->RecordCount(), 4);
    const auto e = Caught<EDBEngineError>([&] { q->ApplyUpdates(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
    // The valid insert of Codigo 3 was undone along with the failing one.
    EXPECT_EQ(stored(10), QStringLiteral("1:20.0/21.0 2:30.0/31.0"));
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(q->RecordCount(), 4); // no row shown twice

    q->Last();
    q->Delete(); // drop the duplicate, apply inside a transaction and roll it back
    db().StartTransaction();
    q->ApplyUpdates();
    // 3 stored rows plus the cached Codigo 3, seen through the open transaction.
    EXPECT_EQ(rowCount(QStringLiteral("ExameFlexibilidade")), 4);
    db().Rollback();
    EXPECT_EQ(rowCount(QStringLiteral("ExameFlexibilidade")), 3);
    // After the rollback the query shows the 2 stored rows plus the still-cached Codigo 3.
    EXPECT_EQ(q->RecordCount(), 3);
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(stored(10), QStringLiteral("1:20.0/21.0 2:30.0/31.0 3:1.0/2.0"));
    EXPECT_EQ(column(q, QStringLiteral("Codigo")), (QStringList{"1", "2", "3"}));
}

TEST_F(UpdateSqlTest, QueryWithoutCacheOrUpdateObjectIsReadOnly)
{
    TQuery* plain = query(QStringLiteral("SELECT * FROM ExameFlexibilidade"));
    plain->Open();
    // Without a cache and an update object, the joined or plain query has no path to write
    // through.
    EXPECT_FALSE(plain->CanModify());
    EXPECT_THROW(plain->Edit(), EDatabaseError);
}

} // namespace
