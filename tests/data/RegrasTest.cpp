// The table rules of the data module on a real database: the flush after every change and its
// failure, key violations of persons, responsible professionals and medical history, the delete
// questions, the gates of the per-exam tables and the field changes that mark the evaluation.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "SqlDireto.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// Captions of the data module's message boxes, compared exactly: the accent and the exclamation
// mark both count.
const QString kAtencao = QStringLiteral("Atenção");
const QString kAtencaoExcl = QStringLiteral("Atenção!");
// Object name of the database error report window. A message whose dialogName equals it is that
// report, not a plain message box.
const QString kJanelaDeErro = QStringLiteral("pFrmMensagemErro");

// Answers the next message; when it is the database error window, keeps the report's text.
void captureReport(MessageRecorder& messages, QString* text)
{
    // Copies the text of the first QPlainTextEdit found in the report window. A report without one
    // leaves *text as it was, so the string must outlive the recorder's answer.
    messages.answer([text](const MessageRecord& r) {
        if (r.dialog && r.dialogName == kJanelaDeErro)
            if (auto* memo = r.dialog->findChild<QPlainTextEdit*>())
                *text = memo->toPlainText();
        // Every message is answered with OK, including ones that are not the error report, so a
        // report closes as if the user had confirmed it.
        return int(mrOk);
    });
}

// Uses the fixture's folder, dm and pDataModule. dm and pDataModule must name the same module;
// reopen keeps them in step.
class RegrasTest : public ModuloDeDados
{
protected:
    // A fresh data module on the same folder, tables open (each may show one error report).
    void reopen()
    {
        // The old module is freed before the new one is built, and both pointers are reset, so no
        // test keeps using the deleted module.
        delete pDataModule;
        pDataModule = new TpDataModule();
        dm = pDataModule;
        // The new module opens the same folder's database, so rows written before the reopen are
        // still there.
        dm->AbreTabelas();
    }
    // One person (ID 1) with one evaluation (exam 1), written as another workstation would,
    // then the tables opened on them.
    void openWithOneEvaluation()
    {
        // These rows go in through direct SQL, so none of the module's table rules (ID numbering,
        // flags, flushes) run on them. The tables are opened only afterwards, so they read these
        // rows.
        rawSql(QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-01');"
                              "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                              "VALUES (1, 'Avaliação Física', 1, '2024-05-02', '10:00:00');"
                              "INSERT INTO Composicoes (NumeroExame, PesoCorporal) VALUES (1, 80);"
                              "INSERT INTO VO2Resultados (NumeroExame) VALUES (1);"));
        dm->AbreTabelas();
        // One row in pTableExames confirms the evaluation for person 1 is visible before a test
        // relies on it.
        ASSERT_EQ(dm->pTableExames->RecordCount(), 1);
    }
    void rawSql(const QString& text)
    {
        // Runs the SQL on the database in folder, apart from the module's own connection, as
        // another workstation would.
        SqlDireto(folder, text);
    }
    // Goes through Post, so the module's post rules and post-error handler run. On an ID clash the
    // stored ID can differ from id (see APersonWhoseIdIsTakenGetsTheNextFreeOne).
    void addPerson(int id, const QString& nome, const QDate& nascimento)
    {
        TTable* t = dm->pTableAvaliados;
        t->Insert();
        t->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        t->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        t->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(nascimento);
        t->Post();
    }
    // Inserts a row with only one field set and posts it, so the table's own rules fill or check
    // the rest.
    static void addRow(TTable* t, const QString& field, const QString& value)
    {
        t->Insert();
        t->FieldByName(field)->SetAsString(value);
        t->Post();
    }
};

