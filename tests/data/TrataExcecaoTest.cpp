// The application-wide handler: which message each kind of error gets, by error class and by
// the class of the control it came from.
#include "DBEdit.h"
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A print-limited edit and the like derive from the data-aware edit; the handler must not
// take them for it.
class TDBEditDerivado : public TDBEdit
{
    Q_OBJECT
public:
    using TDBEdit::TDBEdit;
};

// The fixture creates Teste.db with a masked date, a small integer limited to 0 to 100, a time and
// a number, and keeps one record in insert state behind a data source, so edits can be bound to
// any of its fields.
class TrataExcecaoTest : public ModuloDeDados
{
public:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        TTableDef def;
        def.TableName = QStringLiteral("Teste.db");
        // The mask gives a cleared date the text "  /  /    " seen in the first test. The min and
        // max give Apoio the limits that its range message quotes, while Peso has no limits.
        def.Fields = {TFieldDef::Make(QStringLiteral("Nascimento"), QStringLiteral("D")).mask(QStringLiteral("!00/00/0099;1;_")),
                      TFieldDef::Make(QStringLiteral("Apoio"), QStringLiteral("S")).min(0).max(100),
                      TFieldDef::Make(QStringLiteral("Hora"), QStringLiteral("T")),
                      TFieldDef::Make(QStringLiteral("Peso"), QStringLiteral("N"))};
        pDataModule->pDatabaseKelvano->CreateTable(def);
        // Parented to pDataModule, so the module, not the test, owns the table and the source.
        table = new TTable(pDataModule);
        table->SetDatabase(pDataModule->pDatabaseKelvano);
        table->SetTableName(def.TableName);
        table->SetFieldDefs(def.Fields);
        table->Open();
        // The record stays in insert state and is never posted, so edits can write to it without
        // storing anything.
        table->Insert();
        // Nascimento starts with a value, so the first test can show that clearing it leaves the
        // field null.
        table->FieldByName(QStringLiteral("Nascimento"))->SetAsDate(QDate(2000, 1, 2));
        source = new TDataSource(pDataModule);
        source->SetDataSet(table);
    }
    // Each edit is parented to host and bound through source to the named field; host deletes the
    // edits still alive when the fixture ends.
    template<typename Edit> Edit* edit(const QString& field)
    {
        auto* e = new Edit(&host);
        e->SetDataSource(source);
        e->SetDataField(field);
        return e;
    }

    TTable* table = nullptr;
    TDataSource* source = nullptr;
    QWidget host;
};

TEST_F(TrataExcecaoTest, AnEmptyMaskedDateIsClearedWithoutAMessage)
{
    TDBEdit* e = edit<TDBEdit>(QStringLiteral("Nascimento"));
    // After clear, only the mask's separators remain, which is what the user sees after erasing a
    // date.
    e->clear();
    ASSERT_EQ(e->TextWithMaskSpaces(), QStringLiteral("  /  /    "));
    MessageRecorder messages;
    // A mask error from an edit holding nothing but mask blanks empties the field without showing
    // any message.
    pDataModule->TrataExcecao(e, EDBEditError(QStringLiteral("Invalid input value")));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(table->FieldByName(QStringLiteral("Nascimento"))->IsNull());
}

// One case: make fills in the sender and the error. An empty expected means no message is shown,
// and an empty caption leaves the title unchecked.
struct Caso
{
    const char* name;
    std::function<void(TrataExcecaoTest&, QObject*&, std::unique_ptr<Exception>&)> make;
    QString expected; // empty: no message
    QString caption = QStringLiteral("iNUSK Kelvano"); // empty: the default display, not checked
};

