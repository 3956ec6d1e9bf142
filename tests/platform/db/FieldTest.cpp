// Field objects: the rules of reading and assigning values, limits, formats and field events.
#include "DbFixture.h"
#include "Formats.h"

namespace {

// Fixture that creates Tipos.DB with one field of each kind. It then declares field objects that
// add limits and formats, opens the table and appends a fresh record, so every test starts in
// insert state on an empty record.
class FieldTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The file is created from bare definitions. Min/max limits and display or edit formats
        // are attached afterwards through SetFieldDefs.
        createTable(QStringLiteral("Tipos.DB"),
                    {TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A5")),
                     TFieldDef::Make(QStringLiteral("Curto"), QStringLiteral("S")),
                     TFieldDef::Make(QStringLiteral("Inteiro"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Real"), QStringLiteral("N")),
                     TFieldDef::Make(QStringLiteral("Logico"), QStringLiteral("L")),
                     TFieldDef::Make(QStringLiteral("Data"), QStringLiteral("D")),
                     TFieldDef::Make(QStringLiteral("Hora"), QStringLiteral("T")),
                     TFieldDef::Make(QStringLiteral("Memo"), QStringLiteral("M10")),
                     TFieldDef::Make(QStringLiteral("Blob"), QStringLiteral("B10"))});
        t = table(QStringLiteral("Tipos.DB"));
        // Limits and formats come from the declared field objects.
        t->SetFieldDefs({TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("A5")),
                         TFieldDef::Make(QStringLiteral("Curto"), QStringLiteral("S")),
                         TFieldDef::Make(QStringLiteral("Inteiro"), QStringLiteral("I")).min(0).max(300),
                         TFieldDef::Make(QStringLiteral("Real"), QStringLiteral("N")).display(QStringLiteral("0.00")).edit(QStringLiteral("0.0###")),
                         TFieldDef::Make(QStringLiteral("Logico"), QStringLiteral("L")),
                         TFieldDef::Make(QStringLiteral("Data"), QStringLiteral("D")).display(QStringLiteral("dd/mm/yy")),
                         TFieldDef::Make(QStringLiteral("Hora"), QStringLiteral("T")),
                         TFieldDef::Make(QStringLiteral("Memo"), QStringLiteral("M10")),
                         TFieldDef::Make(QStringLiteral("Blob"), QStringLiteral("B10"))});
        // Field declarations are set while the table is still closed, before Open. Append then
        // starts the empty record the tests fill in.
        t->Open();
        t->Append();
    }

    // Looks up a field on the open table, converting a plain Latin-1 literal to the name.
    TField* f(const char* name) const { return t->FieldByName(QString::fromLatin1(name)); }

    // Set in SetUp from table(). The fixture does not delete it.
    TTable* t = nullptr;
};

// On a new record every field is null, and each reader falls back to 0, 0.0, false or an empty
// text instead of raising.
TEST_F(FieldTest, NullReadsAsZeroEmptyOrFalse)
{
    for (TField* field : t->Fields()) {
        SCOPED_TRACE(field->FieldName().toStdString());
        EXPECT_TRUE(field->IsNull());
        EXPECT_EQ(field->AsInteger(), 0);
        EXPECT_EQ(field->AsFloat(), 0.0);
        EXPECT_FALSE(field->AsBoolean());
        EXPECT_EQ(field->AsString(), QString());
        EXPECT_EQ(field->DisplayText(), QString());
    }
}

