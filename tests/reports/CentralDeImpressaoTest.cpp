// The print centre's job: nothing chosen prints nothing, an evaluation with nothing but its
// anamnesis, Cancel in the middle of a job, and a section that fails.
#include "ArquivosHostis.h"
#include "FrmRelatorio.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace relatorio;

namespace {

class CentralDeImpressaoTest : public RelatorioTest
{
};

TEST_F(CentralDeImpressaoTest, NothingChosenStartsNoDocument)
{
    abre();
    TpFrmCentralDeImpressao centro;
    EXPECT_FALSE(centro.HaSecoesParaImprimir());
    EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(centro.isVisible());
    EXPECT_EQ(pFrmRelatorio, nullptr);
    // A section whose module has not landed yet counts as nothing to print.
    const auto& secoes = SecoesDoRelatorio();
    const auto semFuncao = std::find_if(secoes.begin(), secoes.end(), [](const TDefinicaoDeSecao& d) { return !d.Imprime; });
    if (semFuncao == secoes.end())
        return;
    centro.Secao(semFuncao->Secao) = true;
    EXPECT_FALSE(centro.HaSecoesParaImprimir());
    EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Every section chosen for an evaluation that has only its anamnesis: each prints its frame from
// what the tables hold, and nothing fails.
TEST_F(CentralDeImpressaoTest, EvaluationWithNothingButTheAnamnesis)
{
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprimeTodas());
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_FALSE(Printer().Printing());
    // The card, then a page each in the fixed order: the composition sections flow on below
    // what was printed but do not fit there. No parameters and no exercise test: nothing of them.
    // Without joint-angle rows that table prints nothing; the installed joints' intervals do.
    const char* marcas[] = {"Diferença do Alvo", "Asma leve", "Questionário PAR-Q", "Composição Corporal\n",
                            "Evolução da Composição Corporal", "Projeção da Composição Corporal", "Gráfico da Perimetria",
                            "Evolução da Perimetria", "Repetições por Minuto", "Alcance Máximo (cm)",
                            "Intervalos de Classificação das Articulações", "Medidas e Resultados", "Laudo - p. 1/1", "Comentários"};
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), std::size(marcas));
    for (size_t i = 0; i < std::size(marcas); ++i)
        EXPECT_TRUE(p[qsizetype(i)].contains(QString::fromUtf8(marcas[i]))) << marcas[i] << "\n" << p[qsizetype(i)].toStdString();
    EXPECT_EQ(p[6].count(QStringLiteral("não usado")), 20);
    for (const QString& pagina : p)
        for (const char* t : {"Parâmetros da Avaliação", "Indireto"})
            EXPECT_FALSE(pagina.contains(QString::fromUtf8(t))) << t;
}

