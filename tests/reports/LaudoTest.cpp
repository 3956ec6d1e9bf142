// The comments editor on the open evaluation, driven by its controls' names, read back from the
// file with plain SQL: showing, saving (an empty text as null), the close question, the comments
// saved, reopened and discarded with the evaluation through the main window's module loop,
// formatting with the tool bar following the selection, the font size limits, the page width
// with the caret kept in view, the tool bar's place kept in the settings, the tree's box resized
// by its edge and the hints on the status bar.
#include "LaudoFixture.h"

#include "DataModuleKelvanu.h"
#include "Registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>

namespace {

class LaudoTest : public LaudoFixture
{
public:
    // Focus is set first so that the keys reach the comments editor at its current caret.
    void Digita(const QString& texto)
    {
        Texto()->setFocus();
        QTest::keyClicks(Texto(), texto);
    }
    void Clica(const char* botao) { W<QAbstractButton>(botao)->click(); }
    // Save counts as enabled only when both the menu item and the button are, so any disagreement
    // between them fails the check.
    bool SalvarHabilitado() const { return W<QAction>("pMenuSalvar")->isEnabled() && W<QAbstractButton>("pBotaoSalvar")->isEnabled(); }
    TDataSetState Estado() const { return a->dm->pTableComposicoes->State(); }
    // The saved comments as a document, to look at their format.
    void Gravado(QTextDocument& d) const
    {
        // Reads the raw Laudo field as hex. This is only meaningful after a non-empty text was
        // saved.
        const QString v = ValorDireto(folder, QStringLiteral("SELECT Laudo FROM Composicoes WHERE NumeroExame = %1").arg(numero));
        LoadRtf(d, QByteArray::fromHex(v.toLatin1()));
    }
};

TEST_F(LaudoTest, ShowingEditsTheRowNamesThePersonAndLeavesNothingToSave)
{
    Abre();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Comentários - Ana Ciclo"));
    EXPECT_EQ(Estado(), TDataSetState::dsEdit);
    EXPECT_FALSE(SalvarHabilitado());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->minimumSize(), QSize(361, 250));
    TTable* frases = a->dm->pTableFrases;
    // Opening the comments editor filters the shared phrase table to the "Laudo" supergroup and
    // sets its Tag.
    EXPECT_EQ(frases->Filter(), QStringLiteral("SuperGrupo = 'Laudo'"));
    EXPECT_EQ(frases->Tag, 5);
    EXPECT_FALSE(Texto()->isReadOnly());
    Digita(QStringLiteral("x"));
    EXPECT_TRUE(SalvarHabilitado());
}

TEST_F(LaudoTest, SavingPostsTheCommentsAndGoesOnEditingWhereTheCaretWas)
{
    Abre();
    a->dm->AvaliacaoAlterada = false;
    Digita(QStringLiteral("Bom condicionamento"));
    QTextCursor c = Texto()->textCursor();
    // In "Bom condicionamento", positions 4 to 7 select "con". Saving must keep this selection.
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    Texto()->setTextCursor(c);
    Clica("pBotaoSalvar");
    EXPECT_EQ(LaudoGravado(), QStringLiteral("Bom condicionamento"));
    EXPECT_EQ(Estado(), TDataSetState::dsEdit);
    EXPECT_FALSE(SalvarHabilitado());
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);
    EXPECT_EQ(Texto()->textCursor().selectedText(), QStringLiteral("con"));
    // Saving also resets the document's modified flag, which is why Save is disabled again.
    EXPECT_FALSE(Texto()->document()->isModified());
    // Another change enables it again; an empty text is stored as null.
    Texto()->selectAll();
    // Deleting everything re-enables Save, and the empty text is written as NULL.
    QTest::keyClick(Texto(), Qt::Key_Delete);
    EXPECT_TRUE(SalvarHabilitado());
    W<QAction>("pMenuSalvar")->trigger();
    EXPECT_EQ(LaudoGravado(), QStringLiteral("NULL"));
}

