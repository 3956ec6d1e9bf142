// The layer over SQLite: how values are stored and read back, and what engine errors say.
#include "DbFixture.h"

namespace {

class SqlStoreTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createPessoas(true); // Nome unique, case-insensitive
        fillPessoas();       // Peso 61.5 .. 65.5, Idade 40, 25, null, 31, 25
    }
};

// A clash names the index it happened in: "" the primary, the declared name of one of ours, and
// the SQLite name of an index another tool made, which must never read as the primary key.
TEST_F(SqlStoreTest, AKeyViolationNamesItsIndex)
{
    // Another tool, on another connection, adds unique indexes of its own.
    {
        TDatabase other;
        other.SetDirectory(folder());
        other.Open();
        sql::ExecSql(other.Handle(), QStringLiteral("CREATE UNIQUE INDEX ix_peso ON Pessoas (Peso)"));
        sql::ExecSql(other.Handle(), QStringLiteral("CREATE UNIQUE INDEX \"Idade Nasc\" ON Pessoas (Idade, Nascimento)"));
        sql::ExecSql(other.Handle(), QStringLiteral("CREATE UNIQUE INDEX ix_inicio ON Pessoas (substr(Nome, 1, 2))"));
        sql::ExecSql(other.Handle(), QStringLiteral("UPDATE Pessoas SET Nascimento = '1990-01-01' WHERE Codigo = 2"));
        other.Close();
    }
    TTable* t = openTable(QStringLiteral("Pessoas.DB"));
    const auto append = [&](const FieldValues& row) {
        return [this, t, row] {
            try {
                appendRow(t, row);
            } catch (...) {
                t->Cancel();
                throw;
            }
        };
    };
    const struct
    {
        const char* what;
        std::function<void()> write;
        const char* index;
        bool foreign;
    } cases[] = {
        {"primary", append({{"Codigo", 1}, {"Peso", 1.0}}), "", false},
        {"ours, case-insensitive", append({{"Codigo", 10}, {"Nome", "CARLOS"}, {"Peso", 2.0}}), "ByNome", false},
        {"another tool's", append({{"Codigo", 11}, {"Peso", 61.5}}), "ix_peso", true},
        {"another tool's, two fields",
         append({{"Codigo", 12}, {"Idade", 25}, {"Nascimento", QDate(1990, 1, 1)}, {"Peso", 3.0}}), "Idade Nasc", true},
        {"another tool's, on an expression", append({{"Codigo", 13}, {"Nome", "Carla"}, {"Peso", 4.0}}), "ix_inicio", true},
        {"another tool's, through a statement of ours", [this] {
             TQuery* q = query(QStringLiteral("INSERT INTO Pessoas (Codigo, Peso) VALUES (:C, :P)"));
             q->ParamByName(QStringLiteral("C")).SetAsInteger(20);
             q->ParamByName(QStringLiteral("P")).SetAsFloat(62.5);
             q->ExecSQL();
         }, "ix_peso", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = Caught<EDBEngineError>(c.write);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Code(), DbiErr::KeyViolation);
        EXPECT_EQ(e->IndexName(), QString::fromUtf8(c.index));
        if (c.foreign) {
            EXPECT_TRUE(e->Message().contains(QStringLiteral("index %1").arg(QString::fromUtf8(c.index))))
                << e->Message().toStdString();
        }
    }
    EXPECT_EQ(rowCount(QStringLiteral("Pessoas")), 5);
}

// A date whose year has no four-digit text is refused wherever it would be stored, rather than
// written as an empty text.
TEST_F(SqlStoreTest, DatesOutsideFourDigitYearsAreNeverStored)
{
    sql::ExecSql(db().Handle(), QStringLiteral("UPDATE Pessoas SET Nascimento = '1980-05-17' WHERE Codigo = 1"));
    for (const QDate& d : {QDate(10000, 1, 1), QDate(-1, 12, 31)}) {
        SCOPED_TRACE(d.year());
        EXPECT_THROW(sql::ToStorage(d, TFieldType::ftDate), EDatabaseError);
        TQuery* upd = query(QStringLiteral("UPDATE Pessoas SET Nascimento = :D WHERE Codigo = 1"));
        upd->ParamByName(QStringLiteral("D")).SetAsDate(d);
        EXPECT_THROW(upd->ExecSQL(), EDatabaseError);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Nascimento FROM Pessoas WHERE Codigo = 1")).toString(), QStringLiteral("1980-05-17"));
    }
    EXPECT_EQ(sql::ToStorage(QDate(1, 1, 1), TFieldType::ftDate).toString(), QStringLiteral("0001-01-01"));
    EXPECT_EQ(sql::ToStorage(QDate(9999, 12, 31), TFieldType::ftDate).toString(), QStringLiteral("9999-12-31"));
}

} // namespace
