/*
 * Editor built on QTextEdit whose RTF export and import are handed to PegarRtf and InserirRtf with
 * the editor itself.
 */
#include "RichEditZAV.h"
#include "Funcoesrtf.h"

TRichEditZAV::TRichEditZAV(QWidget* parent) : QTextEdit(parent) {}

TRichEditZAV::~TRichEditZAV() = default;

int TRichEditZAV::PegaRTF(QBuffer& stream, bool soSelecao)
{
    return PegarRtf(this, stream, soSelecao);
}

int TRichEditZAV::InsereRTF(QBuffer& stream)
{
    return InserirRtf(this, stream);
}
