// The evaluated-person dialog driven headless by its components' names, on the data module over a
// real database in a temporary folder: search, register, required fields, duplicates, deleting
// persons and evaluations, and the results that tell the main window what to do.
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "frmAvaliado.h"

#include "DBComboBox.h"
#include "DBEdit.h"
#include "SqlDireto.h"

#include <QDir>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString kAvaliacaoFisica = QStringLiteral("Avaliação Física");
const QString kNascimentoFuturo = QStringLiteral("A data de nascimento não pode ser posterior à data de hoje.");

class AvaliadoTest : public ModuloDeDados
{
protected:
    // The base fixture's SetUp must run first so that pDataModule exists. AbreTabelas must run
    // before the table pointers are taken, because they are read from the opened data module.
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        pDataModule->AbreTabelas();
        // These pointers are borrowed from the data module and never deleted here. They go stale
        // whenever pDataModule is replaced, which is why the restart test assigns them again.
        avaliados = pDataModule->pTableAvaliados;
        exames = pDataModule->pTableExames;
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base teardown, while the data module it works on
        // still exists. Its closing acts on the data module's tables, as
        // ClosingHandsTheTablesBackAsFound shows.
        form.reset();
        ModuloDeDados::TearDown();
    }

    // Appends a person through the shared persons table, so the cursor ends on the new row and a
    // following exame() attaches to it. Pass QString() as sex to store a person with none, as
    // OpenAndNewEvaluationCloseWithTheirResults does.
    int pessoa(const QString& nome, const QDate& nascimento, const QString& matricula, const QString& sexo = QStringLiteral("Masculino"))
    {
        // Post-increment takes the number the dialog would have used next. If the counter is 5,
        // the person gets ID 5 and the counter becomes 6, so later dialog registrations cannot
        // collide with it.
        const int id = pDataModule->ProximoIDAvaliado++;
        avaliados->Append();
        avaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        avaliados->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        avaliados->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(nascimento);
        avaliados->FieldByName(QStringLiteral("Matricula"))->SetAsString(matricula);
        avaliados->FieldByName(QStringLiteral("Sexo"))->SetAsString(sexo);
        avaliados->Post();
        return id;
    }
    // An exam row of the current person (any type; the evaluations table shows only one).
    void exame(int numero, const QString& tipo = kAvaliacaoFisica)
    {
        // A separate table on the same file writes the row whatever type it has. The shared exams
        // table shows only one type, as seen when 203 of another type is left out of its count,
        // and this way its cursor is not moved.
        TTable t;
        t.SetDatabase(pDataModule->pDatabaseKelvano);
        t.SetTableName(exames->TableName());
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(numero);
        t.FieldByName(QStringLiteral("TipoExame"))->SetAsString(tipo);
        // Precondition: the person the exam belongs to must be current in the shared persons
        // table, so call this right after pessoa() or after locating that person.
        t.FieldByName(QStringLiteral("NumeroPaciente"))->SetAsInteger(avaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        // The day is kept within 1 to 28, so any exam number gives a valid May date. For example,
        // 101 % 28 = 17, which gives 18 May 2024.
        t.FieldByName(QStringLiteral("Data"))->SetAsDate(QDate(2024, 5, numero % 28 + 1));
        t.Post();
        t.Close();
        // Without Refresh the shared table would not see the new row, and the RecordCount
        // assertions that follow exame() calls would count too few.
        exames->Refresh();
    }
    // Counts what is actually stored in the file, through a fresh unfiltered table. A pending
    // insert or edit in the shared tables is not counted, and filtered-out exams are.
    int contaLinhas(const QString& tabela)
    {
        TTable t;
        t.SetDatabase(pDataModule->pDatabaseKelvano);
        t.SetTableName(tabela);
        t.Open();
        const int n = t.RecordCount();
        t.Close();
        return n;
    }
    void sql(const QString& texto)
    {
        // Runs SQL straight on the database in the test folder. PeriodizationPrescriptions closes
        // the data module's database around it and reopens the tables afterwards.
        SqlDireto(folder, texto);
    }

    TpFrmAvaliado* abre(bool dados = false)
    {
        // The assignment replaces and destroys any dialog still held, so a test can open the
        // dialog several times in a row.
        form = std::make_unique<TpFrmAvaliado>();
        form->MostraPaginaDeDados(dados);
        // With dados the dialog starts a new person, as the main window's New does. This already
        // uses up a number from ProximoIDAvaliado, as
        // RegisterSavesThePersonAndKeepsTheNumberUsedUp checks.
        if (dados)
            form->IncluiAvaliado();
        form->show();
        return form.get();
    }
    template<typename T> T* achar(const char* nome)
    {
        // Widgets are found by their object names. A missing name records a failure carrying that
        // name but still returns nullptr to the caller.
        T* w = form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void clica(const char* botao) { QTest::mouseClick(achar<QPushButton>(botao), Qt::LeftButton); }
    static void digita(QWidget* w, const QString& texto)
    {
        // Each character is sent as a key event carrying its text, so the widget processes it as
        // typed input rather than as setText. For example, "05031990" typed into the date field
        // shows as 05/03/1990.
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Fills the "Dados" page as a user would.
    void preenche(const QString& nome, const QString& data, const QString& matricula, int sexo = 0)
    {
        auto* n = achar<QLineEdit>("pDBEditAvaliadoNome");
        n->setFocus();
        digita(n, nome);
        auto* d = achar<QLineEdit>("pDBEditDataNascimento");
        d->setFocus();
        // Typing starts at the first position of the date field, so eight digits fill day, month
        // and year in order.
        d->setCursorPosition(0);
        digita(d, data);
        auto* m = achar<QLineEdit>("pDBEditMatricula");
        m->setFocus();
        digita(m, matricula);
        if (sexo >= 0)
            achar<TDBComboBox>("pDBComboBoxSexo")->setCurrentIndex(sexo);
    }
    // Reads the shared table's current row, not any widget, so assertions check where the dialog
    // left the cursor.
    QString nomeAtual() const { return avaliados->FieldByName(QStringLiteral("Nome"))->AsString(); }

    TTable* avaliados = nullptr;
    TTable* exames = nullptr;
    // Owns the dialog under test. Resetting it ends the dialog, and TearDown does this before the
    // data module goes.
    std::unique_ptr<TpFrmAvaliado> form;
};

TEST_F(AvaliadoTest, EmptyRegisterShowsNoDataPageAndDisablesThePersonCommands)
{
    // With no persons stored, the dialog must hide the data page and disable every command that
    // needs a current person.
    abre();
    auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
    EXPECT_FALSE(paginas->isTabVisible(paginas->indexOf(achar<QWidget>("pTabSheetDadosAvaliado"))));
    EXPECT_FALSE(achar<QPushButton>("pBotaoDeletarAvaliado")->isEnabled());
    EXPECT_FALSE(achar<QPushButton>("pBotaoNovaAvaliacao")->isEnabled());
    EXPECT_FALSE(achar<QWidget>("pDBGridSelecaoAvaliado")->isEnabled());
    EXPECT_FALSE(achar<QPushButton>("pBotaoSelecionarAvaliacao")->isEnabled());
}

TEST_F(AvaliadoTest, SearchFindsTheFirstNameBeginningWithTheTextInAnyCase)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("1"));
    pessoa(QStringLiteral("Mário Lima"), QDate(1985, 3, 2), QStringLiteral("2"));
    pessoa(QStringLiteral("MARIA Silva"), QDate(1980, 2, 1), QStringLiteral("3"));
    pessoa(QStringLiteral("Maria Silva"), QDate(1970, 2, 1), QStringLiteral("4"));
    pessoa(QStringLiteral("Zeca"), QDate(1970, 2, 1), QStringLiteral("5"));
    abre();
    auto* busca = achar<QLineEdit>("pEditAvaliado");
    busca->setFocus();
    // The search box starts with the current person's name, as
    // AvaliadoAtivoAlwaysNamesTheCurrentPerson checks, so it is cleared before typing.
    busca->clear();
    // Five persons, two of them "Maria Silva" differing only in case and birth date, with the same
    // prefix reached by different spellings.
    const struct
    {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        {"m", "Maria Silva"},      // by name, then by birth date: the 1970 Maria is first
        {"ma", "Maria Silva"},
        {"MARI", "Maria Silva"},
        {"mário", "Mário Lima"},   // accents count, case does not
        {"mx", "Maria Silva"},     // nothing begins with "mx": the selection stays on "m"
        {"z", "Zeca"},
        {"ANA", "Ana Souza"},
    };
    // The box is cleared before each case, and the characters arrive one by one. For "mx", "m"
    // first finds Maria and "mx" then finds nothing, which leaves the cursor on her.
    for (const auto& c : casos) {
        busca->clear();
        digita(busca, QString::fromUtf8(c.digitado));
        EXPECT_EQ(nomeAtual().toStdString(), c.esperado) << c.digitado;
    }
    // The 1970 "Maria Silva" sorts before the 1980 "MARIA Silva" by birth date.
    busca->clear();
    // "maria s" matches both Marias whatever the case. The expected 1970 birth date shows that the
    // found row is the one sorting first by birth date.
    digita(busca, QStringLiteral("maria s"));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate(), QDate(1970, 2, 1));
}

