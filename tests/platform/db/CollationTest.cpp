/*
 * Checks the fold key that orders and compares text without regard to case or accents. As the
 * expected keys show, the key is a primary part (uppercased, accents removed), a U+0001 separator
 * and a secondary part (lowercased, accents kept), and keys are compared byte by byte as UTF-8.
 * Plain tests check the order of a fixed name list, the equality rules, the key layout, the prefix
 * bounds and malformed input. The CollationDb fixture stores the names with their keys in an
 * in-memory SQLite table and runs the prefix range search against it. A last test checks that the
 * key column the store makes SQLite compute equals FoldKey over thousands of texts.
 */
#include "Collation.h"
#include "SqlStore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>

namespace {

// SQLite compares the key column with memcmp on UTF-8, so that is the order to check.
bool keyLess(const QString& a, const QString& b)
{
    // Example: Jose and José share the primary JOSE, so the secondary parts decide, and e (one
    // byte, 0x65) sorts before é (two bytes starting 0xC3). José sorts before Josef because, where
    // Josef's primary has F, José's key already has the separator U+0001, which is below any
    // letter.
    return FoldKey(a).toUtf8() < FoldKey(b).toUtf8();
}

// In the order a case-insensitive index must give.
const QStringList orderedNames = {
    QStringLiteral("Ana"),     QStringLiteral("ana maria"), QStringLiteral("Ângela"), QStringLiteral("Antônio"),
    QStringLiteral("Bruno"),   QStringLiteral("Çécile"),    QStringLiteral("Cecília"), QStringLiteral("JOÃO"),
    QStringLiteral("Jose"),    QStringLiteral("José"),      QStringLiteral("Josef"),   QStringLiteral("Josf"),
    QStringLiteral("Zé"),
};

TEST(Collation, OrdersAccentsWithTheirBaseLetter)
{
    // Adjacent pairs are enough because byte order is transitive. Checking both directions also
    // fails any two names that fold to equal keys.
    for (qsizetype i = 0; i + 1 < orderedNames.size(); ++i) {
        SCOPED_TRACE((orderedNames.at(i) + QStringLiteral(" < ") + orderedNames.at(i + 1)).toStdString());
        EXPECT_TRUE(keyLess(orderedNames.at(i), orderedNames.at(i + 1)));
        EXPECT_FALSE(keyLess(orderedNames.at(i + 1), orderedNames.at(i)));
    }
}

TEST(Collation, EqualityIgnoresCaseOnly)
{
    // Each row is checked both ways, and TextEqualsCaseInsensitive must agree with equal fold
    // keys. Only case differs in the equal rows, and a composed and a decomposed accent count as
    // the same text. An accent or a trailing space makes texts unequal.
    const struct { const char16_t *a, *b; bool equal; } rows[] = {
        {u"JOSÉ", u"josé", true},
        {u"Ação", u"AÇÃO", true},
        {u"ângela", u"ÂNGELA", true},
        {u"José", u"Jose\u0301", true}, // composed and decomposed accent
        {u"", u"", true},
        {u"José", u"Jose", false},
        {u"ação", u"acao", false},
        {u"Mária", u"Maria", false},
        {u"Ana", u"Ana ", false},
    };
    for (const auto& r : rows) {
        const QString a = QString::fromUtf16(r.a), b = QString::fromUtf16(r.b);
        SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
        EXPECT_EQ(TextEqualsCaseInsensitive(a, b), r.equal);
        EXPECT_EQ(FoldKey(a) == FoldKey(b), r.equal);
    }
}

TEST(Collation, KeyHasPrimaryAndSecondaryParts)
{
    // The expected keys show the layout: the primary uppercased with accents removed, then U+0001,
    // then the text lowercased with its accents.
    EXPECT_EQ(FoldKey(QStringLiteral("Ângela")), QStringLiteral("ANGELA") + QChar(1) + QStringLiteral("ângela"));
    EXPECT_EQ(FoldKey(QStringLiteral("Conceição")), QStringLiteral("CONCEICAO") + QChar(1) + QStringLiteral("conceição"));
    // Control characters that sort below the separator stay out of the primary part.
    EXPECT_TRUE(FoldKey(QStringLiteral("A") + QChar(1) + QStringLiteral("B")).startsWith(QStringLiteral("AB") + QChar(1)));
}

// Holds an in-memory table of the names with their fold keys in the indexed column k. The names go
// in shuffled, so any order read back comes from the keys alone.
class CollationDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        exec("CREATE TABLE t (name TEXT, k TEXT); CREATE INDEX t_k ON t (k);");
        QStringList shuffled = orderedNames;
        // A fixed seed gives the same shuffle on every run.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        for (const QString& n : shuffled) {
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT INTO t VALUES (?, ?)", -1, &st, nullptr), SQLITE_OK);
            bindText(st, 1, n);
            bindText(st, 2, FoldKey(n));
            ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        }
    }
    void TearDown() override { sqlite3_close(m_db); }

    // An ASSERT inside a helper returns only from the helper. The failure is still recorded, with
    // the SQL text attached.
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    static void bindText(sqlite3_stmt* st, int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed
        // when the function returns.
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }

    // Runs sql with args bound as text from parameter 1 and returns column 0 of each row. A failed
    // prepare yields a one-item marker list, so the comparison fails visibly.
    QStringList names(const char* sql, const QStringList& args = {})
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("<prepare failed>")};
        for (int i = 0; i < args.size(); ++i)
            bindText(st, i + 1, args.at(i));
        QStringList out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    // The incremental search as the dataset layer runs it: a range on the indexed key column.
    QStringList prefixSearch(const QString& prefix)
    {
        // The range is [low, high). For Jo the high bound is JP, as the last test checks, so every
        // key whose primary starts with JO falls inside. An empty high means there is no upper
        // bound, and then only the lower bound applies.
        const QString high = FoldPrefixHigh(prefix);
        if (high.isEmpty())
            return names("SELECT name FROM t WHERE k >= ? ORDER BY k", {FoldPrefixLow(prefix)});
        return names("SELECT name FROM t WHERE k >= ? AND k < ? ORDER BY k", {FoldPrefixLow(prefix), high});
    }

    sqlite3* m_db = nullptr;
};