// Cancel clicked while the somatotype section prints: the job stops there, the pages printed so
// far are a whole document, and nothing is said.
TEST_F(CentralDeImpressaoTest, CancelInTheMiddleOfAJob)
{
    somatotipo();
    laudo(LaudoRtf({QStringLiteral("Comentario que nao deve sair.")}));
    abre();
    MessageRecorder mensagens;
    TpFrmCentralDeImpressao centro;
    for (TSecao s : {TSecao::Anamnese, TSecao::ParQ, TSecao::Somatotipo, TSecao::Laudo})
        centro.Secao(s) = true;
    // The user's click, seen as the job lets events through.
    QStringList rotulos;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        const QString r = centro.pLabelRelatorio()->text();
        if (rotulos.isEmpty() || rotulos.last() != r)
            rotulos << r;
        if (r == QStringLiteral("Somatotipo") && centro.isVisible()) {
            centro.pBotaoCancelar()->click();
            vigia.stop();
        }
    });
    vigia.start();
    EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
    vigia.stop();
    EXPECT_TRUE(centro.bCancelar);
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_FALSE(centro.isVisible());
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Anamnese")));
    EXPECT_FALSE(rotulos.contains(QStringLiteral("Comentários")));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2); // the somatotype stopped before its page
    EXPECT_TRUE(p[0].contains(QStringLiteral("Tabagismo")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Questionário PAR-Q")));
    for (const QString& pagina : p)
        EXPECT_FALSE(pagina.contains(QStringLiteral("Comentario que nao deve sair")));
    // The next job starts afresh.
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    EXPECT_TRUE(paginas().value(0).contains(QStringLiteral("Comentario que nao deve sair")));
}

// A job that stops short (a section fails, or Cancel) over the name of an earlier report leaves
// that report byte for byte as it was and nothing beside it; to a name that holds no file it is
// still ended with the pages printed so far.
TEST_F(CentralDeImpressaoTest, AJobThatStopsShortNeverReplacesAnEarlierReport)
{
    somatotipo();
    abre();
    const struct
    {
        const char* como;
        bool cancela;  // Cancel as the somatotype section starts; otherwise the anamnesis cannot be read
        int paginas;   // printed before the job stopped
        int mensagens; // what the user is told
    } casos[] = {
        {"a section fails", false, 1, 1},
        {"Cancel", true, 2, 0},
    };
    const std::initializer_list<TSecao> secoes = {TSecao::Anamnese, TSecao::ParQ, TSecao::Somatotipo};
    for (const auto& c : casos) {
        for (const bool existia : {false, true}) {
            SCOPED_TRACE(std::string(c.como) + (existia ? ", over an earlier report" : ", to a new name"));
            TempDir pasta;
            pdf = pasta.file(QStringLiteral("relatorio.pdf"));
            Printer().SetOutputFileName(pdf);
            QByteArray anterior;
            if (existia) {
                ASSERT_TRUE(imprime(secoes));
                ASSERT_EQ(paginas().size(), 3);
                anterior = LeArquivo(pdf);
            }
            TpFrmCentralDeImpressao centro;
            for (TSecao s : secoes)
                centro.Secao(s) = true;
            if (c.cancela)
                QObject::connect(centro.pProgressBar(), &QProgressBar::valueChanged, [&] {
                    if (centro.pLabelRelatorio()->text() == QStringLiteral("Somatotipo"))
                        centro.pBotaoCancelar()->click();
                });
            else
                dm->pTableAnamneseEx->Close();
            MessageRecorder mensagens;
            EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
            if (!c.cancela)
                dm->pTableAnamneseEx->Open();
            EXPECT_EQ(mensagens.count(), c.mensagens);
            EXPECT_FALSE(Printer().Printing());
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{QStringLiteral("relatorio.pdf")});
            if (existia) {
                EXPECT_TRUE(LeArquivo(pdf) == anterior) << LeArquivo(pdf).size() << " bytes where " << anterior.size() << " were";
                EXPECT_EQ(paginas().size(), 3);
            } else {
                EXPECT_EQ(paginas().size(), c.paginas);
            }
        }
    }
}

// Each section steps the progress bar through its own positions, from the start of the job to
// its end (the bar starts at 0); a postural section of two pages shares the last 60 out among its eight photo spots.
TEST_F(CentralDeImpressaoTest, EachSectionStepsItsProgress)
{
    somatotipo();
    postura(10, {Qt::red});
    laudo(LaudoRtf({QStringLiteral("Comentario curto.")}));
    abre();
    const struct
    {
        TSecao secao;
        QList<int> passos;
    } casos[] = {
        {TSecao::Anamnese, {10, 20, 50, 80, 100, 0}},
        {TSecao::ParQ, {10, 20, 40, 60, 80, 100, 0}},
        {TSecao::Perimetria, {10, 20, 40, 43, 46, 49, 52, 55, 58, 61, 64, 67, 70, 73, 76, 79, 82, 85, 88, 91, 94, 97, 100, 0}},
        {TSecao::EvolucaoPerimetria, {10, 20, 40, 50, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 100, 0}},
        {TSecao::ResultadoResistencia, {10, 20, 40, 60, 100, 0}},
        {TSecao::FlexSA, {10, 20, 40, 60, 100, 0}},
        // The installation's eight joints in use: 70 shared out in nine steps.
        {TSecao::IntervClass, {10, 20, 27, 35, 43, 51, 58, 66, 74, 82, 89, 100, 0}},
        {TSecao::Somatotipo, {10, 20, 50, 80, 100, 0}},
        {TSecao::Postural, {10, 20, 40, 47, 54, 61, 68, 75, 82, 89, 96, 0}},
        {TSecao::Laudo, {10, 20, 40, 60, 100, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(DefinicaoDaSecao(c.secao).Valor);
        TpFrmCentralDeImpressao centro;
        centro.Secao(c.secao) = true;
        QList<int> passos;
        QObject::connect(centro.pProgressBar(), &QProgressBar::valueChanged, [&](int v) { passos << v; });
        ASSERT_TRUE(centro.ImprimeSelecionados(QStringLiteral("t")));
        EXPECT_EQ(passos, c.passos);
    }
}

// Esc and the close box of the centre's window ask to stop, as Cancel does.
TEST_F(CentralDeImpressaoTest, EscapeAsksToStop)
{
    TpFrmCentralDeImpressao centro;
    centro.reject();
    EXPECT_TRUE(centro.bCancelar);
    EXPECT_TRUE(centro.AtualizaProgresso(50));
    EXPECT_EQ(centro.pProgressBar()->value(), 50);
}

// A section that fails says so once; the job ends with the pages printed before it.
TEST_F(CentralDeImpressaoTest, SectionThatFailsReportsOnceAndTheJobEndsCleanly)
{
    somatotipo();
    abre();
    dm->pTableAnamneseEx->Close(); // the anamnesis cannot be read
    MessageRecorder mensagens;
    TpFrmCentralDeImpressao centro;
    for (TSecao s : {TSecao::Anamnese, TSecao::ParQ, TSecao::Somatotipo})
        centro.Secao(s) = true;
    EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro na impressão"));
    EXPECT_FALSE(mensagens.last().text.isEmpty());
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_FALSE(centro.isVisible());
    // The anamnesis page had begun: it is in the document, and nothing after it.
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Dados do Avaliado")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Medidas e Resultados")));
}

