// The data-aware check box, radio buttons, radio group, combo boxes, lookup combo box, memo,
// label and picture: what they show for a row and how a user's change reaches the field.
#include "DBCheckBox.h"
#include "DBComboBox.h"
#include "DBImage.h"
#include "DBLookupComboBox.h"
#include "DBMemo.h"
#include "DBRadioButton.h"
#include "DBRadioGroup.h"
#include "DBText.h"
#include "Formats.h"
#include "UiFixture.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

// Builds a QString from UTF-8 bytes; every literal with accented letters goes through it, so it
// compares equal to the text the controls show and the tables hold.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

class DBControlsTest : public UiFixture
{
protected:
    // Order matters here. The base fixture is set up first, then the separators, then the tables,
    // and last the sources that read them. With comma as decimal separator and dot for thousands,
    // the label test expects Peso 61.5 under display "##0.00" to show as "61,50".
    void SetUp() override
    {
        UiFixture::SetUp();
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        FormatSettings::Current().ThousandSeparator = QLatin1Char('.');
        // Three cities keyed 10, 20 and 30. The lookup test relies on Recife being 20 and Curitiba
        // being 30.
        cities = makeTable(QStringLiteral("Cidades.DB"),
                           {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                            TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A30"))},
                           {{10, q("São Paulo")}, {20, QStringLiteral("Recife")}, {30, QStringLiteral("Curitiba")}});
        // Three people rows. Ana has every field but Foto. Bruno has no Obs, Peso or Foto. Cássio
        // has only a code and a name, so every other field is null. Tests reach that null row with
        // Last or a second Next.
        people = makeTable(QStringLiteral("Avaliados.DB"),
                           {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                            TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20")),
                            TFieldDef::Make(QStringLiteral("Ativo"), QStringLiteral("L")),
                            TFieldDef::Make(QStringLiteral("Sexo"), QStringLiteral("A1")),
                            TFieldDef::Make(QStringLiteral("Nivel"), QStringLiteral("A10")),
                            TFieldDef::Make(QStringLiteral("Turno"), QStringLiteral("A10")),
                            TFieldDef::Make(QStringLiteral("CodCidade"), QStringLiteral("I")),
                            TFieldDef::Make(QStringLiteral("Obs"), QStringLiteral("M")),
                            TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N")).display(QStringLiteral("##0.00")),
                            TFieldDef::Make(QStringLiteral("Foto"), QStringLiteral("G"))},
                           {{1, QStringLiteral("Ana"), true, QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("tarde"), 20,
                             QStringLiteral("linha 1\nlinha 2"), 61.5},
                            {2, QStringLiteral("Bruno"), false, QStringLiteral("M"), QStringLiteral("Atleta"), QStringLiteral("Noite"), 10},
                            {3, q("Cássio")}});
        // src drives every control made by bind. citySrc feeds only the lookup combo's list.
        src = source(people);
        citySrc = source(cities);
    }

    // Creates the control as a child of the window, so the window owns it. It is also added to the
    // layout. The data source is set before the field name.
    template<typename W> W* bind(const QString& field)
    {
        auto* w = new W(window());
        window()->layout()->addWidget(w);
        w->SetDataSource(src);
        w->SetDataField(field);
        return w;
    }
    // Looks a field up in the people table only; the cities table is reached directly.
    TField* field(const QString& name) { return people->FieldByName(name); }

    // Null until SetUp fills them.
    TTable* cities = nullptr;
    TTable* people = nullptr;
    TDataSource* src = nullptr;
    TDataSource* citySrc = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Check box

struct CheckCase
{
    // Compared with fromLatin1, so only plain ASCII names are used.
    const char* field;
    QVariant value; // invalid: null
    Qt::CheckState expected;
};

// Ativo is a logical field using the default True/False texts. Sexo is a text field matched
// against lists. A value found in neither list, or a null, gives the third state.
TEST_F(DBControlsTest, CheckBoxShowsLogicalAndListedValues)
{
    const CheckCase cases[] = {
        {"Ativo", true, Qt::Checked},
        {"Ativo", false, Qt::Unchecked},
        {"Ativo", QVariant(), Qt::PartiallyChecked},
        {"Sexo", QStringLiteral("S"), Qt::Checked},
        {"Sexo", QStringLiteral("s"), Qt::Checked}, // any case
        {"Sexo", QStringLiteral("Y"), Qt::Checked}, // second of the list
        {"Sexo", QStringLiteral("N"), Qt::Unchecked},
        {"Sexo", QStringLiteral("X"), Qt::PartiallyChecked},
        {"Sexo", QVariant(), Qt::PartiallyChecked},
    };
    auto* ativo = bind<TDBCheckBox>(QStringLiteral("Ativo"));
    auto* sexo = bind<TDBCheckBox>(QStringLiteral("Sexo"));
    // A semicolon-separated list: either S or Y checks the box, and the test expects the match to
    // ignore case.
    sexo->SetValueChecked(QStringLiteral("S;Y"));
    sexo->SetValueUnchecked(QStringLiteral("N"));
    EXPECT_EQ(ativo->ValueChecked(), QStringLiteral("True"));
    EXPECT_EQ(ativo->ValueUnchecked(), QStringLiteral("False"));
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString());
        // Each case edits, sets the value and cancels. That restores Ana's row for the next case.
        // The box must follow the field while it is in edit, with no post.
        people->Edit();
        field(QString::fromLatin1(c.field))->SetValue(c.value);
        TDBCheckBox* box = QString::fromLatin1(c.field) == QLatin1String("Ativo") ? ativo : sexo;
        EXPECT_EQ(box->checkState(), c.expected);
        people->Cancel();
    }
}

