// Rows another workstation or another tool changed after this one read them: an edit that
// would land in another row, rows that left the view, searches that must see the file as it
// is, and values of another type than the field's.
#include "DbFixture.h"

#include <sqlite3.h>

namespace {

class ChangedElsewhereTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas(true);
        fillPessoas();
    }

    // The other workstation changes one row of Pessoas, found by its code.
    void changeElsewhere(int codigoValue, const FieldValues& values)
    {
        TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
        ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {codigoValue}));
        o->Edit();
        for (const auto& [name, value] : values)
            o->FieldByName(name)->SetValue(value);
        o->Post();
        delete o;
    }

    static int codigo(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Codigo"))->AsInteger(); }
    static QString nome(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Nome"))->AsString(); }

    // Exams and their measures; the measures of the current exam (the first one), open.
    TTable* openExamsAndMeasures()
    {
        createMasterDetail();
        TTable* master = openTable(QStringLiteral("Exame.DB"));
        TTable* detail = table(QStringLiteral("Medida.DB"));
        detail->SetMasterSource(source(master));
        detail->SetMasterFields(QStringLiteral("NumExame"));
        detail->SetIndexFieldNames(QStringLiteral("NumExame;Ordem"));
        detail->Open();
        return detail;
    }

    // The other workstation moves exam 1's measure ordem to exam 2, as its measure toOrdem.
    void moveToExam2Elsewhere(int ordem, int toOrdem)
    {
        TTable* o = otherTable(QStringLiteral("Medida.DB"));
        o->SetIndexFieldNames(QStringLiteral("NumExame;Ordem"));
        ASSERT_TRUE(o->FindKey({1, ordem}));
        o->Edit();
        o->FieldByName(QStringLiteral("NumExame"))->SetAsInteger(2);
        o->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(toOrdem);
        o->Post();
        delete o;
    }
};

// --- An edit that would land in another row ------------------------------------------------

TEST_F(ChangedElsewhereTest, AnEditWhoseRowTookAnotherKeyElsewhereWritesNothing)
{
    const struct
    {
        const char* what;
        bool cached;
        std::function<void()> elsewhere;
        const char* row; // the row that holds the row id now, by its code
    } cases[] = {
        {"another workstation changes the key", false,
         [this] { changeElsewhere(5, {{QStringLiteral("Codigo"), 60}}); }, "60"},
        {"another tool deletes the row and puts another person under its row id", false,
         [this] {
             ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Pessoas WHERE _id = 5;"
                                                   "INSERT INTO Pessoas (_id, Codigo, Nome, Idade) VALUES (5, 6, 'Fábio', 7)")),
                       SQLITE_OK);
         },
         "6"},
        {"cached: another workstation changes the key", true,
         [this] { changeElsewhere(5, {{QStringLiteral("Codigo"), 60}}); }, "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Pessoas WHERE Codigo NOT BETWEEN 1 AND 4;"
                                           "INSERT INTO Pessoas (_id, Codigo, Nome, Idade) VALUES (5, 5, 'Débora', 25)")),
                  SQLITE_OK);
        TTable* t = openTable(QStringLiteral("Pessoas.DB"));
        t->SetCachedUpdates(c.cached);
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {5}));
        ASSERT_EQ(t->GetBookmark(), 5);
        t->Edit();
        t->FieldByName(QStringLiteral("Idade"))->SetAsInteger(99);
        c.elsewhere();
        const auto e = Caught<EDBEngineError>([&] {
            t->Post();
            if (c.cached)
                t->ApplyUpdates();
        });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), DbiErr::RecordChanged);
        EXPECT_TRUE(e->Message().startsWith(QStringLiteral("Couldn't perform the edit because another user changed the record.")))
            << e->Message().toStdString();
        EXPECT_NE(scalar(QStringLiteral("SELECT Idade FROM Pessoas WHERE Codigo = %1").arg(QLatin1String(c.row))).toInt(), 99);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Pessoas WHERE Idade = 99")).toInt(), 0);
        if (!c.cached) {
            EXPECT_EQ(t->State(), TDataSetState::dsEdit); // nothing lost: the user decides
        }
        delete t;
    }
}

// --- Rows that left the view elsewhere -------------------------------------------------------

