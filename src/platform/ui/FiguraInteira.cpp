/*
 * Decodes pictures from memory and refuses bitmaps whose pixel data is shorter than their headers
 * say. DecodificaFigura lets QImageReader name the format and calls BmpInteiro only when that
 * format is a bitmap. A short bitmap gives a null image; pictures of any other format go straight
 * to the reader unchecked.
 */
#include "FiguraInteira.h"

#include <QBuffer>
#include <QImageReader>

bool BmpInteiro(const QByteArray& Bytes)
{
    // Reads tamanho bytes at pos as a little-endian unsigned number. Every call below comes after
    // a size check that keeps those bytes inside Bytes.
    const auto numero = [&](qsizetype pos, int tamanho) -> qint64 {
        qint64 v = 0;
        for (int i = tamanho - 1; i >= 0; --i)
            v = (v << 8) | quint8(Bytes[pos + i]);
        return v;
    };
    // The file header (14 bytes) and the size of the picture header that follows it.
    if (Bytes.size() < 18 || !Bytes.startsWith("BM"))
        return false;
    const qint64 inicioDosPixels = numero(10, 4);
    const qint64 cabecalho = numero(14, 4);
    if (Bytes.size() < 14 + cabecalho)
        return false;
    qint64 largura, altura, bits, compressao = 0, tamanhoDaImagem = 0;
    if (cabecalho == 12) { // the OS/2 header: 16-bit sizes, never compressed
        largura = numero(18, 2);
        altura = numero(20, 2);
        bits = numero(24, 2);
    } else if (cabecalho >= 40) {
        // In this header, width and height are signed. A negative height marks a top-down bitmap,
        // which is why qAbs is used below.
        largura = qint32(numero(18, 4));
        altura = qint32(numero(22, 4));
        bits = numero(28, 2);
        compressao = numero(30, 4);
        tamanhoDaImagem = numero(34, 4);
    } else {
        return false;
    }
    if (largura <= 0 || altura == 0 || bits == 0 || bits > 32)
        return false;
    const qint64 disponivel = Bytes.size() - inicioDosPixels;
    if (inicioDosPixels < 14 + cabecalho || disponivel < 0)
        return false;
    constexpr qint64 BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
    if (compressao == BI_RGB || compressao == BI_BITFIELDS || compressao == BI_ALPHABITFIELDS) {
        // For example, 10 pixels at 24 bits take 240 bits, which round up to 256, so each row is
        // 32 bytes.
        const qint64 linha = (largura * bits + 31) / 32 * 4; // rows are padded to four bytes
        // Uncompressed pixels must fill |altura| whole rows between inicioDosPixels and the end of
        // the bytes.
        return qAbs(altura) <= disponivel / linha;
    }
    // Compressed, its size as the header gives it.
    return (compressao == BI_RLE8 || compressao == BI_RLE4) && tamanhoDaImagem <= disponivel;
}

QImage DecodificaFigura(const QByteArray& Bytes, const QByteArray& Formato)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer, Formato);
    leitor.setDecideFormatFromContent(Formato.isEmpty());
    // format() is settled before read(), so a short bitmap is refused without being decoded.
    if (leitor.format() == "bmp" && !BmpInteiro(Bytes))
        return {};
    return leitor.read();
}