TEST_F(DBControlsTest, CheckBoxClickEditsAndPostWrites)
{
    auto* ativo = bind<TDBCheckBox>(QStringLiteral("Ativo"));
    auto* sexo = bind<TDBCheckBox>(QStringLiteral("Sexo"));
    sexo->SetValueChecked(QStringLiteral("M"));
    sexo->SetValueUnchecked(QStringLiteral("F"));
    // Ana's row: Ativo is true and Sexo is "F", which is ValueUnchecked, so Sexo starts unchecked.
    ASSERT_TRUE(ativo->isChecked());
    ASSERT_FALSE(sexo->isChecked());

    // With AutoEdit on, a click puts the dataset in edit.
    ativo->click();
    sexo->click();
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_TRUE(sexo->isChecked());
    EXPECT_TRUE(field(QStringLiteral("Ativo"))->AsBoolean()) << "written when the dataset posts";
    // Post writes both pending clicks. Ativo becomes false and Sexo gets the checked value "M".
    people->Post();
    EXPECT_FALSE(field(QStringLiteral("Ativo"))->AsBoolean());
    EXPECT_EQ(field(QStringLiteral("Sexo"))->AsString(), QStringLiteral("M"));
    // Reads what was stored in the table file at row index 0, Ana's row, not the field buffer.
    EXPECT_EQ(stored(QStringLiteral("Avaliados.DB"), QStringLiteral("Ativo"), 0), QVariant(false));

    // A null logical shows the third state; a click makes it checked, never the third state.
    people->Last();
    // Cássio's Ativo is null.
    ASSERT_EQ(ativo->checkState(), Qt::PartiallyChecked);
    // The cycle from the third state goes checked, then unchecked.
    ativo->click();
    EXPECT_EQ(ativo->checkState(), Qt::Checked);
    ativo->click();
    EXPECT_EQ(ativo->checkState(), Qt::Unchecked);
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Ativo"))->Value(), QVariant(false));

    // Without AutoEdit a click changes nothing.
    src->AutoEdit = false;
    // With AutoEdit off, the click is undone: the box stays unchecked and the dataset stays in
    // browse.
    ativo->click();
    EXPECT_EQ(ativo->checkState(), Qt::Unchecked);
    EXPECT_EQ(people->State(), TDataSetState::dsBrowse);
    // Scrolling drops a pending click.
    src->AutoEdit = true;
    // Ana's Ativo was posted as false above. The click makes it checked and starts an edit; Cancel
    // drops both, so the box is clean and shows false again.
    people->First();
    ativo->click();
    people->Cancel();
    EXPECT_FALSE(ativo->Modified());
    EXPECT_FALSE(ativo->isChecked());
}

