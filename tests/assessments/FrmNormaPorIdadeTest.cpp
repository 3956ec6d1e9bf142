// The muscular-resistance and sit-and-reach forms on an open evaluation: their grids for the
// person's sex, the classes and tags of the stored results, typing and leaving an edit, and the
// ways out (OK posts, Cancel puts the stored values and the evaluation's flag back, the comments
// button asks), with the rows read back from the file.
#include "AvaliacaoFixture.h"
#include "DBEdit.h"
#include "FrmFlexibilidadeSA.h"
#include "FrmResistencia.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of a colour and the contrast ratio of two (WCAG 2.x).
double Luminancia(QRgb cor)
{
    double l = 0;
    const std::pair<int, double> canais[] = {{qRed(cor), 0.2126}, {qGreen(cor), 0.7152}, {qBlue(cor), 0.0722}};
    for (const auto& [valor, peso] : canais) {
        const double s = valor / 255.0;
        l += peso * (s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
    }
    return l;
}

double RazaoDeContraste(QRgb a, QRgb b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The classified cell of a grid as drawn: the contrast of its text (its pixel farthest from the
// background) with its background (its commonest pixel).
double ContrasteDaCelulaClassificada(QTableWidget* grade)
{
    const QImage imagem = grade->grab().toImage();
    // Inside the cell's grid lines.
    const QRect celula = grade->visualItemRect(grade->currentItem()).translated(grade->viewport()->pos()).adjusted(1, 1, -2, -2);
    QHash<QRgb, int> vezes;
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x)
            ++vezes[imagem.pixel(x, y)];
    QRgb fundo = 0;
    for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
        if (it.value() > vezes.value(fundo))
            fundo = it.key();
    double maior = 1;
    for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
        maior = std::max(maior, RazaoDeContraste(it.key(), fundo));
    return maior;
}

class FrmNormaPorIdadeTest : public AvaliacaoFixture
{
protected:
    void SetUp() override
    {
        AvaliacaoFixture::SetUp();
        pessoa(1, QStringLiteral("2000-03-01"), QStringLiteral("Masculino"));
        pessoa(2, QStringLiteral("1980-01-01"), QStringLiteral("Feminino"));
        pessoa(3, QStringLiteral("1954-01-01"), QStringLiteral("Male"));
        exame(1, 1, QStringLiteral("2025-06-01")); // 25 years old
        exame(2, 2, QStringLiteral("2025-06-01")); // 45
        exame(3, 3, QStringLiteral("2024-06-01")); // 70
        exame(4, 1, QStringLiteral("2025-07-01"));
        sql(QStringLiteral("INSERT INTO Resistencia (NumeroExame, Apoio, Abdominal) VALUES (1, 29, NULL), (2, 30, 20), (3, 4, 23);"
                           "INSERT INTO FlexibilidadeSA (NumeroExame, AlcanceMax) VALUES (1, 33), (2, 30), (3, 33);"));
    }
    // Types into an edit of a shown form as the user does: focus, select all, keys.
    static void digita(QWidget* form, TDBEdit* edicao, const char* texto)
    {
        QApplication::setActiveWindow(form);
        edicao->setFocus(Qt::TabFocusReason);
        edicao->selectAll();
        QTest::keyClicks(edicao, QString::fromLatin1(texto));
    }
    QString apoioGravado(int exame) { return valor(QStringLiteral("SELECT Apoio FROM Resistencia WHERE NumeroExame = %1").arg(exame)); }
};

TEST_F(FrmNormaPorIdadeTest, TheStoredResultsAreClassifiedInTheGridOfTheSex)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.ClassificaResistencia();
    EXPECT_EQ(form.pLabelTabelaApoio->text(), QStringLiteral("Apoio de frente sobre o solo para homens"));
    EXPECT_EQ(form.pLabelTabelaAbdominal->text(), QStringLiteral("Abdominal para homens"));
    EXPECT_EQ(form.pLabelAvaliacaoApoio->text(), QStringLiteral("Bom"));
    EXPECT_EQ(form.TagApoio, 924);
    EXPECT_EQ(form.pGridApoio->currentRow(), 4);
    EXPECT_EQ(form.pGridApoio->currentColumn(), 2);
    ASSERT_EQ(form.pGridApoio->selectedItems().size(), 1);
    EXPECT_EQ(form.pGridApoio->selectedItems().first()->text(), QStringLiteral("29 - 35"));
    // No sit-ups: nothing classified and no cell shown.
    EXPECT_EQ(form.pLabelAvaliacaoAbdominal->text(), QStringLiteral("Não classificado"));
    EXPECT_EQ(form.TagAbdominal, -9);
    EXPECT_TRUE(form.pGridAbdominal->selectedItems().isEmpty());
    // The layout of both grids.
    for (QTableWidget* g : {form.pGridApoio, form.pGridAbdominal}) {
        EXPECT_EQ(g->columnCount(), 7);
        EXPECT_EQ(g->rowCount(), 6);
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Idade"));
        EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("15 - 19"));
        EXPECT_EQ(g->item(5, 0)->text(), QStringLiteral("Excelente"));
    }
    EXPECT_EQ(form.pGridAbdominal->item(1, 1)->text(), QStringLiteral("<= 32"));
}