TEST_F(RegrasTest, EveryWrittenTableIsFlushedAfterEachChange)
{
    // Tables whose post, cancel and delete handlers must all be assigned.
    const QList<TTable*> flushed = {
        dm->pTableResponsaveis, dm->pTableUsuario,      dm->pTableFrases,          dm->pTableComposicoes,
        dm->pTableFormulas,     dm->pTableDados,        dm->pTablePerimetros,      dm->pTableConfigPerimetros,
        dm->pTableResistencia,  dm->pTableNomePerimetros, dm->pTableAnamneseEx,    dm->pTableHistMedicoCadast,
        dm->pTableSomatotipo,   dm->pTableSomatotipoNotas, dm->pTableFlexSA,       dm->pTableVisual,
        dm->pTableProtocoloVisual, dm->pTableProtocolosVO2, dm->pTableEstagiosVO2, dm->pTableVO2Resultados,
        dm->pTableVO2ResEstagios, dm->pTableZonasTrein, dm->pTableNumProximoExame, dm->pTablePrescComp,
        dm->pTableAtividadesAn, dm->pTableObjetivosAn,  dm->pTableNotasAn,         dm->pTableAlimentacaoAn,
        dm->pTableNiveisClass,  dm->pTableExameFlex,    dm->pTableAvaliados,       dm->pTableExames};
    for (TTable* t : flushed) {
        SCOPED_TRACE(t->objectName().toStdString());
        // Only checks that the handlers are assigned, not which handler each one is.
        EXPECT_TRUE(t->AfterPost && t->AfterCancel && t->AfterDelete);
    }
    // These two are checked only for cancel and delete; their AfterPost is not tested here.
    for (TTable* t : {dm->pTableVariaveis, dm->pTableArticulacoes}) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_TRUE(t->AfterCancel && t->AfterDelete);
    }
    // These tables must have none of the three handlers.
    for (TTable* t : {dm->pTableProtocolosVO2Default, dm->pTableEstagiosVO2Default, dm->pTableFitnessScore, dm->pTableSensores}) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_FALSE(t->AfterPost || t->AfterCancel || t->AfterDelete);
    }
}

// The file goes away under the open connection (a network share dropped, a user's clean-up).
// Outside a transaction SQLite refuses the write itself; inside one the post only fills the
// cache, and writing it out would go into the unlinked file and be lost: the flush after the
// post finds that out.
TEST_F(RegrasTest, APostIntoADeletedDatabaseFileIsReportedNotTakenForSuccess)
{
    struct Case
    {
        const char* name;
        bool inTransaction;
        QString reportMentions;
    };
    // Both cases name the table in the report. Only the transaction case must also say the file
    // was deleted or replaced, because its failure shows up in the flush, not in the write.
    for (const Case& c : {Case{"plain post", false, QStringLiteral("Responsaveis.DB")},
                          Case{"post inside a transaction", true, QStringLiteral("deleted or replaced")}}) {
        SCOPED_TRACE(c.name);
        // Every case starts on a new module, because the previous case ended by deleting its own.
        reopen();
        MessageRecorder messages;
        QString report;
        captureReport(messages, &report);
        TTable* t = dm->pTableResponsaveis;
        if (c.inTransaction) {
            // SQLite checks the file when the transaction first writes, not afterwards.
            dm->pDatabaseKelvano->StartTransaction();
            addRow(t, QStringLiteral("Nome"), QStringLiteral("Dr. Rui"));
        }
        // ASSERT, because if the file stays the case tests nothing. The connection stays open on
        // the unlinked file.
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(TDatabase::DatabaseFileName())));
        t->Insert();
        t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dra. Lia"));
        // The report unwinds the post with EAbort instead of returning as if it had succeeded.
        EXPECT_THROW(t->Post(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().dialogName, kJanelaDeErro);
        EXPECT_TRUE(report.contains(QStringLiteral("Responsaveis.DB"))) << report.toStdString();
        EXPECT_TRUE(report.contains(c.reportMentions)) << report.toStdString();
        // A report closes the connection and ends the run. That is why the next case needs reopen.
        EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
        EXPECT_TRUE(Application()->Terminated());
        // The next case needs a database file again.
        delete pDataModule;
        // Setting the pointer to null after the delete keeps the next reopen from freeing the same
        // module twice.
        pDataModule = nullptr;
        // The result is not checked, because the file may well be absent here.
        QFile::remove(QDir(folder).filePath(TDatabase::DatabaseFileName()));
    }
}

TEST_F(RegrasTest, TheFlushOfAClosedConnectionIsReported)
{
    dm->AbreTabelas();
    using Handler = void (TpDataModule::*)(TDataSet*);
    for (Handler h : {&TpDataModule::AfterPost, &TpDataModule::AfterCancel, &TpDataModule::AfterDelete}) {
        // A new module per handler, because each report closes the connection and ends the run.
        reopen();
        // With the connection closed, the flush each handler does must fail.
        dm->pDatabaseKelvano->Close();
        MessageRecorder messages;
        // std::invoke, not ->*: GCC 12's sanitizer code for a ->* call that throws checks the
        // object through a slot it fills only for virtual members, and reports a null object.
        EXPECT_THROW(std::invoke(h, dm, dm->pTableUsuario), EAbort);
        // Exactly one report per handler, not one per attempt.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().dialogName, kJanelaDeErro);
    }
}