// ---------------------------------------------------------------------------------------------
// What the editing controls share

// Each control holds the user's change until it is left: leaving it writes the change to the
// field before any post, and Esc before that drops it and shows the field again.
TEST_F(DBControlsTest, LeavingAControlWritesItsChangeAndEscDropsIt)
{
    // A plain editor outside the data controls, used only to take the focus away from them.
    auto* outro = new QLineEdit(window()); // where the focus goes
    window()->layout()->addWidget(outro);
    auto* ativo = bind<TDBCheckBox>(QStringLiteral("Ativo"));
    auto* turno = new TDBComboBox(window());
    window()->layout()->addWidget(turno);
    turno->addItems({q("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite")});
    turno->SetDataSource(src);
    turno->SetDataField(QStringLiteral("Turno"));
    // Values is shorter than Items, so the group test expects the third item to match by its own
    // text.
    auto* nivel = bind<TDBRadioGroup>(QStringLiteral("Nivel"));
    nivel->SetItems({q("Sedentário"), QStringLiteral("Ativo"), QStringLiteral("Atleta")});
    nivel->SetValues({QStringLiteral("S"), QStringLiteral("A")});
    auto* obs = bind<TDBMemo>(QStringLiteral("Obs"));
    // controle receives the keys; foco is what gets the focus (one button, for the group); muda
    // makes the change; depois is the field value expected after leaving.
    const struct
    {
        QWidget* controle;
        QWidget* foco; // the part of it that takes the focus
        std::function<void()> muda;
        const char* campo;
        QVariant depois;
    } casos[] = {
        {ativo, ativo, [&] { ativo->click(); }, "Ativo", false},
        {turno, turno, [&] { QTest::keyClick(turno, Qt::Key_Down); }, "Turno", QStringLiteral("Noite")},
        {nivel, nivel->Button(1), [&] { nivel->Button(2)->click(); }, "Nivel", QStringLiteral("Atleta")},
        {obs, obs,
         [&] {
             obs->moveCursor(QTextCursor::End);
             type(obs, QStringLiteral("!"));
         },
         "Obs", QStringLiteral("linha 1\nlinha 2!")},
    };
    // Each case runs in two passes. First: change, press Esc, leave; the field must be unchanged,
    // and the edit begun by the change is cancelled. Second: change and check the field is still
    // unchanged while focused, then leave and check it holds depois. The last Cancel restores
    // Ana's row for the next case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        TField* f = field(QString::fromLatin1(c.campo));
        const QVariant antes = f->Value();
        focus(c.foco);
        c.muda();
        QTest::keyClick(c.controle, Qt::Key_Escape);
        focus(outro);
        EXPECT_EQ(f->Value(), antes) << "dropped by Esc";
        people->Cancel();
        focus(c.foco);
        c.muda();
        EXPECT_EQ(f->Value(), antes) << "held while the control has the focus";
        focus(outro);
        EXPECT_EQ(f->Value(), c.depois) << "written on leaving";
        EXPECT_EQ(people->State(), TDataSetState::dsEdit);
        people->Cancel();
    }
}

// ---------------------------------------------------------------------------------------------
// Radio buttons and radio group

