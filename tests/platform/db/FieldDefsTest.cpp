/*
 * Checks the schema-description helpers: parsing and printing field type codes, the text, integer
 * and blob type classes, building field definitions with TFieldDef::Make and its chained setters,
 * storage and index equivalence, and table-name and lookup helpers. A type code is a letter with
 * an optional decimal size, and each accepted code is printed back with FieldTypeCode and parsed
 * again to show the round trip holds. Both equivalence relations are checked in both directions,
 * since the rows expect them to be symmetric. Field and index lookups ignore case, and an empty
 * index name selects the primary index.
 */
#include "DbErrors.h"
#include "FieldDefs.h"

#include <gtest/gtest.h>

namespace {

// One type-code row: the input text, whether parsing must succeed, and for accepted rows the
// expected type, size and printed form. Refused rows leave the last three empty, and the test
// never reads them.
struct CodeCase
{
    const char* code;
    bool ok;
    TFieldType type;
    int size;
    const char* canonical; // FieldTypeCode of the result
};

// Accepted rows show that the letter ignores case and that leading zeros are dropped from the
// printed form ("A060" prints as "A60"). A size of 0 stands for a code written without digits.
// Refused rows cover sizes out of range, sizes on fixed types, stray blanks, a letter among the
// digits, a digit run too long for an int and a non-ASCII digit.
const CodeCase codeCases[] = {
    {"A60", true, TFieldType::ftString, 60, "A60"},
    {"A1", true, TFieldType::ftString, 1, "A1"},
    {"A255", true, TFieldType::ftString, 255, "A255"},
    {"a60", true, TFieldType::ftString, 60, "A60"},
    {"A060", true, TFieldType::ftString, 60, "A60"},
    {"S", true, TFieldType::ftSmallint, 0, "S"},
    {"I", true, TFieldType::ftInteger, 0, "I"},
    {"N", true, TFieldType::ftFloat, 0, "N"},
    {"L", true, TFieldType::ftBoolean, 0, "L"},
    {"D", true, TFieldType::ftDate, 0, "D"},
    {"T", true, TFieldType::ftTime, 0, "T"},
    {"M240", true, TFieldType::ftMemo, 240, "M240"},
    {"M", true, TFieldType::ftMemo, 0, "M"},
    {"B", true, TFieldType::ftBlob, 0, "B"},
    {"B1", true, TFieldType::ftBlob, 1, "B1"},
    {"G1", true, TFieldType::ftGraphic, 1, "G1"},
    {"G", true, TFieldType::ftGraphic, 0, "G"},
    {"Y60", true, TFieldType::ftBytes, 60, "Y60"},
    {"+", true, TFieldType::ftAutoInc, 0, "+"},
    // Refused: text and raw bytes need a size in range, fixed types take none.
    {"A", false, {}, 0, nullptr},
    {"A0", false, {}, 0, nullptr},
    {"A256", false, {}, 0, nullptr},
    {"Y", false, {}, 0, nullptr},
    {"M241", false, {}, 0, nullptr},
    {"I4", false, {}, 0, nullptr},
    {"L1", false, {}, 0, nullptr},
    {"+1", false, {}, 0, nullptr},
    {"", false, {}, 0, nullptr},
    {"X", false, {}, 0, nullptr},
    {"A-1", false, {}, 0, nullptr},
    {"A6O", false, {}, 0, nullptr},
    {"A 60", false, {}, 0, nullptr},
    {" A60", false, {}, 0, nullptr},
    {"A99999999999", false, {}, 0, nullptr},
    {"A\u0661", false, {}, 0, nullptr}, // a non-ASCII digit
};

TEST(FieldDefs, ParsesTypeCodes)
{
    for (const CodeCase& c : codeCases) {
        SCOPED_TRACE(c.code);
        // The outputs start at values the test can recognise, so the refused branch can prove that
        // a failed parse wrote nothing to them.
        TFieldType type = TFieldType::ftTime;
        int size = -7;
        // ASSERT stops the whole test at the first row whose accept or refuse result is wrong,
        // because the output checks below would be meaningless for it.
        ASSERT_EQ(ParseFieldTypeCode(QString::fromUtf8(c.code), &type, &size), c.ok);
        if (!c.ok) {
            // A refused code leaves the outputs alone.
            EXPECT_EQ(type, TFieldType::ftTime);
            EXPECT_EQ(size, -7);
            continue;
        }
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.size);
        // Printing the result and parsing it again must give back the same type and size, so
        // canonical codes are a fixed point of the parser.
        const QString canonical = FieldTypeCode(type, size);
        EXPECT_EQ(canonical, QString::fromLatin1(c.canonical));
        TFieldType again;
        int againSize;
        ASSERT_TRUE(ParseFieldTypeCode(canonical, &again, &againSize));
        EXPECT_EQ(again, type);
        EXPECT_EQ(againSize, size);
    }
}