TEST_F(CollationDb, SqliteOrdersTheKeysLikeTheIndex)
{
    EXPECT_EQ(names("SELECT name FROM t ORDER BY k"), orderedNames);
}

TEST_F(CollationDb, PrefixRangesIgnoreCaseAndAccents)
{
    const QStringList jo = {QStringLiteral("JOÃO"), QStringLiteral("Jose"), QStringLiteral("José"), QStringLiteral("Josef"),
                            QStringLiteral("Josf")};
    const QStringList an = {QStringLiteral("Ana"), QStringLiteral("ana maria"), QStringLiteral("Ângela"), QStringLiteral("Antônio")};
    // JOSÉ folds to the primary JOSE, so the range stops below JOSF and leaves out Josf. For ana
    // with a trailing space, Ana is left out because its key continues with U+0001, which sorts
    // below the space.
    const struct { const char16_t* prefix; QStringList expected; } rows[] = {
        {u"Jo", jo},
        {u"jó", jo},
        {u"JÔ", jo},
        {u"jos", {QStringLiteral("Jose"), QStringLiteral("José"), QStringLiteral("Josef"), QStringLiteral("Josf")}},
        {u"JOSÉ", {QStringLiteral("Jose"), QStringLiteral("José"), QStringLiteral("Josef")}},
        {u"joa", {QStringLiteral("JOÃO")}},
        {u"an", an},
        {u"Â", an},
        {u"ana ", {QStringLiteral("ana maria")}},
        {u"ç", {QStringLiteral("Çécile"), QStringLiteral("Cecília")}},
        {u"zé", {QStringLiteral("Zé")}},
        {u"x", {}},
        {u"Josefa", {}},
        {u"", orderedNames},
    };
    for (const auto& r : rows) {
        const QString prefix = QString::fromUtf16(r.prefix);
        SCOPED_TRACE(prefix.toStdString());
        EXPECT_EQ(prefixSearch(prefix), r.expected);
    }
}

