// The phrase library of the comments editor, driven by its commands, keys and drops on a real
// database read back with plain SQL: building the tree, inserting a phrase at the caret by menu,
// key and drop, new groups and phrases, renaming with the duplicate checks, the delete rules,
// moving a phrase to another group, the menu's captions, the phrase editor it opens, and another
// workstation changing the library at the same time.
#include "LaudoFixture.h"

#include "DataModuleKelvanu.h"
#include "FrmFraseLaudo20.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTextBlock>
#include <QTextList>
#include <array>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

namespace {

// Helpers over LaudoFixture. They seed the library through the other workstation, put text and a
// caret in the comments, send a full drag-and-drop sequence, find a node's centre in the tree,
// rename through the edit handler, and collect the texts of the messages shown.
class ArvoreFrasesTest : public LaudoFixture
{
public:
    // Phrases written by the other workstation before this one's editor opens.
    void Biblioteca(std::initializer_list<std::array<const char*, 3>> linhas)
    {
        // Each triple is group, phrase and text. An empty phrase name stores only the group, which
        // shows as a node with no phrases.
        for (const auto& l : linhas)
            outra->Adiciona(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]));
    }
    // The comments hold texto with the caret at posicao.
    void Comentarios(const QString& texto, int posicao)
    {
        TDBRichEditZAV* t = Texto();
        // The editor needs the focus first so the typed keys go through its own key handling.
        t->setFocus();
        QTest::keyClicks(t, texto);
        QTextCursor c = t->textCursor();
        // The position counts characters from the start. For example, "abc def" at 4 puts the
        // caret just before "d".
        c.setPosition(posicao);
        t->setTextCursor(c);
    }
    // A drop of the phrase dragged from the tree onto a control's visible area.
    bool Solta(QWidget* area, const QPoint& ponto)
    {
        QMimeData dados;
        // Only the format is set, with no bytes, so what gets inserted or moved comes from the
        // tree's current item.
        dados.setData(QStringLiteral("application/x-kelvano-frase"), QByteArray());
        // Enter and move are sent before the drop, as in a real drag. The move's acceptance
        // decides whether a drop follows.
        QDragEnterEvent entra(ponto, Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &entra);
        QDragMoveEvent move(ponto, Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &move);
        // A refused move sends no drop, so a control that rejects the drag never sees one.
        if (!move.isAccepted())
            return false;
        QDropEvent solta(ponto, Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &solta);
        // Lets work queued by the drop handler run before the caller checks the result.
        QCoreApplication::processEvents();
        return solta.isAccepted();
    }
    QPoint PontoDe(const QString& grupo, const QString& frase = {}) const
    {
        // Viewport coordinates of the node's centre. Tests that drop onto a phrase node expand the
        // tree first so the phrase has a visible rectangle.
        return Arvore()->visualItemRect(No(grupo, frase)).center();
    }
    void Renomeia(const QString& grupo, const QString& frase, const QString& nome)
    {
        Seleciona(grupo, frase);
        // Calls the form's edit handler directly with the new name, as if the in-place editor had
        // committed it.
        form->pArvoreFrasesEdited(Arvore()->currentItem(), nome);
    }
    QStringList Avisos() const
    {
        QStringList textos;
        // Only the texts are gathered; captions and flags are checked through mensagens.last().
        for (const MessageRecord& r : mensagens.records())
            textos << r.text;
        return textos;
    }
};

// ---------------------------------------------------------------------------------------------
// The tree

TEST_F(ArvoreFrasesTest, AnEmptyLibraryGetsItsFirstGroupWithAPlaceholderRowOfTheComments)
{
    Abre();
    // An empty library still gets one group, stored as a row with no phrase name.
    EXPECT_EQ(Nos(), QStringList{"Grupo1"});
    EXPECT_EQ(Linhas(), QStringList{"Grupo1||Laudo|"});
}

TEST_F(ArvoreFrasesTest, TheTreeShowsEachGroupOnceWithItsPhrasesInKeyOrder)
{
    // The rows are given out of order, and the empty phrase name of Dieta adds no child node.
    Biblioteca({{"Dieta", "", ""}, {"Treino", "Corrida", "Correr 3x"}, {"Treino", "Alongar", "Alongue"}, {"Postura", "Ombros", "x"}});
    Abre();
    // Groups sorted by name, then each group's phrases sorted under it: Alongar comes before
    // Corrida.
    EXPECT_EQ(Nos(), (QStringList{"Dieta", "Postura", "Postura/Ombros", "Treino", "Treino/Alongar", "Treino/Corrida"}));
}

