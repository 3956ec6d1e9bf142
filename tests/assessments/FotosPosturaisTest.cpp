// Stored and imported posture photos as the decoder reads them: the colour models photo programs
// write, besides the plain colour pictures the form tests use.
#include "FotosPosturais.h"

#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

namespace {

// A solid picture of one pixel value written with libjpeg in the given colour model (Qt writes
// neither four-colour nor grey JPEG pictures the way photo programs do).
QByteArray JpegSolido(J_COLOR_SPACE modelo, std::vector<unsigned char> pixel, int lado = 16)
{
    jpeg_compress_struct info;
    jpeg_error_mgr erro;
    info.err = jpeg_std_error(&erro);
    jpeg_create_compress(&info);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&info, &saida, &tamanho);
    info.image_width = JDIMENSION(lado);
    info.image_height = JDIMENSION(lado);
    info.input_components = int(pixel.size());
    info.in_color_space = modelo;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, modelo); // four colours are stored as such, with the Adobe marker
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> linha;
    for (int x = 0; x < lado; ++x)
        linha.insert(linha.end(), pixel.begin(), pixel.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = linha.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
    std::free(saida);
    return bytes;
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