TEST_F(AvaliadoTest, RegisterSavesThePersonAndKeepsTheNumberUsedUp)
{
    MessageRecorder mensagens;
    // Captured before opening, because opening with the data page already takes this number for
    // the new person.
    const int primeiro = pDataModule->ProximoIDAvaliado;
    abre(true);
    EXPECT_EQ(pDataModule->ProximoIDAvaliado, primeiro + 1);
    preenche(QStringLiteral("João da Silva"), QStringLiteral("05031990"), QStringLiteral("A-17"));
    EXPECT_TRUE(achar<QPushButton>("pBotaoSalvar")->isEnabled());
    clica("pBotaoSalvar");
    // On failure the last message text is printed, so an unexpected refusal shows its reason.
    EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    EXPECT_EQ(nomeAtual(), QStringLiteral("João da Silva"));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate(), QDate(1990, 3, 5));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Sexo"))->AsString(), QStringLiteral("Masculino"));
    // The saved person keeps the number taken when the dialog opened, not a fresh one taken at
    // save time.
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("ID"))->AsInteger(), primeiro);
    // After a successful save nothing is pending, so Salvar is disabled and Ok becomes available.
    EXPECT_FALSE(achar<QPushButton>("pBotaoSalvar")->isEnabled());
    EXPECT_TRUE(achar<QPushButton>("pBotaoOk")->isEnabled());
    clica("pBotaoOk");
    // Ok closes the dialog with result 1, and Cancel closes it with 2 below.
    EXPECT_EQ(form->result(), 1);

    // A new person cancelled does not give its number back.
    abre(true);
    clica("pBotaoCancelar");
    EXPECT_EQ(form->result(), 2);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    EXPECT_EQ(pDataModule->ProximoIDAvaliado, primeiro + 2);
}

