// The rich edits' RTF streams: copying the formatted text out (all of it or the selection) into a
// memory stream that is emptied first, inserting a stream's RTF over the selection, refusing
// bytes without RTF, the stream left at position 0; and the data-aware edit, whose insertion is
// a change of its field like typing and is written as RTF when the row is posted.
#include "DBRichEditZAV.h"
#include "Funcoesrtf.h"
#include "RichEditZAV.h"

#include "DataSource.h"
#include "Database.h"
#include "DbErrors.h"
#include "SqlDireto.h"
#include "Table.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Shows a QString in googletest failure messages as its UTF-8 text between quotes rather than as
// an opaque object dump, so mismatched texts can be read in the output.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Reads a literal as UTF-8, so that accented words such as "Avaliação" and "início" reach the
// QString with the same characters the edits produce.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Wraps a body in the smallest RTF document the tests need: the header with a one-entry font
// table, the body, and the brace closing the group. For example, Rtf("novo\\par") starts with
// {\rtf1 and ends with }.
QByteArray Rtf(const char* body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}") + body + "}";
}

// An open memory stream holding bytes, positioned at pos.
std::unique_ptr<QBuffer> Stream(const QByteArray& bytes, qint64 pos = 0)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(bytes);
    // Opening resets the position to 0, so the seek to pos has to come after it; the tests then
    // check whether the edit moved or restored that position.
    b->open(QIODevice::ReadWrite);
    b->seek(pos);
    return b;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// set one past the start of the match to read the format of its first character.
QTextCharFormat FormatAt(QTextEdit* e, const QString& text)
{
    const QTextCursor found = e->document()->find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(e->document());
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// The paragraph holding the first match of text, whose block format carries the alignment and left
// margin checked after a copy.
QTextBlock BlockWith(QTextEdit* e, const QString& text)
{
    return e->document()->find(text).block();
}

// The same checks run on the plain rich edit and on the data-aware one bound to an editable row.
struct Edits
{
    const char* name;
    std::function<QTextEdit*(QWidget*)> create;
    // Copies the edit's RTF into the stream, the flag choosing the selection alone; returns the
    // byte count, or -1 when the stream cannot be written.
    std::function<int(QTextEdit*, QBuffer&, bool)> pega;
    // Puts a stream's RTF at the cursor, over any selection; returns the stream's whole size, or
    // -1 when the bytes hold no RTF or the edit refuses to change.
    std::function<int(QTextEdit*, QBuffer&)> insere;
    // Gives the edit a plain text to start from; the data-aware one gets it through its field.
    std::function<void(QTextEdit*, const QString&)> texto;
};

// Each test gets a fresh database in a temporary folder, one posted row whose Texto holds a bold
// "Bom dia" and an italic "senhor", a data source on that table, and a parent window for the
// edits.
class RichEditZAVTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        TDatabase::CreateDatabaseFile(pasta.path());
        db = std::make_unique<TDatabase>();
        db->SetDirectory(pasta.path());
        db->Open();
        TTableDef def;
        def.TableName = QStringLiteral("frases.DB");
        def.Fields = {TFieldDef::Make(QStringLiteral("Mnemonico"), QStringLiteral("A70")),
                      TFieldDef::Make(QStringLiteral("Texto"), QStringLiteral("B1"))};
        db->CreateTable(def);
        tabela = std::make_unique<TTable>();
        tabela->SetDatabase(db.get());
        tabela->SetTableName(def.TableName);
        tabela->Open();
        tabela->Append();
        tabela->FieldByName(QStringLiteral("Mnemonico"))->SetAsString(QStringLiteral("saudacao"));
        tabela->FieldByName(QStringLiteral("Texto"))->SetAsBytes(Rtf("\\b Bom dia\\b0 , \\i senhor\\i0 .\\par"));
        // Posting leaves the table in browse mode on the row, which is what lets the data-aware
        // tests see a change move it to dsEdit.
        tabela->Post();
        fonte = std::make_unique<TDataSource>();
        fonte->SetDataSet(tabela.get());
        janela = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // The window and its edits go first, so no edit outlives the data source it is bound to;
        // the database is closed only after the table using it is gone.
        janela.reset();
        fonte.reset();
        tabela.reset();
        db->Close();
        db.reset();
    }

    // Bound to the Texto field, the edit shows the current row's RTF as soon as it is created.
    TDBRichEditZAV* criaDB(QWidget* parent)
    {
        auto* e = new TDBRichEditZAV(parent);
        e->SetDataSource(fonte.get());
        e->SetDataField(QStringLiteral("Texto"));
        return e;
    }

    // Built per call because the data-aware case captures this; the two cases differ only in how
    // they are created and how their starting text is set.
    std::vector<Edits> edits()
    {
        return {
            {"TRichEditZAV", [](QWidget* p) -> QTextEdit* { return new TRichEditZAV(p); },
             [](QTextEdit* e, QBuffer& s, bool sel) { return static_cast<TRichEditZAV*>(e)->PegaRTF(s, sel); },
             [](QTextEdit* e, QBuffer& s) { return static_cast<TRichEditZAV*>(e)->InsereRTF(s); },
             [](QTextEdit* e, const QString& t) { e->setPlainText(t); }},
            {"TDBRichEditZAV", [this](QWidget* p) -> QTextEdit* { return criaDB(p); },
             [](QTextEdit* e, QBuffer& s, bool sel) { return static_cast<TDBRichEditZAV*>(e)->PegaRTF(s, sel); },
             [](QTextEdit* e, QBuffer& s) { return static_cast<TDBRichEditZAV*>(e)->InsereRTF(s); },
             [this](QTextEdit*, const QString& t) {
                 // The field holds RTF bytes, so the plain text is first turned into RTF by a
                 // standalone plain edit, then written and posted so the bound edit shows it.
                 TRichEditZAV fonteDoTexto;
                 fonteDoTexto.setPlainText(t);
                 QBuffer rtf;
                 fonteDoTexto.PegaRTF(rtf, false);
                 tabela->Edit();
                 tabela->FieldByName(QStringLiteral("Texto"))->SetAsBytes(rtf.data());
                 tabela->Post();
             }},
        };
    }

    // Reads the field through a second table on the same database, so the result is what is
    // stored, not what the tested table holds in its record buffer.
    QByteArray guardado()
    {
        TTable leitor;
        leitor.SetDatabase(db.get());
        leitor.SetTableName(QStringLiteral("frases.DB"));
        leitor.Open();
        return leitor.FieldByName(QStringLiteral("Texto"))->AsBytes();
    }

    QTemporaryDir pasta;
    std::unique_ptr<TDatabase> db;
    std::unique_ptr<TTable> tabela;
    std::unique_ptr<TDataSource> fonte;
    std::unique_ptr<QWidget> janela;
};