TEST_F(FieldTest, AssignmentRules)
{
    // Each case assigns through SetValue and reads Value back. Empty text and empty bytes become
    // null. Texto is cut to its 5 characters, but the 10-sized memo keeps all 300. Numeric and
    // boolean texts are converted, and a float assigned to an integer rounds (7.6 gives 8).
    const struct
    {
        const char* field;
        QVariant assigned;
        QVariant stored; // invalid: null
    } cases[] = {
        {"Texto", QStringLiteral("abc"), QStringLiteral("abc")},
        {"Texto", QStringLiteral(""), QVariant()},                    // "" is null
        {"Texto", QStringLiteral("abcdefgh"), QStringLiteral("abcde")}, // cut to the size
        {"Texto", QStringLiteral("çãõéí!"), QStringLiteral("çãõéí")},   // characters, not bytes
        {"Memo", QStringLiteral(""), QVariant()},
        {"Memo", QString(300, QLatin1Char('m')), QString(300, QLatin1Char('m'))}, // a memo is not cut
        {"Curto", 32767, 32767},
        {"Inteiro", QStringLiteral("42"), 42},
        {"Inteiro", 7.6, 8},
        {"Real", QStringLiteral("1.5"), 1.5},
        {"Logico", true, true},
        {"Logico", QStringLiteral("False"), false},
        {"Data", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"Hora", QTime(13, 45, 10), QTime(13, 45, 10)},
        {"Blob", QByteArray("\x00\x01", 2), QByteArray("\x00\x01", 2)},
        {"Blob", QByteArray(), QVariant()},
    };
    // All cases write to the same record, so each assignment replaces whatever the earlier one
    // left in that field.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.assigned.toString().left(20).toStdString());
        f(c.field)->SetValue(c.assigned);
        EXPECT_EQ(f(c.field)->Value(), c.stored);
    }
}

// Valid starting values are set first, so the check that a refused assignment leaves the old value
// compares against a non-null value.
TEST_F(FieldTest, InvalidAndOutOfRangeValuesKeepTheOldValue)
{
    f("Inteiro")->SetAsInteger(100);
    f("Curto")->SetAsInteger(5);
    f("Data")->SetAsDate(QDate(2020, 1, 2));
    // Inteiro has min 0 and max 300 from the fixture, so 301 and -1 are out of range. Curto is a
    // small integer, so 40000 is out of range with no declared limit. Texts that do not parse
    // raise InvalidValue instead.
    const struct
    {
        const char* field;
        std::function<void()> assign;
        EFieldError::Kind kind;
    } cases[] = {
        {"Inteiro", [&] { f("Inteiro")->SetAsInteger(301); }, EFieldError::Kind::OutOfRange},
        {"Inteiro", [&] { f("Inteiro")->SetAsInteger(-1); }, EFieldError::Kind::OutOfRange},
        {"Inteiro", [&] { f("Inteiro")->SetAsString(QStringLiteral("12a")); }, EFieldError::Kind::InvalidValue},
        {"Curto", [&] { f("Curto")->SetAsInteger(40000); }, EFieldError::Kind::OutOfRange},
        {"Real", [&] { f("Real")->SetAsString(QStringLiteral("1,2,3")); }, EFieldError::Kind::InvalidValue},
        {"Logico", [&] { f("Logico")->SetAsString(QStringLiteral("talvez")); }, EFieldError::Kind::InvalidValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QVariant before = f(c.field)->Value();
        const auto e = Caught<EFieldError>(c.assign);
        // ASSERT guards the dereference below, so a missing error stops the test instead of
        // crashing.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), c.kind);
        EXPECT_EQ(e->FieldName(), QString::fromLatin1(c.field));
        EXPECT_EQ(f(c.field)->Value(), before);
    }
    // The range error reports the declared limits as doubles, 0 and 300 here.
    const auto range = Caught<EFieldError>([&] { f("Inteiro")->SetAsInteger(301); });
    ASSERT_TRUE(range);
    EXPECT_EQ(range->MinValue(), 0.0);
    EXPECT_EQ(range->MaxValue(), 300.0);
    f("Inteiro")->SetAsInteger(300); // the limits themselves are allowed
    EXPECT_EQ(f("Inteiro")->AsInteger(), 300);
}

// A text field's size counts the characters a reader sees; a cut never splits one, and what is
// kept goes to the file and back unchanged. Texto holds 5.
TEST_F(FieldTest, TextIsCutByTheCharactersAReaderSees)
{
    // A letter with its combining marks counts as one character, and so does a surrogate pair. A
    // pair of regional-indicator code points also counts as one, so the twelve in the last row
    // (six pairs) are cut to ten (five pairs).
    const struct
    {
        const char* what;
        const char16_t* assigned;
        const char16_t* stored;
    } cases[] = {
        {"plain, exact fit", u"abcde", u"abcde"},
        {"plain, cut", u"abcdefgh", u"abcde"},
        {"precomposed", u"\u00e7\u00e3\u00f5\u00e9\u00ed!", u"\u00e7\u00e3\u00f5\u00e9\u00ed"},
        {"decomposed name fits", u"Jose\u0301", u"Jose\u0301"},
        {"decomposed, cut after the accent", u"Jose\u0301 Maria", u"Jose\u0301 "},
        {"accent right at the cut", u"abcde\u0301f", u"abcde\u0301"},
        {"two marks at the cut", u"abcde\u0323\u0302x", u"abcde\u0323\u0302"},
        {"astral, exact fit", u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
         u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},
        {"astral at the cut", u"abcd\U0001F600\U0001F600", u"abcd\U0001F600"},
        {"astral letters", u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404\U0001D405",
         u"\U0001D400\U0001D401\U0001D402\U0001D403\U0001D404"},
        {"flags", u"\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9",
         u"\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9\U0001F1E7\U0001F1F7"},
    };
    // Each case posts its own row keyed by Inteiro, so the SELECT reads back exactly that case's
    // text.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString stored = QString::fromUtf16(c.stored);
        t->Append();
        f("Inteiro")->SetAsInteger(++row);
        f("Texto")->SetAsString(QString::fromUtf16(c.assigned));
        EXPECT_EQ(f("Texto")->AsString(), stored);
        t->Post();
        // Reading the column through SQL shows the cut text is what reaches the file, not only the
        // field's buffer.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Texto FROM Tipos WHERE Inteiro = %1").arg(row)).toString(), stored);
    }
}

