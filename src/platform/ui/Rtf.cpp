/*
 * Converts between RTF bytes and the contents of a QTextDocument, in both directions. RtfReader
 * turns the bytes into tokens, keeps one state per open group, and collects the font table, the
 * colour table and a list of paragraphs made of formatted runs. DocumentBuilder inserts those
 * paragraphs at a cursor and turns list markers into QTextLists. RtfWriter walks the blocks of a
 * range and writes the body first, gathering the fonts and colours it uses, then puts the tables
 * in front of it. LoadRtf reads bytes without an RTF header as plain text, while InsertRtf refuses
 * them.
 */
#include "Rtf.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

// --- characters and code pages -------------------------------------------------------------

// Windows-1252 from 0x80 to 0x9F; the rest of it is Latin-1. Its five unassigned bytes keep
// their C1 code points, as Windows maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one character. Bytes 0x80 to 0x9F go through the table, and every
// other byte keeps its own code point, so the result has bytes.size() characters.
QString DecodeCp1252(QByteArrayView bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<uchar>(c);
        s += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return s;
}

// The Windows-1252 byte of c, or 0 when it has none.
uchar EncodeCp1252(char16_t c)
{
    // NUL is excluded so that a return of 0 always means "no byte".
    if ((c > 0 && c < 0x80) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uchar>(c);
    const auto* it = std::find(kCp1252High.begin(), kCp1252High.end(), c);
    return it == kCp1252High.end() ? 0 : static_cast<uchar>(0x80 + (it - kCp1252High.begin()));
}

// Code page of a font's \fcharset; 1 (the default) and unknown sets use the document's.
// The symbol set (2) is read as Windows-1252: its bullets stay visible as the same bytes.
int CodePageOfCharset(int charset, int documentCodePage)
{
    // Charsets not listed here, including 1, use the document's code page, which \ansi, \mac, \pc,
    // \pca or \ansicpg set.
    switch (charset) {
    case 0: case 2: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

QByteArray DecoderName(int codePage)
{
    // Any code page not listed becomes windows-N. An unusual \ansicpg value can therefore produce
    // a name that QStringDecoder does not know, which decode checks before using it.
    switch (codePage) {
    case 10000: return "macintosh";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 950: return "Big5";
    case 65001: return "UTF-8";
    case 437: case 850: case 852: case 860: case 863: case 865: case 866:
        return "IBM" + QByteArray::number(codePage);
    default: return "windows-" + QByteArray::number(codePage);
    }
}

// Characters that a document cannot hold as text: other control characters, and the marks
// QTextDocument keeps for paragraphs, frames and objects.
bool IsStorableChar(char16_t c)
{
    // Tab is the only control character kept, because the writer turns it back into \tab.
    if (c < 0x20)
        return c == u'\t';
    return c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC;
}

// Both the reader and the writer filter through this, so no run ever carries a paragraph separator
// or an object mark into a block.
QString StorableText(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (IsStorableChar(c.unicode()))
            out += c;
    return out;
}

// A font name as both directions keep it: one line, no separators, no outer spaces.
QString CleanFontName(QStringView s)
{
    QString out;
    for (const QChar c : s)
        if (c.unicode() >= 0x20 && c != u';' && c != QChar::LineSeparator && IsStorableChar(c.unicode()))
            out += c;
    // Trimming happens after filtering, so spaces left beside a removed ';' or control character
    // go too.
    return out.trimmed();
}

// Bounds that keep a damaged value from reaching the layout (22 inches of indent, 1 to 1638 points).
constexpr int kMaxTwips = 31680;
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276;

int ClampIndent(int twips) { return std::clamp(twips, -kMaxTwips, kMaxTwips); }
int ClampSpacing(int twips) { return std::clamp(twips, 0, kMaxTwips); }
int ClampHalfPoints(int halfPoints) { return std::clamp(halfPoints, kMinHalfPoints, kMaxHalfPoints); }
// There are 15 twips per pixel (1440 twips per inch over 96 pixels). For example, 48 pixels round
// to 720 twips, half an inch.
int PixelsToTwips(qreal pixels) { return qRound(pixels * 15.0); } // 96 pixels per inch
qreal TwipsToPixels(int twips) { return twips / 15.0; }

// The longest list of bullets a reading makes (see DocumentBuilder::Insert).
constexpr int kBulletsPerList = 100;

// The writer writes all three styles as the same bullet, and the builder reads a bullet back as
// ListDisc.
bool IsBulletStyle(QTextListFormat::Style s)
{
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare;
}

// --- what the reader collects --------------------------------------------------------------

struct CharProps
{
    int font = -1; // -1: the default font (\deff)
    // 24 half-points is 12 points, the size that applies until an \fs appears.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    // Index 0 is the table's first entry, often automatic. An index past the table gives no colour
    // as well.
    int foreground = 0; // colour table index
    int background = 0;

    // put() compares these to decide whether new text extends the last run or starts a new one.
    bool operator==(const CharProps&) const = default;
};

// \pn lists say their kind; \ls lists (word processors) say it through their \listtext.
enum class ListKind { None, Bullet, Numbered, Table };

// Paragraph settings are kept in twips as read; DocumentBuilder converts them to pixels.
struct ParaProps
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // Set by a \pn group (through pop) or by \ls. resolveMarker later turns Table into Bullet or
    // None.
    ListKind list = ListKind::None;
    QTextListFormat::Style numbering = QTextListFormat::ListDecimal;
    // The \ls number. Paragraphs continue one list only while this number stays the same.
    int listId = 0;
};

// Where the text and control words of the current group go. Skip drops both, and Numbering drops
// text and reads only list words.
enum class Destination { Text, FontTable, ColorTable, Marker, Numbering, Skip };

// Copied on each '{' and dropped on each '}', so formatting changed inside a group reverts when
// the group closes.
struct GroupState
{
    CharProps chr;
    ParaProps para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \uc
    bool lowAnsi = false; // after \loch, \af names the font of the text
    bool starred = false; // \* seen: an unknown destination skips the group
};

struct Run
{
    QString text;
    CharProps chr;
};

struct Paragraph
{
    ParaProps para;
    CharProps mark; // the paragraph mark's own formatting (the height of an empty line)
    QList<Run> runs;
    QList<Run> marker; // \pntext or \listtext: the bullet or number as text
    // Set when a \pntext or \listtext group was seen, even an empty one.
    bool hasMarker = false;
    bool declaresList = false; // has a \pn of its own: the first item of a new list
};

struct FontEntry
{
    QString name;
    // 1 means the entry uses the document's code page.
    int charset = 1;
};

struct ParsedRtf
{
    QList<Paragraph> paragraphs;
    QHash<int, FontEntry> fonts;
    QList<std::optional<QColor>> colors; // nullopt: automatic
    // Comes from \deff and applies to runs whose font is -1.
    int defaultFont = 0;
};

// Destinations whose text is not document text. Groups under \* that the reader does not know
// are skipped as well.
bool IsSkippedDestination(QByteArrayView w)
{
    static const QList<QByteArrayView> kSkipped = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
        "atndate", "atnref", "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl",
        "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "nonshppict",
        "shp", "do", "pntxta", "pntxtb", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
        "aftncn", "template", "filetbl", "tc", "tcn", "xe", "txe", "rxe", "bkmkstart", "bkmkend",
        "userprops", "docvar", "pgdsctbl", "fchars", "lchars", "protusertbl", "background",
        "formfield", "generator", "objdata"};
    return std::find(kSkipped.begin(), kSkipped.end(), w) != kSkipped.end();
}

// \ul and its dotted, dashed, double, thick, wavy and word-only kinds.
bool IsUnderlineWord(QByteArrayView w)
{
    static const QList<QByteArrayView> kUnderlines = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
        "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};
    return std::find(kUnderlines.begin(), kUnderlines.end(), w) != kUnderlines.end();
}

// The character a control word stands for, or 0. A table cell ends with a tab, so that its
// text stays apart from the next cell's.
char16_t CharacterOfWord(QByteArrayView w)
{
    // A line break becomes U+2028, which the writer turns back into \line.
    static const std::pair<QByteArrayView, char16_t> kWords[] = {
        {"tab", u'\t'}, {"cell", u'\t'}, {"nestcell", u'\t'}, {"line", 0x2028}, {"emdash", 0x2014},
        {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}};
    for (const auto& [word, c] : kWords)
        if (w == word)
            return c;
    return 0;
}

// --- reader --------------------------------------------------------------------------------

class RtfReader
{
public:
    // Keeps a reference to bytes, so they must outlive the reader. start is where "{\rtf" begins;
    // nothing before it is read.
    RtfReader(const QByteArray& bytes, qsizetype start) : m_data(bytes), m_pos(start) {}

    ParsedRtf Read();

private:
    // Each call to next() returns one token and leaves its data in m_word and m_param, m_symbol or
    // m_byte.
    enum class Token { GroupStart, GroupEnd, Word, Symbol, Byte, End };
    Token next();

    GroupState& top() { return m_stack.last(); }
    void push();
    void pop();
    void word();
    void symbol(char c);
    void byte(uchar b);
    void flush();
    void put(const QString& text);
    void putChar(char16_t c) { put(QString(QChar(c))); }
    void endParagraph();
    void finish(const GroupState& last);
    void fontText(const QString& text);
    void finishFontEntry();
    void finishColor();
    int codePage();
    QString decode(const QByteArray& bytes, int codePage);

    static constexpr int kMaxDepth = 1000; // deeper groups share the state of the deepest

    const QByteArray& m_data;
    qsizetype m_pos;
    ParsedRtf m_rtf;
    QList<GroupState> m_stack;
    // Counts groups opened beyond kMaxDepth. pop uses these up first, so the braces stay balanced
    // while the stack stays at its limit.
    int m_excessDepth = 0;
    int m_documentCodePage = 1252;
    Paragraph m_para;
    int m_skip = 0; // characters still to skip after \u

    // the current token
    QByteArrayView m_word;
    bool m_hasParam = false;
    int m_param = 0;
    char m_symbol = 0;
    uchar m_byte = 0;

    // text bytes not yet decoded, and the code page they are in
    QByteArray m_pending;
    // Fixed by the first byte of a pending run. Every Word and Symbol token flushes before it
    // acts, so a \f always ends the run and a run never mixes code pages.
    int m_pendingCodePage = 1252;
    // Records, once per code page, whether QStringDecoder accepts its name.
    QHash<int, bool> m_decoderKnown;

    // the font table entry being read
    int m_fontNumber = -1;
    FontEntry m_fontEntry;
    // the colour table entry being read
    int m_red = 0, m_green = 0, m_blue = 0;
    // True once \red, \green or \blue was seen. An entry without any of them is the automatic
    // colour.
    bool m_colorSet = false;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// CR and LF outside control words are skipped. Braces are group tokens, plain characters and \'hh
// are bytes, and a backslash with letters is a word with an optional signed parameter. Any other
// \x is a symbol. \bin and its data are skipped here and never reach Read.
RtfReader::Token RtfReader::next()
{
    const qsizetype n = m_data.size();
    const char* d = m_data.constData();
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            ++m_pos;
            return Token::GroupStart;
        }
        if (c == '}') {
            ++m_pos;
            return Token::GroupEnd;
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c != '\\') {
            ++m_pos;
            m_byte = static_cast<uchar>(c);
            return Token::Byte;
        }
        if (m_pos + 1 >= n) {
            m_pos = n;
            break;
        }
        const char s = d[m_pos + 1];
        if (IsLetter(s)) {
            qsizetype p = m_pos + 1;
            while (p < n && IsLetter(d[p]))
                ++p;
            m_word = QByteArrayView(d + m_pos + 1, p - m_pos - 1);
            m_hasParam = false;
            m_param = 0;
            // The '-' belongs to the parameter only when a digit follows it; otherwise it stays in
            // the text.
            const bool negative = p + 1 < n && d[p] == '-' && IsDigit(d[p + 1]);
            if (negative)
                ++p;
            if (p < n && IsDigit(d[p])) {
                m_hasParam = true;
                qint64 v = 0;
                for (; p < n && IsDigit(d[p]); ++p)
                    if (v <= INT_MAX)
                        v = v * 10 + (d[p] - '0');
                v = negative ? -v : v;
                m_param = static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
            }
            // One space after a word is its delimiter, not text.
            if (p < n && d[p] == ' ')
                ++p;
            m_pos = p;
            if (m_word == "bin") {
                // Raw bytes follow; they are no text and may hold braces.
                if (m_param > 0)
                    m_pos += std::min<qsizetype>(m_param, n - m_pos);
                continue;
            }
            return Token::Word;
        }
        if (s == '\'') {
            qsizetype p = m_pos + 2;
            int v = 0;
            int digits = 0;
            for (; digits < 2 && p < n && HexValue(d[p]) >= 0; ++p, ++digits)
                v = v * 16 + HexValue(d[p]);
            m_pos = p;
            // A \' with no hex digit produces nothing. A single digit counts alone: \'4x gives
            // byte 4 and leaves x as text.
            if (digits == 0)
                continue;
            m_byte = static_cast<uchar>(v);
            return Token::Byte;
        }
        // This also covers a backslash followed by CR or LF, which symbol() reads as \par.
        m_pos += 2;
        m_symbol = s;
        return Token::Symbol;
    }
    return Token::End;
}

