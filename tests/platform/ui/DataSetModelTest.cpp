// The table model over a data source: shape and headers, texts per role, reading rows without
// moving the dataset, editing cells, and following the dataset's changes.
#include "DataSetModel.h"
#include "Formats.h"
#include "UiFixture.h"

#include <QSignalSpy>

namespace {

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Fixture for the model tests: five fields over four rows. The hidden Interno field leaves four
// columns, and the model is bound to the source before each test starts.
class DataSetModelTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Comma decimals and day-first dates, so expected texts read like "62,50" and
        // "01/04/1990".
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        FormatSettings::Current().ThousandSeparator = QLatin1Char('.');
        FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        // Éder's Peso is a null QVariant, so its Peso cell shows an empty text in both display and
        // edit roles.
        people = makeTable(QStringLiteral("Pessoas.DB"),
                           {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")).label(q("Código")),
                            TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20")),
                            TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N")).display(QStringLiteral("##0.00")).edit(QStringLiteral("0.#")),
                            TFieldDef::Make(QStringLiteral("Nascimento"), QStringLiteral("D")),
                            TFieldDef::Make(QStringLiteral("Interno"), QStringLiteral("A5"))},
                           {{1, QStringLiteral("Ana"), 62.5, QDate(1990, 4, 1)},
                            {2, QStringLiteral("Bruno"), 1234.567},
                            {3, q("Éder"), QVariant(), QDate(2001, 12, 31)},
                            {4, QStringLiteral("Dora"), 55.0}});
        // Hidden before binding: Interno gets no column, which makes FieldAt(4) nullptr and
        // columnCount() 4.
        people->FieldByName(QStringLiteral("Interno"))->SetVisible(false);
        src = source(people);
        model.SetDataSource(src);
    }
    void TearDown() override
    {
        // The model is a member and lives past TearDown, so it is detached here, before the
        // fixture's own teardown runs.
        model.SetDataSource(nullptr);
        UiFixture::TearDown();
    }

    // Reads one cell through the model's public data(); an index outside the rows or columns gives
    // an invalid QVariant.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const { return model.data(model.index(row, column), role); }
    // Display texts of one column, for each row from 0 up to rowCount() - 1, in model order.
    QStringList columnTexts(int column) const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << cell(r, column).toString();
        return out;
    }

    TTable* people = nullptr;
    TDataSource* src = nullptr;
    TDataSetModel model;
};

TEST_F(DataSetModelTest, RowsColumnsAndHeaders)
{
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 4) << "the hidden field has no column";
    const QStringList headers = {q("Código"), QStringLiteral("Nome"), QStringLiteral("Peso"), QStringLiteral("Nascimento")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_EQ(model.FieldAt(2), people->FieldByName(QStringLiteral("Peso")));
    EXPECT_EQ(model.FieldAt(4), nullptr);
    EXPECT_FALSE(cell(9, 0).isValid());
    EXPECT_FALSE(cell(0, 9).isValid());

    // A closed dataset gives the model no shape at all; reopening brings back the rows and
    // columns.
    people->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    people->Open();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 4);
}

