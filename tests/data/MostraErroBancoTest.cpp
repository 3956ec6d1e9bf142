// The database error report on a real database in a temporary folder: what the window says, the
// log entry it leaves, the end of the program, an unwritable log, the repair and backup buttons
// and printing the whole report.
#include "ArquivosHostis.h"
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageRecorder.h"
#include "TempDir.h"
#include "frmMensagemErro.h"
#include "SqlDireto.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The advice block that closes every database error report; the tests expect it after the lines
// that are specific to each error, so a report's memo equals those lines plus this list.
const QStringList kConselhos = {
    QString(),
    QStringLiteral(" ************************************** ATENÇÃO **************************************"),
    QString(),
    QStringLiteral("Ocorreu um ERRO grave na base de Dados :"),
    QStringLiteral("Você tem as seguinte opções :"),
    QString(),
    QStringLiteral("1º - REPARAR TABELAS - Caso não resolva tente RESTAURAR BACKUP"),
    QString(),
    QStringLiteral("2º - RESTAURAR BACKUP - Você pode perder dados caso não tenha um backup recente (Faça backup diário)"),
};

// What one call of MostraErroBanco did, as seen from the message service.
struct Relato
{
    // Counted from the recorded messages whose dialog name is that of the report window, so
    // messages of other kinds do not add to it.
    int janelas = 0;             // error windows shown
    QString titulo;
    // Taken from the window's memo inside the responder, while the window is still up.
    QStringList linhas;          // the memo when the window was shown
    // Read inside the responder, so it tells whether the connection was already closed before the
    // user saw the window.
    bool conectadaAoMostrar = true;
    // Set when MostraErroBanco ends by throwing EAbort, which is caught in relata.
    bool abortou = false;        // the caller was made to unwind
    // Every message the service received during the call, in order, including the report window
    // itself.
    QList<MessageRecord> mensagens;
};

