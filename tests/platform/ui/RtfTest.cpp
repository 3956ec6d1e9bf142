// RTF read into and written from a QTextDocument: documents survive writing and reading back
// with their formatting, and writing what was read gives the same RTF again; files written by
// word processors (kept fixtures, and LibreOffice's own output when soffice is installed) read
// with their formatting; escapes and code pages; inserting into a document; and damaged input,
// which always reads to some text.
#include "Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Joins the list with "|" inside brackets, so a failed check on Paragraphs shows, for example,
// [um||três], where an empty paragraph is the gap between two bars.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

// The test literals are UTF-8 in the source, so accented text and symbols become the same QString
// the reader is expected to produce.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Loads into a new document on the heap. Callers can then write *Read(x) inside one expression;
// the temporary unique_ptr keeps the document alive to the end of that full expression.
std::unique_ptr<QTextDocument> Read(const QByteArray& rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    LoadRtf(*doc, rtf);
    return doc;
}

// The directory comes from the KELVANO_RTF_FIXTURES build definition. A file that cannot be opened
// is a non-fatal failure naming it, and the test goes on with what readAll gives.
QByteArray Fixture(const char* name)
{
    QFile f(QStringLiteral(KELVANO_RTF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A QTextDocument always holds at least one block, so an empty document gives a list of one empty
// string, not an empty list.
QStringList Paragraphs(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The text as the paragraphs hold it (no-break spaces and line breaks as they are).
QString TextOf(const QTextDocument& doc)
{
    // The last paragraph carries no trailing newline. Two blocks, "a" and an empty one, give
    // "a\n"; that is why the escape table expects "a\\par\\par" to read as "a\n".
    return Paragraphs(doc).join(QLatin1Char('\n'));
}

// When no paragraph matches, the failure is recorded and the first block is returned. The caller's
// further checks then run on a valid block instead of an invalid one.
QTextBlock BlockWith(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    ADD_FAILURE() << "no paragraph holds " << text.toStdString();
    return doc.begin();
}

// The formatting of the first character of the first occurrence of text.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text)
{
    // QTextCursor::charFormat gives the format of the character before the cursor. Placing it at
    // selectionStart + 1 therefore reads the first character of the match. When nothing is found,
    // position 0 reads the first block's own format.
    const QTextCursor found = doc.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.isNull() ? 0 : found.selectionStart() + 1);
    return c.charFormat();
}

QString FamilyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    // An unset family is shown as the document's default. A run with no family and a run naming
    // the default family then describe alike.
    const QString family = f.property(QTextFormat::FontFamilies).toStringList().value(0);
    return family.isEmpty() ? doc.defaultFont().family() : family;
}

qreal SizeOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    // A point size of 0 means the format sets none, so the document's default size stands in.
    return f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
}

// Qt keeps margins in pixels and RTF in twips: 1440 twips an inch over 96 pixels is 15 a pixel. A
// 48 px left margin is 720 twips, half an inch.
int Twips(qreal pixels)
{
    return qRound(pixels * 15);
}

// What a reader sees of a document, character run by character run and paragraph by
// paragraph, with unset properties shown as the document's defaults.
QString Describe(const QTextDocument& doc)
{
    // The description is line-based, "P ..." for each paragraph and "  [text] props" for each run,
    // so EXPECT_EQ on two descriptions shows where they part.
    QString out;
    // Lists are numbered in the order they are first met, not by pointer. Two documents built
    // alike get the same numbers even though their QTextList objects differ.
    QList<const QTextList*> lists;
    auto props = [&](const QTextCharFormat& f) {
        // Bold is any weight from DemiBold up. A brush with no style is shown as "auto", so an
        // unset colour and an explicit one are told apart.
        return QStringLiteral("%1 %2pt%3%4%5 fg=%6 bg=%7")
            .arg(FamilyOf(f, doc))
            .arg(SizeOf(f, doc))
            .arg(f.fontWeight() >= QFont::DemiBold ? QStringLiteral(" b") : QString())
            .arg(f.fontItalic() ? QStringLiteral(" i") : QString())
            .arg(f.fontUnderline() ? QStringLiteral(" u") : QString())
            .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name())
            .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("auto") : f.background().color().name());
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        QString list = QStringLiteral("none");
        int indent = 0;
        if (const QTextList* l = b.textList()) {
            if (!lists.contains(l))
                lists.append(l);
            // Written as style#index item-text. For example, a decimal list met second, at its
            // first item, gives its style value, then #1, then the item's text.
            list = QStringLiteral("%1#%2 %3").arg(l->format().style()).arg(lists.indexOf(l)).arg(l->itemText(b));
            // The list's indent level counts toward the left margin through indentWidth. With an
            // indentWidth of 40, indent 1 and no margin gives 40 px, which is 600 twips, the same
            // as a 40 px margin without a list.
            indent = l->format().indent();
        }
        // Only the horizontal bits are kept and AlignAbsolute is dropped, so AlignLeft and
        // AlignLeft|AlignAbsolute describe alike.
        out += QStringLiteral("P align=%1 left=%2 right=%3 first=%4 before=%5 after=%6 list=%7\n")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask) & ~int(Qt::AlignAbsolute))
                   .arg(Twips(bf.leftMargin() + indent * doc.indentWidth()))
                   .arg(Twips(bf.rightMargin()))
                   .arg(Twips(bf.textIndent()))
                   .arg(Twips(bf.topMargin()))
                   .arg(Twips(bf.bottomMargin()))
                   .arg(list);
        // An empty paragraph has no fragments, so its block character format is shown instead.
        // This is what makes the size of an empty paragraph's font part of the comparison.
        if (b.text().isEmpty())
            out += QStringLiteral("  mark %1\n").arg(props(b.charFormat()));
        QString run, runProps;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString p = props(it.fragment().charFormat());
            // Neighbouring fragments whose described properties match join into one run. A
            // document split into fragments differently, by properties not shown here, still
            // describes the same.
            if (p != runProps && !run.isEmpty()) {
                out += QStringLiteral("  [%1] %2\n").arg(run, runProps);
                run.clear();
            }
            run += it.fragment().text();
            runProps = p;
        }
        if (!run.isEmpty())
            out += QStringLiteral("  [%1] %2\n").arg(run, runProps);
    }
    return out;
}