TEST_F(RegrasTest, APersonWhoseIdIsTakenGetsTheNextFreeOne)
{
    dm->AbreTabelas();
    MessageRecorder messages;
    addPerson(1, QStringLiteral("Ana"), QDate(1990, 1, 1));
    addPerson(2, QStringLiteral("Bia"), QDate(1991, 2, 2));
    addPerson(3, QStringLiteral("Caio"), QDate(1992, 3, 3));
    // A second workstation took 1 to 3 after this one read its next number.
    dm->ProximoIDAvaliado = 1;
    // Trace: the post clashes on 1, and the post-error handler moves the counter and the field to
    // 2 and retries. The same happens at 2 and at 3, and 4 is posted. The counter ends at 4, the
    // ID actually used.
    addPerson(dm->ProximoIDAvaliado, QStringLiteral("Davi"), QDate(1993, 4, 4));
    // Clashes on a new person are resolved silently, without any message.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(dm->ProximoIDAvaliado, 4);
    TTable* t = dm->pTableAvaliados;
    // Browse state and four rows show the post really succeeded and did not stay pending.
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t->RecordCount(), 4);
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), {4}));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Davi"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("DataNascimento"))->AsDate(), QDate(1993, 4, 4));
}

// Other workstations registered persons after this one read its next ID: the rows they added
// are not among this one's rows, and the post still walks on to a free ID.
TEST_F(RegrasTest, APersonWhoseIdOtherWorkstationsTookGetsTheNextFreeOne)
{
    dm->AbreTabelas();
    MessageRecorder messages;
    // On an empty database the next ID is 1.
    ASSERT_EQ(dm->ProximoIDAvaliado, 1);
    for (int id : {1, 2, 3})
        rawSql(QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (%1, 'P%1', '1990-01-0%1')").arg(id));
    // The post clashes in the database on 1, 2 and 3 and is stored as 4, even though this table
    // held none of those rows.
    addPerson(dm->ProximoIDAvaliado, QStringLiteral("Davi"), QDate(1993, 4, 4));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(dm->ProximoIDAvaliado, 4);
    TTable* t = dm->pTableAvaliados;
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 4);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Davi"));
}

// A registered person keeps his ID, which his evaluations point to: a clash while editing it is
// reported, not walked past.
TEST_F(RegrasTest, ARegisteredPersonIsNotRenumberedOnAClash)
{
    openWithOneEvaluation();
    // Person 2 exists, so the edit below clashes with a real row.
    addPerson(2, QStringLiteral("Bia"), QDate(1991, 2, 2));
    MessageRecorder messages;
    const int proximo = dm->ProximoIDAvaliado;
    TTable* t = dm->pTableAvaliados;
    ASSERT_TRUE(t->Locate(QStringLiteral("ID"), {1}));
    t->Edit();
    // Changing a registered person's ID to one already taken: this edit-time clash is reported,
    // not renumbered.
    t->FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    EXPECT_THROW(t->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, kJanelaDeErro);
    // The counter for new persons does not move when an edit clashes.
    EXPECT_EQ(dm->ProximoIDAvaliado, proximo);
}

TEST_F(RegrasTest, ASecondPersonWithTheSameNameAndBirthDateIsRefused)
{
    dm->AbreTabelas();
    addPerson(1, QStringLiteral("Ana Souza"), QDate(1990, 1, 1));
    MessageRecorder messages;
    const int proximo = dm->ProximoIDAvaliado;
    TTable* t = dm->pTableAvaliados;
    t->Insert();
    t->FieldByName(QStringLiteral("ID"))->SetAsInteger(2);
    // Same name in other case letters, same birth date: the refusal does not depend on case.
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("ANA SOUZA"));
    t->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(QDate(1990, 1, 1));
    EXPECT_THROW(t->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Este avaliado já existe.\n\nÉ impossível cadastrá-lo novamente!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("iNUSKKelvano"));
    EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONERROR));
    // The row stays in insert state, so the user can correct it or cancel.
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm->ProximoIDAvaliado, proximo) << "a duplicate person does not move the next ID";
    // Cancel drops the pending row, leaving only the first person.
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 1);
}

