// Dataset behaviour shared by tables and queries: navigation, states, the events in the class
// library's order, the post-error actions, filters, Locate/Lookup and the data sources.
#include "DbFixture.h"

#include <sqlite3.h>

namespace {

// Opens Pessoas.DB over the five rows fillPessoas writes. By the tests' expectations these are
// Codigo 1 to 5, named Carlos, ana, Bruno, Éder and Débora; rows 2 and 5 are aged 25 and row 3 has
// a null Idade. Each test starts on row 1 in browse state.
class DataSetTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas();
        fillPessoas();
        t = openTable(QStringLiteral("Pessoas.DB"));
    }

    // Records every dataset event of t under its name.
    void recordEvents()
    {
        // The outer lambda fixes the event name and returns the handler. name points at a string
        // literal, so it outlives every handler made from it. Each handler only appends, so the
        // list keeps the order in which the dataset fires its events.
        auto rec = [this](const char* name) { return [this, name](TDataSet*) { events << QString::fromLatin1(name); }; };
        t->BeforeInsert = rec("BeforeInsert");
        t->OnNewRecord = rec("OnNewRecord");
        t->AfterInsert = rec("AfterInsert");
        t->BeforeEdit = rec("BeforeEdit");
        t->AfterEdit = rec("AfterEdit");
        t->BeforePost = rec("BeforePost");
        t->AfterPost = rec("AfterPost");
        t->BeforeCancel = rec("BeforeCancel");
        t->AfterCancel = rec("AfterCancel");
        t->BeforeDelete = rec("BeforeDelete");
        t->AfterDelete = rec("AfterDelete");
        t->BeforeScroll = rec("BeforeScroll");
        t->AfterScroll = rec("AfterScroll");
    }

    // These helpers read the current row, so they follow every move of t.
    QString nome() const { return t->FieldByName(QStringLiteral("Nome"))->AsString(); }
    int codigo() const { return t->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
    TField* field(const char* name) const { return t->FieldByName(QString::fromLatin1(name)); }

    TTable* t = nullptr;
    QStringList events;
};

// MoveBy returns how many rows it actually moved. From row 4, a request for 10 moves 1 and sets
// Eof; from row 4 again, a request for -10 moves 3 and sets Bof. Bof is already true straight
// after opening, before any move.
TEST_F(DataSetTest, NavigatesWithBofAndEof)
{
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t->RecordCount(), 5);
    EXPECT_TRUE(t->Bof());
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_EQ(codigo(), 1);

    t->Next();
    EXPECT_FALSE(t->Bof());
    EXPECT_EQ(codigo(), 2);
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(codigo(), 4);
    EXPECT_EQ(t->MoveBy(10), 1); // stops on the last row
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecNo(), 5);
    t->Prior();
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(codigo(), 4);
    EXPECT_EQ(t->MoveBy(-10), -3);
    EXPECT_TRUE(t->Bof());

    t->Last();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(codigo(), 5);
    t->First();
    EXPECT_TRUE(t->Bof());
    EXPECT_EQ(codigo(), 1);
}

TEST_F(DataSetTest, SettingRecNoMovesAndClearsTheEnds)
{
    t->Last();
    ASSERT_TRUE(t->Eof());
    t->SetRecNo(3);
    EXPECT_EQ(t->RecNo(), 3);
    EXPECT_EQ(codigo(), 3);
    // A loop that runs to Eof from here must visit the remaining rows.
    EXPECT_FALSE(t->Eof());
    EXPECT_FALSE(t->Bof());
    // Row 99 is past the end, so SetRecNo stops on the last row, 5.
    t->SetRecNo(99);
    EXPECT_EQ(t->RecNo(), 5);
}

