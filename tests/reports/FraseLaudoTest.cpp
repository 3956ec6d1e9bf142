// The phrase editor on the current phrase row, shown for real and driven by its controls'
// names, read back from the file: Ok posts, every other way out leaves the stored phrase as it
// was, formatting, the font size limits with a translated message, and another workstation that
// changed or deleted the phrase while it was open.
#include "LaudoFixture.h"

#include "DataModuleKelvanu.h"
#include "FrmFraseLaudo20.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

namespace {

class FraseLaudoTest : public LaudoFixture
{
public:
    void SetUp() override
    {
        LaudoFixture::SetUp();
        // The row is added through the second workstation's own connection before Abre, so it is
        // already in the file when the comments editor builds its tree and Seleciona can find the
        // "Treino/Corrida" node.
        outra->Adiciona(QStringLiteral("Treino"), QStringLiteral("Corrida"), QStringLiteral("CORRA"));
        Abre();
        Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
        // Every test here works on this row, so the test stops at once if the selected node does
        // not locate it in the phrase table.
        ASSERT_TRUE(form->LocalizaFrase());
    }
    void TearDown() override
    {
        // The phrase editor has form as its Qt parent. Resetting it first deletes it once, before
        // the fixture's TearDown destroys form, which would otherwise delete it as a child while
        // this unique_ptr still owns it.
        frase.reset();
        LaudoFixture::TearDown();
    }
    // The editor as the tree opens it, shown.
    TpFrmFraseLaudo* AbreFrase()
    {
        // Each call replaces the previous editor, destroying it. The global pFrmFraseLaudo is
        // pointed at the new one, and Ativa makes it the active window so that the hasFocus checks
        // can pass.
        frase = std::make_unique<TpFrmFraseLaudo>(form.get());
        pFrmFraseLaudo = frase.get();
        Ativa(frase.get());
        return frase.get();
    }
    // Uses Filho, so a missing control records a failure under its name and returns null.
    template<class T> T* F(const char* nome) const { return Filho<T>(frase.get(), nome); }
    QTextEdit* TextoDaFrase() const { return F<QTextEdit>("pDBRichEditFrase"); }
    // Linhas gives rows as "Grupo|Mnemonico|SuperGrupo|plain text". section(..., 3) keeps
    // everything from the fourth field to the end, so "Treino|Corrida|Laudo|CORRA" gives "CORRA".
    // "(none)" means the row is gone.
    QString Gravada() const
    {
        for (const QString& l : Linhas())
            if (l.startsWith(QStringLiteral("Treino|Corrida|")))
                return l.section(QLatin1Char('|'), 3);
        return QStringLiteral("(none)");
    }
    TDataSetState Estado() const { return a->dm->pTableFrases->State(); }

    std::unique_ptr<TpFrmFraseLaudo> frase;
};

TEST_F(FraseLaudoTest, OkPostsThePhraseAndEveryOtherWayOutLeavesItAsStored)
{
    // Each case gives how the editor is closed, the result code the dialog must end with, and the
    // plain text expected in the file afterwards.
    const struct
    {
        const char* caso;
        std::function<void(FraseLaudoTest*)> fecha;
        int resultado;
        QString gravada;
    } casos[] = {
        {"Cancelar", [](FraseLaudoTest* t) { t->F<QAbstractButton>("pBotaoCancelar")->click(); }, mrCancel, "CORRA"},
        {"Esc", [](FraseLaudoTest* t) { QTest::keyClick(t->F<QAbstractButton>("pBotaoOk"), Qt::Key_Escape); }, mrCancel, "CORRA"},
        {"the close box", [](FraseLaudoTest* t) { t->frase->close(); }, mrCancel, "CORRA"},
        {"Ok", [](FraseLaudoTest* t) { t->F<QAbstractButton>("pBotaoOk")->click(); }, mrOk, "CORRA agora"},
    };
    // Each case reopens the editor on the same row and appends " agora". Ok is last, so the three
    // refused edits each start from the stored "CORRA".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        AbreFrase();
        EXPECT_EQ(Estado(), TDataSetState::dsEdit);
        EXPECT_TRUE(TextoDaFrase()->hasFocus());
        TextoDaFrase()->moveCursor(QTextCursor::End);
        QTest::keyClicks(TextoDaFrase(), " agora");
        c.fecha(this);
        EXPECT_FALSE(frase->isVisible());
        EXPECT_EQ(frase->result(), c.resultado);
        EXPECT_EQ(Estado(), TDataSetState::dsBrowse);
        EXPECT_EQ(Gravada(), c.gravada);
    }
}

TEST_F(FraseLaudoTest, OkWithTheTextUnchangedWritesTheSameText)
{
    // The raw bytes are compared as hex, so any re-encoding of the RTF by Ok would show even when
    // the plain text is the same.
    const QString antes = ValorDireto(folder, QStringLiteral("SELECT hex(Texto) FROM frases"));
    AbreFrase();
    F<QAbstractButton>("pBotaoOk")->click();
    EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT hex(Texto) FROM frases")), antes);
    EXPECT_EQ(Estado(), TDataSetState::dsBrowse);
    EXPECT_TRUE(mensagens.records().isEmpty());
}

