// The joint-angle query of the open evaluation: opened on the current exam, edited in its cache,
// saved in a transaction of its own (or not at all when nothing changed), and a failed save that
// leaves every row and the cache as they were.
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "SqlDireto.h"
#include "ModuloDeDados.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Every test starts with evaluated person 1, one exam for them, and two joints whose Ordem
// reverses their code order.
class ConsultaFlexTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        dm->AbreTabelas();
        TTable* p = dm->pTableAvaliados;
        p->Append();
        p->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana Flexível"));
        p->FieldByName(QStringLiteral("DataNascimento"))->SetValue(QDate(1985, 3, 1));
        p->Post();
        ASSERT_TRUE(CriaExame());
        exame = dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        // QUA has Ordem 1 and OMB has Ordem 2. The query lists QUA first, while stored() sorts by
        // code.
        SqlDireto(folder, QStringLiteral("INSERT INTO Articulacoes (Codigo, Nome, Ordem) VALUES ('OMB', 'Ombro', 2), ('QUA', 'Quadril', 1);"));
    }

    // Gives the current exam two measurement rows: OMB 150 and QUA 90.
    void jointRows()
    {
        SqlDireto(folder, QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2) VALUES "
                                         "(%1, 'OMB', 150, 152), (%1, 'QUA', 90, 91);")
                              .arg(exame));
    }
    // Reads through a separate connection, so it sees only what is committed and nothing in the
    // query cache. It returns an empty string when there are no rows.
    QString stored()
    {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT group_concat(Codigo || '=' || Medida1, ' ') FROM "
                               "(SELECT * FROM ExameFlexibilidade ORDER BY Codigo)", -1, &st, nullptr);
        QString out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // The statements the connection begins while f runs.
    template<typename F> QStringList statements(F f)
    {
        QStringList seen;
        // With SQLITE_TRACE_STMT, the fourth callback argument is the statement text, which is
        // appended to seen.
        sqlite3_trace_v2(
            dm->pDatabaseKelvano->Handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* list, void*, void* text) {
                static_cast<QStringList*>(list)->append(QString::fromUtf8(static_cast<const char*>(text)));
                return 0;
            },
            &seen);
        f();
        // Removes the trace so statements run after f are not recorded.
        sqlite3_trace_v2(dm->pDatabaseKelvano->Handle(), 0, nullptr, nullptr);
        return seen;
    }
    // The first row in query order is QUA.
    void editFirst(double medida)
    {
        dm->pQueryFlex->First();
        dm->pQueryFlex->Edit();
        dm->pQueryFlex->FieldByName(QStringLiteral("Medida1"))->SetAsFloat(medida);
        dm->pQueryFlex->Post();
    }

    int exame = 0;
};

TEST_F(ConsultaFlexTest, OpensTheCurrentExamsJointsInTheirOrderAndSavesTheEdits)
{
    jointRows();
    dm->AbreConsultaFlex();
    ASSERT_EQ(dm->pQueryFlex->RecordCount(), 2);
    EXPECT_EQ(dm->pQueryFlex->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Quadril")); // Ordem 1
    editFirst(95);
    EXPECT_EQ(stored(), QStringLiteral("OMB=150 QUA=90")); // waits in the cache
    // The save must open its own transaction, shown by BEGIN IMMEDIATE.
    const QStringList seen = statements([&] { dm->GravaConsultaFlex(); });
    EXPECT_TRUE(seen.contains(QStringLiteral("BEGIN IMMEDIATE"))) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("OMB=150 QUA=95"));
    EXPECT_FALSE(dm->pQueryFlex->UpdatesPending()); // not applied a second time
    // With nothing pending, a second save sends no statement at all.
    EXPECT_TRUE(statements([&] { dm->GravaConsultaFlex(); }).isEmpty());

    // Closing drops what was not saved.
    editFirst(99);
    // Closing without a save discards 99, so reopening shows the saved 95.
    dm->FechaConsultaFlex();
    EXPECT_FALSE(dm->pQueryFlex->Active());
    dm->AbreConsultaFlex();
    EXPECT_EQ(dm->pQueryFlex->FieldByName(QStringLiteral("Medida1"))->AsFloat(), 95.0);
}

TEST_F(ConsultaFlexTest, NothingChangedOrNoJointsStartsNoTransaction)
{
    dm->AbreConsultaFlex();
    EXPECT_TRUE(dm->pQueryFlex->IsEmpty());
    // An empty query and unchanged rows both skip the transaction.
    EXPECT_TRUE(statements([&] { dm->GravaConsultaFlex(); }).isEmpty());
    dm->FechaConsultaFlex();
    jointRows();
    dm->AbreConsultaFlex();
    EXPECT_TRUE(statements([&] { dm->GravaConsultaFlex(); }).isEmpty());
}

TEST_F(ConsultaFlexTest, AFailedSaveIsShownRolledBackAndKeepsTheCache)
{
    jointRows();
    dm->AbreConsultaFlex();
    editFirst(80); // QUA
    // Moves to OMB, the second row in query order.
    dm->pQueryFlex->Next();
    dm->pQueryFlex->Edit();
    dm->pQueryFlex->FieldByName(QStringLiteral("Medida1"))->SetAsFloat(140); // OMB: refused below
    dm->pQueryFlex->Post();
    // The trigger is added after the edits are cached, so only the save meets it. It aborts any
    // update of OMB.
    SqlDireto(folder, QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON ExameFlexibilidade WHEN new.Codigo = 'OMB' "
                                     "BEGIN SELECT RAISE(ABORT, 'medida recusada'); END;"));
    MessageRecorder messages;
    // The failure is shown once with caption "Erro" and the trigger's text, and it is still
    // thrown.
    EXPECT_THROW(dm->GravaConsultaFlex(), EDatabaseError);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("medida recusada"))) << messages.last().text.toStdString();
    EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
    EXPECT_EQ(stored(), QStringLiteral("OMB=150 QUA=90")); // the first row's write was rolled back
    // The cache keeps both edits, so a later save can retry them.
    EXPECT_TRUE(dm->pQueryFlex->UpdatesPending());

    SqlDireto(folder, QStringLiteral("DROP TRIGGER recusa;"));
    // Without the trigger, the same pending edits are written.
    dm->GravaConsultaFlex();
    EXPECT_EQ(stored(), QStringLiteral("OMB=140 QUA=80"));
}

} // namespace