bool IsSevenBit(const QByteArray& bytes)
{
    // True only when every byte is below 0x80, and true for an empty array. The writer must carry
    // all non-ASCII text as escapes.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
}

// --- documents built in code survive a round trip -------------------------------------------

QTextCharFormat Chars(const QString& family, qreal size)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    return f;
}

// Margins and the first-line indent are in pixels. Unset arguments are 0, so Para(a) is a bare
// paragraph with that alignment.
QTextBlockFormat Para(Qt::Alignment a, qreal left = 0, qreal right = 0, qreal first = 0, qreal before = 0, qreal after = 0)
{
    QTextBlockFormat f;
    f.setAlignment(a);
    f.setLeftMargin(left);
    f.setRightMargin(right);
    f.setTextIndent(first);
    f.setTopMargin(before);
    f.setBottomMargin(after);
    return f;
}

// name labels the SCOPED_TRACE, and build fills an empty document through a cursor at its start.
struct RoundTripCase
{
    const char* name;
    std::function<void(QTextCursor&)> build;
};

const std::vector<RoundTripCase>& RoundTripCases()
{
    // Built once on first call and shared by every later call.
    static const std::vector<RoundTripCase> cases = {
        {"empty document", [](QTextCursor&) {}},
        {"accents, symbols and characters RTF escapes",
         [](QTextCursor& c) {
             // The backslash, braces and semicolon need escaping in RTF. The no-break space and
             // the emoji outside the BMP (a surrogate pair in QString) must come back as the same
             // characters.
             c.insertText(u8("Ação, café, pão — “aspas” ‘simples’ € ½ Ω 😀 \\ { } ; a\u00A0b"));
             // The tab and U+2028 stand for RTF's \tab and \line, as the escape table reads them.
             c.insertText(u8("\tcom tabulação\u2028e quebra de linha"));
         }},
        {"character formatting",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("normal "), Chars(QStringLiteral("DejaVu Sans"), 10));
             QTextCharFormat f = Chars(QStringLiteral("DejaVu Serif"), 7.5);
             f.setFontWeight(QFont::Bold);
             c.insertText(QStringLiteral("negrito pequeno "), f);
             f = Chars(u8("Fonte Açúcar"), 36);
             f.setFontItalic(true);
             f.setFontUnderline(true);
             c.insertText(u8("itálico sublinhado grande "), f);
             f = Chars(QStringLiteral("DejaVu Sans"), 12);
             f.setForeground(QColor(200, 20, 30));
             f.setBackground(QColor(255, 255, 0));
             c.insertText(QStringLiteral("colorido "), f);
             // An explicit black differs in Describe from the automatic colour. clearBackground
             // returns the background to "auto".
             f.setForeground(QColor(0, 0, 0));
             f.clearBackground();
             c.insertText(QStringLiteral("preto "), f);
             // A font name beyond Windows-1252 is written with \u.
             c.insertText(QStringLiteral("cirílico"), Chars(u8("Шрифт Ω"), 12));
         }},
        {"paragraph formatting and empty paragraphs",
         [](QTextCursor& c) {
             c.setBlockFormat(Para(Qt::AlignHCenter));
             c.insertText(QStringLiteral("centrado"), Chars(QStringLiteral("DejaVu Sans"), 12));
             // A right margin of 24 px, which is 360 twips.
             c.insertBlock(Para(Qt::AlignRight, 0, 24), Chars(QStringLiteral("DejaVu Sans"), 12));
             c.insertText(QStringLiteral("à direita"));
             // In pixels: left 48, right 12, first line -24, before 6, after 10, which is 720,
             // 180, -360, 90 and 150 twips.
             c.insertBlock(Para(Qt::AlignJustify, 48, 12, -24, 6, 10), Chars(QStringLiteral("DejaVu Sans"), 12));
             c.insertText(QStringLiteral("justificado com recuos e espaços"));
             // An empty paragraph keeps the height of its font.
             c.insertBlock(Para(Qt::AlignLeft), Chars(QStringLiteral("DejaVu Sans"), 28));
             // The paragraph above holds no text, so only its 28 pt block format records its
             // height.
             c.insertBlock(Para(Qt::AlignLeft), Chars(QStringLiteral("DejaVu Sans"), 12));
             c.insertText(QStringLiteral("depois"));
             c.insertBlock(Para(Qt::AlignLeft), Chars(QStringLiteral("DejaVu Sans"), 12));
         }},
        {"bullets and numbering",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("antes"), Chars(QStringLiteral("DejaVu Sans"), 12));
             c.insertBlock();
             // createList makes the current block the list's first item.
             c.createList(QTextListFormat::ListDisc);
             c.insertText(QStringLiteral("tópico 1"));
             // insertBlock() without a format copies the current block's, list membership
             // included, so the new block stays an item of the same list.
             c.insertBlock();
             c.insertText(QStringLiteral("tópico 2"));
             // A fresh block format carries no list, so "meio" is outside the disc list.
             c.insertBlock(Para(Qt::AlignLeft));
             c.insertText(QStringLiteral("meio"));
             c.insertBlock();
             c.createList(QTextListFormat::ListDecimal);
             c.insertText(QStringLiteral("um"));
             c.insertBlock();
             c.insertText(QStringLiteral("dois"));
             // A list right after another of its kind starts again.
             c.insertBlock(Para(Qt::AlignLeft));
             c.createList(QTextListFormat::ListDecimal);
             c.insertText(QStringLiteral("recomeça"));
             c.insertBlock(Para(Qt::AlignLeft));
             c.createList(QTextListFormat::ListLowerAlpha);
             c.insertText(QStringLiteral("a seguir, outra lista"));
             c.insertBlock();
             c.insertText(QStringLiteral("b"));
         }},
    };
    return cases;
}

