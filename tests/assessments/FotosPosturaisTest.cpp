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

// A bitmap holds its rows bottom-up (or top-down), each padded to four bytes, from the offset its
// file header gives: it is whole only when every row is there, whatever Qt makes of the rest.
TEST(FotosPosturais, ABitmapCutShortIsNotWhole)
{
    const struct
    {
        const char* caso;
        QImage::Format formato;
        qsizetype pixels; // bytes of pixels of a 13 x 7 picture in the file Qt writes
    } casos[] = {
        {"true colour, rows of 39 bytes padded to 40", QImage::Format_RGB32, 40 * 7},
        {"a palette of 256, rows of 13 bytes padded to 16", QImage::Format_Indexed8, 16 * 7},
        {"one bit a pixel, rows of 2 bytes padded to 4", QImage::Format_Mono, 4 * 7},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QImage foto(13, 7, c.formato);
        const int cores = c.formato == QImage::Format_Indexed8 ? 256 : 2;
        if (c.formato != QImage::Format_RGB32) {
            foto.setColorCount(cores);
            for (int i = 0; i < cores; ++i)
                foto.setColor(i, qRgb(i, 255 - i, i / 2));
        }
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x) {
                if (c.formato == QImage::Format_RGB32)
                    foto.setPixel(x, y, qRgb(x * 19, y * 36, 90));
                else
                    foto.setPixel(x, y, uint((x * 7 + y) % cores));
            }
        QByteArray bmp;
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(foto.save(&b, "BMP"));
        const qsizetype inicio = quint8(bmp[10]) | quint8(bmp[11]) << 8;
        ASSERT_EQ(bmp.size(), inicio + c.pixels);
        EXPECT_TRUE(BmpInteiro(bmp));
        for (const qsizetype tamanho : {bmp.size() - 1, inicio + c.pixels / 2, inicio, qsizetype(20), qsizetype(0)})
            EXPECT_FALSE(BmpInteiro(bmp.left(tamanho))) << tamanho;
    }
    EXPECT_FALSE(BmpInteiro(QByteArray("BM").append(60, '\xFF'))) << "sizes that add up to nothing";
}

} // namespace
