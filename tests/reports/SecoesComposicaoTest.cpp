// The body composition sections and the Vitalete card printed to PDF and read back: the panel of
// each method, the parameters table over pages, the evolution over the person's evaluations, the
// projection's differences, the card alone and before other sections, the flow of the sections
// below what was printed before them, and the configured colours on the printed charts.
#include "FrmRelatorio.h"
#include "GraficosDoRelatorio.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"
#include "RadioGroupBox.h"
#include "frmComposicao.h"

#include <QRegularExpression>

using namespace relatorio;

namespace {

class SecoesComposicaoTest : public RelatorioTest
{
};

// The result of each method with and without fractionation: its bar, its block of values, its
// legend, and at the start of the job the exam panel with the methods of calculation.
struct TCasoDoResultado
{
    int fracionamento;
    const char* metodo;
    const char* barra;
    QStringList presentes, ausentes;
};

// The case's name in the test's name (not its bytes).
void PrintTo(const TCasoDoResultado& c, std::ostream* os)
{
    *os << c.metodo << (c.fracionamento ? ", fractionated" : "");
}

class ResultadoDaComposicaoTest : public SecoesComposicaoTest, public testing::WithParamInterface<TCasoDoResultado>
{
};

TEST_P(ResultadoDaComposicaoTest, PanelOfTheMethod)
{
    const TCasoDoResultado& c = GetParam();
    composicao(c.fracionamento, QString::fromLatin1(c.metodo));
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprime({TSecao::ResultadoComposicao}));
    EXPECT_EQ(mensagens.count(), 0);
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString texto = p[0].simplified();
    const QList<qsizetype> ordem = Posicoes(p[0], {QStringLiteral("Clinica Movimento"), QStringLiteral("Dados do Avaliado"),
                                                   QStringLiteral("Dados da Avaliação"), QString::fromUtf8(c.barra).trimmed(),
                                                   QStringLiteral("Resultados")});
    for (int i = 0; i < ordem.size(); ++i)
        EXPECT_GE(ordem[i], 0) << i << "\n" << p[0].toStdString();
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end())) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QString::fromUtf8(c.barra))) << p[0].toStdString();
    for (const QString& t : c.presentes)
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << p[0].toStdString();
    for (const QString& t : c.ausentes)
        EXPECT_FALSE(texto.contains(t)) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Metodos, ResultadoDaComposicaoTest,
    testing::Values(
        TCasoDoResultado{0, "Dobras_Cutaneas_Tipo_Padrao", "Composição Corporal\n",
                         {"Perc. de Gordura", "Jackson e Pollock 3", "Peso Corporal (kg) 60,0", "Peso Magro (kg) 45,0", "Peso Gordo (kg) 15,0",
                          "Percentual de Gordura Corporal 25,00", "Peso Alvo (kg) 56,3", "Diferença do Peso Alvo (kg) -3,8",
                          "Peso Magro (%)", "Peso Gordo (%)", "75,00%"},
                         {"Peso Muscular", "Peso Ósseo", "Von Dobeln", "Água"}},
        TCasoDoResultado{1, "Dobras_Cutaneas_Tipo_Padrao", "Composição Corporal\n",
                         {"Método de cálculo do Peso Ósseo:", "Von Dobeln", "Wurch", "Peso Muscular (kg) 27,0",
                          "Peso Residual ou Visceral (kg)", "Peso Muscular (%)", "Peso Ósseo (%)", "Peso Residual (%)", "45,00%"},
                         {"Água", "Peso Magro (%)"}},
        TCasoDoResultado{0, "Bioimpedancia_Tipo_Padrao", "Composição Corporal - Bioimpedância",
                         {"Total de Água Corporal (litros) 33,30", "% do peso corporal 55,50", "% do peso magro 74,00", "Peso Magro (%)"},
                         {"Peso Muscular", "Von Dobeln"}},
        TCasoDoResultado{1, "Bioimpedancia_Tipo_Padrao", "Composição Corporal - Bioimpedância",
                         {"Total de Água Corporal (litros)", "Peso Residual (%)", "Von Dobeln"},
                         {"Peso Muscular (kg)"}},
        TCasoDoResultado{0, "Protocolo da Clinica", "Composição Corporal - Protocolo da Clinica", {"Peso Alvo (kg)"}, {"Água"}}));

// The chart's series and slices take the configured colours: the pie of the two-part model only
// the lean and the fat colour, the bars of the four-part model the fat, muscle, bone and
// residual colours.
struct TCasoDasCores
{
    int fracionamento, tipo;
    QList<int> presentes, ausentes; // indexes into the colours below
};