TEST_F(RichEditZAVTest, CopyingTheWholeTextIntoAnotherEditKeepsFontsColoursAndParagraphs)
{
    for (const Edits& k : edits()) {
        SCOPED_TRACE(k.name);
        TRichEditZAV origem;
        QTextCursor c(origem.document());
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centro);
        QTextCharFormat titulo;
        titulo.setFontFamilies({QStringLiteral("DejaVu Serif")});
        titulo.setFontPointSize(14);
        titulo.setFontWeight(QFont::Bold);
        titulo.setForeground(QColor(0, 0, 160));
        c.insertText(u8("Avaliação"), titulo);
        QTextBlockFormat recuo;
        recuo.setLeftMargin(48);
        QTextCharFormat corpo;
        corpo.setFontFamilies({QStringLiteral("DejaVu Sans")});
        corpo.setFontPointSize(10);
        c.insertBlock(recuo, corpo);
        c.insertText(QStringLiteral("corpo"), corpo);

        QBuffer stream;
        // PegaRTF leaves the stream at position 0, which lets it go straight into the insertion
        // below without a seek.
        const int size = origem.PegaRTF(stream, false);
        EXPECT_EQ(size, stream.size());
        EXPECT_EQ(stream.pos(), 0);

        QTextEdit* destino = k.create(janela.get());
        k.texto(destino, u8("início\n")); // an empty paragraph at the end takes what comes
        QTextCursor fim(destino->document());
        fim.movePosition(QTextCursor::End);
        destino->setTextCursor(fim);
        EXPECT_EQ(k.insere(destino, stream), size);
        EXPECT_EQ(stream.pos(), 0);

        EXPECT_EQ(destino->toPlainText(), u8("início\nAvaliação\ncorpo"));
        const QTextCharFormat t = FormatAt(destino, u8("Avaliação"));
        EXPECT_EQ(t.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(t.fontPointSize(), 14);
        EXPECT_EQ(t.fontWeight(), QFont::Bold);
        EXPECT_EQ(t.foreground().color(), QColor(0, 0, 160));
        EXPECT_EQ(BlockWith(destino, u8("Avaliação")).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(BlockWith(destino, QStringLiteral("corpo")).blockFormat().leftMargin(), 48);
        EXPECT_EQ(FormatAt(destino, QStringLiteral("corpo")).fontPointSize(), 10);
        // The cursor ends after what was inserted.
        EXPECT_EQ(destino->textCursor().position(), destino->document()->characterCount() - 1);
    }
}

TEST_F(RichEditZAVTest, TheStreamIsEmptiedFirstAndHoldsOnlyTheRtf)
{
    for (const Edits& k : edits()) {
        SCOPED_TRACE(k.name);
        QTextEdit* e = k.create(janela.get());
        k.texto(e, QStringLiteral("curto"));
        // 5000 bytes with the position at 4000: the call must drop them all and write only the
        // RTF, so the size ends under 5000 and the data starts with the RTF header.
        auto stream = Stream(QByteArray(5000, 'x'), 4000);
        const int size = k.pega(e, *stream, false);
        EXPECT_EQ(size, stream->size());
        EXPECT_LT(size, 5000);
        EXPECT_EQ(stream->pos(), 0);
        EXPECT_TRUE(stream->data().startsWith("{\\rtf1"));
        EXPECT_TRUE(stream->data().endsWith('}'));

        // A stream that cannot be written is left as it was.
        QBuffer soLeitura;
        soLeitura.setData("anterior");
        soLeitura.open(QIODevice::ReadOnly);
        EXPECT_EQ(k.pega(e, soLeitura, false), -1);
        EXPECT_EQ(soLeitura.data(), QByteArray("anterior"));
    }
}

TEST_F(RichEditZAVTest, TheSelectionAloneIsCopiedAndNothingSelectedGivesNoText)
{
    for (const Edits& k : edits()) {
        SCOPED_TRACE(k.name);
        QTextEdit* e = k.create(janela.get());
        k.texto(e, QStringLiteral("um dois tres"));
        QTextCursor c = e->textCursor();
        // Positions 3 to 7 select "dois" in "um dois tres".
        c.setPosition(3);
        c.setPosition(7, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        QBuffer stream;
        ASSERT_GT(k.pega(e, stream, true), 0);
        TRichEditZAV leitor;
        leitor.InsereRTF(stream);
        EXPECT_EQ(leitor.toPlainText(), QStringLiteral("dois"));

        c.clearSelection();
        e->setTextCursor(c);
        QBuffer vazio;
        // With nothing selected the stream still holds a whole RTF document, only without text, so
        // reading it back gives an empty edit and a positive count.
        ASSERT_GT(k.pega(e, vazio, true), 0);
        EXPECT_TRUE(vazio.data().startsWith("{\\rtf1"));
        TRichEditZAV outro;
        EXPECT_GT(outro.InsereRTF(vazio), 0);
        EXPECT_TRUE(outro.toPlainText().isEmpty());
    }
}

TEST_F(RichEditZAVTest, InsertionReplacesTheSelectionAndRefusesBytesWithoutRtf)
{
    for (const Edits& k : edits()) {
        SCOPED_TRACE(k.name);
        QTextEdit* e = k.create(janela.get());
        // For the data-aware edit this is the seeded row's phrase, which a refused insertion must
        // leave as it is.
        const QString antes = e->toPlainText();

        // Plain text, or almost RTF: refused, nothing changed, the stream where it was.
        for (const QByteArray& bytes : {QByteArray("texto simples"), QByteArray("{\\rt"), QByteArray()}) {
            // Placed halfway so the check can show that a refused insertion does not move the
            // stream; the empty case stays at 0.
            auto stream = Stream(bytes, bytes.size() / 2);
            EXPECT_EQ(k.insere(e, *stream), -1) << bytes.toStdString();
            EXPECT_EQ(e->toPlainText(), antes);
            EXPECT_EQ(stream->pos(), bytes.size() / 2);
        }

        // "{\rtf" after other bytes is taken, from there on, over the selection.
        k.texto(e, QStringLiteral("um dois tres"));
        QTextCursor c = e->textCursor();
        c.setPosition(3);
        c.setPosition(7, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        // Three byte-order-mark bytes and "prefixo " come before the RTF, 11 bytes in all; reading
        // starts at 7, inside the prefix, yet the count returned is the whole stream's size and
        // the position ends at 0.
        const QByteArray bytes = "\xef\xbb\xbfprefixo " + Rtf("\\b DOIS\\b0\\par");
        auto stream = Stream(bytes, 7);
        EXPECT_EQ(k.insere(e, *stream), bytes.size());
        EXPECT_EQ(stream->pos(), 0);
        EXPECT_EQ(e->toPlainText(), QStringLiteral("um DOIS tres"));
        EXPECT_EQ(FormatAt(e, QStringLiteral("DOIS")).fontWeight(), QFont::Bold);
    }
}

// --- the data-aware edit -------------------------------------------------------------------

TEST_F(RichEditZAVTest, TheDataAwareEditShowsTheFieldsRtfAndAnInsertionIsWrittenOnPost)
{
    auto* e = criaDB(janela.get());
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Bom dia, senhor."));
    EXPECT_EQ(FormatAt(e, QStringLiteral("Bom")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(e, QStringLiteral("senhor")).fontItalic());
    // Only showing the field's value does not start an edit of the row.
    EXPECT_EQ(tabela->State(), TDataSetState::dsBrowse);

    QTextCursor c = e->textCursor();
    // Position 9 is just after "Bom dia, ", so "caro " lands before "senhor".
    c.setPosition(9);
    e->setTextCursor(c);
    auto stream = Stream(Rtf("\\cf0 caro \\par"));
    EXPECT_GT(e->InsereRTF(*stream), 0);
    // The insertion counts as a change of the field, putting the table into edit mode as typing
    // would, so the Post below writes it.
    EXPECT_EQ(tabela->State(), TDataSetState::dsEdit);
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Bom dia, caro senhor."));
    tabela->Post();

    // What the field holds reads back to the same formatted text.
    TRichEditZAV leitor;
    auto salvo = Stream(guardado());
    leitor.InsereRTF(*salvo);
    EXPECT_EQ(leitor.toPlainText(), QStringLiteral("Bom dia, caro senhor."));
    EXPECT_EQ(FormatAt(&leitor, QStringLiteral("Bom")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(&leitor, QStringLiteral("senhor")).fontItalic());
}

TEST_F(RichEditZAVTest, TheDataAwareEditInsertsNothingWhenTheFieldCannotChange)
{
    auto* e = criaDB(janela.get());
    const QString antes = e->toPlainText();
    const QByteArray rtf = Rtf("novo\\par");

    // A read-only edit refuses the insertion and leaves the table in browse mode.
    e->SetReadOnly(true);
    auto stream = Stream(rtf);
    EXPECT_EQ(e->InsereRTF(*stream), -1);
    EXPECT_EQ(e->toPlainText(), antes);
    EXPECT_EQ(tabela->State(), TDataSetState::dsBrowse);

    e->SetReadOnly(false);
    // With AutoEdit off the table is in browse mode and the edit may not start an edit, so the
    // insertion is refused.
    fonte->AutoEdit = false;
    EXPECT_EQ(e->InsereRTF(*stream), -1);
    EXPECT_EQ(e->toPlainText(), antes);

    fonte->AutoEdit = true;
    // Closing the table empties the bound edit, and the insertion is refused with no open row to
    // change.
    tabela->Close();
    EXPECT_EQ(e->InsereRTF(*stream), -1);
    EXPECT_TRUE(e->toPlainText().isEmpty());
}

TEST_F(RichEditZAVTest, TypedTextIsWrittenAsRtfAndEscapeDropsIt)
{
    // The window is shown and made active so the key clicks reach the focused edit.
    janela->show();
    auto* e = criaDB(janela.get());
    e->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    e->setFocus();
    QTextCursor c = e->textCursor();
    c.movePosition(QTextCursor::End);
    e->setTextCursor(c);
    QTest::keyClicks(e, QStringLiteral(" Ok"));
    EXPECT_EQ(tabela->State(), TDataSetState::dsEdit);
    // Escape drops the row's pending change, and the edit shows the stored phrase again.
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Bom dia, senhor."));

    QTest::keyClicks(e, QStringLiteral(" Ok"));
    tabela->Post();
    // What is stored after the post is RTF, not the typed plain text.
    EXPECT_TRUE(guardado().startsWith("{\\rtf1"));
    TRichEditZAV leitor;
    auto salvo = Stream(guardado());
    leitor.InsereRTF(*salvo);
    EXPECT_EQ(leitor.toPlainText(), QStringLiteral("Bom dia, senhor. Ok"));
}

// Another workstation changes the phrase while it is being edited here: the post is refused
// with the row-changed error and the other's text stays.
TEST_F(RichEditZAVTest, APhraseChangedByAnotherWorkstationIsNotOverwritten)
{
    auto* e = criaDB(janela.get());
    auto stream = Stream(Rtf("aqui \\par"));
    // The insertion puts the row into edit mode here before the other change arrives.
    ASSERT_GT(e->InsereRTF(*stream), 0);
    const QByteArray outra = Rtf("de outra esta\\'e7\\'e3o\\par");
    // Writes another RTF into the stored row straight through SQL, as an X'' hex blob literal so
    // its bytes go in unchanged, leaving this table's record out of date.
    SqlDireto(pasta.path(), QStringLiteral("UPDATE frases SET Texto = X'%1'").arg(QString::fromLatin1(outra.toHex())));
    EXPECT_THROW(tabela->Post(), EDBEngineError);
    EXPECT_EQ(guardado(), outra);
}

} // namespace
