// The somatochart and its legend: the geometry and where a somatotype lands, what the setters
// recompute, the point collection, the legend's size, and a print on the program's printer read
// back from the PDF in page units.
#include "Formats.h"
#include "LegendaSomatocarta.h"
#include "Printer.h"
#include "Somatocarta.h"
#include "TempDir.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Somatocarta, DefaultGeometryPlacesTheVerticesAndPoints)
{
    TSomatocarta carta;
    EXPECT_EQ(carta.width(), 375);
    EXPECT_EQ(carta.height(), 305);
    EXPECT_EQ(carta.UnidadeBase(), 13);
    EXPECT_EQ(carta.Margem(), 32);
    EXPECT_EQ(carta.EspacoDosEixos(), 19);
    EXPECT_EQ(carta.Lado(), 217);
    EXPECT_EQ(carta.VerticeMeso(), QPoint(159, 32));
    EXPECT_EQ(carta.VerticeEndo(), QPoint(51, 219));
    EXPECT_EQ(carta.VerticeEcto(), QPoint(267, 219));
    const struct
    {
        double x, y;
        QPoint at;
    } pontos[] = {
        {0, 0, {159, 157}},
        {-6, -6, {51, 219}},
        {0, 12, {159, 32}},
        {6, -6, {268, 219}},
    };
    for (const auto& p : pontos)
        EXPECT_EQ(carta.PosicaoDoPonto(p.x, p.y), p.at) << p.x << ";" << p.y;
}

TEST(Somatocarta, TheSettersRecomputeWhatTheyShould)
{
    TSomatocarta carta;
    carta.AjustarFdOffsetCartaMultiplicador(6);
    carta.AjustarFdOffsetCartaMultiplicador(-1);
    EXPECT_EQ(carta.OffsetCartaMultiplicador(), 2.5);
    carta.AjustarTamanhoDaCarta(353);
    carta.AjustarFdOffsetCartaMultiplicador(3.0);
    EXPECT_EQ(carta.UnidadeBase(), 15);
    EXPECT_EQ(carta.Margem(), 45);
    EXPECT_EQ(carta.EspacoDosEixos(), 22);
    EXPECT_EQ(carta.Lado(), 241);
    // Without axes the triangle moves left by their room and keeps its side until a resize.
    const QPoint antes = carta.VerticeMeso();
    carta.AjustarFbMostrarEixos(false);
    EXPECT_EQ(carta.Lado(), 241);
    EXPECT_EQ(carta.VerticeMeso(), antes - QPoint(22, 0));
    carta.AjustarTamanhoDaCarta(353);
    EXPECT_EQ(carta.Lado(), 353 - 90);
    if (!Printer().Installed()) { // the page is 210 mm wide without a printer
        carta.AjustarTamanhoDaCartaMM(79);
        EXPECT_EQ(carta.TamanhoDaCarta(), 190);
        carta.AjustarTamanhoDaCarta(300);
        EXPECT_EQ(carta.TamanhoDaCartaMM(), 125);
    }
}

// Only a point on an empty chart, rendered: its colour is where the geometry says, at two sizes.
TEST(Somatocarta, APointIsDrawnWhereTheGeometrySaysAtTwoSizes)
{
    for (int tamanho : {300, 200}) {
        SCOPED_TRACE(tamanho);
        TSomatocarta carta;
        carta.AjustarTamanhoDaCarta(tamanho);
        carta.AjustarFbMostrarEixos(false);
        carta.AjustarFbMostrarLinhasInternas(false);
        carta.AjustarFbMostrarFiguras(false);
        carta.AjustarFbMostrarCoord(false);
        carta.AjustarFcCorDaCarta(Qt::white);
        carta.Legenda()->AjustarFbVisivel(false);
        carta.Pontos()->AcrescentarPonto(2.5, 1.2, QColor(0, 128, 0), 0, 3, QStringLiteral("Atual"));
        QImage imagem(carta.size(), QImage::Format_RGB32);
        imagem.fill(Qt::white);
        carta.render(&imagem);
        const QPoint em = carta.PosicaoDoPonto(2.5, 1.2);
        EXPECT_EQ(imagem.pixelColor(em), QColor(0, 128, 0));
        EXPECT_EQ(imagem.pixelColor(em + QPoint(6, 0)), QColor(Qt::white)); // a mark 3 wide each way
        EXPECT_EQ(imagem.pixelColor(carta.PosicaoDoPonto(0, 0)), QColor(Qt::white));
    }
}

