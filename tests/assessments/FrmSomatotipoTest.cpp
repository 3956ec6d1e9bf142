// The somatotype form on an open evaluation: the person's last four somatotypes on the chart,
// read without moving the shared cursors; the components, the coordinates and the open
// evaluation's point following what is typed; the note; the chart's boxes; and the ways out, with
// the rows read back from the file.
#include "AvaliacaoFixture.h"
#include "DBGridZAV.h"
#include "DBMemoImp.h"
#include "Formats.h"
#include "FrmSomatotipo.h"
#include "LegendaSomatocarta.h"
#include "Somatocarta.h"
#include "Somatotipo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The eight measures in row order (Ordem 1 to 8). Both `avaliacao` and `oraculo` scale this same
// array by one factor, so the rows a test writes and the answer it expects stay in step.
const double kMedidas[8] = {12.0, 14.0, 10.0, 9.0, 6.8, 9.6, 31.0, 36.0};

// The fixture adds two things to AvaliacaoFixture: evaluations built from kMedidas, and a reader
// for the stored Somatotipo rows that the Cancel and OK tests compare.
class FrmSomatotipoTest : public AvaliacaoFixture
{
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first; the lines after it depend on that.
        AvaliacaoFixture::SetUp();
        // A comma decimal separator makes the labels visibly follow the configured format; the
        // first test checks for the comma, and the third test types "8,5" into the grid.
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        // Person 1, who owns every evaluation that `avaliacao` creates.
        pessoa(1, QStringLiteral("1985-01-01"), QStringLiteral("Masculino"));
    }
    // An evaluation whose eight measures are kMedidas scaled by fator.
    void avaliacao(int numero, const QString& data, double fator)
    {
        // Creates evaluation `numero` for person 1 on `data`.
        exame(numero, 1, data);
        // All eight inserts go into one batch run by a single `sql` call.
        QString s;
        for (int ordem = 1; ordem <= 8; ++ordem)
            s += QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1, Media) VALUES (%1, %2, 'M%2', 'lVAR%2l', %3, %3);")
                     .arg(numero)
                     .arg(ordem)
                     .arg(kMedidas[ordem - 1] * fator);
        // Medida2 and Medida3 are left null. `linhasGravadas` reads them back as empty fields; for
        // example, order 2 at factor 1.0 reads "14.0|||14.0".
        sql(s);
    }
    // The calculator's answer for kMedidas scaled by fator, 170 cm and 70 kg.
    static void oraculo(TSomatotipo& s, double fator) { CalculaSomatotipoDireto(s, kMedidas, fator, 170, 70); }
    QStringList linhasGravadas(int exame)
    {
        // Rows come in Ordem order, so index 0 of the list is the first measure. The expectations
        // show fields joined by '|' with nulls left empty.
        return SqlConsulta(folder, QStringLiteral("SELECT Medida1, Medida2, Medida3, Media FROM Somatotipo WHERE NumeroExame = %1 ORDER BY Ordem").arg(exame));
    }
};

TEST_F(FrmSomatotipoTest, TheLastFourEvaluationsAreChartedWithoutMovingTheSharedCursors)
{
    // Evaluation i+1 gets factor fatores[i], so the open fifth evaluation uses 1.20.
    const double fatores[] = {1.0, 1.05, 1.10, 1.15, 1.20, 1.25};
    const char* datas[] = {"2020-01-10", "2021-01-10", "2022-01-10", "2023-01-10", "2024-01-10", "2025-01-10"};
    for (int i = 0; i < 6; ++i)
        avaliacao(i + 1, QString::fromLatin1(datas[i]), fatores[i]);
    // Opening the fifth of six puts the chart window at evaluations 2 to 5. Evaluation 6 is later
    // than the open one and is left out.
    abre(1, 5); // the fifth: the sixth is later
    // The cursor is parked on record 4 so the test can prove that building the form leaves it
    // there.
    dm->pTableSomatotipo->SetRecNo(4);
    int rolagens = 0;
    // The hook counts scrolls only while the form is being built. The old handler is restored
    // right after, so later steps neither count nor lose it.
    const auto antes = dm->pTableExames->AfterScroll;
    dm->pTableExames->AfterScroll = [&](TDataSet*) { ++rolagens; };
    TpFrmSomatotipo form;
    dm->pTableExames->AfterScroll = antes;
    EXPECT_EQ(rolagens, 0);
    EXPECT_EQ(exameAtual(), 5);
    EXPECT_EQ(dm->pTableSomatotipo->RecNo(), 4);
    const TColecaoDePontos* pontos = form.pSomatocarta->Pontos();
    ASSERT_EQ(pontos->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TSomatotipo o;
        // Point i is evaluation i+2, so its factor is fatores[i + 1].
        oraculo(o, fatores[i + 1]);
        EXPECT_NEAR(pontos->PegarPonto(i).X, o.CoordSomatocartaX, 0.005);
        EXPECT_NEAR(pontos->PegarPonto(i).Y, o.CoordSomatocartaY, 0.005);
        // Only the last point, the open evaluation, has shape 1.
        EXPECT_EQ(pontos->PegarPonto(i).Forma, i == 3 ? 1 : 0);
    }
    // The label is evaluation 2's date, 2021-01-10, in the dd/mm/yyyy format set in SetUp.
    EXPECT_EQ(pontos->PegarPonto(0).Descricao, QStringLiteral("10/01/2021"));
    // The calculator and the labels hold the open evaluation.
    TSomatotipo aberta;
    // Factor 1.20 belongs to evaluation 5, the one that is open.
    oraculo(aberta, 1.20);
    EXPECT_FLOAT_EQ(form.pSomatotipo->Endomorfia, aberta.Endomorfia);
    EXPECT_EQ(form.pLabelEndomorfia->text(), FormatFloat(QStringLiteral("0.00"), aberta.Endomorfia));
    EXPECT_EQ(form.pLabelCoordSomatocarta->text(),
              QStringLiteral("X = %1 , Y = %2").arg(FormatFloat(QStringLiteral("0.00"), aberta.CoordSomatocartaX),
                                                   FormatFloat(QStringLiteral("0.00"), aberta.CoordSomatocartaY)));
    EXPECT_TRUE(form.pLabelEndomorfia->text().contains(QLatin1Char(',')));

    // One evaluation alone is one point.
    sql(QStringLiteral("DELETE FROM Avaliacoes WHERE NumeroExame < 5;"));
    // The refresh lets the exams table see the deletion before the next form reads it.
    dm->pTableExames->Refresh();
    TpFrmSomatotipo sozinha;
    EXPECT_EQ(sozinha.pSomatocarta->Pontos()->Count(), 1);
}