TEST_F(AvaliadoTest, PersonsRegisteredInTheDialogAreThereAfterARestart)
{
    MessageRecorder mensagens;
    const struct
    {
        QString nome, data, matricula;
        int sexo;
    } pessoas[] = {
        {QStringLiteral("José da Conceição"), QStringLiteral("15051980"), QStringLiteral("101"), 0},
        {QStringLiteral("Maria Souza"), QStringLiteral("02031992"), QStringLiteral("102"), 1},
        {QStringLiteral("Carlos Pereira"), QStringLiteral("10102000"), QStringLiteral("103"), 0},
    };
    // As a user does: New from the main window for the first, "Novo Avaliado" for the others.
    abre(true);
    auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
    for (const auto& p : pessoas) {
        SCOPED_TRACE(p.nome.toStdString());
        // Compares addresses to pick the first element, which uses the new person the dialog
        // already opened with.
        if (&p != &pessoas[0]) {
            // The "Novo Avaliado" command is reached from the selection page, so the test goes
            // there first.
            paginas->setCurrentWidget(achar<QWidget>("pTabSheetSelecaoAvaliado"));
            clica("pBotaoNovoAvaliado");
        }
        preenche(p.nome, p.data, p.matricula, p.sexo);
        clica("pBotaoSalvar");
        // ASSERT stops the loop at the first refusal, since later persons would be registered on a
        // dialog in an unexpected state.
        ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    }
    clica("pBotaoOk");
    EXPECT_EQ(form->result(), 1);
    // The dialog is destroyed before the data module it uses is deleted.
    form.reset();

    // The program ends and starts again on the same folder.
    delete pDataModule;
    // A fresh data module on the same folder plays the part of a new run. Only what reached the
    // files can be found after this.
    pDataModule = new TpDataModule();
    pDataModule->AbreTabelas();
    avaliados = pDataModule->pTableAvaliados;
    exames = pDataModule->pTableExames;
    ASSERT_EQ(avaliados->RecordCount(), 3);
    QSet<int> ids;
    for (const auto& p : pessoas) {
        ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {p.nome})) << p.nome.toStdString();
        EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Matricula"))->AsString(), p.matricula);
        EXPECT_EQ(avaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate(),
                  QDate::fromString(p.data, QStringLiteral("ddMMyyyy")));
        ids.insert(avaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
    }
    EXPECT_EQ(ids.size(), 3);
    // The counter is restored above every stored ID, so the next new person gets an unused number.
    EXPECT_GT(pDataModule->ProximoIDAvaliado, *std::max_element(ids.begin(), ids.end()));

    // The search finds each by part of its name typed in lower case, accents included.
    abre();
    auto* busca = achar<QLineEdit>("pEditAvaliado");
    busca->setFocus();
    const struct
    {
        QString digitado;
        QString esperado;
    } buscas[] = {
        {QStringLiteral("josé da c"), QStringLiteral("José da Conceição")},
        {QStringLiteral("mar"), QStringLiteral("Maria Souza")},
        {QStringLiteral("carlos p"), QStringLiteral("Carlos Pereira")},
    };
    for (const auto& b : buscas) {
        busca->clear();
        digita(busca, b.digitado);
        EXPECT_EQ(nomeAtual(), b.esperado) << b.digitado.toStdString();
    }
}

TEST_F(AvaliadoTest, BadInputGetsItsMessageAndStoresNothing)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    // One message serves every required field: a missing name, date, sex or registration all give
    // this text.
    const QString obrigatorios = QStringLiteral("São de preenchimento obrigatório os seguintes campos:\nnome, data de nascimento, sexo e matrícula.");
    const struct
    {
        const char* caso;
        QString nome, data, matricula;
        int sexo;
        QString mensagem;
    } casos[] = {
        {"empty name", QString(), QStringLiteral("01011990"), QStringLiteral("9"), 0, obrigatorios},
        {"blank name", QStringLiteral("   "), QStringLiteral("01011990"), QStringLiteral("9"), 0, obrigatorios},
        {"no date", QStringLiteral("Bia"), QString(), QStringLiteral("9"), 0, obrigatorios},
        {"no sex", QStringLiteral("Bia"), QStringLiteral("01011990"), QStringLiteral("9"), -1, obrigatorios},
        {"no registration", QStringLiteral("Bia"), QStringLiteral("01011990"), QString(), 0, obrigatorios},
        {"date that does not exist", QStringLiteral("Bia"), QStringLiteral("31022000"), QStringLiteral("9"), 0,
         QStringLiteral("31/02/2000 não é uma data válida!\n\nUse a tecla 'ESC' para desfazer as alterações.")},
        {"registration of another person", QStringLiteral("Bia"), QStringLiteral("01011990"), QStringLiteral("x1"), 0,
         QStringLiteral("Matrícula já existe! Informe outra.")},
        {"same name and birth date", QStringLiteral("Ana Souza"), QStringLiteral("01011990"), QStringLiteral("77"), 0,
         QStringLiteral("Este avaliado já existe.\n\nÉ impossível cadastrá-lo novamente!")},
        {"birth date after today", QStringLiteral("Bia"), QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy")),
         QStringLiteral("9"), 0, kNascimentoFuturo},
    };
    // Each case uses its own recorder and a new dialog started as a new person, so messages and
    // state from one case do not reach the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder mensagens;
        abre(true);
        preenche(c.nome, c.data, c.matricula, c.sexo);
        clica("pBotaoSalvar");
        // More than one message may appear. The first one is the one the case is about.
        ASSERT_GE(mensagens.count(), 1);
        EXPECT_EQ(mensagens.records().first().text, c.mensagem);
        // Still inserting, nothing stored, the earlier person intact.
        EXPECT_EQ(avaliados->State(), TDataSetState::dsInsert);
        EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
        // Cancel discards the pending insert. The stored person is then checked for being left
        // untouched.
        clica("pBotaoCancelar");
        EXPECT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Ana Souza")}));
        EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Matricula"))->AsString(), QStringLiteral("X1"));
    }
}

TEST_F(AvaliadoTest, ABirthDateAfterTodayIsRefusedKeepingWhatWasTypedAndTodayIsAccepted)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    const QDate hoje = QDate::currentDate();
    // Reads the stored rows straight from the file, one string per row with fields joined by "|"
    // and dates in ISO form, as the final expectation shows.
    const auto gravadas = [this] {
        return SqlConsulta(folder, QStringLiteral("SELECT Nome, DataNascimento, Matricula FROM Avaliados ORDER BY ID"));
    };
    const QStringList antes = gravadas();
    // Every way the data page saves, for a person being registered (whose Ok waits for the
    // first save) and for one being edited.
    const struct
    {
        const char* caso;
        QDate nascimento;
        const char* botao;
        bool nova;
    } futuras[] = {
        {"tomorrow, Salvar, new person", hoje.addDays(1), "pBotaoSalvar", true},
        {"next year, New evaluation, new person", hoje.addYears(1), "pBotaoNovoExame", true},
        {"tomorrow, Salvar, registered person", hoje.addDays(1), "pBotaoSalvar", false},
        {"next year, Ok, registered person", hoje.addYears(1), "pBotaoOk", false},
        {"next year, New evaluation, registered person", hoje.addYears(1), "pBotaoNovoExame", false},
    };
    for (const auto& c : futuras) {
        SCOPED_TRACE(c.caso);
        MessageRecorder mensagens;
        // A registered person is edited by opening the selection page and switching to the data
        // page. With Ana the only person, she is the current one.
        abre(c.nova);
        if (c.nova) {
            preenche(QStringLiteral("Bia Lima"), c.nascimento.toString(QStringLiteral("ddMMyyyy")), QStringLiteral("B2"));
        } else {
            // Showing the data page puts the current person into edit, as
            // ResaveOfAnUntouchedRegistrationAndTheSamePersonPass asserts, so typing changes her
            // record.
            achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
            auto* d = achar<QLineEdit>("pDBEditDataNascimento");
            d->setFocus();
            d->setCursorPosition(0);
            digita(d, c.nascimento.toString(QStringLiteral("ddMMyyyy")));
        }
        // Kept so the test can check that the refusal leaves the typed text in the field
        // unchanged.
        const QString digitada = achar<QLineEdit>("pDBEditDataNascimento")->text();
        clica(c.botao);
        // Exactly one message is expected on every save path, whether it is Salvar, Ok or New
        // evaluation.
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, kNascimentoFuturo);
        // The dialog stays with everything typed, and nothing reached the file.
        EXPECT_TRUE(form->isVisible());
        // The dialog neither closes nor sets a result, so the user can correct the date.
        EXPECT_EQ(form->result(), mrNone);
        EXPECT_EQ(achar<QLineEdit>("pDBEditDataNascimento")->text(), digitada);
        EXPECT_EQ(digitada, c.nascimento.toString(QStringLiteral("dd/MM/yyyy")));
        if (c.nova)
            EXPECT_EQ(achar<QLineEdit>("pDBEditAvaliadoNome")->text(), QStringLiteral("Bia Lima"));
        // Nothing reaches the file, either at the refused save or after Cancel discards the edit.
        EXPECT_EQ(gravadas(), antes);
        clica("pBotaoCancelar");
        EXPECT_EQ(gravadas(), antes);
    }

    // Today is a birth date like any other.
    MessageRecorder mensagens;
    abre(true);
    preenche(QStringLiteral("Caio Nunes"), hoje.toString(QStringLiteral("ddMMyyyy")), QStringLiteral("C3"));
    clica("pBotaoSalvar");
    EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");
    // A birth date of today is stored as a new row after Ana, with its date in ISO form.
    EXPECT_EQ(gravadas(), antes + QStringList{QStringLiteral("Caio Nunes|%1|C3").arg(hoje.toString(Qt::ISODate))});
}

