// The report of a complete evaluation, every section chosen: one document, the card first, then
// each section in the fixed order, and nothing said.
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include <QRegularExpression>

using namespace relatorio;

namespace {

class RelatorioCompletoTest : public RelatorioTest
{
protected:
    // Every assessment of the evaluation, with a comment and an exercise test.
    void avaliacaoCompleta()
    {
        somatotipo();
        postura(2, {Qt::red, Qt::blue, Qt::green, Qt::yellow});
        laudo(LaudoRtf({QStringLiteral("Comentario final da avaliacao completa.")}));
        composicao();
        parametros(3);
        testeDeEsforco();
    }
};

TEST_F(RelatorioCompletoTest, EverySectionOfACompleteEvaluationInItsPlace)
{
    avaliacaoCompleta();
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


// No stored value stops the report: a value that is not finite, or too large to be written as
// a figure (a weight of 1E308 kg, shown in pounds or written out), prints empty and every section
// still prints in its place, in either unit.
TEST_F(RelatorioCompletoTest, FiguresThatCannotBePrintedPrintEmpty)
{
    avaliacaoCompleta();
    // SQLite reads 1e999 as an infinite value.
    SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET PesoCorporal = 1e308, IMC = -1e999, Altura = 1e999, PesoGordo = -1e999 "
                                     "WHERE NumeroExame = 5;"
                                     "UPDATE PrescricaoComposicao SET PesoGordo = 1e999;"
                                     "UPDATE Dados SET Medida1 = 1e308 WHERE Nome = 'Dobra 001';"
                                     "UPDATE Somatotipo SET Medida1 = 1e999 WHERE Ordem = 1;"
                                     "UPDATE VO2Resultados SET VO2MaxObt = 1e999;"
                                     "UPDATE VO2ResEstagios SET VE = 1e999 WHERE NumeroEstagio = 2;"
                                     "UPDATE VO2ResEstagios SET Velocidade = -1e999, Potencia = 1e308 WHERE NumeroEstagio = 3;"));
    abre();
    const QRegularExpression semFigura(QStringLiteral("INF|NAN|[0-9]{16}"));
    for (int unidade : {0, 1}) {
        SCOPED_TRACE(unidade == 0 ? "imperial" : "metric");
        dm->LeUnidadeDeMedida = [unidade] { return unidade; };
        MessageRecorder mensagens;
        ASSERT_TRUE(imprimeTodas());
        EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : std::string());
        const QStringList p = paginas();
        ASSERT_EQ(p.size(), 18);
        for (const char* marca : {"Diferença do Alvo", "Parâmetros da Avaliação", "Projeção da Composição Corporal", "Medidas e Resultados",
                                  "Zonas de Treinamento", "CAL/TOT", "Potência (W)", "Actual HR", "Comentario final da avaliacao completa."})
            EXPECT_TRUE(p.join(QLatin1Char('\f')).contains(QString::fromUtf8(marca))) << marca;
        for (int i = 0; i < p.size(); ++i)
            EXPECT_FALSE(p[i].contains(semFigura)) << i << "\n" << p[i].toStdString();
        // The card: no height, body mass index or weight, the fat percentage beside them.
        const QString cartao = p[0].simplified();
        EXPECT_TRUE(cartao.contains(QRegularExpression(QStringLiteral("Altura \\((cm|ft/in)\\) I\\.M\\.C Peso \\((kg|lb)\\) % Gordura 25"))))
            << cartao.toStdString();
        // The stage table: the second stage without VE, the third without speed.
        const QString estagios = p[14];
        EXPECT_TRUE(estagios.contains(QRegularExpression(QStringLiteral("3\\s+09:00\\s+14\\s+150")))) << estagios.toStdString();
    }
}

} // namespace