TEST_F(FrmNormaPorIdadeTest, ChangingTheSexRewritesTheTablesTheSameSexLeavesThem)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.ClassificaResistencia();
    EXPECT_EQ(form.pGridApoio->item(1, 1)->text(), QStringLiteral("<= 17"));
    abre(2, 2); // a woman of 45: 30 push-ups, 20 sit-ups
    form.ClassificaResistencia();
    EXPECT_EQ(form.SexoTabelas, QStringLiteral("Feminino"));
    EXPECT_EQ(form.pLabelTabelaApoio->text(), QStringLiteral("Apoio de frente sobre o solo para mulheres"));
    EXPECT_EQ(form.pGridApoio->item(1, 1)->text(), QStringLiteral("<= 11"));
    EXPECT_EQ(form.pLabelAvaliacaoApoio->text(), QStringLiteral("Excelente"));
    EXPECT_EQ(form.TagApoio, 945);
    EXPECT_EQ(form.pLabelAvaliacaoAbdominal->text(), QStringLiteral("Bom"));
    EXPECT_EQ(form.TagAbdominal, 944);
    // The same sex again only classifies.
    form.pGridApoio->item(1, 1)->setText(QStringLiteral("marca"));
    form.ClassificaResistencia();
    EXPECT_EQ(form.pGridApoio->item(1, 1)->text(), QStringLiteral("marca"));
    abre(3, 3); // "Male" is a man: 4 push-ups at 70 are "Fraco"
    form.ClassificaResistencia();
    EXPECT_EQ(form.pGridApoio->item(1, 1)->text(), QStringLiteral("<= 17"));
    EXPECT_EQ(form.TagApoio, 961);
    EXPECT_EQ(form.TagAbdominal, 965);
}