// table() gives a closed dataset, so navigation and RecordCount throw until it is opened. Once
// opened under a filter that passes no row, there is no AfterScroll, RecNo is 0 and Next or Last
// do nothing. Delete still throws, since there is no row to delete.
TEST_F(DataSetTest, EmptyDatasetAndClosedDataset)
{
    TTable* e = table(QStringLiteral("Pessoas.DB"));
    EXPECT_FALSE(e->Active());
    EXPECT_EQ(e->State(), TDataSetState::dsInactive);
    EXPECT_THROW(e->Next(), EDatabaseError);
    EXPECT_THROW(e->RecordCount(), EDatabaseError);
    e->SetActive(true);
    EXPECT_TRUE(e->Active());
    e->Close();
    // Opening onto no rows scrolls nowhere.
    int scrolls = 0;
    e->AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
    e->SetFilter(QStringLiteral("Codigo > 100"));
    e->SetFiltered(true);
    e->Open();
    EXPECT_EQ(scrolls, 0);
    e->AfterScroll = nullptr;
    EXPECT_TRUE(e->IsEmpty());
    EXPECT_TRUE(e->Bof());
    EXPECT_TRUE(e->Eof());
    EXPECT_EQ(e->RecordCount(), 0);
    EXPECT_EQ(e->RecNo(), 0);
    e->Next();
    e->Last();
    EXPECT_TRUE(e->Eof());
    EXPECT_THROW(e->Delete(), EDatabaseError);
    e->Close();
    EXPECT_EQ(e->State(), TDataSetState::dsInactive);
}

TEST_F(DataSetTest, StatesOfEditingAndTag)
{
    // Tag is a free integer the dataset only stores.
    t->Tag = 7;
    EXPECT_EQ(t->Tag, 7);
    EXPECT_THROW(field("Nome")->SetValue(QStringLiteral("x")), EDatabaseError); // browse state
    t->Edit();
    EXPECT_EQ(t->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(t->Modified());
    field("Nome")->SetAsString(QStringLiteral("Carla"));
    EXPECT_TRUE(t->Modified());
    // OldValue keeps the stored value while the edit is pending, so Cancel can put it back.
    EXPECT_EQ(field("Nome")->OldValue().toString(), QStringLiteral("Carlos"));
    t->Cancel();
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(nome(), QStringLiteral("Carlos"));

    t->Insert();
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);
    // The new row has no place yet, so RecNo is 0. It still counts as content, so IsEmpty is false
    // until Cancel drops it.
    EXPECT_EQ(t->RecNo(), 0);
    EXPECT_FALSE(t->IsEmpty());
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 5);
}

// A move ends the pending change. The edit on row 1 is written, the append with Codigo set is
// inserted, and the bare append is dropped. The row counts read the file directly to confirm this.
TEST_F(DataSetTest, MovingWhileEditingPostsModifiedAndCancelsUnmodified)
{
    t->Edit();
    field("Idade")->SetAsInteger(41);
    t->Next(); // posts
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = 1")).toInt(), 41);

    t->Append();
    field("Codigo")->SetAsInteger(6); // modified insert: posted by the move
    t->First();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 6);

    t->Append(); // unmodified insert: dropped by the move
    t->First();
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 6);
    EXPECT_EQ(t->RecordCount(), 6);
}

// An empty dataset has no row to edit, so Edit turns into Insert and fires the insert events.
TEST_F(DataSetTest, EditOnAnEmptyDatasetInserts)
{
    t->SetFilter(QStringLiteral("Codigo = 0"));
    t->SetFiltered(true);
    ASSERT_TRUE(t->IsEmpty());
    recordEvents();
    t->Edit();
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);
    EXPECT_EQ(events.first(), QStringLiteral("BeforeInsert"));
}