// Feeds the tokens through the group stack until the group opened by "{\rtf" closes or the bytes
// run out, and returns what was collected in either case.
ParsedRtf RtfReader::Read()
{
    for (;;) {
        const Token t = next();
        if (t == Token::End)
            break;
        if (t == Token::GroupStart || t == Token::GroupEnd) {
            // Pending bytes are put before the group changes, so they go to the destination and
            // formatting of the group they were written in.
            flush();
            m_skip = 0; // the characters standing in for \u never cross a group
            if (t == Token::GroupStart) {
                push();
                continue;
            }
            if (m_excessDepth == 0 && m_stack.size() == 1) {
                // The end of the group "{\rtf" opened: the end of the document.
                const GroupState last = m_stack.takeLast();
                finish(last);
                return std::move(m_rtf);
            }
            pop();
            continue;
        }
        // Makes sure top() has a group for any token that arrives while no group is open.
        if (m_stack.isEmpty())
            push();
        if (m_skip > 0) {
            --m_skip;
            continue;
        }
        switch (t) {
        // Words and symbols flush first, so earlier bytes are put with the formatting in effect
        // before the word changes it.
        case Token::Word: flush(); word(); break;
        case Token::Symbol: flush(); symbol(m_symbol); break;
        case Token::Byte: byte(m_byte); break;
        default: break;
        }
    }
    flush();
    // A document cut short keeps what it had, formatted as its innermost text group was.
    if (!m_stack.isEmpty()) {
        // The outermost group is the fallback when no open group is a text destination.
        const GroupState* last = &m_stack.first();
        for (const GroupState& g : std::as_const(m_stack))
            if (g.destination == Destination::Text)
                last = &g;
        finish(*last);
    }
    return std::move(m_rtf);
}

