// The data-aware rich edit: it shows the RTF of a blob or memo field formatted, a field without
// RTF as plain text, follows the current row, and writes typed text and formatting back as RTF
// when the row is posted; Esc and a refused edit keep the field as it was.
#include "DBRichEdit.h"
#include "Rtf.h"
#include "UiFixture.h"

#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

QByteArray Rtf(const char* body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}") + body + "}";
}

// The text and whether its first character is bold, as the stored value reads.
std::pair<QString, bool> Read(const QByteArray& rtf)
{
    QTextDocument doc;
    LoadRtf(doc, rtf);
    QTextCursor c(&doc);
    c.setPosition(1);
    return {doc.toPlainText(), c.charFormat().fontWeight() == QFont::Bold};
}

class DBRichEditTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        phrases = makeTable(QStringLiteral("frases.DB"),
                            {TFieldDef::Make(QStringLiteral("Nome"), QStringLiteral("A20")),
                             TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("B1")),
                             TFieldDef::Make(QStringLiteral("Nota"), QStringLiteral("M"))},
                            {{QStringLiteral("rica"), Rtf("\\b Forte\\b0  e leve\\par"), QString::fromLatin1(Rtf("memo \\i rtf\\par"))},
                             {QStringLiteral("simples"), q("só texto\r\nsegunda").toUtf8(), q("nota simples")},
                             {QStringLiteral("vazia")}});
        src = source(phrases);
    }
    TDBRichEdit* bind(const QString& field)
    {
        auto* e = new TDBRichEdit(window());
        window()->layout()->addWidget(e);
        e->SetDataSource(src);
        e->SetDataField(field);
        return e;
    }
    TTable* phrases = nullptr;
    TDataSource* src = nullptr;
};

TEST_F(DBRichEditTest, ShowsTheFieldsRtfFormattedAndPlainTextAsItIs)
{
    auto* texto = bind(QStringLiteral("Texto"));
    auto* nota = bind(QStringLiteral("Nota"));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Forte e leve"));
    EXPECT_EQ(texto->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(nota->toPlainText(), QStringLiteral("memo rtf"));
    EXPECT_TRUE(nota->isReadOnly());

    phrases->Next();
    EXPECT_EQ(texto->toPlainText(), q("só texto\nsegunda"));
    EXPECT_EQ(nota->toPlainText(), q("nota simples"));
    phrases->Next();
    EXPECT_TRUE(texto->toPlainText().isEmpty());
    EXPECT_TRUE(nota->toPlainText().isEmpty());
}

TEST_F(DBRichEditTest, TypingAndFormattingAreWrittenAsRtfOnPost)
{
    auto* texto = bind(QStringLiteral("Texto"));
    auto* nota = bind(QStringLiteral("Nota"));
    focus(texto);
    texto->moveCursor(QTextCursor::End);
    type(texto, q(" à beça"));
    EXPECT_EQ(phrases->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(texto->Modified());
    phrases->Post();
    EXPECT_EQ(Read(stored(QStringLiteral("frases.DB"), QStringLiteral("Texto"), 0).toByteArray()),
              std::make_pair(q("Forte e leve à beça"), true));

    // A change of formatting alone is a change too; a memo field takes the RTF as text.
    focus(nota);
    ASSERT_TRUE(src->Edit());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    nota->selectAll();
    nota->mergeCurrentCharFormat(bold);
    EXPECT_TRUE(nota->Modified());
    phrases->Post();
    const QString memo = stored(QStringLiteral("frases.DB"), QStringLiteral("Nota"), 0).toString();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_EQ(Read(memo.toLatin1()), std::make_pair(QStringLiteral("memo rtf"), true));
}

// A tool bar beside the text: its controls take the focus while the user formats the selection.
TEST_F(DBRichEditTest, FormattingFromAnotherControlKeepsTheSelectionAndTheFormat)
{
    auto* texto = bind(QStringLiteral("Texto"));
    auto* barra = new QLineEdit(window());
    window()->layout()->addWidget(barra);
    focus(texto);
    ASSERT_TRUE(src->Edit());
    texto->moveCursor(QTextCursor::End);
    type(texto, QStringLiteral(" mais"));
    QTextCursor c = texto->textCursor();
    c.setPosition(6);
    c.setPosition(12, QTextCursor::KeepAnchor);
    texto->setTextCursor(c);
    // Leaving writes the text to the field; the selection stays.
    focus(barra);
    EXPECT_EQ(Read(phrases->FieldByName(QStringLiteral("Texto"))->AsBytes()).first, QStringLiteral("Forte e leve mais"));
    EXPECT_EQ(texto->textCursor().selectedText(), QStringLiteral("e leve"));
    // Formatted meanwhile, then entered again: the format stays, and is posted.
    QTextCharFormat grande;
    grande.setFontPointSize(18);
    texto->mergeCurrentCharFormat(grande);
    focus(texto);
    EXPECT_EQ(texto->textCursor().selectedText(), QStringLiteral("e leve"));
    EXPECT_EQ(texto->currentCharFormat().fontPointSize(), 18);
    phrases->Post();
    QTextDocument doc;
    LoadRtf(doc, stored(QStringLiteral("frases.DB"), QStringLiteral("Texto"), 0).toByteArray());
    QTextCursor g(&doc);
    g.setPosition(8);
    EXPECT_EQ(g.charFormat().fontPointSize(), 18);
}

TEST_F(DBRichEditTest, EscapeAndRefusedEditsKeepTheField)
{
    auto* texto = bind(QStringLiteral("Texto"));
    focus(texto);
    texto->moveCursor(QTextCursor::End);
    type(texto, QStringLiteral("xx"));
    QTest::keyClick(texto, Qt::Key_Escape);
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Forte e leve"));
    EXPECT_FALSE(texto->Modified());
    phrases->Cancel();

    src->AutoEdit = false;
    type(texto, QStringLiteral("yy"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Forte e leve"));
    EXPECT_EQ(phrases->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(stored(QStringLiteral("frases.DB"), QStringLiteral("Texto"), 0).toByteArray(), Rtf("\\b Forte\\b0  e leve\\par"));
}

} // namespace
