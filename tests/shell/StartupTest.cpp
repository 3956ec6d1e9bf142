// Start-up of the main program: the single-instance lock, the first-run language question,
// the "/p" argument and the display check, in process and against the real program.
#include "DataModuleKelvanu.h"
#include "FrmBarraDeProgresso.h"
#include "FrmPrimeiraExecucao.h"
#include "InstanceLock.h"
#include "Kelvano.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "TempDir.h"
#include "TrancaExclusiva.h"
#include "SqlDireto.h"
#include "UsuarioComum.h"
#include "frmSplashKelvanu.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Display check and arguments

struct Tela
{
    // Screen density in pixels per inch, and the resolution in pixels.
    int ppi, width, height;
    int rule; // 0 passes, else the failed rule (1..3)
};

// The cases show how the three rules work and their order. Rule 1 fails any density other than 96
// or 120, even on a large screen. Rule 2 fails below 800 x 600. Rule 3 fails 120 dpi below 1024 x
// 768. 144 dpi at 640x480 gives 1, not 2, so rule 1 comes first. 120 dpi at 799x1080 gives 2, not
// 3, so rule 2 comes before rule 3.
TEST(VerificaTela, FollowsTheThreeRulesInOrder)
{
    // Index 0 is an empty placeholder, so a case's rule number picks its line directly. Each line
    // starts with two newlines.
    const QStringList lines = {QString(), QStringLiteral("\n\nAjuste o tamanho da fonte para 96 ou 120 pixels por polegada."),
                               QStringLiteral("\n\nAjuste a resolução para no mínimo 800 x 600."),
                               QStringLiteral("\n\nAumente a resolução ou diminua o tamanho da fonte.")};
    const Tela cases[] = {
        {96, 1024, 768, 0}, {120, 1024, 768, 0}, {96, 800, 600, 0},  {120, 800, 600, 3},  {120, 1024, 600, 3},
        {120, 800, 768, 3}, {144, 1920, 1080, 1}, {144, 640, 480, 1}, {96, 640, 480, 2},  {96, 800, 599, 2},
        {120, 799, 1080, 2}, {72, 1024, 768, 1},
    };
    for (const Tela& c : cases) {
        const QStringList r = VerificaTela(c.ppi, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.ppi << " dpi " << c.width << "x" << c.height);
        // A passing screen yields an empty list. A failing one yields the heading plus the line of
        // the first rule it breaks.
        if (c.rule == 0) {
            EXPECT_TRUE(r.isEmpty());
        } else {
            ASSERT_EQ(r.size(), 2);
            EXPECT_EQ(r[0], QStringLiteral("Configuração do Windows incompatível com o Kelvano!"));
            EXPECT_EQ(r[1], lines[c.rule]);
        }
    }
}

// Only arguments starting with a slash and a lower-case p count, in any position. Upper case, a
// dash, or a p without the slash does not, and an empty list gives false.
TEST(TemArgumentoP, AnyArgumentBeginningWithLowerCaseP)
{
    EXPECT_TRUE(TemArgumentoP({QStringLiteral("/p")}));
    EXPECT_TRUE(TemArgumentoP({QStringLiteral("x"), QStringLiteral("/pqualquer")}));
    EXPECT_FALSE(TemArgumentoP({QStringLiteral("/P")}));
    EXPECT_FALSE(TemArgumentoP({QStringLiteral("-p"), QStringLiteral("p/")}));
    EXPECT_FALSE(TemArgumentoP({}));
}

// ---------------------------------------------------------------------------------------------
// First run

// Answers the first-run form with a language (0 Portuguese, 1 English).
MessageRecorder::Answer escolhe(int idioma)
{
    // Whatever the message, mrOk is returned; the radio button is ticked only when the message is
    // the first-run form.
    return [idioma](const MessageRecord& r) {
        auto* form = qobject_cast<TpFrmPrimeiraExecucao*>(r.dialog);
        if (form)
            (idioma == 1 ? form->pRadioButtonIngles() : form->pRadioButtonPortugues())->setChecked(true);
        return int(mrOk);
    };
}

// prepare writes the store before the run; asks says whether the form must appear; expected is the
// language returned.
struct PrimeiraExecucaoCase
{
    const char* name;
    std::function<void(TRegistry&)> prepare;
    bool asks;
    int expected;
};

