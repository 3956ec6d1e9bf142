// The classification grid: the interval grammar and its limits, the checks of an interval
// against its neighbours in their order, classification, the keystroke rules, and the
// validation that keeps the user in a cell whose interval is refused.
#include "GridClassificacao.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The grid is expected to have two columns and seven rows, with row 0 holding the column titles
// and Erro starting at code 0.
TEST(GridClassificacao, LayoutAndTitles)
{
    TGridClassificacao g;
    EXPECT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.rowCount(), 7);
    EXPECT_EQ(g.PegarCells(0, 0), QStringLiteral("Classificação"));
    EXPECT_EQ(g.PegarCells(1, 0), QStringLiteral("Intervalo"));
    EXPECT_EQ(g.size(), QSize(206, 137));
    EXPECT_EQ(g.Erro->Codigo, 0);
    g.AjustarTituloCol(1, QStringLiteral("Graus"));
    // There are only two columns, so column 2 does not exist: setting its title must leave nothing
    // to read back, and PegarTituloCol(2) returns an empty string.
    g.AjustarTituloCol(2, QStringLiteral("nada"));
    EXPECT_EQ(g.TituloCol_1(), QStringLiteral("Graus"));
    EXPECT_EQ(g.PegarCells(1, 0), QStringLiteral("Graus"));
    EXPECT_EQ(g.PegarTituloCol(2), QString());
    // Titles and names are never checked.
    g.AjustarCells(1, 0, QStringLiteral("30 - 20"));
    EXPECT_EQ(g.PegarCells(1, 0), QStringLiteral("30 - 20"));
    g.AjustarCells(0, 3, QStringLiteral("30 - 20"));
    EXPECT_EQ(g.Erro->Codigo, 0);
    EXPECT_EQ(g.Erro->Mensagem, QStringLiteral("Sem Erro"));
    EXPECT_EQ(g.PegarCells(0, 3), QStringLiteral("30 - 20"));

    // Each of the four font styles must read back exactly as it was set.
    for (int e : {efNormal, efNegrito, efItalico, efNegritoEItalico}) {
        g.AjustarFfsLinhaSel_EstiloFonte(e);
        EXPECT_EQ(g.PegarFfsLinhaSel_EstiloFonte(), e);
    }
    // The last pass of the loop left efNegritoEItalico, so that is the value the out-of-range 7
    // must leave in place.
    g.AjustarFfsLinhaSel_EstiloFonte(7);
    EXPECT_EQ(g.PegarFfsLinhaSel_EstiloFonte(), efNegritoEItalico) << "other values are ignored";
}

TEST(GridClassificacao, IntervalTextsGiveTheirLimits)
{
    struct Caso
    {
        const char* texto;
        int inferior, superior;
    };
    // An open side takes INT_MIN or INT_MAX, and strict operators shift the limit by one: "< 20"
    // has upper limit 19 and "> 56" has lower limit 57. Unreadable text gives both extremes, and
    // "> 2147483647" is expected to stop at INT_MAX rather than go one past it.
    const Caso casos[] = {
        {"<= 20", INT_MIN, 20}, {"< 20", INT_MIN, 19},   {">= 56", 56, INT_MAX},   {"> 56", 57, INT_MAX},
        {"20 - 29", 20, 29},    {"35", 35, 35},          {"<=20", INT_MIN, 20},    {" 7 -9 ", 7, 9},
        {"abc", INT_MIN, INT_MAX}, {"20 -", 20, INT_MAX}, {"> 2147483647", INT_MAX, INT_MAX},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TGridClassificacao::PegarLimiteInferior(QString::fromLatin1(c.texto)), c.inferior);
        EXPECT_EQ(TGridClassificacao::PegarLimiteSuperior(QString::fromLatin1(c.texto)), c.superior);
    }
}

