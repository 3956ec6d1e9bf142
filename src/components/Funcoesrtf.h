#pragma once
// Copies a rich edit's formatted text out to a memory stream as RTF and inserts RTF from a
// memory stream at its cursor (the phrase library's way into the comments text).
#include <QByteArray>

class QBuffer;
class QTextEdit;

// Writes the edit's whole text, or only its selection (soSelecao), to the stream as RTF. The
// stream is emptied first; its position is 0 afterwards. Returns the stream's size, or -1 when
// the stream cannot be written (then it is left as it was).
int PegarRtf(QTextEdit* edit, QBuffer& stream, bool soSelecao);

// Inserts the RTF held by the stream in place of the edit's selection (at its cursor when
// nothing is selected) and scrolls the cursor into view; the stream's position is 0 afterwards.
// Returns the stream's size, or -1, with nothing changed, when the stream's bytes do not contain
// "{\rtf" (the RTF is read from there on).
int InserirRtf(QTextEdit* edit, QBuffer& stream);

// The stream's bytes hold RTF: they contain "{\rtf".
bool ContemRtf(const QBuffer& stream);
