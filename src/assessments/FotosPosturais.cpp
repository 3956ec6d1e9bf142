/*
 * Decodes stored and imported posture pictures, and reads the posture row's photo and defect
 * fields. DecodificaJpeg drives libjpeg directly. It turns fatal errors into a longjmp back to one
 * cleanup point, and corrupt-data warnings into a flag that stops decoding. Both the .jpg file
 * import and FotosDaLinha go through it. Bitmaps go through a QImageReader, with a size check
 * before reading. Each reader gives a null picture or a status, never a partly decoded picture.
 */
#include "FotosPosturais.h"

#include "DataSet.h"
#include "Field.h"
#include "FiguraInteira.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

// Between setjmp and the jumps to it only plain data and the picture on the heap change.
QImage DecodificaJpeg(const QByteArray& Bytes, bool* GrandeDemais)
{
    // jpeg_error_mgr comes first, so the pointer libjpeg keeps in info.err can be cast back to the
    // whole Erro in the callbacks.
    struct Erro
    {
        jpeg_error_mgr base;
        std::jmp_buf salto;
        bool danificado;
    };
    if (GrandeDemais)
        *GrandeDemais = false;
    if (Bytes.isEmpty())
        return {};
    const auto imagem = std::make_unique<QImage>();
    jpeg_decompress_struct info;
    Erro erro;
    erro.danificado = false;
    info.err = jpeg_std_error(&erro.base);
    // libjpeg's default error_exit ends the process. This one jumps back to the setjmp below,
    // where the decompressor is destroyed, so any fatal error ends as a null picture.
    erro.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Erro*>(c->err)->salto, 1); };
    // A picture cut short or with a damaged data segment still decodes, into grey or garbled
    // rows, with a warning that says so: here it counts as damaged. Warnings about harmless
    // oddities (stray bytes before a marker, an unknown JFIF version) do not.
    erro.base.emit_message = [](j_common_ptr c, int nivel) {
        const int codigo = c->err->msg_code;
        if (nivel < 0 && (codigo == JWRN_JPEG_EOF || codigo == JWRN_HIT_MARKER || codigo == JWRN_MUST_RESYNC))
            reinterpret_cast<Erro*>(c->err)->danificado = true;
    };
    jpeg_create_decompress(&info);
    if (setjmp(erro.salto)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(Bytes.constData()), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Checked on the header alone, before any pixel memory is taken. It is widened to 64 bits so
    // that 20000 x 20000 = 400 million is compared without int overflow, and it is refused against
    // 100 million.
    if (static_cast<qint64>(info.image_width) * info.image_height > kMaiorFotoEmPixels) {
        if (GrandeDemais)
            *GrandeDemais = true;
        jpeg_destroy_decompress(&info);
        return {};
    }
    // Four-colour pictures come as inverted CMYK, as photo programs write them.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // the bytes of QImage::Format_RGB32
#else
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    jpeg_start_decompress(&info);
    *imagem = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (imagem->isNull())
        longjmp(erro.salto, 1); // too large to hold
    // Holds one row of four bytes per pixel, taken from libjpeg's image pool and freed with the
    // decompressor. RGB output skips this and writes straight into the QImage row.
    JSAMPARRAY linhaCmyk = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                                : nullptr;
    // Stops at the first damaging warning. Rows not reached stay as allocated, but the picture is
    // thrown away below.
    while (info.output_scanline < info.output_height && !erro.danificado) {
        const int y = int(info.output_scanline);
        JSAMPROW destino = imagem->scanLine(y);
        if (!cmyk) {
            jpeg_read_scanlines(&info, &destino, 1);
            continue;
        }
        jpeg_read_scanlines(&info, linhaCmyk, 1);
        const JSAMPLE* c = linhaCmyk[0];
        auto* pixel = reinterpret_cast<QRgb*>(destino);
        // Inverted CMYK as it comes out: each channel is scaled by K, so C=255, M=0, Y=0, K=128
        // gives (128, 0, 0).
        for (JDIMENSION x = 0; x < info.output_width; ++x, c += 4)
            pixel[x] = qRgb(c[3] * c[0] / 255, c[3] * c[1] / 255, c[3] * c[2] / 255);
    }
    // jpeg_finish_decompress raises a fatal error when rows remain unread, so it is called only
    // after a full read.
    if (!erro.danificado)
        jpeg_finish_decompress(&info);
    const bool inteiro = !erro.danificado;
    jpeg_destroy_decompress(&info);
    return inteiro ? std::move(*imagem) : QImage();
}