TEST(PrimeiraExecucao, AsksWhenTheFlagOrTheLanguageCannotBeRead)
{
    // Each case ends in English: either the recorder chooses English, or English was already
    // stored. A flag stored as a string, or a false flag without Idioma under Geral, counts as
    // unreadable and brings the question back.
    const PrimeiraExecucaoCase cases[] = {
        {"nothing stored", [](TRegistry&) {}, true, 1},
        {"flag true",
         [](TRegistry& r) {
             r.OpenKey({}, true);
             r.WriteBool(QStringLiteral("PrimeiraExecucao"), true);
         },
         true, 1},
        {"flag of the wrong type",
         [](TRegistry& r) {
             r.OpenKey({}, true);
             r.WriteString(QStringLiteral("PrimeiraExecucao"), QStringLiteral("talvez"));
         },
         true, 1},
        {"language missing under Geral",
         [](TRegistry& r) {
             r.OpenKey({}, true);
             r.WriteBool(QStringLiteral("PrimeiraExecucao"), false);
             r.OpenKey(QStringLiteral("Geral"), true);
             r.WriteString(QStringLiteral("Outro"), QStringLiteral("x"));
         },
         true, 1},
        {"flag false and English stored",
         [](TRegistry& r) {
             r.OpenKey({}, true);
             r.WriteBool(QStringLiteral("PrimeiraExecucao"), false);
             r.OpenKey(QStringLiteral("Geral"), true);
             r.WriteInteger(QStringLiteral("Idioma"), 1);
         },
         false, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store of its own for each case.
        const QString root = QStringLiteral("Software\\Dornvell\\iNUSKKelvanoTeste%1").arg(++n);
        {
            // The registry object is destroyed at the end of the block, before LeIdiomaDaExecucao
            // opens the same root.
            TRegistry reg(root);
            c.prepare(reg);
        }
        MessageRecorder messages;
        messages.answer(escolhe(1));
        EXPECT_EQ(LeIdiomaDaExecucao(root), c.expected);
        EXPECT_EQ(messages.count(), c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmPrimeiraExecucao"));
        }
        // After any case, even one whose flag or language was unreadable, the store holds the flag
        // false and Idioma 1.
        TRegistry reg(root);
        ASSERT_TRUE(reg.OpenKey({}, false));
        EXPECT_FALSE(reg.ReadBool(QStringLiteral("PrimeiraExecucao")));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Idioma")), 1);
        // The next run asks nothing.
        MessageRecorder again;
        EXPECT_EQ(LeIdiomaDaExecucao(root), 1);
        EXPECT_EQ(again.count(), 0);
    }
}

TEST(PrimeiraExecucao, TheQuestionAndItsConfirmationAreNotCoveredByTheProgressBar)
{
    // The progress bar is shown first, as at start-up; each answer records whether it was visible
    // at that moment.
    const QString root = QStringLiteral("Software\\Dornvell\\iNUSKKelvanoTesteCoberto");
    TpFrmBarraDeProgresso progresso;
    progresso.show();
    QList<bool> barraVisivel;
    MessageRecorder messages;
    messages.answer([&](const MessageRecord& r) {
        barraVisivel << progresso.isVisible();
        // The form's OK asks its own confirmation (answered next) before it closes.
        if (auto* form = qobject_cast<TpFrmPrimeiraExecucao*>(r.dialog)) {
            form->pRadioButtonIngles()->setChecked(true);
            form->findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
        }
        return int(mrOk);
    });
    messages.answer([&](const MessageRecord&) {
        barraVisivel << progresso.isVisible();
        return int(mrYes);
    });
    EXPECT_EQ(LeIdiomaDaExecucao(root), 1);
    // Hidden during both the question and its confirmation; the next line checks it is shown again
    // afterwards.
    EXPECT_EQ(barraVisivel, (QList<bool>{false, false}));
    EXPECT_TRUE(progresso.isVisible()); // back once the question is answered
}

TEST(PrimeiraExecucao, AStoreThatCannotBeOpenedGivesPortugueseWithoutAsking)
{
    // A folder where the store's file should be: the key can be neither opened nor created.
    const QString root = QStringLiteral("Software\\Dornvell\\iNUSKKelvanoTesteBloqueado");
    // The file name QSettings would use for that root. A directory made there leaves no file to
    // open or create.
    const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvanoTesteBloqueado"))
            .fileName();
    ASSERT_TRUE(QDir().mkpath(file));
    MessageRecorder messages;
    messages.answer(escolhe(1));
    // With no store, 0 is returned with no question, and the directory stays as it was.
    EXPECT_EQ(LeIdiomaDaExecucao(root), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST(PrimeiraExecucao, ClosingAsksToConfirmTheLanguageEveryWay)
{
    TpFrmPrimeiraExecucao form;
    form.pRadioButtonIngles()->setChecked(true);
    form.show();
    {
        // No keeps the form open with English still ticked; the confirmation is captioned with the
        // program name.
        MessageRecorder messages({mrNo});
        form.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("English will be the default language! Is that correct?"));
        EXPECT_EQ(messages.last().caption, QStringLiteral("iNUSK Kelvano"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.pRadioButtonIngles()->isChecked());
    }
    {
        // Closing the window asks the same question as OK; Yes lets it close with English kept.
        MessageRecorder messages({mrYes});
        form.close();
        EXPECT_EQ(messages.count(), 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Idioma(), 1);
    }
    // A fresh form left on Portuguese asks its confirmation in Portuguese and closes with result
    // 1.
    TpFrmPrimeiraExecucao pt;
    pt.show();
    MessageRecorder messages({mrYes});
    pt.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("O idioma padrão será o Português! Confirma?"));
    EXPECT_EQ(pt.result(), 1);
    EXPECT_EQ(pt.Idioma(), 0);
}

// The dictionary is not loaded yet: the confirmation's buttons speak the language being chosen,
// as its question does, on the box as shown.
TEST(PrimeiraExecucao, TheConfirmationsButtonsSpeakTheLanguageBeingChosen)
{
    // Each pass uses a fresh form, so one language's box cannot leak into the other.
    for (int idioma : {1, 0}) {
        SCOPED_TRACE(idioma);
        TpFrmPrimeiraExecucao form;
        (idioma == 1 ? form.pRadioButtonIngles() : form.pRadioButtonPortugues())->setChecked(true);
        form.show();
        QStringList botoes;
        // The zero-delay timer fires inside the confirmation box's own event loop, once it is the
        // active modal widget. It records the button texts and clicks Yes, which lets the click on
        // OK below return.
        QTimer::singleShot(0, [&botoes] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            for (QAbstractButton* b : caixa->buttons())
                botoes << b->text();
            caixa->button(QMessageBox::Yes)->click();
        });
        form.findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
        // Sorted, so the order in which the box lists its buttons does not matter.
        botoes.sort();
        EXPECT_EQ(botoes, idioma == 1 ? (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")})
                                      : (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Idioma(), idioma);
    }
}

// ---------------------------------------------------------------------------------------------
// Splash and progress

TEST(Inicio, TheSplashAndTheProgressBarArePaintedBeforeTheStartGoesOn)
{
    // Counts Paint events and returns false, so each event still reaches the window it was meant
    // for.
    struct ContaPinturas : QObject
    {
        int pinturas = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++pinturas;
            return false;
        }
    };
    TpFrmSplashKelvanu splash;
    ASSERT_TRUE(splash.CarregaImagem(QStringLiteral(":/resources/SPLASH.jpg")));
    TpFrmBarraDeProgresso progresso;
    // The filter is installed just before MostraPintado and removed just after, so only paints
    // inside that call are counted.
    for (QWidget* janela : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&progresso)}) {
        ContaPinturas contador;
        janela->installEventFilter(&contador);
        MostraPintado(janela);
        // No event loop runs after this until the main window: the paint happened inside.
        janela->removeEventFilter(&contador);
        EXPECT_TRUE(janela->windowHandle() && janela->windowHandle()->isExposed()) << janela->objectName().toStdString();
        EXPECT_GE(contador.pinturas, 1) << janela->objectName().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// The lock

TEST(TravaInstancia, ASecondHolderIsRefusedUntilTheFirstReleases)
{
    // The first holder gets Travado and leaves "a" in the file. A second object on the same path
    // is refused while the first holds it. Destravar keeps the file on disk, and the second object
    // can then take it.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("lck.dat"));
    TravaInstancia a, b;
    ASSERT_EQ(a.Travar(path), TravaInstancia::Resultado::Travado);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a"));
    f.close(); // closing another descriptor of the file keeps the lock
    // EmUso probes the lock without holding it.
    EXPECT_TRUE(TravaInstancia::EmUso(path));
    EXPECT_EQ(b.Travar(path), TravaInstancia::Resultado::JaEmUso);
    a.Destravar();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(b.Travar(path), TravaInstancia::Resultado::Travado);
}

TEST(TravaInstancia, TheEnvironmentNamesTheLockElseItLiesBesideTheProgram)
{
    // The variable's earlier value and presence are saved, so the environment can be restored at
    // the end.
    const QByteArray nome(TravaInstancia::kVariavelDaTrava);
    const QByteArray antes = qgetenv(nome.constData());
    const bool tinha = qEnvironmentVariableIsSet(nome.constData());
    qunsetenv(nome.constData());
    // This test program's folder can be written, as the program's own is on an installation.
    EXPECT_EQ(TravaInstancia::CaminhoPadrao(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lck.dat")));
    TempDir dir;
    qputenv(nome.constData(), QFile::encodeName(dir.file(QStringLiteral("teste.lck"))));
    EXPECT_EQ(TravaInstancia::CaminhoPadrao(), dir.file(QStringLiteral("teste.lck")));
    TravaInstancia t;
    // Travar with no argument takes the default path, here the file named by the variable.
    EXPECT_EQ(t.Travar(), TravaInstancia::Resultado::Travado);
    EXPECT_TRUE(TravaInstancia::EmUso(dir.file(QStringLiteral("teste.lck"))));
    if (tinha)
        qputenv(nome.constData(), antes);
    else
        qunsetenv(nome.constData());
}

TEST(TravaInstancia, TheLockOfACrashedProcessDoesNotBlock)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("lck.dat"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock, reports 'y' or 'n' through the pipe and waits in pause() while
    // holding it. The parent blocks on read until the report arrives, so its own attempt is sure
    // to come while the lock is held.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TravaInstancia t;
        const char ok = t.Travar(path) == TravaInstancia::Resultado::Travado ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();
        // _exit leaves the child without running the parent's static destructors or atexit
        // handlers.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    TravaInstancia t;
    EXPECT_EQ(t.Travar(path), TravaInstancia::Resultado::JaEmUso);
    // Killed rather than ended normally; once waitpid has reaped it, the kernel has dropped its
    // lock and Travar succeeds.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(t.Travar(path), TravaInstancia::Resultado::Travado);
    close(ready[0]);
    close(ready[1]);
}

// The permission bits (the low nine) of a path, or mode_t(-1) when stat fails; that value equals
// no real mode, so a comparison fails. Example: a regular file at 0100600 gives 0600.
mode_t modo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(-1);
}

TEST(TravaInstancia, AUserWhoMayOnlyReadTheFileStillStartsAndExcludesASecondCopy)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("lck.dat"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a");
    }
    // The file may only be read, and its folder can be reached but not written by another user.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The lambda runs as a user whom permissions bind; 1 or 2 tells which step failed, and 0 that
    // both behaved.
    const int r = UsuarioComum::Executa([&] {
        TravaInstancia primeira, segunda;
        if (primeira.Travar(path) != TravaInstancia::Resultado::Travado)
            return 1;
        if (segunda.Travar(path) != TravaInstancia::Resultado::JaEmUso)
            return 2;
        return 0;
    });
    EXPECT_EQ(r, 0);
}

TEST(TravaInstancia, IsTheFlockThatBackupAndReparoProbe)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("lck.dat"));
    TravaInstancia kelvano;
    ASSERT_EQ(kelvano.Travar(path), TravaInstancia::Resultado::Travado);
    EXPECT_TRUE(TrancaOcupada(path));
    // As the maintenance programs see it, through a descriptor of their own opened for reading.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    kelvano.Destravar();
    EXPECT_FALSE(TrancaOcupada(path));
    // Held by one of them, it keeps Kelvano from starting.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(TrancaOcupada(path));
    EXPECT_EQ(kelvano.Travar(path), TravaInstancia::Resultado::JaEmUso);
    ::close(fd);
    EXPECT_EQ(kelvano.Travar(path), TravaInstancia::Resultado::Travado);
}

