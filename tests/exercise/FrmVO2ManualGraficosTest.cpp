// The stage graphs page: drawn from the stages up to the last one, and the threshold moved by
// dragging its line on the ventilation-time graph with CTRL held.
#include "FrmVO2ManualFixture.h"

#include "dvlGraph.h"

#include <QLabel>
#include <functional>

namespace {

class FrmVO2ManualGraficosTest : public FrmVO2ManualTest
{
protected:
    // A Bruce test with ventilation: threshold on stage 3, last stage 4; the graphs page shown
    // (antes runs just before).
    void comGraficos(const std::function<void()>& antes = {})
    {
        abre();
        testeDeBruce();
        const int ves[] = {20, 30, 45, 70};
        for (int e = 1; e <= 4; ++e)
            digita(e, "VE", QString::number(ves[e - 1]));
        if (antes)
            antes();
        w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>("pTabSheetGraficos2"));
    }
    TdvlGraph* ve() { return w<TdvlGraph>("pGraficoVETempo"); }
    // The pixel of a time inside the plot area of the ventilation-time graph (a pixel spans
    // more than a stage's exact time: the tests point between stages).
    QPoint ponto(double minutos)
    {
        TdvlGraph* g = ve();
        const QRect area = g->PlotArea();
        return {g->RealX2Canvas(minutos), area.center().y()};
    }
    void arrasta(double de, double para, Qt::KeyboardModifiers teclas = Qt::ControlModifier)
    {
        QTest::mousePress(ve(), Qt::LeftButton, teclas, ponto(de));
        QMouseEvent move(QEvent::MouseMove, ponto(para), ve()->mapToGlobal(ponto(para)), Qt::NoButton, Qt::LeftButton, teclas);
        QApplication::sendEvent(ve(), &move);
        QTest::mouseRelease(ve(), Qt::LeftButton, teclas, ponto(para));
    }
};

