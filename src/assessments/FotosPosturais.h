#pragma once
// The posture photos and defects as the evaluation's posture row holds them, for the postural
// form, the main window and the report alike: decoding the stored pictures, reading a picture
// file to import, and the defects marked on the four views.
#include "ArquivoSeguro.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;

// Larger files or pictures are not taken as photos.
constexpr qint64 kMaiorArquivoDeFoto = kMaiorFiguraEscolhida;
constexpr qint64 kMaiorFotoEmPixels = 100LL * 1000 * 1000;

// The picture that the bytes hold as one whole JPEG picture, in true colour; a null picture when
// they do not hold one (empty, damaged, cut short) or when it has more than kMaiorFotoEmPixels
// pixels (then *GrandeDemais is set when given).
QImage DecodificaJpeg(const QByteArray& Bytes, bool* GrandeDemais = nullptr);

enum class TLeituraDeFoto { Lida, FormatoNaoSuportado, GrandeDemais, NaoComum };

// Reads a picture file to import. Its extension decides, in any case: ".jpg" and ".jpeg" are
// read as JPEG, ".bmp" as a bitmap; anything else, or a file that does not hold a whole picture
// of its kind, is not supported. What is not a regular file (a pipe, a device) is not read.
TLeituraDeFoto LeFotoDeArquivo(const QString& Caminho, QImage* Foto);

// The pictures of Foto1 to Foto4 of the current posture row that hold one, in order.
QList<QImage> FotosDaLinha(TDataSet* Visual);

// The names of the marked defects of the current posture row in field order: view 1 defects 1
// to 16, then views 2, 3 and 4.
QStringList DefeitosMarcados(TDataSet* Visual);
