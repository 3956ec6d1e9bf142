// The report of a complete evaluation, every section chosen: one document, the card first, then
// each section in the fixed order, and nothing said.
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

using namespace relatorio;

namespace {

class RelatorioCompletoTest : public RelatorioTest
{
};

TEST_F(RelatorioCompletoTest, EverySectionOfACompleteEvaluationInItsPlace)
{
    somatotipo();
    postura(2, {Qt::red, Qt::blue, Qt::green, Qt::yellow});
    laudo(LaudoRtf({QStringLiteral("Comentario final da avaliacao completa.")}));
    composicao();
    parametros(3);
    testeDeEsforco();
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprimeTodas());
    EXPECT_EQ(mensagens.count(), 0);
    // The result does not fit under the PAR-Q and opens a page, the parameters go on below it;
    // the evolution and the projection each need a page of their own. No joint-angle rows: that
    // table prints nothing, the installed joints' intervals do.
    const char* marcas[] = {"Diferença do Alvo", "Tabagismo", "Questionário PAR-Q", "Parâmetros da Avaliação",
                            "Evolução da Composição Corporal", "Projeção da Composição Corporal",
                            "Gráfico da Perimetria", "Evolução da Perimetria", "Repetições por Minuto", "Alcance Máximo (cm)",
                            "Intervalos de Classificação das Articulações", "Medidas e Resultados",
                            "Laudo - p. 1/1", "Zonas de Treinamento", "CAL/TOT", "Potência (W)", "Actual HR",
                            "Comentario final da avaliacao completa."};
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), std::size(marcas));
    for (size_t i = 0; i < std::size(marcas); ++i)
        EXPECT_TRUE(p[qsizetype(i)].contains(QString::fromUtf8(marcas[i]))) << marcas[i];
    EXPECT_FALSE(p[0].contains(QStringLiteral("(11) 5555-0101")));
    for (qsizetype i = 1; i < p.size(); ++i)
        EXPECT_TRUE(p[i].contains(QStringLiteral("(11) 5555-0101"))) << i;
    EXPECT_EQ(imagensNaPagina(13), 4);
}

} // namespace