TEST(FieldDefs, ParseAcceptsNullOutputs)
{
    // Both output pointers may be null, which lets a caller only validate a code.
    EXPECT_TRUE(ParseFieldTypeCode(QStringLiteral("A10"), nullptr, nullptr));
    EXPECT_FALSE(ParseFieldTypeCode(QStringLiteral("Q"), nullptr, nullptr));
}

TEST(FieldDefs, TypeClasses)
{
    // Expected class flags for each type. Memo counts as text but not as blob, autoinc counts as
    // integer, and float, boolean, date and time belong to no class.
    struct Row { TFieldType type; bool text, integer, blob; };
    const Row rows[] = {
        {TFieldType::ftString, true, false, false},   {TFieldType::ftSmallint, false, true, false},
        {TFieldType::ftInteger, false, true, false},  {TFieldType::ftFloat, false, false, false},
        {TFieldType::ftBoolean, false, false, false}, {TFieldType::ftDate, false, false, false},
        {TFieldType::ftTime, false, false, false},    {TFieldType::ftMemo, true, false, false},
        {TFieldType::ftBlob, false, false, true},     {TFieldType::ftGraphic, false, false, true},
        {TFieldType::ftBytes, false, false, true},    {TFieldType::ftAutoInc, false, true, false},
    };
    for (const Row& r : rows) {
        // The trace label is built with size 1 for every type and only serves to name the row.
        SCOPED_TRACE(FieldTypeCode(r.type, 1).toStdString());
        EXPECT_EQ(IsTextType(r.type), r.text);
        EXPECT_EQ(IsIntegerType(r.type), r.integer);
        EXPECT_EQ(IsBlobType(r.type), r.blob);
    }
}

TEST(FieldDefs, MakeBuildsOrRefuses)
{
    // Make parses the code into DataType and Size. The chained required() and label() act on its
    // result before it is stored in d.
    const TFieldDef d = TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A60")).required().label(QStringLiteral("Nome completo"));
    EXPECT_EQ(d.Name, QStringLiteral("Nome"));
    EXPECT_EQ(d.DataType, TFieldType::ftString);
    EXPECT_EQ(d.Size, 60);
    EXPECT_TRUE(d.Required);
    EXPECT_EQ(d.DisplayLabel, QStringLiteral("Nome completo"));

    // A bad code raises EDatabaseError with a message that names both the field and the rejected
    // code. FAIL is reached only if Make returns normally.
    try {
        TFieldDef::Make(QStringLiteral("Observação"), QStringLiteral("Q9"));
        FAIL() << "a bad type code was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Observação")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Q9")));
    }
    // An empty name and an empty code are each refused with the same error type.
    EXPECT_THROW(TFieldDef::Make(QString(), QStringLiteral("I")), EDatabaseError);
    EXPECT_THROW(TFieldDef::Make(QStringLiteral("ID"), QString()), EDatabaseError);
}

TEST(FieldDefs, SameStorage)
{
    struct Row { const char *name1, *code1, *name2, *code2; bool same; };
    // Names compare without case. Type and size both count, except where the size does not change
    // storage: memo sizes and blob or graphic sizes. Raw bytes compare by size. Types with similar
    // storage (memo and text, blob and graphic, integer, smallint and autoinc) are still
    // different.
    const Row rows[] = {
        {"Nome", "A60", "NOME", "A60", true},
        {"Nome", "A60", "Nome", "A40", false},
        {"Nome", "A60", "Nomes", "A60", false},
        {"Laudo", "M240", "laudo", "M1", true},     // memo size is only the in-record part
        {"Laudo", "M240", "Laudo", "M", true},
        {"Imagem", "B", "Imagem", "B1", true},
        {"Foto", "G1", "Foto", "G", true},
        {"Intervalo", "Y60", "Intervalo", "Y30", false}, // raw bytes are exactly that long
        {"Laudo", "M240", "Laudo", "A240", false},
        {"Imagem", "B1", "Imagem", "G1", false},
        {"ID", "I", "ID", "S", false},
        {"ID", "I", "ID", "+", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.code1) + " / " + r.code2);
        const TFieldDef a = TFieldDef::Make(QString::fromUtf8(r.name1), QString::fromUtf8(r.code1));
        const TFieldDef b = TFieldDef::Make(QString::fromUtf8(r.name2), QString::fromUtf8(r.code2));
        // Each pair is compared both ways, so the relation must be symmetric.
        EXPECT_EQ(a.sameStorage(b), r.same);
        EXPECT_EQ(b.sameStorage(a), r.same);
    }
}

