#pragma once
// The data-aware rich edit whose formatted text can be copied out to a memory stream as RTF and
// that takes RTF from a memory stream at its cursor (see Funcoesrtf.h). An insertion is a change
// of the field like typing: it puts the dataset into edit state first.
#include "DBRichEdit.h"

class QBuffer;

class TDBRichEditZAV : public TDBRichEdit
{
    Q_OBJECT
public:
    explicit TDBRichEditZAV(QWidget* parent = nullptr);
    ~TDBRichEditZAV() override;

    // The whole text, or only the selection, as RTF; the stream's size (PegarRtf).
    int PegaRTF(QBuffer& stream, bool soSelecao);
    // The stream's RTF in place of the selection; its size, or -1 with nothing changed when it
    // holds no RTF or the field cannot be changed now (read-only, no row, closed dataset).
    int InsereRTF(QBuffer& stream);
};