TEST(TravaInstancia, TheFileAndTheFoldersItMakesAreTheOwnersOnly)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("Dornvell/iNUSKKelvano/lck.dat"));
    // With umask 0, the 0600 and 0700 modes come from Travar itself. The umask is restored before
    // any assertion, so a failure cannot leave it changed.
    const mode_t antes = ::umask(0);
    TravaInstancia t;
    const TravaInstancia::Resultado r = t.Travar(path);
    ::umask(antes);
    ASSERT_EQ(r, TravaInstancia::Resultado::Travado);
    EXPECT_EQ(modo(path), mode_t(0600));
    // The missing parent folders are created along with the file, each for the owner only.
    EXPECT_EQ(modo(dir.file(QStringLiteral("Dornvell/iNUSKKelvano"))), mode_t(0700));
    EXPECT_EQ(modo(dir.file(QStringLiteral("Dornvell"))), mode_t(0700));
}

TEST(TravaInstancia, AFolderThatCannotBeWrittenIsNamedWithTheReason)
{
    TempDir dir;
    // The data folder is made 0555, so nothing can be created under it by a user whom permissions
    // bind.
    const QString somenteLeitura = dir.file(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(somenteLeitura));
    ASSERT_EQ(::chmod(QFile::encodeName(somenteLeitura).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = somenteLeitura + QStringLiteral("/Dornvell/iNUSKKelvano/lck.dat");
    // The message names the read-only folder itself, not the deeper folders that could not be
    // made, in native separators.
    const QString esperado = QStringLiteral("Erro ao criar dados da aplicação - 001.\nO aplicativo será encerrado.\n\n"
                                            "Este usuário não tem permissão para gravar na pasta:\n") +
                             QDir::toNativeSeparators(somenteLeitura);
    const int r = UsuarioComum::Executa([&] {
        TravaInstancia t;
        if (t.Travar(path) != TravaInstancia::Resultado::ErroCriar)
            return 1;
        TIvDictionary portugues(QStringLiteral("kelvano"));
        if (MensagemDaTrava(t, TravaInstancia::Resultado::ErroCriar, portugues) != esperado)
            return 2;
        // Only the start and the end of the English message are checked: it begins with "Error"
        // and ends with the folder.
        TIvDictionary ingles(QStringLiteral("kelvano"));
        ingles.SetActiveLanguage(1);
        const QString english = MensagemDaTrava(t, TravaInstancia::Resultado::ErroCriar, ingles);
        if (!english.startsWith(QStringLiteral("Error")) || !english.endsWith(QDir::toNativeSeparators(somenteLeitura)))
            return 3;
        return 0;
    });
    EXPECT_EQ(r, 0);
    ::chmod(QFile::encodeName(somenteLeitura).constData(), 0755);
}

// ---------------------------------------------------------------------------------------------
// The real program

struct Execucao
{
    // Stays -1 when the run is skipped or times out.
    int exitCode = -1;
    // The program's standard error, or "timed out".
    QString errors;
    QString semPrograma; // why the user that permissions bind cannot run the program (the run was skipped)
};

// Where a run takes its single-instance lock: a file of the test's own, never the one beside the
// program that a user's running copy holds.
QString travaDoTeste(const TempDir& home)
{
    // The lock lives in the test's temporary home.
    return home.file(QStringLiteral("lck.dat"));
}

// comum: as a user whom permissions bind (see UsuarioComum), with the umask mascara. trava: the
// lock file the program is told to take (travaDoTeste when empty).
Execucao executa(const QStringList& args, const TempDir& home, bool comum = false, mode_t mascara = 022,
                 const QString& trava = {})
{
    // Settings, data and cache are redirected under home through the XDG variables, and the
    // platform is offscreen. The program is told which lock to take. A run longer than 60 seconds
    // is killed and reported as timed out. When comum is set and the program cannot be reached by
    // that user, the run returns at once with the reason in semPrograma.
    Execucao r;
    QString programa = QStringLiteral(KELVANO_PROGRAM);
    QProcess p;
    if (comum) {
        programa = UsuarioComum::ProgramaAlcancavel(programa, &r.semPrograma);
        if (programa.isEmpty())
            return r;
        UsuarioComum::Prepara(p, mascara);
        // The test's own folder may lie where that user cannot go.
        p.setWorkingDirectory(home.path());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVANO_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    env.insert(QString::fromLatin1(TravaInstancia::kVariavelDaTrava), trava.isEmpty() ? travaDoTeste(home) : trava);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.errors = QStringLiteral("timed out");
        return r;
    }
    r.exitCode = p.exitCode();
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString lockBesideProgram()
{
    // lck.dat in the folder of the built program.
    return QFileInfo(QStringLiteral(KELVANO_PROGRAM)).dir().filePath(QStringLiteral("lck.dat"));
}

TEST(Programa, ASecondCopyIsRefusedWhileTheFirstRuns)
{
    TempDir home;
    TravaInstancia primeira;
    // The test holds the very lock the program is told to take.
    ASSERT_EQ(primeira.Travar(travaDoTeste(home)), TravaInstancia::Resultado::Travado);
    const Execucao r = executa({}, home);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Erro] Já existe um iNUSK Kelvano sendo executado.\nEsta execução será encerrada.")))
        << r.errors.toStdString();
    // Nothing else happened: no first-run question, no database.
    EXPECT_FALSE(r.errors.contains(QStringLiteral("pFrmPrimeiraExecucao")));
    // The data folder under home was never created, so the refusal came before any installation.
    EXPECT_FALSE(QDir(home.file(QStringLiteral("data"))).exists());
}

TEST(Programa, ACopyTakesTheLockItIsToldOfNotTheOneBesideTheProgram)
{
    // A user's copy runs from the build folder, holding the lock beside the program.
    TravaInstancia doUsuario;
    // The result is not checked; EmUso below passes whether this call took the lock or a running
    // copy already holds it.
    doUsuario.Travar(lockBesideProgram());
    ASSERT_TRUE(TravaInstancia::EmUso(lockBesideProgram()));
    TempDir home;
    const Execucao r = executa({QStringLiteral("/p")}, home);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("Já existe um iNUSK Kelvano"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[pFrmPrimeiraExecucao]"))) << r.errors.toStdString();
    // It took the one it was told of, and left it on disk.
    EXPECT_TRUE(QFileInfo::exists(travaDoTeste(home)));
}

TEST(Programa, ArgumentPEndsAfterTheSplashWithTheDatabaseInstalled)
{
    TempDir home;
    // A first start with /p asks the first-run question, installs the database under the
    // redirected data folder and ends after the splash.
    const Execucao first = executa({QStringLiteral("/p")}, home);
    EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.errors.contains(QStringLiteral("[pFrmPrimeiraExecucao]"))) << first.errors.toStdString();
    EXPECT_FALSE(first.errors.contains(QStringLiteral("Configuração do Windows"))) << first.errors.toStdString();
    const QString db = home.file(QStringLiteral("data/Dornvell/iNUSKKelvano/Kelvano.sqlite3"));
    EXPECT_TRUE(QFileInfo::exists(db));
    // The lock was released and the second start asks nothing.
    EXPECT_TRUE(QFileInfo::exists(travaDoTeste(home)));
    EXPECT_FALSE(TravaInstancia::EmUso(travaDoTeste(home)));
    // "/pronto" also starts with /p, so this start ends after the splash too; the stored answer
    // means nothing is asked.
    const Execucao second = executa({QStringLiteral("x"), QStringLiteral("/pronto")}, home);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.errors.contains(QStringLiteral("pFrmPrimeiraExecucao"))) << second.errors.toStdString();
}

TEST(Programa, AMissingDatabaseFolderIsReportedAndNothingIsCreated)
{
    TempDir home;
    // The alias names a folder that does not exist.
    {
        // The INI file the program reads through XDG_CONFIG_HOME. The flag 0 and the stored
        // language skip the question.
        QSettings s(home.file(QStringLiteral("config/Dornvell/iNUSKKelvano.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Aliases/iNUSKKELVANO"), home.file(QStringLiteral("sumiu")));
        s.setValue(QStringLiteral("PrimeiraExecucao"), 0);
        s.setValue(QStringLiteral("Geral/Idioma"), 0);
    }
    const Execucao r = executa({QStringLiteral("/p")}, home);
    EXPECT_EQ(r.exitCode, 0);
    // The error names the missing folder, and the folder is not created.
    EXPECT_TRUE(r.errors.contains(QStringLiteral("sumiu"))) << r.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("sumiu"))));
}

