#pragma once
// RTF, the format rich texts are stored and exchanged in, read into and written from a
// QTextDocument. It covers what the rich edits produce and what word processors write for the
// same features: fonts, sizes, bold, italic, underline, text and highlight colours, alignment,
// indents and paragraph spacing, bullets and numbering, paragraphs, tabs and line breaks, and the
// \'hh and \u escapes (with the code pages of \ansicpg and \fcharset). Everything else (pictures,
// tables of styles, fields' instructions, headers, unknown groups) is skipped. Any input, however
// damaged, reads to some text; nothing in it can make the reader fail or hang.
#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Offset of the first "{\rtf" in bytes, or -1 when they hold none.
qsizetype RtfStart(const QByteArray& bytes);

// The whole document as RTF; the result is 7-bit text.
QByteArray DocumentToRtf(const QTextDocument& document);

// The selection of cursor as RTF; with nothing selected, an RTF document without text.
QByteArray SelectionToRtf(const QTextCursor& cursor);

// Reads the RTF in bytes (from its "{\rtf" on) in place of the selection of cursor, as one undo
// step, and leaves the cursor after what it inserted. Paragraphs keep their own formatting where
// they make paragraphs of their own; text that joins a paragraph of the document takes that
// paragraph's. False, with nothing changed, when bytes hold no RTF.
bool InsertRtf(QTextCursor& cursor, const QByteArray& bytes);

// The document's whole content becomes the RTF in bytes, or bytes as plain text (UTF-8, or
// Windows-1252 when they are not UTF-8) when they hold no RTF. Not an undo step.
void LoadRtf(QTextDocument& document, const QByteArray& bytes);
