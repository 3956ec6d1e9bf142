// The data-aware single-line edit: what it shows, when it lets the user type, when and how the
// typed text reaches the field, and its edit mask.
#include "DBEdit.h"
#include "Exceptions.h"
#include "Formats.h"
#include "UiFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLayout>
#include <QTest>

namespace {

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Reaches the focus handlers directly: an exception they raise must not cross Qt's event
// dispatch in a test, where no TApplication catches it.
class ProbeEdit : public TDBEdit
{
public:
    using TDBEdit::TDBEdit;
    void leave() // focus goes to another control
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        focusOutEvent(&out);
    }
    void deactivate() // an error box takes the focus for a moment
    {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        focusOutEvent(&out);
    }
};

class DBEditTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The date and number texts these tests type use the class library's Brazilian defaults.
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        FormatSettings::Current().ThousandSeparator = QLatin1Char('.');
        FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        people = makeTable(QStringLiteral("Pessoas.DB"),
                           {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                            TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A10")),
                            TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N")).display(QStringLiteral("##0.00")).edit(QStringLiteral("0.0")),
                            TFieldDef::Make(QStringLiteral("Nascimento"), QStringLiteral("D")).mask(QStringLiteral("!00/00/0099;1;_"))},
                           {{1, QStringLiteral("Ana"), 62.5, QDate(1990, 4, 1)},
                            {2, QStringLiteral("Bruno"), 80.0, QVariant()},
                            {3, q("Éder"), QVariant(), QDate(2001, 12, 31)}});
        src = source(people);
    }

    ProbeEdit* edit(const QString& field)
    {
        auto* e = new ProbeEdit(window());
        window()->layout()->addWidget(e);
        e->SetDataSource(src);
        e->SetDataField(field);
        return e;
    }

    TTable* people = nullptr;
    TDataSource* src = nullptr;
};

TEST_F(DBEditTest, ShowsTheCurrentRowAndFollowsScrolling)
{
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    EXPECT_EQ(nome->Field(), people->FieldByName(QStringLiteral("Nome")));
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    EXPECT_EQ(nome->maxLength(), 10); // the field's size
    people->Next();
    EXPECT_EQ(nome->text(), QStringLiteral("Bruno"));
    people->Last();
    EXPECT_EQ(nome->text(), q("Éder"));

    // Closing the dataset, detaching the source or naming an unknown field shows nothing.
    people->Close();
    EXPECT_EQ(nome->Field(), nullptr);
    EXPECT_EQ(nome->text(), QString());
    people->Open();
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    nome->SetDataField(QStringLiteral("NoSuchField"));
    EXPECT_EQ(nome->text(), QString());
    nome->SetDataField(QStringLiteral("nome")); // any case
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    delete src;
    src = nullptr;
    EXPECT_EQ(nome->DataSource(), nullptr);
    EXPECT_EQ(nome->text(), QString());
}

TEST_F(DBEditTest, DisplayTextUnfocusedAndEditTextWhileFocused)
{
    ProbeEdit* peso = edit(QStringLiteral("Peso"));
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    EXPECT_EQ(peso->text(), QStringLiteral("62,50"));
    focus(peso);
    EXPECT_EQ(peso->text(), QStringLiteral("62,5"));
    people->Next();
    EXPECT_EQ(peso->text(), QStringLiteral("80,0"));
    focus(nome);
    EXPECT_EQ(peso->text(), QStringLiteral("80,00"));
}

TEST_F(DBEditTest, TypingPutsTheDatasetInEditStateAndPostWritesTheText)
{
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    focus(nome);
    EXPECT_TRUE(nome->isReadOnly()) << "nothing typed yet: the dataset is browsing";
    nome->selectAll();
    type(nome, q("Ângela"));
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(nome->Modified());
    EXPECT_EQ(nome->text(), q("Ângela"));
    // The field takes the text when the dataset posts, not before.
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana"));
    people->Post();
    EXPECT_FALSE(nome->Modified());
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nome"))->AsString(), q("Ângela"));
    EXPECT_EQ(stored(QStringLiteral("Pessoas.DB"), QStringLiteral("Nome"), 0).toString(), q("Ângela"));
}

TEST_F(DBEditTest, TextReachesTheFieldOnEnterAndOnLeaving)
{
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    ProbeEdit* peso = edit(QStringLiteral("Peso"));
    TField* fNome = people->FieldByName(QStringLiteral("Nome"));
    TField* fPeso = people->FieldByName(QStringLiteral("Peso"));

    focus(nome);
    nome->end(false);
    type(nome, QStringLiteral("na"));
    key(nome, Qt::Key_Return);
    EXPECT_EQ(fNome->AsString(), QStringLiteral("Anana"));
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);

    focus(peso);
    peso->selectAll();
    type(peso, QStringLiteral("70,25"));
    focus(nome); // leaving the edit writes
    EXPECT_DOUBLE_EQ(fPeso->AsFloat(), 70.25);
    EXPECT_EQ(peso->text(), QStringLiteral("70,25")); // display format again
    people->Cancel();
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    EXPECT_EQ(peso->text(), QStringLiteral("62,50"));
}