void RtfReader::push()
{
    if (m_stack.size() >= kMaxDepth) {
        ++m_excessDepth;
        return;
    }
    // A new group inherits its parent's state. A \* applies only to the group it was written in,
    // so it is cleared.
    GroupState s = m_stack.isEmpty() ? GroupState() : m_stack.last();
    s.starred = false;
    m_stack.append(s);
}

void RtfReader::pop()
{
    // A group opened beyond kMaxDepth never got its own state, so closing it leaves the stack as
    // it is.
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    if (m_stack.isEmpty())
        return;
    const GroupState closed = m_stack.takeLast();
    if (closed.destination == Destination::FontTable)
        finishFontEntry(); // an entry whose group ends without its ';'
    if (m_stack.isEmpty())
        return;
    GroupState& parent = top();
    // A \pn group describes the list of the paragraph around it.
    if (closed.destination == Destination::Numbering && parent.destination != Destination::Numbering) {
        // The paragraph then carries Numbered or Bullet until a \pard resets it.
        parent.para.list = closed.para.list;
        parent.para.numbering = closed.para.numbering;
    }
}

// Keeps the unfinished last paragraph only when it has some text. It takes its formatting from
// last, because the stack no longer holds that group.
void RtfReader::finish(const GroupState& last)
{
    bool hasText = false;
    for (const Run& r : std::as_const(m_para.runs))
        hasText = hasText || !r.text.isEmpty();
    if (hasText) {
        m_para.para = last.para;
        m_para.mark = last.chr;
        m_rtf.paragraphs.append(std::move(m_para));
    }
    m_para = Paragraph();
}

void RtfReader::endParagraph()
{
    // Only text groups end paragraphs, so a \par inside \pntext or a table cannot split an item.
    // Each \par in text adds a paragraph, empty ones included.
    if (top().destination != Destination::Text)
        return;
    m_para.para = top().para;
    m_para.mark = top().chr;
    m_rtf.paragraphs.append(std::move(m_para));
    m_para = Paragraph();
}

int RtfReader::codePage()
{
    const GroupState& s = top();
    // Inside the font table, the charset of the entry being read decides how its name is decoded.
    // Elsewhere the current font decides, with the default font for -1; a font missing from the
    // table uses the document's code page.
    if (s.destination == Destination::FontTable)
        return CodePageOfCharset(m_fontEntry.charset, m_documentCodePage);
    const int font = s.chr.font < 0 ? m_rtf.defaultFont : s.chr.font;
    const auto it = m_rtf.fonts.constFind(font);
    return CodePageOfCharset(it == m_rtf.fonts.cend() ? 1 : it->charset, m_documentCodePage);
}