TEST_F(FrmSomatotipoTest, TypingMovesTheComponentsAndTheOpenPointOnlyAndCancelPutsItAllBack)
{
    avaliacao(1, QStringLiteral("2024-01-10"), 1.0);
    avaliacao(2, QStringLiteral("2025-01-10"), 1.1);
    abre(1, 2);
    // The rows as stored before any typing. Cancel must bring these rows back exactly.
    const QStringList antes = linhasGravadas(2);
    TpFrmSomatotipo form;
    // The form is registered globally for the length of the test and unregistered at the end,
    // because it lives on the stack.
    pFrmSomatotipo = &form;
    // Point 0 is evaluation 1 and point 1 is the open evaluation 2. Both are kept so the test can
    // see which point moves.
    const TPonto anterior = form.pSomatocarta->Pontos()->PegarPonto(0);
    const TPonto aberto = form.pSomatocarta->Pontos()->PegarPonto(1);
    // The loop runs the edit twice, once with the dirty flag clear and once with it set. Cancel
    // must leave the flag as it was before the form opened, not simply cleared.
    for (bool alterada : {false, true}) {
        SCOPED_TRACE(alterada);
        dm->AvaliacaoAlterada = alterada;
        form.show();
        // The form must be active for the grid typing to reach its cells.
        QApplication::setActiveWindow(&form);
        EXPECT_FALSE(form.MedidasAlteradas);
        const QString endo = form.pLabelEndomorfia->text();
        // Row 0, column 1 is the first measure. Its new value shows up as DobraTriceps_mm and
        // moves only the open point.
        DigitaNaCelula(form.pDBGridZAVSomatotipo, 0, 1, QStringLiteral("20"));
        EXPECT_TRUE(form.MedidasAlteradas);
        EXPECT_TRUE(dm->AvaliacaoAlterada);
        EXPECT_EQ(form.pSomatotipo->DobraTriceps_mm(), 20.0f);
        EXPECT_NE(form.pLabelEndomorfia->text(), endo);
        const TPonto movido = form.pSomatocarta->Pontos()->PegarPonto(1);
        EXPECT_NEAR(movido.X, form.pSomatotipo->CoordSomatocartaX, 0.005);
        EXPECT_NE(movido.X, aberto.X);
        EXPECT_EQ(movido.Cor, aberto.Cor);
        EXPECT_EQ(movido.Forma, aberto.Forma);
        EXPECT_EQ(movido.Descricao, aberto.Descricao);
        EXPECT_EQ(form.pSomatocarta->Pontos()->PegarPonto(0).X, anterior.X) << "earlier points stay";
        // A second edit, left pending in row 3, so Cancel has to undo both a posted row and an
        // unposted one.
        DigitaNaCelula(form.pDBGridZAVSomatotipo, 3, 2, QStringLiteral("8,5"));
        form.pBotaoCancelar->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(linhasGravadas(2), antes);
        // The flag went true while typing; Cancel restores the value this pass started with.
        EXPECT_EQ(dm->AvaliacaoAlterada, alterada);
    }
    // OK keeps the measures and the note.
    form.show();
    QApplication::setActiveWindow(&form);
    DigitaNaCelula(form.pDBGridZAVSomatotipo, 0, 1, QStringLiteral("20"));
    form.pDBMemoNotas->setFocus();
    QTest::keyClicks(form.pDBMemoNotas, QStringLiteral("Nota do exame"));
    form.pBotaoOk->click();
    // OK writes the typed value; the file stores it as 20.0.
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM Somatotipo WHERE NumeroExame = 2 AND Ordem = 1")), QStringLiteral("20.0"));
    // The note is saved on the row with Ordem 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT Notas FROM Somatotipo WHERE NumeroExame = 2 AND Ordem = 1")), QStringLiteral("Nota do exame"));
    // Unregistered before the stack form is destroyed.
    pFrmSomatotipo = nullptr;
}