// Group names differ in case only: each is a group of its own, as the table's key tells them
// apart, and each of their phrases can be inserted, renamed, moved and deleted.
TEST_F(ArvoreFrasesTest, GroupsThatDifferOnlyInCaseAreTwoGroupsAndEveryPhraseShownCanBeUsed)
{
    Biblioteca({{"Dieta", "Sal", "Pouco sal"}, {"dieta", "Acucar", "Pouco acucar"}});
    Abre();
    EXPECT_EQ(Nos(), (QStringList{"Dieta", "Dieta/Sal", "dieta", "dieta/Acucar"}));

    // Empty comments with the caret at 0, so the inserted phrase is the whole text.
    Comentarios(QString(), 0);
    Seleciona(QStringLiteral("dieta"), QStringLiteral("Acucar"));
    Aciona("pMenuInserirFrase");
    EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("Pouco acucar"));

    Renomeia(QStringLiteral("dieta"), QStringLiteral("Acucar"), QStringLiteral("Doces"));
    EXPECT_TRUE(Linhas().contains(QStringLiteral("dieta|Doces|Laudo|Pouco acucar")));

    Seleciona(QStringLiteral("dieta"), QStringLiteral("Doces"));
    // Moving dieta's only phrase to Dieta leaves dieta with a placeholder row, as the expected
    // rows show.
    ASSERT_TRUE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("Dieta"))));
    EXPECT_EQ(Linhas(), (QStringList{"Dieta|Doces|Laudo|Pouco acucar", "Dieta|Sal|Laudo|Pouco sal", "dieta||Laudo|"}));

    // The answer is queued before the delete that asks for confirmation.
    mensagens.answer(mrYes);
    Seleciona(QStringLiteral("Dieta"), QStringLiteral("Doces"));
    form->DeletaItemArvore();
    EXPECT_EQ(Linhas(), (QStringList{"Dieta|Sal|Laudo|Pouco sal", "dieta||Laudo|"}));
    EXPECT_EQ(Nos(), (QStringList{"Dieta", "Dieta/Sal", "dieta"}));
}

TEST_F(ArvoreFrasesTest, RefreshingTheTreeShowsWhatAnotherWorkstationWrote)
{
    Abre();
    // These rows are written outside this form, so the tree only shows them after the refresh.
    outra->Adiciona(QStringLiteral("Grupo1"), QStringLiteral("Frase de lá"));
    outra->Adiciona(QStringLiteral("Hidratação"), QString());
    Aciona("pMenuAtualizarArvore");
    EXPECT_EQ(Nos(), (QStringList{"Grupo1", "Grupo1/Frase de lá", "Hidratação"}));
}

// ---------------------------------------------------------------------------------------------
// Inserting a phrase into the comments

TEST_F(ArvoreFrasesTest, APhraseGoesInAtTheCaretByMenuKeyOrDrop)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    // Three ways of inserting. Each case reopens the form, so the comments start again from "abc
    // def" with the caret at 4.
    const struct
    {
        const char* caso;
        std::function<void(ArvoreFrasesTest*)> insere;
    } casos[] = {
        {"menu", [](ArvoreFrasesTest* t) { t->Aciona("pMenuInserirFrase"); }},
        {"right arrow released in the tree",
         [](ArvoreFrasesTest* t) {
             // The tree inserts on the release of the right arrow, not on the press.
             QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
             QCoreApplication::sendEvent(t->Arvore(), &solta);
         }},
        {"dropped on the text", [](ArvoreFrasesTest* t) { EXPECT_TRUE(t->Solta(t->Texto()->viewport(), QPoint(400, 5))); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Reopening for each case is what makes the exact text check below hold.
        Abre();
        Comentarios(QStringLiteral("abc def"), 4);
        Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
        c.insere(this);
        // At the caret, not where it was dropped; the comments may now be saved.
        EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("abc CORRAdef"));
        EXPECT_TRUE(W<QAction>("pMenuSalvar")->isEnabled());
    }
}

TEST_F(ArvoreFrasesTest, AFormattedPhraseKeepsItsFormatInTheComments)
{
    QTextDocument d;
    // HTML with bold and a bulleted list, turned into RTF bytes for the phrase's stored text.
    d.setHtml(QStringLiteral("<p>Use <b>protetor</b></p><ul><li>manhã</li><li>tarde</li></ul>"));
    // Written straight through the other workstation's dataset, because Adiciona takes plain text
    // and this row needs formatted bytes.
    outra->frases.Append();
    outra->frases.FieldByName(QStringLiteral("Grupo"))->SetAsString(QStringLiteral("Sol"));
    outra->frases.FieldByName(QStringLiteral("Mnemonico"))->SetAsString(QStringLiteral("Protetor"));
    outra->frases.FieldByName(QStringLiteral("Texto"))->SetAsBytes(DocumentToRtf(d));
    outra->frases.Post();
    Abre();
    Comentarios(QString(), 0);
    Seleciona(QStringLiteral("Sol"), QStringLiteral("Protetor"));
    Aciona("pMenuInserirFrase");
    const QTextDocument* laudo = Texto()->document();
    EXPECT_EQ(laudo->toPlainText(), QStringLiteral("Use protetor\nmanhã\ntarde"));
    QTextCursor c(laudo->findBlockByNumber(0));
    // "Use " takes positions 0 to 3, so position 6 reads the format of the "r" in "protetor",
    // which must be bold.
    c.setPosition(c.position() + 6);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Block 1 is "manhã", which must come in as an item of a disc list.
    ASSERT_NE(laudo->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(laudo->findBlockByNumber(1).textList()->format().style(), QTextListFormat::ListDisc);
}

// A list of recommendations is made of phrases: Bullets, a phrase, Enter, the next phrase.
TEST_F(ArvoreFrasesTest, APhrasePutIntoABulletStaysABullet)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Treino", "Nado", "NADE"}});
    Abre();
    Comentarios(QStringLiteral("Plano:"), 6);
    // Return after "Plano:" opens a new block, and pMenuTopicos makes that block a bullet before
    // any phrase goes in.
    QTest::keyClick(Texto(), Qt::Key_Return);
    Aciona("pMenuTopicos");
    for (const char* frase : {"Corrida", "Nado"}) {
        Seleciona(QStringLiteral("Treino"), QString::fromUtf8(frase));
        Aciona("pMenuInserirFrase");
        // The next Return is typed into the comments, so the focus is put back there after the
        // menu command.
        Texto()->setFocus();
        QTest::keyClick(Texto(), Qt::Key_Return);
    }
    const QTextDocument* laudo = Texto()->document();
    EXPECT_EQ(laudo->toPlainText(), QStringLiteral("Plano:\nCORRA\nNADE\n"));
    EXPECT_EQ(laudo->findBlockByNumber(0).textList(), nullptr);
    const QTextList* pontos = laudo->findBlockByNumber(1).textList();
    ASSERT_NE(pontos, nullptr);
    EXPECT_EQ(pontos->count(), 3); // the two phrases and the item for the next
}