// The cases run in order on the same dataset, each starting where the last one left it. The row
// appended and posted with Codigo 9 is the one then edited and cancelled. The final delete removes
// the row reached by the preceding Next.
TEST_F(DataSetTest, EventsComeInTheClassLibraryOrder)
{
    recordEvents();
    const struct
    {
        const char* what;
        std::function<void()> action;
        QStringList expected;
    } cases[] = {
        {"next", [&] { t->Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"append",
         [&] { t->Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"post insert",
         [&] {
             // Setting a field marks the insert as modified. The value 9 avoids the codes 1 to 5
             // already present.
             field("Codigo")->SetAsInteger(9);
             t->Post();
         },
         {"BeforePost", "AfterPost"}},
        {"edit", [&] { t->Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"cancel", [&] { t->Cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {"move posts a modified edit",
         [&] {
             t->Edit();
             field("Idade")->SetAsInteger(3);
             // Clearing after the Edit leaves only the move's own events in the list.
             events.clear();
             t->Prior();
         },
         {"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"move cancels an unmodified edit",
         [&] {
             // This Edit changes nothing, so the move must cancel rather than post.
             t->Edit();
             events.clear();
             t->Next();
         },
         {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {"delete", [&] { t->Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.action();
        EXPECT_EQ(events, c.expected);
    }
}

// Handlers are values: reading one gives a copy that can be put back later, and assigning nullptr
// silences the event. So first ends at 1 and is not raised by the third Next.
TEST_F(DataSetTest, EventHandlersCanBeReadReplacedAndRestored)
{
    int first = 0, second = 0;
    t->AfterScroll = [&](TDataSet*) { ++first; };
    const TDataSet::TDataSetNotifyEvent saved = t->AfterScroll;
    t->AfterScroll = [&](TDataSet*) { ++second; };
    t->Next();
    t->AfterScroll = saved;
    t->Next();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    t->AfterScroll = nullptr;
    t->Next();
    EXPECT_EQ(first, 1);
}

// Abort raises EAbort from a Before handler, and the action stops before its state change. The
// dataset stays in browse, a refused Post keeps the edit open, and the table keeps its five rows.
TEST_F(DataSetTest, AbortInABeforeEventIsSilentAndChangesNothing)
{
    t->BeforeInsert = [](TDataSet*) { Abort(); };
    EXPECT_THROW(t->Insert(), EAbort);
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);

    t->BeforePost = [](TDataSet*) { Abort(); };
    t->Edit();
    field("Nome")->SetAsString(QStringLiteral("Outro"));
    EXPECT_THROW(t->Post(), EAbort);
    EXPECT_EQ(t->State(), TDataSetState::dsEdit); // the user can still fix the row
    t->Cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome FROM Pessoas WHERE Codigo = 1")).toString(), QStringLiteral("Carlos"));

    t->BeforeDelete = [](TDataSet*) { Abort(); };
    EXPECT_THROW(t->Delete(), EAbort);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

// Nome is made required, and the appended row sets only Codigo 10, so each Post fails on Nome. The
// row stays in insert state through all three handlers, so each step posts the same row.
TEST_F(DataSetTest, PostErrorActions)
{
    TField* nomeField = field("Nome");
    nomeField->SetRequired(true);

    // Fail: the error itself goes on; the row stays in insert state.
    int calls = 0;
    t->OnPostError = [&](TDataSet*, EDatabaseError&, TDataAction& action) {
        ++calls;
        // daFail lets the original EFieldError propagate out of Post.
        action = TDataAction::daFail;
    };
    t->Append();
    field("Codigo")->SetAsInteger(10);
    EXPECT_THROW(t->Post(), EFieldError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);

    // Abort: a silent abort instead of the error.
    t->OnPostError = [&](TDataSet*, EDatabaseError&, TDataAction& action) { action = TDataAction::daAbort; };
    // daAbort replaces the error with a silent EAbort, and the row is still in insert state.
    EXPECT_THROW(t->Post(), EAbort);
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);

    // Retry: the handler repairs the row and the post is tried again.
    QString seen;
    // The handler receives the error before choosing an action. After it sets Nome, daRetry makes
    // Post run again; this time it succeeds, so the row reaches the file under Codigo 10.
    t->OnPostError = [&](TDataSet* ds, EDatabaseError& e, TDataAction& action) {
        seen = e.Message();
        ds->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Fixed"));
        action = TDataAction::daRetry;
    };
    t->Post();
    EXPECT_TRUE(seen.contains(QStringLiteral("Nome"))) << seen.toStdString();
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nome FROM Pessoas WHERE Codigo = 10")).toString(), QStringLiteral("Fixed"));
}

// The UPDATE goes straight to the file, so the dataset shows the value it read earlier until
// Refresh. Refresh re-reads the rows and stays on Codigo 3.
TEST_F(DataSetTest, RefreshKeepsTheCurrentRowAndSeesOtherWrites)
{
    t->SetRecNo(3);
    sql::ExecSql(db().Handle(), QStringLiteral("UPDATE Pessoas SET Nome = 'Bernardo' WHERE Codigo = 3"));
    EXPECT_EQ(nome(), QStringLiteral("Bruno"));
    t->Refresh();
    EXPECT_EQ(codigo(), 3);
    EXPECT_EQ(nome(), QStringLiteral("Bernardo"));
}

// --- Filters -------------------------------------------------------------------------------

TEST_F(DataSetTest, FiltersAreCaseSensitiveAndNullComparesFalse)
{
    // Each filter replaces the previous one while Filtered stays on. Row 3's Idade is null, so
    // Idade > 30 is false there and NOT of it keeps row 3, while Idade <> 25 drops it. Text
    // comparisons are exact, so 'Ana' finds nothing.
    const struct
    {
        const char* filter;
        QStringList codes;
    } cases[] = {
        {"Idade = 25", {"2", "5"}},
        {"Idade > 30", {"1", "4"}},
        {"NOT (Idade > 30)", {"2", "3", "5"}}, // null age: the comparison is false, NOT of it true
        {"Idade <> 25", {"1", "4"}},
        {"Nome = 'ana'", {"2"}},
        {"Nome = 'Ana'", {}},
        {"Nome = 'Éder' OR Codigo = 1", {"1", "4"}},
        {"(Idade = 25) AND (Peso > 65)", {"5"}},
    };
    t->SetFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        t->SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(column(t, QStringLiteral("Codigo")), c.codes);
    }
    // Turning the filter off shows all five rows again.
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 5);
}

// The store lets SQL decide what it can of a filter: whatever the stored values (another
// tool's included), the rows shown are exactly the rows the filter accepts.
TEST_F(DataSetTest, AFilterShowsTheRowsItAcceptsWhateverTheStoredValues)
{
    // Mix.DB receives values another tool could store: text where numbers belong, blobs and
    // byte-cast text in the text column, a number too large for 32 bits, and dates in other or
    // invalid forms.
    createTable(QStringLiteral("Mix.DB"),
                {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A20")),
                 TFieldDef::Make(QStringLiteral("Inteiro"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("Real"), QStringLiteral("N")),
                 TFieldDef::Make(QStringLiteral("Logico"), QStringLiteral("L")), TFieldDef::Make(QStringLiteral("Data"), QStringLiteral("D"))},
                {TIndexDef::PrimaryKey({QStringLiteral("Codigo")})});
    ASSERT_EQ(otherTool(QStringLiteral(
                  "INSERT INTO Mix (Codigo, Texto, Inteiro, Real, Logico, Data) VALUES "
                  "(1, 'abc', 5, 2.5, 1, '2024-05-01'), (2, X'616263', 6, 2, 0, '2024-04-30'),"
                  "(3, '', 'muitos', 'x', 2, 'ontem'), (4, NULL, 4294967301, 1e300, NULL, '2024-13-01'),"
                  "(5, 'x', 5.5, NULL, 1, NULL), (6, 'ABC', NULL, -3, 0, '2024-05-02'), (7, 'Ábc', -5, 0, 1, '1999-12-31'),"
                  "(8, CAST(X'61FF' AS TEXT), 7, 3, 0, '2024/05/01'), (9, 'y', 8, 4, 1, '2024-04-30T23:00'),"
                  "(10, X'', 9, 5, 0, '2024-05-03'), (11, CAST(X'EFBBBF616263' AS TEXT), 10, 6, 1, '2024-05-04')")),
              SQLITE_OK);
    // all stays unfiltered and serves as the reference: each of its rows is judged in the program
    // with FilterExpression::Evaluate. m is filtered by the store and must show exactly those
    // codes, in the same order.
    TTable* all = openTable(QStringLiteral("Mix.DB"));
    TTable* m = openTable(QStringLiteral("Mix.DB"));
    m->SetFiltered(true);
    for (const char* filter :
         {"Texto = 'abc'", "Texto <> 'abc'", "'abc' = Texto", "Texto = ''", "Inteiro = 5", "Inteiro > 5", "Inteiro <= 5.5",
          "5 < Inteiro", "Inteiro <> 6", "Real >= 2", "Real = 2.5", "Real < 1000", "Logico = TRUE", "Logico = FALSE",
          "Logico = 1", "Data >= '01/05/2024'", "Data = '2024-05-01'", "'2024-05-01' > Data", "Data <> '31/12/1999'",
          "Data < '2024-05-02'", "Data <= '30/04/2024'", "Texto = 'a\uFFFD'", "Texto <> 'a\uFFFD'",
          "Inteiro > 1 AND NOT (Texto = 'x')", "Inteiro = 5 OR Texto = 'abc'", "(Inteiro = 5 OR Real > 1) AND Logico = TRUE",
          "NOT (Inteiro > 5)", "Texto = 'x' OR NOT (Real < 0)", "Inteiro >= -5 AND Inteiro < 6 AND Data > '2000-01-01'"}) {
        SCOPED_TRACE(filter);
        const FilterExpression e = FilterExpression::Parse(QString::fromUtf8(filter));
        QStringList accepted;
        for (all->First(); !all->Eof(); all->Next())
            if (e.Evaluate([all](const QString& f) { return all->FieldByName(f)->Value(); }))
                accepted << all->FieldByName(QStringLiteral("Codigo"))->AsString();
        m->SetFilter(QString::fromUtf8(filter));
        EXPECT_EQ(column(m, QStringLiteral("Codigo")), accepted);
    }
}

// A parse failure throws before anything changes. The previous filter still applies and still
// passes rows 2 and 5.
TEST_F(DataSetTest, MalformedFilterIsRefusedAndTheOldOneStays)
{
    t->SetFilter(QStringLiteral("Idade = 25"));
    t->SetFiltered(true);
    EXPECT_THROW(t->SetFilter(QStringLiteral("Idade = = 25")), EDatabaseError);
    EXPECT_EQ(t->Filter(), QStringLiteral("Idade = 25"));
    EXPECT_EQ(t->RecordCount(), 2);
}

// The doubled quote belongs to the text literal, so the filter compares Nome with that whole
// string. No row matches, and the table keeps its five rows.
TEST_F(DataSetTest, FilterIsNeverSplicedIntoSql)
{
    t->SetFilter(QStringLiteral("Nome = 'x''; DROP TABLE Pessoas; --'"));
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

// With cached updates the changes stay in the dataset, yet the filter judges the pending values.
// Row 2, edited to 26, leaves the view, and an appended row aged 25 joins it.
TEST_F(DataSetTest, FilterSeesCachedValues)
{
    t->SetCachedUpdates(true);
    t->SetFilter(QStringLiteral("Idade = 25"));
    t->SetFiltered(true);
    ASSERT_EQ(t->RecordCount(), 2);
    t->First();
    t->Edit();
    field("Idade")->SetAsInteger(26);
    t->Post();
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), QStringList{"5"});
    appendRow(t, {{"Codigo", 20}, {"Idade", 25}});
    EXPECT_EQ(column(t, QStringLiteral("Codigo")), (QStringList{"5", "20"}));
}

// --- Locate and Lookup ---------------------------------------------------------------------

TEST_F(DataSetTest, LocateOptions)
{
    // Each case starts on row 1, so a failed Locate can be seen not to move. Fields are separated
    // by semicolons, with one value for each field in the same order. Without options the match is
    // whole and case-sensitive; loPartialKey matches a prefix, and loCaseInsensitive ignores case,
    // accented letters included.
    const struct
    {
        const char* fields;
        QVariantList values;
        unsigned options;
        int found; // Codigo, 0 when not found
    } cases[] = {
        {"Nome", {QStringLiteral("ana")}, 0, 2},
        {"Nome", {QStringLiteral("ANA")}, 0, 0},
        {"Nome", {QStringLiteral("ANA")}, loCaseInsensitive, 2},
        {"Nome", {QStringLiteral("éder")}, loCaseInsensitive, 4},
        {"Nome", {QStringLiteral("Car")}, 0, 0},
        {"Nome", {QStringLiteral("Car")}, loPartialKey, 1},
        {"Nome", {QStringLiteral("déb")}, loPartialKey | loCaseInsensitive, 5},
        {"Idade;Nome", {25, QStringLiteral("Débora")}, 0, 5},
        {"Idade;Nome", {25, QStringLiteral("Carlos")}, 0, 0},
        {"Idade", {QVariant()}, 0, 3}, // null finds the row whose value is null
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields + std::string(" ") + c.values.first().toString().toStdString());
        t->SetRecNo(1);
        const bool ok = t->Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(ok, c.found != 0);
        EXPECT_EQ(codigo(), c.found ? c.found : 1); // no move when not found
    }
    // Two fields given only one value are refused with an error.
    EXPECT_THROW(t->Locate(QStringLiteral("Nome;Idade"), {QStringLiteral("ana")}), EDatabaseError);
}

// In name order a row found lands where it is shown: its place comes from its fold key, made by
// the program for whole UTF-8 text and by the database for text another tool stored otherwise.
TEST_F(DataSetTest, LocateInNameOrderLandsOnTheRowFound)
{
    // The four extra rows hold a byte-cast text, an uppercase accented name, a null and an integer
    // in Nome.
    sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Pessoas (Codigo, Nome) VALUES (6, CAST(X'41C3' AS TEXT)), "
                                               "(7, 'ÉDSON'), (8, NULL), (9, 12)"));
    t->SetIndexName(QStringLiteral("ByNome"));
    QList<int> shown;
    // Records the order shown under ByNome. Each Locate from row 1 must then land at the same
    // position, so RecNo equals i + 1.
    for (t->First(); !t->Eof(); t->Next())
        shown << codigo();
    ASSERT_EQ(shown.size(), 9);
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        t->First();
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {shown[i]}));
        EXPECT_EQ(t->RecNo(), i + 1);
        EXPECT_EQ(codigo(), shown[i]);
    }
}

// Lookup reads the result fields of the matching row without moving. One field gives its value,
// several give a list in the order named, and no match gives an invalid QVariant. Codigo stays 2
// and AfterScroll never fires.
TEST_F(DataSetTest, LookupDoesNotMoveTheCursor)
{
    t->SetRecNo(2);
    int scrolls = 0;
    t->AfterScroll = [&](TDataSet*) { ++scrolls; };
    EXPECT_EQ(t->Lookup(QStringLiteral("Codigo"), {4}, QStringLiteral("Nome")).toString(), QStringLiteral("Éder"));
    const QVariantList both = t->Lookup(QStringLiteral("Codigo"), {1}, QStringLiteral("Nome;Idade")).toList();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].toString(), QStringLiteral("Carlos"));
    EXPECT_EQ(both[1].toInt(), 40);
    EXPECT_FALSE(t->Lookup(QStringLiteral("Codigo"), {99}, QStringLiteral("Nome")).isValid());
    EXPECT_EQ(codigo(), 2);
    EXPECT_EQ(scrolls, 0);
}

