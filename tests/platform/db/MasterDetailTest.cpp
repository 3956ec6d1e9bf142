// Master/detail: a detail table ranged on its master's current row through a data source.
#include "DbFixture.h"

namespace {

class MasterDetailTest : public DbFixture
{
protected:
    // The detail's index names NumExame first so the master field can range on it, and Ordem
    // orders rows within one exam; the link is fully set before the detail opens.
    void SetUp() override
    {
        DbFixture::SetUp();
        createMasterDetail();
        master = openTable(QStringLiteral("Exame.DB"));
        detail = table(QStringLiteral("Medida.DB"));
        detail->SetIndexFieldNames(QStringLiteral("NumExame;Ordem"));
        detail->SetMasterSource(source(master));
        detail->SetMasterFields(QStringLiteral("NumExame"));
        detail->Open();
    }

    // Reads the Ordem column over the detail's current range only, as strings.
    QStringList ordens() { return column(detail, QStringLiteral("Ordem")); }

    TTable* master = nullptr;
    TTable* detail = nullptr;
};

TEST_F(MasterDetailTest, DetailShowsTheMastersRowsInIndexOrder)
{
    // The data shows exam 1 with Ordem 1, 2 and 3, exam 2 with 1 and 2, and a third master row
    // with no measures, so following the master changes the range each time.
    EXPECT_EQ(ordens(), (QStringList{"1", "2", "3"}));
    master->Next();
    EXPECT_EQ(ordens(), (QStringList{"1", "2"}));
    EXPECT_EQ(detail->FieldByName(QStringLiteral("NumExame"))->AsInteger(), 2);
    master->Next();
    EXPECT_TRUE(detail->IsEmpty());
    master->First();
    EXPECT_EQ(detail->RecordCount(), 3);
}

TEST_F(MasterDetailTest, OrderFollowsTheLinkIndexNotStorage)
{
    // Rows were stored as 3, 1, 2: the order comes from the link's index.
    master->First();
    // Valor 11, 12 and 13 come back in Ordem order, whatever order the rows were stored in.
    detail->First();
    QList<double> values;
    while (!detail->Eof()) {
        values << detail->FieldByName(QStringLiteral("Valor"))->AsFloat();
        detail->Next();
    }
    EXPECT_EQ(values, (QList<double>{11, 12, 13}));
}

TEST_F(MasterDetailTest, AppendedDetailTakesTheMasterKeyBeforeOnNewRecord)
{
    master->Next(); // exam 2
    QVariant seen;
    // The handler sees NumExame already set to the master's 2. It gives Ordem 3 so the row sorts
    // after exam 2's 1 and 2.
    detail->OnNewRecord = [&](TDataSet* ds) {
        seen = ds->FieldByName(QStringLiteral("NumExame"))->Value();
        ds->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(3);
    };
    detail->Append();
    EXPECT_EQ(seen.toInt(), 2);
    detail->FieldByName(QStringLiteral("Valor"))->SetAsFloat(23);
    detail->Post();
    EXPECT_EQ(ordens(), (QStringList{"1", "2", "3"}));
    // Read through SQL, so the row is in the store and not just the dataset: two old rows plus the
    // new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Medida WHERE NumExame = 2")).toInt(), 3);
}

TEST_F(MasterDetailTest, EmptyMasterLeavesTheDetailEmpty)
{
    // No master row passes the filter, so the detail has no key to range on and shows nothing.
    // Turning the filter off brings back exam 1's three rows.
    master->SetFilter(QStringLiteral("NumExame = 99"));
    master->SetFiltered(true);
    EXPECT_TRUE(detail->IsEmpty());
    master->SetFiltered(false);
    EXPECT_EQ(detail->RecordCount(), 3);
}

TEST_F(MasterDetailTest, MasterMovingPostsAPendingDetailEdit)
{
    // The edit is left pending. Moving the master posts it, which the browse state and the stored
    // 99 confirm.
    detail->Edit();
    detail->FieldByName(QStringLiteral("Valor"))->SetAsFloat(99);
    master->Next();
    EXPECT_EQ(detail->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Valor FROM Medida WHERE NumExame = 1 AND Ordem = 1")).toDouble(), 99.0);
}

TEST_F(MasterDetailTest, CachedDetailChangesSurviveTheMasterMovingAwayAndBack)
{
    // Exam 1 starts with Ordem 1, 2 and 3. Ordem 1 becomes 111 and Ordem 4 is appended. Last then
    // Prior lands on Ordem 3, which is deleted, leaving 1, 2 and 4 in the cache only.
    detail->SetCachedUpdates(true);
    detail->First();
    detail->Edit();
    detail->FieldByName(QStringLiteral("Valor"))->SetAsFloat(111);
    detail->Post();
    appendRow(detail, {{QStringLiteral("Ordem"), 4}, {QStringLiteral("Valor"), 14.0}});
    detail->Last();
    detail->Prior();
    detail->Delete(); // Ordem 3
    ASSERT_TRUE(detail->UpdatesPending());

    master->Next();
    EXPECT_EQ(ordens(), (QStringList{"1", "2"})); // exam 2 untouched by exam 1's cache
    master->Prior();
    EXPECT_EQ(ordens(), (QStringList{"1", "2", "4"}));
    detail->First();
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Valor"))->AsFloat(), 111.0);
    // Five stored rows are exam 1's original three plus exam 2's two, so none of the cached
    // changes has reached the table.
    EXPECT_EQ(rowCount(QStringLiteral("Medida")), 5); // nothing written yet

    // ApplyUpdates writes the cache and CommitUpdates clears it; pending is false only after both.
    detail->ApplyUpdates();
    detail->CommitUpdates();
    EXPECT_FALSE(detail->UpdatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Ordem) FROM (SELECT Ordem FROM Medida WHERE NumExame = 1 ORDER BY Ordem)"))
                  .toString(),
              QStringLiteral("1,2,4"));
    EXPECT_EQ(ordens(), (QStringList{"1", "2", "4"}));
}

TEST_F(MasterDetailTest, MasterKeyTypedInMovesTheDetail)
{
    // The appended master row has no NumExame yet, so the detail is empty. Typing 2 ranges the
    // detail on exam 2 without a post, and Cancel plus First return to exam 1.
    master->Append();
    EXPECT_TRUE(detail->IsEmpty()); // a new master row has no key yet
    master->FieldByName(QStringLiteral("NumExame"))->SetAsInteger(2);
    EXPECT_EQ(detail->RecordCount(), 2);
    master->Cancel();
    master->First();
    EXPECT_EQ(detail->RecordCount(), 3);
}

} // namespace