TEST_F(ArvoreFrasesTest, NothingIsInsertedForAGroupOrAPhraseNoLongerStored)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    Abre();
    Comentarios(QStringLiteral("abc"), 3);
    Seleciona(QStringLiteral("Treino"));
    // With a group selected, the insert does nothing.
    form->InsereFraseNoTexto(Texto());
    ASSERT_TRUE(outra->Localiza(QStringLiteral("Treino"), QStringLiteral("Corrida")));
    // The other workstation deletes the phrase while this tree still shows its node.
    outra->frases.Delete();
    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
    // The stale node is looked up in the stored rows and, not being found, inserts nothing.
    form->InsereFraseNoTexto(Texto());
    EXPECT_EQ(Texto()->toPlainText(), QStringLiteral("abc"));
}

TEST_F(ArvoreFrasesTest, DragsAreAcceptedOnlyWhileAPhraseIsSelected)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    Abre();
    Seleciona(QStringLiteral("Treino"));
    // With only a group selected, both the comments and the tree refuse the drag.
    EXPECT_FALSE(Solta(Texto()->viewport(), QPoint(5, 5)));
    EXPECT_FALSE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("Treino"))));
    EXPECT_EQ(Texto()->toPlainText(), QString());
}

// ---------------------------------------------------------------------------------------------
// New groups and phrases

TEST_F(ArvoreFrasesTest, NewGroupsAndPhrasesTakeTheFirstFreeNumber)
{
    // Grupo2 and Frase2 are the lowest numbers not yet taken by a name.
    Biblioteca({{"Grupo1", "Frase1", ""}, {"Grupo3", "", ""}});
    Abre();
    Aciona("pMenuCriarGrupo");
    Seleciona(QStringLiteral("Grupo1"), QStringLiteral("Frase1"));
    Aciona("pMenuCriarFrase");
    // New nodes are appended where they go in the tree, while the rows below come in key order.
    EXPECT_EQ(Nos(), (QStringList{"Grupo1", "Grupo1/Frase1", "Grupo1/Frase2", "Grupo3", "Grupo2"}));
    EXPECT_EQ(Arvore()->currentItem(), No(QStringLiteral("Grupo1"), QStringLiteral("Frase2")));
    EXPECT_EQ(Linhas(), (QStringList{"Grupo1|Frase1|Laudo|", "Grupo1|Frase2|Laudo|", "Grupo2||Laudo|", "Grupo3||Laudo|"}));
}

TEST_F(ArvoreFrasesTest, TheFirstPhraseOfAnEmptyGroupTakesOverItsPlaceholderRow)
{
    Biblioteca({{"Vazio", "", ""}});
    Abre();
    // max(rowid) staying the same shows the placeholder row was updated, not a new row inserted.
    const QString antes = ValorDireto(folder, QStringLiteral("SELECT max(rowid) FROM frases"));
    Seleciona(QStringLiteral("Vazio"));
    Aciona("pMenuCriarFrase");
    EXPECT_EQ(Linhas(), QStringList{"Vazio|Frase1|Laudo|"});
    EXPECT_EQ(ValorDireto(folder, QStringLiteral("SELECT max(rowid) FROM frases")), antes);
    EXPECT_EQ(Nos(), (QStringList{"Vazio", "Vazio/Frase1"}));
}

// ---------------------------------------------------------------------------------------------
// Renaming

TEST_F(ArvoreFrasesTest, RenamingAGroupRenamesEveryRowOfIt)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Treino", "Natação", "NADE"}, {"Outro", "", ""}});
    Abre();
    // An empty phrase name renames the group, and with it every row of that group.
    Renomeia(QStringLiteral("Treino"), {}, QStringLiteral("Exercício"));
    EXPECT_EQ(Nos(), (QStringList{"Outro", "Exercício", "Exercício/Corrida", "Exercício/Natação"}));
    EXPECT_EQ(Linhas(), (QStringList{"Exercício|Corrida|Laudo|CORRA", "Exercício|Natação|Laudo|NADE", "Outro||Laudo|"}));
    // The placeholder row too.
    Renomeia(QStringLiteral("Outro"), {}, QStringLiteral("Vazio"));
    EXPECT_TRUE(Linhas().contains(QStringLiteral("Vazio||Laudo|")));
}