QString RtfReader::decode(const QByteArray& bytes, int codePage)
{
    // 1252 is decoded through the table and never goes through QStringDecoder.
    if (codePage != 1252) {
        const QByteArray name = DecoderName(codePage);
        auto known = m_decoderKnown.constFind(codePage);
        if (known == m_decoderKnown.cend())
            known = m_decoderKnown.insert(codePage, QStringDecoder(name.constData()).isValid());
        // A code page this machine cannot decode is read as Windows-1252.
        if (*known)
            return QStringDecoder(name.constData(), QStringDecoder::Flag::Stateless).decode(bytes);
    }
    return DecodeCp1252(bytes);
}

void RtfReader::byte(uchar b)
{
    const Destination d = top().destination;
    // Text bytes in skipped or \pn groups are dropped here. All others collect until the next
    // token flushes them.
    if (d == Destination::Skip || d == Destination::Numbering)
        return;
    if (m_pending.isEmpty())
        m_pendingCodePage = codePage();
    m_pending += static_cast<char>(b);
}

void RtfReader::flush()
{
    if (m_pending.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_pending, QByteArray());
    if (!m_stack.isEmpty())
        put(decode(bytes, m_pendingCodePage));
}

void RtfReader::put(const QString& text)
{
    GroupState& s = top();
    switch (s.destination) {
    case Destination::Text:
    case Destination::Marker: {
        // Hidden text (\v) is dropped, not kept as invisible runs.
        if (s.chr.hidden)
            return;
        const QString clean = StorableText(text);
        if (clean.isEmpty())
            return;
        QList<Run>& runs = s.destination == Destination::Text ? m_para.runs : m_para.marker;
        // Text with the same formatting as the last run joins it, so runs split only where
        // CharProps change.
        if (!runs.isEmpty() && runs.last().chr == s.chr)
            runs.last().text += clean;
        else
            runs.append(Run{clean, s.chr});
        return;
    }
    // Font names are not filtered here; finishFontEntry cleans each name when its entry ends.
    case Destination::FontTable: fontText(text); return;
    case Destination::ColorTable:
        // Colour table text holds only separators. Each ';' closes one entry, so "\colortbl ;"
        // gives an automatic entry at index 0.
        for (const QChar c : text)
            if (c == u';')
                finishColor();
        return;
    default: return;
    }
}

void RtfReader::fontText(const QString& text)
{
    for (const QChar c : text) {
        if (c == u';')
            finishFontEntry();
        else
            m_fontEntry.name += c;
    }
}

void RtfReader::finishFontEntry()
{
    if (m_fontNumber >= 0) {
        m_fontEntry.name = CleanFontName(m_fontEntry.name);
        // Entries are stored by number, so a later entry with the same \f replaces the earlier
        // one.
        m_rtf.fonts.insert(m_fontNumber, m_fontEntry);
    }
    m_fontNumber = -1;
    m_fontEntry = FontEntry();
}