TEST_F(TrataExcecaoTest, EachErrorGetsItsMessage)
{
    // Errors about typed text in a TDBEdit end with this ESC hint. Range errors instead end with a
    // differently worded "Pressione 'ESC'" line.
    const QString esc = QStringLiteral("\n\nUse a tecla 'ESC' para desfazer as alterações.");
    const QList<Caso> casos = {
        {"mask mismatch", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             auto* ed = t.edit<TDBEdit>(QStringLiteral("Nascimento"));
             ed->setText(QStringLiteral("12/0"));
             s = ed;
             e = std::make_unique<EDBEditError>(QStringLiteral("Invalid input value"));
         }, QStringLiteral("Valor inválido!") + esc},
        {"date that does not exist", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             auto* ed = t.edit<TDBEdit>(QStringLiteral("Nascimento"));
             ed->setText(QStringLiteral("31/02/2020"));
             s = ed;
             e = std::make_unique<EConvertError>(QStringLiteral("'31/02/2020' is not a valid date"), EConvertError::Kind::Date);
         }, QStringLiteral("31/02/2020 não é uma data válida!") + esc},
        {"time that does not exist", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             auto* ed = t.edit<TDBEdit>(QStringLiteral("Hora"));
             ed->setText(QStringLiteral("25:61"));
             s = ed;
             e = std::make_unique<EConvertError>(QStringLiteral("'25:61' is not a valid time"), EConvertError::Kind::Time);
         }, QStringLiteral("25:61 não é uma hora válida!") + esc},
        {"conversion in a number field", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             auto* ed = t.edit<TDBEdit>(QStringLiteral("Apoio"));
             ed->setText(QStringLiteral("abc"));
             s = ed;
             e = std::make_unique<EConvertError>(QStringLiteral("'abc' is not a valid integer value"), EConvertError::Kind::Number);
         }, QStringLiteral("abc não é um valor válido!") + esc},
        {"conversion in a derived edit", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             // A class derived from TDBEdit gets the raw exception text, which shows that the
             // handler matches the edit's exact class rather than anything inheriting from it.
             s = t.edit<TDBEditDerivado>(QStringLiteral("Nascimento"));
             e = std::make_unique<EConvertError>(QStringLiteral("'x' is not a valid date"), EConvertError::Kind::Date);
         }, QStringLiteral("'x' is not a valid date"), QString()},
        {"out of range in an edit", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             s = t.edit<TDBEdit>(QStringLiteral("Apoio"));
             e = std::make_unique<EFieldError>(EFieldError::Kind::OutOfRange, QStringLiteral("Apoio"),
                                               QStringLiteral("150 is not a valid value for field 'Apoio'"), 0, 100);
         }, QStringLiteral("A faixa permitida é de 0 até 100!\n\nPressione 'ESC' para desfazer as alterações.")},
        {"not a number in an edit of a field without maximum", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             // Peso has no limits, so an invalid value typed into its edit still gets the range
             // message, quoting 0 to 0.
             s = t.edit<TDBEdit>(QStringLiteral("Peso"));
             e = std::make_unique<EFieldError>(EFieldError::Kind::InvalidValue, QStringLiteral("Peso"),
                                               QStringLiteral("'x' is not a valid floating point value for field 'Peso'"));
         }, QStringLiteral("A faixa permitida é de 0 até 0!\n\nPressione 'ESC' para desfazer as alterações.")},
        {"out of range in a derived edit", [](TrataExcecaoTest& t, QObject*& s, std::unique_ptr<Exception>& e) {
             // A derived edit and a null sender, as from a grid, both get the plain out-of-range
             // text without limits.
             s = t.edit<TDBEditDerivado>(QStringLiteral("Apoio"));
             e = std::make_unique<EFieldError>(EFieldError::Kind::OutOfRange, QStringLiteral("Apoio"),
                                               QStringLiteral("150 is not a valid value for field 'Apoio'"), 0, 100);
         }, QStringLiteral("Valor fora da faixa permitida!")},
        {"out of range in a grid", [](TrataExcecaoTest&, QObject*& s, std::unique_ptr<Exception>& e) {
             s = nullptr;
             e = std::make_unique<EFieldError>(EFieldError::Kind::OutOfRange, QStringLiteral("Apoio"),
                                               QStringLiteral("150 is not a valid value for field 'Apoio'"), 0, 100);
         }, QStringLiteral("Valor fora da faixa permitida!")},
        {"required field", [](TrataExcecaoTest&, QObject*& s, std::unique_ptr<Exception>& e) {
             s = nullptr;
             e = std::make_unique<EFieldError>(EFieldError::Kind::Required, QStringLiteral("Nome"),
                                               QStringLiteral("Field 'Nome' must have a value"));
         }, QStringLiteral("Campos obrigatórios não preenchidos!")},
        {"anything else", [](TrataExcecaoTest&, QObject*& s, std::unique_ptr<Exception>& e) {
             s = nullptr;
             e = std::make_unique<Exception>(QStringLiteral("Algo deu errado"));
         }, QStringLiteral("Algo deu errado"), QString()},
        {"database kept locked by another workstation", [](TrataExcecaoTest&, QObject*& s, std::unique_ptr<Exception>& e) {
             s = nullptr;
             // The engine's English text is replaced by a Portuguese one saying nothing was lost.
             e = std::make_unique<EDBEngineError>(DbiErr::Locked, QStringLiteral("The database is in use by another "
                                                                                  "workstation and stayed locked; try again in a moment."));
         }, QStringLiteral("A base de dados está sendo usada por outra estação de trabalho.\nNada foi perdido. Tente novamente em "
                           "alguns instantes.")},
        {"silent abort", [](TrataExcecaoTest&, QObject*& s, std::unique_ptr<Exception>& e) {
             s = nullptr;
             // EAbort must pass without any message.
             e = std::make_unique<EAbort>();
         }, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // The sender stays null in the cases that come from no control.
        QObject* sender = nullptr;
        std::unique_ptr<Exception> e;
        c.make(*this, sender, e);
        // A new recorder per case counts only the message boxes shown by this call to
        // TrataExcecao.
        MessageRecorder messages;
        pDataModule->TrataExcecao(sender, *e);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.expected);
        // Every message shown must carry the error icon.
        EXPECT_EQ(messages.last().flags & MB_ICONERROR, unsigned(MB_ICONERROR));
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(messages.last().caption, c.caption);
        }
    }
}