TEST_F(DBControlsTest, RadioButtonsStandForValuesAndSetTheFieldWhenClicked)
{
    // Two buttons on one field, each standing for its own value. Ana is "F", so only female is
    // checked.
    auto* male = bind<TDBRadioButton>(QStringLiteral("Sexo"));
    auto* female = bind<TDBRadioButton>(QStringLiteral("Sexo"));
    male->SetValue(QStringLiteral("M"));
    female->SetValue(QStringLiteral("F"));
    EXPECT_TRUE(female->isChecked());
    EXPECT_FALSE(male->isChecked());
    people->Next();
    EXPECT_TRUE(male->isChecked());
    EXPECT_FALSE(female->isChecked());
    // Cássio's Sexo is null.
    people->Next(); // null: neither, although the buttons are exclusive
    EXPECT_FALSE(male->isChecked());
    EXPECT_FALSE(female->isChecked());

    // Unlike the check box, a button writes the field at once rather than on post. Checking one
    // button clears the other.
    female->click();
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_EQ(field(QStringLiteral("Sexo"))->AsString(), QStringLiteral("F")) << "a click sets the field at once";
    EXPECT_TRUE(female->isChecked());
    male->click();
    EXPECT_EQ(field(QStringLiteral("Sexo"))->AsString(), QStringLiteral("M"));
    EXPECT_FALSE(female->isChecked());
    people->Post();
    // Row index 2 is Cássio's row, where the buttons wrote "M".
    EXPECT_EQ(stored(QStringLiteral("Avaliados.DB"), QStringLiteral("Sexo"), 2).toString(), QStringLiteral("M"));

    // With AutoEdit off, the click is undone and the field keeps "M".
    src->AutoEdit = false;
    female->click();
    EXPECT_TRUE(male->isChecked());
    EXPECT_FALSE(female->isChecked());
    EXPECT_EQ(field(QStringLiteral("Sexo"))->AsString(), QStringLiteral("M"));
}