void RtfReader::finishColor()
{
    // Entries are appended in the order of their ';', so an index is a position in the table.
    if (m_colorSet)
        m_rtf.colors.append(QColor(m_red, m_green, m_blue));
    else
        m_rtf.colors.append(std::nullopt);
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

void RtfReader::symbol(char c)
{
    switch (c) {
    case '\\': case '{': case '}': putChar(static_cast<char16_t>(c)); break;
    case '~': putChar(0x00A0); break;
    case '-': putChar(0x00AD); break;
    case '_': putChar(0x2011); break;
    case '*': top().starred = true; break;
    // A backslash before a line break is read as \par.
    case '\r': case '\n': endParagraph(); break;
    default: break; // \| \: and the like belong to formulas and index entries
    }
}

void RtfReader::word()
{
    GroupState& s = top();
    if (s.destination == Destination::Skip)
        return;
    const QByteArrayView w = m_word;
    const int p = m_param;
    // A toggle word with no parameter, or with a nonzero one, turns on; \b0 turns off.
    const bool on = !m_hasParam || p != 0;
    // A \* applies only to the word right after it; any later word in the group sees it cleared.
    const bool starred = std::exchange(s.starred, false);

    // Destinations.
    if (w == "fonttbl") {
        s.destination = Destination::FontTable;
        m_fontNumber = -1;
        m_fontEntry = FontEntry();
        return;
    }
    if (w == "colortbl") {
        s.destination = Destination::ColorTable;
        // A second colour table replaces the first.
        m_rtf.colors.clear();
        m_colorSet = false;
        return;
    }
    if (w == "pntext" || w == "listtext") {
        s.destination = Destination::Marker;
        // A new marker replaces any earlier marker of the same paragraph.
        m_para.marker.clear();
        m_para.hasMarker = true;
        return;
    }
    if (w == "pn") {
        // A \pn outside text leaves the destination as it is.
        if (s.destination != Destination::Text)
            return;
        s.destination = Destination::Numbering;
        // Numbered until a \pnlvlblt or \pnlvlcont in the group says otherwise.
        s.para.list = ListKind::Numbered;
        m_para.declaresList = true;
        return;
    }
    // A starred word the reader does not know, or a known non-text destination, skips the rest of
    // this group. Its subgroups inherit Skip, and word() returns at once for them.
    if (starred || IsSkippedDestination(w)) {
        s.destination = Destination::Skip;
        return;
    }
    // Unicode characters, in the text and in font names alike.
    if (w == "u") {
        putChar(static_cast<char16_t>(p & 0xFFFF));
        // Read drops the next unicodeSkip tokens as this character's fallback.
        m_skip = s.unicodeSkip;
        return;
    }
    if (w == "uc") {
        s.unicodeSkip = std::clamp(p, 0, 16);
        return;
    }

    switch (s.destination) {
    case Destination::FontTable:
        if (w == "f") {
            finishFontEntry();
            // \f both closes the previous entry and opens the next one, so entries that lack a ';'
            // are still kept apart.
            m_fontNumber = std::max(p, 0);
        } else if (w == "fcharset") {
            m_fontEntry.charset = p;
        }
        return;
    case Destination::ColorTable:
        if (w == "red" || w == "green" || w == "blue") {
            (w == "red" ? m_red : w == "green" ? m_green : m_blue) = std::clamp(p, 0, 255);
            m_colorSet = true;
        }
        return;
    case Destination::Numbering:
        if (w == "pnlvlblt")
            s.para.list = ListKind::Bullet;
        else if (w == "pnlvlbody" || (w == "pnlvl" && m_hasParam))
            s.para.list = ListKind::Numbered;
        else if (w == "pnlvlcont")
            s.para.list = ListKind::None;
        else if (w == "pndec")
            s.para.numbering = QTextListFormat::ListDecimal;
        else if (w == "pnlcltr")
            s.para.numbering = QTextListFormat::ListLowerAlpha;
        else if (w == "pnucltr")
            s.para.numbering = QTextListFormat::ListUpperAlpha;
        else if (w == "pnlcrm")
            s.para.numbering = QTextListFormat::ListLowerRoman;
        else if (w == "pnucrm")
            s.para.numbering = QTextListFormat::ListUpperRoman;
        // Any other word in a \pn group is ignored, so no character or paragraph word inside it
        // reaches the text state.
        return;
    default: break;
    }

    // Document settings.
    if (w == "ansi")
        m_documentCodePage = 1252;
    else if (w == "mac")
        m_documentCodePage = 10000;
    else if (w == "pc")
        m_documentCodePage = 437;
    else if (w == "pca")
        m_documentCodePage = 850;
    else if (w == "ansicpg") {
        // A zero or missing \ansicpg leaves the code page as it was.
        if (p > 0)
            m_documentCodePage = p;
    } else if (w == "deff")
        m_rtf.defaultFont = std::max(p, 0);
    // Characters.
    else if (w == "par" || w == "row")
        endParagraph();
    else if (const char16_t c = CharacterOfWord(w))
        putChar(c);
    // Character formatting.
    else if (w == "plain")
        s.chr = CharProps();
    else if (w == "f")
        s.chr.font = std::max(p, 0);
    else if (w == "af") {
        // \af changes the font only after \loch, until \hich, \dbch, \rtlch or \ltrch turns that
        // off.
        if (s.lowAnsi)
            s.chr.font = std::max(p, 0);
    } else if (w == "loch")
        s.lowAnsi = true;
    else if (w == "hich" || w == "dbch" || w == "rtlch" || w == "ltrch")
        s.lowAnsi = false;
    else if (w == "fs") {
        // An \fs with no number keeps the size.
        if (m_hasParam)
            s.chr.halfPoints = ClampHalfPoints(p);
    } else if (w == "b")
        s.chr.bold = on;
    else if (w == "i")
        s.chr.italic = on;
    else if (w == "v")
        s.chr.hidden = on;
    else if (w == "ulnone")
        s.chr.underline = false;
    else if (IsUnderlineWord(w))
        s.chr.underline = on;
    else if (w == "cf")
        s.chr.foreground = std::max(p, 0);
    else if (w == "highlight" || w == "cb" || w == "chcbpat")
        s.chr.background = std::max(p, 0);
    // Paragraph formatting.
    else if (w == "pard")
        s.para = ParaProps();
    else if (w == "ql")
        s.para.alignment = Qt::AlignLeft;
    else if (w == "qc")
        s.para.alignment = Qt::AlignHCenter;
    else if (w == "qr")
        s.para.alignment = Qt::AlignRight;
    else if (w == "qj" || w == "qd")
        s.para.alignment = Qt::AlignJustify;
    else if (w == "li" || w == "lin")
        s.para.left = ClampIndent(p);
    else if (w == "ri" || w == "rin")
        s.para.right = ClampIndent(p);
    else if (w == "fi")
        s.para.first = ClampIndent(p);
    else if (w == "sb")
        s.para.before = ClampSpacing(p);
    else if (w == "sa")
        s.para.after = ClampSpacing(p);
    else if (w == "ls") {
        // \ls only places the paragraph in list p. resolveMarker decides its kind later from its
        // \listtext.
        s.para.list = ListKind::Table;
        s.para.listId = p;
    }
}

// --- building the document -----------------------------------------------------------------

class DocumentBuilder
{
public:
    // Keeps a reference to rtf for its font and colour tables, so rtf must outlive the builder.
    explicit DocumentBuilder(const ParsedRtf& rtf) : m_rtf(rtf) {}

    void Insert(QTextCursor& cursor, QList<Paragraph> paragraphs);

private:
    QTextCharFormat charFormat(const CharProps& c) const;
    QTextBlockFormat blockFormat(const ParaProps& p) const;
    std::optional<QColor> color(int index) const;
    static void resolveMarker(Paragraph& p);

    const ParsedRtf& m_rtf;
};

std::optional<QColor> DocumentBuilder::color(int index) const
{
    // An out-of-range index and an automatic entry both leave the format's colour unset.
    return index >= 0 && index < m_rtf.colors.size() ? m_rtf.colors.at(index) : std::nullopt;
}

QTextCharFormat DocumentBuilder::charFormat(const CharProps& c) const
{
    QTextCharFormat f;
    // A font missing from the table, or one with an empty name, leaves the family unset, so the
    // document's default applies.
    const auto font = m_rtf.fonts.constFind(c.font < 0 ? m_rtf.defaultFont : c.font);
    if (font != m_rtf.fonts.cend() && !font->name.isEmpty())
        f.setFontFamilies({font->name});
    // Clamped again because the value comes straight from the parsed CharProps. For example, 24
    // half-points become 12 points.
    f.setFontPointSize(ClampHalfPoints(c.halfPoints) / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    if (const auto fg = color(c.foreground))
        f.setForeground(*fg);
    if (const auto bg = color(c.background))
        f.setBackground(*bg);
    return f;
}

QTextBlockFormat DocumentBuilder::blockFormat(const ParaProps& p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(TwipsToPixels(p.left));
    f.setRightMargin(TwipsToPixels(p.right));
    f.setTextIndent(TwipsToPixels(p.first));
    f.setTopMargin(TwipsToPixels(p.before));
    f.setBottomMargin(TwipsToPixels(p.after));
    return f;
}

// A \listtext holding one symbol is a bullet; one holding a number ("1.", "a)") stays as the
// text it is. So does the marker of a paragraph that is in no list.
void DocumentBuilder::resolveMarker(Paragraph& p)
{
    if (p.para.list == ListKind::Table) {
        QString text;
        for (const Run& r : std::as_const(p.marker))
            text += r.text;
        // simplified() drops the tab after the marker. A one-symbol marker then has exactly one
        // character, while "1." has two.
        text = text.simplified();
        const bool symbol = text.size() == 1 && !text.front().isLetterOrNumber();
        // An \ls paragraph with no marker group at all becomes a bullet. One whose marker is
        // empty, or is not a single symbol, becomes None and keeps its marker as text.
        p.para.list = (symbol || !p.hasMarker) ? ListKind::Bullet : ListKind::None;
    }
    if (p.para.list == ListKind::None && p.hasMarker)
        p.runs = p.marker + p.runs;
    p.marker.clear();
}

// For each paragraph, resolves its marker, starts a new block after the first, inserts its runs,
// and sets block formats and lists only on blocks that belong wholly to the inserted text.
void DocumentBuilder::Insert(QTextCursor& cursor, QList<Paragraph> paragraphs)
{
    const qsizetype n = paragraphs.size();
    if (n == 0)
        return;
    // Text that joins a paragraph of the document leaves that paragraph's formatting alone;
    // the paragraph after the inserted ones is the rest of the one the cursor was in.
    const bool textBefore = !cursor.atBlockStart();
    const bool textAfter = !cursor.atBlockEnd();
    const QTextBlockFormat rest = cursor.blockFormat();
    const QTextCharFormat restMark = cursor.blockCharFormat();
    // Paragraphs that go into an item of a list stay items of it, placed as the item was, unless
    // they bring a list of their own: a list is built item by item from pieces of text.
    const int item = cursor.currentList() ? cursor.currentList()->objectIndex() : -1;
    QTextList* list = nullptr;
    const Paragraph* previous = nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        Paragraph& p = paragraphs[i];
        resolveMarker(p);
        // The first paragraph continues the cursor's block. Each later one opens a block with the
        // cursor block's format, which is replaced below when the block is own.
        if (i > 0)
            cursor.insertBlock(rest, restMark);
        for (const Run& r : std::as_const(p.runs))
            cursor.insertText(r.text, charFormat(r.chr));
        const bool last = i == n - 1;
        // own is true for every paragraph but the last. The last is own only when nothing of the
        // original block follows it and it is not joined to text before it. For example, one
        // paragraph pasted mid-line is not own, while three pasted at the end of a block are all
        // own.
        const bool own = !last || (!textAfter && (n > 1 || !textBefore));
        if (!own) {
            // A paragraph joined to existing text breaks any list continuation.
            list = nullptr;
            continue;
        }
        QTextBlockFormat format = blockFormat(p.para);
        // A plain paragraph pasted into a list item joins that item's list and takes its indents.
        if (p.para.list == ListKind::None && item >= 0) {
            format.setObjectIndex(item);
            format.setIndent(rest.indent());
            format.setLeftMargin(rest.leftMargin());
            format.setTextIndent(rest.textIndent());
        }
        cursor.setBlockFormat(format);
        // The mark format gives an empty paragraph the height of its own mark.
        cursor.setBlockCharFormat(charFormat(p.mark));
        if (p.para.list == ListKind::None) {
            list = nullptr;
        } else {
            // Each item added to a list costs as many steps as the list has items (the document
            // marks every item changed), so a long run of bullets is made of short lists, which
            // look the same; numbered items stay in one list, which counts them.
            const bool continues = list && previous && !p.declaresList && previous->para.list == p.para.list
                                && previous->para.numbering == p.para.numbering
                                && previous->para.listId == p.para.listId
                                && (p.para.list != ListKind::Bullet || list->count() < kBulletsPerList);
            if (continues) {
                list->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(p.para.list == ListKind::Bullet ? QTextListFormat::ListDisc : p.para.numbering);
                lf.setIndent(0); // the paragraph's own indents place it, as in the file
                list = cursor.createList(lf);
            }
        }
        // previous points into paragraphs, which the loop never resizes.
        previous = &p;
    }
}

// --- writer --------------------------------------------------------------------------------

class RtfWriter
{
public:
    // m_base is the document's default font, used where a fragment names no family or size.
    explicit RtfWriter(const QTextDocument& document) : m_document(document), m_base(document.defaultFont()) {}

    // Writes the block holding from and every later block that starts at or before to, clipping
    // their text to [from, to).
    QByteArray Write(int from, int to);

private:
    struct Props
    {
        // An index into m_fonts.
        int font = 0;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        // Colour indexes are counted with 0 as the automatic colour, so m_colors[i] is index i +
        // 1.
        int foreground = 0;
        int background = 0;
    };
    struct Para
    {
        Qt::Alignment alignment = Qt::AlignLeft;
        int left = 0, right = 0, first = 0, before = 0, after = 0;
    };

    Props propsOf(const QTextCharFormat& f);
    Para paraOf(const QTextBlock& b) const;
    int colorIndex(const QBrush& brush);
    void switchTo(const Props& p);
    void paragraph(const QTextBlock& b, int from, int to);
    void controlWord(const char* w, std::optional<int> param = std::nullopt);
    void paraWords(const Para& p, const Para& from);
    void text(QByteArray& out, QStringView s, bool fontName = false);

    const QTextDocument& m_document;
    const QFont m_base;
    QByteArray m_body;
    // True right after a control word, when a following letter or digit needs a space to end that
    // word.
    bool m_needDelimiter = false;
    // The formatting in effect in the output. It starts at font 0 (the \deff0 of the header) and
    // 24 half-points, so the first switchTo writes only what differs.
    Props m_current;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    // The previous paragraph's list and settings, so paragraph() writes only what changed.
    const QTextList* m_previousList = nullptr;
    Para m_previousPara;
};

void RtfWriter::controlWord(const char* w, std::optional<int> param)
{
    m_body += '\\';
    m_body += w;
    if (param)
        m_body += QByteArray::number(*param);
    m_needDelimiter = true;
}

void RtfWriter::text(QByteArray& out, QStringView s, bool fontName)
{
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        // In font names, tab, ';' and the line separator are dropped because they would end or
        // break the table entry.
        if (!IsStorableChar(c) || (fontName && (c == u'\t' || c == u';' || c == QChar::LineSeparator)))
            continue;
        if (c == u'\t' || c == QChar::LineSeparator || c == 0x00A0) {
            out += c == u'\t' ? "\\tab" : c == 0x00A0 ? "\\~" : "\\line";
            // \~ is a control symbol and needs no delimiter; \tab and \line do need one.
            m_needDelimiter = c != 0x00A0;
            continue;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            // Printable ASCII needs a space only right after a control word; the reader drops that
            // space as the word's delimiter.
            if (m_needDelimiter)
                out += ' ';
            out += static_cast<char>(c);
        } else if (const uchar b = EncodeCp1252(c)) {
            out += "\\'";
            // Written as two lowercase hex digits: byte 0xE9 becomes \'e9.
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // \uc1: one '?' for readers that know no Unicode.
            out += "\\u";
            out += QByteArray::number(c > 32767 ? int(c) - 65536 : int(c));
            out += '?';
        }
        m_needDelimiter = false;
    }
}