TEST_F(FrmVO2ManualGraficosTest, WithoutALastStageThePageIsRefused)
{
    MessageRecorder mensagens;
    abre();
    QTabWidget* paginas = w<QTabWidget>("pPageControlTEManual");
    paginas->setCurrentWidget(w<QWidget>("pTabSheetGraficos2"));
    EXPECT_EQ(paginas->currentWidget(), w<QWidget>("pTabSheetErgometros"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Marque o último estágio para atualização dos gráficos"));
    paginas->setCurrentWidget(w<QWidget>("pTabSheetExportar"));
    EXPECT_EQ(paginas->currentWidget(), w<QWidget>("pTabSheetExportar")) << "other pages open without a last stage";
}

TEST_F(FrmVO2ManualGraficosTest, TheFourGraphsSpanTheStagesUpToTheLast)
{
    MessageRecorder mensagens;
    comGraficos();
    const vo2::TDadosEstagios d = form->DadosDosGraficos();
    const std::pair<const char*, vo2::TGraficoEstagios> graficos[] = {
        {"pGraficoVETempo", vo2::grVETempo}, {"pGraficoFCTempo", vo2::grFCTempo}, {"pGraficoPotencia", vo2::grPotencia}, {"pGraficoVEFC", vo2::grVEFC}};
    for (const auto& [nome, tipo] : graficos) {
        TdvlGraph* g = w<TdvlGraph>(nome);
        const vo2::TDesenhoGrafico esperado = vo2::DesenhoDoGrafico(tipo, d);
        EXPECT_DOUBLE_EQ(g->XAxis()->OriginValue(), esperado.X.Origem) << nome;
        EXPECT_DOUBLE_EQ(g->YAxis()->ScalePerDivision(), esperado.Y.Escala) << nome;
        EXPECT_FALSE(g->DisplayList().isEmpty()) << nome;
    }
    // Times 3 to 12 minutes (stages after the last are outside).
    EXPECT_NEAR(ve()->XAxis()->OriginValue(), 3 - 9 * 0.05, 1e-6);
    EXPECT_EQ(mensagens.count(), 0);
}

// The graphs size themselves to the screen's fonts: with large ones the four still share the
// page, none covering another's axis titles, and the hint stays below them.
TEST_F(FrmVO2ManualGraficosTest, LargeFontsLeaveEveryGraphAndTheHintUncovered)
{
    MessageRecorder mensagens;
    const QList<const char*> nomes = {"pGraficoVETempo", "pGraficoFCTempo", "pGraficoPotencia", "pGraficoVEFC"};
    comGraficos([&] {
        for (const char* nome : nomes)
            for (TAxis* a : {w<TdvlGraph>(nome)->XAxis(), w<TdvlGraph>(nome)->YAxis()}) {
                a->SetFont(QFont(QStringLiteral("Arial"), 13, QFont::Bold));
                a->SetLabelFont(QFont(QStringLiteral("Arial"), 13));
            }
    });
    const QRect pagina = w<QWidget>("pTabSheetGraficos2")->rect();
    QList<QRect> partes;
    for (const char* nome : nomes)
        partes.append(w<TdvlGraph>(nome)->geometry());
    partes.append(w<QLabel>("pLabelDicaLimiar")->geometry());
    for (int i = 0; i < partes.size(); ++i) {
        EXPECT_TRUE(pagina.contains(partes[i])) << i;
        for (int j = i + 1; j < partes.size(); ++j)
            EXPECT_FALSE(partes[i].intersects(partes[j])) << i << " " << j;
    }
}

TEST_F(FrmVO2ManualGraficosTest, DraggingTheLineMovesTheThreshold)
{
    MessageRecorder mensagens;
    comGraficos();
    ASSERT_EQ(form->IndiceLimiar, 2);
    arrasta(8.8, 5.5);
    EXPECT_FALSE(form->Arrastando());
    EXPECT_EQ(form->IndiceLimiar, 1);
    EXPECT_EQ(codigo(2), 2);
    EXPECT_EQ(codigo(3), 0);
    EXPECT_EQ(form->FCLimiarEstagio, 125);
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("FCLimiar"))->AsInteger(), 125);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualGraficosTest, DraggingOntoTheLastStageIsRefusedOnRelease)
{
    MessageRecorder mensagens;
    comGraficos();
    // Beyond the last stage the line sits on the last stage itself.
    QTest::mousePress(ve(), Qt::LeftButton, Qt::ControlModifier, ponto(8.8));
    QMouseEvent move(QEvent::MouseMove, ponto(12.4), ve()->mapToGlobal(ponto(12.4)), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(ve(), &move);
    EXPECT_TRUE(form->Arrastando());
    EXPECT_EQ(form->IndiceLimiar, 3);
    QTest::mouseRelease(ve(), Qt::LeftButton, Qt::ControlModifier, ponto(12.4));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Escolha incorreta do limiar!"));
    EXPECT_EQ(form->IndiceLimiar, 2);
    EXPECT_EQ(codigo(3), 2);
    EXPECT_EQ(codigo(4), 1);
}

TEST_F(FrmVO2ManualGraficosTest, ADragWithoutCtrlOrBackAtItsStartChangesNothing)
{
    MessageRecorder mensagens;
    comGraficos();
    dm->AvaliacaoAlterada = false;
    arrasta(8.8, 4, Qt::NoModifier);
    EXPECT_EQ(form->IndiceLimiar, 2);
    QTest::mousePress(ve(), Qt::LeftButton, Qt::ControlModifier, ponto(8.8));
    QMouseEvent longe(QEvent::MouseMove, ponto(5), ve()->mapToGlobal(ponto(5)), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(ve(), &longe);
    EXPECT_EQ(form->IndiceLimiar, 1);
    QMouseEvent volta(QEvent::MouseMove, ponto(8.8), ve()->mapToGlobal(ponto(8.8)), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(ve(), &volta);
    QTest::mouseRelease(ve(), Qt::LeftButton, Qt::ControlModifier, ponto(8.8));
    EXPECT_EQ(form->IndiceLimiar, 2);
    EXPECT_EQ(codigo(3), 2);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");
}

} // namespace