TEST_F(LaudoTest, TheCloseQuestionSavesDiscardsOrKeepsTheEditorOpen)
{
    // This is the exact text, including the space before the line break, that the close question
    // must show.
    const QString pergunta = QStringLiteral("O laudo atual foi modificado. \nDeseja salvar as alterações?");
    const struct
    {
        const char* caso;
        bool altera;
        std::function<void(LaudoTest*)> fecha;
        int resposta;
        bool aberto;
        int resultado;
        QString gravado;
    } casos[] = {
        {"nothing changed: no question", false, [](LaudoTest* t) { t->Clica("pBotaoSair"); }, mrOk, false, mrCancel, "NULL"},
        {"Voltar, Cancel", true, [](LaudoTest* t) { t->Clica("pBotaoVoltar"); }, mrCancel, true, 0, "NULL"},
        {"the close box, Cancel", true, [](LaudoTest* t) { t->form->close(); }, mrCancel, true, 0, "NULL"},
        {"Sair, No", true, [](LaudoTest* t) { t->W<QAction>("pMenuSair")->trigger(); }, mrNo, false, mrCancel, "NULL"},
        {"Voltar, Yes", true, [](LaudoTest* t) { t->Clica("pBotaoVoltar"); }, mrYes, false, mrVoltar, "Texto novo"},
        {"Esc, Yes", true, [](LaudoTest* t) { QTest::keyClick(t->W<QTreeWidget>("pArvoreFrases"), Qt::Key_Escape); }, mrYes,
         false, mrCancel, "Texto novo"},
    };
    // Each case destroys the previous editor, sets Laudo to NULL directly in the file and
    // refreshes the table, so every case starts from a null comment.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        form.reset();
        SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET Laudo = NULL"));
        a->dm->pTableComposicoes->Refresh();
        Abre();
        // Result 0 marks "no result". The cases that keep the editor open expect it unchanged.
        form->setResult(0);
        if (c.altera)
            Digita(QStringLiteral("Texto novo"));
        mensagens.clear();
        // An answer is queued only when a question is expected. Otherwise the recorder answers
        // mrOk, as the fixture notes.
        if (c.altera)
            mensagens.answer(c.resposta);
        c.fecha(this);
        if (c.altera) {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, pergunta);
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(mensagens.last().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        } else {
            EXPECT_EQ(mensagens.count(), 0);
        }
        EXPECT_EQ(form->isVisible(), c.aberto);
        EXPECT_EQ(form->result(), c.resultado);
        // While the editor stays open the row is still in edit. Closed by any answer, the row is
        // back in browse.
        EXPECT_EQ(Estado(), c.aberto ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
        EXPECT_EQ(LaudoGravado(), c.gravado);
        if (c.aberto) {
            EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("Texto novo"));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The comments and the evaluation

TEST_F(LaudoTest, TheCommentsAreSavedReopenedAndDiscardedWithTheEvaluation)
{
    QDialog modulo;
    modulo.setObjectName(QStringLiteral("pFrmModulo"));
    // The module asks for the comments; there the text is written and saved, and the editor goes
    // back to the module, which ends with fim.
    auto comentarios = [this, &modulo](const QString& texto, int fim) {
        mensagens.answer(mrComentarios);
        mensagens.answer([texto](const MessageRecord& r) {
            EXPECT_EQ(r.dialogName, QStringLiteral("pFrmLaudo"));
            r.dialog->show();
            auto* t = r.dialog->findChild<QTextEdit*>(QStringLiteral("pDBRichEditLaudo"));
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, texto);
            // Salvar writes the text into the row before Voltar returns to the module.
            r.dialog->findChild<QAbstractButton*>(QStringLiteral("pBotaoSalvar"))->click();
            r.dialog->findChild<QAbstractButton*>(QStringLiteral("pBotaoVoltar"))->click();
            return r.dialog->result();
        });
        mensagens.answer(fim);
        return a->janela->MostraModulo(&modulo);
    };
    EXPECT_EQ(comentarios(QStringLiteral("Primeiro laudo"), mrOk), mrOk);
    // Saving the evaluation from the tool bar is what writes the comments to the file.
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(LaudoGravado(), QStringLiteral("Primeiro laudo"));

    // Reopened, the editor shows them; changed and saved there, then the evaluation discarded.
    a->Abre(numero);
    Abre();
    EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("Primeiro laudo"));
    // The editor is destroyed before the module opens its own, so that only one exists.
    form.reset();
    // The module ends with Cancel. The comments saved in the editor mark the evaluation changed,
    // but the file keeps "Primeiro laudo" until the evaluation itself is saved.
    EXPECT_EQ(comentarios(QStringLiteral("Segundo laudo"), mrCancel), mrCancel);
    EXPECT_TRUE(a->dm->AvaliacaoAlterada);
    EXPECT_EQ(LaudoGravado(), QStringLiteral("Primeiro laudo")); // held until the evaluation is saved
    // Discarding drops "Segundo laudo", so reopening shows the first text again.
    a->janela->DescartaAvaliacao();
    a->Abre(numero);
    Abre();
    EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("Primeiro laudo"));
    form.reset();

    // Saved with the evaluation this time.
    comentarios(QStringLiteral("Terceiro laudo"), mrOk);
    a->janela->pTollbarButtonSalvarClick();
    EXPECT_EQ(LaudoGravado(), QStringLiteral("Terceiro laudo"));
}