// A typed number that is not finite (beyond the largest a decimal field holds) is refused with
// the field's message and the field keeps its value; letters of "inf" or "nan" are not taken.
TEST_F(TrataExcecaoTest, ATypedNumberThatIsNotFiniteIsRefusedWithTheFieldsMessage)
{
    // The same text as the Peso case above: a value that is not finite is refused with the field's
    // range message.
    const QString mensagem = QStringLiteral("A faixa permitida é de 0 até 0!\n\nPressione 'ESC' para desfazer as alterações.");
    TField* peso = table->FieldByName(QStringLiteral("Peso"));
    for (const char* digitado : {"1E309", "-1E309", "10E308", "1E308E1", "inf", "nan"}) {
        SCOPED_TRACE(digitado);
        // Resetting to 70.5 on each pass lets the final check show that the refused text never
        // replaced the stored value.
        peso->SetAsFloat(70.5);
        auto* e = edit<TDBEdit>(QStringLiteral("Peso"));
        // selectAll makes the typed keys replace the shown value instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(digitado));
        // Only e or E may get through the edit's filter; any other letter is dropped.
        ASSERT_FALSE(e->text().contains(QRegularExpression(QStringLiteral("[a-df-z]"))));
        MessageRecorder messages;
        try {
            // UpdateRecord writes the edit's text to the field and throws when it is refused; the
            // catch passes the error to TrataExcecao.
            e->UpdateRecord();
        } catch (const Exception& erro) {
            pDataModule->TrataExcecao(e, erro);
        }
        // Only "inf" and "nan" contain an 'n', and these are the cases where no key got through,
        // so nothing is refused.
        if (QByteArray(digitado).contains('n')) {
            EXPECT_EQ(messages.count(), 0); // nothing was typed
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, mensagem);
        }
        EXPECT_EQ(peso->AsFloat(), 70.5);
        // Deleting the edit ends its binding to Peso before the next pass creates a new one.
        delete e;
    }
}

} // namespace

#include "TrataExcecaoTest.moc"
