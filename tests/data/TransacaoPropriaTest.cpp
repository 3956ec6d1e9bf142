// The one transaction wrapper of the program: work in a transaction of its own unless one is
// open, rolled back unless confirmed, joined to the open one otherwise; the rows as another
// workstation on the same file finds them, and a rollback that fails never hides the failure.
#include "Database.h"
#include "SqlDireto.h"
#include "SqlStore.h"
#include "Table.h"
#include "TransacaoPropria.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class TransacaoPropriaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        TDatabase::CreateDatabaseFile(pasta.path());
        db = conecta();
        TTableDef def;
        def.TableName = QStringLiteral("Itens.DB");
        def.Fields = {TFieldDef::Make(QStringLiteral("Codigo"), QStringLiteral("I")),
                      TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20"))};
        def.Indexes = {TIndexDef::PrimaryKey({QStringLiteral("Codigo")})};
        db->CreateTable(def);
        itens = abre(db.get());
    }
    void TearDown() override
    {
        itens.reset();
        itensDaOutra.reset();
        outra.reset();
        db.reset();
    }

    std::unique_ptr<TDatabase> conecta()
    {
        auto c = std::make_unique<TDatabase>();
        c->SetDirectory(pasta.path());
        c->Open();
        return c;
    }
    static std::unique_ptr<TTable> abre(TDatabase* c)
    {
        auto t = std::make_unique<TTable>();
        t->SetDatabase(c);
        t->SetTableName(QStringLiteral("Itens.DB"));
        t->Open();
        return t;
    }
    static void grava(TTable* t, int codigo, const QString& nome)
    {
        t->Append();
        t->FieldByName(QStringLiteral("Codigo"))->SetAsInteger(codigo);
        t->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        t->Post();
    }
    // The rows as stored in the file, read by another tool.
    QStringList gravadas() const
    {
        return SqlConsulta(pasta.path(), QStringLiteral("SELECT Codigo, Nome FROM Itens ORDER BY Codigo"));
    }

    QTemporaryDir pasta;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> itens;
    std::unique_ptr<TDatabase> outra;
    std::unique_ptr<TTable> itensDaOutra;
};

TEST_F(TransacaoPropriaTest, AFailureInsideRollsBackAndAnotherWorkstationFindsNothingOfIt)
{
    try {
        TransacaoPropria transacao(db.get());
        EXPECT_TRUE(transacao.Propria());
        EXPECT_TRUE(db->InTransaction());
        grava(itens.get(), 1, QStringLiteral("desfeito"));
        grava(itens.get(), 2, QStringLiteral("desfeito"));
        throw Exception(QStringLiteral("falha no meio"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("falha no meio"));
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(itens->RecordCount(), 0); // the dataset shows the rows as stored
    EXPECT_TRUE(gravadas().isEmpty());

    // Another workstation writes the same keys into the file: no trace of the rolled-back rows.
    outra = conecta();
    itensDaOutra = abre(outra.get());
    grava(itensDaOutra.get(), 1, QStringLiteral("da outra"));
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("1|da outra")});

    // Confirmed work is stored, beside the other workstation's.
    {
        TransacaoPropria transacao(db.get());
        grava(itens.get(), 2, QStringLiteral("confirmado"));
        transacao.Confirma();
        EXPECT_FALSE(db->InTransaction());
    }
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1|da outra"), QStringLiteral("2|confirmado")}));
    itensDaOutra->Refresh();
    EXPECT_EQ(itensDaOutra->RecordCount(), 2);
}

TEST_F(TransacaoPropriaTest, ANestedUseJoinsTheOuterTransactionWhoseOwnerDecides)
{
    const struct
    {
        const char* caso;
        bool externaConfirmada;
        QStringList depois;
    } casos[] = {
        {"outer confirmed: the inner work is stored with it", true,
         {QStringLiteral("1|externa"), QStringLiteral("2|interna"), QStringLiteral("3|sem confirmar")}},
        {"outer unconfirmed: the inner work goes with it", false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SqlDireto(pasta.path(), QStringLiteral("DELETE FROM Itens;"));
        itens->Refresh();
        {
            TransacaoPropria externa(db.get());
            const quint64 numero = db->TransactionId();
            grava(itens.get(), 1, QStringLiteral("externa"));
            {
                TransacaoPropria interna(db.get());
                EXPECT_FALSE(interna.Propria());
                grava(itens.get(), 2, QStringLiteral("interna"));
                interna.Confirma(); // the outer owner commits, not the inner
            }
            {
                TransacaoPropria interna(db.get());
                grava(itens.get(), 3, QStringLiteral("sem confirmar"));
            } // not the inner's to roll back
            EXPECT_EQ(db->TransactionId(), numero);
            EXPECT_TRUE(gravadas().isEmpty()); // nothing reaches the file before the outer commit
            if (c.externaConfirmada)
                externa.Confirma();
        }
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(gravadas(), c.depois);
        EXPECT_EQ(itens->RecordCount(), c.depois.size());
    }
}

TEST_F(TransacaoPropriaTest, ARollbackThatFailsNeverHidesTheFirstFailure)
{
    try {
        TransacaoPropria transacao(db.get());
        grava(itens.get(), 1, QStringLiteral("perdido"));
        // The engine ends the transaction itself, as on a full disk: the rollback fails.
        sql::ExecSql(db->Handle(), QStringLiteral("ROLLBACK"));
        throw Exception(QStringLiteral("a primeira falha"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("a primeira falha"));
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_EQ(itens->RecordCount(), 0); // the datasets read their rows again all the same
    // The connection goes on: the next unit of work begins and commits.
    {
        TransacaoPropria transacao(db.get());
        grava(itens.get(), 2, QStringLiteral("depois"));
        transacao.Confirma();
    }
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("2|depois")});
}

} // namespace
