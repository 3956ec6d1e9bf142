// libFuzzer target for the RTF reader and writer: any bytes must read to some document, never to
// a crash, a hang or an out-of-bounds read (the build adds ASan and UBSan); what was read writes
// 7-bit RTF that reads back to the same text and writes the same RTF again; and an insertion
// leaves the text around the replaced selection as it was.
#include "Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The invariants a caller relies on; a violation is a finding.
void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

bool SevenBit(const QByteArray& Bytes)
{
    for (const char C : Bytes)
        if (static_cast<unsigned char>(C) >= 0x80)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Documents need the font database of a GUI application; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = 1;
    static char Name[] = "RtfFuzz";
    static char* Argv[] = {Name, nullptr};
    static QGuiApplication App(Argc, Argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray Raw(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const bool IsRtf = RtfStart(Raw) >= 0;
    // Bytes without "{\rtf" are refused untouched; with it put in front they are read as RTF too.
    const QByteArray Rtf = IsRtf ? Raw : "{\\rtf1 " + Raw;

    QTextDocument First;
    LoadRtf(First, Rtf);
    const QByteArray Written = DocumentToRtf(First);
    Check(Written.startsWith("{\\rtf1") && Written.endsWith('}'));
    Check(SevenBit(Written));

    QTextDocument Second;
    LoadRtf(Second, Written);
    Check(Second.toRawText() == First.toRawText());
    Check(DocumentToRtf(Second) == Written);

    // Into the middle of a text, over a selection that spans a paragraph break.
    QTextDocument Target;
    QTextCursor Cursor(&Target);
    Cursor.insertText(QStringLiteral("ab"));
    Cursor.insertBlock();
    Cursor.insertText(QStringLiteral("cd"));
    Cursor.setPosition(1);
    Cursor.setPosition(4, QTextCursor::KeepAnchor);
    Check(InsertRtf(Cursor, Raw) == IsRtf);
    const QString After = Target.toRawText();
    Check(After.startsWith(QLatin1Char('a')) && After.endsWith(QLatin1Char('d')));
    // Refused bytes change nothing; an insertion is one undo step.
    if (IsRtf)
        Target.undo();
    Check(Target.toRawText() == QStringLiteral("ab\u2029cd"));

    // A selection from the middle of what was read.
    QTextCursor Part(&First);
    Part.setPosition(First.characterCount() / 3);
    Part.setPosition(2 * First.characterCount() / 3, QTextCursor::KeepAnchor);
    QTextDocument Third;
    LoadRtf(Third, SelectionToRtf(Part));
    Check(Third.toRawText() == Part.selectedText());
    return 0;
}