TEST_F(AvaliadoTest, ABirthDateAfterTodayIsRefusedByTheTableWhoeverWritesIt)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    avaliados->Edit();
    TField* nascimento = avaliados->FieldByName(QStringLiteral("DataNascimento"));
    try {
        // The refusal comes from the table field itself, so it applies to any code writing the
        // field, not only to the dialog.
        nascimento->SetAsDate(QDate::currentDate().addDays(1));
        ADD_FAILURE() << "a birth date after today was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), kNascimentoFuturo);
    }
    // The refused value is not kept; the field still holds the earlier date.
    EXPECT_EQ(nascimento->AsDate(), QDate(1990, 1, 1));
    // Today is accepted by the same field, and after Post it is found in the file in ISO form.
    nascimento->SetAsDate(QDate::currentDate());
    avaliados->Post();
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT DataNascimento FROM Avaliados")),
              QStringList{QDate::currentDate().toString(Qt::ISODate)});
}

TEST_F(AvaliadoTest, OkWithAnEditThatClashesClosesAndKeepsBothPersons)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    pessoa(QStringLiteral("Bia Lima"), QDate(1991, 2, 3), QStringLiteral("X2"));
    abre();
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Bia Lima")}));
    achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
    // Bia renamed and re-dated into Ana: the name and birth date index refuses it.
    auto* n = achar<QLineEdit>("pDBEditAvaliadoNome");
    n->setFocus();
    // Selecting everything first makes the typed text replace the whole name.
    n->selectAll();
    // Lower case is enough to clash with "Ana Souza", so the duplicate check on name and birth
    // date ignores case.
    digita(n, QStringLiteral("ana souza"));
    auto* d = achar<QLineEdit>("pDBEditDataNascimento");
    d->setFocus();
    d->setCursorPosition(0);
    digita(d, QStringLiteral("01011990"));
    MessageRecorder mensagens;
    clica("pBotaoOk");
    // A single message is expected: the duplicate refusal.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Este avaliado já existe.\n\nÉ impossível cadastrá-lo novamente!"));
    // Even so, Ok closes the dialog with its usual result 1.
    EXPECT_EQ(form->result(), 1);
    form.reset();
    // After closing, the refused edit is gone: the table is back in browse and both rows are
    // stored as before.
    EXPECT_EQ(avaliados->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 2);
    avaliados->Refresh();
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Bia Lima")}));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate(), QDate(1991, 2, 3));
}

TEST_F(AvaliadoTest, ResaveOfAnUntouchedRegistrationAndTheSamePersonPass)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    MessageRecorder mensagens;
    abre();
    achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
    ASSERT_EQ(avaliados->State(), TDataSetState::dsEdit);
    auto* cidade = achar<QLineEdit>("pDBEditCidade");
    cidade->setFocus();
    // An unrelated change, so there is something to save besides the retyped registration.
    digita(cidade, QStringLiteral("Recife"));
    // The registration typed again, in another case, by the same person: accepted.
    auto* m = achar<QLineEdit>("pDBEditMatricula");
    m->setFocus();
    m->selectAll();
    // The person's own registration retyped. The duplicate check must not count the person's own
    // row as another person.
    digita(m, QStringLiteral("X1"));
    clica("pBotaoSalvar");
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    avaliados->Refresh();
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Cidade"))->AsString(), QStringLiteral("Recife"));
}

TEST_F(AvaliadoTest, TheSamePersonsRegistrationPassesWhateverWayTheBirthDateIsTyped)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    pessoa(QStringLiteral("Bia Lima"), QDate(1991, 2, 3), QStringLiteral("X2"));
    abre();
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Ana Souza")}));
    achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
    // The same birth date with a two-digit year, and the registration typed again.
    auto* d = achar<QLineEdit>("pDBEditDataNascimento");
    d->setFocus();
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Delete);
    d->setCursorPosition(0);
    // "010190" with a two-digit year must be read as 1 January 1990, Ana's own stored date, so she
    // is not taken for another person.
    digita(d, QStringLiteral("010190"));
    auto* m = achar<QLineEdit>("pDBEditMatricula");
    m->setFocus();
    m->selectAll();
    digita(m, QStringLiteral("x1"));
    MessageRecorder mensagens;
    clica("pBotaoSalvar");
    ASSERT_EQ(mensagens.count(), 0) << mensagens.last().text.toStdString();
    avaliados->Refresh();
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Ana Souza")}));
    // The registration is stored exactly as typed, lower case included, while still counting as
    // Ana's own.
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Matricula"))->AsString(), QStringLiteral("x1"));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("DataNascimento"))->AsDate(), QDate(1990, 1, 1));

    // Bia with Ana's registration: another person, whatever her birth date.
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Bia Lima")}));
    // Leaving the data page and showing it again starts editing Bia, who became current through
    // the Locate.
    achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetSelecaoAvaliado"));
    achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
    m = achar<QLineEdit>("pDBEditMatricula");
    m->setFocus();
    m->selectAll();
    digita(m, QStringLiteral("X1"));
    clica("pBotaoSalvar");
    // The recorder was created before Ana's save and recorded nothing then, so its first message
    // is Bia's refusal.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Matrícula já existe! Informe outra."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    // The flags are compared as unsigned because the recorder stores them that way.
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK | MB_ICONINFORMATION));
}