// MinValue and MaxValue both 0 mean no limit; any other pair is checked, the limits included.
TEST_F(FieldTest, ZeroLimitsMeanNoLimit)
{
    // A pair of 0 and 0 turns the check off. Any other pair is checked: with min -10 and max 0,
    // the value 5 is refused even though max is 0. Both limits are themselves allowed.
    const struct
    {
        double min, max, value;
        bool allowed;
    } cases[] = {
        {0, 0, -5.5, true},   {0, 0, 1e9, true},    {0, 0, 0, true},
        {0, 300, -1, false},  {0, 300, 300, true},  {-10, 0, 5, false},
        {-10, 0, -10, true},  {1, 2, 0, false},
    };
    TField* real = f("Real");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.value));
        // Clear makes the field null, so the refused branch can check that nothing was stored.
        real->Clear();
        real->SetMinValue(c.min);
        real->SetMaxValue(c.max);
        if (c.allowed) {
            real->SetAsFloat(c.value);
            EXPECT_EQ(real->AsFloat(), c.value);
        } else {
            const auto e = Caught<EFieldError>([&] { real->SetAsFloat(c.value); });
            ASSERT_TRUE(e);
            EXPECT_EQ(e->kind(), EFieldError::Kind::OutOfRange);
            EXPECT_TRUE(real->IsNull());
        }
    }
}

