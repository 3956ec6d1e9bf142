// Exam numbering and exam rows: the shared counter (also between two programs at once), the
// walk past taken numbers, the lock message, the deletion of an evaluation with every row of
// it (all or nothing), and the age in whole years.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "SqlDireto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

const QString kTipo = QStringLiteral("Avaliação Física");

// Every per-exam table with the field that holds the exam number, in the order of deletion.
const QList<QPair<QString, QString>> kTabelasDoExame = {
    {QStringLiteral("ExameFlexibilidade.db"), QStringLiteral("NumExame")},
    {QStringLiteral("AnamneseEx.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Resistencia.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("FlexibilidadeSA.DB"), QStringLiteral("NumeroExame")},
    {QStringLiteral("PostKelvanu.DB"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Somatotipo.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Dados.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Composicoes.DB"), QStringLiteral("NumeroExame")},
    {QStringLiteral("PrescricaoComposicao.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("perimetrosG.DB"), QStringLiteral("NumeroExame")},
    {QStringLiteral("VO2ResEstagios.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("VO2Resultados.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("ZonasTrein.db"), QStringLiteral("NumeroExame")},
    {QStringLiteral("Avaliacoes.db"), QStringLiteral("NumeroExame")},
};

class ExameTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        dm->AbreTabelas();
    }

    void addPerson(int id, const QString& nome)
    {
        TTable* p = dm->pTableAvaliados;
        p->Append();
        p->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        p->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        p->FieldByName(QStringLiteral("DataNascimento"))->SetValue(QDate(1980, 5, 17));
        p->Post();
        ASSERT_TRUE(p->Locate(QStringLiteral("ID"), {id}));
    }

    // A row written beside the data module, on its own connection, as a module would write it.
    void addRow(const QString& table, const QVariantMap& values)
    {
        TTable t;
        t.SetDatabase(dm->pDatabaseKelvano);
        t.SetTableName(table);
        t.Open();
        t.Append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            t.FieldByName(it.key())->SetValue(it.value());
        t.Post();
    }

    // What the file holds, read on a connection of its own: only committed rows count.
    int rowsOf(const QString& table, const QString& field, int exame)
    {
        TDatabase db;
        db.SetDirectory(folder);
        db.Open();
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(table);
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            n += t.FieldByName(field)->AsInteger() == exame ? 1 : 0;
        return n;
    }
    QList<int> examNumbers()
    {
        TDatabase db;
        db.SetDirectory(folder);
        db.Open();
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(QStringLiteral("Avaliacoes.db"));
        t.Open();
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        return out;
    }
    // The stored counter; -1 when its table has no row.
    int counter()
    {
        TDatabase db;
        db.SetDirectory(folder);
        db.Open();
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(QStringLiteral("NumProximoExame.db"));
        t.Open();
        return t.IsEmpty() ? -1 : t.FieldByName(QStringLiteral("Numero"))->AsInteger();
    }
    void setCounter(int value)
    {
        TTable t;
        t.SetDatabase(dm->pDatabaseKelvano);
        t.SetTableName(QStringLiteral("NumProximoExame.db"));
        t.Open();
        while (!t.IsEmpty())
            t.Delete();
        if (value >= 0) {
            t.Append();
            t.FieldByName(QStringLiteral("Numero"))->SetAsInteger(value);
            t.Post();
        }
    }
    void rawSql(const QString& text)
    {
        SqlDireto(folder, text);
    }

    int currentExam() const { return dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(); }

    // Rows of an evaluation in every per-exam table, inactive and unset measures included, and
    // stage rows both under the result row and (without one) on their own.
    void fillExam(int n, bool withResult = true)
    {
        const QString ne = QStringLiteral("NumeroExame");
        addRow(QStringLiteral("ExameFlexibilidade.db"), {{QStringLiteral("NumExame"), n}, {QStringLiteral("Codigo"), "OMB1"}});
        addRow(QStringLiteral("ExameFlexibilidade.db"), {{QStringLiteral("NumExame"), n}, {QStringLiteral("Codigo"), "QUA2"}});
        for (const char* t : {"AnamneseEx.db", "Resistencia.db", "FlexibilidadeSA.DB", "PostKelvanu.DB", "Composicoes.DB",
                              "PrescricaoComposicao.db"})
            addRow(QString::fromLatin1(t), {{ne, n}});
        for (int ordem = 1; ordem <= 8; ++ordem)
            addRow(QStringLiteral("Somatotipo.db"), {{ne, n}, {QStringLiteral("Ordem"), ordem}});
        addRow(QStringLiteral("Dados.db"), {{ne, n}, {QStringLiteral("Nome"), "Tricipital"}, {QStringLiteral("Ativa"), true}});
        addRow(QStringLiteral("Dados.db"), {{ne, n}, {QStringLiteral("Nome"), "Peitoral"}, {QStringLiteral("Ativa"), false}});
        addRow(QStringLiteral("Dados.db"), {{ne, n}, {QStringLiteral("Nome"), "Coxa"}}); // Ativa never written
        addRow(QStringLiteral("perimetrosG.DB"), {{ne, n}, {QStringLiteral("Ordem"), 1}, {QStringLiteral("Ativa"), true}});
        addRow(QStringLiteral("perimetrosG.DB"), {{ne, n}, {QStringLiteral("Ordem"), 2}, {QStringLiteral("Ativa"), false}});
        if (withResult)
            addRow(QStringLiteral("VO2Resultados.db"), {{ne, n}});
        for (int e = 1; e <= 3; ++e)
            addRow(QStringLiteral("VO2ResEstagios.db"), {{ne, n},
                                                         {QStringLiteral("NumeroEstagio"), e},
                                                         {QStringLiteral("Tempo"), "01:00"},
                                                         {QStringLiteral("Velocidade"), 5.0},
                                                         {QStringLiteral("Elevacao"), 0.0},
                                                         {QStringLiteral("TempoRampaProva"), "00:00"}});
        addRow(QStringLiteral("ZonasTrein.db"), {{ne, n}, {QStringLiteral("PercInf"), 50}, {QStringLiteral("PercSup"), 60}});
        addRow(QStringLiteral("ZonasTrein.db"), {{ne, n}, {QStringLiteral("PercInf"), 60}, {QStringLiteral("PercSup"), 70}});
    }
    QMap<QString, int> rowsOfExam(int n)
    {
        QMap<QString, int> out;
        for (const auto& [table, field] : kTabelasDoExame)
            out[table] = rowsOf(table, field, n);
        return out;
    }
    static QMap<QString, int> fullExam(bool withResult = true)
    {
        return {{QStringLiteral("ExameFlexibilidade.db"), 2}, {QStringLiteral("AnamneseEx.db"), 1},
                {QStringLiteral("Resistencia.db"), 1},         {QStringLiteral("FlexibilidadeSA.DB"), 1},
                {QStringLiteral("PostKelvanu.DB"), 1},         {QStringLiteral("Somatotipo.db"), 8},
                {QStringLiteral("Dados.db"), 3},               {QStringLiteral("Composicoes.DB"), 1},
                {QStringLiteral("PrescricaoComposicao.db"), 1}, {QStringLiteral("perimetrosG.DB"), 2},
                {QStringLiteral("VO2ResEstagios.db"), 3},      {QStringLiteral("VO2Resultados.db"), withResult ? 1 : 0},
                {QStringLiteral("ZonasTrein.db"), 2},          {QStringLiteral("Avaliacoes.db"), 1}};
    }
    static QMap<QString, int> noRows()
    {
        QMap<QString, int> out;
        for (const auto& t : kTabelasDoExame)
            out[t.first] = 0;
        return out;
    }

    // Two evaluations of one person with all their rows; the first one is current.
    void twoFullExams()
    {
        addPerson(1, QStringLiteral("Ana Souza"));
        ASSERT_TRUE(CriaExame());
        ASSERT_TRUE(CriaExame());
        fillExam(1);
        fillExam(2);
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {1}));
        ASSERT_EQ(rowsOfExam(1), fullExam());
    }
};

TEST_F(ExameTest, NewExamTakesTheCounterNumberForTheCurrentPersonAndAdvancesTheCounter)
{
    addPerson(7, QStringLiteral("Bruno Lima"));
    dm->ExameGravado = true;
    MessageRecorder messages;
    ASSERT_TRUE(CriaExame());
    EXPECT_EQ(messages.count(), 0);
    TTable* ex = dm->pTableExames;
    EXPECT_EQ(ex->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(currentExam(), 1);
    EXPECT_EQ(ex->FieldByName(QStringLiteral("TipoExame"))->AsString(), kTipo);
    EXPECT_EQ(ex->FieldByName(QStringLiteral("NumeroPaciente"))->AsInteger(), 7);
    EXPECT_FALSE(dm->ExameGravado);
    EXPECT_FALSE(dm->pTableNumProximoExame->Active());
    EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
    EXPECT_EQ(counter(), 2);

    ASSERT_TRUE(CriaExame());
    EXPECT_EQ(currentExam(), 2);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(examNumbers(), (QList<int>{1, 2}));
}

TEST_F(ExameTest, TakenNumbersAreWalkedPastAndTheCounterStoresTheNextOne)
{
    struct Case
    {
        const char* name;
        int stored;           // -1: the counter table has lost its row
        QList<int> existing;  // exams of another person already in the table
        int expectedExam;
        int expectedCounter;
    };
    const Case cases[] = {
        {"counter behind two exams", 100, {100, 101}, 102, 103},
        {"counter on a free number", 5, {4, 6}, 5, 6},
        {"gap after a taken number", 10, {10, 12}, 11, 12},
        {"counter row missing", -1, {1}, 2, 3},
    };
    addPerson(1, QStringLiteral("Carla Dias"));
    int other = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an exam table holding only its own numbers.
        rawSql(QStringLiteral("DELETE FROM Avaliacoes"));
        dm->pDatabaseKelvano->NotifyTableChanged(QStringLiteral("Avaliacoes.db"), nullptr);
        for (int n : c.existing)
            addRow(QStringLiteral("Avaliacoes.db"), {{QStringLiteral("NumeroExame"), n},
                                                     {QStringLiteral("TipoExame"), kTipo},
                                                     {QStringLiteral("NumeroPaciente"), ++other}});
        setCounter(c.stored);
        MessageRecorder messages;
        ASSERT_TRUE(CriaExame());
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(currentExam(), c.expectedExam);
        EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("NumeroPaciente"))->AsInteger(), 1);
        EXPECT_EQ(counter(), c.expectedCounter);
        EXPECT_EQ(rowsOf(QStringLiteral("Avaliacoes.db"), QStringLiteral("NumeroExame"), c.expectedExam), 1);
    }
}

TEST_F(ExameTest, CounterLockedByAnotherCopyGivesTheMessageAndChangesNothing)
{
    addPerson(1, QStringLiteral("Davi Reis"));
    ASSERT_TRUE(CriaExame());
    const int busyBefore = dm->pDatabaseKelvano->BusyTimeout();

    // Another workstation holds a lock and does not let go.
    struct Caso
    {
        const char* nome;
        const char* trava;
    };
    const Caso casos[] = {
        {"writing: the transaction cannot begin", "BEGIN IMMEDIATE"},
        // Reading is refused too, also the reading back of the rows after the failure.
        {"in the middle of its commit: nothing can be read", "BEGIN EXCLUSIVE"},
        // The new exam is written, but its commit cannot get the file from the reader.
        {"reading: the commit cannot take the file", "BEGIN; SELECT count(*) FROM Avaliacoes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TravaDireta other(folder, c.trava);
        QElapsedTimer relogio;
        relogio.start();
        {
            MessageRecorder messages;
            EXPECT_FALSE(CriaExame());
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("Erro ao criar exame!\n\nAlguma cópia do iNUSK Kelvano travou uma tabela necessária para "
                                     "essa operação.\nTente novamente. Se o erro persistir contacte o seu fornecedor!"));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONERROR));
        }
        // A sanity bound far above the operation's own 3 s: no wait of it, the undo's
        // included, may take the connection's full wait on top.
        EXPECT_LT(relogio.elapsed(), 8000);
        EXPECT_EQ(dm->pTableExames->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(currentExam(), 1);
        EXPECT_EQ(dm->pTableExames->RecordCount(), 1);
        EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
        EXPECT_FALSE(dm->pTableNumProximoExame->Active());
        EXPECT_EQ(dm->pDatabaseKelvano->BusyTimeout(), busyBefore);
        other.Solta();

        EXPECT_EQ(examNumbers(), (QList<int>{1}));
        EXPECT_EQ(counter(), 2);
    }
    // Once the lock is free the next try succeeds with the number that was not given out.
    MessageRecorder messages;
    ASSERT_TRUE(CriaExame());
    EXPECT_EQ(currentExam(), 2);
    EXPECT_EQ(counter(), 3);
}