TEST_F(AvaliadoTest, LeavingChangedDataAsksWhetherToSave)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    abre();
    auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
    auto* dados = achar<QWidget>("pTabSheetDadosAvaliado");
    auto* abrir = achar<QWidget>("pTabSheetSelecaoAvaliado");
    paginas->setCurrentWidget(dados);
    auto* cidade = achar<QLineEdit>("pDBEditCidade");
    cidade->setFocus();
    digita(cidade, QStringLiteral("Olinda"));
    {
        // The recorder answers the save question with Cancel.
        MessageRecorder mensagens({mrCancel});
        paginas->setCurrentWidget(abrir);
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção!"));
        EXPECT_EQ(mensagens.last().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        // Cancel keeps the data page and the pending change.
        EXPECT_EQ(paginas->currentWidget(), dados);
    }
    {
        // A Yes answer saves the change and lets the page switch go ahead.
        MessageRecorder mensagens({mrYes});
        paginas->setCurrentWidget(abrir);
        EXPECT_EQ(paginas->currentWidget(), abrir);
        // The table is back in browse with the typed city kept.
        EXPECT_EQ(avaliados->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Cidade"))->AsString(), QStringLiteral("Olinda"));
    }
}

TEST_F(AvaliadoTest, DeletingAPersonDeletesItsEvaluationsTogether)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    pessoa(QStringLiteral("Bruno Lima"), QDate(1991, 1, 1), QStringLiteral("12"));
    exame(101);
    exame(102);
    exame(103);
    ASSERT_EQ(exames->RecordCount(), 3);
    abre();
    // Bruno was appended last, so he is current, and the three exams are his.
    ASSERT_EQ(nomeAtual(), QStringLiteral("Bruno Lima"));
    {
        // No: nothing happens.
        MessageRecorder mensagens({mrNo});
        clica("pBotaoDeletarAvaliado");
        ASSERT_EQ(mensagens.count(), 1);
        // With evaluations present, the question names the person and asks about the evaluations
        // too.
        EXPECT_EQ(mensagens.last().text, QStringLiteral("Você está prestes a excluir o avaliado:\n\nBruno Lima\n\nDeseja excluir o avaliado e suas avaliações?"));
        // The question has Yes and No buttons, and the second button is the default.
        EXPECT_EQ(mensagens.last().flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 3);
    }
    MessageRecorder mensagens({mrYes});
    clica("pBotaoDeletarAvaliado");
    EXPECT_EQ(mensagens.count(), 1);
    // Yes deletes the person and all three evaluations. The cursor moves to the remaining person.
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 0);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    EXPECT_EQ(nomeAtual(), QStringLiteral("Ana Souza"));

    // The last person, without evaluations: a shorter question, then everything disabled.
    mensagens.answer(mrYes);
    clica("pBotaoDeletarAvaliado");
    // A person without evaluations gets the shorter question.
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Deseja excluir o avaliado:\n\nAna Souza?"));
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 0);
    // With no persons left, every person and evaluation command is disabled and the data page is
    // hidden again.
    for (const char* b : {"pBotaoDeletarAvaliado", "pBotaoDeletarAvaliacao", "pBotaoSelecionarAvaliacao", "pBotaoNovaAvaliacao"})
        EXPECT_FALSE(achar<QPushButton>(b)->isEnabled()) << b;
    auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
    EXPECT_FALSE(paginas->isTabVisible(paginas->indexOf(achar<QWidget>("pTabSheetDadosAvaliado"))));
}

TEST_F(AvaliadoTest, APersonWhoseRowCannotBeDeletedKeepsEveryEvaluation)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    exame(501);
    exame(502);
    exame(503);
    {
        // A flexibility row hangs off evaluation 502. It is checked afterwards for having outlived
        // the failed deletion.
        TTable flex;
        flex.SetDatabase(pDataModule->pDatabaseKelvano);
        flex.SetTableName(QStringLiteral("ExameFlexibilidade.db"));
        flex.Open();
        flex.Append();
        flex.FieldByName(QStringLiteral("NumExame"))->SetAsInteger(502);
        flex.FieldByName(QStringLiteral("Codigo"))->SetAsString(QStringLiteral("J1"));
        flex.Post();
        flex.Close();
    }
    abre();
    // The evaluations go first; the person's own row is then refused.
    avaliados->BeforeDelete = [](TDataSet*) { Abort(); };
    MessageRecorder mensagens({mrYes});
    clica("pBotaoDeletarAvaliado");
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    // All three evaluations and the flexibility row remain, so the evaluations' deletion does not
    // stand when the person's row fails.
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 3);
    EXPECT_EQ(contaLinhas(QStringLiteral("ExameFlexibilidade.db")), 1);
    EXPECT_EQ(exames->RecordCount(), 3);
    // The person still has evaluations, so their delete command stays enabled.
    EXPECT_TRUE(achar<QPushButton>("pBotaoDeletarAvaliacao")->isEnabled());
}

TEST_F(AvaliadoTest, APersonWithOtherExamsIsKeptAndTheListIsAsBefore)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    exame(201);
    exame(202);
    exame(203, QStringLiteral("Teste de Esforço"));
    // The exam of another type is stored but not shown by the shared table, so it counts 2 of the
    // 3.
    ASSERT_EQ(exames->RecordCount(), 2);
    // The cursor is put on the last shown exam, 202, so the test can check that it is restored.
    exames->Last();
    abre();
    MessageRecorder mensagens;
    clica("pBotaoDeletarAvaliado");
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("iNUSK Kelvano"));
    // A person with exams of another type is not deleted, and the user gets an OK-only warning.
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 3);
    // The shared exams table is left filtered as before, with the same count and the cursor back
    // on 202.
    EXPECT_TRUE(exames->Filtered());
    EXPECT_EQ(exames->RecordCount(), 2);
    EXPECT_EQ(exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 202);
}