// Sets an environment variable for the lifetime of one object and then puts back exactly what was
// there before, so changing the data or home folder in one test does not leak into the next.
class ScopedEnv
{
public:
    // Whether the variable was set is stored apart from its old value because qgetenv gives an
    // empty array both for an unset variable and for one set to empty; name must outlive the
    // object, and the callers pass string literals.
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        // A variable that did not exist before is removed rather than set to empty, so later code
        // that checks whether it is set sees the same answer as before the test.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// The in-use message in the first language (index 0); the tests compare it word for word.
const QString kBaseEmUso =
    QStringLiteral("A base de dados está sendo usada por outra estação de trabalho.\nNada foi perdido. Tente novamente em alguns instantes.");

// Counts, and keeps from running, the requests to end that reach the application while it lives.
class PedidosDeFim : public QObject
{
public:
    // Queued meta-calls already waiting for qApp are dropped first, so only the requests made
    // while this object lives are counted.
    PedidosDeFim()
    {
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
        // Filtering on qApp sees every event sent to the application object before the application
        // handles it.
        qApp->installEventFilter(this);
    }
    ~PedidosDeFim() override { qApp->removeEventFilter(this); }
    // Posted meta-calls wait in the queue until the event loop runs; sending them here passes them
    // through the filter, so a request made just before this call is counted and is not lost.
    int contagem()
    {
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        return m_pedidos;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Any queued invocation on the application object, such as a queued quit, arrives as a
        // MetaCall event; it is counted and consumed so the test run keeps going.
        if (o == qApp && e->type() == QEvent::MetaCall) {
            ++m_pedidos;
            return true;
        }
        return false;
    }

private:
    int m_pedidos = 0;
};

class MostraErroBancoTest : public ::testing::Test
{
protected:
    // Each test gets its own database folder inside a temporary directory, and XDG_DATA_HOME
    // points inside it too, so the error log is written under the temporary directory (the log
    // test expects it below /data).
    void SetUp() override
    {
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", dir.path() + QStringLiteral("/data"));
    }
    void TearDown() override
    {
        // pDataModule is a global: it is deleted here so no test leaves its module, connection or
        // tables to the next.
        delete pDataModule;
        pDataModule = nullptr;
        // The alias and the folder of the programs are reset to empty so a later test does not
        // find the paths of this one.
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        TpFrmMensagemErro::SetPastaDosProgramas(QString());
        dataHome.reset();
        // The report asks the application to end; that request must not end the test run.
        QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    }
    // Only one module lives at a time because pDataModule is global; the old one is deleted before
    // the new one replaces it, and tests call this again for a fresh connection after a report
    // closed the previous one.
    TpDataModule* novoModulo()
    {
        delete pDataModule;
        pDataModule = new TpDataModule();
        return pDataModule;
    }
    QString log() const { return TpFrmMensagemErro::CaminhoDoLog(); }
    // A missing or unreadable file gives an empty list; one trailing newline is dropped so that,
    // for example, "a\nb\n" splits into {"a", "b"} with no empty last entry.
    static QStringList linhasDoArquivo(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    static bool eCabecalho(const QString& linha)
    {
        // An entry header is "=== " plus an ISO date and time to the second with Z or a numeric
        // offset, then " ===".
        static const QRegularExpression re(QStringLiteral("^=== (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)) ===$"));
        return re.match(linha).hasMatch();
    }

    // Reports e through the data module; inWindow runs while the window is on screen.
    Relato relata(const Exception& e, QObject* dataSet, const QString& arquivo, int linha,
                  const std::function<void(TpFrmMensagemErro*)>& inWindow = {})
    {
        // The responder answers the report window with Cancel, as the user closing it would; any
        // inWindow code runs before that answer, while the window is still on screen.
        Relato r;
        MessageRecorder messages;
        messages.answer([&](const MessageRecord& rec) {
            auto* w = qobject_cast<TpFrmMensagemErro*>(rec.dialog);
            EXPECT_NE(w, nullptr);
            EXPECT_EQ(w, pFrmMensagemErro);
            EXPECT_EQ(rec.dialogName, QStringLiteral("pFrmMensagemErro"));
            r.titulo = rec.caption;
            r.linhas = w ? w->Linhas() : QStringList();
            r.conectadaAoMostrar = pDataModule->pDatabaseKelvano->Connected();
            if (inWindow && w)
                inWindow(w);
            return int(mrCancel);
        });
        try {
            pDataModule->MostraErroBanco(e, dataSet, arquivo, linha);
        } catch (const EAbort&) {
            r.abortou = true;
        }
        r.mensagens = messages.records();
        for (const MessageRecord& m : r.mensagens)
            r.janelas += m.dialogName == QStringLiteral("pFrmMensagemErro");
        EXPECT_EQ(pFrmMensagemErro, nullptr);
        return r;
    }

    // Changes the stored file with plain SQL, as another tool would.
    void rawSql(const QString& text)
    {
        SqlDireto(folder, text);
    }

    TempDir dir;
    QString folder;
    std::unique_ptr<ScopedEnv> dataHome;
};

// An engine error with a second entry added after the first; the report lists each entry's message
// followed by its code in lowercase hexadecimal, so the second entry appears as "Codigo : 2b04".
EDBEngineError duasEntradas()
{
    EDBEngineError e(DbiErr::KeyViolation, QStringLiteral("Key violation."), 19);
    e.AddError({0x2B04, QStringLiteral("Index is out of date."), 11});
    return e;
}

TEST_F(MostraErroBancoTest, TheWindowShowsTheErrorTheTableTheFileTheLineAndTheAdvice)
{
    struct Caso
    {
        const char* nome;
        // Factories returning shared pointers let one list hold exceptions of different classes,
        // and each case builds a fresh exception when it runs.
        std::function<std::shared_ptr<Exception>()> erro;
        std::function<QObject*(TpDataModule*)> dataSet;
        QString arquivo;
        int linha;
        QStringList esperado; // before the advice
    };
    // The expectations show two layouts: engine errors label their lines "Tabela :", "Arquivo:"
    // and "Linha  :", other exceptions "Tabela  :", "Arquivo :" and "Linha   :"; only the file's
    // name is kept whatever the separators, and a query is named by its object name.
    const QList<Caso> casos = {
        {"engine error with two entries, a table, a Windows path",
         [] { return std::make_shared<EDBEngineError>(duasEntradas()); },
         [](TpDataModule* dm) { return dm->pTableComposicoes; },
         QStringLiteral("C:\\Fontes\\Kelvano\\DataModuleKelvanu.cpp"), 1234,
         {QStringLiteral("Key violation."), QStringLiteral("Codigo : 2601"), QStringLiteral("Index is out of date."),
          QStringLiteral("Codigo : 2b04"), QStringLiteral("Tabela : Composicoes.DB"),
          QStringLiteral("Arquivo: DataModuleKelvanu.cpp"), QStringLiteral("Linha  : 1234")}},
        {"engine code without leading zeros, only its low 16 bits",
         [] { return std::make_shared<EDBEngineError>(0x10021, QStringLiteral("Odd code.")); },
         [](TpDataModule* dm) { return dm->pQueryFlex; },
         QStringLiteral("/home/dev/kelvano/src/data/DataModuleExame.cpp"), 7,
         {QStringLiteral("Odd code."), QStringLiteral("Codigo : 21"), QStringLiteral("Tabela : pQueryFlex"),
          QStringLiteral("Arquivo: DataModuleExame.cpp"), QStringLiteral("Linha  : 7")}},
        {"plain database error on a query",
         [] { return std::make_shared<EDatabaseError>(QStringLiteral("Dataset not in edit or insert mode")); },
         [](TpDataModule* dm) { return dm->pQueryFlex; },
         QStringLiteral("/home/dev/kelvano/src/data/DataModuleExame.cpp"), 88,
         {QStringLiteral("Dataset not in edit or insert mode"), QStringLiteral("Tabela  : pQueryFlex"),
          QStringLiteral("Arquivo : DataModuleExame.cpp"), QStringLiteral("Linha   : 88")}},
        {"plain exception, mixed separators, no dataset",
         [] { return std::make_shared<Exception>(QStringLiteral("Algo falhou")); },
         [](TpDataModule*) { return nullptr; },
         QStringLiteral("C:/Fontes\\shell/main.cpp"), 0,
         {QStringLiteral("Algo falhou"), QStringLiteral("Tabela  : "), QStringLiteral("Arquivo : main.cpp"),
          QStringLiteral("Linha   : 0")}},
        {"a file name without a folder, an empty message",
         [] { return std::make_shared<EDatabaseError>(QString()); },
         [](TpDataModule* dm) { return dm->pTableExames; },
         QStringLiteral("Unit1.cpp"), 5,
         {QString(), QStringLiteral("Tabela  : Avaliacoes.db"), QStringLiteral("Arquivo : Unit1.cpp"),
          QStringLiteral("Linha   : 5")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new module per case, because each report closes the connection of the module it went
        // through.
        TpDataModule* dm = novoModulo();
        ASSERT_TRUE(dm->pDatabaseKelvano->Connected());
        const Relato r = relata(*c.erro(), c.dataSet(dm), c.arquivo, c.linha);
        EXPECT_EQ(r.janelas, 1);
        EXPECT_EQ(r.mensagens.size(), 1);
        EXPECT_EQ(r.titulo, QStringLiteral("Erro na Base de Dados"));
        // The code of 0x10021 is shown as "21": only its low 16 bits, 0x0021, are kept, and
        // leading zeros are not written.
        EXPECT_EQ(r.linhas, c.esperado + kConselhos);
        // The connection is closed before the user sees the window, and the caller unwinds.
        EXPECT_FALSE(r.conectadaAoMostrar);
        EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
        EXPECT_TRUE(r.abortou);
    }
}

TEST_F(MostraErroBancoTest, AfterTheReportTheApplicationIsToldToEnd)
{
    // Terminated reads the flag of the application object, so one must exist.
    ASSERT_NE(Application(), nullptr);
    TpDataModule* dm = novoModulo();
    // Created after the module so the count holds only requests made by the report.
    PedidosDeFim pedidos;
    const Relato r = relata(EDatabaseError(QStringLiteral("x")), dm->pTableAvaliados, QStringLiteral("a.cpp"), 1);
    EXPECT_TRUE(r.abortou);
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_EQ(pedidos.contagem(), 1);
}

// A database that another workstation kept locked longer than the wait is in use, not damaged:
// a message that says so in the chosen language, no report or repair advice, nothing logged,
// and the connection and the program go on. The caller still unwinds.
TEST_F(MostraErroBancoTest, ADatabaseKeptLockedIsToldAsInUseAndTheProgramGoesOn)
{
    // Indexed by the active language, 0 and 1.
    const QString emUso[] = {kBaseEmUso,
                             QStringLiteral("The database is in use by another workstation.\nNothing was lost. Please try "
                                            "again in a moment.")};
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        TpDataModule* dm = novoModulo();
        // The in-use message is looked up in this dictionary, so its text follows the language set
        // here.
        dm->pIvDictionary->SetActiveLanguage(idioma);
        PedidosDeFim pedidos;
        MessageRecorder messages;
        const EDBEngineError ocupada(DbiErr::Locked, QStringLiteral("The database is in use by another workstation and "
                                                                    "stayed locked; try again in a moment."));
        EXPECT_THROW(dm->MostraErroBanco(ocupada, dm->pTableAvaliados, QStringLiteral("a.cpp"), 1), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().dialogName, QString()); // not the report's window
        EXPECT_EQ(messages.last().text, emUso[idioma]);
        EXPECT_EQ(messages.last().caption, QStringLiteral("iNUSK Kelvano"));
        // Flags use the platform's message-box constants: an OK button with the warning icon.
        EXPECT_EQ(messages.last().flags, unsigned(MB_OK | MB_ICONWARNING));
        EXPECT_TRUE(dm->pDatabaseKelvano->Connected());
        // No request to end was posted, unlike after a report.
        EXPECT_EQ(pedidos.contagem(), 0);
        EXPECT_FALSE(QFileInfo::exists(log()));
        // The language goes back to 0 so the next case and the following tests start in the first
        // language.
        dm->pIvDictionary->SetActiveLanguage(0);
    }
}

// The same through a real post, with another workstation holding the file for longer than the
// wait: the person being registered is still there to be saved once the file is free.
TEST_F(MostraErroBancoTest, APostThatFindsTheDatabaseLockedLosesNothing)
{
    TpDataModule* dm = novoModulo();
    dm->AbreTabelas();
    // A short busy timeout makes the post give up after about 200 ms instead of waiting longer for
    // the lock held below.
    dm->pDatabaseKelvano->SetBusyTimeout(200);
    TTable* p = dm->pTableAvaliados;
    p->Append();
    p->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana Souza"));
    p->FieldByName(QStringLiteral("DataNascimento"))->SetValue(QDate(1980, 5, 17));

    // A separate connection holds an exclusive transaction on the same file, so every write made
    // here finds it locked.
    TravaDireta outra(folder, "BEGIN EXCLUSIVE");
    PedidosDeFim pedidos;
    {
        MessageRecorder messages;
        EXPECT_THROW(p->Post(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, kBaseEmUso);
    }
    EXPECT_EQ(pedidos.contagem(), 0);
    EXPECT_TRUE(dm->pDatabaseKelvano->Connected());
    // The failed post leaves the record in insert mode with its values, which is why nothing is
    // lost and the same Post can be repeated.
    EXPECT_EQ(p->State(), TDataSetState::dsInsert);
    EXPECT_EQ(p->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Ana Souza"));

    // Once the other connection lets go, the same post succeeds with no message.
    outra.Solta();
    MessageRecorder messages;
    p->Post();
    EXPECT_EQ(messages.count(), 0);
    sqlite3* leitor = nullptr;
    // The row is read back through a connection of its own, so the check sees what reached the
    // file and not the table's buffer.
    ASSERT_EQ(sqlite3_open(QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &leitor), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(leitor, "SELECT Nome FROM Avaliados WHERE ID = 1", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), QStringLiteral("Ana Souza"));
    sqlite3_finalize(st);
    sqlite3_close(leitor);
}

// At start-up the program cannot go on without its tables: a database kept locked ends the start
// with the same message, without the report.
TEST_F(MostraErroBancoTest, AStartThatFindsTheDatabaseLockedEndsWithTheInUseMessage)
{
    TpDataModule* dm = novoModulo();
    dm->pDatabaseKelvano->SetBusyTimeout(200);
    TravaDireta outra(folder, "BEGIN EXCLUSIVE");
    PedidosDeFim pedidos;
    MessageRecorder messages;
    // At start-up the same lock makes AbreTabelas throw EAbort after the in-use message.
    EXPECT_THROW(dm->AbreTabelas(), EAbort);
    outra.Solta();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kBaseEmUso);
    EXPECT_EQ(messages.last().dialogName, QString());
    // Unlike a post, a failed start asks the program to end once.
    EXPECT_EQ(pedidos.contagem(), 1);
    EXPECT_FALSE(dm->pTableAvaliados->Active());
    EXPECT_FALSE(QFileInfo::exists(log()));
}

TEST_F(MostraErroBancoTest, EachReportIsLoggedOnceWithItsDateAndTime)
{
    // One second of margin on either side, and the lower bound is cut to the whole second because
    // the header keeps no milliseconds.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    TpDataModule* dm = novoModulo();
    const Relato r1 = relata(duasEntradas(), dm->pTableDados, QStringLiteral("x/DataModuleRegras.cpp"), 42);
    const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

    ASSERT_TRUE(QFileInfo(log()).isFile()) << log().toStdString();
    // The log sits below the redirected XDG_DATA_HOME set in SetUp.
    EXPECT_EQ(QFileInfo(log()).absolutePath(), dir.path() + QStringLiteral("/data/Dornvell/iNUSKKelvano"));
    // Reports may name tables and people's data folders: the log is the user's own.
    EXPECT_EQ(QFileInfo(log()).permissions() & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(QFileInfo(log()).absolutePath()) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(dir.path() + QStringLiteral("/data/Dornvell")) & 0x0077, 0);

    QStringList linhas = linhasDoArquivo(log());
    ASSERT_FALSE(linhas.isEmpty());
    ASSERT_TRUE(eCabecalho(linhas.first())) << linhas.first().toStdString();
    // The four characters of "=== " and of " ===" are cut from each end, leaving only the date and
    // time.
    const QDateTime quando = QDateTime::fromString(linhas.first().mid(4, linhas.first().size() - 8), Qt::ISODate);
    ASSERT_TRUE(quando.isValid());
    EXPECT_GE(quando, antes.addMSecs(-antes.time().msec()));
    EXPECT_LE(quando, depois);
    EXPECT_EQ(linhas.mid(1), r1.linhas); // the report, exactly once

    // A later run appends its own entry and leaves the first as it was.
    TpDataModule* dm2 = novoModulo();
    const Relato r2 = relata(EDatabaseError(QStringLiteral("Outro erro")), dm2->pQueryFlex, QStringLiteral("b.cpp"), 9);
    linhas = linhasDoArquivo(log());
    // Two headers plus the memo lines of both reports, and nothing else.
    ASSERT_EQ(linhas.size(), 2 + r1.linhas.size() + r2.linhas.size());
    EXPECT_EQ(linhas.mid(1, r1.linhas.size()), r1.linhas);
    EXPECT_TRUE(eCabecalho(linhas.at(1 + r1.linhas.size())));
    EXPECT_EQ(linhas.mid(2 + r1.linhas.size()), r2.linhas);
}

TEST_F(MostraErroBancoTest, FailuresDuringOrAfterTheReportAreLoggedWithoutMoreWindows)
{
    TpDataModule* dm = novoModulo();
    bool interiorAbortou = false;
    // The nested report runs while the first window is up, after the connection was closed, so it
    // reaches MostraErroBanco a second time.
    const Relato r = relata(EDatabaseError(QStringLiteral("Primeiro")), dm->pTableAvaliados, QStringLiteral("a.cpp"), 1,
                            [&](TpFrmMensagemErro*) {
                                // Something that runs while the window is up touches the closed database.
                                try {
                                    dm->MostraErroBanco(EDatabaseError(QStringLiteral("Durante")), dm->pTableFrases,
                                                        QStringLiteral("b.cpp"), 2);
                                } catch (const EAbort&) {
                                    interiorAbortou = true;
                                }
                            });
    EXPECT_EQ(r.janelas, 1);
    // The nested report showed no window of its own: a single message was recorded.
    EXPECT_EQ(r.mensagens.size(), 1);
    EXPECT_TRUE(interiorAbortou);
    // The window itself carries only the first report.
    EXPECT_EQ(r.linhas.first(), QStringLiteral("Primeiro"));

    // A report after the first one shows no window either, yet still makes the caller unwind, and
    // the connection stays closed.
    const Relato depois = relata(EDatabaseError(QStringLiteral("Depois")), dm->pTableUsuario, QStringLiteral("c.cpp"), 3);
    EXPECT_EQ(depois.janelas, 0);
    EXPECT_TRUE(depois.abortou);
    EXPECT_FALSE(dm->pDatabaseKelvano->Connected());

    const QStringList linhas = linhasDoArquivo(log());
    // Each of the three reports leaves one log entry, though only the first one showed a window.
    EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), eCabecalho), 3);
    for (const char* texto : {"Primeiro", "Durante", "Depois"})
        EXPECT_EQ(linhas.count(QString::fromUtf8(texto)), 1) << texto;
    // The nested report's entry names the table it was given.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tabela  : ") + dm->pTableFrases->TableName()))
        << linhas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MostraErroBancoTest, AnUnwritableLogStillShowsTheWindow)
{
    struct Caso
    {
        const char* nome;
        std::function<void(const QString& base)> prepara; // base: a fresh folder for this case
        QString dataHome;                                  // relative to base
    };
    // In both cases the log file cannot be made: a folder already has its name, or a regular file
    // stands where a folder of its path should be.
    const QList<Caso> casos = {
        {"the log's name is taken by a folder",
         [](const QString& base) { QDir().mkpath(base + QStringLiteral("/data/Dornvell/iNUSKKelvano/KELVANO.LOG")); },
         QStringLiteral("/data")},
        {"the data folder lies below a regular file",
         [](const QString& base) {
             QFile f(base + QStringLiteral("/arquivo"));
             // An empty file is enough; only its existence blocks the folders below it.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("/arquivo/data")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString base = dir.path() + QStringLiteral("/caso%1").arg(++n);
        QDir().mkpath(base);
        c.prepara(base);
        ScopedEnv xdg("XDG_DATA_HOME", base + c.dataHome);
        TpDataModule* dm = novoModulo();
        const Relato r = relata(duasEntradas(), dm->pTableComposicoes, QStringLiteral("DataModuleKelvanu.cpp"), 10);
        EXPECT_EQ(r.janelas, 1);
        // Seven lines come from the two-entry error, then the advice, so the window shows the
        // whole report even though nothing could be logged.
        EXPECT_EQ(r.linhas.size(), 7 + kConselhos.size());
        EXPECT_TRUE(r.abortou);
        EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
        EXPECT_FALSE(QFileInfo(TpFrmMensagemErro::CaminhoDoLog()).isFile());
    }
}

TEST_F(MostraErroBancoTest, TheLogIsNeverWrittenThroughALink)
{
    TpDataModule* dm = novoModulo();
    const QString fora = dir.path() + QStringLiteral("/fora.txt");
    EscreveArquivo(fora, "alheio");
    // The link is tried toward a file that exists and toward a name that does not; the report must
    // neither write into the first nor create the second.
    for (const QString& alvo : {fora, dir.path() + QStringLiteral("/criado.txt")}) {
        SCOPED_TRACE(alvo.toStdString());
        QFile::remove(log());
        QDir().mkpath(QFileInfo(log()).path());
        // Made in place of the log, in the log's own folder, which is created first because the
        // link needs a folder to go in.
        ASSERT_TRUE(CriaLink(alvo, log()));
        const Relato r = relata(EDatabaseError(QStringLiteral("Falha")), dm->pTableComposicoes, QStringLiteral("a.cpp"), 1);
        EXPECT_EQ(r.janelas, 1);
        // The link is left as it was and not replaced by a regular file.
        EXPECT_TRUE(EhLink(log()));
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/criado.txt")));
        // A fresh module for the next case, because the report closed this one's connection.
        dm = novoModulo();
    }
    EXPECT_EQ(LeArquivo(fora), QByteArray("alheio"));
}

TEST_F(MostraErroBancoTest, ATableThatFailsToOpenEndsAbreTabelasWithOneReport)
{
    // A first module installs the database in the empty folder; it is deleted so no connection
    // holds the file while it is changed below.
    novoModulo();
    delete pDataModule;
    pDataModule = nullptr;
    // A table of an older layout is brought up to date when it is opened; one whose name
    // something else has taken cannot be.
    rawSql(QStringLiteral("ALTER TABLE Composicoes RENAME TO ComposicoesGuardada; CREATE VIEW Composicoes AS SELECT 1 AS x"));
    TpDataModule* dm = novoModulo();
    MessageRecorder messages;
    QStringList linhas;
    messages.answer([&](const MessageRecord& rec) {
        // The responder takes the memo of the report window.
        linhas = qobject_cast<TpFrmMensagemErro*>(rec.dialog)->Linhas();
        return int(mrCancel);
    });
    // The silent abort unwinds through AbreTabelas to the caller's event handler.
    EXPECT_THROW(dm->AbreTabelas(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    // Either label layout is accepted, because the error that reaches the report may or may not be
    // an engine error.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tabela : Composicoes.DB")) || linhas.contains(QStringLiteral("Tabela  : Composicoes.DB")))
        << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("Arquivo: DataModuleKelvanu.cpp")) || linhas.contains(QStringLiteral("Arquivo : DataModuleKelvanu.cpp")));
    EXPECT_FALSE(dm->pTableAvaliados->Active()); // the whole connection is closed
    EXPECT_FALSE(dm->pDatabaseKelvano->Connected());
    const QStringList registro = linhasDoArquivo(log());
    // One failing table gives one log entry: the tables after it are not tried once the report has
    // aborted.
    EXPECT_EQ(std::count_if(registro.cbegin(), registro.cend(), eCabecalho), 1);
}

TEST_F(MostraErroBancoTest, TheWindowHasItsCaptionsAndPlaces)
{
    TpFrmMensagemErro w;
    EXPECT_EQ(w.objectName(), QStringLiteral("pFrmMensagemErro"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(w.size(), QSize(401, 253));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.findChild<QPlainTextEdit*>(QStringLiteral("pMemoMensagem"))->geometry(), QRect(8, 8, 385, 201));
    const struct
    {
        const char* nome;
        QRect lugar;
        const char* texto;
    } botoes[] = {
        {"pBotaoSair", QRect(7, 219, 125, 28), "Reparar &Tabelas"},
        {"Button1", QRect(142, 219, 126, 28), "Restaurar &Backup"},
        {"pBotaoImprimir", QRect(279, 219, 117, 28), "Imprimir &Mensagem"},
    };
    for (const auto& b : botoes) {
        auto* botao = w.findChild<QPushButton*>(QString::fromLatin1(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->geometry(), b.lugar) << b.nome;
        EXPECT_EQ(botao->text(), QString::fromUtf8(b.texto)) << b.nome;
    }
    // The close box counts as Cancel, like the two program buttons.
    w.reject();
    EXPECT_EQ(w.result(), int(mrCancel));
}

// Each caption is written whole inside its button, in either language, the buttons in their places.
TEST_F(MostraErroBancoTest, EveryButtonShowsItsWholeCaptionInEitherLanguage)
{
    // The module is created so its dictionary exists and its active language can be switched.
    novoModulo();
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        pDataModule->pIvDictionary->SetActiveLanguage(idioma);
        TpFrmMensagemErro w;
        w.show();
        int x = 0;
        for (const char* nome : {"pBotaoSair", "Button1", "pBotaoImprimir"}) {
            auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nome));
            ASSERT_NE(b, nullptr);
            QStyleOptionButton opcao;
            opcao.initFrom(b);
            opcao.text = b->text();
            // The style gives the part of the button where its text may be drawn, inside the frame
            // and the margins.
            const QRect espaco = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b);
            QString texto = b->text();
            // The ampersand marks the shortcut letter and is not drawn, so it does not count
            // toward the width.
            texto.remove(QLatin1Char('&'));
            EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(texto), espaco.width()) << nome << " " << texto.toStdString();
            EXPECT_GE(b->x(), x) << nome; // in their order, none over another
            // QRect::right is the last pixel column, one less than left plus width; the next
            // button must start at least one column after it.
            x = b->geometry().right() + 1;
            EXPECT_LE(b->geometry().right(), w.width()) << nome;
        }
    }
    pDataModule->pIvDictionary->SetActiveLanguage(0);
}