TEST_F(ExameTest, AnEngineRefusalOfTheExamRowIsReportedOnceAndGivesOutNoNumber)
{
    addPerson(1, QStringLiteral("Elisa Melo"));
    ASSERT_TRUE(CriaExame());
    // A refusal the engine reports as a key violation, which no other number can cure.
    rawSql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON Avaliacoes BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    MessageRecorder messages;
    EXPECT_THROW(CriaExame(), EAbort); // the report ends the program: the caller unwinds
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmMensagemErro")); // the database error report
    EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
    EXPECT_EQ(examNumbers(), (QList<int>{1}));
    EXPECT_EQ(counter(), 2);
}

// A new exam that fails on the way, in a transaction of its own or inside the caller's: neither
// the exam nor the rows written with it stay, every table shows its rows as stored, and the exam
// table's controls are on again.
TEST_F(ExameTest, ANewExamThatFailsLeavesEveryTableAsStored)
{
    addPerson(1, QStringLiteral("Gil Rocha"));
    ASSERT_TRUE(CriaExame());
    TTable* nomes = dm->pTableNomePerimetros;
    TTable* exames = dm->pTableExames;
    const int nomesAntes = nomes->RecordCount();
    const auto escreveEFalha = [nomes] {
        nomes->Append();
        nomes->FieldByName(QStringLiteral("Perimetro1"))->SetAsString(QStringLiteral("Braço"));
        nomes->Post();
        throw Exception(QStringLiteral("falhou"));
    };
    const struct
    {
        const char* caso;
        bool doChamador; // inside the caller's transaction
        bool linhaRecusada; // the exam row refused (else the rows written with it fail)
    } casos[] = {
        {"own transaction, rows fail", false, false},
        {"caller's transaction, rows fail", true, false},
        {"own transaction, exam row refused", false, true},
        {"caller's transaction, exam row refused", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.linhaRecusada)
            exames->BeforePost = [](TDataSet*) { Abort(); };
        if (c.doChamador)
            dm->pDatabaseKelvano->StartTransaction();
        if (c.linhaRecusada)
            EXPECT_FALSE(CriaExame());
        else
            EXPECT_THROW(CriaExame(escreveEFalha), Exception);
        EXPECT_EQ(nomes->RecordCount(), nomesAntes);
        EXPECT_EQ(exames->RecordCount(), 1);
        EXPECT_FALSE(exames->ControlsDisabled());
        EXPECT_EQ(dm->pDatabaseKelvano->InTransaction(), c.doChamador);
        if (c.doChamador)
            dm->pDatabaseKelvano->Rollback();
        exames->BeforePost = nullptr;
        EXPECT_EQ(examNumbers(), (QList<int>{1}));
        EXPECT_EQ(counter(), 2);
    }
    // Then a new exam is made as usual.
    EXPECT_TRUE(CriaExame());
    EXPECT_EQ(examNumbers(), (QList<int>{1, 2}));
}