// Each interval must hold its own limits in order, lie above the interval of the row above and
// below the one of the row below; the last failing check is the one reported.
TEST(GridClassificacao, EveryCheckOfAnIntervalInItsOrder)
{
    // nome labels the trace, antes holds the texts set into rows 1 onward, linha is the row
    // edited, texto is the new interval, and codigo is the Erro code expected (0 means accepted).
    struct Caso
    {
        const char* nome;
        QStringList antes; // rows 1.. set first
        int linha;
        const char* texto;
        int codigo;
    };
    // These ranges are (INT_MIN..20), (21..30) and (31..INT_MAX): each row begins one above the
    // end of the row before it.
    const QStringList tres{"<= 20", "21 - 30", "> 30"};
    // Codes: 1 is own limits reversed, 2 is overlap with the row above, 3 is an empty row above, 4
    // is overlap with the row below, and 5 is a text longer than ten characters. For example, "30
    // - 26" between 21-24 and 25-30 fails check 1 and check 4, and only 4 is reported. "1000 -
    // 2000" is eleven characters, one more than "100 - 2000".
    const Caso casos[] = {
        {"three coherent rows", {}, 0, "", 0},
        {"limits the wrong way round", {}, 1, "30 - 20", 1},
        {"overlaps the row above", tres, 2, "20 - 30", 2},
        {"touches the row above", {"<= 20"}, 2, "20", 2},
        {"row above empty", {}, 2, "21 - 30", 3},
        {"the row above's check wins over the own", {}, 2, "40 - 10", 3},
        {"overlaps the row below", {"<= 20", "21 - 30"}, 1, "<= 25", 4},
        {"an empty row below is no error", {}, 1, "<= 25", 0},
        {"the row below's check is the last", {"<= 20", "21 - 24", "25 - 30"}, 2, "30 - 26", 4},
        {"longer than its slot", {}, 1, "1000 - 2000", 5},
        {"a slot's length is allowed", {}, 1, "100 - 2000", 0},
        {"an empty interval is always accepted", tres, 2, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TGridClassificacao g;
        // A case with linha 0 only loads the three coherent rows and checks that each is accepted.
        const QStringList antes = c.linha == 0 ? tres : c.antes;
        for (int i = 0; i < antes.size(); ++i) {
            g.AjustarCells(1, i + 1, antes[i]);
            // ASSERT stops the case if a setup row is refused, so the edit is never tried on the
            // wrong starting state.
            ASSERT_EQ(g.Erro->Codigo, 0) << antes[i].toStdString();
        }
        if (c.linha == 0)
            continue;
        // The text and limits from before the edit are captured so that a refusal can be shown to
        // leave both untouched. The (0,0) pair is never compared when the row had no limits,
        // because depois must then be null as well.
        const QString anterior = g.PegarCells(1, c.linha);
        const TLimites* limites = g.Limites(c.linha);
        const std::pair<int, int> antigos = limites ? std::make_pair(limites->Inferior, limites->Superior) : std::make_pair(0, 0);
        g.AjustarCells(1, c.linha, QString::fromLatin1(c.texto));
        EXPECT_EQ(g.Erro->Codigo, c.codigo);
        if (c.codigo == 0) {
            EXPECT_EQ(g.PegarCells(1, c.linha), QString::fromLatin1(c.texto));
            // After an accepted edit Erro->Linha is -1, and a row has limits exactly when its text
            // is not empty.
            EXPECT_EQ(g.Erro->Linha, -1);
            EXPECT_EQ(g.Limites(c.linha) == nullptr, *c.texto == 0);
            continue;
        }
        // A refusal points Erro at column 1 and at the edited row.
        EXPECT_EQ(g.Erro->Coluna, 1);
        EXPECT_EQ(g.Erro->Linha, c.linha);
        EXPECT_FALSE(g.Erro->Mensagem.isEmpty());
        // The cell keeps its text and limits.
        EXPECT_EQ(g.PegarCells(1, c.linha), anterior);
        const TLimites* depois = g.Limites(c.linha);
        ASSERT_EQ(depois != nullptr, limites != nullptr);
        if (depois) {
            EXPECT_EQ(std::make_pair(depois->Inferior, depois->Superior), antigos);
        }
    }
}

TEST(GridClassificacao, AValueIsClassifiedByTheRowThatHoldsIt)
{
    TGridClassificacao g;
    for (int i = 0; i < 3; ++i)
        g.AjustarCells(1, i + 1, QStringList{"<= 20", "21 - 30", "> 30"}[i]);
    // Data rows start at 1. So -100 and 20 fall in "<= 20" (row 1), 25 falls in 21..30 (row 2) and
    // 31 falls in 31..INT_MAX (row 3).
    EXPECT_EQ(g.ClassificarValor(-100), 1);
    EXPECT_EQ(g.ClassificarValor(20), 1);
    EXPECT_EQ(g.ClassificarValor(25), 2);
    EXPECT_EQ(g.ClassificarValor(31), 3);
    // Rows without limits are skipped; a value in no interval is none.
    TGridClassificacao h;
    h.AjustarCells(1, 1, QStringLiteral("10 - 20"));
    h.AjustarCells(1, 2, QStringLiteral("30 - 40"));
    // 25 lies in the gap between 10..20 and 30..40, and 9 lies below both, so neither is
    // classified.
    EXPECT_EQ(h.ClassificarValor(25), -1);
    EXPECT_EQ(h.ClassificarValor(9), -1);
    EXPECT_EQ(h.ClassificarValor(30), 2);

    g.AjustarCells(0, 1, QStringLiteral("Fraco"));
    // Clearing column 1 drops its intervals and their limits. The names in column 0 and the title
    // row stay.
    g.LimparGrid(1);
    EXPECT_EQ(g.ClassificarValor(25), -1) << "the limits go with the intervals";
    EXPECT_EQ(g.PegarCells(0, 1), QStringLiteral("Fraco"));
    EXPECT_EQ(g.PegarCells(1, 0), QStringLiteral("Intervalo"));
    // Both -1 and 2 are expected to clear the data rows of both columns while keeping the title
    // row.
    for (int coluna : {-1, 2}) {
        g.AjustarCells(0, 1, QStringLiteral("Fraco"));
        g.AjustarCells(1, 1, QStringLiteral("5"));
        g.LimparGrid(coluna);
        EXPECT_EQ(g.PegarCells(0, 1), QString());
        EXPECT_EQ(g.PegarCells(1, 1), QString());
        EXPECT_EQ(g.PegarCells(0, 0), QStringLiteral("Classificação"));
        EXPECT_EQ(g.ClassificarValor(5), -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

class GridEditado : public ::testing::Test
{
protected:
    // The grid shares a visible window with a second line edit so that focus has somewhere to go.
    // The window must be exposed and active before focus and key events reach its widgets.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&janela);
        grade = new TGridClassificacao(&janela);
        outro = new QLineEdit(&janela);
        layout->addWidget(grade);
        layout->addWidget(outro);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::setActiveWindow(&janela);
        // The handlers record each error code, each validated cell as "text@column,row", and each
        // key the grid passes on.
        grade->OnErroNosLimites = [this](TErro* e) { erros << e->Codigo; };
        grade->OnCelulaValidada = [this](const QString& t, int c, int r) { validadas << QStringLiteral("%1@%2,%3").arg(t).arg(c).arg(r); };
        grade->OnKeyDown = [this](QObject*, int& k, Qt::KeyboardModifiers) { teclas << k; };
    }
    QLineEdit* editar(int coluna, int linha)
    {
        grade->setFocus();
        // setCurrentCell takes (row, column), the reverse of the grid's own (column, row) calls.
        // Processing events lets the editor open before Editor() is read.
        grade->setCurrentCell(linha, coluna);
        QApplication::processEvents();
        QLineEdit* e = grade->Editor();
        EXPECT_TRUE(e) << "no editor on the cell";
        if (e)
            e->setFocus();
        return e;
    }
    // Types the text key by key into a fresh cell of column 1.
    QString digita(const char* texto, int linha = 1)
    {
        QLineEdit* e = editar(1, linha);
        if (!e)
            return {};
        // The editor is cleared so that text left from an earlier case does not prefix the
        // keystrokes.
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(texto));
        return e->text();
    }
    void tecla(Qt::Key k)
    {
        // Keys go to the open editor when there is one, and otherwise to the grid itself.
        QTest::keyClick(grade->Editor() ? static_cast<QWidget*>(grade->Editor()) : grade, k);
        QApplication::processEvents();
    }

    QList<int> erros;
    QStringList validadas;
    QList<int> teclas;
    // After the lists: the window's controls report into them while it is destroyed.
    QWidget janela;
    TGridClassificacao* grade = nullptr;
    QLineEdit* outro = nullptr;
};

TEST_F(GridEditado, TypingKeepsToTheIntervalGrammar)
{
    struct Caso
    {
        const char* teclas;
        const char* texto;
    };
    // Typing '-' after digits inserts the blanks around it: "20-29" becomes "20 - 29". Those
    // blanks count toward the ten-character limit, so "123456 - 7" fills it exactly.
    const Caso casos[] = {
        {"<5", "< 5"},
        {"<=5", "<= 5"},
        {">=56", ">= 56"},
        {"20-29", "20 - 29"},
        {"20 -29", "20 - 29"},
        {"35", "35"},
        {"5=", "5"},        // '=' only right after a leading '<' or '>'
        {"<==5", "<= 5"},   // one '=' only
        {"<5>", "< 5"},     // a second operator
        {"5<", "5"},        // '<' only at the start
        {"20-2-9", "20 - 29"},
        {"-5", "5"},        // '-' not at the start
        {"a1b2", "12"},     // letters are refused
        {" 5", "5"},        // a blank only between an operator and a digit
        {"12345678901234", "1234567890"}, // no more than the slot holds
        {"123456-7", "123456 - 7"},
        {"1234567-8", "1234567 -"},       // nor with the blank an operator brings
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        EXPECT_EQ(digita(c.teclas), QString::fromLatin1(c.texto));
    }
}

TEST_F(GridEditado, DeletingTakesGroupsWhole)
{
    struct Caso
    {
        const char* nome;
        const char* texto;
        int cursor;
        Qt::Key tecla;
        const char* fica;
    };
    // cursor is the index the caret sits before. In "20 - 29" at 3, Backspace removes the blank at
    // index 2 and leaves "20- 29". At 2, Delete removes " - " and leaves "2029".
    const Caso casos[] = {
        {"Backspace after '20 ' takes the blank only", "20 - 29", 3, Qt::Key_Backspace, "20- 29"},
        {"Backspace after ' - ' takes it whole", "20 - ", 5, Qt::Key_Backspace, "20"},
        {"Backspace after '<= ' takes it whole", "<= 5", 3, Qt::Key_Backspace, "5"},
        {"Backspace before a blank is refused", "20 - 29", 2, Qt::Key_Backspace, "20 - 29"},
        {"Backspace before '=' is refused", "<= 5", 1, Qt::Key_Backspace, "<= 5"},
        {"Backspace of a digit", "25", 2, Qt::Key_Backspace, "2"},
        {"Delete before ' - ' takes it whole when the rest is a number", "20 - 29", 2, Qt::Key_Delete, "2029"},
        {"Delete after a blank is refused", "< 5", 2, Qt::Key_Delete, "< 5"},
        {"Delete of '<= ' at the start", "<= 5", 0, Qt::Key_Delete, "5"},
        {"Delete of a digit", "25", 0, Qt::Key_Delete, "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QLineEdit* e = editar(1, 1);
        ASSERT_TRUE(e);
        e->setText(QString::fromLatin1(c.texto));
        e->setCursorPosition(c.cursor);
        QTest::keyClick(e, c.tecla);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
        // The editor is emptied so the next case starts from blank text.
        e->setText(QString());
    }
}

TEST_F(GridEditado, ARefusedIntervalKeepsTheUserInItsCell)
{
    grade->AjustarCells(1, 1, QStringLiteral("<= 20"));
    QLineEdit* e = editar(1, 2);
    ASSERT_TRUE(e);
    // This is stored as "20 - 30". Its lower limit of 20 is not above row 1's upper limit of 20,
    // so every attempt to leave must raise code 2.
    QTest::keyClicks(e, QStringLiteral("20-30")); // overlaps the row above
    EXPECT_TRUE(grade->CelulaModificada());

    // Tab, Return, Down, a click on row 4 and moving focus to the other widget must each leave the
    // current cell at row 2, column 1.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->currentRow(), 2);
    EXPECT_EQ(grade->currentColumn(), 1);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Down);
    EXPECT_EQ(grade->currentRow(), 2);
    const QRect outraCelula = grade->visualItemRect(grade->item(4, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, outraCelula.center());
    EXPECT_EQ(grade->currentRow(), 2);
    outro->setFocus();
    QApplication::processEvents();
    // Events are processed a second time so that any work queued during the first pass also runs
    // before the check.
    QApplication::processEvents();
    EXPECT_EQ(grade->currentRow(), 2);
    ASSERT_TRUE(grade->Editor());
    EXPECT_TRUE(grade->Editor()->hasFocus()) << "the focus comes back to the cell";
    EXPECT_EQ(grade->Editor()->text(), QStringLiteral("20 - 30"));
    // Each attempt to leave adds one error, all of them overlaps. Nothing is validated, and the
    // cell keeps neither the text nor the limits while it is refused.
    EXPECT_GE(erros.size(), 4);
    for (int codigo : erros)
        EXPECT_EQ(codigo, 2);
    EXPECT_TRUE(validadas.isEmpty());
    EXPECT_EQ(grade->PegarCells(1, 2), QString());
    EXPECT_EQ(grade->Limites(2), nullptr);

    // Put right, the interval is taken and the cell can be left.
    e = grade->Editor();
    // Selecting index 1 covers the '0' of "20", so typing '1' replaces it and gives "21 - 30".
    e->setSelection(1, 1);
    QTest::keyClick(e, Qt::Key_1);
    EXPECT_EQ(e->text(), QStringLiteral("21 - 30"));
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(grade->CelulaModificada());
    EXPECT_EQ(validadas, QStringList{"21 - 30@1,2"});
    EXPECT_EQ(grade->PegarCells(1, 2), QStringLiteral("21 - 30"));
    ASSERT_TRUE(grade->Limites(2));
    EXPECT_EQ(grade->Limites(2)->Inferior, 21);
    // Once the interval is accepted, Tab really moves the current cell away from row 2, column 1.
    EXPECT_NE(std::make_pair(grade->currentRow(), grade->currentColumn()), std::make_pair(2, 1));
}

TEST_F(GridEditado, TheUsersKeyHandlerSeesTheKeysTheGridTakes)
{
    QLineEdit* e = editar(1, 1);
    ASSERT_TRUE(e);
    e->setText(QStringLiteral("< 5"));
    e->setCursorPosition(2);
    teclas.clear();
    // A key the grid refuses never reaches the user's handler.
    QTest::keyClick(e, Qt::Key_Delete); // refused: after a blank
    EXPECT_TRUE(teclas.isEmpty());
    e->setCursorPosition(3);
    QTest::keyClick(e, Qt::Key_Left);
    EXPECT_EQ(teclas, QList<int>{Qt::Key_Left});
    // The handler may drop a key.
    grade->OnKeyDown = [](QObject*, int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_9)
            k = 0;
    };
    e->setText(QString());
    QTest::keyClicks(e, QStringLiteral("1929"));
    EXPECT_EQ(e->text(), QStringLiteral("12"));
}

} // namespace