TEST_F(ChangedElsewhereTest, ARowThatLeftTheFilterElsewhereIsNeitherShownNorEdited)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    t->SetFilter(QStringLiteral("Idade >= 30"));
    t->SetFiltered(true);
    ASSERT_EQ(t->RecordCount(), 2); // Carlos 40, Éder 31
    ASSERT_EQ(codigo(t), 1);

    // A move onto it drops it, as it drops a row deleted elsewhere.
    changeElsewhere(4, {{QStringLiteral("Idade"), 10}});
    t->Next();
    EXPECT_EQ(codigo(t), 1);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->RecordCount(), 1);

    // The row under the cursor is refused when the user acts on it, and goes.
    changeElsewhere(1, {{QStringLiteral("Idade"), 12}});
    const auto e = Caught<EDBEngineError>([&] { t->Edit(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Code(), DbiErr::RecordDeleted);
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_TRUE(t->IsEmpty());
}

// Two workstations writing one file through views the filter narrows in the file itself: each
// view, read afresh, shows exactly the file's rows that pass, in order.
TEST_F(ChangedElsewhereTest, FilteredViewsOnTwoWorkstationsShowWhatEachWroteThatPasses)
{
    auto filtered = [](TTable* t) {
        t->SetFilter(QStringLiteral("Idade >= 30"));
        t->SetFiltered(true);
    };
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    filtered(t);
    ASSERT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"Carlos", "Éder"}));

    TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
    o->SetIndexName(QStringLiteral("ByNome"));
    filtered(o);
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {1}));
    o->Edit();
    o->FieldByName(QStringLiteral("Idade"))->SetAsInteger(20); // Carlos leaves
    o->Post();
    o->Append();
    o->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(6);
    o->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Fábio"));
    o->FieldByName(QStringLiteral("Idade"))->SetAsInteger(50);
    o->Post();
    changeElsewhere(5, {{QStringLiteral("Idade"), 35}}); // Débora comes in

    appendRow(t, {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Nome"), QStringLiteral("bia")}, {QStringLiteral("Idade"), 33}});
    t->Refresh();
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"bia", "Débora", "Éder", "Fábio"}));
    o->Refresh();
    EXPECT_EQ(column(o, QStringLiteral("Nome")), (QStringList{"bia", "Débora", "Éder", "Fábio"}));
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 7);
}

TEST_F(ChangedElsewhereTest, ADetailRowMovedToAnotherMasterElsewhereIsNeitherShownNorActedOn)
{
    TTable* detail = openExamsAndMeasures();
    ASSERT_EQ(detail->RecordCount(), 3);
    ASSERT_EQ(detail->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 1);
    auto exam2 = [this] {
        return scalar(QStringLiteral("SELECT group_concat(Ordem || '=' || CAST(Valor AS INTEGER), ' ') FROM "
                                     "(SELECT * FROM Medida WHERE NumExame = 2 ORDER BY Ordem)"))
            .toString();
    };

    // Moved to exam 2: the move passes over it, and Delete acts on exam 1's row.
    moveToExam2Elsewhere(2, 3);
    detail->Next();
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 3);
    EXPECT_EQ(detail->FieldByName(QStringLiteral("NumExame"))->AsInteger(), 1);
    EXPECT_EQ(detail->RecordCount(), 2);
    detail->Delete();
    EXPECT_EQ(exam2(), QStringLiteral("1=21 2=22 3=12"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Ordem) FROM Medida WHERE NumExame = 1")).toString(), QStringLiteral("1"));

    // The row under the cursor, moved: neither edited nor deleted from here.
    ASSERT_EQ(detail->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 1);
    moveToExam2Elsewhere(1, 4);
    for (const auto& act : {std::function<void()>([&] { detail->Edit(); }), std::function<void()>([&] { detail->Delete(); })}) {
        const auto e = Caught<EDBEngineError>(act);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->Code() == DbiErr::RecordDeleted || e->Code() == DbiErr::RecordChanged) << e->Code();
        if (detail->IsEmpty())
            break;
    }
    EXPECT_EQ(exam2(), QStringLiteral("1=21 2=22 3=12 4=11"));
    EXPECT_TRUE(detail->IsEmpty());
}