// The post-error handlers tell key violations by the engine's code and the violated index; the
// error's text plays no part.
TEST_F(RegrasTest, PostErrorsAreToldApartByCodeAndIndexNotByText)
{
    dm->AbreTabelas();
    using Handler = void (TpDataModule::*)(TDataSet*, EDatabaseError&, TDataAction&);
    struct Case
    {
        const char* name;
        Handler handler;
        // A pointer to the module's member, not a TTable*, because reopen replaces the module. The
        // table is looked up on the current dm at each call.
        TTable* TpDataModule::*table;
        // A factory, so every case gets its own error object after the reopen.
        std::function<EDatabaseError*()> error;
        TDataAction action;
        QString text;    // the message shown; empty: none
        // Empty means no message at all is expected (see the check further down).
        QString caption;
    };
    // Used as the caption of cases that end in the error report. Those cases have an empty text,
    // so they are checked by the window's name instead.
    const QString report = kJanelaDeErro;
    const QList<Case> cases = {
        {"responsible, key violation with any text", &TpDataModule::pTableResponsaveisPostError, &TpDataModule::pTableResponsaveis,
         [] { return new EDBEngineError(DbiErr::KeyViolation, QStringLiteral("whatever the engine says")); }, TDataAction::daAbort,
         QStringLiteral("Este responsável já está cadastrado.\n\nÉ impossível cadastrá-lo novamente."), kAtencaoExcl},
        {"responsible, other engine error", &TpDataModule::pTableResponsaveisPostError, &TpDataModule::pTableResponsaveis,
         [] { return new EDBEngineError(DbiErr::DiskFull, QStringLiteral("Key violation.")); }, TDataAction::daAbort, {}, report},
        {"responsible, not an engine error", &TpDataModule::pTableResponsaveisPostError, &TpDataModule::pTableResponsaveis,
         [] { return new EDatabaseError(QStringLiteral("Key violation.")); }, TDataAction::daFail, {}, {}},
        {"medical history, key violation", &TpDataModule::pTableHistMedicoCadastPostError, &TpDataModule::pTableHistMedicoCadast,
         [] { return new EDBEngineError(DbiErr::KeyViolation, QString()); }, TDataAction::daAbort,
         QStringLiteral("Esse item já foi cadastrado!"), kAtencao},
        {"medical history, other engine error", &TpDataModule::pTableHistMedicoCadastPostError, &TpDataModule::pTableHistMedicoCadast,
         [] { return new EDBEngineError(DbiErr::IoError, QStringLiteral("disk")); }, TDataAction::daAbort, {}, report},
        {"person, name index violated with the ID clash's text", &TpDataModule::pTableAvaliadosPostError, &TpDataModule::pTableAvaliados,
         [] { return new EDBEngineError(DbiErr::KeyViolation, QStringLiteral("Key violation."), 0, QStringLiteral("NomeDataNasc")); },
         TDataAction::daAbort, QStringLiteral("Este avaliado já existe.\n\nÉ impossível cadastrá-lo novamente!"),
         QStringLiteral("iNUSKKelvano")},
        {"person, other engine error", &TpDataModule::pTableAvaliadosPostError, &TpDataModule::pTableAvaliados,
         [] { return new EDBEngineError(DbiErr::Corrupt, QStringLiteral("Key violation.")); }, TDataAction::daAbort, {}, report},
        {"person, field error", &TpDataModule::pTableAvaliadosPostError, &TpDataModule::pTableAvaliados,
         [] { return new EFieldError(EFieldError::Kind::Required, QStringLiteral("Nome"), QStringLiteral("Key violation.")); },
         TDataAction::daFail, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A report closes the connection and ends the run: every case starts afresh.
        reopen();
        MessageRecorder messages;
        // The handler only reads the error; the test keeps ownership and frees it.
        std::unique_ptr<EDatabaseError> e(c.error());
        // Starts at daFail, so a handler that leaves action alone is seen as declining the error.
        TDataAction action = TDataAction::daFail;
        try {
            std::invoke(c.handler, dm, dm->*c.table, *e, action); // not ->*: see TheFlushOfAClosedConnectionIsReported
        } catch (const EAbort&) {
            action = TDataAction::daAbort; // the report unwinds on its own
        }
        // Compared as int, so a mismatch prints numbers.
        EXPECT_EQ(int(action), int(c.action));
        // Errors that are not from the engine, or are field errors, are passed on with daFail and
        // show nothing.
        if (c.caption.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        // Engine errors other than a key violation end in the report window rather than a message
        // box.
        if (c.text.isEmpty()) {
            EXPECT_EQ(messages.last().dialogName, kJanelaDeErro);
        } else {
            EXPECT_EQ(messages.last().caption, c.caption);
            EXPECT_EQ(messages.last().text, c.text);
            EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONERROR));
        }
    }
}