void PrintTo(const TCasoDasCores& c, std::ostream* os)
{
    *os << (c.tipo == 1 ? "pie" : "bars") << (c.fracionamento ? ", fractionated" : "");
}

class CoresDoGraficoTest : public SecoesComposicaoTest, public testing::WithParamInterface<TCasoDasCores>
{
};

TEST_P(CoresDoGraficoTest, ChartInTheConfiguredColours)
{
    const TCasoDasCores& c = GetParam();
    // Lean, fat, muscle, bone, residual.
    const QColor cores[] = {{0, 200, 200}, {200, 0, 200}, {220, 140, 0}, {0, 0, 220}, {120, 60, 0}};
    cfg.CorPesoMagro = TShape::DeQColor(cores[0]);
    cfg.CorPesoGordo = TShape::DeQColor(cores[1]);
    cfg.CorPesoMuscular = TShape::DeQColor(cores[2]);
    cfg.CorPesoOsseo = TShape::DeQColor(cores[3]);
    cfg.CorPesoResidual = TShape::DeQColor(cores[4]);
    cfg.Gradiente = 0;
    cfg.TipoGraficoPadrao = c.tipo;
    composicao(c.fracionamento);
    abre();
    ASSERT_TRUE(imprime({TSecao::ResultadoComposicao}));
    const QImage pagina = imagemDaPagina(1);
    // The chart's place: right of the values, under the header, subject and exam panels.
    const int topo = 70 + 60 + (c.fracionamento ? 86 : 60);
    const QRect grafico(256, topo + 20, 240, 150);
    for (int i : c.presentes)
        EXPECT_GT(PixelsDaCor(pagina, cores[i], grafico), 50) << i;
    for (int i : c.ausentes)
        EXPECT_EQ(PixelsDaCor(pagina, cores[i], grafico), 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Modelos, CoresDoGraficoTest,
                         testing::Values(TCasoDasCores{0, 1, {0, 1}, {2, 3, 4}}, TCasoDasCores{0, 0, {0, 1}, {2, 3, 4}},
                                         TCasoDasCores{1, 0, {1, 2, 3, 4}, {0}}, TCasoDasCores{1, 1, {1, 2, 3, 4}, {0}}));

// The chart type is the one last chosen on the composition form, the configured one without the
// form: a pie fills about 59 % of the box around its lean share (three quarters of a disc), a
// bar all of it.
TEST_F(SecoesComposicaoTest, ChartTypeChosenOnTheCompositionForm)
{
    const QColor magro(0, 200, 200);
    cfg.CorPesoMagro = TShape::DeQColor(magro);
    cfg.Gradiente = 0;
    composicao();
    abre();
    const struct
    {
        int formulario; // -1: no composition form
        int configurado;
        bool pizza;
    } casos[] = {{-1, 1, true}, {-1, 0, false}, {1, 0, true}, {0, 1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "form " << c.formulario << ", configured " << c.configurado);
        cfg.TipoGraficoPadrao = c.configurado;
        std::unique_ptr<TpFrmComposicao> formulario;
        if (c.formulario >= 0) {
            formulario = std::make_unique<TpFrmComposicao>();
            pFrmComposicao = formulario.get();
            formulario->pRadioGroupTipoGrafico->SetItemIndex(c.formulario);
        }
        ASSERT_TRUE(imprime({TSecao::ResultadoComposicao}));
        const QImage pagina = imagemDaPagina(1);
        QRect caixa;
        int pixels = 0;
        for (int y = 200; y < 360; ++y) // the chart, above its legend
            for (int x = 256; x < 504; ++x)
                if (PixelsDaCor(pagina, magro, QRect(x, y, 1, 1)) == 1) {
                    caixa |= QRect(x, y, 1, 1);
                    ++pixels;
                }
        ASSERT_GT(pixels, 100);
        const double cheio = double(pixels) / (caixa.width() * caixa.height());
        if (c.pizza)
            EXPECT_LT(cheio, 0.7) << cheio;
        else
            EXPECT_GT(cheio, 0.85) << cheio;
        pFrmComposicao = nullptr;
    }
}

// Patterns replace colours and gradients whatever the gradient switch says.
TEST_F(SecoesComposicaoTest, PatternsGradientsOrSolidBrushes)
{
    const QColor cor(10, 20, 30);
    const struct
    {
        bool hachurado, gradiente;
        Qt::BrushStyle estilo;
    } casos[] = {
        {true, true, Qt::CrossPattern},
        {true, false, Qt::CrossPattern},
        {false, true, Qt::LinearGradientPattern},
        {false, false, Qt::SolidPattern},
    };
    for (const auto& c : casos) {
        const QBrush b = Pincel(cor, 1, {c.hachurado, c.gradiente, {Qt::BDiagPattern, Qt::CrossPattern}});
        EXPECT_EQ(b.style(), c.estilo) << c.hachurado << c.gradiente;
        if (c.estilo != Qt::LinearGradientPattern) {
            EXPECT_EQ(b.color(), cor);
        }
    }
}

// With patterns the pie stands on a silver shadow; bars and a pie in colours have none.
TEST_F(SecoesComposicaoTest, PatternedPieCastsASilverShadow)
{
    composicao();
    abre();
    const struct
    {
        int tipo;
        bool hachurado, sombra;
    } casos[] = {{1, false, false}, {0, true, false}, {1, true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "type " << c.tipo << ", patterns " << c.hachurado);
        cfg.TipoGraficoPadrao = c.tipo;
        cfg.Hachurado = c.hachurado;
        ASSERT_TRUE(imprime({TSecao::ResultadoComposicao}));
        const int prata = PixelsDaCor(imagemDaPagina(1), QColor(192, 192, 192), QRect(256, 200, 244, 160), 8);
        if (c.sombra)
            EXPECT_GT(prata, 1000) << prata;
        else
            EXPECT_LT(prata, 200) << prata; // (the edges of texts)
    }
}

// Parameters: the active rows in table order, the title again at the top of each further page
// after the subject and exam panels; none at all prints nothing.
TEST_F(SecoesComposicaoTest, ParametersOverSeveralPagesOrNotAtAll)
{
    composicao();
    parametros(45);
    abre();
    ASSERT_TRUE(imprime({TSecao::Parametros}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    QString tudo;
    for (const QString& pagina : p) {
        EXPECT_EQ(pagina.count(QStringLiteral("Parâmetros da Avaliação")), 1);
        EXPECT_EQ(pagina.count(QStringLiteral("Dados do Avaliado")), 1);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Jackson e Pollock 3")));
        tudo += pagina;
    }
    qsizetype antes = -1;
    for (int i = 1; i <= 45; ++i) {
        const QString nome = QStringLiteral("Dobra %1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(tudo.count(nome), 1) << i;
        EXPECT_GT(tudo.indexOf(nome), antes) << i;
        antes = tudo.indexOf(nome);
    }
    EXPECT_TRUE(tudo.contains(QStringLiteral("11,00")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("11,50")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("Inativa")));

    SqlDireto(folder, QStringLiteral("DELETE FROM Dados;"));
    dm->pTableDados->Refresh();
    ASSERT_TRUE(imprime({TSecao::Anamnese, TSecao::Parametros}));
    const QStringList s = paginas();
    ASSERT_EQ(s.size(), 1);
    EXPECT_FALSE(s[0].contains(QStringLiteral("Parâmetros da Avaliação")));
}

// The composition sections flow on below what was printed before them: the parameters on the
// anamnesis page, the result (too tall for what is left) on a page of its own with the subject
// and exam panels, the parameters again below it.
TEST_F(SecoesComposicaoTest, SectionsFlowOnBelowWhatWasPrinted)
{
    composicao();
    parametros(2);
    abre();
    ASSERT_TRUE(imprime({TSecao::Anamnese, TSecao::Parametros}));
    QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].count(QStringLiteral("Dados do Avaliado")), 1);
    EXPECT_GT(p[0].indexOf(QStringLiteral("Parâmetros da Avaliação")), p[0].indexOf(QStringLiteral("Tabagismo")));

    ASSERT_TRUE(imprime({TSecao::Anamnese, TSecao::ResultadoComposicao, TSecao::Parametros}));
    p = paginas();
    ASSERT_EQ(p.size(), 2);
    EXPECT_FALSE(p[0].contains(QStringLiteral("Resultados")));
    EXPECT_EQ(p[1].count(QStringLiteral("Dados do Avaliado")), 1);
    EXPECT_TRUE(p[1].contains(QStringLiteral("Jackson e Pollock 3")));
    const QList<qsizetype> ordem = Posicoes(p[1], {QStringLiteral("Dados do Avaliado"), QStringLiteral("Resultados"),
                                                   QStringLiteral("Parâmetros da Avaliação"), QStringLiteral("Dobra 002")});
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end()) && ordem[0] >= 0) << p[1].toStdString();
}