// Delete on the row under the cursor, which another workstation took out of the view (out of the
// filter, or to another master) after it was read: nothing is deleted, neither that row nor
// another, and the row leaves the view as a row deleted elsewhere does.
TEST_F(ChangedElsewhereTest, ADeleteOfARowThatLeftTheViewElsewhereDeletesNothing)
{
    const struct
    {
        const char* what;
        bool detail;
    } cases[] = {{"out of the filter", false}, {"to another master", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTable* t = nullptr;
        QString fileRows;
        if (c.detail) {
            t = openExamsAndMeasures();
            ASSERT_EQ(t->FieldByName(QStringLiteral("Ordem"))->AsInteger(), 1);
            moveToExam2Elsewhere(1, 4);
            fileRows = QStringLiteral("SELECT group_concat(NumExame || ':' || Ordem, ' ') FROM (SELECT * FROM Medida ORDER BY NumExame, Ordem)");
        } else {
            t = openTable(QStringLiteral("Pessoas.DB"));
            t->SetFilter(QStringLiteral("Idade >= 30"));
            t->SetFiltered(true);
            ASSERT_EQ(codigo(t), 1);
            changeElsewhere(1, {{QStringLiteral("Idade"), 12}});
            fileRows = QStringLiteral("SELECT group_concat(Codigo || ':' || ifnull(Idade, '-'), ' ') FROM (SELECT * FROM Pessoas ORDER BY Codigo)");
        }
        const QString before = scalar(fileRows).toString();
        const int shown = t->RecordCount();
        const auto e = Caught<EDBEngineError>([&] { t->Delete(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), DbiErr::RecordDeleted);
        EXPECT_EQ(scalar(fileRows).toString(), before);
        EXPECT_EQ(t->RecordCount(), shown - 1); // gone from here, as a row deleted elsewhere
        EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
        t->Close();
    }
}

// --- Searches see the file as it is ----------------------------------------------------------

TEST_F(ChangedElsewhereTest, SearchesFindWhatTheFileHoldsAndTheRowFoundTakesItsPlace)
{
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByNome"));
    ASSERT_EQ(t->RecordCount(), 5);
    TTable* o = otherTable(QStringLiteral("Pessoas.DB"));
    appendRow(o, {{QStringLiteral("Codigo"), 6}, {QStringLiteral("Nome"), QStringLiteral("Beto")}});
    appendRow(o, {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Nome"), QStringLiteral("Zélia")}});
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {2}));
    o->Edit();
    o->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Cida"));
    o->Post();
    ASSERT_TRUE(o->Locate(QStringLiteral("Codigo"), {3}));
    o->Delete();

    // FindKey on the name index: a person added elsewhere, in any case.
    EXPECT_TRUE(t->FindKey({QStringLiteral("BETO")}));
    EXPECT_EQ(codigo(t), 6);
    EXPECT_EQ(t->RecNo(), 2); // after "ana", before "Bruno" (not yet known as gone)
    // Locate by name: a person renamed elsewhere, and the old name no more.
    EXPECT_TRUE(t->Locate(QStringLiteral("Nome"), {QStringLiteral("cida")}, loCaseInsensitive));
    EXPECT_EQ(codigo(t), 2);
    EXPECT_FALSE(t->Locate(QStringLiteral("Nome"), {QStringLiteral("ana")}, loCaseInsensitive));
    EXPECT_TRUE(t->Locate(QStringLiteral("Nome"), {QStringLiteral("Zélia")}));
    EXPECT_EQ(codigo(t), 7);
    // A person deleted elsewhere is not found, and the nearest key is the file's.
    EXPECT_FALSE(t->FindKey({QStringLiteral("Bruno")}));
    t->FindNearest({QStringLiteral("bru")});
    EXPECT_EQ(nome(t), QStringLiteral("Carlos"));
    t->FindNearest({QStringLiteral("zz")});
    EXPECT_EQ(nome(t), QStringLiteral("Zélia"));
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"Beto", "Carlos", "Cida", "Débora", "Éder", "Zélia"}));

    // A search of a filtered dataset finds only the rows that pass.
    t->SetFilter(QStringLiteral("Codigo < 7"));
    t->SetFiltered(true);
    appendRow(o, {{QStringLiteral("Codigo"), 8}, {QStringLiteral("Nome"), QStringLiteral("Bia")}});
    EXPECT_FALSE(t->FindKey({QStringLiteral("Bia")}));
    EXPECT_FALSE(t->Locate(QStringLiteral("Nome"), {QStringLiteral("Zélia")}));
    t->FindNearest({QStringLiteral("b")});
    EXPECT_EQ(nome(t), QStringLiteral("Beto"));
}