TEST_F(DBControlsTest, RadioGroupMatchesValuesOrItemsAndWritesOnPost)
{
    // Three items give Button(0) to Button(2); Button(3) does not exist.
    auto* group = bind<TDBRadioGroup>(QStringLiteral("Nivel"));
    group->SetItems({q("Sedentário"), QStringLiteral("Ativo"), QStringLiteral("Atleta")});
    group->SetValues({QStringLiteral("S"), QStringLiteral("A")}); // the third item stands for itself
    ASSERT_NE(group->Button(2), nullptr);
    EXPECT_EQ(group->Button(3), nullptr);
    // Ana's "A" matches Values[1]. Bruno's "Atleta" has no value at index 2, so it matches the
    // item text there. Cássio's null gives -1 with no button checked.
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(group->Button(1)->isChecked());
    people->Next();
    EXPECT_EQ(group->ItemIndex(), 2);
    people->Next();
    EXPECT_EQ(group->ItemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(group->Button(i)->isChecked());

    // The choice is held in the group: Value and Modified change, but the field stays null until
    // Post.
    group->Button(0)->click();
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(group->Value(), QStringLiteral("S"));
    EXPECT_TRUE(group->Modified());
    EXPECT_TRUE(field(QStringLiteral("Nivel"))->IsNull());
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Nivel"))->AsString(), QStringLiteral("S"));

    // Esc drops the choice.
    group->Button(2)->click();
    // Esc after choosing button 2 goes back to the unposted choice, index 0.
    QTest::keyClick(group, Qt::Key_Escape);
    EXPECT_EQ(group->ItemIndex(), 0);
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Nivel"))->AsString(), QStringLiteral("S"));

    // With AutoEdit off, the click is undone and button 0 stays checked.
    src->AutoEdit = false;
    group->Button(1)->click();
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_TRUE(group->Button(0)->isChecked());
    EXPECT_FALSE(group->Button(1)->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Combo boxes

TEST_F(DBControlsTest, ListComboBoxShowsTheItemAndWritesTheChosenText)
{
    // Items are added before binding here; the next test covers adding them after.
    auto* turno = new TDBComboBox(window());
    window()->layout()->addWidget(turno);
    turno->addItems({q("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite")});
    turno->SetDataSource(src);
    turno->SetDataField(QStringLiteral("Turno"));
    // Ana's "tarde" matches item "Tarde" at index 1.
    EXPECT_EQ(turno->currentIndex(), 1) << "items match in any case";
    people->Last();
    // Cássio's null Turno gives no index and empty text.
    EXPECT_EQ(turno->currentIndex(), -1);
    EXPECT_EQ(turno->ComboText(), QString());

    people->First();
    focus(turno);
    // Down moves from Tarde to Noite and starts an edit.
    QTest::keyClick(turno, Qt::Key_Down);
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_EQ(turno->ComboText(), QStringLiteral("Noite"));
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Turno"))->AsString(), QStringLiteral("Noite"));

    src->AutoEdit = false;
    // With AutoEdit off, the key is ignored, the text stays Noite and the dataset stays in browse.
    QTest::keyClick(turno, Qt::Key_Up);
    EXPECT_EQ(turno->ComboText(), QStringLiteral("Noite"));
    EXPECT_EQ(people->State(), TDataSetState::dsBrowse);
    turno->showPopup();
    EXPECT_FALSE(turno->view()->isVisible()) << "no list to choose from";
}

// A list filled after the box is bound (a form fills it when shown): an empty list that gets
// items would select the first, and write it over the field of a row in edit; the box shows the
// field's value and writes nothing.
TEST_F(DBControlsTest, ComboBoxFilledAfterBindingShowsTheFieldsValue)
{
    // linha is a record number passed to SetRecNo. indice is checked only for list boxes. texto is
    // what ComboText must show in every case.
    const struct
    {
        bool editavel;
        int linha; // 1 "tarde", 3 no value
        bool editando;
        int indice; // of a list; an editable box shows the text
        const char* texto;
    } casos[] = {{false, 1, false, 1, "Tarde"}, {false, 3, true, -1, ""}, {false, 1, true, 1, "Tarde"},
                 {true, 1, true, 1, "tarde"},   {true, 3, false, -1, ""}, {true, 3, true, -1, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.editavel ? "editable" : "list") << ", row " << c.linha << (c.editando ? ", in edit" : ""));
        people->SetRecNo(c.linha);
        if (c.editando)
            people->Edit();
        // A fresh box for each case, deleted at the end so earlier boxes don't touch the field.
        auto* turno = new TDBComboBox(window());
        window()->layout()->addWidget(turno);
        turno->setEditable(c.editavel);
        turno->SetDataSource(src);
        turno->SetDataField(QStringLiteral("Turno"));
        // Focus comes before the items, so they arrive while the box holds the change. Items are
        // added one by one and then by addItems, covering both ways of filling.
        focus(turno);
        for (const QString& item : {q("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite")})
            turno->addItem(item);
        turno->addItems({QStringLiteral("Madrugada")});
        // An editable box shows the field's own text, "tarde" in lower case, so only a list box
        // has an index to check.
        if (!c.editavel) {
            EXPECT_EQ(turno->currentIndex(), c.indice);
        }
        EXPECT_EQ(turno->ComboText(), q(c.texto));
        EXPECT_FALSE(turno->Modified());
        // UpdateRecord must write nothing. The state stays as it was and Turno keeps "tarde", or
        // stays null on row 3, both before and after the post.
        turno->UpdateRecord();
        EXPECT_EQ(people->State(), c.editando ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
        EXPECT_EQ(field(QStringLiteral("Turno"))->AsString(), c.linha == 1 ? QStringLiteral("tarde") : QString());
        if (c.editando)
            people->Post();
        EXPECT_EQ(field(QStringLiteral("Turno"))->AsString(), c.linha == 1 ? QStringLiteral("tarde") : QString());
        delete turno;
    }
}

TEST_F(DBControlsTest, EditableComboBoxWritesTheTypedText)
{
    auto* turno = new TDBComboBox(window());
    window()->layout()->addWidget(turno);
    turno->setEditable(true);
    turno->addItems({q("Manhã"), QStringLiteral("Tarde")});
    turno->SetDataSource(src);
    turno->SetDataField(QStringLiteral("Turno"));
    // The editable box shows the field's text in its own case, not the matching item "Tarde".
    EXPECT_EQ(turno->currentText(), QStringLiteral("tarde"));

    focus(turno);
    // Selecting everything first makes the typed text replace "tarde" rather than add to it.
    turno->lineEdit()->selectAll();
    type(turno, q("Às vezes"));
    EXPECT_EQ(turno->ComboText(), q("Às vezes"));
    EXPECT_TRUE(turno->Modified());
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Turno"))->AsString(), q("Às vezes"));

    // With AutoEdit off, typing is ignored and the text stays as posted.
    src->AutoEdit = false;
    type(turno, QStringLiteral("x"));
    EXPECT_EQ(turno->ComboText(), q("Às vezes"));
}

TEST_F(DBControlsTest, LookupComboBoxListsTheOtherTableAndWritesTheKey)
{
    // The bound field holds the key. The list shows Nome from the cities table and matches on
    // Codigo.
    auto* city = bind<TDBLookupComboBox>(QStringLiteral("CodCidade"));
    city->SetListSource(citySrc);
    city->SetListField(QStringLiteral("Nome"));
    city->SetKeyField(QStringLiteral("Codigo"));
    ASSERT_EQ(city->count(), 3);
    EXPECT_EQ(city->itemText(0), q("São Paulo"));
    // Ana's CodCidade 20 shows Recife. Bruno's 10 shows São Paulo. Cássio's null gives no index.
    EXPECT_EQ(city->currentText(), QStringLiteral("Recife"));
    EXPECT_EQ(city->KeyValue(), QVariant(20));
    people->Next();
    EXPECT_EQ(city->currentText(), q("São Paulo"));
    people->Next();
    EXPECT_EQ(city->currentIndex(), -1);

    // Reading the list never moves the list dataset.
    int scrolls = 0;
    // Counts scrolls of the cities table. With the saved row, this checks that filling and
    // searching the list never move it.
    cities->AfterScroll = [&scrolls](TDataSet*) { ++scrolls; };
    const int cityRow = cities->RecNo();

    // Choosing by key writes the key to the field at once and returns true.
    EXPECT_TRUE(city->SelectKeyValue(30));
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_EQ(field(QStringLiteral("CodCidade"))->Value(), QVariant(30)) << "the key is written at once";
    EXPECT_EQ(city->currentText(), QStringLiteral("Curitiba"));
    focus(city);
    // Up moves from Curitiba to Recife, writing 20.
    QTest::keyClick(city, Qt::Key_Up);
    EXPECT_EQ(field(QStringLiteral("CodCidade"))->Value(), QVariant(20));
    people->Post();
    // Row index 2 is Cássio's row.
    EXPECT_EQ(stored(QStringLiteral("Avaliados.DB"), QStringLiteral("CodCidade"), 2), QVariant(20));
    EXPECT_EQ(cities->RecNo(), cityRow);
    EXPECT_EQ(scrolls, 0);
    // A key absent from the list returns false.
    EXPECT_FALSE(city->SelectKeyValue(99)) << "no such key";

    // The list follows the rows of the list dataset.
    cities->Append();
    // A city appended and posted shows up in the list (4 items), and the current choice stays
    // Recife.
    cities->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(40);
    cities->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Belém"));
    cities->Post();
    EXPECT_EQ(city->count(), 4);
    EXPECT_EQ(city->currentText(), QStringLiteral("Recife"));
    // The filter keeps 20, 30 and 40, so the list drops São Paulo and has 3 items.
    cities->SetFilter(QStringLiteral("Codigo > 15"));
    cities->SetFiltered(true);
    EXPECT_EQ(city->count(), 3);

    // With AutoEdit off, choosing by key fails and neither the text nor the field changes.
    src->AutoEdit = false;
    EXPECT_FALSE(city->SelectKeyValue(30));
    EXPECT_EQ(city->currentText(), QStringLiteral("Recife"));
    EXPECT_EQ(field(QStringLiteral("CodCidade"))->Value(), QVariant(20));
}

// ---------------------------------------------------------------------------------------------
// Memo, label, picture

TEST_F(DBControlsTest, MemoShowsTheWholeTextAndWritesOnPost)
{
    // The memo shows every line of the field, newline included.
    auto* obs = bind<TDBMemo>(QStringLiteral("Obs"));
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    // Bruno's Obs is null, so the memo is empty.
    people->Next();
    EXPECT_EQ(obs->toPlainText(), QString());
    people->First();

    focus(obs);
    obs->moveCursor(QTextCursor::End);
    // In the memo, Return inserts a line break.
    QTest::keyClick(obs, Qt::Key_Return);
    type(obs, q("çã"));
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_EQ(obs->toPlainText(), q("linha 1\nlinha 2\nçã"));
    people->Post();
    EXPECT_EQ(field(QStringLiteral("Obs"))->AsString(), q("linha 1\nlinha 2\nçã"));

    // Typing starts an edit; Esc restores the text last written, and Cancel ends the edit.
    type(obs, QStringLiteral("zz"));
    QTest::keyClick(obs, Qt::Key_Escape);
    EXPECT_EQ(obs->toPlainText(), q("linha 1\nlinha 2\nçã"));
    people->Cancel();

    // With AutoEdit off, neither typing nor Return changes the text or leaves browse.
    src->AutoEdit = false;
    type(obs, QStringLiteral("zz"));
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_EQ(obs->toPlainText(), q("linha 1\nlinha 2\nçã"));
    EXPECT_EQ(people->State(), TDataSetState::dsBrowse);
}

TEST_F(DBControlsTest, LabelShowsTheDisplayText)
{
    // Peso goes through its display format and the comma separator from SetUp: 61.5 becomes
    // "61,50".
    auto* peso = bind<TDBText>(QStringLiteral("Peso"));
    auto* nome = bind<TDBText>(QStringLiteral("Nome"));
    EXPECT_EQ(peso->text(), QStringLiteral("61,50"));
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    people->Next();
    // Bruno's Peso is null, so the label is empty.
    EXPECT_EQ(peso->text(), QString());
    EXPECT_EQ(nome->text(), QStringLiteral("Bruno"));
    people->Edit();
    // Markup is shown as typed, because the label keeps plain-text format.
    field(QStringLiteral("Nome"))->SetAsString(QStringLiteral("<b>Bruno</b>"));
    EXPECT_EQ(nome->text(), QStringLiteral("<b>Bruno</b>"));
    EXPECT_EQ(nome->textFormat(), Qt::PlainText);
    people->Cancel();
}

// Encodes the image into a byte array in the given format. If the format can't be written, save
// fails and the bytes stay empty, which the image test checks for JPEG.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(DBControlsTest, ImageShowsJpegAndBmpPictures)
{
    // A 24×16 solid image; both encodings must decode back to that size.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        // QSize() is invalid and empty, marking the cases where no picture may show.
        QSize expected; // empty: no picture
    };
    const Case cases[] = {
        {"JPEG", encoded(picture, "JPG"), QSize(24, 16)},
        {"BMP", encoded(picture, "BMP"), QSize(24, 16)},
        {"damaged bytes", QByteArray("\xff\xd8\xff garbage", 12), QSize()},
        {"empty", QByteArray(), QSize()},
    };
    auto* foto = bind<TDBImage>(QStringLiteral("Foto"));
    // Ana's Foto is null, so there is no picture.
    EXPECT_TRUE(foto->Picture().isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the test if JPEG could not be encoded, rather than passing it as the empty case.
        ASSERT_FALSE(c.what == std::string("JPEG") && c.bytes.isEmpty()) << "JPEG support missing";
        // Each case edits, sets the bytes and posts, so the control reloads from the written
        // field.
        people->Edit();
        field(QStringLiteral("Foto"))->SetAsBytes(c.bytes);
        people->Post();
        if (c.expected.isValid())
            EXPECT_EQ(foto->Picture().size(), c.expected);
        else
            EXPECT_TRUE(foto->Picture().isNull());
        // The shown pixmap must be null exactly when no picture is expected.
        EXPECT_EQ(foto->pixmap().isNull(), c.expected.isEmpty());
    }
    // Bruno has no Foto, so scrolling there clears the picture.
    people->Next();
    EXPECT_TRUE(foto->Picture().isNull());
}

} // namespace