RtfWriter::Props RtfWriter::propsOf(const QTextCharFormat& f)
{
    Props p;
    // The first family, cleaned as the reader cleans names, is the key into m_fonts. A new family
    // gets the next number.
    QString family = CleanFontName(f.property(QTextFormat::FontFamilies).toStringList().value(0));
    if (family.isEmpty())
        family = CleanFontName(m_base.family());
    qsizetype font = m_fonts.indexOf(family);
    if (font < 0) {
        font = m_fonts.size();
        m_fonts.append(family);
    }
    p.font = static_cast<int>(font);
    qreal size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0;
    if (size <= 0)
        size = m_base.pointSizeF() > 0 ? m_base.pointSizeF() : 12;
    // Points become half-points, with 10.5 points giving 21. The min keeps qRound's argument small
    // for any size.
    p.halfPoints = ClampHalfPoints(qRound(std::min<qreal>(size, kMaxHalfPoints) * 2));
    // DemiBold and heavier weights are written as bold.
    p.bold = f.fontWeight() >= QFont::DemiBold;
    p.italic = f.fontItalic();
    p.underline = f.underlineStyle() != QTextCharFormat::NoUnderline;
    p.foreground = colorIndex(f.foreground());
    p.background = colorIndex(f.background());
    return p;
}