TEST_F(AvaliadoTest, PeriodizationPrescriptionsKeepThePersonWhenTheTableExists)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("123"));
    pessoa(QStringLiteral("Bia Souza"), QDate(1990, 1, 1), QStringLiteral("abc"));
    pessoa(QStringLiteral("Caio Souza"), QDate(1990, 1, 1), QStringLiteral("124"));
    // The database is closed while the table is created by direct SQL, then reopened and its
    // tables opened again.
    pDataModule->pDatabaseKelvano->Close();
    // IDSUBJECT 123 matches Ana's registration "123", not any person's ID.
    sql(QStringLiteral("CREATE TABLE PRESCRIPTIONS (ID INTEGER, IDSUBJECT INTEGER); INSERT INTO PRESCRIPTIONS VALUES (1, 123);"));
    pDataModule->pDatabaseKelvano->Open();
    pDataModule->AbreTabelas();
    abre();
    const struct
    {
        const char* nome;
        bool apagado;
    } casos[] = {{"Ana Souza", false}, {"Bia Souza", true}, {"Caio Souza", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QString::fromLatin1(c.nome)}));
        MessageRecorder mensagens({mrYes});
        clica("pBotaoDeletarAvaliado");
        ASSERT_EQ(mensagens.count(), 1);
        if (!c.apagado) {
            EXPECT_EQ(mensagens.last().text, QStringLiteral("Este avaliado tem avaliações na Periodização. Não pode ser deletado."));
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro"));
        }
        // Locate succeeds only for a person who was kept.
        EXPECT_EQ(avaliados->Locate(QStringLiteral("Nome"), {QString::fromLatin1(c.nome)}), !c.apagado);
    }
}

TEST_F(AvaliadoTest, DeletingAnEvaluationAsksAndDeletesOnlyIt)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    exame(301);
    exame(302);
    abre();
    // The first evaluation, 301, is made current so that its number appears in the question.
    exames->First();
    {
        MessageRecorder mensagens({mrNo});
        clica("pBotaoDeletarAvaliacao");
        EXPECT_EQ(mensagens.last().text, QStringLiteral("Deseja excluir a avaliação: 301 ?"));
        EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 2);
    }
    // Two queued Yes answers, one for each deletion that follows.
    MessageRecorder mensagens({mrYes, mrYes});
    clica("pBotaoDeletarAvaliacao");
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 1);
    // One evaluation is left, so the command stays enabled.
    EXPECT_TRUE(achar<QPushButton>("pBotaoDeletarAvaliacao")->isEnabled());
    clica("pBotaoDeletarAvaliacao");
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 0);
    // With no evaluations left, deleting and opening evaluations are both disabled.
    EXPECT_FALSE(achar<QPushButton>("pBotaoDeletarAvaliacao")->isEnabled());
    EXPECT_FALSE(achar<QPushButton>("pBotaoSelecionarAvaliacao")->isEnabled());
}

TEST_F(AvaliadoTest, OpenAndNewEvaluationCloseWithTheirResults)
{
    // Ana is stored without a sex. Bruno, appended last, is current and gets exam 401.
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"), QString());
    pessoa(QStringLiteral("Bruno Lima"), QDate(1991, 1, 1), QStringLiteral("X2"));
    exame(401);
    abre();
    clica("pBotaoSelecionarAvaliacao");
    EXPECT_EQ(form->result(), TpFrmAvaliado::mrAbrirAvaliacao);
    // Opening an evaluation leaves the exams cursor on the one to open.
    EXPECT_EQ(exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(), 401);

    abre();
    clica("pBotaoNovaAvaliacao");
    EXPECT_EQ(form->result(), TpFrmAvaliado::mrNovaAvaliacao);

    // Without a sex no evaluation can be made for the person.
    abre();
    ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QStringLiteral("Ana Souza")}));
    MessageRecorder mensagens;
    clica("pBotaoNovaAvaliacao");
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Favor informar o sexo do avaliado."));
    // The missing sex blocks the new evaluation, and the dialog stays open without a result.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AvaliadoTest, ClosingHandsTheTablesBackAsFound)
{
    bool chamado = false;
    // Installed before the dialog opens. If it still fires after closing, the dialog has left the
    // table's handler as it found it.
    avaliados->AfterScroll = [&](TDataSet*) { chamado = true; };
    abre();
    // While the dialog is open, the data table's controls are disabled. Cancel must enable them
    // again.
    EXPECT_TRUE(pDataModule->pTableDados->ControlsDisabled());
    clica("pBotaoCancelar");
    EXPECT_FALSE(pDataModule->pTableDados->ControlsDisabled());
    avaliados->First();
    EXPECT_TRUE(chamado);
}

// ---------------------------------------------------------------------------------------------
// Two languages