// The words of the corners never write over the labels of the axes, whatever the size and the
// font the system has for them: rendered with the words and without them (blank pictures in their
// place), the boxes of the labels hold the same pixels.
TEST(Somatocarta, TheCornerWordsKeepClearOfTheAxesLabels)
{
    const struct
    {
        int tamanho;
        double multiplicador;
    } casos[] = {{300, 2.5}, {190, 2.5}, {353, 3.0}, {300, 2.0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tamanho << " x " << c.multiplicador);
        TSomatocarta carta;
        carta.resize(420, 400);
        carta.AjustarTamanhoDaCarta(c.tamanho);
        carta.AjustarFdOffsetCartaMultiplicador(c.multiplicador);
        carta.Legenda()->AjustarFbVisivel(false);
        QImage branca(45, 45, QImage::Format_RGB32);
        branca.fill(Qt::white);
        carta.Figuras()->AjustarFiguraEndo(branca);
        carta.Figuras()->AjustarFiguraMeso(branca);
        carta.Figuras()->AjustarFiguraEcto(branca);
        auto desenho = [&carta](bool palavras) {
            carta.AjustarFbMostrarFiguras(!palavras);
            QImage imagem(carta.size(), QImage::Format_RGB32);
            imagem.fill(Qt::white);
            carta.render(&imagem);
            return imagem;
        };
        const QImage com = desenho(true), sem = desenho(false);
        // The labels' boxes as the axes lay them out.
        const int u = carta.UnidadeBase(), m = carta.Margem(), e = carta.EspacoDosEixos(), L = carta.Lado();
        const double H = carta.Altura();
        QList<QRect> caixas;
        for (int n = 0; n <= 12; ++n) {
            const int xn = int(std::trunc(e + m + L * n / 12.0));
            caixas << QRect(QPoint(xn - u / 2, 2 * m + L + 2), QPoint(xn + u / 2, 2 * m + L + u + 2));
        }
        for (int k = 0; k <= 9; ++k) {
            const int yk = int(std::trunc(std::trunc(m + H) - 2 * k * H / 18));
            caixas << QRect(QPoint(e - u - 2, yk - u / 2), QPoint(e - 2, yk + u / 2));
        }
        for (const QRect& caixa : caixas) {
            int diferentes = 0;
            for (int y = caixa.top(); y <= caixa.bottom(); ++y)
                for (int x = caixa.left(); x <= caixa.right(); ++x)
                    if (com.rect().contains(x, y) && com.pixel(x, y) != sem.pixel(x, y))
                        ++diferentes;
            EXPECT_EQ(diferentes, 0) << "label box at " << caixa.x() << "," << caixa.y();
        }
        // The three words stay on the chart, with its axes or without them.
        for (bool eixos : {true, false}) {
            carta.AjustarFbMostrarEixos(eixos);
            for (int canto = 0; canto < 3; ++canto)
                EXPECT_TRUE(carta.rect().contains(carta.RetanguloDaPalavra(canto))) << canto << " axes " << eixos;
        }
    }
}

// Where there is room the words are where they have always been: ENDO ends on the lower left
// corner below it, MESO is centred above the top, ECTO starts on the lower right corner.
TEST(Somatocarta, WithRoomTheCornerWordsSitOnTheirCorners)
{
    TSomatocarta carta;
    carta.AjustarFdOffsetCartaMultiplicador(5);
    const QPoint A = carta.VerticeEndo(), T = carta.VerticeMeso(), B = carta.VerticeEcto();
    EXPECT_EQ(carta.RetanguloDaPalavra(0).right() + 1, A.x());
    EXPECT_EQ(carta.RetanguloDaPalavra(0).top(), A.y());
    EXPECT_EQ(carta.RetanguloDaPalavra(1).bottom() + 1, T.y());
    EXPECT_NEAR(carta.RetanguloDaPalavra(1).center().x(), T.x(), 1);
    EXPECT_EQ(carta.RetanguloDaPalavra(2).topLeft(), B);
}