// The evolution: the person's evaluations up to the open one, oldest first, with the open
// evaluation's values, the weights and their shares of the body weight.
TEST_F(SecoesComposicaoTest, EvolutionOfTheLastEvaluationsUpToTheOpenOne)
{
    composicao();
    abre();
    ASSERT_TRUE(imprime({TSecao::Evolucao}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& e = p[0];
    EXPECT_TRUE(e.contains(QStringLiteral("Evolução da Composição Corporal")));
    // (The open evaluation's date heads the page in the exam panel too.)
    const QList<qsizetype> datas = Posicoes(e.mid(e.indexOf(QStringLiteral("Evolução da Composição Corporal"))),
                                            {QStringLiteral("10/01/2023"), QStringLiteral("10/08/2023"), QStringLiteral("10/03/2024")});
    EXPECT_TRUE(std::is_sorted(datas.begin(), datas.end()) && datas[0] >= 0) << e.toStdString();
    EXPECT_FALSE(e.contains(QStringLiteral("10/02/2025"))) << "a later evaluation";
    // Body weight row: 64, 62 and the open 60, each 100 %; fat: 20 (31,25 %), 18, 15 (25 %).
    const QRegularExpression corporal(QStringLiteral("Peso Corporal\\s+64\\s+100%\\s+62\\s+100%\\s+60\\s+100%"));
    EXPECT_TRUE(corporal.match(e).hasMatch()) << e.toStdString();
    const QRegularExpression gordo(QStringLiteral("Peso Gordo\\s+20\\s+31,25%\\s+18\\s+29,03%\\s+15\\s+25%"));
    EXPECT_TRUE(gordo.match(e).hasMatch()) << e.toStdString();
}

// The projection: current, target and the differences as written, two decimals.
TEST_F(SecoesComposicaoTest, ProjectionWithItsDifferences)
{
    composicao();
    SqlDireto(folder, QStringLiteral("UPDATE PrescricaoComposicao SET PesoGordo = 11.6049;"));
    abre();
    ASSERT_TRUE(imprime({TSecao::ProjecaoComp}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    EXPECT_TRUE(t.contains(QStringLiteral("Projeção da Composição Corporal")));
    for (const char* linha : {"Peso Corporal \\(Kg\\)\\s+60,0\\s+58,0\\s+-2,00", "Peso Gordo \\(Kg\\)\\s+15,0\\s+11,6\\s+-3,40",
                              "Peso Magro \\(Kg\\)\\s+45,0\\s+46,4\\s+1,40", "Perc. Gordura \\(%\\)\\s+25,00\\s+20,0\\s+-5,00"})
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(linha)).match(t).hasMatch()) << linha << "\n" << t.toStdString();
}

// The card alone is the only page, without the page header, its cells in the card's colours.
TEST_F(SecoesComposicaoTest, CardAloneIsOnePageWithoutHeader)
{
    const QColor texto(0, 160, 0), resultado(255, 230, 150);
    cfg.CorTextoVitalete = TShape::DeQColor(texto);
    cfg.CorResultadoVitalete = TShape::DeQColor(resultado);
    composicao();
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprime({TSecao::Carteira}));
    EXPECT_EQ(mensagens.count(), 0);
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString c = p[0].simplified();
    for (const char* t : {"Clinica Movimento", "Ana Relatorio", "M-77", "Altura (cm) 168", "I.M.C 21,3", "% Gordura 25,00",
                          "Peso Alvo 56,3", "Diferença do Alvo -3,8", "Evolução da Composição Corporal", "10/01/2023", "10/03/2024"})
        EXPECT_TRUE(c.contains(QString::fromUtf8(t))) << t << "\n" << p[0].toStdString();
    for (const char* t : {"(11) 5555-0101", "Dados do Avaliado", "Dados da Avaliação"})
        EXPECT_FALSE(c.contains(QString::fromUtf8(t))) << t;
    // The name's caption cell and its value cell.
    const QImage pagina = imagemDaPagina(1);
    EXPECT_EQ(PixelsDaCor(pagina, texto, QRect(25, 40, 2, 8)), 16);
    EXPECT_EQ(PixelsDaCor(pagina, resultado, QRect(95, 40, 2, 8)), 16);
}

// The card first, without the header; the sections after it in the same document with it.
TEST_F(SecoesComposicaoTest, CardBeforeTheOtherSections)
{
    composicao();
    parametros(2);
    abre();
    ASSERT_TRUE(imprime({TSecao::Parametros, TSecao::Anamnese, TSecao::Carteira}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Diferença do Alvo")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("(11) 5555-0101")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("(11) 5555-0101")));
    const QList<qsizetype> ordem = Posicoes(p[1], {QStringLiteral("Dados do Avaliado"), QStringLiteral("Tabagismo"),
                                                   QStringLiteral("Parâmetros da Avaliação")});
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end()) && ordem[0] >= 0) << p[1].toStdString();
}

// Each section steps the progress bar through its own positions; the card opens the job and
// the sections after it end on 0.
TEST_F(SecoesComposicaoTest, EachSectionStepsItsProgress)
{
    composicao();
    parametros(3);
    abre();
    const struct
    {
        TSecao secao;
        QList<int> passos;
    } casos[] = {
        {TSecao::Carteira, {10, 40, 100}},
        {TSecao::ResultadoComposicao, {10, 30, 50, 70, 100, 0}},
        {TSecao::Parametros, {10, 5, 30, 55, 80, 0}},
        {TSecao::Evolucao, {10, 20, 40, 80, 100, 0}},
        {TSecao::ProjecaoComp, {10, 20, 40, 60, 100, 0}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(passosDoProgresso(c.secao), c.passos) << DefinicaoDaSecao(c.secao).Valor;
}

} // namespace

// Each printed unit caption names the unit of the figure beside it: kilograms and centimetres,
// or pounds (kg x 2.2) and feet and inches (168 cm: 5.51 ft, 6.1 inches rounded up), in either
// language; the card, the result and the projection alike.
TEST_F(SecoesComposicaoTest, UnitCaptionsNameTheUnitOfTheirFigures)
{
    const struct
    {
        int idioma, unidade; // language 0 Portuguese, 1 English; unit 0 imperial, 1 metric
        QStringList presentes, ausentes;
    } casos[] = { // the separator of the system's locale after a change of language
        {0, 0,
         {"Altura \\(ft/in\\) 5 ft 7 in", "Peso \\(lb\\) 132[.,]0", "Peso Magro \\(lb\\) 99[.,]0", "Peso Gordo \\(lb\\) 33[.,]0",
          "Peso Corporal \\(lb\\) 132[.,]0", "Peso Alvo \\(lb\\) 123[.,]", "Peso Corporal \\(lb\\) 132[.,]0 127[.,]6 -4[.,]40"},
         {"(kg)", "(Kg)", "(cm)"}},
        {1, 0,
         {"Height \\(ft/in\\) 5 ft 7 in", "Weight \\(lb\\) 132[.,]0", "Lean Weight \\(lb\\) 99[.,]0", "Fat Weight \\(lb\\) 33[.,]0",
          "Body Weight \\(lb\\) 132[.,]0", "Target Weight \\(lb\\) 123[.,]"},
         {"(kg)", "(Kg)", "(cm)"}},
        {0, 1,
         {"Altura \\(cm\\) 168", "Peso \\(kg\\) 60[.,]0", "Peso Magro \\(kg\\) 45[.,]0", "Peso Corporal \\(kg\\) 60[.,]0",
          "Peso Corporal \\(Kg\\) 60[.,]0 58[.,]0 -2[.,]00"},
         {"(lb)", "ft/in"}},
        {1, 1, {"Height \\(cm\\) 168", "Weight \\(kg\\) 60[.,]0", "Body Weight \\(kg\\) 60[.,]0"}, {"(lb)", "ft/in"}},
    };
    composicao();
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "language " << c.idioma << ", unit " << c.unidade);
        const int unidade = c.unidade;
        dm->LeUnidadeDeMedida = [unidade] { return unidade; };
        dm->pIvDictionary->SetActiveLanguage(c.idioma);
        MessageRecorder mensagens;
        const bool impresso = imprime({TSecao::Carteira, TSecao::ResultadoComposicao, TSecao::ProjecaoComp});
        dm->pIvDictionary->SetActiveLanguage(0);
        ASSERT_TRUE(impresso);
        EXPECT_EQ(mensagens.count(), 0);
        const QString texto = paginas().join(QLatin1Char('\n')).simplified();
        for (const QString& t : c.presentes)
            EXPECT_TRUE(QRegularExpression(t).match(texto).hasMatch()) << t.toStdString() << "\n" << texto.toStdString();
        for (const QString& t : c.ausentes)
            EXPECT_FALSE(texto.contains(t)) << t.toStdString();
    }
}