// Each built document is written, read back and compared through Describe. The RTF written from
// what was read must also equal the first RTF byte for byte, so writing has to be stable over
// reading.
TEST(RtfTest, DocumentsSurviveWritingAndReadingBackAndWriteTheSameAgain)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        c.build(cursor);
        // Checked for the {\rtf1 header and for 7 bits only.
        const QByteArray first = DocumentToRtf(doc);
        EXPECT_TRUE(first.startsWith("{\\rtf1"));
        EXPECT_TRUE(IsSevenBit(first));
        const auto back = Read(first);
        // On failure the RTF is printed, to show what the reader was given.
        EXPECT_EQ(Describe(*back), Describe(doc)) << first.toStdString();
        EXPECT_EQ(DocumentToRtf(*back), first);
    }
}

// --- files written by word processors -------------------------------------------------------

struct WordProcessorFile
{
    // The fixture's name under KELVANO_RTF_FIXTURES.
    const char* file;
    // The font families and body size that the writer of each fixture used for the sample.
    const char* titleFamily;
    const char* bodyFamily;
    qreal bodySize;
};

// The same short document as each writes it: a centred bold title, a paragraph of bold, italic,
// underlined and red words, an indented justified paragraph, two bullets and a right-aligned
// line with escapes.
void ExpectTheSampleDocument(const QTextDocument& doc, const WordProcessorFile& f)
{
    // List markers are not part of a paragraph's text, so the bullet items read as their words
    // alone.
    EXPECT_EQ(Paragraphs(doc), QStringList({u8("Relatório de avaliação"),
                                            u8("Texto normal, negrito, itálico, sublinhado e vermelho."),
                                            u8("Recuo de meia polegada"), u8("Primeiro item"), u8("Segundo item"),
                                            u8("À direita — € 10")}));

    const QTextCharFormat title = FormatOf(doc, u8("Relatório"));
    EXPECT_EQ(FamilyOf(title, doc), u8(f.titleFamily));
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(BlockWith(doc, u8("Relatório")).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextCharFormat normal = FormatOf(doc, QStringLiteral("Texto"));
    EXPECT_EQ(FamilyOf(normal, doc), u8(f.bodyFamily));
    EXPECT_EQ(normal.fontPointSize(), f.bodySize);
    EXPECT_EQ(normal.fontWeight(), QFont::Normal);
    EXPECT_FALSE(normal.fontItalic());
    EXPECT_FALSE(normal.fontUnderline());
    // Writers differ here: some leave the body colour automatic and others write black, so both
    // pass.
    EXPECT_TRUE(normal.foreground().style() == Qt::NoBrush || normal.foreground().color() == Qt::black);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("negrito")).fontWeight(), QFont::Bold);
    // The match begins at the comma before "itálico". FormatOf reads the comma, which must not be
    // italic, so the italic run starts exactly at the word.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral(", it")).fontItalic());
    EXPECT_TRUE(FormatOf(doc, u8("itálico")).fontItalic());
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("sublinhado")).fontUnderline());
    EXPECT_EQ(FormatOf(doc, QStringLiteral("vermelho")).foreground().color(), QColor(255, 0, 0));
    // The red word is not bold, so the earlier bold run did not carry over into it.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("vermelho")).fontWeight(), QFont::Normal);

    const QTextBlockFormat indented = BlockWith(doc, QStringLiteral("Recuo")).blockFormat();
    EXPECT_EQ(indented.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Twips: a half-inch left margin (720), a 360 right margin and a 360 first-line indent.
    EXPECT_EQ(Twips(indented.leftMargin()), 720);
    EXPECT_EQ(Twips(indented.rightMargin()), 360);
    EXPECT_EQ(Twips(indented.textIndent()), 360);

    const QTextBlock first = BlockWith(doc, QStringLiteral("Primeiro"));
    const QTextBlock second = BlockWith(doc, QStringLiteral("Segundo"));
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList(), second.textList());
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    // Bullets are placed by their own paragraph margins: 720 twips left with a 360 hanging indent.
    EXPECT_EQ(Twips(first.blockFormat().leftMargin()), 720);
    EXPECT_EQ(Twips(first.blockFormat().textIndent()), -360);
    EXPECT_EQ(BlockWith(doc, QStringLiteral("Texto")).textList(), nullptr);

    EXPECT_EQ(BlockWith(doc, QStringLiteral("direita")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST(RtfTest, FilesWrittenByWordProcessorsReadWithTheirFormatting)
{
    const WordProcessorFile files[] = {
        {"wordpad.rtf", "Arial", "Calibri", 12},
        {"libreoffice.rtf", "Liberation Sans", "Liberation Serif", 12},
        {"word.rtf", "Arial", "Calibri", 11},
    };
    for (const WordProcessorFile& f : files) {
        SCOPED_TRACE(f.file);
        const auto doc = Read(Fixture(f.file));
        ExpectTheSampleDocument(*doc, f);
        // What was read writes and reads back unchanged.
        const QByteArray written = DocumentToRtf(*doc);
        // Compared by description, not bytes, since the fixture came from another writer.
        EXPECT_EQ(Describe(*Read(written)), Describe(*doc));
    }
}

// LibreOffice's own RTF of the sample document, when soffice is installed: the sample is written
// here, LibreOffice reads it and writes it out again, and its file is read back.
TEST(RtfTest, LibreOfficesOwnOutputReadsWithItsFormatting)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed; the kept fixtures stand in for it";

    // The sample comes from the WordPad fixture written by DocumentToRtf. LibreOffice therefore
    // converts this program's RTF, and the result is checked with the WordPad fixture's fonts and
    // size.
    const auto sample = Read(Fixture("wordpad.rtf"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("in"));
    QFile in(dir.filePath(QStringLiteral("in/amostra.rtf")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(DocumentToRtf(*sample));
    in.close();

    QProcess p;
    // The user installation points to a fresh profile inside the temporary directory. The
    // conversion then neither reads nor changes the profile of whoever runs the test.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=")
                          + QUrl::fromLocalFile(dir.filePath(QStringLiteral("perfil"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                      QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), in.fileName()});
    ASSERT_TRUE(p.waitForFinished(180000)) << "soffice did not finish";
    // --convert-to keeps the base name and writes into --outdir.
    QFile out(dir.filePath(QStringLiteral("out/amostra.rtf")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
    const QByteArray converted = out.readAll();
    // Output equal to the input would mean LibreOffice did not write it, and the check would prove
    // nothing about its RTF.
    ASSERT_NE(converted, DocumentToRtf(*sample)) << "the file is not LibreOffice's own";
    ExpectTheSampleDocument(*Read(converted), {"soffice", "Arial", "Calibri", 12});
}

// --- escapes, code pages and what is not text ------------------------------------------------

QByteArray Wrap(const char* body)
{
    // Input that already holds {\rtf is used as it is. Anything else gets a header with code page
    // 1252 and three fonts: f0 plain, f1 with charset 204 (Cyrillic) and f2 with charset 238
    // (Central European), so the body can switch code pages with \f.
    const QByteArray b(body);
    if (b.contains("{\\rtf"))
        return b;
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}"
           "{\\f2\\fcharset238 Arial CE;}}"
         + b + "}";
}

TEST(RtfTest, EscapesCodePagesAndSkippedGroupsReadAsTheirText)
{
    const struct
    {
        const char* rtf;
        const char* text; // paragraphs joined by \n
    } cases[] = {
        {"\\'e7\\'e3o \\'80\\'96\\'97\\'93", "ção €–—“"},
        {"caf\xe9", "café"}, // an 8-bit byte written raw
        {"\\u8364?", "€"},
        {"\\u8364\\'80x", "€x"},
        {"\\uc2\\u8364??x", "€x"},
        {"\\uc0\\u8364 x", "€x"},
        {"{\\uc2\\u8364?}?x", "€?x"}, // the stand-ins for \u end with the group
        {"\\u-3913?", "\xef\x82\xb7"},
        {"\\u-10179?\\u-8704?", "😀"},
        {"\\f1 \\'c0\\'e1", "Аб"},
        {"\\f2 \\'b9", "ą"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "Аб"},
        {"{\\rtf1\\ansi\\ansicpg99999 \\'e9}", "é"},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", "—–•‘’“”"},
        {"a\\~b\\-c\\_d", "a\xc2\xa0" "b\xc2\xad" "c\xe2\x80\x91" "d"},
        {"\\{\\}\\\\", "{}\\"},
        {"a\\tab b\\line c", "a\tb\xe2\x80\xa8" "c"},
        {"a\\par b", "a\nb"},
        {"a\\par", "a"},
        {"a\\par\\par", "a\n"},
        {"a\\\nb", "a\nb"},
        {"linha\r\n quebrada", "linha quebrada"},
        {"{\\*\\desconhecido oculto}visto", "visto"},
        {"{\\destinodesconhecido mantido}", "mantido"},
        {"{\\info{\\title T\\'edtulo}{\\author Eu}}corpo", "corpo"},
        {"{\\stylesheet{\\s1 Heading;}}corpo", "corpo"},
        {"{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}", "link"},
        {"{\\field{\\fldinst PAGE}{\\fldrslt 3}}", "3"},
        {"{\\pict\\pngblip 89504e47}fim", "fim"},
        {"{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}fim", "fim"},
        {"a\\bin3 {}\\b", "ab"},
        {"a{\\v oculto}b", "ab"},
        {"A\\cell B\\cell\\row C", "A\tB\t\nC"},
        {"x\\'00\\u0?y\\'01", "xy"},
        {"{\\rtf1 texto}depois", "texto"},
        {"lixo antes {\\rtf1 texto}", "texto"},
        {"{\\pntext 1.\\tab}solto", "1.\tsolto"},
        {"\\ls2{\\listtext 1.\\tab}numerado\\par", "1.\tnumerado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        // Each body is wrapped, read and compared as joined paragraph text.
        EXPECT_EQ(TextOf(*Read(Wrap(c.rtf))), u8(c.text));
    }
}

TEST(RtfTest, ListsFromPnGroupsAndListTablesBecomeLists)
{
    // The \pn group sets upper-case Roman with "." after. The second paragraph has no \pard, so it
    // stays in that list, and \pard ends it. \ls1 twice is one list and \ls2 another.
    const auto doc = Read(Wrap("{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxta .}}\\li720 um\\par"
                               "{\\pntext 2.\\tab}dois\\par"
                               "\\pard fora\\par"
                               "\\ls1{\\listtext\\'b7\\tab}ponto\\par"
                               "\\ls1{\\listtext\\'b7\\tab}ponto\\par"
                               "\\ls2{\\listtext\\u9702\\'95\\tab}outra\\par"));
    EXPECT_EQ(Paragraphs(*doc), QStringList({u8("um"), u8("dois"), u8("fora"), u8("ponto"), u8("ponto"), u8("outra")}));
    const QTextBlock um = doc->findBlockByNumber(0);
    ASSERT_NE(um.textList(), nullptr);
    EXPECT_EQ(um.textList()->format().style(), QTextListFormat::ListUpperRoman);
    EXPECT_EQ(um.textList(), doc->findBlockByNumber(1).textList());
    // Upper-case Roman with the \pntxta text after it makes the second item "II.".
    EXPECT_EQ(um.textList()->itemText(doc->findBlockByNumber(1)), QStringLiteral("II."));
    EXPECT_EQ(doc->findBlockByNumber(2).textList(), nullptr);
    const QTextList* pontos = doc->findBlockByNumber(3).textList();
    ASSERT_NE(pontos, nullptr);
    EXPECT_EQ(pontos->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc->findBlockByNumber(4).textList(), pontos);
    // Another list of the table is another list.
    ASSERT_NE(doc->findBlockByNumber(5).textList(), nullptr);
    EXPECT_NE(doc->findBlockByNumber(5).textList(), pontos);
}

// --- long comments --------------------------------------------------------------------------

// A comment as the comments editor makes one, long: a centred bold title, paragraphs of bold,
// italic, underlined, coloured, resized and other-font words with accents, and a run of 250
// bullets (read back as several lists, which look and write as one run).
TEST(RtfTest, ALongCommentAsTheEditorsWriteItSurvivesARoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // Every run not marked otherwise uses this 10 pt Times New Roman format.
    const QTextCharFormat normal = Chars(QStringLiteral("Times New Roman"), 10);
    QTextCharFormat negrito = normal;
    negrito.setFontWeight(QFont::Bold);
    c.setBlockFormat(Para(Qt::AlignHCenter));
    c.insertText(u8("Avaliação física"), negrito);
    // Twenty paragraphs of six runs each, with bold, italic, underlined red and a 14 pt Arial run
    // among plain ones.
    for (int i = 1; i <= 20; ++i) {
        c.insertBlock(Para(Qt::AlignLeft), normal);
        c.insertText(u8("Parágrafo %1 com ").arg(i), normal);
        c.insertText(QStringLiteral("negrito "), negrito);
        QTextCharFormat f = normal;
        f.setFontItalic(true);
        c.insertText(u8("itálico "), f);
        f = normal;
        f.setFontUnderline(true);
        f.setForeground(QColor(192, 0, 0));
        c.insertText(QStringLiteral("sublinhado em vermelho "), f);
        c.insertText(QStringLiteral("maior "), Chars(QStringLiteral("Arial"), 14));
        c.insertText(u8("e o fim: ação, coração."), normal);
    }
    c.insertBlock(Para(Qt::AlignLeft), normal);
    QTextListFormat topicos;
    topicos.setStyle(QTextListFormat::ListDisc);
    c.createList(topicos);
    // insertBlock() keeps the list, so all 250 items are in the one disc list built here.
    for (int i = 1; i <= 250; ++i) {
        if (i > 1)
            c.insertBlock();
        c.insertText(u8("tópico %1").arg(i), normal);
    }
    // The bare block format takes the signature out of the list.
    c.insertBlock(Para(Qt::AlignRight), normal);
    c.insertText(QStringLiteral("Assinatura"), normal);

    const QByteArray first = DocumentToRtf(doc);
    EXPECT_TRUE(IsSevenBit(first));
    const auto back = Read(first);
    EXPECT_EQ(Paragraphs(*back), Paragraphs(doc));
    // What a reader sees, but for which list a bullet belongs to.
    const auto semLista = [](QString d) { return d.replace(QRegularExpression(QStringLiteral("list=(-?\\d+)#\\d+")), QStringLiteral("list=\\1")); };
    EXPECT_EQ(semLista(Describe(*back)).toStdString(), semLista(Describe(doc)).toStdString());
    int bullets = 0;
    for (QTextBlock b = back->begin(); b.isValid(); b = b.next())
        bullets += b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc && b.text().startsWith(u8("tópico"));
    EXPECT_EQ(bullets, 250);
    EXPECT_EQ(DocumentToRtf(*back), first);
}

// Every character of a long paragraph written as \'hh (Windows-1252), as some writers store
// text.
TEST(RtfTest, AParagraphWhollyOfEscapesReadsAsItsText)
{
    QByteArray bytes;
    QString texto;
    // Chunks are added until the text reaches 60000 characters. The bytes are the Windows-1252
    // form of the text built beside them.
    for (int i = 0; texto.size() < 60000; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += "Cora\xe7\xe3o, press\xe3o " + n + " \x97 \x93medidas\x94 \x80 ";
        texto += u8("Coração, pressão ") + QString::fromLatin1(n) + u8(" — “medidas” € ");
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    // Each byte becomes \' and two lowercase hex digits: ç, byte 0xe7, is written as \'e7.
    // rightJustified pads any byte below 0x10 to two digits.
    for (const char b : std::as_const(bytes))
        rtf += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
    rtf += "\\par}";
    EXPECT_EQ(TextOf(*Read(rtf)), texto);
}

// A text edit at its page's width lays a text just loaded out only as far as it would show it,
// and the rest when asked: the comments editor, which loads the comment before it is shown,
// opens on a long one laying it out once.
TEST(RtfTest, ATextEditLaysALoadedTextOutOnlyAsFarAsItWouldShowIt)
{
    QStringList paragrafos;
    for (int i = 1; i <= 3000; ++i)
        paragrafos << QStringLiteral("Paragrafo %1 do comentario, com texto bastante para ocupar a linha toda.").arg(i);
    // \fs is in half points, so \fs20 is 10 pt.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (const QString& p : std::as_const(paragrafos))
        rtf += p.toLatin1() + "\\par ";
    rtf += '}';
    QTextEdit edit;
    // Lines wrap at a fixed 600 px, so the layout does not depend on the widget's width.
    edit.setLineWrapColumnOrWidth(600);
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.resize(700, 300);
    qreal laidOut = 0; // the height of what the layout has laid out so far
    // Each reported size change stores the height laid out so far. After LoadRtf, laidOut holds
    // the last height reported.
    QObject::connect(edit.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     [&](const QSizeF& s) { laidOut = s.height(); });
    LoadRtf(*edit.document(), rtf);
    // The whole text is in the document even though only part of it is laid out.
    EXPECT_EQ(edit.document()->lastBlock().text(), paragrafos.last());
    // Asking for the document size makes the layout finish, which gives the height of the whole
    // text.
    const qreal whole = edit.document()->documentLayout()->documentSize().height();
    EXPECT_GT(laidOut, 0);
    // Less than a tenth of the whole was laid out by the load itself.
    EXPECT_LT(laidOut, whole / 10);
}

// --- inserting into a document ---------------------------------------------------------------

TEST(RtfTest, InsertedTextJoinsTheParagraphAtTheCursorAndKeepsItsOwnCharacters)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.setBlockFormat(Para(Qt::AlignRight));
    c.insertText(QStringLiteral("antes depois"), Chars(QStringLiteral("DejaVu Sans"), 10));
    // Between "antes " and "depois".
    c.setPosition(6);

    // One paragraph goes into the text; it does not bring a paragraph break nor its alignment.
    ASSERT_TRUE(InsertRtf(c, Wrap("\\pard\\qc\\b\\fs40 NOVO \\par")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("antes NOVO depois"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("NOVO")).fontWeight(), QFont::Bold);
    // \fs40 is 40 half points, so 20 pt, while the text around keeps its 10 pt.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("NOVO")).fontPointSize(), 20);
    EXPECT_EQ(FormatOf(doc, QStringLiteral("depois")).fontPointSize(), 10);
    // The inserted "NOVO " (the space before \par is text) is five characters, so the cursor moves
    // from 6 to 11.
    EXPECT_EQ(c.position(), 11);

    // Several paragraphs split it: the rest keeps the paragraph's own formatting.
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    // The first paragraph joins "antes " and takes \qc. The middle one stands alone, justified.
    // The last, "três", joins "depois", and that paragraph keeps the right alignment it had.
    ASSERT_TRUE(InsertRtf(c, Wrap("\\pard\\qc um\\par\\pard\\qj dois\\par\\pard tr\\'eas\\par")));
    EXPECT_EQ(Paragraphs(doc), QStringList({QStringLiteral("antes um"), QStringLiteral("dois"), u8("trêsdepois")}));
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // One undo step takes the insertion back, selection included.
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("antes NOVO depois"));
}

TEST(RtfTest, AnEmptyParagraphTakesTheFormattingOfWhatIsInsertedIntoIt)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("um"));
    c.insertBlock();
    c.insertBlock();
    c.insertText(QStringLiteral("três"));
    // "um" holds positions 0 and 1 and the break is at 2, so 3 is the start of the empty block.
    c.setPosition(3); // the empty second paragraph
    // Into an empty paragraph the RTF's own \qc and \li720 (720 twips, 48 px) apply. The paragraph
    // after it keeps its left alignment.
    ASSERT_TRUE(InsertRtf(c, Wrap("\\pard\\qc\\li720 dois\\par")));
    EXPECT_EQ(Paragraphs(doc), QStringList({QStringLiteral("um"), QStringLiteral("dois"), u8("três")}));
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Twips(doc.findBlockByNumber(1).blockFormat().leftMargin()), 720);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// A list is built item by item from pieces of text: what goes into an item stays in the list.
TEST(RtfTest, ParagraphsInsertedIntoAListItemStayItemsOfTheList)
{
    const QStringList tres{QStringLiteral("um"), QString(), u8("três")};
    const struct
    {
        const char* caso;
        QStringList lista; // the paragraphs of one bulleted list
        int posicao;
        const char* rtf;
        QStringList itens;
    } casos[] = {
        {"one paragraph into an empty item", tres, 3, "\\pard\\qc dois\\par", {"um", "dois", u8("três")}},
        {"one paragraph into the only item", {QString()}, 0, "\\pard dois\\par", {"dois"}},
        {"two paragraphs into an empty item", tres, 3, "\\pard dois\\par\\pard mais\\par", {"um", "dois", "mais", u8("três")}},
        {"two paragraphs after an item's text", tres, 2, "\\pard dois\\par\\pard mais\\par", {"umdois", "mais", "", u8("três")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // QTextCursor::insertText turns each ParagraphSeparator into a new block, so the list's
        // paragraphs come from one string.
        cursor.insertText(c.lista.join(QChar::ParagraphSeparator));
        cursor.select(QTextCursor::Document);
        QTextListFormat pontos;
        pontos.setStyle(QTextListFormat::ListDisc);
        // Indent 0 keeps the list from adding its own indent. The 36 px margin and -18 px first
        // line place the items.
        pontos.setIndent(0);
        cursor.createList(pontos);
        QTextBlockFormat recuo; // the items placed by their own indents, as a list read from a file
        recuo.setLeftMargin(36);
        recuo.setTextIndent(-18);
        cursor.mergeBlockFormat(recuo);
        // Position 3 is the empty middle item; position 2 is the end of "um". In the last case
        // "dois" joins "um", and "mais" takes the empty rest of that item, so the old empty item
        // still follows.
        cursor.setPosition(c.posicao);
        ASSERT_TRUE(InsertRtf(cursor, Wrap(c.rtf)));
        EXPECT_EQ(Paragraphs(doc), c.itens);
        const QTextList* lista = doc.begin().textList();
        ASSERT_NE(lista, nullptr);
        // Every paragraph, the inserted ones included, is an item of the one list.
        EXPECT_EQ(lista->count(), doc.blockCount());
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // \pard in the inserted RTF does not take away the item's margins.
            EXPECT_EQ(b.blockFormat().leftMargin(), 36) << b.text().toStdString();
            EXPECT_EQ(b.blockFormat().textIndent(), -18) << b.text().toStdString();
        }
    }
}

TEST(RtfTest, BytesWithoutRtfAreRefusedAndChangeNothing)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("texto"));
    // Selects "ex", positions 1 to 3, which every refused input must leave selected.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    // Empty bytes, plain text, a cut-off header and an upper-case \RTF1 are all refused.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("texto simples"), QByteArray("{\\rt"), QByteArray("{\\RTF1 x}")}) {
        EXPECT_FALSE(InsertRtf(c, bytes)) << bytes.toStdString();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("texto"));
        EXPECT_EQ(c.selectedText(), QStringLiteral("ex"));
    }
    // RtfStart gives the offset of the header: 3 for "abc{\\rtf1}".
    EXPECT_EQ(RtfStart("abc{\\rtf1}"), 3);
}

TEST(RtfTest, ASelectionWritesOnlyWhatIsSelected)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("primeiro "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("negrito"), bold);
    c.insertBlock(Para(Qt::AlignHCenter));
    c.insertText(QStringLiteral("segundo"));

    QTextCursor sel(&doc);
    // "primeiro " is 9 characters and "negrito" runs from 9 to 16. The break is at 16 and
    // "segundo" starts at 17, so 9 to 20 is "negrito", the break and "seg".
    sel.setPosition(9);
    sel.setPosition(20, QTextCursor::KeepAnchor);
    const auto part = Read(SelectionToRtf(sel));
    EXPECT_EQ(Paragraphs(*part), QStringList({QStringLiteral("negrito"), QStringLiteral("seg")}));
    EXPECT_EQ(FormatOf(*part, QStringLiteral("negrito")).fontWeight(), QFont::Bold);
    // The second paragraph's centring comes with the part of it selected.
    EXPECT_EQ(part->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Nothing selected: a document without text.
    sel.clearSelection();
    // An empty selection still gives a header that RtfStart finds, and it reads to no text.
    const QByteArray none = SelectionToRtf(sel);
    EXPECT_GE(RtfStart(none), 0);
    EXPECT_TRUE(Read(none)->toPlainText().isEmpty());
}

TEST(RtfTest, BytesWithoutRtfLoadAsPlainText)
{
    // Without an RTF header the bytes load as plain text, and CR LF is one line break.
    EXPECT_EQ(Read(u8("linha 1\r\nção").toUtf8())->toPlainText(), u8("linha 1\nção"));
    // A lone CR is also a break, and the byte 0xe9, which is not valid UTF-8, reads as é.
    EXPECT_EQ(Read(QByteArray("caf\xe9\rx"))->toPlainText(), u8("café\nx"));
    EXPECT_TRUE(Read(QByteArray())->toPlainText().isEmpty());
}

// --- damaged input ---------------------------------------------------------------------------

TEST(RtfTest, DamagedInputReadsToTheTextItHolds)
{
    // 5000 groups nested inside one another around a single x.
    const QByteArray deep = "{\\rtf1 " + QByteArray(5000, '{') + "x" + QByteArray(5000, '}') + "}";
    const struct
    {
        QByteArray rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 abc", "abc"},
        {"{\\rtf1 abc}}}}", "abc"},
        {"{\\rtf1 {{{abc", "abc"},
        {deep, "x"},
        {"{\\rtf1 \\", ""},
        {"{\\rtf1 a\\'", "a"},
        {"{\\rtf1 a\\'4", "a"},
        {"{\\rtf1 a\\'zz}", "azz"},
        {"{\\rtf1 a\\u", "a"},
        {"{\\rtf1 a\\u-", "a"},
        {"{\\rtf1 a\\u99999999999999999999 b}", "a\xef\xbf\xbf"},
        {"{\\rtf1 \\uc-5\\u233 x}", "éx"},
        {"{\\rtf1 \\bin-5 x}", "x"},
        {"{\\rtf1 a\\bin99999 x}", "a"},
        {"{\\rtf1 {\\fonttbl{\\f-3 Ruim;}{\\f99999999999 Grande}{\\f2;}}\\f-3 x\\f2 y}", "xy"},
        {"{\\rtf1 {\\colortbl\\red300\\green-1\\blue;}\\cf1 x \\cf999 y\\highlight-4 z}", "x yz"},
        {"{\\rtf1 {\\fonttbl{\\f0 A{\\*\\falt B}}}x}", "x"},
        {"{\\rtf1 {\\*\\pn\\pnlvlblt}}", ""},
        {"{\\rtf1 {\\pn\\pnlvlbody{\\pntxta x}}y\\par}", "y"},
        {QByteArray("{\\rtf1 a\0b\\par\0}", 15), "ab"},
        {"{\\rtf1 " + QByteArray(20000, '}') + "x}", ""},
        {"{\\rtf1 " + QByteArray("\\b").repeated(20000) + " x}", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.left(80).toStdString());
        QTextDocument doc;
        QTextCursor cursor(&doc);
        // Every input starts with {\rtf1, so each is accepted and inserted into an empty document.
        EXPECT_TRUE(InsertRtf(cursor, c.rtf));
        EXPECT_EQ(TextOf(doc), u8(c.text));
    }

    // Values out of any sensible range are brought into one.
    const auto huge = Read("{\\rtf1 \\fs99999999999 \\li99999999\\fi-99999999\\sa-5 x\\par}");
    EXPECT_EQ(FormatOf(*huge, QStringLiteral("x")).fontPointSize(), 1638);
    EXPECT_EQ(Twips(huge->begin().blockFormat().leftMargin()), 31680);
    EXPECT_EQ(Twips(huge->begin().blockFormat().textIndent()), -31680);
    EXPECT_EQ(huge->begin().blockFormat().bottomMargin(), 0);
    EXPECT_EQ(FormatOf(*Read("{\\rtf1 \\fs0 x}"), QStringLiteral("x")).fontPointSize(), 1);

    // Many paragraphs are many paragraphs.
    EXPECT_EQ(Read("{\\rtf1 " + QByteArray("x\\par ").repeated(3000) + "}")->blockCount(), 3000);
}

// Every cut and many byte changes of the fixtures read without failing, and what they read to
// writes the same RTF after one more round.
TEST(RtfTest, CutAndChangedFilesReadAndWriteStably)
{
    // A fixed seed makes the byte changes the same on every run, so a failure can be repeated.
    QRandomGenerator random(20240314);
    for (const char* name : {"wordpad.rtf", "libreoffice.rtf", "word.rtf"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = Fixture(name);
        QList<QByteArray> inputs;
        // Every prefix from 5 bytes on, or every seventh for files over 4000 bytes.
        const qsizetype step = whole.size() > 4000 ? 7 : 1; // the long file at every 7th byte
        for (qsizetype n = 5; n < whole.size(); n += step)
            inputs.append(whole.left(n));
        // Characters that matter to RTF syntax. sizeof - 1 leaves out the terminating NUL.
        const char alphabet[] = "{}\\'*;0123456789-abuxfcp ";
        for (int i = 0; i < 400; ++i) {
            QByteArray changed = whole;
            // Each of the 400 copies gets four bytes replaced at random positions.
            for (int k = 0; k < 4; ++k)
                changed[random.bounded(int(changed.size()))] = alphabet[random.bounded(int(sizeof(alphabet) - 1))];
            inputs.append(changed);
        }
        for (const QByteArray& in : std::as_const(inputs)) {
            const QByteArray once = DocumentToRtf(*Read(in));
            // The first round may lose what the damage broke; from then on, writing has to be
            // stable. The assertion stops at the first input that is not and prints it.
            ASSERT_EQ(DocumentToRtf(*Read(once)), once) << in.toStdString();
        }
    }
}

} // namespace