// Waits for a file that a started program writes; the deadline only bounds a failing run.
QString esperaArquivo(const QString& path)
{
    // The deadline only limits a failing run; an empty string is returned on timeout, which then
    // fails the comparison.
    const QDeadlineTimer prazo(20000);
    while (!prazo.hasExpired()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            // pwd ends its output with a newline, so a file that ends in one was written whole.
            if (data.endsWith('\n'))
                return QString::fromUtf8(data).trimmed();
        }
        QThread::msleep(20);
    }
    return QString();
}

TEST_F(MostraErroBancoTest, TheButtonsStartTheRepairAndBackupProgramsFromTheProgramsFolder)
{
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/programas")));
    // The canonical path is the one pwd -P prints, with any links resolved, so the two can be
    // compared.
    const QString programas = QDir(dir.path() + QStringLiteral("/programas")).canonicalPath();
    for (const char* nome : {"reparo", "backup"}) {
        QFile f(QDir(programas).filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each fake program notes the folder it was started in.
        f.write("#!/bin/sh\npwd -P > \"$0.iniciado.tmp\" && mv \"$0.iniciado.tmp\" \"$0.iniciado\"\n");
        f.close();
        // Owner-only read, write and execute, enough to run the script.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TpFrmMensagemErro::SetPastaDosProgramas(programas);
    const struct
    {
        const char* botao;
        const char* programa;
    } casos[] = {{"pBotaoSair", "reparo"}, {"Button1", "backup"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        TpFrmMensagemErro w;
        MessageRecorder messages;
        w.findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
        EXPECT_EQ(messages.count(), 0);
        // Starting a program closes the window with Cancel.
        EXPECT_EQ(w.result(), int(mrCancel));
        EXPECT_EQ(esperaArquivo(QDir(programas).filePath(QString::fromLatin1(c.programa) + QStringLiteral(".iniciado"))),
                  programas);
    }

    // A program that is not there: said so, and the window stays for the other choices.
    const QString vazia = dir.path() + QStringLiteral("/vazia");
    QDir().mkpath(vazia);
    TpFrmMensagemErro::SetPastaDosProgramas(vazia);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        TpFrmMensagemErro w;
        MessageRecorder messages;
        w.findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.last().text.contains(QString::fromLatin1(c.programa))) << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.contains(QDir::cleanPath(vazia))) << messages.last().text.toStdString();
        // 0xF0 is the icon part of the message-box flags: the error icon must be there.
        EXPECT_EQ(messages.last().flags & 0xF0u, unsigned(MB_ICONERROR));
        // A result of 0 means the window was not closed.
        EXPECT_EQ(w.result(), 0);
    }
}