TEST_F(AvaliadoTest, APersonSavedInOneLanguageOpensAndSavesInTheOther)
{
    const struct
    {
        const char* caso;
        QString gravado;  // as the other language's run stored it
        int idioma;       // of this run
        QString mostrado; // the sex box
        QString outro;    // the other item, stored when chosen
    } casos[] = {
        {"Portuguese person in English", QStringLiteral("Masculino"), 1, QStringLiteral("Male"), QStringLiteral("Female")},
        {"English person in Portuguese", QStringLiteral("Female"), 0, QStringLiteral("Feminino"), QStringLiteral("Masculino")},
        {"Portuguese person in Portuguese", QStringLiteral("Feminino"), 0, QStringLiteral("Feminino"), QStringLiteral("Masculino")},
        {"English person in English", QStringLiteral("Male"), 1, QStringLiteral("Male"), QStringLiteral("Female")},
    };
    // n gives each case a distinct name, birth day and registration, so no case clashes with an
    // earlier one's person.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each person is stored with language 0 active, then shown in the case's language. The
        // stored word may be in either language.
        pDataModule->pIvDictionary->SetActiveLanguage(0);
        const QString nome = QStringLiteral("Pessoa %1").arg(++n);
        pessoa(nome, QDate(1980, 1, n), QStringLiteral("M%1").arg(n), c.gravado);
        pDataModule->pIvDictionary->SetActiveLanguage(c.idioma);
        abre();
        ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {nome}));
        achar<QTabWidget>("pPageControlAvaliado")->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
        auto* sexo = achar<TDBComboBox>("pDBComboBoxSexo");
        EXPECT_EQ(sexo->currentText(), c.mostrado);
        // Saved again with another change: accepted, and the stored word is left as it was.
        auto* cidade = achar<QLineEdit>("pDBEditCidade");
        cidade->setFocus();
        digita(cidade, QStringLiteral("Natal"));
        MessageRecorder mensagens;
        clica("pBotaoSalvar");
        EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");
        // A separate table reads the file, showing what was stored rather than what the dialog's
        // table holds.
        TTable leitura;
        leitura.SetDatabase(pDataModule->pDatabaseKelvano);
        leitura.SetTableName(avaliados->TableName());
        leitura.Open();
        ASSERT_TRUE(leitura.Locate(QStringLiteral("Nome"), {nome}));
        // Saving another change leaves the stored sex word untouched, even when it is in the other
        // language.
        EXPECT_EQ(leitura.FieldByName(QStringLiteral("Sexo"))->AsString(), c.gravado);
        EXPECT_EQ(leitura.FieldByName(QStringLiteral("Cidade"))->AsString(), QStringLiteral("Natal"));
        // The other sex chosen: the item's word in this run's language.
        sexo->setCurrentIndex(1 - sexo->currentIndex());
        // setCurrentIndex does not emit activated, which a user's choice does, so the signal is
        // emitted by hand.
        Q_EMIT sexo->activated(sexo->currentIndex());
        clica("pBotaoSalvar");
        EXPECT_EQ(mensagens.count(), 0);
        leitura.Refresh();
        ASSERT_TRUE(leitura.Locate(QStringLiteral("Nome"), {nome}));
        // Once a sex is chosen, the stored word is the chosen item's word in this run's language.
        EXPECT_EQ(leitura.FieldByName(QStringLiteral("Sexo"))->AsString(), c.outro);
        // Closes this case's dialog before the next case opens another.
        clica("pBotaoCancelar");
    }
}

TEST_F(AvaliadoTest, TheGridTitlesFollowTheLanguage)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    exame(11);
    const auto titulos = [&](const char* grade) {
        QStringList t;
        // The titles are read from each grid's model header, column by column.
        const QAbstractItemModel* m = achar<QTableView>(grade)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    pDataModule->pIvDictionary->SetActiveLanguage(1);
    abre();
    EXPECT_EQ(titulos("pDBGridSelecaoAvaliado"), (QStringList{QStringLiteral("Name"), QStringLiteral("Date of Birth")}));
    EXPECT_EQ(titulos("pDBGridAvaliacoes"), (QStringList{QStringLiteral("Number"), QStringLiteral("Date")}));
    // A change of language while the dialog is open.
    pDataModule->pIvDictionary->SetActiveLanguage(0);
    EXPECT_EQ(titulos("pDBGridSelecaoAvaliado"), (QStringList{QStringLiteral("Nome"), QStringLiteral("Data Nascimento")}));
    EXPECT_EQ(titulos("pDBGridAvaliacoes"), (QStringList{QStringLiteral("Número"), QStringLiteral("Data")}));
}

// Every title of both grids is written whole, in either language and after a change of it.
TEST_F(AvaliadoTest, TheGridTitlesAreNeverCutOff)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    exame(11);
    const auto confere = [&] {
        for (const char* nome : {"pDBGridSelecaoAvaliado", "pDBGridAvaliacoes"}) {
            auto* grade = achar<QTableView>(nome);
            QHeaderView* titulos = grade->horizontalHeader();
            // A column narrower than its header's size hint would cut off the title.
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                EXPECT_GE(grade->columnWidth(c), titulos->sectionSizeHint(c))
                    << nome << " " << grade->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    };
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        pDataModule->pIvDictionary->SetActiveLanguage(idioma);
        abre();
        confere();
        // The language is changed while the dialog is open, to check the widths after the
        // retitling.
        pDataModule->pIvDictionary->SetActiveLanguage(1 - idioma);
        confere();
        form.reset();
    }
    // The language is left at 0 when the test ends.
    pDataModule->pIvDictionary->SetActiveLanguage(0);
}

// ---------------------------------------------------------------------------------------------
// The current person

TEST_F(AvaliadoTest, AvaliadoAtivoAlwaysNamesTheCurrentPerson)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    pessoa(QStringLiteral("Bia Lima"), QDate(1991, 2, 3), QStringLiteral("X2"));
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        pDataModule->pIvDictionary->SetActiveLanguage(idioma);
        MessageRecorder mensagens;
        abre();
        auto* ativo = achar<QLineEdit>("pEditAvaliado");
        auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
        // The search box shows the current person's name from the start.
        EXPECT_EQ(ativo->text(), nomeAtual());
        // A person added.
        clica("pBotaoNovoAvaliado");
        // The idioma suffix keeps each loop's person distinct from those of the previous loop,
        // which are still stored.
        preenche(QStringLiteral("Carlos %1").arg(idioma), QStringLiteral("01011980"), QStringLiteral("C%1").arg(idioma));
        clica("pBotaoSalvar");
        // Returning to the selection page is where the box is checked after adding and after
        // renaming.
        paginas->setCurrentWidget(achar<QWidget>("pTabSheetSelecaoAvaliado"));
        EXPECT_EQ(nomeAtual(), QStringLiteral("Carlos %1").arg(idioma));
        EXPECT_EQ(ativo->text(), nomeAtual());
        // A person renamed.
        paginas->setCurrentWidget(achar<QWidget>("pTabSheetDadosAvaliado"));
        auto* n = achar<QLineEdit>("pDBEditAvaliadoNome");
        n->setFocus();
        n->selectAll();
        digita(n, QStringLiteral("Zeca %1").arg(idioma));
        clica("pBotaoSalvar");
        paginas->setCurrentWidget(achar<QWidget>("pTabSheetSelecaoAvaliado"));
        EXPECT_EQ(ativo->text(), QStringLiteral("Zeca %1").arg(idioma));
        // Moved to another one in the grid.
        achar<QWidget>("pDBGridSelecaoAvaliado")->setFocus();
        // A move made on the table, not by a click, must also update the box.
        avaliados->First();
        EXPECT_EQ(ativo->text(), nomeAtual());
        EXPECT_EQ(mensagens.count(), 0);
        clica("pBotaoCancelar");
    }
}