TEST_F(DBEditTest, TypingIsRefusedWhenTheDataSourceCannotEdit)
{
    struct Case
    {
        const char* what;
        std::function<void(TDataSource*, TTable*, ProbeEdit*)> setUp;
    };
    const Case cases[] = {
        {"AutoEdit off", [](TDataSource* s, TTable*, ProbeEdit*) { s->AutoEdit = false; }},
        {"control read-only", [](TDataSource*, TTable*, ProbeEdit* e) { e->SetReadOnly(true); }},
        {"field read-only", [](TDataSource*, TTable* t, ProbeEdit*) { t->FieldByName(QStringLiteral("Nome"))->SetReadOnly(true); }},
        {"dataset read-only", [](TDataSource*, TTable* t, ProbeEdit*) { t->SetReadOnly(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        src->AutoEdit = true;
        people->SetReadOnly(false);
        people->FieldByName(QStringLiteral("Nome"))->SetReadOnly(false);
        ProbeEdit* nome = edit(QStringLiteral("Nome"));
        c.setUp(src, people, nome);
        focus(nome);
        nome->end(false);
        type(nome, QStringLiteral("xyz"));
        key(nome, Qt::Key_Backspace);
        EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
        EXPECT_FALSE(nome->Modified());
        EXPECT_EQ(people->State(), TDataSetState::dsBrowse);
        delete nome;
    }

    // With AutoEdit off the program puts the dataset in edit state itself; then typing works.
    people->SetReadOnly(false);
    people->FieldByName(QStringLiteral("Nome"))->SetReadOnly(false);
    src->AutoEdit = false;
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    focus(nome);
    people->Edit();
    EXPECT_FALSE(nome->isReadOnly());
    nome->end(false);
    type(nome, QStringLiteral("!"));
    EXPECT_EQ(nome->text(), QStringLiteral("Ana!"));
    people->Post();
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana!"));
}

TEST_F(DBEditTest, NumericFieldsRefuseLetters)
{
    ProbeEdit* codigo = edit(QStringLiteral("Codigo"));
    focus(codigo);
    codigo->selectAll();
    type(codigo, QStringLiteral("4a2"));
    EXPECT_EQ(codigo->text(), QStringLiteral("42"));
}

// What a paste brings is checked as typing is: a number box refuses a paste with a letter in it,
// by keys and by its menu, and takes one that is a number; a text box takes anything.
TEST_F(DBEditTest, APasteIsCheckedAsTypingIs)
{
    const struct
    {
        const char* field;
        const char* colado;
        const char* fica;
    } cases[] = {
        {"Codigo", "4a2", "1"}, {"Codigo", "-20", "-20"}, {"Nome", "4a2", "4a2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.colado);
        people->First();
        people->Edit();
        people->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(1);
        people->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("1"));
        people->Post();
        ProbeEdit* e = edit(QString::fromLatin1(c.field));
        focus(e);
        QApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
        e->selectAll();
        e->paste();
        EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
        delete e;
    }
}

// The editing keys arrive from the window system with a control character as their text
// (Backspace "\b", Delete "\x7f"): a number box that takes only digits still lets them edit.
TEST_F(DBEditTest, NumericFieldsTakeTheEditingKeysAsTheWindowSystemSendsThem)
{
    struct Case
    {
        const char* field;
        Qt::Key key;
        const char* text;
        bool atEnd; // the cursor at the end (else at the start)
        const char* shown;
        QVariant stored;
    };
    const Case cases[] = {
        {"Codigo", Qt::Key_Backspace, "\b", true, "", QVariant()},
        {"Codigo", Qt::Key_Delete, "\x7f", false, "", QVariant()},
        {"Peso", Qt::Key_Backspace, "\b", true, "62,", 62.0},
        {"Peso", Qt::Key_Delete, "\x7f", false, "2,5", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + (c.key == Qt::Key_Backspace ? "Backspace" : "Delete"));
        people->First();
        people->Edit(); // Ana's row as the fixture made it
        people->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(1);
        people->FieldByName(QStringLiteral("Peso"))->SetAsFloat(62.5);
        people->Post();
        ProbeEdit* e = edit(QString::fromLatin1(c.field));
        focus(e);
        if (c.atEnd)
            e->end(false);
        else
            e->home(false);
        QTest::sendKeyEvent(QTest::Click, e, c.key, QString::fromLatin1(c.text), Qt::NoModifier);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(e->Modified());
        e->UpdateRecord();
        people->Post();
        EXPECT_EQ(people->FieldByName(QString::fromLatin1(c.field))->Value(), c.stored);
        delete e;
    }
}

TEST_F(DBEditTest, EscapeDropsWhatWasTyped)
{
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    focus(nome);
    nome->selectAll();
    type(nome, QStringLiteral("Zé"));
    ASSERT_TRUE(nome->Modified());
    key(nome, Qt::Key_Escape);
    EXPECT_FALSE(nome->Modified());
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    people->Post();
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana"));
}

TEST_F(DBEditTest, DateMaskTypesAndStoresADate)
{
    ProbeEdit* nasc = edit(QStringLiteral("Nascimento"));
    // The class library's 0 (digit required) is Qt's 9.
    EXPECT_EQ(nasc->inputMask(), QStringLiteral("99/99/9900;_"));
    EXPECT_EQ(nasc->displayText(), QStringLiteral("01/04/1990"));
    people->Next();
    EXPECT_EQ(nasc->displayText(), QStringLiteral("__/__/____"));
    EXPECT_EQ(nasc->TextWithMaskSpaces(), QStringLiteral("  /  /    "));

    focus(nasc);
    nasc->home(false);
    type(nasc, QStringLiteral("05032024"));
    EXPECT_EQ(nasc->displayText(), QStringLiteral("05/03/2024"));
    people->Post();
    const QVariant v = people->FieldByName(QStringLiteral("Nascimento"))->Value();
    EXPECT_EQ(v.typeId(), QMetaType::QDate);
    EXPECT_EQ(v.toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(stored(QStringLiteral("Pessoas.DB"), QStringLiteral("Nascimento"), 1).toDate(), QDate(2024, 3, 5));

    // A field without a mask gets no Qt mask.
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    EXPECT_TRUE(nome->inputMask().isEmpty());
}

TEST_F(DBEditTest, WriteErrorsComeFromUpdateRecordAndKeepTheText)
{
    ProbeEdit* nasc = edit(QStringLiteral("Nascimento"));
    focus(nasc);
    nasc->home(false);
    type(nasc, QStringLiteral("32132024"));
    ASSERT_EQ(nasc->displayText(), QStringLiteral("32/13/2024"));
    const auto e = Caught<EConvertError>([&] { nasc->UpdateRecord(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), EConvertError::Kind::Date);
    EXPECT_TRUE(nasc->Modified());
    EXPECT_EQ(nasc->displayText(), QStringLiteral("32/13/2024"));
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nascimento"))->AsDate(), QDate(1990, 4, 1));
    // Posting runs the same write and fails the same way; the row stays in edit state.
    EXPECT_THROW(people->Post(), EConvertError);
    EXPECT_EQ(people->State(), TDataSetState::dsEdit);

    // Leaving raises too and keeps the focus here for the correction.
    EXPECT_THROW(nasc->leave(), EConvertError);
    EXPECT_TRUE(nasc->hasFocus());
    EXPECT_EQ(nasc->displayText(), QStringLiteral("32/13/2024"));
    // An error box taking the focus is no exit: nothing is written, nothing raised.
    EXPECT_NO_THROW(nasc->deactivate());
    EXPECT_TRUE(nasc->Modified());

    key(nasc, Qt::Key_Escape);
    EXPECT_EQ(nasc->displayText(), QStringLiteral("01/04/1990"));
    EXPECT_NO_THROW(nasc->leave());
}

TEST_F(DBEditTest, IncompleteMaskTextRaisesTheMaskError)
{
    ProbeEdit* nasc = edit(QStringLiteral("Nascimento"));
    focus(nasc);
    nasc->selectAll();
    key(nasc, Qt::Key_Delete);
    ASSERT_TRUE(nasc->Modified());
    // Blank everywhere: still the mask's error, for the application handler to turn into a
    // cleared date.
    EXPECT_EQ(nasc->TextWithMaskSpaces(), QStringLiteral("  /  /    "));
    auto e = Caught<EDBEditError>([&] { nasc->UpdateRecord(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message(), QStringLiteral("Invalid input value. Use escape key to abandon changes"));

    nasc->home(false);
    type(nasc, QStringLiteral("0503"));
    EXPECT_EQ(nasc->TextWithMaskSpaces(), QStringLiteral("05/03/    "));
    EXPECT_THROW(nasc->UpdateRecord(), EDBEditError);

    // The optional last two year digits may stay blank.
    type(nasc, QStringLiteral("24"));
    EXPECT_NO_THROW(nasc->UpdateRecord());
    EXPECT_EQ(people->FieldByName(QStringLiteral("Nascimento"))->AsDate().month(), 3);
}

TEST_F(DBEditTest, ChangesMadeByCodeShowAtOnce)
{
    ProbeEdit* nome = edit(QStringLiteral("Nome"));
    people->Edit();
    people->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Carla"));
    EXPECT_EQ(nome->text(), QStringLiteral("Carla"));
    EXPECT_FALSE(nome->Modified());
    people->Cancel();
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));
    people->Append();
    EXPECT_EQ(nome->text(), QString());
    people->Cancel();
}

} // namespace