TLeituraDeFoto LeFotoDeArquivo(const QString& Caminho, QImage* Foto)
{
    *Foto = QImage();
    const QString extensao = QFileInfo(Caminho).suffix().toLower();
    const bool jpeg = extensao == QLatin1String("jpg") || extensao == QLatin1String("jpeg");
    if (!jpeg && extensao != QLatin1String("bmp"))
        return TLeituraDeFoto::FormatoNaoSuportado;
    QByteArray bytes;
    TErroDeArquivo erro;
    // Size and file-kind failures keep their own status. Any other read failure is reported as
    // unsupported.
    if (!LeArquivoEscolhido(Caminho, kMaiorArquivoDeFoto, &bytes, &erro)) {
        switch (erro.Falha) {
        case TFalhaDeArquivo::GrandeDemais: return TLeituraDeFoto::GrandeDemais;
        case TFalhaDeArquivo::NaoComum: return TLeituraDeFoto::NaoComum;
        default: return TLeituraDeFoto::FormatoNaoSuportado;
        }
    }
    // Qt reads a bitmap cut short as a whole one, with the missing rows blank.
    if (!jpeg && !BmpInteiro(bytes))
        return TLeituraDeFoto::FormatoNaoSuportado;
    bool grande = false;
    QImage foto;
    if (jpeg) {
        foto = DecodificaJpeg(bytes, &grande);
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader leitor(&buffer, "bmp");
        // The limit is in megabytes. 100 million pixels x 4 bytes is 400 000 000 bytes, which is
        // 381 whole megabytes, plus one.
        leitor.setAllocationLimit(int(kMaiorFotoEmPixels * 4 / (1024 * 1024)) + 1);
        // The header size is checked first so that an oversized bitmap is reported as too large,
        // not as a failed read. An unreadable header gives an invalid size and falls through to
        // read(), which then fails.
        const QSize tamanho = leitor.size();
        if (tamanho.isValid() && static_cast<qint64>(tamanho.width()) * tamanho.height() > kMaiorFotoEmPixels)
            grande = true;
        else
            foto = leitor.read();
    }
    if (grande)
        return TLeituraDeFoto::GrandeDemais;
    if (foto.isNull())
        return TLeituraDeFoto::FormatoNaoSuportado;
    *Foto = foto.convertToFormat(QImage::Format_RGB32);
    return TLeituraDeFoto::Lida;
}

QList<QImage> FotosDaLinha(TDataSet* Visual)
{
    QList<QImage> fotos;
    if (!Visual || !Visual->Active() || Visual->IsEmpty())
        return fotos;
    // Missing fields and empty or damaged photos are skipped, so the list holds 0 to 4 pictures
    // and a position need not match a field number.
    for (int k = 1; k <= 4; ++k) {
        TField* campo = Visual->FindField(QStringLiteral("Foto%1").arg(k));
        const QImage foto = campo ? DecodificaJpeg(campo->Value().toByteArray()) : QImage();
        if (!foto.isNull())
            fotos << foto;
    }
    return fotos;
}

QStringList DefeitosMarcados(TDataSet* Visual)
{
    QStringList nomes;
    if (!Visual || !Visual->Active() || Visual->IsEmpty())
        return nomes;
    // The names put the defect first and the view second: defect 3 of view 2 is EstadoDefeito3G2
    // and Defeito3G2. A null state counts as unmarked.
    for (int g = 1; g <= 4; ++g)
        for (int d = 1; d <= 16; ++d) {
            TField* estado = Visual->FindField(QStringLiteral("EstadoDefeito%1G%2").arg(d).arg(g));
            TField* nome = Visual->FindField(QStringLiteral("Defeito%1G%2").arg(d).arg(g));
            if (estado && nome && !estado->IsNull() && estado->AsBoolean())
                nomes << nome->AsString();
        }
    return nomes;
}
