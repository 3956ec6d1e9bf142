#pragma once
// Pictures read from bytes only when they are whole. Qt reads a bitmap cut short as a whole one,
// with its missing rows blank; these tell it apart, for every place that takes a picture file.
#include <QByteArray>
#include <QImage>

// Whether the bytes hold a bitmap whose pixels are all there, as its headers count them.
bool BmpInteiro(const QByteArray& Bytes);

// The picture the bytes hold, read as Formato or, when it is empty, as their content tells; a
// null picture when they hold none, or a bitmap cut short.
QImage DecodificaFigura(const QByteArray& Bytes, const QByteArray& Formato = {});