QString semEspacos(const QString& s)
{
    // Compatibility normalization turns compatibility characters such as ligature glyphs into
    // plain letters, and removing all white space ignores line wrapping and page breaks; for
    // example "a b\nc" becomes "abc".
    QString out = s.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("\\s+")));
    return out;
}

TEST_F(MostraErroBancoTest, PrintingWithoutAPrinterWritesTheWholeReportToAPdf)
{
    // The test runs only when no default printer exists, since the report would otherwise go to
    // paper.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed; this test would print on paper";
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is needed to read the PDF back";
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/Documents"));
    // HOME is redirected so the PDF is made in the test's own Documents folder and can be found
    // there.
    ScopedEnv homeEnv("HOME", home);

    // Far more than one page, and a line far wider than the paper.
    QStringList linhas;
    // 150 lines fill more than one page, and the repeated text makes one line far wider than the
    // paper.
    for (int i = 1; i <= 150; ++i)
        linhas << QStringLiteral("Linha %1 do relatório: ação número %1").arg(i);
    linhas << QString() << QStringLiteral("Uma mensagem longa do motor, ").repeated(12) + QStringLiteral("fim.");
    linhas += kConselhos;
    TpFrmMensagemErro w;
    w.AdicionaLinhas(linhas);
    ASSERT_EQ(w.Linhas(), linhas);

    MessageRecorder messages;
    {
        // With the umask at zero, the 0600 mode checked below can come only from the code that
        // makes the file.
        UmaskZero umask;
        w.findChild<QPushButton*>(QStringLiteral("pBotaoImprimir"))->click();
    }
    EXPECT_EQ(w.result(), 0); // printing leaves the window open
    const QStringList pdfs = QDir(home + QStringLiteral("/Documents")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(home + QStringLiteral("/Documents")).filePath(pdfs.first());
    EXPECT_EQ(ModoDe(pdf), 0600) << "health data is its owner's only";
    ASSERT_EQ(messages.count(), 1);
    // The single message names the file that was made.
    EXPECT_TRUE(messages.last().text.contains(pdf)) << messages.last().text.toStdString();

    QProcess leitor;
    leitor.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(leitor.waitForFinished(60000));
    ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    const QString texto = QString::fromUtf8(leitor.readAllStandardOutput());
    // Every character of the report must appear in the PDF, in order; the comparison ignores only
    // white space.
    EXPECT_EQ(semEspacos(texto), semEspacos(linhas.join(QLatin1Char('\n'))));
    // pdftotext ends each page with a form feed, so two or more mean the report took more than one
    // page.
    EXPECT_GE(texto.count(QLatin1Char('\f')), 2) << "the report needs more than one page";
}

// A PDF of the report that cannot be made is told with the reason, in the system's words, after
// the file's name.
TEST_F(MostraErroBancoTest, APdfThatCannotBeWrittenIsToldWithItsReason)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed; this test would print on paper";
    // A documents folder where no file can be made, not even by the superuser.
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home);
    // Documents points to /proc, where no regular file can be created.
    ASSERT_TRUE(CriaLink(QStringLiteral("/proc"), home + QStringLiteral("/Documents")));
    ScopedEnv homeEnv("HOME", home);
    TpFrmMensagemErro w;
    w.AdicionaLinhas({QStringLiteral("Uma linha")});

    MessageRecorder messages;
    w.findChild<QPushButton*>(QStringLiteral("pBotaoImprimir"))->click();
    ASSERT_EQ(messages.count(), 1);
    const QStringList linhas = messages.last().text.split(QLatin1Char('\n'));
    // The message holds the sentence, the path of the PDF, and the quoted path with the system's
    // reason.
    ASSERT_EQ(linhas.size(), 3) << messages.last().text.toStdString();
    const QString pdf = linhas[1];
    EXPECT_EQ(linhas[0], QStringLiteral("Não foi possível gravar a mensagem no arquivo"));
    EXPECT_TRUE(pdf.startsWith(home + QStringLiteral("/Documents/Mensagem de erro "))) << pdf.toStdString();
    // The reason is the system's text for ENOENT in the local encoding, the same one strerror
    // gives.
    EXPECT_EQ(linhas[2], QStringLiteral("\"%1\": %2").arg(pdf, QString::fromLocal8Bit(std::strerror(ENOENT))));
    EXPECT_EQ(messages.last().flags & 0xF0u, unsigned(MB_ICONERROR));
    EXPECT_EQ(w.result(), 0); // the window stays open
}

} // namespace