TEST(Programa, ADamagedDatabaseIsToldInOneLanguage)
{
    const struct
    {
        int idioma;
        QString esperado;
    } casos[] = {
        {0, QStringLiteral("[iNUSK Kelvano] Não foi possível abrir a base de dados do Kelvano.\n\n"
                           "O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n")},
        {1, QStringLiteral("[iNUSK Kelvano] The Kelvano database could not be opened.\n\n"
                           "The database file is damaged or is not a Kelvano database:\n")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        TempDir home;
        const QString pasta = home.file(QStringLiteral("base"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        {
            // 4096 bytes of 'x' do not form an SQLite database.
            QFile lixo(QDir(pasta).filePath(QStringLiteral("Kelvano.sqlite3")));
            ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
            lixo.write(QByteArray(4096, 'x'));
        }
        {
            QSettings s(home.file(QStringLiteral("config/Dornvell/iNUSKKelvano.conf")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Aliases/iNUSKKELVANO"), pasta);
            s.setValue(QStringLiteral("PrimeiraExecucao"), 0);
            s.setValue(QStringLiteral("Geral/Idioma"), c.idioma);
        }
        const Execucao r = executa({QStringLiteral("/p")}, home);
        EXPECT_EQ(r.exitCode, 0);
        // The message, in the stored language, is followed by the file's native path and a
        // newline.
        EXPECT_TRUE(r.errors.contains(c.esperado + QDir::toNativeSeparators(QDir(pasta).filePath(QStringLiteral("Kelvano.sqlite3"))) +
                                      QLatin1Char('\n')))
            << r.errors.toStdString();
    }
}

// Settings of a user who already chose the language, with the database folder named.
void configura(const TempDir& home, const QString& pasta, int idioma)
{
    // The QSettings object is destroyed at the end of the function, which writes the three values
    // to the file.
    QSettings s(home.file(QStringLiteral("config/Dornvell/iNUSKKelvano.conf")), QSettings::IniFormat);
    s.setValue(QStringLiteral("Aliases/iNUSKKELVANO"), pasta);
    s.setValue(QStringLiteral("PrimeiraExecucao"), 0);
    s.setValue(QStringLiteral("Geral/Idioma"), idioma);
}

TEST(Programa, AnEmptyDatabaseFileGetsTheWholeInstallationInTheChosenLanguage)
{
    TempDir home;
    const QString pasta = home.file(QStringLiteral("base"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName());
    {
        // A zero-length file, which the program fills in with the installation.
        QFile vazio(arquivo);
        ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    }
    configura(home, pasta, 1);
    const Execucao r = executa({QStringLiteral("/p")}, home);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("[iNUSK Kelvano]"))) << r.errors.toStdString();
    // The rows come out in English because the stored language is 1.
    EXPECT_EQ(ValorDireto(pasta, QStringLiteral("SELECT count(*) FROM ProtocolosTE")), QStringLiteral("7"));
    EXPECT_EQ(ValorDireto(pasta, QStringLiteral("SELECT NomeG1 FROM ProtocoloVisual")), QStringLiteral("Front"));
    EXPECT_EQ(ValorDireto(pasta, QStringLiteral("SELECT Nome FROM Articulacoes WHERE Codigo = 'lFLEX6l'")), QStringLiteral("Elbow - flexion"));
}

TEST(Programa, AnotherProgramsDatabaseIsToldAndLeftAsItWas)
{
    TempDir home;
    const QString pasta = home.file(QStringLiteral("base"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName());
    {
        sqlite3* db = nullptr;
        // A valid SQLite file with a table of its own, so the file is a database but not a Kelvano
        // one.
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notas (id INTEGER PRIMARY KEY, texto TEXT); INSERT INTO notas VALUES (1, 'x');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Its bytes are read before the runs and compared after each, so any write by the program
    // would show.
    const QByteArray antes = f.readAll();
    f.close();
    configura(home, pasta, 0);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez); // and the next start says it again
        const Execucao r = executa({QStringLiteral("/p")}, home);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.errors.contains(QStringLiteral("[iNUSK Kelvano] Não foi possível abrir a base de dados do Kelvano.\n\n"
                                                     "O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n") +
                                      QDir::toNativeSeparators(arquivo)))
            << r.errors.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        f.close();
    }
}

TEST(Programa, ADataFolderThatCannotBeWrittenIsNamedInsteadOfACode)
{
    TempDir home;
    // Config and cache are handed to the user whom permissions bind; only data stays unwritable
    // for that user.
    for (const char* sub : {"config", "cache"}) {
        ASSERT_TRUE(QDir().mkpath(home.file(QString::fromLatin1(sub))));
        UsuarioComum::Entrega(home.file(QString::fromLatin1(sub)));
    }
    const QString dados = home.file(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(dados));
    ASSERT_EQ(::chmod(QFile::encodeName(dados).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    // Where the program takes its lock when the folder beside it cannot be written.
    const Execucao r = executa({QStringLiteral("/p")}, home, true, 022, dados + QStringLiteral("/Dornvell/iNUSKKelvano/lck.dat"));
    ::chmod(QFile::encodeName(dados).constData(), 0755);
    if (!r.semPrograma.isEmpty())
        GTEST_SKIP() << r.semPrograma.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // The error names the data folder and comes before the first-run question.
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[Erro] Erro ao criar dados da aplicação - 001.\nO aplicativo será encerrado.\n\n"
                                                 "Este usuário não tem permissão para gravar na pasta:\n") +
                                  QDir::toNativeSeparators(dados)))
        << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("pFrmPrimeiraExecucao")));
}