TEST(FieldDefs, IndexSameAs)
{
    // Base index: secondary, two fields, both trailing flags true. Each row below changes one
    // thing about it.
    const TIndexDef base = TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, true, true);
    struct Row { const char* what; TIndexDef other; bool same; };
    // Index and field names compare without case. Field order, field count, the unique flag and
    // the last flag all make indexes different.
    const Row rows[] = {
        {"itself", base, true},
        {"name case", TIndexDef::Secondary(QStringLiteral("NOMEDATANASC"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, true, true), true},
        {"field case", TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("nome"), QStringLiteral("DATANASCIMENTO")}, true, true), true},
        {"other name", TIndexDef::Secondary(QStringLiteral("NomeData"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, true, true), false},
        {"field order", TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("DataNascimento"), QStringLiteral("Nome")}, true, true), false},
        {"fewer fields", TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome")}, true, true), false},
        {"not unique", TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, false, true), false},
        {"case-sensitive", TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, true, false), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(base.sameAs(r.other), r.same);
        EXPECT_EQ(r.other.sameAs(base), r.same);
    }

    // A primary key is built from a field list alone. It never matches a secondary index over the
    // same fields, even when that index is unique.
    const TIndexDef pk = TIndexDef::PrimaryKey({QStringLiteral("NumeroExame"), QStringLiteral("TipoExame")});
    EXPECT_TRUE(pk.sameAs(TIndexDef::PrimaryKey({QStringLiteral("numeroexame"), QStringLiteral("TIPOEXAME")})));
    EXPECT_FALSE(pk.sameAs(TIndexDef::Secondary(QString(), pk.Fields, true, false)));
    TIndexDef pkNotMarkedUnique = pk;
    pkNotMarkedUnique.Unique = false; // a primary index is unique whatever the flag says
    EXPECT_TRUE(pk.sameAs(pkNotMarkedUnique));
}

TEST(FieldDefs, TableNamesAndLookups)
{
    // SqlNameOf drops a trailing ".DB" extension in either case and leaves names without one
    // unchanged.
    const struct { const char *file, *sql; } names[] = {
        {"Avaliados.DB", "Avaliados"}, {"Avaliacoes.db", "Avaliacoes"}, {"VO2ResEstagiosTmp", "VO2ResEstagiosTmp"},
        {"CaloriasGal.DB", "CaloriasGal"},
    };
    for (const auto& n : names)
        EXPECT_EQ(TTableDef::SqlNameOf(QString::fromLatin1(n.file)), QString::fromLatin1(n.sql)) << n.file;

    // Three fields and two indexes, with the primary index listed last. This shows that looking up
    // an empty index name does not simply return the first index.
    TTableDef t;
    t.TableName = QStringLiteral("Avaliados.DB");
    t.Fields = {TFieldDef::Make(QStringLiteral("ID"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A60")),
                TFieldDef::Make(QStringLiteral("DataNascimento"), QStringLiteral("D"))};
    t.Indexes = {TIndexDef::Secondary(QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, true, true),
                 TIndexDef::PrimaryKey({QStringLiteral("ID")})};
    EXPECT_EQ(t.SqlName(), QStringLiteral("Avaliados"));

    // Field lookup ignores case and returns the stored definition with its own spelling. Unknown
    // names and the empty name both give null.
    ASSERT_NE(t.Field(QStringLiteral("nome")), nullptr);
    EXPECT_EQ(t.Field(QStringLiteral("nome"))->Name, QStringLiteral("Nome"));
    EXPECT_EQ(t.Field(QStringLiteral("Sexo")), nullptr);
    EXPECT_EQ(t.Field(QString()), nullptr);

    // An empty name resolves to the primary index, and it is the same pointer PrimaryIndex
    // returns.
    ASSERT_NE(t.Index(QString()), nullptr);
    EXPECT_TRUE(t.Index(QString())->Primary);
    EXPECT_EQ(t.Index(QString()), t.PrimaryIndex());
    ASSERT_NE(t.Index(QStringLiteral("nomedatanasc")), nullptr);
    EXPECT_EQ(t.Index(QStringLiteral("nomedatanasc"))->Name, QStringLiteral("NomeDataNasc"));
    EXPECT_EQ(t.Index(QStringLiteral("IndiceNome")), nullptr);

    // With no primary index, both PrimaryIndex and Index with an empty name give null.
    TTableDef noKey;
    noKey.TableName = QStringLiteral("VO2ResEstagiosTmp");
    EXPECT_EQ(noKey.PrimaryIndex(), nullptr);
    EXPECT_EQ(noKey.Index(QString()), nullptr);
}

} // namespace