// --- Data sources --------------------------------------------------------------------------

TEST_F(DataSetTest, DataSourceAutoEdit)
{
    // With AutoEdit off, the source refuses to start editing and returns false. With it on, Edit
    // puts the dataset into dsEdit, which the source's State reports.
    TDataSource* s = source(t);
    s->AutoEdit = false;
    EXPECT_FALSE(s->Edit());
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    s->AutoEdit = true;
    EXPECT_TRUE(s->Edit());
    EXPECT_EQ(s->State(), TDataSetState::dsEdit);
}

// OnDataChange receives the field that changed. DisableControls nests, so each call needs a
// matching EnableControls. Notices are held until the count reaches zero, and then a single notice
// covers both moves.
TEST_F(DataSetTest, DataChangeNoticesAndDisableControlsNesting)
{
    TDataSource* s = source(t);
    QList<TField*> changes;
    s->OnDataChange = [&](TDataSource*, TField* f) { changes << f; };

    t->Edit();
    changes.clear();
    field("Nome")->SetAsString(QStringLiteral("Carla"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], field("Nome"));
    t->Cancel();

    changes.clear();
    t->DisableControls();
    t->DisableControls();
    EXPECT_TRUE(t->ControlsDisabled());
    t->Next();
    t->Next();
    t->EnableControls();
    EXPECT_TRUE(changes.isEmpty()); // still disabled once
    t->EnableControls();
    EXPECT_FALSE(t->ControlsDisabled());
    EXPECT_EQ(changes.size(), 1); // one notice for everything that happened meanwhile
    t->EnableControls();         // an extra call is harmless
    EXPECT_FALSE(t->ControlsDisabled());
    s->OnDataChange = nullptr; // the handler's list ends with the test
}

} // namespace