// Times keep their milliseconds; whole seconds keep the texts older files hold.
TEST_F(FieldTest, TimesKeepTheirMilliseconds)
{
    // Each text is the stored column value. Milliseconds appear only when non-zero, so a
    // whole-second time keeps the plain hh:mm:ss form.
    const struct
    {
        QTime written;
        const char* text;
    } cases[] = {
        {QTime(13, 45, 10, 123), "13:45:10.123"},
        {QTime(0, 0, 0, 1), "00:00:00.001"},
        {QTime(23, 59, 59, 999), "23:59:59.999"},
        {QTime(13, 45, 10), "13:45:10"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t->Append();
        f("Inteiro")->SetAsInteger(++row);
        f("Hora")->SetAsTime(c.written);
        t->Post();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Hora FROM Tipos WHERE Inteiro = %1").arg(row)).toString(), QString::fromLatin1(c.text));
    }
    // Texts written by older versions or other tools, read back.
    sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Tipos (Inteiro, Hora) VALUES (101, '08:30:00'), (102, '08:30:00.250')"));
    // Close and Open reload the rows, so the reads below come from the file and not from a buffer.
    t->Close();
    t->Open();
    row = 0;
    for (const auto& c : cases) {
        // Locate on Inteiro finds each posted row by the number it was given above.
        ASSERT_TRUE(t->Locate(QStringLiteral("Inteiro"), {++row}));
        EXPECT_EQ(f("Hora")->AsTime(), c.written) << c.text;
    }
    ASSERT_TRUE(t->Locate(QStringLiteral("Inteiro"), {101}));
    EXPECT_EQ(f("Hora")->AsTime(), QTime(8, 30));
    ASSERT_TRUE(t->Locate(QStringLiteral("Inteiro"), {102}));
    EXPECT_EQ(f("Hora")->AsTime(), QTime(8, 30, 0, 250));
}

// The file keeps years 1 to 9999: any other date is refused by the field with nothing stored,
// whichever way it comes, and a required field stays empty.
TEST_F(FieldTest, DatesOutsideFourDigitYearsAreRefused)
{
    // Inteiro is set so that the later Post can fail only because of the required date.
    f("Inteiro")->SetAsInteger(1);
    f("Data")->SetRequired(true);
    // SetAsDate, SetValue with a date and SetValue with a date and time are each expected to raise
    // InvalidValue. The error must name the field and the 1 to 9999 range and leave the field
    // null.
    const struct
    {
        const char* what;
        std::function<void()> assign;
    } cases[] = {
        {"year 10000", [&] { f("Data")->SetAsDate(QDate(10000, 1, 1)); }},
        {"year -1", [&] { f("Data")->SetAsDate(QDate(-1, 6, 15)); }},
        {"as a value", [&] { f("Data")->SetValue(QDate(12345, 3, 4)); }},
        {"as a date and time", [&] { f("Data")->SetValue(QDateTime(QDate(10000, 1, 1), QTime(0, 0))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = Caught<EFieldError>(c.assign);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), EFieldError::Kind::InvalidValue);
        EXPECT_EQ(e->FieldName(), QStringLiteral("Data"));
        EXPECT_TRUE(e->Message().contains(QStringLiteral("1 to 9999"))) << e->Message().toStdString();
        EXPECT_TRUE(f("Data")->IsNull());
    }
    // Because no refused date was stored, Post fails with Required and writes no row.
    const auto required = Caught<EFieldError>([&] { t->Post(); });
    ASSERT_TRUE(required);
    EXPECT_EQ(required->kind(), EFieldError::Kind::Required);
    EXPECT_EQ(rowCount(QStringLiteral("Tipos")), 0);

    // The first and last dates the file holds go there and back.
    for (const QDate& d : {QDate(1, 1, 1), QDate(9999, 12, 31), QDate(999, 5, 6)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        f("Data")->SetAsDate(d);
        t->Post();
        t->Close();
        t->Open();
        EXPECT_EQ(f("Data")->AsDate(), d);
        EXPECT_FALSE(f("Data")->AsString().isEmpty());
        t->Edit();
    }
}

TEST_F(FieldTest, DatesThatDoNotExistRaiseConvertErrors)
{
    // Texts that do not parse raise EConvertError, not EFieldError, and keep the earlier date. A
    // month of 13 in the ISO-shaped text is refused too.
    f("Data")->SetAsDate(QDate(2020, 1, 2));
    for (const char* text : {"31/02/2020", "2020-13-01", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(f("Data")->SetAsString(QString::fromLatin1(text)), EConvertError);
        EXPECT_EQ(f("Data")->AsDate(), QDate(2020, 1, 2));
    }
    // A dd/mm/yyyy text is parsed, leap day included, and an empty text clears the field to null.
    f("Data")->SetAsString(QStringLiteral("29/02/2024"));
    EXPECT_EQ(f("Data")->AsDate(), QDate(2024, 2, 29));
    f("Data")->SetAsString(QStringLiteral(""));
    EXPECT_TRUE(f("Data")->IsNull());
    // A time field refuses hour 25 in the same way.
    EXPECT_THROW(f("Hora")->SetAsString(QStringLiteral("25:00")), EConvertError);
}

// The required check happens on Post, not on assignment. The failed Post leaves the table in
// insert state, so the value can be supplied and Post tried again.
TEST_F(FieldTest, RequiredFieldIsCheckedOnPost)
{
    f("Texto")->SetRequired(true);
    f("Inteiro")->SetAsInteger(1);
    const auto e = Caught<EFieldError>([&] { t->Post(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), EFieldError::Kind::Required);
    EXPECT_EQ(e->FieldName(), QStringLiteral("Texto"));
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);
    f("Texto")->SetAsString(QStringLiteral("ok"));
    t->Post();
    EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(FieldTest, DisplayAndEditTexts)
{
    // Format settings are global, so a copy is saved here and put back at the end. Comma decimal
    // and dot thousands are set for the checks below.
    const FormatSettings saved = FormatSettings::Current();
    FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
    FormatSettings::Current().ThousandSeparator = QLatin1Char('.');
    f("Real")->SetAsFloat(3.14159);
    f("Data")->SetAsDate(QDate(2024, 3, 5));
    f("Logico")->SetAsBoolean(true);
    f("Inteiro")->SetAsInteger(12);
    // DisplayText uses the display format and Text uses the edit format. For Real, 0.00 gives
    // "3,14" and 0.0### gives "3,1416". The date is shown as dd/mm/yy but edited with a four-digit
    // year.
    const struct
    {
        const char* field;
        const char* display;
        const char* edit;
    } cases[] = {
        {"Real", "3,14", "3,1416"},
        {"Data", "05/03/24", "05/03/2024"},
        {"Logico", "True", "True"},
        {"Inteiro", "12", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(f(c.field)->DisplayText(), QString::fromLatin1(c.display));
        EXPECT_EQ(f(c.field)->Text(), QString::fromLatin1(c.edit));
    }
    // SetText parses with the same current separator, so "2,5" reads as 2.5.
    f("Real")->SetText(QStringLiteral("2,5"));
    EXPECT_EQ(f("Real")->AsFloat(), 2.5);
    FormatSettings::Current() = saved;
}

TEST_F(FieldTest, FieldEvents)
{
    QStringList log;
    TField* inteiro = f("Inteiro");
    // OnValidate runs before the value is committed and already sees the proposed value. Throwing
    // from it rejects the assignment.
    inteiro->OnValidate = [&](TField* s) {
        log << QStringLiteral("validate %1").arg(s->AsInteger()); // reads the proposed value
        if (s->AsInteger() == 13)
            throw EDatabaseError(QStringLiteral("azar"));
    };
    inteiro->OnChange = [&](TField* s) { log << QStringLiteral("change %1").arg(s->AsInteger()); };
    inteiro->SetAsInteger(5);
    inteiro->SetAsInteger(5); // every assignment, even of the same value
    // The handler refuses 13, so OnChange is not called and the value stays 5. The log shows that
    // validate always comes before change.
    EXPECT_THROW(inteiro->SetAsInteger(13), EDatabaseError);
    EXPECT_EQ(inteiro->AsInteger(), 5);
    EXPECT_EQ(log, (QStringList{"validate 5", "change 5", "validate 5", "change 5", "validate 13"}));

    // Restoring a saved handler.
    const TField::TFieldNotifyEvent saved = inteiro->OnChange;
    // Null handlers are allowed and are skipped.
    inteiro->OnChange = nullptr;
    inteiro->OnValidate = nullptr;
    log.clear();
    inteiro->SetAsInteger(6);
    EXPECT_TRUE(log.isEmpty());
    // Handlers are plain values, so putting the saved copy back restores the earlier behaviour.
    inteiro->OnChange = saved;
    inteiro->SetAsInteger(7);
    EXPECT_EQ(log, QStringList{"change 7"});

    TField* texto = f("Texto");
    // OnGetText gets true for DisplayText and false for Text, and writes the result into the text
    // reference.
    texto->OnGetText = [](TField* s, QString& text, bool display) {
        text = (display ? QStringLiteral("[%1]") : QStringLiteral("<%1>")).arg(s->AsString());
    };
    // OnSetText takes over SetText. Here it stores the upper-cased text through SetAsString, so
    // "ab" is stored as "AB".
    texto->OnSetText = [](TField* s, const QString& text) { s->SetAsString(text.toUpper()); };
    texto->SetText(QStringLiteral("ab"));
    EXPECT_EQ(texto->AsString(), QStringLiteral("AB"));
    EXPECT_EQ(texto->DisplayText(), QStringLiteral("[AB]"));
    EXPECT_EQ(texto->Text(), QStringLiteral("<AB>"));
}

// One value of each kind is posted, the table is reopened, and each value is read back. False
// stays a non-null false, 0.1 compares exactly, and the untouched memo stays null.
TEST_F(FieldTest, ValuesSurviveTheRoundTripThroughTheFile)
{
    f("Texto")->SetAsString(QStringLiteral("ção"));
    f("Curto")->SetAsInteger(-7);
    f("Real")->SetAsFloat(0.1);
    f("Logico")->SetAsBoolean(false);
    f("Data")->SetAsDate(QDate(1999, 12, 31));
    f("Hora")->SetAsTime(QTime(23, 59, 58));
    f("Blob")->SetAsBytes(QByteArray("\xff\x00\x7f", 3));
    t->Post();
    t->Close();
    t->Open();
    EXPECT_EQ(f("Texto")->AsString(), QStringLiteral("ção"));
    EXPECT_EQ(f("Curto")->AsInteger(), -7);
    EXPECT_EQ(f("Real")->AsFloat(), 0.1);
    EXPECT_FALSE(f("Logico")->IsNull());
    EXPECT_FALSE(f("Logico")->AsBoolean());
    EXPECT_EQ(f("Data")->AsDate(), QDate(1999, 12, 31));
    EXPECT_EQ(f("Hora")->AsTime(), QTime(23, 59, 58));
    EXPECT_EQ(f("Blob")->AsBytes(), QByteArray("\xff\x00\x7f", 3));
    EXPECT_TRUE(f("Memo")->IsNull());
}

TEST_F(FieldTest, FieldObjectsAndTheirHandlersSurviveAReopen)
{
    // Cancel drops the record appended in SetUp before the table is closed.
    t->Cancel();
    TField* inteiro = f("Inteiro");
    int validations = 0;
    inteiro->OnValidate = [&](TField* s) {
        ++validations;
        if (s->AsInteger() == 13)
            throw EDatabaseError(QStringLiteral("azar"));
    };
    inteiro->SetRequired(true);
    t->Close();
    EXPECT_EQ(f("Inteiro"), inteiro); // the same object while closed ...
    // Reading a value while the table is closed raises EDatabaseError.
    EXPECT_THROW(inteiro->Value(), EDatabaseError);
    db().Close(); // ... and after the connection went away and came back
    db().Open();
    t->Open();
    ASSERT_EQ(f("Inteiro"), inteiro);
    t->Append();
    // The handler set before the reopen still runs and rejects 13, and it runs only once.
    EXPECT_THROW(inteiro->SetAsInteger(13), EDatabaseError);
    EXPECT_EQ(validations, 1);
    EXPECT_THROW(t->Post(), EFieldError); // still required
    inteiro->SetAsInteger(1);
    t->Post();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Inteiro"))->AsInteger(), 1);
}

} // namespace