TEST_F(ArvoreFrasesTest, RenamingChecksForDuplicatesTheNodesOwnNameIncludedAndIgnoresAnEmptyName)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Treino", "Natação", "NADE"}, {"Dieta", "Corrida", "?"}});
    Abre();
    // Snapshots: every case below must leave both the rows and the tree exactly as they are now.
    const QStringList linhas = Linhas();
    const QStringList nos = Nos();
    const struct
    {
        const char* caso;
        const char* grupo;
        const char* frase;
        const char* nome;
        const char* aviso; // "" when nothing is said
    } casos[] = {
        {"a phrase of the group", "Treino", "Corrida", "Natação", "Já existe uma Frase com o nome Natação neste Grupo de Frases."},
        {"a group", "Treino", "", "Dieta", "Já existe um Grupo de Frases com o nome Dieta"},
        {"the phrase's own name", "Treino", "Corrida", "Corrida", "Já existe uma Frase com o nome Corrida neste Grupo de Frases."},
        {"the group's own name", "Treino", "", "Treino", "Já existe um Grupo de Frases com o nome Treino"},
        {"an empty phrase name", "Treino", "Corrida", "", ""},
        {"an empty group name", "Dieta", "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        Renomeia(QString::fromUtf8(c.grupo), QString::fromUtf8(c.frase), QString::fromUtf8(c.nome));
        // An empty expected text means no message at all.
        EXPECT_EQ(Avisos(), QString::fromUtf8(c.aviso).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.aviso)});
        if (!mensagens.records().isEmpty()) {
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção!"));
        }
        EXPECT_EQ(Linhas(), linhas);
        EXPECT_EQ(Nos(), nos);
    }
    // Every piece of the message is in the user's language.
    a->dm->pIvDictionary->SetActiveLanguage(1);
    mensagens.clear();
    Renomeia(QStringLiteral("Treino"), QStringLiteral("Corrida"), QStringLiteral("Natação"));
    a->dm->pIvDictionary->SetActiveLanguage(0);
    EXPECT_EQ(Avisos(), QStringList{"There is already a Phrase named Natação in this Phrase Group."});
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Attention!"));
    // A phrase of another group may have the name.
    Renomeia(QStringLiteral("Treino"), QStringLiteral("Natação"), QStringLiteral("Natação livre"));
    EXPECT_TRUE(Linhas().contains(QStringLiteral("Treino|Natação livre|Laudo|NADE")));
}

TEST_F(ArvoreFrasesTest, NamesReachTheTableAsTheyWereTyped)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    Abre();
    // Quotes, a semicolon and a comment marker must be stored verbatim, not read as SQL.
    const QString grupo = QStringLiteral("O'Brien\"; DROP TABLE frases; --");
    // Percent signs, a backslash and a format directive must pass through unchanged.
    const QString frase = QStringLiteral("50% de 'força' \\ %s");
    Renomeia(QStringLiteral("Treino"), {}, grupo);
    Renomeia(grupo, QStringLiteral("Corrida"), frase);
    EXPECT_EQ(Linhas(), QStringList{grupo + "|" + frase + "|Laudo|CORRA"});
    // The refresh rereads the rows, so the names must come back out of the table exactly as well.
    Aciona("pMenuAtualizarArvore");
    EXPECT_EQ(Nos(), (QStringList{grupo, grupo + "/" + frase}));
}