TEST_F(RegrasTest, IdClashRetriesAreBoundedByTheRowsThatCanClash)
{
    dm->AbreTabelas();
    TTable* t = dm->pTableAvaliados;
    // Insert first, so there is an ID field for the handler to renumber.
    t->Insert();
    MessageRecorder messages;
    // The same error is fed twice to stand for two clashes in a row.
    EDBEngineError clash(DbiErr::KeyViolation, QStringLiteral("Key violation."));
    TDataAction action = TDataAction::daFail;
    // The table is empty: one retry can be an ID clash, a second one cannot.
    const int proximo = dm->ProximoIDAvaliado;
    // The first clash is a retry: the counter and the row's ID both go up by one.
    dm->pTableAvaliadosPostError(t, clash, action);
    EXPECT_EQ(int(action), int(TDataAction::daRetry));
    EXPECT_EQ(dm->ProximoIDAvaliado, proximo + 1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), proximo + 1);
    action = TDataAction::daFail;
    try {
        // The second clash exceeds what an empty table can explain, so the handler reports and
        // unwinds with EAbort.
        dm->pTableAvaliadosPostError(t, clash, action);
    } catch (const EAbort&) {
        action = TDataAction::daAbort;
    }
    EXPECT_EQ(int(action), int(TDataAction::daAbort));
    // The refused retry does not advance the counter.
    EXPECT_EQ(dm->ProximoIDAvaliado, proximo + 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, kJanelaDeErro);
}