int RtfWriter::colorIndex(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return 0;
    // Alpha is forced opaque, so colours that differ only in alpha share one entry.
    const QRgb rgb = brush.color().rgb() | 0xFF000000u;
    qsizetype i = m_colors.indexOf(rgb);
    if (i < 0) {
        i = m_colors.size();
        m_colors.append(rgb);
    }
    return static_cast<int>(i) + 1; // 0 is the table's automatic colour
}

// Writes only the properties that differ from m_current and opens no group, so the state carries
// on into later paragraphs.
void RtfWriter::switchTo(const Props& p)
{
    if (p.font != m_current.font)
        controlWord("f", p.font);
    if (p.halfPoints != m_current.halfPoints)
        controlWord("fs", p.halfPoints);
    if (p.bold != m_current.bold)
        controlWord(p.bold ? "b" : "b0");
    if (p.italic != m_current.italic)
        controlWord(p.italic ? "i" : "i0");
    if (p.underline != m_current.underline)
        controlWord(p.underline ? "ul" : "ulnone");
    if (p.foreground != m_current.foreground)
        controlWord("cf", p.foreground);
    if (p.background != m_current.background)
        controlWord("highlight", p.background);
    m_current = p;
}

RtfWriter::Para RtfWriter::paraOf(const QTextBlock& b) const
{
    const QTextBlockFormat f = b.blockFormat();
    Para p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        p.alignment = Qt::AlignJustify;
    else if (a & Qt::AlignHCenter)
        p.alignment = Qt::AlignHCenter;
    else if (a & Qt::AlignRight)
        p.alignment = Qt::AlignRight;
    // The indent levels of the block and of its list become extra left margin, indentWidth pixels
    // each, because RTF here has only \li. For example, one level at an indentWidth of 40 plus a
    // 10-pixel margin is 50 pixels, 750 twips.
    int levels = f.indent();
    if (const QTextList* l = b.textList())
        levels += l->format().indent();
    p.left = ClampIndent(PixelsToTwips(f.leftMargin() + levels * m_document.indentWidth()));
    p.right = ClampIndent(PixelsToTwips(f.rightMargin()));
    p.first = ClampIndent(PixelsToTwips(f.textIndent()));
    p.before = ClampSpacing(PixelsToTwips(f.topMargin()));
    p.after = ClampSpacing(PixelsToTwips(f.bottomMargin()));
    return p;
}

// Writes only the settings that differ from from. Passing Para() after \pard writes every setting
// that is not a default.
void RtfWriter::paraWords(const Para& p, const Para& from)
{
    if (p.alignment != from.alignment) {
        controlWord(p.alignment == Qt::AlignJustify   ? "qj"
                    : p.alignment == Qt::AlignHCenter ? "qc"
                    : p.alignment == Qt::AlignRight   ? "qr"
                                                      : "ql");
    }
    const std::array<std::pair<const char*, int Para::*>, 5> words = {{
        {"li", &Para::left}, {"ri", &Para::right}, {"fi", &Para::first}, {"sb", &Para::before}, {"sa", &Para::after}}};
    for (const auto& [w, member] : words)
        if (p.*member != from.*member)
            controlWord(w, p.*member);
}