TEST_F(FrmNormaPorIdadeTest, OkAfterTypingPostsTheValueAndLeavingTheEditClassifiesIt)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.ClassificaResistencia();
    dm->AvaliacaoAlterada = false;
    form.show();
    EXPECT_TRUE(form.pDBEditRepApoio->hasFocus() || QApplication::focusWidget() == nullptr);
    digita(&form, form.pDBEditRepApoio, "36");
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_TRUE(form.bAlterado);
    // Enter goes on to the next edit, and leaving classifies what was typed.
    QTest::keyClick(form.pDBEditRepApoio, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.pDBEditRepAbdominal->hasFocus());
    EXPECT_EQ(form.pLabelAvaliacaoApoio->text(), QStringLiteral("Excelente"));
    EXPECT_EQ(form.TagApoio, 925);
    // The field holds at most 100: the value refused is told, nothing is stored and the form
    // stays open for the user to correct it.
    QTest::keyClicks(form.pDBEditRepAbdominal, "200");
    mensagens.clear();
    form.pBotaoOk->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Apoio FROM Resistencia WHERE NumeroExame = 1")), QStringLiteral("29"));
    form.pDBEditRepAbdominal->selectAll();
    QTest::keyClicks(form.pDBEditRepAbdominal, "40");
    form.pBotaoOk->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(apoioGravado(1), QStringLiteral("36"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Abdominal FROM Resistencia WHERE NumeroExame = 1")), QStringLiteral("40"));
    EXPECT_EQ(form.pLabelAvaliacaoAbdominal->text(), QStringLiteral("Bom"));
    EXPECT_EQ(form.TagAbdominal, 924);
    EXPECT_FALSE(form.bAlterado);
}

TEST_F(FrmNormaPorIdadeTest, CancelPutsBackTheStoredValueItsClassAndTheFlag)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.ClassificaResistencia();
    for (bool antes : {false, true}) {
        SCOPED_TRACE(antes);
        dm->AvaliacaoAlterada = antes;
        form.show();
        digita(&form, form.pDBEditRepApoio, "12");
        form.pDBEditRepAbdominal->setFocus(); // leaving classifies the typed 12
        EXPECT_EQ(form.TagApoio, 921);
        EXPECT_TRUE(dm->AvaliacaoAlterada);
        form.pBotaoCancelar->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(dm->pTableResistencia->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(dm->pTableResistencia->FieldByName(QStringLiteral("Apoio"))->AsInteger(), 29);
        EXPECT_EQ(apoioGravado(1), QStringLiteral("29"));
        EXPECT_EQ(form.pDBEditRepApoio->text(), QStringLiteral("29"));
        EXPECT_EQ(form.pLabelAvaliacaoApoio->text(), QStringLiteral("Bom"));
        EXPECT_EQ(form.TagApoio, 924);
        EXPECT_EQ(dm->AvaliacaoAlterada, antes);
    }
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmNormaPorIdadeTest, TheCommentsButtonAsksAboutPendingChanges)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.ClassificaResistencia();
    dm->AvaliacaoAlterada = false;
    form.show();
    digita(&form, form.pDBEditRepApoio, "20");
    // Cancel in the question: the form stays open with what was typed.
    mensagens.answer(mrCancel);
    form.Button3->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Alterações pendentes! Deseja salvá-las?"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.last().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pDBEditRepApoio->text(), QStringLiteral("20"));
    EXPECT_EQ(apoioGravado(1), QStringLiteral("29"));
    // No: discarded, as Cancel; the comments result stands.
    mensagens.answer(mrNo);
    form.Button3->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrComentarios);
    EXPECT_EQ(apoioGravado(1), QStringLiteral("29"));
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    // Shown again after the comments, typing and Yes: posted.
    form.show();
    digita(&form, form.pDBEditRepApoio, "21");
    mensagens.answer(mrYes);
    form.Button3->click();
    EXPECT_EQ(form.result(), mrComentarios);
    EXPECT_EQ(apoioGravado(1), QStringLiteral("21"));
    EXPECT_EQ(form.TagApoio, 922);
    // Without a change nothing is asked.
    form.show();
    mensagens.clear();
    form.Button3->click();
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmNormaPorIdadeTest, OkWithoutTypingLeavesTheFlagAndInsertsNoRow)
{
    sql(QStringLiteral("DELETE FROM Resistencia WHERE NumeroExame = 4;"));
    abre(1, 4); // an evaluation without its row
    TpFrmResistencia form;
    dm->AvaliacaoAlterada = false;
    form.show();
    EXPECT_EQ(dm->pTableResistencia->State(), TDataSetState::dsInsert);
    form.pBotaoOk->click();
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    EXPECT_EQ(dm->pTableResistencia->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Resistencia WHERE NumeroExame = 4")), QStringLiteral("0"));
    // Typing there stores a row of that evaluation.
    form.show();
    digita(&form, form.pDBEditRepApoio, "15");
    form.pBotaoOk->click();
    EXPECT_EQ(apoioGravado(4), QStringLiteral("15"));
}

TEST_F(FrmNormaPorIdadeTest, AWorkstationsPostOverAnotherOnesChangeIsRefusedAndKeepsTheForm)
{
    abre(1, 1);
    TpFrmResistencia form;
    form.show();
    digita(&form, form.pDBEditRepApoio, "30");
    // Meanwhile another workstation stores its own count.
    sql(QStringLiteral("UPDATE Resistencia SET Apoio = 31 WHERE NumeroExame = 1;"));
    form.pBotaoOk->click();
    EXPECT_TRUE(form.isVisible()) << "the form stays open with what was typed";
    EXPECT_EQ(apoioGravado(1), QStringLiteral("31"));
    ASSERT_GE(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou"))) << mensagens.last().text.toStdString();
    form.pBotaoCancelar->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(apoioGravado(1), QStringLiteral("31"));
}

// --- sit-and-reach ---------------------------------------------------------------------------

TEST_F(FrmNormaPorIdadeTest, TheReachIsClassifiedOnTheGridOfTheSexTheOtherGreyed)
{
    abre(2, 2); // a woman of 45 reaching 30 cm
    TpFrmFlexSA form;
    EXPECT_EQ(form.pGridFlexHomens->item(1, 1)->text(), QStringLiteral("<= 23"));
    EXPECT_EQ(form.pGridFlexMulheres->item(1, 1)->text(), QStringLiteral("<= 28"));
    form.ClassificaFlexibilidade();
    EXPECT_EQ(form.GridAtual, form.pGridFlexMulheres);
    EXPECT_EQ(form.pLabelAvFlexibilidade->text(), QStringLiteral("Médio"));
    EXPECT_EQ(form.TagAlcance, 943);
    EXPECT_TRUE(form.pGridFlexHomens->selectedItems().isEmpty());
    EXPECT_EQ(form.pGridFlexHomens->item(3, 3)->foreground().color(), QColor(165, 165, 165));
    EXPECT_EQ(form.pGridFlexMulheres->item(3, 3)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(form.pLabelTabFlexMulheres->palette().color(QPalette::WindowText), QColor(0, 128, 0));

    abre(3, 3); // a man of 70 reaching 33 cm
    form.ClassificaFlexibilidade();
    EXPECT_EQ(form.GridAtual, form.pGridFlexHomens);
    EXPECT_EQ(form.pLabelAvFlexibilidade->text(), QStringLiteral("Excelente"));
    EXPECT_EQ(form.TagAlcance, 965);
    EXPECT_TRUE(form.pGridFlexMulheres->selectedItems().isEmpty());
    EXPECT_EQ(form.pGridFlexMulheres->item(3, 3)->foreground().color(), QColor(165, 165, 165));

    // The same sex again: the colours and the grid stay, the reach is classified anew.
    exame(5, 3, QStringLiteral("2024-07-01"));
    sql(QStringLiteral("INSERT INTO FlexibilidadeSA (NumeroExame) VALUES (5);"));
    dm->pTableExames->Refresh();
    abre(3, 5);
    form.pGridFlexMulheres->item(3, 3)->setForeground(Qt::blue);
    form.ClassificaFlexibilidade();
    EXPECT_EQ(form.GridAtual, form.pGridFlexHomens);
    EXPECT_EQ(form.pGridFlexMulheres->item(3, 3)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(form.pLabelAvFlexibilidade->text(), QStringLiteral("Não classificado"));
    EXPECT_EQ(form.TagAlcance, -9);
    EXPECT_TRUE(form.pGridFlexHomens->selectedItems().isEmpty());
}

TEST_F(FrmNormaPorIdadeTest, TheClassifiedCellReadsWell)
{
    abre(2, 2); // a woman of 45: sit-ups 20, reach 30 cm
    TpFrmResistencia resistencia;
    resistencia.ClassificaResistencia();
    TpFrmFlexSA alcance;
    alcance.ClassificaFlexibilidade();
    for (QTableWidget* grade : {resistencia.pGridAbdominal, alcance.pGridFlexMulheres}) {
        grade->window()->show();
        QCoreApplication::processEvents();
        ASSERT_NE(grade->currentItem(), nullptr) << grade->objectName().toStdString();
        ASSERT_TRUE(grade->currentItem()->isSelected()) << grade->objectName().toStdString();
        // At least what small text needs to read (WCAG 2, level AA: 4.5 to 1).
        EXPECT_GE(ContrasteDaCelulaClassificada(grade), 4.5) << grade->objectName().toStdString();
    }
}

TEST_F(FrmNormaPorIdadeTest, TheReachFormSharesTheWaysOut)
{
    abre(2, 2);
    TpFrmFlexSA form;
    form.ClassificaFlexibilidade();
    dm->AvaliacaoAlterada = false;
    form.show();
    digita(&form, form.pDBEditAlcanceMax, "38");
    form.pBotaoCancelar->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT AlcanceMax FROM FlexibilidadeSA WHERE NumeroExame = 2")), QStringLiteral("30"));
    EXPECT_EQ(form.TagAlcance, 943);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    form.show();
    digita(&form, form.pDBEditAlcanceMax, "38");
    form.pBotaoOk->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT AlcanceMax FROM FlexibilidadeSA WHERE NumeroExame = 2")), QStringLiteral("38"));
    EXPECT_EQ(form.pLabelAvFlexibilidade->text(), QStringLiteral("Excelente"));
    EXPECT_EQ(form.TagAlcance, 945);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
}

} // namespace
