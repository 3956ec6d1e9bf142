#pragma once
// JPEG pictures written with libjpeg in colour models Qt does not write (four-colour as photo
// programs store it, grey). Header only: a test binary that includes it links libjpeg.
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

// Calls Pixel(x, y, bytes) for each pixel to fill its Componentes bytes.
inline QByteArray JpegDeTeste(J_COLOR_SPACE Modelo, int Componentes, int Largura, int Altura, int Qualidade,
                              const std::function<void(int, int, unsigned char*)>& Pixel)
{
    jpeg_compress_struct info;
    jpeg_error_mgr erro;
    info.err = jpeg_std_error(&erro);
    jpeg_create_compress(&info);
    unsigned char* saida = nullptr;
    unsigned long tamanho = 0;
    jpeg_mem_dest(&info, &saida, &tamanho);
    info.image_width = JDIMENSION(Largura);
    info.image_height = JDIMENSION(Altura);
    info.input_components = Componentes;
    info.in_color_space = Modelo;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, Modelo); // four colours stored as such, with the Adobe marker
    jpeg_set_quality(&info, Qualidade, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> linha(size_t(Largura) * size_t(Componentes));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < Largura; ++x)
            Pixel(x, int(info.next_scanline), linha.data() + size_t(x) * size_t(Componentes));
        JSAMPROW p = linha.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(saida), qsizetype(tamanho));
    std::free(saida);
    return bytes;
}
