// Stored and imported posture photos as the decoder reads them: the colour models photo programs
// write, besides the plain colour pictures the form tests use.
#include "FotosPosturais.h"
#include "JpegDeTeste.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A solid picture of one pixel value in the given colour model.
QByteArray JpegSolido(J_COLOR_SPACE modelo, std::vector<unsigned char> pixel, int lado = 16)
{
    return JpegDeTeste(modelo, int(pixel.size()), lado, lado, 100, [&](int, int, unsigned char* p) {
        std::copy(pixel.begin(), pixel.end(), p);
    });
}

TEST(FotosPosturais, EachColourModelDecodesToItsTrueColour)
{
    const struct
    {
        const char* nome;
        J_COLOR_SPACE modelo;
        std::vector<unsigned char> pixel;
        QRgb esperado;
    } cases[] = {
        {"colour", JCS_RGB, {200, 40, 90}, qRgb(200, 40, 90)},
        {"grey", JCS_GRAYSCALE, {77}, qRgb(77, 77, 77)},
        // Four colours come inverted, as photo programs write them: full cyan-less red at half black.
        {"cmyk red, half black", JCS_CMYK, {255, 0, 0, 128}, qRgb(128, 0, 0)},
        {"cmyk white", JCS_CMYK, {255, 255, 255, 255}, qRgb(255, 255, 255)},
        {"cmyk grey", JCS_CMYK, {255, 255, 255, 64}, qRgb(64, 64, 64)},
    };
    for (const auto& c : cases) {
        const QImage foto = DecodificaJpeg(JpegSolido(c.modelo, c.pixel));
        ASSERT_FALSE(foto.isNull()) << c.nome;
        EXPECT_EQ(foto.size(), QSize(16, 16)) << c.nome;
        const QRgb lido = foto.pixel(8, 8);
        EXPECT_NEAR(qRed(lido), qRed(c.esperado), 3) << c.nome;
        EXPECT_NEAR(qGreen(lido), qGreen(c.esperado), 3) << c.nome;
        EXPECT_NEAR(qBlue(lido), qBlue(c.esperado), 3) << c.nome;
    }
}

TEST(FotosPosturais, APictureCutShortAnywhereIsNoPhoto)
{
    const QByteArray inteira = JpegSolido(JCS_RGB, {10, 20, 30}, 64);
    ASSERT_FALSE(DecodificaJpeg(inteira).isNull());
    // Cut inside the data, just before its end marker, and nothing at all.
    for (qsizetype tamanho : {inteira.size() / 3, inteira.size() - 2, qsizetype(0)})
        EXPECT_TRUE(DecodificaJpeg(inteira.left(tamanho)).isNull()) << tamanho;
}

} // namespace