TEST_F(ChangedElsewhereTest, AMasterSearchFindsTheDetailRowsTheFileHolds)
{
    TTable* detail = openExamsAndMeasures();
    ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Medida (NumExame, Ordem, Valor) VALUES (1, 7, 17), (2, 5, 25)")), SQLITE_OK);
    EXPECT_TRUE(detail->FindKey({1, 7}));
    EXPECT_EQ(detail->FieldByName(QStringLiteral("Valor"))->AsFloat(), 17.0);
    EXPECT_FALSE(detail->FindKey({2, 5})); // another master's row
    EXPECT_FALSE(detail->Locate(QStringLiteral("Ordem"), {5}));
    EXPECT_EQ(detail->RecordCount(), 4);
}

// --- Values of another type than the field's -------------------------------------------------

TEST_F(ChangedElsewhereTest, AnotherToolsValueOfAnotherTypeKeepsItsPlaceAndShowsAsUnreadable)
{
    // Idade (index ByIdade): a text for Carlos, a number beyond 32 bits for Éder (it would read
    // as 1 cut to 32 bits).
    ASSERT_EQ(otherTool(QStringLiteral("UPDATE Pessoas SET Idade = 'muitos' WHERE Codigo = 1;"
                                       "UPDATE Pessoas SET Idade = 4294967297 WHERE Codigo = 4")),
              SQLITE_OK);
    TTable* t = openTable(QStringLiteral("Pessoas.DB"), QStringLiteral("ByIdade"));
    const QStringList order{"Bruno", "ana", "Débora", "Éder", "Carlos"};
    ASSERT_EQ(column(t, QStringLiteral("Nome")), order);
    TField* idade = t->FieldByName(QStringLiteral("Idade"));
    for (int c : {4, 1}) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(t->Locate(QStringLiteral("Codigo"), {c}));
        EXPECT_EQ(idade->DisplayText(), TField::UnreadableText());
        EXPECT_EQ(idade->Text(), TField::UnreadableText());
        EXPECT_EQ(t->RowDisplayText(t->RecNo() - 1, idade), TField::UnreadableText());
        EXPECT_FALSE(idade->IsNull());
        t->Edit();
        t->FieldByName(QStringLiteral("Peso"))->SetAsFloat(80.5);
        t->Post();
        EXPECT_EQ(idade->DisplayText(), TField::UnreadableText());
        EXPECT_EQ(column(t, QStringLiteral("Nome")), order);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(typeof(Idade) || ':' || Idade || ':' || Peso, ' ') FROM "
                                    "(SELECT * FROM Pessoas WHERE Codigo IN (1, 4) ORDER BY Codigo)"))
                  .toString(),
              QStringLiteral("text:muitos:80.5 integer:4294967297:80.5"));
    // No filter takes an unreadable value for a number.
    t->SetFilter(QStringLiteral("Idade < 30"));
    t->SetFiltered(true);
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"ana", "Débora"}));
}

TEST_F(ChangedElsewhereTest, ADeleteAmongKeysEqualAsNumbersTakesOutItsOwnRowOnly)
{
    // Two codes that differ beyond a double's precision: SQLite orders them by value, and their
    // sort keys are equal.
    ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Pessoas (Codigo, Nome) VALUES (9007199254740993, 'Gil'), "
                                       "(9007199254740992, 'Hugo')")),
              SQLITE_OK);
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    ASSERT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"Carlos", "ana", "Bruno", "Éder", "Débora", "Hugo", "Gil"}));
    t->Last();
    ASSERT_EQ(nome(t), QStringLiteral("Gil"));
    t->Delete();
    EXPECT_EQ(column(t, QStringLiteral("Nome")), (QStringList{"Carlos", "ana", "Bruno", "Éder", "Débora", "Hugo"}));
    EXPECT_EQ(t->RecordCount(), 6);
}

} // namespace