TEST(Somatocarta, PointsAreEditedInPartAndOutOfRangeIndexesIgnored)
{
    TColecaoDePontos pontos;
    int avisos = 0;
    pontos.OnAlterado = pontos.OnAdicionado = pontos.OnExcluido = pontos.OnLimpo = [&](TColecaoDePontos*) { ++avisos; };
    pontos.AcrescentarPonto(1, 2, Qt::red, 1, 4, QStringLiteral("a"));
    pontos.EditarPonto(0, 3, 4, TColecaoDePontos::ManterCor(), -1, -1, QString());
    const TPonto& p = pontos.PegarPonto(0);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 4);
    EXPECT_EQ(p.Cor, QColor(Qt::red));
    EXPECT_EQ(p.Forma, 1);
    EXPECT_EQ(p.Tamanho, 4);
    EXPECT_EQ(p.Descricao, QStringLiteral("a"));
    pontos.EditarPonto(5, 0, 0, Qt::blue, 0, 0, QStringLiteral("x"));
    pontos.ExcluirPonto(-1);
    EXPECT_EQ(avisos, 2);
    pontos.LimparPontos();
    EXPECT_EQ(pontos.Count(), 0);
    EXPECT_EQ(avisos, 3);
}

TEST(LegendaSomatocarta, SizeFollowsThePointsAndShrinkingAsksForTheBackground)
{
    TSomatocarta carta;
    TLegendaSomatocarta* legenda = carta.Legenda();
    EXPECT_EQ(legenda->Largura(), 0);
    EXPECT_EQ(legenda->AlturaLegenda(), 0);
    int pedidos = 0;
    legenda->OnFundoPrecisaRepaint = [&](TLegendaSomatocarta*) { ++pedidos; };
    carta.Pontos()->AcrescentarPonto(2.5, 1.2, Qt::blue, 1, 3, QStringLiteral("Curta"));
    const int largura1 = legenda->Largura(), altura1 = legenda->AlturaLegenda();
    EXPECT_GT(largura1, 0);
    carta.Pontos()->AcrescentarPonto(-1, 3, Qt::red, 0, 3, QStringLiteral("Uma descrição bem mais longa"));
    EXPECT_GT(legenda->Largura(), largura1);
    EXPECT_EQ(legenda->AlturaLegenda(), 2 * altura1 - 2 * legenda->OffsetBorda());
    EXPECT_EQ(pedidos, 0);
    carta.Pontos()->ExcluirPonto(1);
    EXPECT_EQ(legenda->Largura(), largura1);
    EXPECT_EQ(pedidos, 1);

    FormatSettings::Current().DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(legenda->TextoDoPonto(0), QStringLiteral("(2.5; 1.2) - Curta"));
    legenda->AjustarFbMostrarCoord(false);
    EXPECT_EQ(legenda->TextoDoPonto(0), QStringLiteral("Curta"));
    legenda->AjustarFbVisivel(false);
    EXPECT_EQ(pedidos, 3); // the shorter line, then the box taken away
}

// The report prints the chart at (34, 329) and its legend at (225, 333), in page units: 504
// across the sheet. Read back from the PDF, the legend's text starts right of its corner.
TEST(Somatocarta, PrintedInPageUnitsOnTheProgramsPrinter)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils is needed to read the PDF back";
    TempDir dir;
    TSomatocarta carta;
    carta.Pontos()->AcrescentarPonto(2.5, 1.2, Qt::blue, 1, 3, QStringLiteral("Atual"));
    carta.Legenda()->AjustarFbMostrarCoord(false); // the line starts with the description
    carta.ImprimirSomatocarta(34, 329, 20); // no job: nothing happens
    TPrinter& printer = Printer();
    const QString pdf = dir.path() + QStringLiteral("/carta.pdf");
    printer.SetOutputFileName(pdf);
    ASSERT_TRUE(printer.BeginDoc());
    carta.ImprimirSomatocarta(34, 329, 20);
    carta.Legenda()->ImprimirLegenda(225, 333, 20);
    ASSERT_TRUE(printer.EndDoc());
    printer.SetOutputFileName(QString());
    EXPECT_EQ(carta.Legenda()->CoordIniX(), 250); // the screen's place is kept

    QProcess leitor;
    leitor.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(leitor.waitForFinished(30000));
    const QString html = QString::fromUtf8(leitor.readAllStandardOutput());
    const QRegularExpression palavra(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Atual</word>"));
    const auto m = palavra.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const double pontoPorUnidade = 595.28 / 504; // A4 in PDF points
    const double x = m.captured(1).toDouble() / pontoPorUnidade;
    const double y = m.captured(2).toDouble() / pontoPorUnidade;
    EXPECT_GT(x, 225 + 5);      // the corner plus the inner margin ...
    EXPECT_LT(x, 225 + 5 + 15); // ... and the mark
    EXPECT_GT(y, 333);
    EXPECT_LT(y, 333 + 20);
    EXPECT_TRUE(html.contains(QStringLiteral(">X</word>")));
}

} // namespace