// A document that cannot be started (a file where none can be written) is told once.
TEST_F(CentralDeImpressaoTest, DocumentThatCannotStartIsTold)
{
    abre();
    Printer().SetOutputFileName(dir.file(QStringLiteral("falta/pasta/relatorio.pdf")));
    MessageRecorder mensagens;
    EXPECT_FALSE(imprime({TSecao::Anamnese}));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro na impressão"));
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_FALSE(Printer().Printing());
}

// The report's file name held by a link: the print is refused with the reason, and neither the
// file the link leads to nor a new one where a dangling link leads is written.
TEST_F(CentralDeImpressaoTest, AReportIsNeverWrittenThroughALink)
{
    abre();
    TempDir fora;
    const QString alheio = fora.file(QStringLiteral("base.db"));
    EscreveArquivo(alheio, "do usuário");
    const QString link = dir.file(QStringLiteral("link.pdf"));
    for (const QString& alvo : {alheio, fora.file(QStringLiteral("novo.pdf"))}) {
        QFile::remove(link);
        ASSERT_TRUE(CriaLink(alvo, link));
        Printer().SetOutputFileName(link);
        MessageRecorder mensagens;
        EXPECT_FALSE(imprime({TSecao::Anamnese}));
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Erro na impressão"));
        EXPECT_EQ(mensagens.last().text, QStringLiteral("Não foi possível iniciar a impressão.\n\"%1\" é um link simbólico ou não "
                                                        "é um arquivo comum: nada foi gravado.")
                                             .arg(link));
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(EhLink(link));
    }
    EXPECT_EQ(LeArquivo(alheio), QByteArray("do usuário"));
    EXPECT_FALSE(QFileInfo::exists(fora.file(QStringLiteral("novo.pdf"))));
}

TEST_F(CentralDeImpressaoTest, BandsTakeTheConfiguredColourWhenAsked)
{
    abre();
    cfg.CorTarjasPrincipais = 0x00FF00; // green
    cfg.CorFonteTarjasPrincipais = 0x000000;
    TpFrmCentralDeImpressao centro;
    centro.Secao(TSecao::Anamnese) = true;
    centro.bCorUnica = true;
    ASSERT_TRUE(centro.ImprimeSelecionados(QStringLiteral("t")));
    // The subject panel's bar, 70 units down (under the heading), is green.
    const QImage pagina = imagemDaPagina(1);
    const QColor barra = pagina.pixelColor(20, 70 + 2 + 6);
    EXPECT_GT(barra.green(), 200);
    EXPECT_LT(barra.red(), 60);

    centro.bCorUnica = false;
    ASSERT_TRUE(centro.ImprimeSelecionados(QStringLiteral("t")));
    const QColor marinho = imagemDaPagina(1).pixelColor(20, 70 + 2 + 6);
    EXPECT_GT(marinho.blue(), 90);
    EXPECT_LT(marinho.green(), 40);
}

} // namespace