TEST_F(FraseLaudoTest, TheButtonsFormatTheSelectionAndFollowIt)
{
    AbreFrase();
    QTextEdit* t = TextoDaFrase();
    t->moveCursor(QTextCursor::End);
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClicks(t, "item");
    // Bold and right alignment go over the whole text. The caret is then moved into the second
    // block, so Topicos lists only "item" and leaves "CORRA" unlisted.
    t->selectAll();
    F<QAbstractButton>("pBotaoNegrito")->click();
    F<QAbstractButton>("pBotaoDireita")->click();
    QTextCursor c = t->textCursor();
    c.movePosition(QTextCursor::End);
    t->setTextCursor(c);
    F<QAbstractButton>("pBotaoTopicos")->click();
    // The buttons reflect the caret's block, "item": it is listed and right aligned, having been
    // in the selection, so Esquerda is off.
    EXPECT_TRUE(F<QAbstractButton>("pBotaoTopicos")->isChecked());
    EXPECT_TRUE(F<QAbstractButton>("pBotaoDireita")->isChecked());
    EXPECT_FALSE(F<QAbstractButton>("pBotaoEsquerda")->isChecked());
    F<QAbstractButton>("pBotaoOk")->click();

    QTextDocument d;
    LoadRtf(d, QByteArray::fromHex(ValorDireto(folder, QStringLiteral("SELECT hex(Texto) FROM frases")).toLatin1()));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("CORRA\nitem"));
    QTextCursor g(&d);
    // Position 2 lies inside "CORRA", which was bold from the select-all.
    g.setPosition(2);
    EXPECT_EQ(g.charFormat().fontWeight(), QFont::Bold);
    // The mask keeps only the horizontal flags, since the stored alignment may carry others.
    EXPECT_EQ(d.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(d.findBlockByNumber(0).textList(), nullptr);
    ASSERT_NE(d.findBlockByNumber(1).textList(), nullptr);

    // Shown again, the buttons follow the caret.
    AbreFrase();
    // Position 1 is in the first block, which is bold but not listed, so the buttons must flip
    // from their state at the end of "item".
    c = TextoDaFrase()->textCursor();
    c.setPosition(1);
    TextoDaFrase()->setTextCursor(c);
    EXPECT_TRUE(F<QAbstractButton>("pBotaoNegrito")->isChecked());
    EXPECT_FALSE(F<QAbstractButton>("pBotaoTopicos")->isChecked());
}

// Its message is translated like every other.
TEST_F(FraseLaudoTest, AFontSizeOutsideSixToThirtyIsRefusedInTheUsersLanguage)
{
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        // The test expects language 0 to give the Portuguese message and 1 the English one.
        a->dm->pIvDictionary->SetActiveLanguage(idioma);
        AbreFrase();
        TextoDaFrase()->selectAll();
        auto* tamanho = F<QLineEdit>("pEditTamanhoFonte");
        for (const char* valor : {"5", "31"}) {
            mensagens.clear();
            // The size is taken when the edit loses focus, so the focus is put there, the text
            // set, and the focus moved back to the phrase.
            tamanho->setFocus();
            tamanho->setText(QString::fromLatin1(valor));
            TextoDaFrase()->setFocus();
            ASSERT_EQ(mensagens.count(), 1) << valor;
            EXPECT_EQ(mensagens.last().text, idioma ? QStringLiteral("The font size must be between 6 and 30")
                                                    : QStringLiteral("O tamanho da fonte deve estar entre 6 e 30"));
            EXPECT_TRUE(tamanho->hasFocus());
            // A refused size is not applied to the selected text, whichever of 5 or 31 it was.
            EXPECT_NE(TextoDaFrase()->currentCharFormat().fontPointSize(), QString::fromLatin1(valor).toDouble());
        }
        tamanho->setText(QStringLiteral("18"));
        TextoDaFrase()->setFocus();
        EXPECT_EQ(TextoDaFrase()->currentCharFormat().fontPointSize(), 18);
        // Rejecting closes the editor without posting, so the next language starts on the stored
        // phrase.
        frase->reject();
    }
    // Puts language 0 back for what follows.
    a->dm->pIvDictionary->SetActiveLanguage(0);
}

// ---------------------------------------------------------------------------------------------
// Another workstation

TEST_F(FraseLaudoTest, APhraseChangedElsewhereMeanwhileIsNotOverwritten)
{
    AbreFrase();
    QTest::keyClicks(TextoDaFrase(), "minha ");
    // While this editor holds the row in edit, the other connection posts a new text for the same
    // key.
    ASSERT_TRUE(outra->Localiza(QStringLiteral("Treino"), QStringLiteral("Corrida")));
    outra->frases.Edit();
    outra->frases.FieldByName(QStringLiteral("Texto"))->SetAsBytes(OutraEstacao::Rtf(QStringLiteral("da outra")));
    outra->frases.Post();
    // Ok is expected to show one message and keep the other workstation's "da outra", still
    // closing the editor and leaving the table in browse.
    F<QAbstractButton>("pBotaoOk")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou estes dados")));
    EXPECT_EQ(Gravada(), QStringLiteral("da outra"));
    EXPECT_FALSE(frase->isVisible());
    EXPECT_EQ(Estado(), TDataSetState::dsBrowse);
}

TEST_F(FraseLaudoTest, APhraseDeletedElsewhereMeanwhileIsNotWrittenBack)
{
    AbreFrase();
    QTest::keyClicks(TextoDaFrase(), "minha ");
    ASSERT_TRUE(outra->Localiza(QStringLiteral("Treino"), QStringLiteral("Corrida")));
    // The other connection deletes the row the editor is holding.
    outra->frases.Delete();
    F<QAbstractButton>("pBotaoOk")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou estes dados")));
    // No phrase row is left in the file, so Ok did not write the deleted one back.
    EXPECT_TRUE(Linhas().isEmpty());
    EXPECT_EQ(Estado(), TDataSetState::dsBrowse);
}

} // namespace