// ---------------------------------------------------------------------------------------------
// Formatting

TEST_F(LaudoTest, BoldAndBulletsAreSavedAndTheToolBarFollowsTheSelection)
{
    Abre();
    Digita(QStringLiteral("Resumo forte"));
    QTest::keyClick(Texto(), Qt::Key_Return);
    QTest::keyClicks(Texto(), QStringLiteral("manter dieta"));
    QTest::keyClick(Texto(), Qt::Key_Return);
    QTest::keyClicks(Texto(), QStringLiteral("correr"));
    // "forte" in bold.
    QTextCursor c = Texto()->textCursor();
    // In "Resumo forte", positions 7 to 12 select "forte".
    c.setPosition(7);
    c.setPosition(12, QTextCursor::KeepAnchor);
    Texto()->setTextCursor(c);
    Clica("pBotaoNegrito");
    // The last two lines as bullets.
    c.setPosition(14);
    c.setPosition(Texto()->document()->characterCount() - 1, QTextCursor::KeepAnchor);
    Texto()->setTextCursor(c);
    Clica("pBotaoTopicos");
    EXPECT_TRUE(W<QAction>("pMenuTopicos")->isChecked());
    Clica("pBotaoSalvar");

    QTextDocument d;
    Gravado(d);
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Resumo forte\nmanter dieta\ncorrer"));
    QTextCursor g(&d);
    // Position 9 is inside "forte" and position 3 is inside "Resumo".
    g.setPosition(9);
    EXPECT_EQ(g.charFormat().fontWeight(), QFont::Bold);
    g.setPosition(3);
    EXPECT_NE(g.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(d.findBlockByNumber(0).textList(), nullptr);
    for (int b : {1, 2}) {
        ASSERT_NE(d.findBlockByNumber(b).textList(), nullptr) << b;
        EXPECT_EQ(d.findBlockByNumber(b).textList()->format().style(), QTextListFormat::ListDisc);
    }

    // The buttons and the menu follow the caret.
    c = Texto()->textCursor();
    // At 9 the caret is inside the bold word on the unlisted first line. With no selection, Copiar
    // is disabled.
    c.setPosition(9);
    Texto()->setTextCursor(c);
    EXPECT_TRUE(W<QAbstractButton>("pBotaoNegrito")->isChecked());
    EXPECT_FALSE(W<QAbstractButton>("pBotaoTopicos")->isChecked());
    EXPECT_FALSE(W<QAction>("pMenuCopiar")->isEnabled());
    // At 16 the caret is inside "manter dieta": not bold, but bulleted.
    c.setPosition(16);
    Texto()->setTextCursor(c);
    EXPECT_FALSE(W<QAbstractButton>("pBotaoNegrito")->isChecked());
    EXPECT_TRUE(W<QAbstractButton>("pBotaoTopicos")->isChecked());
    // The bullets switched off from the menu.
    W<QAction>("pMenuTopicos")->trigger();
    EXPECT_EQ(Texto()->document()->findBlockByNumber(1).textList(), nullptr);
    EXPECT_FALSE(W<QAbstractButton>("pBotaoTopicos")->isChecked());
}

TEST_F(LaudoTest, AlignmentFontAndSizeApplyToTheSelection)
{
    Abre();
    Digita(QStringLiteral("Centro"));
    Texto()->selectAll();
    EXPECT_TRUE(W<QAction>("pMenuCopiar")->isEnabled());
    W<QAction>("pMenuCentralizado")->trigger();
    EXPECT_EQ(Texto()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The alignment items act as a group, so choosing right unchecks centred.
    W<QAction>("pMenuDireito")->trigger();
    EXPECT_FALSE(W<QAction>("pMenuCentralizado")->isChecked());
    EXPECT_EQ(Texto()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    auto* fonte = W<QComboBox>("pComboBoxFonte");
    ASSERT_GT(fonte->count(), 0);
    const QString nome = fonte->itemText(fonte->count() - 1);
    fonte->setCurrentIndex(fonte->count() - 1);
    // setCurrentIndex alone does not emit textActivated, which is the signal a user's choice
    // raises, so it is emitted here by hand.
    emit fonte->textActivated(nome);
    EXPECT_EQ(Texto()->currentCharFormat().fontFamilies().toStringList().value(0), nome);
    EXPECT_TRUE(Texto()->hasFocus());

    // The up-down and the size edit.
    Texto()->selectAll();
    // The spin box sets the size on the selection and writes it into the size edit.
    W<QSpinBox>("pUpDownTamanhoFonte")->setValue(14);
    EXPECT_EQ(W<QLineEdit>("pEditTamanhoFonte")->text(), QStringLiteral("14"));
    EXPECT_EQ(Texto()->currentCharFormat().fontPointSize(), 14);

    // The font dialog.
    mensagens.answer([](const MessageRecord& r) {
        auto* d = qobject_cast<QFontDialog*>(r.dialog);
        EXPECT_NE(d, nullptr);
        QFont f = d->currentFont();
        f.setPointSize(20);
        f.setItalic(true);
        d->setCurrentFont(f);
        return int(QDialog::Accepted);
    });
    W<QAction>("pMenuFonte")->trigger();
    EXPECT_TRUE(Texto()->currentCharFormat().fontItalic());
    EXPECT_EQ(W<QLineEdit>("pEditTamanhoFonte")->text(), QStringLiteral("20"));
    EXPECT_TRUE(W<QAbstractButton>("pBotaoItalico")->isChecked());
    EXPECT_TRUE(SalvarHabilitado());
}

// A font chosen by name or in the font dialog is a change to save even at a bare caret, where
// the text itself does not change; a dialog cancelled is not.
TEST_F(LaudoTest, AFontChosenAtTheCaretIsAChangeToSave)
{
    const struct
    {
        const char* caso;
        std::function<void(LaudoTest*)> escolhe;
        bool salvar;
    } casos[] = {
        {"a name from the combo",
         [](LaudoTest* t) {
             auto* fonte = t->W<QComboBox>("pComboBoxFonte");
             fonte->setCurrentIndex(fonte->count() - 1);
             emit fonte->textActivated(fonte->currentText());
         },
         true},
        {"the font dialog, Ok",
         [](LaudoTest* t) {
             // Accepting the dialog with no change still counts as a change to save.
             t->mensagens.answer(int(QDialog::Accepted));
             t->W<QAction>("pMenuFonte")->trigger();
         },
         true},
        {"the font dialog, Cancel",
         [](LaudoTest* t) {
             t->mensagens.answer(int(QDialog::Rejected));
             t->W<QAction>("pMenuFonte")->trigger();
         },
         false},
    };
    // Abre replaces the editor, so each case starts with nothing to save.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Abre();
        ASSERT_FALSE(SalvarHabilitado());
        c.escolhe(this);
        EXPECT_EQ(SalvarHabilitado(), c.salvar);
        EXPECT_TRUE(Texto()->hasFocus());
    }
}

// The size typed into the size edit is taken when the edit is left, from 6 to 30 only.
TEST_F(LaudoTest, AFontSizeOutsideSixToThirtyIsRefusedWithATranslatedMessage)
{
    Abre();
    Digita(QStringLiteral("abc"));
    Texto()->selectAll();
    auto* tamanho = W<QLineEdit>("pEditTamanhoFonte");
    const struct
    {
        const char* texto;
        bool aceito;
    } casos[] = {{"5", false}, {"31", false}, {"", false}, {"x1", false}, {"6", true}, {"30", true}, {"12", true}};
    for (int idioma : {0, 1}) {
        a->dm->pIvDictionary->SetActiveLanguage(idioma);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (idioma ? " en" : " pt"));
            mensagens.clear();
            tamanho->setFocus();
            tamanho->setText(QString::fromLatin1(c.texto));
            Texto()->setFocus(); // leaving the edit
            // Lets the focus-out handling, and any message it shows, finish before the checks.
            QCoreApplication::processEvents();
            if (c.aceito) {
                EXPECT_EQ(mensagens.count(), 0);
                EXPECT_EQ(Texto()->currentCharFormat().fontPointSize(), QString::fromLatin1(c.texto).toDouble());
                EXPECT_EQ(W<QSpinBox>("pUpDownTamanhoFonte")->value(), QString::fromLatin1(c.texto).toInt());
            } else {
                ASSERT_EQ(mensagens.count(), 1);
                EXPECT_EQ(mensagens.last().text, idioma ? QStringLiteral("The font size must be between 6 and 30")
                                                        : QStringLiteral("O tamanho da fonte deve estar entre 6 e 30"));
                EXPECT_TRUE(tamanho->hasFocus());
                const double tamanhoAgora = Texto()->currentCharFormat().fontPointSize();
                // The refused cases come first, so on the first pass no size has been set yet (0).
                // On the second language the 12 accepted earlier is still in place, so both 0 and
                // a valid size are allowed.
                EXPECT_TRUE(tamanhoAgora == 0 || (tamanhoAgora >= 6 && tamanhoAgora <= 30)) << tamanhoAgora;
            }
        }
    }
    a->dm->pIvDictionary->SetActiveLanguage(0);
    // Enter moves on from the edit.
    tamanho->setFocus();
    tamanho->setText(QStringLiteral("16"));
    // Return takes the size and moves the focus out of the edit.
    QTest::keyClick(tamanho, Qt::Key_Return);
    EXPECT_FALSE(tamanho->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// The page

TEST_F(LaudoTest, TheTextIsAsWideAsThePrintedPageAndTheCaretStaysInView)
{
    Abre();
    TDBRichEditZAV* t = Texto();
    // ppmm is pixels per millimetre. At 96 dpi it is about 3.78, so the wrap width is int(684.1) =
    // 684 and the widget is int(1026.1 + 0.5) = 1026, one and a half pages wide.
    const float ppmm = float(t->logicalDpiX()) / 25.4f;
    EXPECT_EQ(t->width(), int(181 * ppmm * 1.5f + 0.5f));
    EXPECT_EQ(t->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(t->lineWrapColumnOrWidth(), int(181 * ppmm));

    form->resize(620, 400);
    QCoreApplication::processEvents();
    auto* painel = W<QWidget>("pPanelTexto");
    auto* barra = W<QScrollBar>("pScrollBarHoriz");
    // The horizontal range is the text's width minus the panel's plus a 60 pixel margin, clamped
    // at 0.
    EXPECT_EQ(barra->maximum(), std::max(0, t->width() - painel->width() + 60));
    ASSERT_GT(barra->maximum(), 0);
    // The caret at the end of a long line: the page scrolls so that it stays in view. The line is
    // typed until it passes the panel's right edge, whatever the fonts the machine has.
    const auto caretNaPagina = [&] { return t->cursorRect().left() + 35; };
    Digita(QStringLiteral("palavra"));
    // At most 40 more words, enough to pass the panel's edge without counting on a font's width.
    for (int i = 0; i < 40 && caretNaPagina() <= painel->width(); ++i)
        Digita(QStringLiteral(" palavra"));
    ASSERT_GT(caretNaPagina(), painel->width()) << "the line wrapped before it passed the panel";
    const auto caretNoPainel = [&] { return t->mapTo(painel, t->cursorRect().topLeft()).x(); };
    EXPECT_GT(barra->value(), 0);
    EXPECT_GE(caretNoPainel(), 0);
    EXPECT_LE(caretNoPainel(), painel->width());
    // Scrolling moves the text left from its offset of 35, and the border panel stays 15 pixels to
    // its left.
    EXPECT_EQ(t->x(), 35 - barra->value());
    EXPECT_EQ(W<QWidget>("pPanelBordaLaudo")->x(), t->x() - 15);
    // Back to the line's start: the page goes back.
    QTest::keyClick(t, Qt::Key_Home);
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(t->x(), 35);

    // Many lines: the bar beside the page scrolls the text.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(t, Qt::Key_End);
        QTest::keyClick(t, Qt::Key_Return);
    }
    auto* vertical = W<QScrollBar>("pScrollBarVert");
    // The panel's bar mirrors the editor's own range, and setting its value scrolls the editor.
    EXPECT_EQ(vertical->maximum(), t->verticalScrollBar()->maximum());
    EXPECT_GT(vertical->maximum(), 0);
    vertical->setValue(0);
    EXPECT_EQ(t->verticalScrollBar()->value(), 0);
}

TEST_F(LaudoTest, SavedCommentsOpenAtTheirStartWithThePageNotScrolled)
{
    Abre();
    // Twelve words on one line, saved and reopened.
    Digita(QStringLiteral("palavra ").repeated(12).trimmed());
    Clica("pBotaoSalvar");
    Clica("pBotaoSair");
    Abre();
    form->resize(620, 400);
    QCoreApplication::processEvents();
    // After reopening and resizing, the caret is at the start and the page has its unscrolled
    // offset of 35.
    EXPECT_EQ(Texto()->textCursor().position(), 0);
    EXPECT_EQ(W<QScrollBar>("pScrollBarHoriz")->value(), 0);
    EXPECT_EQ(Texto()->x(), 35);
}

// A long stored comment (a paragraph of several pages and 250 bullets, accents as escapes)
// opens whole, its lines as wide as the page, and is saved as it was with what is typed.
TEST_F(LaudoTest, ALongCommentOpensWholeAtThePagesWidthAndIsSavedWithWhatIsTyped)
{
    QString longo;
    for (int i = 1; i <= 2000; ++i)
        longo += QStringLiteral("medida%1 ação ").arg(i);
    longo = longo.trimmed();
    // The RTF is built by hand: one paragraph of 2000 "medidaN ação" words, 250 bullet paragraphs,
    // then "fim". paragrafos collects the plain text the editor must show.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 \\pard ";
    // In Latin-1, "ção" carries "çã" as single bytes; they are replaced by RTF hex escapes, so the
    // stored text holds escapes instead of raw accents.
    rtf += longo.toLatin1().replace("\xe7\xe3", "\\'e7\\'e3") + "\\par\n\\pard{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
    QStringList paragrafos{longo};
    for (int i = 1; i <= 250; ++i) {
        rtf += "{\\pntext\\'95\\tab}t\\'f3pico " + QByteArray::number(i) + "\\par\n";
        paragrafos << QStringLiteral("tópico %1").arg(i);
    }
    rtf += "\\pard fim}";
    paragrafos << QStringLiteral("fim");
    // Stored as a blob literal directly in the file, then the table is refreshed so the editor
    // reads it.
    SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET Laudo = X'%1' WHERE NumeroExame = %2").arg(QString::fromLatin1(rtf.toHex())).arg(numero));
    a->dm->pTableComposicoes->Refresh();

    Abre();
    TDBRichEditZAV* t = Texto();
    EXPECT_EQ(t->toPlainText(), paragrafos.join(QLatin1Char('\n')));
    const QTextBlock primeiro = t->document()->firstBlock();
    // Asking for the last block's rectangle lays out the whole document, so the first block's line
    // count is final.
    t->document()->documentLayout()->blockBoundingRect(t->document()->lastBlock());
    ASSERT_GT(primeiro.layout()->lineCount(), 20);
    // Every line fits the wrap width, and every line but the last is over 80% of it. The long
    // paragraph therefore wraps at the page's width, not narrower.
    for (int i = 0; i < primeiro.layout()->lineCount(); ++i) {
        EXPECT_LE(primeiro.layout()->lineAt(i).naturalTextWidth(), t->lineWrapColumnOrWidth()) << i;
        if (i + 1 < primeiro.layout()->lineCount())
            EXPECT_GT(primeiro.layout()->lineAt(i).naturalTextWidth(), t->lineWrapColumnOrWidth() * 0.8) << i;
    }
    for (QTextBlock b = primeiro.next(); b.isValid() && b != t->document()->lastBlock(); b = b.next())
        EXPECT_TRUE(b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc) << b.text().toStdString();

    t->moveCursor(QTextCursor::End);
    // The "!" is typed at the end, joining "fim". The saved text must keep all 250 bullets.
    QTest::keyClicks(t, QStringLiteral("!"));
    Clica("pBotaoSalvar");
    QTextDocument d;
    Gravado(d);
    EXPECT_EQ(d.toPlainText(), paragrafos.join(QLatin1Char('\n')) + QLatin1Char('!'));
    int topicos = 0;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        topicos += b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc;
    EXPECT_EQ(topicos, 250);
}

// ---------------------------------------------------------------------------------------------
// Window behaviour

TEST_F(LaudoTest, TheToolBarsPlaceIsKeptInTheSettings)
{
    Abre();
    auto* barra = W<QToolBar>("pToolbar");
    EXPECT_EQ(barra->windowTitle(), QStringLiteral("Navegação"));
    // Hiding the tool bar and destroying the editor writes its layout as "Barras" under the
    // "Laudo" key.
    barra->hide();
    form.reset();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Laudo"), false));
        EXPECT_TRUE(reg.ValueExists(QStringLiteral("Barras")));
    }
    Abre();
    EXPECT_TRUE(W<QToolBar>("pToolbar")->isHidden());
    W<QToolBar>("pToolbar")->show();
    form.reset();
    // A value that cannot be read leaves the tool bar where it was designed.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Laudo"), true));
        // An unreadable layout is written, and the reopened editor must show the tool bar as
        // designed.
        reg.WriteString(QStringLiteral("Barras"), QStringLiteral("não é um layout"));
    }
    Abre();
    EXPECT_FALSE(W<QToolBar>("pToolbar")->isHidden());
}

