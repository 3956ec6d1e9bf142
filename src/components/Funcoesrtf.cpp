#include "Funcoesrtf.h"

#include "Rtf.h"

#include <QBuffer>
#include <QTextEdit>

#include <climits>

namespace {

int Tamanho(const QBuffer& stream)
{
    return static_cast<int>(std::min<qint64>(stream.data().size(), INT_MAX));
}

// Position 0 where the stream is open; a closed buffer has no position to keep.
void Rebobina(QBuffer& stream)
{
    if (stream.isOpen())
        stream.seek(0);
}

} // namespace

bool ContemRtf(const QBuffer& stream)
{
    return RtfStart(stream.data()) >= 0;
}

int PegarRtf(QTextEdit* edit, QBuffer& stream, bool soSelecao)
{
    if (!edit)
        return -1;
    if (!stream.isOpen() && !stream.open(QIODevice::ReadWrite))
        return -1;
    if (!stream.isWritable())
        return -1;
    const QByteArray rtf = soSelecao ? SelectionToRtf(edit->textCursor()) : DocumentToRtf(*edit->document());
    // Emptied first: a stream used before keeps none of its old bytes after the RTF.
    stream.seek(0);
    stream.buffer().clear();
    stream.write(rtf);
    stream.seek(0);
    return Tamanho(stream);
}

int InserirRtf(QTextEdit* edit, QBuffer& stream)
{
    if (!edit || !ContemRtf(stream))
        return -1;
    QTextCursor cursor = edit->textCursor();
    InsertRtf(cursor, stream.data());
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    Rebobina(stream);
    return Tamanho(stream);
}
