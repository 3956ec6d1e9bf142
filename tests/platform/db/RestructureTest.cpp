// Restructuring a table: each value converted to its new field (what is cut, rounded or lost),
// and values another tool stored that do not fit the field they are in.
#include "DbFixture.h"
#include "Restructure.h"

namespace {

class RestructureTest : public DbFixture
{
protected:
    // Velha.DB: ID I (primary) and Valor of the type given, with one row (ID 1) whose Valor is
    // written by plain SQL, as another tool would.
    void makeOld(const char* valorType, const QString& valorSql)
    {
        sql::DropTable(db().Handle(), QStringLiteral("Velha"));
        sql::DropTable(db().Handle(), QStringLiteral("Problemas"));
        db().ForgetStructure(QStringLiteral("Velha.DB"));
        db().ForgetStructure(QStringLiteral("Problemas.DB"));
        createTable(QStringLiteral("Velha.DB"),
                    {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")),
                     TFieldDef::Make(QStringLiteral("Valor"), QString::fromLatin1(valorType))},
                    {TIndexDef::PrimaryKey({QStringLiteral("ID")})});
        sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Velha (ID, Valor) VALUES (1, %1)").arg(valorSql));
    }
    static QList<TFieldDef> layout(const char* valorType)
    {
        return {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")),
                TFieldDef::Make(QStringLiteral("Valor"), QString::fromLatin1(valorType))};
    }
    // "typeof:value" of a stored value, so that a text "0" and an integer 0 differ.
    QString stored(const QString& table)
    {
        sql::Statement st(db().Handle(), QStringLiteral("SELECT typeof(Valor) || ':' || quote(Valor) FROM %1").arg(table));
        return st.Step() ? st.Value(0).toString() : QStringLiteral("(no row)");
    }
};

// A value that does not read as its field's type converts from what it is; when it cannot be
// carried whole, the row goes to the problem table exactly as it was stored.
TEST_F(RestructureTest, ForeignValuesAreConvertedFromWhatTheyAreOrKept)
{
    const struct
    {
        const char* what;
        const char* oldType;
        const char* valorSql;
        const char* newType;
        const char* carried;
        const char* kept; // nullptr: no problem row
    } cases[] = {
        {"an integer, as a control", "I", "7", "I", "integer:7", nullptr},
        {"a text in an integer field", "I", "'quarenta'", "I", "null:NULL", "text:'quarenta'"},
        {"a text in an integer field made a text field", "I", "'quarenta'", "A20", "text:'quarenta'", nullptr},
        {"a fraction in an integer field", "I", "2.5", "I", "integer:3", "real:2.5"},
        {"beyond 32 bits in an integer field", "I", "5000000000", "I", "null:NULL", "integer:5000000000"},
        {"beyond 32 bits in an integer field made a number", "I", "5000000000", "N", "real:5000000000.0", nullptr},
        {"beyond a small integer", "S", "40000", "I", "integer:40000", nullptr},
        {"a date in another format", "D", "'31/12/2020'", "D", "text:'2020-12-31'", nullptr},
        {"a text that is no date", "D", "'ontem'", "D", "null:NULL", "text:'ontem'"},
        {"a letter in a logical field", "L", "'T'", "L", "integer:1", nullptr},
        {"a 2 in a logical field", "L", "2", "L", "integer:1", "integer:2"},
        {"bytes in a text field", "A5", "X'00ff'", "A5", "null:NULL", "blob:X'00FF'"},
        {"a text longer than its field", "A5", "'abcdefgh'", "A5", "text:'abcde'", "text:'abcdefgh'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeOld(c.oldType, QString::fromLatin1(c.valorSql));
        const TRestructureResult r =
            RestructureTable(&db(), QStringLiteral("Velha.DB"), layout(c.newType), QStringLiteral("Problemas.DB"));
        EXPECT_EQ(r.Carried, 1);
        EXPECT_EQ(stored(QStringLiteral("Velha")), QString::fromLatin1(c.carried));
        EXPECT_EQ(r.Problems, c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(stored(QStringLiteral("Problemas")), QString::fromLatin1(c.kept));
        }
    }

    // Without a problem table, a restructure that would lose the text changes nothing.
    makeOld("I", QStringLiteral("'quarenta'"));
    const auto e = Caught<EDBEngineError>([&] { RestructureTable(&db(), QStringLiteral("Velha.DB"), layout("N")); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Message().contains(QStringLiteral("lose data"))) << e->Message().toStdString();
    EXPECT_EQ(stored(QStringLiteral("Velha")), QStringLiteral("text:'quarenta'"));
    EXPECT_EQ(db().StoredTableDef(QStringLiteral("Velha.DB")).Fields[1].DataType, TFieldType::ftInteger);
}

// A column another tool declared with a type of its own reads as bytes: what it holds is
// carried as what it is.
TEST_F(RestructureTest, ColumnsOfAnotherToolsTypesAreCarriedAsWhatTheyHold)
{
    sql::DropTable(db().Handle(), QStringLiteral("Velha"));
    sql::ExecSql(db().Handle(), QStringLiteral("CREATE TABLE Velha (ID INTEGER, Valor TEXT); INSERT INTO Velha VALUES (1, 'abc')"));
    db().ForgetStructure(QStringLiteral("Velha.DB"));
    for (const auto& [novo, guardado] : {std::pair{"A10", "text:'abc'"}, std::pair{"M10", "text:'abc'"}}) {
        SCOPED_TRACE(novo);
        const TRestructureResult r = RestructureTable(&db(), QStringLiteral("Velha.DB"), layout(novo), QStringLiteral("Problemas.DB"));
        EXPECT_EQ(r.Problems, 0);
        EXPECT_EQ(stored(QStringLiteral("Velha")), QString::fromLatin1(guardado));
    }
}

// A restructure may give the table other indexes: a row that clashes under a new key is kept,
// as it was, in the problem table.
TEST_F(RestructureTest, ANewKeyKeepsTheRowsThatClashAside)
{
    makeOld("A10", QStringLiteral("'x'"));
    sql::ExecSql(db().Handle(), QStringLiteral("INSERT INTO Velha (ID, Valor) VALUES (2, 'x'), (3, 'y')"));
    const QList<TIndexDef> chave{TIndexDef::PrimaryKey({QStringLiteral("Valor")})};
    const TRestructureResult r =
        RestructureTable(&db(), QStringLiteral("Velha.DB"), layout("A10"), QStringLiteral("Problemas.DB"), &chave);
    EXPECT_EQ(r.Carried, 2);
    EXPECT_EQ(r.Dropped, 1);
    db().ForgetStructure(QStringLiteral("Velha.DB"));
    const TTableDef def = db().StoredTableDef(QStringLiteral("Velha.DB"));
    ASSERT_TRUE(def.PrimaryIndex());
    EXPECT_EQ(def.PrimaryIndex()->Fields, QStringList{"Valor"});
    sql::Statement st(db().Handle(), QStringLiteral("SELECT ID FROM Problemas"));
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int64(0), 2);
}

TEST(ConvertFieldValueTest, ConvertsOrSaysWhatWasLost)
{
    struct Case
    {
        QVariant value;
        TFieldType from;
        TFieldType to;
        int size;
        QVariant expected;
        bool whole;
    };
    using T = TFieldType;
    const auto u = [](const char16_t* s) { return QVariant(QString::fromUtf16(s)); };
    const QList<Case> cases = {
        {QVariant(), T::ftString, T::ftInteger, 0, QVariant(), true},
        {QStringLiteral(" 42 "), T::ftString, T::ftInteger, 0, 42, true},
        {QStringLiteral("3,25"), T::ftString, T::ftFloat, 0, 3.25, true},
        {QStringLiteral("abc"), T::ftString, T::ftFloat, 0, QVariant(), false},
        {QStringLiteral(""), T::ftString, T::ftInteger, 0, QVariant(), true},
        {2.5, T::ftFloat, T::ftInteger, 0, 3, false},
        {70000, T::ftInteger, T::ftSmallint, 0, QVariant(), false},
        {-32768, T::ftInteger, T::ftSmallint, 0, -32768, true},
        {12.75, T::ftFloat, T::ftString, 10, QStringLiteral("12.75"), true},
        {QStringLiteral("abcdef"), T::ftString, T::ftString, 4, QStringLiteral("abcd"), false},
        {QStringLiteral("abcdef"), T::ftString, T::ftMemo, 4, QStringLiteral("abcdef"), true},
        {true, T::ftBoolean, T::ftInteger, 0, 1, true},
        {2, T::ftInteger, T::ftBoolean, 0, true, false},
        {QStringLiteral("F"), T::ftString, T::ftBoolean, 0, false, true},
        {QStringLiteral("02/05/2024"), T::ftString, T::ftDate, 0, QDate(2024, 5, 2), true},
        {QDate(2024, 5, 2), T::ftDate, T::ftString, 10, QStringLiteral("2024-05-02"), true},
        {QDate(2024, 5, 2), T::ftDate, T::ftInteger, 0, QVariant(), false},
        {QByteArray("\xff\xd8"), T::ftGraphic, T::ftFloat, 0, QVariant(), false},
        {QByteArray("abc"), T::ftBlob, T::ftBytes, 2, QByteArray("ab"), false},
        // Text sizes count the characters a reader sees; a cut never splits one.
        {u(u"Jose\u0301"), T::ftString, T::ftString, 4, u(u"Jose\u0301"), true},
        {u(u"Jose\u0301"), T::ftString, T::ftString, 3, u(u"Jos"), false},
        {u(u"Ana\u0301lia"), T::ftMemo, T::ftString, 3, u(u"Ana\u0301"), false},
        {u(u"a\U0001F600b"), T::ftString, T::ftString, 3, u(u"a\U0001F600b"), true},
        {u(u"ab\U0001F600\U0001F600"), T::ftString, T::ftString, 3, u(u"ab\U0001F600"), false},
        {u(u"abc"), T::ftString, T::ftString, 3, u(u"abc"), true},
        // Times keep their milliseconds both ways.
        {QTime(8, 30, 0, 250), T::ftTime, T::ftString, 20, u(u"08:30:00.250"), true},
        {QTime(8, 30), T::ftTime, T::ftString, 20, u(u"08:30:00"), true},
        {u(u"08:30:00.250"), T::ftString, T::ftTime, 0, QTime(8, 30, 0, 250), true},
        {u(u"08:30"), T::ftString, T::ftTime, 0, QTime(8, 30), true},
        {u(u"8h30"), T::ftString, T::ftTime, 0, QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " -> " + std::to_string(int(c.to)));
        QVariant out;
        EXPECT_EQ(ConvertFieldValue(c.value, c.from, c.to, c.size, &out), c.whole);
        EXPECT_EQ(out, c.expected);
    }
}

} // namespace
