// Field objects: the rules of reading and assigning values, limits, formats and field events.
#include "DbFixture.h"
#include "Formats.h"

namespace {

class FieldTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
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
        t->Open();
        t->Append();
    }

    TField* f(const char* name) const { return t->FieldByName(QString::fromLatin1(name)); }

    TTable* t = nullptr;
};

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
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.assigned.toString().left(20).toStdString());
        f(c.field)->SetValue(c.assigned);
        EXPECT_EQ(f(c.field)->Value(), c.stored);
    }
}

TEST_F(FieldTest, InvalidAndOutOfRangeValuesKeepTheOldValue)
{
    f("Inteiro")->SetAsInteger(100);
    f("Curto")->SetAsInteger(5);
    f("Data")->SetAsDate(QDate(2020, 1, 2));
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
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), c.kind);
        EXPECT_EQ(e->FieldName(), QString::fromLatin1(c.field));
        EXPECT_EQ(f(c.field)->Value(), before);
    }
    const auto range = Caught<EFieldError>([&] { f("Inteiro")->SetAsInteger(301); });
    ASSERT_TRUE(range);
    EXPECT_EQ(range->MinValue(), 0.0);
    EXPECT_EQ(range->MaxValue(), 300.0);
    f("Inteiro")->SetAsInteger(300); // the limits themselves are allowed
    EXPECT_EQ(f("Inteiro")->AsInteger(), 300);
}

TEST_F(FieldTest, DatesThatDoNotExistRaiseConvertErrors)
{
    f("Data")->SetAsDate(QDate(2020, 1, 2));
    for (const char* text : {"31/02/2020", "2020-13-01", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(f("Data")->SetAsString(QString::fromLatin1(text)), EConvertError);
        EXPECT_EQ(f("Data")->AsDate(), QDate(2020, 1, 2));
    }
    f("Data")->SetAsString(QStringLiteral("29/02/2024"));
    EXPECT_EQ(f("Data")->AsDate(), QDate(2024, 2, 29));
    f("Data")->SetAsString(QStringLiteral(""));
    EXPECT_TRUE(f("Data")->IsNull());
    EXPECT_THROW(f("Hora")->SetAsString(QStringLiteral("25:00")), EConvertError);
}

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
    const FormatSettings saved = FormatSettings::Current();
    FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
    FormatSettings::Current().ThousandSeparator = QLatin1Char('.');
    f("Real")->SetAsFloat(3.14159);
    f("Data")->SetAsDate(QDate(2024, 3, 5));
    f("Logico")->SetAsBoolean(true);
    f("Inteiro")->SetAsInteger(12);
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
    f("Real")->SetText(QStringLiteral("2,5"));
    EXPECT_EQ(f("Real")->AsFloat(), 2.5);
    FormatSettings::Current() = saved;
}

TEST_F(FieldTest, FieldEvents)
{
    QStringList log;
    TField* inteiro = f("Inteiro");
    inteiro->OnValidate = [&](TField* s) {
        log << QStringLiteral("validate %1").arg(s->AsInteger()); // reads the proposed value
        if (s->AsInteger() == 13)
            throw EDatabaseError(QStringLiteral("azar"));
    };
    inteiro->OnChange = [&](TField* s) { log << QStringLiteral("change %1").arg(s->AsInteger()); };
    inteiro->SetAsInteger(5);
    inteiro->SetAsInteger(5); // every assignment, even of the same value
    EXPECT_THROW(inteiro->SetAsInteger(13), EDatabaseError);
    EXPECT_EQ(inteiro->AsInteger(), 5);
    EXPECT_EQ(log, (QStringList{"validate 5", "change 5", "validate 5", "change 5", "validate 13"}));

    // Restoring a saved handler.
    const TField::TFieldNotifyEvent saved = inteiro->OnChange;
    inteiro->OnChange = nullptr;
    inteiro->OnValidate = nullptr;
    log.clear();
    inteiro->SetAsInteger(6);
    EXPECT_TRUE(log.isEmpty());
    inteiro->OnChange = saved;
    inteiro->SetAsInteger(7);
    EXPECT_EQ(log, QStringList{"change 7"});

    TField* texto = f("Texto");
    texto->OnGetText = [](TField* s, QString& text, bool display) {
        text = (display ? QStringLiteral("[%1]") : QStringLiteral("<%1>")).arg(s->AsString());
    };
    texto->OnSetText = [](TField* s, const QString& text) { s->SetAsString(text.toUpper()); };
    texto->SetText(QStringLiteral("ab"));
    EXPECT_EQ(texto->AsString(), QStringLiteral("AB"));
    EXPECT_EQ(texto->DisplayText(), QStringLiteral("[AB]"));
    EXPECT_EQ(texto->Text(), QStringLiteral("<AB>"));
}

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
    EXPECT_THROW(inteiro->Value(), EDatabaseError);
    db().Close(); // ... and after the connection went away and came back
    db().Open();
    t->Open();
    ASSERT_EQ(f("Inteiro"), inteiro);
    t->Append();
    EXPECT_THROW(inteiro->SetAsInteger(13), EDatabaseError);
    EXPECT_EQ(validations, 1);
    EXPECT_THROW(t->Post(), EFieldError); // still required
    inteiro->SetAsInteger(1);
    t->Post();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Inteiro"))->AsInteger(), 1);
}

} // namespace