void RtfWriter::paragraph(const QTextBlock& b, int from, int to)
{
    const Para para = paraOf(b);
    const QTextList* list = b.textList();
    // Items after the first of a list carry on without \pard, as rich edits write them. Bullets
    // right after bullets carry on too: they write alike, and a long run of them is read as
    // several lists (see DocumentBuilder::Insert).
    const bool continues = list && m_previousList
                        && (list == m_previousList
                            || (IsBulletStyle(list->format().style()) && IsBulletStyle(m_previousList->format().style())));
    if (continues) {
        paraWords(para, m_previousPara);
    } else {
        // The reader's \pard resets paragraph settings to ParaProps(), which is why the comparison
        // is with Para().
        controlWord("pard");
        paraWords(para, Para());
    }
    if (list) {
        const bool bullet = IsBulletStyle(list->format().style());
        m_body += "{\\pntext";
        m_needDelimiter = true;
        // A bullet is written as one symbol, which resolveMarker recognises as a bullet.
        if (bullet)
            m_body += "\\'95";
        else
            text(m_body, list->itemText(b));
        m_body += "\\tab}";
        // Only the first paragraph of a list declares it with \pn; the reader's declaresList then
        // starts a new list there.
        if (!continues) {
            const QTextListFormat::Style s = list->format().style();
            m_body += bullet ? "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}"
                            : QByteArray("{\\*\\pn\\pnlvlbody\\pnindent0")
                                  + (s == QTextListFormat::ListLowerAlpha   ? "\\pnlcltr"
                                     : s == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                                     : s == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                                     : s == QTextListFormat::ListUpperRoman ? "\\pnucrm"
                                                                            : "\\pndec")
                                  + "{\\pntxta .}}";
        }
        // The group's closing brace ends the last word, so text after it needs no space.
        m_needDelimiter = false;
    }
    m_previousList = list;
    m_previousPara = para;

    bool wrote = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        // Images are not written.
        if (!fr.isValid() || fr.charFormat().isImageFormat())
            continue;
        // Fragments are clipped to [from, to), so a selection that starts mid-fragment writes only
        // its own part.
        const int start = std::max(fr.position(), from);
        const int end = std::min(fr.position() + fr.length(), to);
        if (start >= end)
            continue;
        const QString t = StorableText(fr.text().mid(start - fr.position(), end - start));
        if (t.isEmpty())
            continue;
        switchTo(propsOf(fr.charFormat()));
        text(m_body, t);
        wrote = true;
    }
    // An empty paragraph keeps the height of its own mark.
    if (!wrote)
        switchTo(propsOf(b.charFormat()));
    // Every written block ends with \par, including the last; the reader turns each \par into one
    // paragraph.
    m_body += "\\par\n";
    m_needDelimiter = false;
}

QByteArray RtfWriter::Write(int from, int to)
{
    // The body is written first, because the font and colour tables fill up while it is written.
    for (QTextBlock b = m_document.findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        paragraph(b, from, to);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // Every font is declared \fcharset0, matching the Windows-1252 bytes that text() writes
        // for its name and for the body.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // The space after \fcharset0 already ends that word, so the name needs none.
        m_needDelimiter = false;
        text(out, m_fonts.at(i), true);
        out += ";}";
    }
    out += '}';
    if (!m_colors.isEmpty()) {
        // The leading ';' is entry 0, the automatic colour, so colorIndex's i + 1 lines up with
        // this table.
        out += "{\\colortbl ;";
        for (const QRgb c : std::as_const(m_colors))
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                 + QByteArray::number(qBlue(c)) + ';';
        out += '}';
    }
    out += '\n';
    out += m_body;
    out += '}';
    return out;
}

} // namespace

qsizetype RtfStart(const QByteArray& bytes)
{
    // Anything before the header is ignored; -1 means the bytes hold no RTF.
    return bytes.indexOf("{\\rtf");
}

QByteArray DocumentToRtf(const QTextDocument& document)
{
    // characterCount includes the final paragraph separator, so the last position is count - 1.
    // The max keeps the end at 0 or more.
    return RtfWriter(document).Write(0, std::max(0, document.characterCount() - 1));
}

QByteArray SelectionToRtf(const QTextCursor& cursor)
{
    const QTextDocument* document = cursor.document();
    // A cursor without a document is written from a temporary empty document.
    if (!document)
        return RtfWriter(QTextDocument()).Write(0, 0);
    return RtfWriter(*document).Write(cursor.selectionStart(), cursor.selectionEnd());
}

bool InsertRtf(QTextCursor& cursor, const QByteArray& bytes)
{
    const qsizetype start = RtfStart(bytes);
    // Nothing changes when the bytes hold no RTF header or the cursor is null.
    if (start < 0 || cursor.isNull())
        return false;
    const ParsedRtf rtf = RtfReader(bytes, start).Read();
    // One edit block, so removing the selection and inserting the text undo as a single step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DocumentBuilder(rtf).Insert(cursor, rtf.paragraphs);
    cursor.endEditBlock();
    return true;
}

void LoadRtf(QTextDocument& document, const QByteArray& bytes)
{
    // Undo is off while loading, so the loaded text is not an undoable change; the earlier setting
    // is restored at the end.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    if (RtfStart(bytes) >= 0) {
        // Emptied and filled as one change, as setPlainText does: a text edit's document then
        // lays the new text out once, as far as it is shown, rather than all of it at once and
        // again when it is next asked.
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        document.clear();
        InsertRtf(cursor, bytes);
        cursor.endEditBlock();
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8.decode(bytes);
        // Bytes that are not valid UTF-8 are read as Windows-1252, which decodes every byte.
        if (utf8.hasError())
            text = DecodeCp1252(bytes);
        // CRLF and lone CR become LF before setPlainText splits the text into paragraphs.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.remove(QChar(0xFDD0));
        text.remove(QChar(0xFDD1));
        document.setPlainText(text);
    }
    document.setUndoRedoEnabled(undo);
}
