// The probe asked beside other reading: "surely none" only when no row the filter accepts can be
// in the table; anything it cannot be sure of is "perhaps" (false).
#include "DbFixture.h"
#include "RowProbe.h"

#include <sqlite3.h>

namespace {

class RowProbeTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createTable(QStringLiteral("Exames.DB"),
                    {TFieldDef::Make(QStringLiteral("Numero"), QStringLiteral("I")), TFieldDef::Make(QStringLiteral("Tipo"), QStringLiteral("A40"))},
                    {TIndexDef::PrimaryKey({QStringLiteral("Numero")})});
    }
    bool surelyNone(const QString& filter)
    {
        TRowProbe probe(&db(), QStringLiteral("Exames.DB"), filter);
        return probe.SurelyNone();
    }
};

TEST_F(RowProbeTest, SureOfNoneOnlyWhenNoStoredValueCanPass)
{
    const struct
    {
        const char* rows; // another tool's rows (Numero, Tipo)
        const char* filter;
        bool none;
    } cases[] = {
        {"", "Tipo = 'Antigo'", true},
        {"(1, 'Novo'), (2, 'novo')", "Tipo = 'Antigo'", true},
        {"(1, 'Novo'), (2, 'Antigo')", "Tipo = 'Antigo'", false},
        {"(1, 'antigo')", "Tipo = 'Antigo'", true}, // text compares with case
        // Another tool's bytes read as the text they hold: SQL cannot judge them.
        {"(1, X'416E7469676F')", "Tipo = 'Antigo'", false},
        {"(1, X'')", "Tipo = 'Antigo'", false},
        // A byte-order mark before the text reads as nothing.
        {"(1, CAST(X'EFBBBF416E7469676F' AS TEXT))", "Tipo = 'Antigo'", false},
        {"(1, 'Novo'), (7, 'Novo')", "Numero > 5", false},
        {"(1, 'Novo'), (2, 'Novo')", "Numero > 5", true},
        // Nothing of it said in SQL: every row is a perhaps, and an empty table too.
        {"", "NOT (Tipo = 'Antigo')", false},
        // A field the table lacks, a filter that does not parse: perhaps.
        {"", "Falta = 1", false},
        {"", "Tipo = = 'Antigo'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " / " + c.filter);
        ASSERT_EQ(otherTool(QStringLiteral("DELETE FROM Exames")), SQLITE_OK);
        if (*c.rows)
            ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Exames (Numero, Tipo) VALUES ") + QString::fromUtf8(c.rows)), SQLITE_OK);
        EXPECT_EQ(surelyNone(QString::fromUtf8(c.filter)), c.none);
    }
}

// Accented texts are bound as the datasets bind them.
TEST_F(RowProbeTest, FindsAnAccentedText)
{
    ASSERT_EQ(otherTool(QStringLiteral("INSERT INTO Exames (Numero, Tipo) VALUES (1, 'Composição Corporal')")), SQLITE_OK);
    EXPECT_FALSE(surelyNone(QStringLiteral("Tipo = 'Composição Corporal'")));
    EXPECT_TRUE(surelyNone(QStringLiteral("Tipo = 'Composicao Corporal'")));
}

// A file another workstation keeps from every reader, or a table that is not there: perhaps.
TEST_F(RowProbeTest, WhatCannotBeReadIsAPerhaps)
{
    // The table's layout is known to the connection before (as the data module's upgrade step
    // leaves it): the probe's own reading meets the lock.
    EXPECT_TRUE(surelyNone(QStringLiteral("Tipo = 'Antigo'")));
    {
        LockHolder lock(databaseFile(), "BEGIN EXCLUSIVE", -1);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(surelyNone(QStringLiteral("Tipo = 'Antigo'")));
    }
    EXPECT_TRUE(surelyNone(QStringLiteral("Tipo = 'Antigo'")));
    TRowProbe missing(&db(), QStringLiteral("Falta.DB"), QStringLiteral("Tipo = 'Antigo'"));
    EXPECT_FALSE(missing.SurelyNone());
}

// A probe given up while it runs stops and is waited for; the connection goes on.
TEST_F(RowProbeTest, AProbeGivenUpEndsWithItsOwner)
{
    ASSERT_EQ(otherTool(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                       "INSERT INTO Exames (Numero, Tipo) SELECT i, 'Novo' FROM n")),
              SQLITE_OK);
    for (int i = 0; i < 20; ++i)
        TRowProbe probe(&db(), QStringLiteral("Exames.DB"), QStringLiteral("Tipo = 'Antigo'"));
    EXPECT_TRUE(surelyNone(QStringLiteral("Tipo = 'Antigo'")));
    EXPECT_EQ(rowCount(QStringLiteral("Exames")), 200000);
}

} // namespace