TEST_F(ArvoreFrasesTest, ALabelIsEditedInPlaceUpToTheStoredLength)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    Abre();
    Arvore()->expandAll();
    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
    // A click on the selected phrase starts no editor: F2 or "Renomear" does.
    EXPECT_EQ(Arvore()->editTriggers(), QAbstractItemView::EditKeyPressed);
    Aciona("pMenuRenomear");
    auto* editor = Arvore()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor's length limit is 70 characters.
    EXPECT_EQ(editor->maxLength(), 70);
    editor->setText(QStringLiteral("Caminhada"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits when it closes, and the name is taken after that.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // After the in-place edit, the stored row and the tree both carry the new name.
    EXPECT_EQ(Linhas(), QStringList{"Treino|Caminhada|Laudo|CORRA"});
    EXPECT_EQ(Nos(), (QStringList{"Treino", "Treino/Caminhada"}));
}

// ---------------------------------------------------------------------------------------------
// Deleting

TEST_F(ArvoreFrasesTest, DeletingFollowsTheGroupsRules)
{
    // The confirmation text asked before deleting the phrase Corrida.
    const QString confirma = QStringLiteral("A Frase Corrida está prestes a ser Excluída.\nUma vez Excluída, não poderá mais ser "
                                            "utilizada.\nConfirma a Exclusão da Frase Corrida ?");
    const struct
    {
        const char* caso;
        const char* grupo;
        const char* frase;
        int resposta;
        QStringList avisos;
        QStringList linhas;
        QStringList nos;
    } casos[] = {
        {"the only phrase: the group keeps a placeholder with no text", "Treino", "Corrida", mrYes, {confirma},
         {"Dieta|Sal|Laudo|x", "Treino||Laudo|", "Vazio||Laudo|"}, {"Dieta", "Dieta/Sal", "Treino", "Vazio"}},
        {"answered No", "Treino", "Corrida", mrNo, {confirma},
         {"Dieta|Sal|Laudo|x", "Treino|Corrida|Laudo|CORRA", "Vazio||Laudo|"},
         {"Dieta", "Dieta/Sal", "Treino", "Treino/Corrida", "Vazio"}},
        {"an empty group", "Vazio", "", mrOk, {}, {"Dieta|Sal|Laudo|x", "Treino|Corrida|Laudo|CORRA"},
         {"Dieta", "Dieta/Sal", "Treino", "Treino/Corrida"}},
        {"a group with phrases", "Dieta", "", mrOk, {"O Grupo Dieta possui Frases.\n"},
         {"Dieta|Sal|Laudo|x", "Treino|Corrida|Laudo|CORRA", "Vazio||Laudo|"},
         {"Dieta", "Dieta/Sal", "Treino", "Treino/Corrida", "Vazio"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The table is emptied and refilled so every case starts from the same three groups.
        SqlDireto(folder, QStringLiteral("DELETE FROM frases"));
        Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Dieta", "Sal", "x"}, {"Vazio", "", ""}});
        Abre();
        mensagens.clear();
        // This answer is used only by cases that ask: an empty group is deleted without a
        // question, and a group with phrases only gets a message.
        mensagens.answer(c.resposta);
        Seleciona(QString::fromUtf8(c.grupo), QString::fromUtf8(c.frase));
        // The Delete key released in the tree.
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(Arvore(), &solta);
        EXPECT_EQ(Avisos(), c.avisos);
        EXPECT_EQ(Linhas(), c.linhas);
        EXPECT_EQ(Nos(), c.nos);
    }
}

TEST_F(ArvoreFrasesTest, APhraseWithOthersInItsGroupIsDeletedAndTheNoAnswerIsTheDefault)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Treino", "Natação", "NADE"}});
    Abre();
    mensagens.answer(mrYes);
    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
    Aciona("pMenuDeletar");
    // The second button, No, must be the default.
    EXPECT_EQ(mensagens.last().flags & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção!"));
    EXPECT_EQ(Linhas(), QStringList{"Treino|Natação|Laudo|NADE"});
    EXPECT_EQ(Nos(), (QStringList{"Treino", "Treino/Natação"}));
}

TEST_F(ArvoreFrasesTest, APhraseOfAnotherSuperGroupNeedsTheDataModulesYesAsWell)
{
    // Rows of super group Outro are inserted with SQL, so they have no text.
    SqlDireto(folder, QStringLiteral("INSERT INTO frases (Grupo, Mnemonico, SuperGrupo) VALUES ('Antigo', 'Velha', 'Outro'), "
                                     "('Antigo', 'Velha2', 'Outro')"));
    Abre();
    Seleciona(QStringLiteral("Antigo"), QStringLiteral("Velha"));
    mensagens.answer(mrYes); // the tree's question
    mensagens.answer(mrNo);  // the data module's
    Aciona("pMenuDeletar");
    // The first message is the tree's confirmation, the second the data module's question.
    EXPECT_EQ(Avisos().value(1), QStringLiteral("Deseja excluir esta frase?"));
    EXPECT_EQ(Nos(), (QStringList{"Antigo", "Antigo/Velha", "Antigo/Velha2"}));
    // The data module's No keeps both rows.
    EXPECT_EQ(Linhas().size(), 2);
}

// ---------------------------------------------------------------------------------------------
// Moving a phrase by dragging it onto another group

TEST_F(ArvoreFrasesTest, MovingTheOnlyPhraseOntoAnEmptyGroupSwapsThePlaceholders)
{
    Biblioteca({{"A", "P", "texto de P"}, {"B", "", ""}});
    Abre();
    Seleciona(QStringLiteral("A"), QStringLiteral("P"));
    ASSERT_TRUE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("B"))));
    // A keeps a placeholder and B's placeholder is taken over by P with its text.
    EXPECT_EQ(Linhas(), (QStringList{"A||Laudo|", "B|P|Laudo|texto de P"}));
    EXPECT_EQ(Nos(), (QStringList{"A", "B", "B/P"}));
}

TEST_F(ArvoreFrasesTest, MovingOntoAPhraseGoesToItsGroupAndADuplicateIsRefused)
{
    Biblioteca({{"A", "P", "1"}, {"A", "Q", "2"}, {"B", "R", "3"}, {"C", "P", "4"}});
    Abre();
    Arvore()->expandAll();
    Seleciona(QStringLiteral("A"), QStringLiteral("P"));
    ASSERT_TRUE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("B"), QStringLiteral("R"))));
    // The moved node is appended after R in B, while the stored rows stay in key order.
    EXPECT_EQ(Nos(), (QStringList{"A", "A/Q", "B", "B/R", "B/P", "C", "C/P"}));
    EXPECT_EQ(Linhas(), (QStringList{"A|Q|Laudo|2", "B|P|Laudo|1", "B|R|Laudo|3", "C|P|Laudo|4"}));
    EXPECT_TRUE(mensagens.records().isEmpty());

    Seleciona(QStringLiteral("B"), QStringLiteral("P"));
    ASSERT_TRUE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("C"))));
    // C already holds a phrase named P, so the move is refused with a message.
    EXPECT_EQ(Avisos(), QStringList{"Já existe uma Frase com o nome P no Grupo C"});
    // Dropped on its own group: only the message.
    mensagens.clear();
    Seleciona(QStringLiteral("B"), QStringLiteral("P"));
    // Dropping a phrase onto its own group finds its own row as the clash.
    ASSERT_TRUE(Solta(Arvore()->viewport(), PontoDe(QStringLiteral("B"))));
    EXPECT_EQ(Avisos(), QStringList{"Já existe uma Frase com o nome P no Grupo B"});
    EXPECT_EQ(Linhas(), (QStringList{"A|Q|Laudo|2", "B|P|Laudo|1", "B|R|Laudo|3", "C|P|Laudo|4"}));
}

