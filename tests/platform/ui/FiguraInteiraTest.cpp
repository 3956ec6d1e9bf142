// Pictures read only when whole: a bitmap is whole only when every row its headers count is
// there, and a picture that is not whole reads as none, whatever Qt makes of it.
#include "FiguraInteira.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A bitmap holds its rows bottom-up (or top-down), each padded to four bytes, from the offset its
// file header gives: it is whole only when every row is there, whatever Qt makes of the rest.
TEST(FiguraInteira, ABitmapCutShortIsNotWhole)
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

// The bitmaps of a figure or a logo, whole and cut short, and pictures of other kinds read as
// their content tells or refused when another kind is asked for.
TEST(FiguraInteira, APictureReadsOnlyWhenWholeAndOfTheKindAskedFor)
{
    QImage figura(13, 7, QImage::Format_RGB32);
    figura.fill(Qt::magenta);
    const auto bytes = [&figura](const char* formato) {
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(figura.save(&buffer, formato));
        return b;
    };
    const QByteArray bmp = bytes("BMP");
    const QByteArray png = bytes("PNG");
    const struct
    {
        const char* caso;
        QByteArray dados;
        QByteArray formato;
        bool lida;
    } casos[] = {
        {"a bitmap", bmp, {}, true},
        {"a bitmap read as one", bmp, "bmp", true},
        {"a bitmap without its last byte", bmp.chopped(1), {}, false},
        {"a bitmap cut short read as one", bmp.left(bmp.size() / 2), "bmp", false},
        {"a PNG picture", png, {}, true},
        {"a PNG picture where a bitmap is asked for", png, "bmp", false},
        {"nothing", {}, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QImage lida = DecodificaFigura(c.dados, c.formato);
        EXPECT_EQ(!lida.isNull(), c.lida);
        if (c.lida) {
            EXPECT_EQ(lida.size(), figura.size());
            EXPECT_EQ(lida.pixelColor(12, 6), QColor(Qt::magenta));
        }
    }
}

} // namespace
