/*
 * Hands this rich edit to the RTF helpers.
 */
#include "DBRichEditZAV.h"
#include "Funcoesrtf.h"

TDBRichEditZAV::TDBRichEditZAV(QWidget* parent) : TDBRichEdit(parent) {}

TDBRichEditZAV::~TDBRichEditZAV() = default;

int TDBRichEditZAV::PegaRTF(QBuffer& stream, bool soSelecao)
{
    return PegarRtf(this, stream, soSelecao);
}

int TDBRichEditZAV::InsereRTF(QBuffer& stream)
{
    // The RTF check comes first, so a stream without RTF never puts the dataset into edit state.
    if (!ContemRtf(stream) || !BeginChange())
        return -1;
    return InserirRtf(this, stream);
}
