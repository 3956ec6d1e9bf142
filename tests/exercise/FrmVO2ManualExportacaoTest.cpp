// The export page: the summary of the test and its hand-over to the periodization program, with
// a stand-in program answering 1, 2 or nothing, or missing.
#include "ArquivosHostis.h"
#include "FrmVO2ManualFixture.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

namespace {

// Adds export-page helpers to the form fixture; each test gets its own exchange folder, server
// name and fake clock from it.
class FrmVO2ManualExportacaoTest : public FrmVO2ManualTest
{
protected:
    // Builds the state the export needs: the Bruce stages (heart rates 100, 125, 150, 170,
    // threshold on stage 3, last stage 4), then recovery on stage 5. Only after that does it
    // switch to the export tab.
    void abreNaExportacao()
    {
        abre();
        testeDeBruce();
        marca("pRadioButtonMarcarRecuperacao", 5);
        w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetExportar"));
    }
    QString celula(int l, int c) { return w<QTableWidget>("pStringGridResults")->item(l, c)->text(); }
    QString arquivo() const { return QDir(troca.path()).filePath(QStringLiteral("Result.dvl")); }
    // Returns an empty list when the file cannot be opened, so a missing file shows up as size 0.
    // It also checks the CRLF ending, and splitting with SkipEmptyParts keeps that final
    // terminator from adding an empty last line.
    QStringList linhas()
    {
        QFile f(arquivo());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray dados = f.readAll();
        EXPECT_TRUE(dados.endsWith("\r\n"));
        return QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// First checks an empty test, where every threshold cell reads "--". Then it checks a fresh form
// on the Bruce test.
TEST_F(FrmVO2ManualExportacaoTest, ThePageSumsTheTestUp)
{
    MessageRecorder mensagens;
    abre();
    w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetExportar"));
    EXPECT_EQ(celula(0, 0), QStringLiteral(" "));
    EXPECT_EQ(celula(0, 3), QStringLiteral("VO2 (ml/kg/min)"));
    EXPECT_EQ(celula(3, 0), QStringLiteral(" Pico"));
    EXPECT_EQ(celula(2, 1), QStringLiteral("--")) << "no threshold";
    EXPECT_EQ(celula(2, 3), QStringLiteral("--"));
    EXPECT_EQ(celula(2, 2), QStringLiteral("--"));
    EXPECT_EQ(celula(3, 2), QStringLiteral("190"));
    EXPECT_TRUE(w<QLineEdit>("EdR2")->text().isEmpty());
    EXPECT_TRUE(w<QLineEdit>("EdPeakVT")->text().isEmpty());
    // Destroys the first form, so abreNaExportacao builds a new one over the same database rows.
    form.reset();

    abreNaExportacao();
    // Row 1 is rest, row 2 threshold and row 3 peak: 100, 150 and 170 come from stages 1, 3 and 4.
    EXPECT_EQ(celula(1, 1), QStringLiteral("100")) << "without a rest heart rate, the first stage's";
    EXPECT_EQ(celula(2, 1), QStringLiteral("150"));
    EXPECT_EQ(celula(3, 1), QStringLiteral("170"));
    EXPECT_EQ(celula(2, 3), FormatFloat(QStringLiteral("#0.0"), form->VO2LimiarEstagio));
    EXPECT_EQ(celula(3, 3), FormatFloat(QStringLiteral("#0.0"), form->VO2Pico));
    EXPECT_EQ(w<QLineEdit>("EdR2")->text(), QString()) << "the recovery row has no heart rate yet";
    // The threshold VO2 as a percentage of the peak, truncated by the int cast; for example, 35.0
    // / 50.0 * 100 gives "70".
    EXPECT_EQ(w<QLineEdit>("EdPeakVT")->text(), QString::number(int(form->VO2LimiarEstagio / form->VO2Pico * 100)));
    EXPECT_EQ(w<QLineEdit>("pEdFitnessScore")->text(), QStringLiteral("EXCELENTE"));
}

TEST_F(FrmVO2ManualExportacaoTest, FewerThanThreeStagesOrNoExchangeFolderExportNothing)
{
    MessageRecorder mensagens;
    abreNaExportacao();
    // With no exchange folder, the export stops at the first check and writes nothing.
    form->AjustesPeriodizacao.PastaDeTroca.clear();
    w<QPushButton>("BtExportar")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("A pasta de troca com o programa de periodização não está configurada."));
    EXPECT_FALSE(QFile::exists(arquivo()));

    form->AjustesPeriodizacao.PastaDeTroca = troca.path();
    // The answer is queued before LimparEstagios, so its confirmation question is answered yes.
    mensagens.answer(mrYes);
    ASSERT_TRUE(form->LimparEstagios());
    // Two stages, one fewer than an export needs.
    for (int i = 0; i < 2; ++i)
        w<QPushButton>("pBotaoIncluirEstagio")->click();
    // Drops the messages from clearing, so only the export's own message is counted.
    mensagens.clear();
    w<QPushButton>("BtExportar")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Não existem dados para exportar"));
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(FrmVO2ManualExportacaoTest, AnAnsweringProgramGetsTheFileAndItsAnswerIsShown)
{
    // Each pair is the fake program's answer code and the message the form must show for it.
    const std::pair<int, const char*> casos[] = {
        {1, "Dados exportados com sucesso ! \n vá para o programa de periodização"},
        {2, "ERRO !, O programa de periodização está sendo executado,\n feche a periodização atual e tente exportar novamente"}};
    for (const auto& [resposta, texto] : casos) {
        MessageRecorder mensagens;
        TPeriodizacaoFalsa programa(resposta);
        ASSERT_TRUE(programa.Abre(servidor));
        abreNaExportacao();
        w<QPushButton>("BtExportar")->click();
        // The answer arrives asynchronously, so the test waits for the first message instead of
        // checking right after the click.
        ASSERT_TRUE(AteQue([&] { return mensagens.count() > 0; })) << resposta;
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8(texto));
        EXPECT_EQ(programa.Avisos, QStringList{QStringLiteral("32789 1 0")});
        const QStringList l = linhas();
        // The 14 lines are the person's ID from the fixture, the heart rates 100/150/170, then
        // 190, and later the exam date 2026-01-05 as 5, 1, 2026 and the 70 kg weight with a
        // decimal comma.
        ASSERT_EQ(l.size(), 14);
        EXPECT_EQ(l[0], QStringLiteral("1")) << "the person's ID";
        EXPECT_EQ(l[1], QStringLiteral("100"));
        EXPECT_EQ(l[2], QStringLiteral("150"));
        EXPECT_EQ(l[3], QStringLiteral("170"));
        EXPECT_EQ(l[4], QStringLiteral("190"));
        EXPECT_EQ(l[5], FormatFloat(QStringLiteral("#0.0"), form->VO2LimiarEstagio));
        EXPECT_EQ(l[7], QStringLiteral("0")) << "no recovery heart rate";
        EXPECT_EQ(l[8], QString::number(form->CodigoFitnessScore));
        EXPECT_EQ(l.mid(10, 4), (QStringList{QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("2026"), QStringLiteral("70,0")}));
        // The form goes before the next case; the recorder and the program are scoped to the loop
        // body, so each case starts clean.
        form.reset();
    }
}

TEST_F(FrmVO2ManualExportacaoTest, SilenceOrAMissingProgramIsToldAndTheFileStays)
{
    MessageRecorder mensagens;
    {
        // Answer code 0 makes the fake program receive the notice but never reply.
        TPeriodizacaoFalsa mudo(0);
        ASSERT_TRUE(mudo.Abre(servidor));
        abreNaExportacao();
        w<QPushButton>("BtExportar")->click();
        ASSERT_TRUE(AteQue([&] { return !mudo.Avisos.isEmpty(); }));
        EXPECT_TRUE(form->isVisible()) << "the window goes on meanwhile";
        EXPECT_EQ(mensagens.count(), 0);
        // Moving the fake clock past the deadline fires the timeout with no real waiting, and the
        // message appears at once.
        relogio.Avanca(form->AjustesPeriodizacao.PrazoRespostaMs);
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QStringLiteral("O programa de periodização não respondeu."));
    }
    mensagens.clear();
    // The silent program went out of scope when the block closed, so this click finds no program.
    // Removing the file shows that the export writes it again anyway.
    QFile::remove(arquivo());
    w<QPushButton>("BtExportar")->click();
    ASSERT_TRUE(AteQue([&] { return mensagens.count() > 0; }));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro Abrindo periodização, verifique se o programa está instalado corretamente"));
    EXPECT_EQ(linhas().size(), 14) << "the file is written nonetheless";
}

// A link under the file's name in the exchange folder: the export says why it was refused, the
// program is not called, and what the link leads to is left alone.
TEST_F(FrmVO2ManualExportacaoTest, ALinkInTheExchangeFolderIsRefused)
{
    // The link's target lives in a separate temporary folder, so the test can check it apart from
    // the exchange folder.
    TempDir fora;
    const QString base = fora.file(QStringLiteral("kelvano.db"));
    EscreveArquivo(base, "a base de dados");
    ASSERT_TRUE(CriaLink(base, arquivo()));
    MessageRecorder mensagens;
    TPeriodizacaoFalsa programa(1);
    ASSERT_TRUE(programa.Abre(servidor));
    abreNaExportacao();
    w<QPushButton>("BtExportar")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro na criação do arquivo\n\"%1\" é um link simbólico ou não é um arquivo "
                                                    "comum: nada foi gravado.")
                                         .arg(arquivo()));
    // No notice reached the program, the target kept its bytes, and the link is still a link.
    EXPECT_TRUE(programa.Avisos.isEmpty());
    EXPECT_EQ(LeArquivo(base), QByteArray("a base de dados"));
    EXPECT_TRUE(EhLink(arquivo()));
}

} // namespace