TEST_F(ExameTest, AKeyViolationOfASavedExamIsReportedNotRenumbered)
{
    addPerson(1, QStringLiteral("Fabio Nunes"));
    ASSERT_TRUE(CriaExame());
    ASSERT_TRUE(CriaExame());
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {1}));
    MessageRecorder messages;
    dm->pTableExames->Edit();
    dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(2);
    EXPECT_THROW(dm->pTableExames->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmMensagemErro"));
    EXPECT_EQ(examNumbers(), (QList<int>{1, 2}));
    EXPECT_EQ(counter(), 3);
}

TEST_F(ExameTest, DeletingAnEvaluationRemovesEveryRowOfItWhateverTheFilters)
{
    twoFullExams();
    // A form's own dataset on the measures, which must see the deletion without a refresh.
    TTable formDados;
    formDados.SetDatabase(dm->pDatabaseKelvano);
    formDados.SetTableName(QStringLiteral("Dados.db"));
    formDados.Open();
    ASSERT_EQ(formDados.RecordCount(), 6);
    ASSERT_EQ(dm->pTableDados->RecordCount(), 1); // only the active measure shows
    dm->pTablePerimetros->SetFiltered(true);      // a filter some form left on
    ASSERT_EQ(dm->pTablePerimetros->RecordCount(), 1);
    ASSERT_FALSE(dm->pTableExameFlex->Active());

    MessageRecorder messages;
    dm->ApagaDadosDoExame();
    EXPECT_EQ(messages.count(), 0);

    EXPECT_EQ(rowsOfExam(1), noRows());
    EXPECT_EQ(rowsOfExam(2), fullExam());
    EXPECT_EQ(formDados.RecordCount(), 3);
    // The gates are shut and every filter is as it was.
    EXPECT_FALSE(dm->PermiteAlterarDados);
    EXPECT_FALSE(dm->PermiteAlterarPerimetros);
    EXPECT_FALSE(dm->PermiteAlterarSomatotipo);
    EXPECT_EQ(dm->pTableDados->Filter(), QStringLiteral("Ativa=TRUE"));
    EXPECT_TRUE(dm->pTableDados->Filtered());
    EXPECT_TRUE(dm->pTablePerimetros->Filtered());
    EXPECT_FALSE(dm->pTableExameFlex->Active());
    EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
    // The remaining evaluation is current and its tables follow it.
    EXPECT_EQ(dm->pTableExames->RecordCount(), 1);
    EXPECT_EQ(currentExam(), 2);
    EXPECT_EQ(dm->pTableSomatotipoNotas->RecordCount(), 8);
    EXPECT_EQ(dm->pTableVO2ResEstagios->RecordCount(), 3);
    EXPECT_EQ(dm->pTableDados->RecordCount(), 1);
    EXPECT_EQ(dm->pTablePerimetros->RecordCount(), 1);
}