TEST_F(LaudoTest, TheTreesBoxIsResizedByItsRightEdge)
{
    Abre();
    auto* caixa = W<QGroupBox>("pGroupBoxArvore");
    const int largura = caixa->width();
    // Sends a synthetic mouse event to the box at y = 50. Presses and releases carry the left
    // button; moves carry only the held buttons.
    auto mouse = [caixa](QEvent::Type tipo, int x, Qt::MouseButtons botoes) {
        QMouseEvent e(tipo, QPointF(x, 50), caixa->mapToGlobal(QPointF(x, 50)), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      botoes, Qt::NoModifier);
        QCoreApplication::sendEvent(caixa, &e);
    };
    // Away from the edge nothing happens.
    mouse(QEvent::MouseButtonPress, largura / 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, largura + 40, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, largura + 40, Qt::NoButton);
    EXPECT_EQ(caixa->width(), largura);
    // Two pixels inside the right edge the cursor becomes the split shape, and a press there
    // starts the resize.
    mouse(QEvent::MouseMove, largura - 2, Qt::NoButton);
    EXPECT_EQ(caixa->cursor().shape(), Qt::SplitHCursor);
    mouse(QEvent::MouseButtonPress, largura - 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, largura + 40, Qt::LeftButton);
    EXPECT_EQ(caixa->width(), largura + 40);
    // Dragging to x = 3 gives a width of 10, and dragging past the form stops at its width minus
    // 20.
    mouse(QEvent::MouseMove, 3, Qt::LeftButton);
    EXPECT_EQ(caixa->width(), 10);
    mouse(QEvent::MouseMove, form->width() + 100, Qt::LeftButton);
    EXPECT_EQ(caixa->width(), form->width() - 20);
    // After the release, moves no longer resize.
    mouse(QEvent::MouseButtonRelease, 50, Qt::NoButton);
    mouse(QEvent::MouseMove, 60, Qt::NoButton);
    EXPECT_EQ(caixa->width(), form->width() - 20);
}

TEST_F(LaudoTest, HintsGoToTheStatusBar)
{
    Abre();
    // A status tip event sent to the Salvar button must end up as the status bar's message.
    QStatusTipEvent dica(W<QAction>("pMenuSalvar")->statusTip());
    QCoreApplication::sendEvent(W<QAbstractButton>("pBotaoSalvar"), &dica);
    EXPECT_EQ(W<QStatusBar>("pStatusBar")->currentMessage(), QStringLiteral("Salva o laudo atual"));
    EXPECT_EQ(W<QAbstractButton>("pBotaoVoltar")->toolTip(), QStringLiteral("Volta para o módulo que chamou o laudo"));
    EXPECT_EQ(W<QAbstractButton>("pBotaoSair")->toolTip(), QStringLiteral("Fecha o laudo"));
}

} // namespace