TEST_F(DataSetModelTest, DisplayAndEditTextsPerRow)
{
    struct Case
    {
        int row;
        int column;
        const char* display;
        const char* edit;
    };
    // Peso uses display "##0.00" and edit "0.#". So 62.5 gives "62,50" and "62,5", 1234.567 gives
    // "1234,57" and "1234,6" with no thousand separator, and 55 gives "55,00" and "55", because #
    // drops a zero decimal.
    const Case cases[] = {
        {0, 2, "62,50", "62,5"},
        {1, 2, "1234,57", "1234,6"},
        {2, 2, "", ""},
        {3, 2, "55,00", "55"},
        {0, 3, "01/04/1990", "01/04/1990"},
        {2, 1, "Éder", "Éder"},
        {1, 0, "2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(cell(c.row, c.column).toString(), q(c.display));
        EXPECT_EQ(cell(c.row, c.column, Qt::EditRole).toString(), q(c.edit));
    }
    // Numeric columns align right and vertically centred.
    EXPECT_EQ(cell(0, 2, Qt::TextAlignmentRole), QVariant(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(DataSetModelTest, ReadingRowsNeverMovesTheDataset)
{
    int scrolls = 0;
    // Both the dataset's AfterScroll hook and the source's scrolled signal are counted, so any
    // cursor move while reading would show.
    people->AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
    QSignalSpy scrolled(src, &TDataSource::scrolled);
    // A text handler that reads another field sees the row being read.
    TField* nome = people->FieldByName(QStringLiteral("Nome"));
    // The handler reads Codigo from the same dataset. The expected "Bruno#2" and similar texts
    // prove each model row is read with all its own fields in place.
    nome->OnGetText = [](TField* sender, QString& text, bool) {
        text = sender->AsString() + QLatin1Char('#') + sender->DataSet()->FieldByName(QStringLiteral("Codigo"))->AsString();
    };
    // RecNo counts from 1: record 2 is Bruno, model row 1.
    people->SetRecNo(2);
    // Counters are cleared after this deliberate move, so only moves made while reading remain.
    scrolls = 0;
    scrolled.clear();
    EXPECT_EQ(columnTexts(1), (QStringList{QStringLiteral("Ana#1"), QStringLiteral("Bruno#2"), q("Éder#3"), QStringLiteral("Dora#4")}));
    EXPECT_EQ(people->RecNo(), 2);
    EXPECT_EQ(nome->AsString(), QStringLiteral("Bruno"));
    EXPECT_EQ(people->FieldByName(QStringLiteral("Codigo"))->AsInteger(), 2);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(scrolled.count(), 0);
}

TEST_F(DataSetModelTest, CurrentRowRoleFollowsTheCursor)
{
    auto current = [this] {
        QList<int> rows;
        for (int r = 0; r < model.rowCount(); ++r)
            if (cell(r, 0, TDataSetModel::CurrentRowRole).toBool())
                rows << r;
        return rows;
    };
    EXPECT_EQ(current(), QList<int>{0});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Record 3 is model row 2. The move repaints old row 0 and new row 2 through dataChanged
    // rather than a reset.
    people->SetRecNo(3);
    EXPECT_EQ(current(), QList<int>{2});
    EXPECT_EQ(reset.count(), 0) << "scrolling only repaints two rows";
    QList<int> rows;
    for (const QList<QVariant>& args : changed)
        rows << args.at(0).toModelIndex().row();
    EXPECT_TRUE(rows.contains(0));
    EXPECT_TRUE(rows.contains(2));
}

TEST_F(DataSetModelTest, SetDataEditsTheRowThroughTheField)
{
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // Row 2 is record 3 (Éder). The write makes it current, starts dsEdit, and parses "70,25" with
    // the comma decimal.
    ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("70,25")));
    EXPECT_EQ(people->RecNo(), 3) << "editing a cell makes its row current";
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_DOUBLE_EQ(people->FieldByName(QStringLiteral("Peso"))->AsFloat(), 70.25);
    EXPECT_EQ(cell(2, 2).toString(), QStringLiteral("70,25")) << "the row being edited shows the new value";
    // A value that is not text goes in as a value.
    ASSERT_TRUE(model.setData(model.index(2, 3), QDate(2002, 1, 2)));
    EXPECT_EQ(cell(2, 3).toString(), QStringLiteral("02/01/2002"));
    people->Post();
    // stored() counts rows from 0, so row 2 is Éder's stored record.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Pessoas.DB"), QStringLiteral("Peso"), 2).toDouble(), 70.25);
    EXPECT_EQ(stored(QStringLiteral("Pessoas.DB"), QStringLiteral("Nascimento"), 2).toDate(), QDate(2002, 1, 2));

    // A text the field refuses raises; the value stays.
    EXPECT_THROW(model.setData(model.index(0, 2), QStringLiteral("abc")), EDatabaseError);
    EXPECT_DOUBLE_EQ(people->FieldByName(QStringLiteral("Peso"))->AsFloat(), 62.5);
    people->Cancel();

    // Without AutoEdit the cell is not written.
    src->AutoEdit = false;
    // With AutoEdit off, setData returns false and the dataset stays in browse state.
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("Outro")));
    EXPECT_EQ(people->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cell(1, 1).toString(), QStringLiteral("Bruno"));
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("Outro"), Qt::DisplayRole));

    // A field or dataset that is read-only is not editable.
    people->FieldByName(QStringLiteral("Codigo"))->SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    src->AutoEdit = true;
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("9")));
}

TEST_F(DataSetModelTest, FollowsFiltersPostsAndFieldChanges)
{
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Peso > 60 keeps Ana (62.5) and Bruno (1234.567). Éder's null and Dora's 55 drop out, with
    // one modelReset for the change.
    people->SetFilter(QStringLiteral("Peso > 60"));
    people->SetFiltered(true);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(columnTexts(1), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno")}));
    people->SetFiltered(false);
    EXPECT_EQ(model.rowCount(), 4);

    // A change made by code shows in its cell at once, and in the row count after posting.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An edit made by code signals dataChanged for cell (0, 1) before posting.
    people->Edit();
    people->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Alice"));
    EXPECT_EQ(cell(0, 1).toString(), QStringLiteral("Alice"));
    bool cellNotified = false;
    for (const QList<QVariant>& args : changed)
        cellNotified = cellNotified || (args.at(0).toModelIndex() == model.index(0, 1));
    EXPECT_TRUE(cellNotified);
    people->Post();
    // The appended and posted row brings the count to 5 and shows last; Delete brings it back to
    // 4.
    people->Append();
    people->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(5);
    people->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Eva"));
    people->Post();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(columnTexts(1).last(), QStringLiteral("Eva"));
    people->Delete();
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(DataSetModelTest, TheRowBeingInsertedIsShownLastAndTakesTyping)
{
    people->Append();
    // The unposted row already has model row 4, after the four stored rows.
    ASSERT_EQ(model.rowCount(), 5) << "the new row has a row of its own";
    EXPECT_EQ(cell(4, 1).toString(), QString());
    // The current-row flag moves to the new row and leaves row 0.
    EXPECT_TRUE(cell(4, 0, TDataSetModel::CurrentRowRole).toBool());
    EXPECT_FALSE(cell(0, 0, TDataSetModel::CurrentRowRole).toBool());
    // Typed into its cells: the new row's fields, without moving to a stored row.
    ASSERT_TRUE(model.setData(model.index(4, 0), QStringLiteral("5")));
    ASSERT_TRUE(model.setData(model.index(4, 1), QStringLiteral("Eva")));
    EXPECT_EQ(people->State(), TDataSetState::dsInsert);
    EXPECT_EQ(cell(4, 1).toString(), QStringLiteral("Eva"));
    // After posting, the count stays 5: the shown new row becomes stored row 4.
    people->Post();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(stored(QStringLiteral("Pessoas.DB"), QStringLiteral("Nome"), 4).toString(), QStringLiteral("Eva"));

    // Cancelled, the new row goes away again.
    people->Insert();
    EXPECT_EQ(model.rowCount(), 6);
    people->Cancel();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_FALSE(model.setData(model.index(5, 1), QStringLiteral("Fantasma")));
}

} // namespace