TEST_F(RegrasTest, ResponsibleProfessionalsAreNumberedAfterTheLastOne)
{
    dm->AbreTabelas();
    MessageRecorder messages;
    TTable* t = dm->pTableResponsaveis;
    ASSERT_EQ(t->RecordCount(), 0);
    addRow(t, QStringLiteral("Nome"), QStringLiteral("Dr. Rui"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 2) << "the first of an empty table gets 2";
    addRow(t, QStringLiteral("Nome"), QStringLiteral("Dra. Eva"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    // UltimoIDResponsavel follows the last ID handed out, so the next one will be 4.
    EXPECT_EQ(dm->UltimoIDResponsavel, 3);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RegrasTest, AResponsibleWithoutANameIsNotPostedAndNothingIsShown)
{
    dm->AbreTabelas();
    MessageRecorder messages;
    TTable* t = dm->pTableResponsaveis;
    t->Insert();
    // A registration number but no name: the post aborts silently and the row stays in insert so
    // the name can be filled in.
    t->FieldByName(QStringLiteral("MATRICULA"))->SetAsString(QStringLiteral("123"));
    EXPECT_THROW(t->Post(), EAbort);
    EXPECT_EQ(t->State(), TDataSetState::dsInsert);
    EXPECT_EQ(messages.count(), 0);
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 0);
}

TEST_F(RegrasTest, AResponsibleWhoseIdAnotherWorkstationTookIsRefusedWithTheMessage)
{
    dm->AbreTabelas();
    MessageRecorder messages;
    TTable* t = dm->pTableResponsaveis;
    t->Insert(); // takes ID 2
    t->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dr. Rui"));
    // The row is written directly with ID 2, so the insert pending above now clashes in the
    // database.
    rawSql(QStringLiteral("INSERT INTO Responsaveis (ID, Nome) VALUES (2, 'Dra. Eva')"));
    // Unlike a new person, a responsible is not renumbered on a clash. The user gets the message.
    EXPECT_THROW(t->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Este responsável já está cadastrado.\n\nÉ impossível cadastrá-lo novamente."));
    EXPECT_EQ(messages.last().caption, kAtencaoExcl);
    EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONERROR));
    // This expected refusal is a plain message, not a report, so the connection stays open.
    EXPECT_TRUE(dm->pDatabaseKelvano->Connected());
}

TEST_F(RegrasTest, ADuplicateMedicalHistoryItemIsRefusedWithTheMessage)
{
    dm->AbreTabelas();
    TTable* t = dm->pTableHistMedicoCadast;
    addRow(t, QStringLiteral("Historico"), QStringLiteral("Asma"));
    MessageRecorder messages;
    t->Insert();
    // Same text as the row already posted; the key violation is answered with the short message.
    t->FieldByName(QStringLiteral("Historico"))->SetAsString(QStringLiteral("Asma"));
    EXPECT_THROW(t->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Esse item já foi cadastrado!"));
    EXPECT_EQ(messages.last().caption, kAtencao);
    // Cancel drops the duplicate; only the first item is kept.
    t->Cancel();
    EXPECT_EQ(t->RecordCount(), 1);
}

// Deleting reference rows: the question, and the row kept on any answer but Yes.
TEST_F(RegrasTest, DeletingReferenceRowsAsksFirst)
{
    dm->AbreTabelas();
    struct Case
    {
        const char* name;
        TTable* table;
        QString field;
        QString value;
        QString question;
        QString caption;
        unsigned flags;
    };
    // The phrase question is the only one asked without an icon.
    const QList<Case> cases = {
        {"responsible", dm->pTableResponsaveis, QStringLiteral("Nome"), QStringLiteral("Dr. Rui"),
         QStringLiteral("Deseja realmente excluir o responsável\n\nDr. Rui"), kAtencaoExcl, MB_YESNO | MB_ICONQUESTION},
        {"medical history", dm->pTableHistMedicoCadast, QStringLiteral("Historico"), QStringLiteral("Asma"),
         QStringLiteral("Tem certeza que deseja excluir o histórico 'Asma'?"), kAtencao, MB_YESNO | MB_ICONQUESTION},
        {"phrase of another super-group", dm->pTableFrases, QStringLiteral("Grupo"), QStringLiteral("Dieta"),
         QStringLiteral("Deseja excluir esta frase?"), kAtencaoExcl, MB_YESNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTable* t = c.table;
        t->Insert();
        t->FieldByName(c.field)->SetAsString(c.value);
        t->Post();
        ASSERT_TRUE(t->Locate(c.field, {c.value}));
        const int before = t->RecordCount();
        // Both No and Cancel keep the row: the delete aborts after exactly one question.
        for (int answer : {int(mrNo), int(mrCancel)}) {
            // The recorder answers the question with the given button.
            MessageRecorder messages({answer});
            EXPECT_THROW(t->Delete(), EAbort);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, c.question);
            EXPECT_EQ(messages.last().caption, c.caption);
            EXPECT_EQ(messages.last().flags, c.flags);
            EXPECT_EQ(t->RecordCount(), before);
        }
        MessageRecorder yes({mrYes});
        // Locating again makes sure the current row is the one to delete.
        ASSERT_TRUE(t->Locate(c.field, {c.value}));
        t->Delete();
        EXPECT_EQ(yes.count(), 1);
        // Yes removes exactly the one row, which can no longer be found.
        EXPECT_EQ(t->RecordCount(), before - 1);
        EXPECT_FALSE(t->Locate(c.field, {c.value}));
    }
}

TEST_F(RegrasTest, PhrasesOfTheCommentsEditorBelongToLaudoAndGoWithoutAQuestion)
{
    dm->AbreTabelas();
    TTable* t = dm->pTableFrases;
    MessageRecorder messages;
    // Tag 5 makes an insert fill SuperGrupo with Laudo.
    t->Tag = 5;
    t->Insert();
    EXPECT_EQ(t->FieldByName(QStringLiteral("SuperGrupo"))->AsString(), QStringLiteral("Laudo"));
    t->FieldByName(QStringLiteral("Grupo"))->SetAsString(QStringLiteral("Postura"));
    t->FieldByName(QStringLiteral("Mnemonico"))->SetAsString(QStringLiteral("p1"));
    t->Post();
    t->Tag = 0;
    t->Insert();
    // With Tag 0 the insert leaves SuperGrupo empty.
    EXPECT_TRUE(t->FieldByName(QStringLiteral("SuperGrupo"))->IsNull());
    t->Cancel();
    // Locating on two fields, separated by a semicolon, with one value each.
    ASSERT_TRUE(t->Locate(QStringLiteral("Grupo;Mnemonico"), {QStringLiteral("Postura"), QStringLiteral("p1")}));
    const int before = t->RecordCount();
    // Tag is 0 here too, as in the phrase case of DeletingReferenceRowsAsksFirst, yet no question
    // comes: the row itself decides.
    t->Delete();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(t->RecordCount(), before - 1);
}

// Rows of the per-exam measurement tables are added and removed only while the program allows it.
TEST_F(RegrasTest, MeasurementTablesTakeRowsOnlyWhileTheirFlagIsSet)
{
    openWithOneEvaluation();
    struct Case
    {
        TTable* table;
        bool* flag;
        QString keyField; // with NumeroExame from the evaluation
        QVariant key;
    };
    const QList<Case> cases = {
        {dm->pTableDados, &dm->PermiteAlterarDados, QStringLiteral("Nome"), QStringLiteral("Dobra")},
        {dm->pTablePerimetros, &dm->PermiteAlterarPerimetros, QStringLiteral("Ordem"), 1},
        {dm->pTableSomatotipo, &dm->PermiteAlterarSomatotipo, QStringLiteral("Ordem"), 1},
    };
    // One recorder for all cases: refused inserts and deletes must stay silent (checked at the
    // end).
    MessageRecorder messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->objectName().toStdString());
        TTable* t = c.table;
        const int before = t->RecordCount();
        *c.flag = false;
        // With the flag down, Insert is refused and the table stays in browse.
        EXPECT_THROW(t->Insert(), EAbort);
        EXPECT_EQ(t->State(), TDataSetState::dsBrowse);

        *c.flag = true;
        t->Insert();
        t->FieldByName(c.keyField)->SetValue(c.key);
        // Only tables that have an Ativa field get it set; FindField yields null on the others.
        if (TField* ativa = t->FindField(QStringLiteral("Ativa")))
            ativa->SetAsBoolean(true);
        t->Post();
        *c.flag = false;
        ASSERT_EQ(t->RecordCount(), before + 1);
        // NumeroExame is filled from the open evaluation, exam 1, without the test setting it.
        EXPECT_EQ(t->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 1);

        // The delete is refused in the same way and the row stays.
        EXPECT_THROW(t->Delete(), EAbort);
        EXPECT_EQ(t->RecordCount(), before + 1);
        *c.flag = true;
        t->Delete();
        *c.flag = false;
        EXPECT_EQ(t->RecordCount(), before);
    }
    EXPECT_EQ(messages.count(), 0);
    // The notes component on the somatotype file has no gate.
    EXPECT_FALSE(dm->pTableSomatotipoNotas->BeforeInsert);
}

