// The two somatochart looks of the configuration applied to a chart: flags, colours and the
// legend's of the look chosen, each figure from its bitmap file or, when that file cannot be
// used, the built-in one; nothing else of the chart changes.
#include "LegendaSomatocarta.h"
#include "Somatocarta.h"
#include "Tconfiguracao.h"
#include "TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(AjustarSomatocarta, TheDefaultLookOfTheScreen)
{
    TConfiguracao c;
    TSomatocarta carta;
    carta.Figuras()->AjustarFiguraEndo(QImage(4, 4, QImage::Format_RGB32));
    c.AjustarSomatocarta(&carta, 0);
    const TFigurasSomatocarta embutidas;
    EXPECT_EQ(carta.Figuras()->FiguraEndo(), embutidas.FiguraEndo());
    EXPECT_EQ(carta.Figuras()->FiguraMeso(), embutidas.FiguraMeso());
    EXPECT_FALSE(carta.MostrarFiguras());
    EXPECT_TRUE(carta.MostrarLinhasInternas());
    EXPECT_FALSE(carta.MostrarCoord());
    EXPECT_EQ(carta.CorDaBorda(), QColor(Qt::red));
    EXPECT_EQ(carta.CorDaCarta(), QColor(0, 0, 0x80));
    EXPECT_EQ(carta.CorDaFonte(), QColor(Qt::blue));
    EXPECT_EQ(carta.CorDeFundo(), QColor(Qt::white));
    EXPECT_EQ(carta.CorDosEixos(), QColor(Qt::black));
    TLegendaSomatocarta* l = carta.Legenda();
    EXPECT_TRUE(l->Visivel());
    EXPECT_TRUE(l->MostrarCoord());
    EXPECT_EQ(l->CorDaBorda(), QColor(0, 0x80, 0));
    EXPECT_EQ(l->CorDaFonte(), QColor(Qt::black));
    EXPECT_EQ(l->CorDeFundo(), QColor(Qt::white));
}

// Each figure on its own: a bitmap file is taken, a missing file, an empty path or a picture of
// another kind gives the built-in figure; the axes, the size, the points and the legend's place
// stay as they were.
TEST(AjustarSomatocarta, EachFigureFromItsFileOrBuiltIn)
{
    TempDir dir;
    QImage endo(12, 9, QImage::Format_RGB32);
    endo.fill(Qt::magenta);
    const QString bmp = dir.file(QStringLiteral("endo.bmp"));
    ASSERT_TRUE(endo.save(bmp, "BMP"));
    const QString jpeg = dir.file(QStringLiteral("ecto.jpg"));
    ASSERT_TRUE(endo.save(jpeg, "JPEG"));

    TConfiguracao c;
    c.SomatMostrarFiguras[1] = true;
    c.SomaLocalEndo[1] = bmp;
    c.SomaLocalMeso[1] = dir.file(QStringLiteral("falta.bmp"));
    c.SomaLocalEcto[1] = jpeg;
    c.SomaCorBorda[1] = 0x00FF00;
    c.LegMostrar[1] = false;

    TSomatocarta carta;
    carta.AjustarFbMostrarEixos(false);
    carta.AjustarTamanhoDaCarta(200);
    carta.Pontos()->AcrescentarPonto(1, 1, Qt::red, 0, 3, QStringLiteral("x"));
    carta.Legenda()->AjustarCoordIniX(77);
    const QImage outra(3, 3, QImage::Format_RGB32);
    carta.Figuras()->AjustarFiguraMeso(outra);
    carta.Figuras()->AjustarFiguraEcto(outra);

    c.AjustarSomatocarta(&carta, 1);
    const TFigurasSomatocarta embutidas;
    EXPECT_EQ(carta.Figuras()->FiguraEndo().size(), endo.size());
    EXPECT_EQ(carta.Figuras()->FiguraEndo().pixelColor(5, 5), QColor(Qt::magenta));
    EXPECT_EQ(carta.Figuras()->FiguraMeso(), embutidas.FiguraMeso());
    EXPECT_EQ(carta.Figuras()->FiguraEcto(), embutidas.FiguraEcto()) << "a JPEG picture is no figure";
    EXPECT_TRUE(carta.MostrarFiguras());
    EXPECT_EQ(carta.CorDaBorda(), QColor(Qt::green));
    EXPECT_FALSE(carta.Legenda()->Visivel());
    EXPECT_FALSE(carta.MostrarEixos());
    EXPECT_EQ(carta.TamanhoDaCarta(), 200);
    EXPECT_EQ(carta.Pontos()->Count(), 1);
    EXPECT_EQ(carta.Legenda()->CoordIniX(), 77);

    // The screen look is untouched by the print look's values.
    c.AjustarSomatocarta(&carta, 0);
    EXPECT_EQ(carta.Figuras()->FiguraEndo(), embutidas.FiguraEndo());
    EXPECT_EQ(carta.CorDaBorda(), QColor(Qt::red));
    EXPECT_TRUE(carta.Legenda()->Visivel());
}

} // namespace
