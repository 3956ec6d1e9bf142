// Telling the periodization program: found running, started from its folder, answering 1, 2 or
// nothing, missing; the waits on a clock the test moves.
#include "ChamadaPeriodizacao.h"
#include "PeriodizacaoFalsa.h"
#include "Registry.h"
#include "RelogioFalso.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary exchange folder, a fake clock and settings that point the call
// at that folder and at the server name from TPeriodizacaoFalsa::NomeUnico, so a server left by
// one test is not found by another.
class ChamadaPeriodizacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unless PastaDoPrograma is set, the call looks for the program in this folder and starts
        // it here.
        ajustes.PastaDeTroca = troca.path();
        ajustes.Servidor = TPeriodizacaoFalsa::NomeUnico();
    }
    std::unique_ptr<TChamadaPeriodizacao> cria()
    {
        // The call takes its timers from the fake clock's factory, so its waits and deadlines move
        // only when a test calls relogio.Avanca.
        auto c = std::make_unique<TChamadaPeriodizacao>(ajustes, nullptr, relogio.Fabrica());
        // The spies are attached right after construction and before Chamar, so no signal is
        // missed. Each call to cria replaces them, so they count only the newest call's signals.
        respostas = std::make_unique<QSignalSpy>(c.get(), &TChamadaPeriodizacao::Resposta);
        falhas = std::make_unique<QSignalSpy>(c.get(), &TChamadaPeriodizacao::Falha);
        return c;
    }
    // A program that only notes where it was started (the note appears whole: the test may look
    // for it while the program writes it).
    void instalaPrograma(const QString& nome = QStringLiteral("iNuskPeriod.exe"))
    {
        QFile f(QDir(troca.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a temporary name and then renames it, so iniciado() is true only
        // once the note is complete.
        f.write("#!/bin/sh\npwd > iniciado.tmp && mv iniciado.tmp iniciado.txt\n");
        f.close();
        // The owner's execute bit is what lets the call run the script as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // True once the script has finished its rename, which means the program was started at least
    // once.
    bool iniciado() const { return QFile::exists(QDir(troca.path()).filePath(QStringLiteral("iniciado.txt"))); }

    TempDir troca;
    TRelogioFalso relogio;
    TAjustesPeriodizacao ajustes;
    std::unique_ptr<QSignalSpy> respostas, falhas;
};

TEST_F(ChamadaPeriodizacaoTest, AProgramRunningGetsOneNoticeAndItsAnswerIsHandedBack)
{
    // The same exchange is checked for both answers the program may give. The server, the call and
    // the spies are rebuilt on each turn, so nothing carries over from one turn to the next.
    for (int resposta : {1, 2}) {
        TPeriodizacaoFalsa programa(resposta);
        ASSERT_TRUE(programa.Abre(ajustes.Servidor));
        // The program file is present but must not be launched, because a server already answers.
        // The last check of the turn confirms this.
        instalaPrograma();
        auto chamada = cria();
        chamada->Chamar();
        // The answer arrives without the clock moving: a server that is already open is reached on
        // the first try.
        ASSERT_TRUE(AteQue([&] { return respostas->count() > 0; })) << resposta;
        EXPECT_EQ(respostas->at(0).at(0).toInt(), resposta);
        // Exactly one notice is received, so the call does not repeat it while it waits for the
        // answer.
        EXPECT_EQ(programa.Avisos, QStringList{QStringLiteral("32789 1 0")});
        EXPECT_EQ(falhas->count(), 0);
        EXPECT_FALSE(chamada->EmAndamento());
        EXPECT_FALSE(iniciado()) << "a program running is not started again";
    }
}

TEST_F(ChamadaPeriodizacaoTest, NoAnswerEndsAtTheDeadlineWithAFailure)
{
    // Built with 0, the server takes the notice but never answers, which this test needs.
    TPeriodizacaoFalsa programa(0);
    ASSERT_TRUE(programa.Abre(ajustes.Servidor));
    auto chamada = cria();
    chamada->Chamar();
    // The clock moves only after the notice has arrived, so the deadline runs from a call that
    // really reached the server.
    ASSERT_TRUE(AteQue([&] { return !programa.Avisos.isEmpty(); }));
    // The clock stops one polling step short of PrazoRespostaMs, so the failure must come on the
    // step that reaches the deadline exactly, and not before.
    relogio.Avanca(ajustes.PrazoRespostaMs - ajustes.PassoMs);
    EXPECT_EQ(falhas->count(), 0) << "still within the deadline";
    EXPECT_TRUE(chamada->EmAndamento());
    relogio.Avanca(ajustes.PassoMs);
    ASSERT_EQ(falhas->count(), 1);
    // The failure kind travels in the signal's first argument as a TFalha.
    EXPECT_EQ(falhas->at(0).at(0).value<TChamadaPeriodizacao::TFalha>(), TChamadaPeriodizacao::fiSemResposta);
    EXPECT_FALSE(chamada->EmAndamento());
}

TEST_F(ChamadaPeriodizacaoTest, AProgramNotRunningIsStartedInTheExchangeFolderAndLookedForAgain)
{
    // No server is open here, so the call has to start the program itself.
    instalaPrograma();
    auto chamada = cria();
    chamada->Chamar();
    ASSERT_TRUE(AteQue([&] { return iniciado(); }));
    QFile onde(QDir(troca.path()).filePath(QStringLiteral("iniciado.txt")));
    ASSERT_TRUE(onde.open(QIODevice::ReadOnly));
    // Canonical paths are compared so that a temporary folder reached through a link still matches
    // the folder pwd printed.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(onde.readAll()).trimmed()).canonicalPath(), QDir(troca.path()).canonicalPath());
    // It comes up after a while and answers.
    relogio.Avanca(500);
    TPeriodizacaoFalsa programa(1);
    ASSERT_TRUE(programa.Abre(ajustes.Servidor));
    // One more polling step lets the call find the server that has just opened and send it the
    // notice.
    relogio.Avanca(ajustes.PassoMs);
    ASSERT_TRUE(AteQue([&] { return respostas->count() > 0; }));
    EXPECT_EQ(respostas->at(0).at(0).toInt(), 1);
    // The call looked for the server several times but sent only one notice.
    EXPECT_EQ(programa.Avisos.size(), 1);
}

TEST_F(ChamadaPeriodizacaoTest, AProgramThatNeverComesUpFailsAfterTwoSeconds)
{
    instalaPrograma();
    auto chamada = cria();
    chamada->Chamar();
    ASSERT_TRUE(AteQue([&] { return iniciado(); }));
    // 1900 ms after the start, still inside the 2000 ms PrazoInicioMs default, nothing has failed.
    // The next 100 ms reach 2000 and give exactly one failure.
    relogio.Avanca(1900);
    EXPECT_EQ(falhas->count(), 0);
    relogio.Avanca(100);
    ASSERT_EQ(falhas->count(), 1);
    EXPECT_EQ(falhas->at(0).at(0).value<TChamadaPeriodizacao::TFalha>(), TChamadaPeriodizacao::fiSemResposta);
}

TEST_F(ChamadaPeriodizacaoTest, AMissingProgramOrANameThatIsAPathIsNotStarted)
{
    // None of these names may be started. The plain name has no file, because instalaPrograma was
    // not called. The relative name leads out of the folder, the absolute path names another
    // place, and the last name is empty.
    const char* nomes[] = {"iNuskPeriod.exe", "../iNuskPeriod.exe", "/bin/true", ""};
    for (const char* nome : nomes) {
        ajustes.Programa = QString::fromLatin1(nome);
        auto chamada = cria();
        chamada->Chamar();
        // Each refusal comes without the fake clock moving, so the call gives up at once and does
        // not wait for a deadline.
        ASSERT_TRUE(AteQue([&] { return falhas->count() > 0; })) << nome;
        EXPECT_EQ(falhas->at(0).at(0).value<TChamadaPeriodizacao::TFalha>(), TChamadaPeriodizacao::fiProgramaNaoIniciado) << nome;
    }
    // A program in another folder, named in the settings, is started from there.
    TempDir outra;
    ajustes.Programa = QStringLiteral("periodizacao");
    ajustes.PastaDoPrograma = outra.path();
    // With PastaDoPrograma set, the program's path is built from that folder. Only the path is
    // checked, and nothing is started.
    EXPECT_EQ(cria()->CaminhoDoPrograma(), QDir(outra.path()).absoluteFilePath(QStringLiteral("periodizacao")));
}

TEST_F(ChamadaPeriodizacaoTest, SettingsDefaultToTheExchangeFolderAndTheProgramsName)
{
    // With none of these keys stored, DoRegistro falls back to these defaults. Each case below
    // deletes what it wrote, so the store is left as this check found it.
    const TAjustesPeriodizacao a = TAjustesPeriodizacao::DoRegistro();
    EXPECT_TRUE(a.PastaDeTroca.isEmpty());
    EXPECT_EQ(a.Programa, QStringLiteral("iNuskPeriod.exe"));
    EXPECT_TRUE(a.PastaDoPrograma.isEmpty());
    EXPECT_EQ(a.PrazoInicioMs, 2000);
    EXPECT_EQ(a.Servidor, QStringLiteral("TpMainFormPeriodization"));

    // Written in the settings: the exchange folder in the periodization program's own key, the
    // program and its folder in Kelvano's; a blank program name keeps the default.
    const struct
    {
        const char* programa;
        const char* esperado;
    } casos[] = {{" periodo ", "periodo"}, {"  ", "iNuskPeriod.exe"}};
    for (const auto& c : casos) {
        // Inside the loop this local named troca hides the fixture's folder of the same name.
        TRegistry troca(QStringLiteral("Software\\Dornvell\\iNusk"));
        ASSERT_TRUE(troca.OpenKey(QString(), true));
        troca.WriteString(QStringLiteral("DataExchangePath"), QStringLiteral("/srv/troca"));
        TRegistry proprio;
        ASSERT_TRUE(proprio.OpenKey(QStringLiteral("Periodizacao"), true));
        proprio.WriteString(QStringLiteral("Programa"), QString::fromLatin1(c.programa));
        // The trailing space is stored on purpose, and the check of PastaDoPrograma shows it
        // trimmed on reading.
        proprio.WriteString(QStringLiteral("Pasta"), QStringLiteral("/opt/periodo "));
        const TAjustesPeriodizacao lidos = TAjustesPeriodizacao::DoRegistro();
        EXPECT_EQ(lidos.PastaDeTroca, QStringLiteral("/srv/troca")) << c.programa;
        EXPECT_EQ(lidos.Programa, QString::fromLatin1(c.esperado));
        EXPECT_EQ(lidos.PastaDoPrograma, QStringLiteral("/opt/periodo"));
        // The values are removed after each case, so the next case and later tests read only what
        // they wrote themselves.
        troca.DeleteValue(QStringLiteral("DataExchangePath"));
        proprio.DeleteValue(QStringLiteral("Programa"));
        proprio.DeleteValue(QStringLiteral("Pasta"));
    }
}

} // namespace