TEST_F(RegrasTest, FieldChangesMarkTheEvaluation)
{
    openWithOneEvaluation();
    for (const char* field : {"Ergometro", "FCRepouso", "AptidaoCardioresp"}) {
        SCOPED_TRACE(field);
        // Reset before each field, so each field is shown to set the mark on its own.
        dm->AvaliacaoAlterada = false;
        TTable* t = dm->pTableVO2Resultados;
        t->Edit();
        // Setting the field is enough to mark the evaluation. The Cancel afterwards does not undo
        // the mark.
        t->FieldByName(QString::fromLatin1(field))->SetAsString(QStringLiteral("7"));
        EXPECT_TRUE(dm->AvaliacaoAlterada);
        t->Cancel();
    }
    dm->AvaliacaoAlterada = false;
    TTable* c = dm->pTableComposicoes;
    c->Edit();
    // DiferencaDoPesoIdeal follows PesoIdeal: 72.5 − 80 (the body weight written in
    // openWithOneEvaluation) = −7.5.
    c->FieldByName(QStringLiteral("PesoIdeal"))->SetAsFloat(72.5);
    EXPECT_DOUBLE_EQ(c->FieldByName(QStringLiteral("DiferencaDoPesoIdeal"))->AsFloat(), -7.5);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    c->Post();

    TTable* p = dm->pTableConfigPerimetros;
    // Two configuration rows are posted, so there is a row to move to.
    for (int ordem : {1, 2}) {
        p->Insert();
        p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Perímetro %1").arg(ordem));
        p->FieldByName(QStringLiteral("Ordem"))->SetAsInteger(ordem);
        p->Post();
    }
    // Reset after the posts, so only the move below can set it.
    dm->ConfigPerimetrosAlterada = false;
    p->First();
    // Moving from one row to the next, without editing, marks the configuration as changed.
    p->Next();
    EXPECT_TRUE(dm->ConfigPerimetrosAlterada);
}

} // namespace