// ---------------------------------------------------------------------------------------------
// The menu

TEST_F(ArvoreFrasesTest, TheMenuNamesTheSelectedNodeAndEnablesWhatItAllows)
{
    Biblioteca({{"Treino", "Corrida & cia", "x"}, {"Vazio", "", ""}});
    Abre();
    auto* popup = W<QMenu>("pPopupMenuArvore");
    // Nothing selected: the first node is.
    Arvore()->setCurrentItem(nullptr);
    form->AtualizaMenuArvore();
    EXPECT_EQ(Arvore()->currentItem(), No(QStringLiteral("Treino")));
    EXPECT_EQ(W<QAction>("pMenuCriarFrase")->text(), QStringLiteral("Criar nova &Frase para o Grupo Treino"));
    EXPECT_EQ(W<QAction>("pMenuDeletar")->text(), QStringLiteral("&Deletar Grupo Treino"));
    // Treino has phrases, so deleting it is disabled, and with a group selected there is nothing
    // to insert or view.
    EXPECT_FALSE(W<QAction>("pMenuDeletar")->isEnabled());
    EXPECT_FALSE(W<QAction>("pMenuInserirFrase")->isEnabled());
    EXPECT_FALSE(W<QAction>("pMenuObservarFrase")->isEnabled());

    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida & cia"));
    form->AtualizaMenuArvore();
    // The ampersand is doubled in captions so it shows as itself and not as an accelerator marker.
    EXPECT_EQ(W<QAction>("pMenuInserirFrase")->text(), QStringLiteral("Inserir Frase Corrida && cia no &Texto"));
    EXPECT_EQ(W<QAction>("pMenuObservarFrase")->text(), QStringLiteral("&Observar Conteúdo da Frase Corrida && cia"));
    EXPECT_EQ(W<QAction>("pMenuDeletar")->text(), QStringLiteral("&Deletar Frase Corrida && cia"));
    for (const char* a : {"pMenuInserirFrase", "pMenuObservarFrase", "pMenuDeletar", "pMenuRenomear", "pMenuCriarFrase"})
        EXPECT_TRUE(W<QAction>(a)->isEnabled()) << a;
    // The pop-up menu and the main menu carry the same items.
    EXPECT_EQ(popup->actions(), W<QMenu>("pMenuArvore")->actions());

    // Without opening a menu, the commands (and so their shortcuts) follow the selection.
    Seleciona(QStringLiteral("Vazio"));
    // Vazio has no phrases, so it may be deleted.
    EXPECT_TRUE(W<QAction>("pMenuDeletar")->isEnabled());
    EXPECT_FALSE(W<QAction>("pMenuObservarFrase")->isEnabled());
    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida & cia"));
    EXPECT_TRUE(W<QAction>("pMenuObservarFrase")->isEnabled());
    Seleciona(QStringLiteral("Vazio"));

    // With every node removed, only creating a group stays enabled.
    while (Arvore()->topLevelItemCount())
        delete Arvore()->topLevelItem(0);
    form->AtualizaMenuArvore();
    for (const char* a : {"pMenuInserirFrase", "pMenuObservarFrase", "pMenuDeletar", "pMenuRenomear", "pMenuCriarFrase"})
        EXPECT_FALSE(W<QAction>(a)->isEnabled()) << a;
    EXPECT_TRUE(W<QAction>("pMenuCriarGrupo")->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Two workstations

// Each workstation's tree shows the library as it was when it was built; the other one changes
// it meanwhile. What this one does then is decided on the rows as stored: nobody's rows are
// overwritten or deleted, and no key clash reaches the database error report.
TEST_F(ArvoreFrasesTest, AnotherWorkstationsChangesMeanwhileAreNeitherLostNorBroken)
{
    using Acao = std::function<void(ArvoreFrasesTest*)>;
    const auto seleciona = [](const char* grupo, const char* frase = "") {
        return [=](ArvoreFrasesTest* t) { t->Seleciona(QString::fromUtf8(grupo), QString::fromUtf8(frase)); };
    };
    const auto aciona = [](const char* acao) { return [=](ArvoreFrasesTest* t) { t->Aciona(acao); }; };
    const auto poe = [](const char* grupo, const char* frase) {
        return [=](ArvoreFrasesTest* t) {
            // A phrase name gets the text "dela"; a bare group gets none.
            t->outra->Adiciona(QString::fromUtf8(grupo), QString::fromUtf8(frase), *frase ? QStringLiteral("dela") : QString());
        };
    };
    // The other workstation's first phrase of an empty group takes over its placeholder.
    const auto assume = [](const char* grupo, const char* frase) {
        return [=](ArvoreFrasesTest* t) {
            // The group's placeholder row, found by an empty phrase name.
            ASSERT_TRUE(t->outra->Localiza(QString::fromUtf8(grupo), QString()));
            t->outra->frases.Edit();
            t->outra->frases.FieldByName(QStringLiteral("Mnemonico"))->SetAsString(QString::fromUtf8(frase));
            t->outra->frases.FieldByName(QStringLiteral("Texto"))->SetAsBytes(OutraEstacao::Rtf(QStringLiteral("dela")));
            t->outra->frases.Post();
        };
    };
    const struct
    {
        const char* caso;
        QList<std::array<const char*, 3>> antes; // rows before this workstation builds its tree
        Acao delaa;                              // the other workstation, afterwards
        QList<Acao> aqui;                        // then this one
        QStringList linhas;
        QStringList avisos;
    } casos[] = {
        {"a new group while the other made the next name", {{"Grupo1", "", ""}}, poe("Grupo2", ""),
         {aciona("pMenuCriarGrupo")}, {"Grupo1||Laudo|", "Grupo2||Laudo|", "Grupo3||Laudo|"}, {}},
        {"a new phrase in a group the other gave its first phrase", {{"G", "", ""}}, assume("G", "Frase1"),
         {seleciona("G"), aciona("pMenuCriarFrase")}, {"G|Frase1|Laudo|dela", "G|Frase2|Laudo|"}, {}},
        {"deleting a group the other gave a phrase", {{"G", "", ""}}, assume("G", "Dela"),
         {seleciona("G"), aciona("pMenuDeletar")}, {"G|Dela|Laudo|dela"}, {"O Grupo G possui Frases.\n"}},
        {"moving onto a group the other gave a phrase", {{"X", "P", "minha"}, {"Y", "", ""}}, assume("Y", "Q"),
         {seleciona("X", "P"), [](ArvoreFrasesTest* t) { EXPECT_TRUE(t->Solta(t->Arvore()->viewport(), t->PontoDe("Y"))); }},
         {"X||Laudo|", "Y|P|Laudo|minha", "Y|Q|Laudo|dela"}, {}},
        {"moving onto a group the other gave a phrase of the same name", {{"X", "P", "minha"}, {"Y", "Q", "x"}}, poe("Y", "P"),
         {seleciona("X", "P"), [](ArvoreFrasesTest* t) { EXPECT_TRUE(t->Solta(t->Arvore()->viewport(), t->PontoDe("Y"))); }},
         {"X|P|Laudo|minha", "Y|P|Laudo|dela", "Y|Q|Laudo|x"}, {"Já existe uma Frase com o nome P no Grupo Y"}},
        {"deleting what was the group's only phrase when the other added one", {{"G", "P", "minha"}}, poe("G", "Q"),
         {seleciona("G", "P"), [](ArvoreFrasesTest* t) { t->mensagens.answer(mrYes); t->Aciona("pMenuDeletar"); }},
         {"G|Q|Laudo|dela"}, {}},
        {"renaming a group the other added to", {{"G", "P", "minha"}}, poe("G", "Q"),
         {[](ArvoreFrasesTest* t) { t->Renomeia("G", {}, "S"); }}, {"S|P|Laudo|minha", "S|Q|Laudo|dela"}, {}},
        {"renaming a group to a name the other took", {{"G", "P", "minha"}}, poe("S", ""),
         {[](ArvoreFrasesTest* t) { t->Renomeia("G", {}, "S"); }}, {"G|P|Laudo|minha", "S||Laudo|"},
         {"Já existe um Grupo de Frases com o nome S"}},
        {"renaming a phrase to a name the other took", {{"G", "P", "minha"}}, poe("G", "Q"),
         {[](ArvoreFrasesTest* t) { t->Renomeia("G", "P", "Q"); }}, {"G|P|Laudo|minha", "G|Q|Laudo|dela"},
         {"Já existe uma Frase com o nome Q neste Grupo de Frases."}},
        {"renaming a phrase the other deleted",
         {{"G", "P", "minha"}, {"G", "R", "x"}},
         [](ArvoreFrasesTest* t) {
             ASSERT_TRUE(t->outra->Localiza("G", "P"));
             t->outra->frases.Delete();
         },
         {[](ArvoreFrasesTest* t) { t->Renomeia("G", "P", "Nova"); }}, {"G|R|Laudo|x"}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The form is dropped so each case builds its tree from the rows seeded just below.
        form.reset();
        SqlDireto(folder, QStringLiteral("DELETE FROM frases"));
        for (const auto& l : c.antes)
            outra->Adiciona(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]));
        Abre();
        // Expanded so phrase nodes have visible rectangles for PontoDe.
        Arvore()->expandAll();
        // The other workstation acts only after this tree is built, so the tree is stale for what
        // follows.
        c.delaa(this);
        mensagens.clear();
        for (const Acao& acao : c.aqui)
            acao(this);
        EXPECT_EQ(Linhas(), c.linhas);
        QStringList avisos = Avisos();
        // Only the phrase deletion case asks this confirmation; it is removed so all cases compare
        // like for like.
        avisos.removeAll(QStringLiteral("A Frase P está prestes a ser Excluída.\nUma vez Excluída, não poderá mais ser utilizada.\n"
                                        "Confirma a Exclusão da Frase P ?"));
        EXPECT_EQ(avisos, c.avisos);
        // Whatever the outcome, the phrases dataset must end back in browse state.
        EXPECT_EQ(a->dm->pTableFrases->State(), TDataSetState::dsBrowse);
    }
}

// A library that another workstation keeps locked is only busy: this one says so, changes
// nothing, and can do it once the lock is gone.
TEST_F(ArvoreFrasesTest, ALockedLibraryIsToldAsBusyAndTheChangeCanBeRepeated)
{
    Abre();
    // A 100 ms busy timeout makes the attempt under the lock give up quickly.
    a->dm->pDatabaseKelvano->SetBusyTimeout(100);
    {
        // The lock is held only inside this block, so the second attempt below runs without it.
        TravaDireta trava(folder, "BEGIN IMMEDIATE");
        Aciona("pMenuCriarGrupo");
    }
    EXPECT_EQ(Nos(), QStringList{"Grupo1"});
    EXPECT_EQ(Linhas(), QStringList{"Grupo1||Laudo|"});
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("A base de dados está sendo usada por outra estação de trabalho")))
        << mensagens.last().text.toStdString();
    EXPECT_EQ(a->dm->pTableFrases->State(), TDataSetState::dsBrowse);
    // The same command, repeated after the lock is gone, now succeeds.
    Aciona("pMenuCriarGrupo");
    EXPECT_EQ(Nos(), (QStringList{"Grupo1", "Grupo2"}));
    EXPECT_EQ(Linhas(), (QStringList{"Grupo1||Laudo|", "Grupo2||Laudo|"}));
}