TEST(Programa, WhatItCreatesIsTheOwnersOnlyWhateverTheUmask)
{
    TempDir home;
    for (const char* sub : {"config", "data", "cache"}) {
        ASSERT_TRUE(QDir().mkpath(home.file(QString::fromLatin1(sub))));
        UsuarioComum::Entrega(home.file(QString::fromLatin1(sub)));
    }
    // The home must be reachable by the user whom permissions bind.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    // The lock where the program makes it when the folder beside it cannot be written.
    const Execucao r = executa({QStringLiteral("/p")}, home, true, 0,
                               home.file(QStringLiteral("data/Dornvell/iNUSKKelvano/lck.dat")));
    if (!r.semPrograma.isEmpty())
        GTEST_SKIP() << r.semPrograma.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // Settings, database folder, database, lock files: nothing for the group or others.
    QStringList criados;
    for (const char* sub : {"config", "data"}) {
        QDirIterator it(home.file(QString::fromLatin1(sub)), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            criados << caminho;
            // Group and other bits must all be zero. Example: a file at 0644 gives 0644 & 077 =
            // 044 and fails.
            EXPECT_EQ(modo(caminho) & 077, mode_t(0)) << caminho.toStdString() << " " << std::oct << modo(caminho);
        }
    }
    // These lines show the walk really found the settings file, the database and the lock.
    EXPECT_TRUE(criados.contains(home.file(QStringLiteral("config/Dornvell/iNUSKKelvano.conf"))))
        << criados.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(criados.contains(home.file(QStringLiteral("data/Dornvell/iNUSKKelvano/Kelvano.sqlite3"))))
        << criados.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(criados.contains(home.file(QStringLiteral("data/Dornvell/iNUSKKelvano/lck.dat"))))
        << criados.join(QLatin1Char(' ')).toStdString();
}

TEST(Programa, AnotherWorkstationStillInstallingIsWaitedForThenToldAsInUse)
{
    TempDir home;
    const QString pasta = home.file(QStringLiteral("data/Dornvell/iNUSKKelvano"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    // Holding the installation lock of the data folder stands for a workstation that began
    // installing there.
    TravaInstancia instalando; // another workstation that started installing and went no further
    ASSERT_EQ(instalando.Travar(TravaDeInstalacao(pasta)), TravaInstancia::Resultado::Travado);
    const Execucao r = executa({QStringLiteral("/p")}, home);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("[iNUSK Kelvano] A base de dados está sendo usada por outra estação de trabalho.\n"
                                                 "Nada foi perdido. Tente novamente em alguns instantes.")))
        << r.errors.toStdString();
    // No database file was created in the folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(TDatabase::DatabaseFileName())));
}

} // namespace
