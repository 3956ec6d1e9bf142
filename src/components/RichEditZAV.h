#pragma once
// A rich edit whose formatted text can be copied out to a memory stream as RTF and that takes
// RTF from a memory stream at its cursor (see Funcoesrtf.h).
#include <QTextEdit>

class QBuffer;

class TRichEditZAV : public QTextEdit
{
    Q_OBJECT
public:
    explicit TRichEditZAV(QWidget* parent = nullptr);
    ~TRichEditZAV() override;

    // The whole text, or only the selection, as RTF; the stream's size (PegarRtf).
    int PegaRTF(QBuffer& stream, bool soSelecao);
    // The stream's RTF in place of the selection; its size, or -1 when it holds no RTF (InserirRtf).
    int InsereRTF(QBuffer& stream);
};