TEST_F(AvaliadoTest, MovingBetweenPersonsRefreshesTheEvaluationCommands)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    // The exam is added while Ana is current, so only she has an evaluation.
    exame(21);
    pessoa(QStringLiteral("Bia Lima"), QDate(1991, 2, 3), QStringLiteral("X2"));
    abre();
    achar<QWidget>("pDBGridSelecaoAvaliado")->setFocus();
    const struct
    {
        const char* nome;
        bool temAvaliacoes;
    } passos[] = {{"Ana Souza", true}, {"Bia Lima", false}, {"Ana Souza", true}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QString::fromLatin1(p.nome)}));
        for (const char* b : {"pBotaoSelecionarAvaliacao", "pBotaoDeletarAvaliacao"})
            EXPECT_EQ(achar<QPushButton>(b)->isEnabled(), p.temAvaliacoes) << b;
        EXPECT_EQ(achar<QWidget>("pDBGridAvaliacoes")->isEnabled(), p.temAvaliacoes);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands of the data page

TEST_F(AvaliadoTest, NovoAvaliadoDisablesOkAndHidesAbrirUntilSaved)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    abre();
    auto* paginas = achar<QTabWidget>("pPageControlAvaliado");
    // Reports whether the selection page's tab is shown.
    const auto abrirVisivel = [&] { return paginas->isTabVisible(paginas->indexOf(achar<QWidget>("pTabSheetSelecaoAvaliado"))); };
    EXPECT_TRUE(achar<QPushButton>("pBotaoOk")->isEnabled());
    EXPECT_TRUE(abrirVisivel());
    clica("pBotaoNovoAvaliado");
    EXPECT_EQ(avaliados->State(), TDataSetState::dsInsert);
    EXPECT_EQ(paginas->currentWidget(), achar<QWidget>("pTabSheetDadosAvaliado"));
    EXPECT_FALSE(achar<QPushButton>("pBotaoOk")->isEnabled());
    // While the new person is unsaved, Ok is disabled and the selection page is hidden.
    EXPECT_FALSE(abrirVisivel());
    EXPECT_TRUE(achar<QPushButton>("pBotaoSalvar")->isEnabled());
    MessageRecorder mensagens;
    preenche(QStringLiteral("Bia Lima"), QStringLiteral("03021991"), QStringLiteral("X2"));
    clica("pBotaoSalvar");
    ASSERT_EQ(mensagens.count(), 0);
    EXPECT_TRUE(achar<QPushButton>("pBotaoOk")->isEnabled());
    // The first successful save restores both.
    EXPECT_TRUE(abrirVisivel());
}

TEST_F(AvaliadoTest, NovaAvaliacaoOnTheDataPageSavesTheNewPersonFirst)
{
    MessageRecorder mensagens;
    abre(true);
    // Sex 1 is the second item, stored as "Feminino".
    preenche(QStringLiteral("Bia Lima"), QStringLiteral("03021991"), QStringLiteral("X2"), 1);
    // New evaluation on the data page must first save the new person.
    clica("pBotaoNovoExame");
    EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");
    EXPECT_EQ(form->result(), TpFrmAvaliado::mrNovaAvaliacao);
    // In the table, as the current person, for the evaluation the main window creates next.
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
    EXPECT_EQ(nomeAtual(), QStringLiteral("Bia Lima"));
    EXPECT_EQ(avaliados->FieldByName(QStringLiteral("Sexo"))->AsString(), QStringLiteral("Feminino"));
    // The person is stored, current and in browse, ready for the evaluation the main window
    // creates next.
    EXPECT_EQ(avaliados->State(), TDataSetState::dsBrowse);

    // A new person that does not pass the checks is not saved and no evaluation is asked for.
    abre(true);
    // No birth date, so the checks refuse the save.
    preenche(QStringLiteral("Caio"), QString(), QStringLiteral("X3"));
    clica("pBotaoNovoExame");
    // The recorder is shared with the first half, where it recorded nothing, so this single
    // message is the refusal.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 1);
}

// Pressed Enter on a real question: its default button.
void enterNaProximaPergunta()
{
    // A zero-delay timer runs once the modal question's own event loop starts, and presses Return
    // on that box. If no modal widget is active, it does nothing. It must be queued before the
    // click, because the click blocks until the question is answered.
    QTimer::singleShot(0, [] {
        if (QWidget* caixa = QApplication::activeModalWidget())
            QTest::keyClick(caixa, Qt::Key_Return);
    });
}

TEST_F(AvaliadoTest, EveryDeleteQuestionDefaultsToNo)
{
    pessoa(QStringLiteral("Ana Souza"), QDate(1990, 1, 1), QStringLiteral("X1"));
    pessoa(QStringLiteral("Bia Lima"), QDate(1991, 2, 3), QStringLiteral("X2"));
    // Added after Bia, so the evaluation is hers and Ana has none.
    exame(31);
    const struct
    {
        const char* caso;
        const char* pessoa;
        const char* botao;
    } casos[] = {
        {"a person with evaluations", "Bia Lima", "pBotaoDeletarAvaliado"},
        {"a person without evaluations", "Ana Souza", "pBotaoDeletarAvaliado"},
        {"an evaluation", "Bia Lima", "pBotaoDeletarAvaliacao"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abre();
        ASSERT_TRUE(avaliados->Locate(QStringLiteral("Nome"), {QString::fromLatin1(c.pessoa)}));
        {
            MessageRecorder mensagens;
            clica(c.botao);
            ASSERT_EQ(mensagens.count(), 1);
            // The flags, with the bits outside the mask dropped, must be Yes/No with the second
            // button as default.
            EXPECT_EQ(mensagens.last().flags & 0xF0F, unsigned(MB_YESNO | MB_DEFBUTTON2));
        }
        // The real question, answered with Enter: nothing is deleted.
        enterNaProximaPergunta();
        clica(c.botao);
        // Enter took the default No: both persons and the evaluation are still stored.
        EXPECT_EQ(contaLinhas(QStringLiteral("Avaliados.DB")), 2);
        EXPECT_EQ(contaLinhas(QStringLiteral("Avaliacoes.db")), 1);
    }
}

} // namespace