TEST(Collation, PrefixHighCarriesPastTheLastCodePoint)
{
    // U+10FFFF cannot be raised, so it is dropped and the code point before it is raised instead:
    // A followed by it gives B. A prefix made only of it gets no upper bound.
    const QString top = QString::fromUcs4(U"\U0010FFFF");
    EXPECT_EQ(FoldPrefixHigh(QStringLiteral("A") + top), QStringLiteral("B"));
    EXPECT_EQ(FoldPrefixHigh(top + top), QString());
    EXPECT_EQ(FoldPrefixHigh(QString()), QString());
    EXPECT_EQ(FoldPrefixLow(QString()), QString());
    // The code point after U+D7FF is U+E000: surrogates are skipped.
    EXPECT_EQ(FoldPrefixHigh(QString(QChar(0xD7FF))), QString(QChar(0xE000)));
    EXPECT_EQ(FoldPrefixHigh(QStringLiteral("Jo")), QStringLiteral("JP"));
}

TEST(Collation, MalformedTextGivesAKey)
{
    // A lone surrogate or only combining marks must not crash the folding.
    const QString lone(QChar(0xD800));
    EXPECT_FALSE(FoldKey(lone).isEmpty());
    // A prefix of only a combining mark folds to an empty lower bound rather than failing.
    EXPECT_EQ(FoldPrefixLow(QString(QChar(0x0301))), QString());
    EXPECT_TRUE(TextEqualsCaseInsensitive(lone, lone));
}

// The key column is computed by the database from SQL's own functions; the program computes the
// same key itself to place rows and to search. Any difference would misplace rows.
TEST(Collation, TheDatabaseComputesTheSameKeyAsTheProgram)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The case-insensitive Secondary index on Nome gives the created table a _ci_Nome column,
    // which is read below beside the text.
    TTableDef def;
    def.TableName = QStringLiteral("T.DB");
    def.Fields = {TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("M"))};
    def.Indexes = {TIndexDef::Secondary(QStringLiteral("ByNome"), {QStringLiteral("Nome")}, false, true)};
    sql::CreateTable(db, def);

    QStringList texts;
    // Covers every code point from U+0001 to U+03FF on its own, then names with a combining mark
    // from U+0300 to U+0330 after a base letter.
    for (char32_t c = 1; c < 0x0400; ++c)
        texts << QString::fromUcs4(&c, 1);
    for (const QString& base : {QStringLiteral("a"), QStringLiteral("E"), QStringLiteral("o"), QStringLiteral("C"), QStringLiteral("y")})
        for (char16_t mark = 0x300; mark <= 0x330; ++mark)
            texts << QStringLiteral("Jos") + base + QChar(mark) + QStringLiteral("é");
    texts << QStringLiteral("José da Conceição") << QStringLiteral("JOSÉ DA CONCEIÇÃO") << QStringLiteral("Straße")
          << QStringLiteral("ÆØÅ æøå") << QString::fromUcs4(U"Zoë 🙂 \U0001F600x") << QStringLiteral("a\u0001b") << QString();
    // Random texts over the characters that matter: ASCII, Latin-1, accents, controls, others.
    std::mt19937 random(11);
    // The pool holds one supplementary character as a surrogate pair. When its high half is drawn,
    // the low half is appended right after it.
    const QString pool = QStringLiteral("aZ ~\u0001\u00C0\u00E7\u00DF\u00FF\u00D7\u0301\u0327\u0308\u0100\u03A9\u03C9\u0416") +
                         QString::fromUcs4(U"\U0001F600");
    for (int n = 0; n < 2000; ++n) {
        QString s;
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i) {
            const int at = int(random() % pool.size());
            s += pool[at];
            if (pool[at].isHighSurrogate())
                s += pool[at + 1];
        }
        texts << s;
    }
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO T (Nome) VALUES (?)", -1, &insert, nullptr), SQLITE_OK);
    for (const QString& s : texts) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(insert, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Nome, _ci_Nome FROM T", -1, &read, nullptr), SQLITE_OK);
    int checked = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Lengths come from sqlite3_column_bytes, so the conversion uses the stored byte count
        // rather than a terminating zero.
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), sqlite3_column_bytes(read, 0));
        const QString key = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)), sqlite3_column_bytes(read, 1));
        EXPECT_EQ(key, FoldKey(text)) << "text: " << text.toStdString();
        ++checked;
    }
    sqlite3_finalize(read);
    // Every inserted text must come back, the empty one included, so no row is silently skipped.
    EXPECT_EQ(checked, texts.size());
    sqlite3_close(db);
}

} // namespace