TEST_F(ExameTest, StagesWithoutAResultRowGoWithTheirEvaluation)
{
    addPerson(1, QStringLiteral("Gabriela Rocha"));
    ASSERT_TRUE(CriaExame());
    fillExam(1, false);
    ASSERT_EQ(rowsOfExam(1), fullExam(false));
    dm->pTableExameFlex->Open(); // as the callers have it
    MessageRecorder messages;
    dm->ApagaDadosDoExame();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rowsOfExam(1), noRows());
    EXPECT_TRUE(dm->pTableExames->IsEmpty());
    EXPECT_TRUE(dm->pTableExameFlex->Active()); // the caller's table stays open
}

TEST_F(ExameTest, DeletingWithNoCurrentEvaluationDoesNothing)
{
    addPerson(1, QStringLiteral("Heitor Alves"));
    ASSERT_TRUE(dm->pTableExames->IsEmpty());
    MessageRecorder messages;
    dm->ApagaDadosDoExame();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(dm->pDatabaseKelvano->Connected());
}

// An engine failure at the last table, after twelve tables were emptied: reported, and the
// connection closed by the report, with nothing deleted.
TEST_F(ExameTest, AnEngineFailureInTheMiddleOfTheDeletionLeavesTheEvaluationWhole)
{
    {
        twoFullExams();
        rawSql(QStringLiteral("ALTER TABLE ZonasTrein RENAME TO ZonasTreinFora"));
        MessageRecorder messages;
        EXPECT_THROW(dm->ApagaDadosDoExame(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmMensagemErro"));
        EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
        EXPECT_FALSE(dm->PermiteAlterarDados);
        EXPECT_FALSE(dm->PermiteAlterarPerimetros);
        EXPECT_FALSE(dm->PermiteAlterarSomatotipo);
        rawSql(QStringLiteral("ALTER TABLE ZonasTreinFora RENAME TO ZonasTrein"));
        EXPECT_EQ(rowsOfExam(1), fullExam());
        EXPECT_EQ(rowsOfExam(2), fullExam());
    }
}

// Any other failure (here a handler of the composition table) passes to the caller after the
// rows are back; the program goes on with the evaluation current again.
TEST_F(ExameTest, AnyOtherFailureInTheMiddleOfTheDeletionLeavesTheEvaluationWhole)
{
    {
        twoFullExams();
        dm->pTableComposicoes->BeforeDelete = [](TDataSet*) { throw Exception(QStringLiteral("falha injetada")); };
        MessageRecorder messages;
        EXPECT_THROW(dm->ApagaDadosDoExame(), Exception);
        EXPECT_EQ(messages.count(), 0);
        ASSERT_TRUE(dm->pDatabaseKelvano->Connected());
        EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
        EXPECT_EQ(rowsOfExam(1), fullExam());
        EXPECT_EQ(rowsOfExam(2), fullExam());
        EXPECT_EQ(currentExam(), 1);
        EXPECT_EQ(dm->pTableDados->Filter(), QStringLiteral("Ativa=TRUE"));
        EXPECT_TRUE(dm->pTableDados->Filtered());
        EXPECT_EQ(dm->pTableDados->RecordCount(), 1);
        EXPECT_EQ(dm->pTableSomatotipo->RecordCount(), 8);
        EXPECT_EQ(dm->pTableVO2ResEstagios->RecordCount(), 3);
        EXPECT_FALSE(dm->pTableExameFlex->Active());
        EXPECT_FALSE(dm->PermiteAlterarDados);

        // With the handler gone the same evaluation is deleted whole.
        dm->pTableComposicoes->BeforeDelete = nullptr;
        dm->ApagaDadosDoExame();
        EXPECT_EQ(rowsOfExam(1), noRows());
        EXPECT_EQ(rowsOfExam(2), fullExam());
    }
}

TEST(CalculaIdadeTest, WholeYearsAtTheDay)
{
    struct Case
    {
        QDate born;
        QDate today;
        int age;
    };
    const Case cases[] = {
        {{1990, 6, 10}, {2020, 6, 10}, 30},  // the birthday itself
        {{1990, 6, 10}, {2020, 6, 9}, 29},   // the day before
        {{1990, 6, 10}, {2020, 5, 31}, 29},  // an earlier month
        {{1990, 6, 10}, {2020, 7, 1}, 30},   // a later month
        {{1980, 12, 31}, {2021, 1, 1}, 40},  // across the new year
        {{2000, 2, 29}, {2023, 2, 28}, 22},  // no 29 February this year: not yet on the 28th
        {{2000, 2, 29}, {2023, 3, 1}, 23},   // ... but on 1 March
        {{2000, 2, 29}, {2024, 2, 28}, 23},  // a leap year: the 29th is the birthday
        {{2000, 2, 29}, {2024, 2, 29}, 24},
        {{2020, 3, 5}, {2020, 3, 5}, 0},     // born today
        {{2030, 1, 1}, {2020, 1, 1}, 0},     // a birth date in the future
        {{}, {2020, 1, 1}, 0},               // no birth date
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculaIdade(c.born, c.today), c.age) << c.born.toString(Qt::ISODate).toStdString() << " at "
                                                         << c.today.toString(Qt::ISODate).toStdString();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(CalculaIdade(today.addYears(-40)), 40);
    EXPECT_EQ(CalculaIdade(today.addYears(-40).addDays(1)), 39);
}

// Two programs on one database folder, each with its own data module, creating exams at the
// same time: every number is given out once and the counter ends after the last one.
TEST_F(ExameTest, TwoProgramsCreatingExamsAtOnceGetDistinctNumbers)
{
    constexpr int kPorPrograma = 200;
    addPerson(1, QStringLiteral("Iara Campos"));
    // This copy stays open too, idle, as a third workstation would.

    std::unique_ptr<QProcess> workers[2];
    for (int i = 0; i < 2; ++i) {
        const QString config = dir.path() + QStringLiteral("/config%1").arg(i);
        QDir().mkpath(config);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        workers[i] = std::make_unique<QProcess>();
        workers[i]->setProcessEnvironment(env);
        workers[i]->setProcessChannelMode(QProcess::SeparateChannels);
        workers[i]->start(QStringLiteral(KELVANO_EXAME_WORKER), {folder, QString::number(kPorPrograma)});
        ASSERT_TRUE(workers[i]->waitForStarted(30000));
    }
    // Both are ready before either starts, so their work overlaps.
    for (auto& w : workers) {
        while (!w->canReadLine())
            ASSERT_TRUE(w->waitForReadyRead(60000)) << w->readAllStandardError().toStdString();
        ASSERT_EQ(w->readLine().trimmed(), QByteArray("ready"));
    }
    for (auto& w : workers) {
        w->write("go\n");
        ASSERT_TRUE(w->waitForBytesWritten(30000)); // not left in the buffer until we wait on it
    }

    QList<int> numbers;
    QList<QPair<int, int>> ranges; // lowest and highest number of each program
    for (auto& w : workers) {
        ASSERT_TRUE(w->waitForFinished(300000));
        EXPECT_EQ(w->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
        const QList<QByteArray> lines = w->readAllStandardOutput().split('\n');
        int count = 0;
        int walked = -1;
        for (const QByteArray& l : lines) {
            const QByteArray t = l.trimmed();
            if (t.startsWith("walked "))
                walked = t.mid(7).toInt();
            else if (!t.isEmpty()) {
                numbers << t.toInt();
                ++count;
            }
        }
        EXPECT_EQ(count, kPorPrograma);
        const QList<int> mine = numbers.mid(numbers.size() - count);
        if (!mine.isEmpty())
            ranges << qMakePair(*std::min_element(mine.begin(), mine.end()), *std::max_element(mine.begin(), mine.end()));
        std::cerr << w->readAllStandardError().toStdString();
        // Read and advanced under the lock, the counter never lags behind a number in use.
        EXPECT_EQ(walked, 0);
    }
    // The two really worked at the same time: their numbers interleave.
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_TRUE(ranges[0].first < ranges[1].second && ranges[1].first < ranges[0].second);
    const QSet<int> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 2 * kPorPrograma);
    QList<int> stored = examNumbers();
    std::sort(stored.begin(), stored.end());
    QList<int> expected;
    for (int n = 1; n <= 2 * kPorPrograma; ++n)
        expected << n;
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(QList<int>(distinct.begin(), distinct.end()).size(), stored.size());
    for (int n : numbers)
        EXPECT_TRUE(n >= 1 && n <= 2 * kPorPrograma) << n;
    EXPECT_EQ(counter(), 2 * kPorPrograma + 1);
}

} // namespace