TEST_F(FrmSomatotipoTest, CancelLeavesARowAnotherWorkstationWroteSince)
{
    avaliacao(1, QStringLiteral("2024-01-10"), 1.0);
    abre(1, 1);
    TpFrmSomatotipo form;
    pFrmSomatotipo = &form;
    form.show();
    QApplication::setActiveWindow(&form);
    // The first two rows are posted as the typing moves on; the third is still being edited.
    DigitaNaCelula(form.pDBGridZAVSomatotipo, 0, 1, QStringLiteral("20"));
    DigitaNaCelula(form.pDBGridZAVSomatotipo, 1, 1, QStringLiteral("15"));
    // Moving to a new row posts the previous one. After these three edits, rows 0 and 1 are
    // written and row 2 is still in edit.
    DigitaNaCelula(form.pDBGridZAVSomatotipo, 2, 1, QStringLiteral("11"));
    // Another workstation writes the first row of the same evaluation meanwhile.
    sql(QStringLiteral("UPDATE Somatotipo SET Medida1 = 13, Media = 13 WHERE NumeroExame = 1 AND Ordem = 1;"));
    // Cleared so the count below covers only the Cancel.
    mensagens.clear();
    form.pBotaoCancelar->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(mensagens.count(), 0);
    const QStringList linhas = linhasGravadas(1);
    // The other workstation's 13 survives, even though this form had written 20 to that row.
    EXPECT_EQ(linhas.value(0), QStringLiteral("13.0|||13.0")) << "theirs";
    // The value this form posted is put back to the original 14, which is kMedidas[1] at factor
    // 1.0.
    EXPECT_EQ(linhas.value(1), QStringLiteral("14.0|||14.0")) << "put back";
    // The pending edit of 11 is dropped, so the stored 10 was never overwritten.
    EXPECT_EQ(linhas.value(2), QStringLiteral("10.0|||10.0")) << "never written";
    pFrmSomatotipo = nullptr;
}

TEST_F(FrmSomatotipoTest, TheWeightUnitAndTheChartBoxesFollowTheConfiguration)
{
    avaliacao(1, QStringLiteral("2024-01-10"), 1.0);
    abre(1, 1);
    TpFrmSomatotipo form;
    bool legenda = true;
    // Stands in for the configured look. The form calls it with appearance 0, and its settings set
    // the state of the boxes when the form is shown.
    form.AjustarSomatocarta = [&legenda](TSomatocarta* c, int aparencia) {
        EXPECT_EQ(aparencia, 0);
        c->Legenda()->AjustarFbVisivel(legenda);
        c->AjustarFbMostrarLinhasInternas(true);
    };
    // Unit code 0 labels the weight in pounds; code 1, below, labels it in kilograms.
    dm->LeUnidadeDeMedida = [] { return 0; };
    form.show();
    EXPECT_EQ(form.LbKg->text(), QStringLiteral("(lb):"));
    EXPECT_TRUE(form.pCheckBoxLeg->isChecked());
    EXPECT_TRUE(form.pCheckBoxSomaLinhas->isChecked());
    // The legend box toggles the chart's legend right away.
    form.pCheckBoxLeg->click();
    EXPECT_FALSE(form.pSomatocarta->Legenda()->Visivel());
    form.pCheckBoxSomaCoord->click();
    EXPECT_EQ(form.pSomatocarta->MostrarCoord(), form.pCheckBoxSomaCoord->isChecked());
    form.pBotaoOk->click();
    // The next opening takes the configured look again, not the last use of the boxes.
    dm->LeUnidadeDeMedida = [] { return 1; };
    // Showing the form again reapplies the configuration, so the legend is back even though its
    // box was cleared before OK.
    form.show();
    EXPECT_EQ(form.LbKg->text(), QStringLiteral("(kg):"));
    EXPECT_TRUE(form.pCheckBoxLeg->isChecked());
    EXPECT_TRUE(form.pSomatocarta->Legenda()->Visivel());
    form.pBotaoCancelar->click();
    // Reset so that no later test reads the unit through this lambda.
    dm->LeUnidadeDeMedida = nullptr;
}

TEST_F(FrmSomatotipoTest, TheNoteIsKeptOnTheFirstRow)
{
    avaliacao(1, QStringLiteral("2024-01-10"), 1.0);
    abre(1, 1);
    TpFrmSomatotipo form;
    form.show();
    // The notes cursor is moved off the first row on purpose; focusing the note must bring it back
    // to record 1.
    dm->pTableSomatotipoNotas->SetRecNo(3);
    QApplication::setActiveWindow(&form);
    form.pDBMemoNotas->setFocus();
    EXPECT_EQ(dm->pTableSomatotipoNotas->RecNo(), 1);
    form.pBotaoCancelar->click();
}

} // namespace