// ---------------------------------------------------------------------------------------------
// The phrase editor

TEST_F(ArvoreFrasesTest, ObservingAPhraseOpensItsEditorOnItsRow)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}, {"Treino", "Natação", "NADE"}});
    Abre();
    const struct
    {
        const char* caso;
        const char* botao;
        QString gravado;
    } casos[] = {
        {"Cancelar", "pBotaoCancelar", QStringLiteral("NADE")},
        {"Ok", "pBotaoOk", QStringLiteral("NADE mais")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The handler plays the dialog: it types into the phrase, clicks the button and returns
        // the dialog's result.
        mensagens.answer([&](const MessageRecord& r) {
            EXPECT_EQ(r.dialogName, QStringLiteral("pFrmFraseLaudo"));
            EXPECT_EQ(r.caption, QStringLiteral("Frase: Natação      Grupo: Treino"));
            EXPECT_EQ(r.dialog, pFrmFraseLaudo);
            r.dialog->show();
            auto* texto = r.dialog->findChild<QTextEdit*>(QStringLiteral("pDBRichEditFrase"));
            EXPECT_EQ(texto->toPlainText(), QStringLiteral("NADE"));
            texto->moveCursor(QTextCursor::End);
            QTest::keyClicks(texto, " mais");
            r.dialog->findChild<QAbstractButton*>(QString::fromLatin1(c.botao))->click();
            return r.dialog->result();
        });
        Seleciona(QStringLiteral("Treino"), QStringLiteral("Natação"));
        Aciona("pMenuObservarFrase");
        // The editor is gone once it closes, and only Ok keeps the text typed into it.
        EXPECT_EQ(pFrmFraseLaudo, nullptr);
        EXPECT_TRUE(Linhas().contains("Treino|Natação|Laudo|" + c.gravado));
        EXPECT_EQ(a->dm->pTableFrases->State(), TDataSetState::dsBrowse);
    }
    // A double click on a phrase opens it too; on a group nothing opens.
    mensagens.clear();
    // Double-clicking a group opens nothing, even after queued events run.
    emit Arvore()->itemDoubleClicked(No(QStringLiteral("Treino")), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens.records().isEmpty());
    Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
    emit Arvore()->itemDoubleClicked(No(QStringLiteral("Treino"), QStringLiteral("Corrida")), 0);
    EXPECT_TRUE(mensagens.records().isEmpty()); // once the double click is over
    QCoreApplication::processEvents();
    // The editor opens once the queued events run, for the phrase that was double-clicked.
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Frase: Corrida      Grupo: Treino"));
}

// The keys shown beside the commands work in either language: no menu title of the window takes them.
TEST_F(ArvoreFrasesTest, AltOOpensAndAltNRenamesTheSelectedPhraseInEitherLanguage)
{
    Biblioteca({{"Treino", "Corrida", "CORRA"}});
    Abre();
    Arvore()->expandAll();
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma ? "en" : "pt");
        a->dm->pIvDictionary->SetActiveLanguage(idioma);
        Seleciona(QStringLiteral("Treino"), QStringLiteral("Corrida"));
        Arvore()->setFocus();
        mensagens.clear();
        // Alt+O goes to the view command's shortcut, not to any menu title of the window.
        QTest::keyClick(Arvore(), Qt::Key_O, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pFrmFraseLaudo"));
        QTest::keyClick(Arvore(), Qt::Key_N, Qt::AltModifier);
        QLineEdit* editor = nullptr;
        // The last visible editor is taken, since hidden editors may remain from the earlier
        // language.
        for (QLineEdit* e : Arvore()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Corrida"));
        // Escape cancels the edit, so the next language finds the phrase under its old name.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // English is left on only for the loop; Portuguese is put back for the rest.
    a->dm->pIvDictionary->SetActiveLanguage(0);
}

} // namespace
