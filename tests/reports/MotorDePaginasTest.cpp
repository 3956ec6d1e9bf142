// The page engine on the program's printer: page flow and breaks, the header with and without a
// logo, the printed scale of controls, rich text in slices, and the shared formatting of
// durations and chart axes.
#include "FrmRelatorio.h"
#include "GraficosVO2.h"
#include "Rtf.h"
#include "RelatorioFixture.h"
#include "ui_FrmRelatorio.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtPrintSupport/QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using namespace relatorio;

namespace {

TEST(TextoDeDuracao, MinutesAndSecondsNeverSixtySeconds)
{
    const struct
    {
        double minutos;
        const char* texto;
    } casos[] = {
        {0, "0:00"},        {12.5, "12:30"},    {12.9999, "13:00"}, {12.99, "12:59"}, {5.0 + 59.6 / 60, "6:00"},
        {3.0 + 1.0 / 60, "3:01"}, {125.25, "125:15"}, {-1, ""},       {std::nan(""), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoDeDuracao(c.minutos), QString::fromLatin1(c.texto)) << c.minutos;
}

// The printed stage graphs' axes: the values' range with 5 % of it on each side, over the
// divisions; equal values or a single one still span an axis.
TEST(EixoDosGraficosImpressos, SpansItsValuesWithAMarginAndNeverCollapses)
{
    const struct
    {
        QVector<double> valores;
        int divisoes;
        double origem, porDivisao;
    } casos[] = {
        {{0, 10}, 10, -0.5, 1.1},          // 5% each side
        {{200, 100, 150}, 4, 95, 27.5},    // in any order
        {{-1, 100, -1, 200}, 4, 95, 27.5}, // stages without a value left out
        {{5, 5}, 4, 4.45, 0.275},          // all values equal: a span of their own
        {{-1, -1}, 5, -0.05, 0.22},        // no value at all
        {{0, 10}, 0, -0.5, 11},            // no divisions: one
    };
    for (const auto& c : casos) {
        const vo2::TEixoGrafico e = vo2::EixoDaFaixa(vo2::FaixaDosValores(c.valores, int(c.valores.size())), c.divisoes);
        EXPECT_NEAR(e.Origem, c.origem, 1e-9) << c.valores.first() << " " << c.valores.last();
        EXPECT_NEAR(e.Escala, c.porDivisao, 1e-9) << c.valores.first() << " " << c.valores.last();
        EXPECT_GT(e.Escala, 0);
    }
}

class MotorDePaginasTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        if (IsSkipped())
            return;
        abre();
        relatorio = std::make_unique<TpFrmRelatorio>();
        ASSERT_TRUE(relatorio->IniciaImpressao(QStringLiteral("teste")));
    }
    void TearDown() override
    {
        if (relatorio)
            relatorio->FinalizaImpressao();
        relatorio.reset();
        RelatorioTest::TearDown();
    }
    std::unique_ptr<TpFrmRelatorio> relatorio;
};

TEST_F(MotorDePaginasTest, PageGeometryAtThePrintersResolution)
{
    TpFrmRelatorio& r = *relatorio;
    EXPECT_EQ(r.iLarguraPagina_px, int(std::trunc(210 * r.fResolucaoHorizontal_dpi / 25.4 + 0.5)));
    r.NovaPagina();
    EXPECT_EQ(r.iPaginas, 1);
    EXPECT_EQ(r.iYLimite, int(std::trunc(277 * r.fResolucaoVertical_dpi / 25.4)));
    EXPECT_EQ(r.iYAtual, r.AlturaAjustada(r.ui->pPanelCabecalho));
    EXPECT_EQ(r.pUltimoPainel, r.ui->pPanelCabecalho);
    // A control 1 unit high keeps that height; the others scale.
    QWidget linha(r.ui->pPanelParq);
    linha.setGeometry(10, 10, 100, 1);
    linha.setMinimumSize(0, 0);
    linha.resize(100, 1);
    EXPECT_EQ(r.RetanguloNoPainel(&linha, r.ui->pPanelParq).height(), 1);
    EXPECT_EQ(r.RetanguloNoPainel(&linha, r.ui->pPanelParq).width(), int(std::trunc(99 * r.Escala() + 1)));
}

// The first page of a job is the one the document opened: no empty page before it.
TEST_F(MotorDePaginasTest, FirstSectionEmitsNoEmptyPageAndPanelsFlowOntoNewPages)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    r.ImprimePainel(r.ui->pPanelDadosAvaliado);
    // The anamnesis panel twice fits, a third time does not: it goes to a new page.
    EXPECT_TRUE(r.ImprimePainel(r.ui->pPanelAnamnese));
    EXPECT_EQ(r.iPaginas, 1);
    EXPECT_TRUE(r.ImprimePainel(r.ui->pPanelAnamnese));
    EXPECT_EQ(r.iPaginas, 2);
    EXPECT_EQ(r.pUltimoPainel, r.ui->pPanelAnamnese);
    r.FinalizaImpressao();
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].count(QStringLiteral("Tabagismo")), 1);
    EXPECT_EQ(p[1].count(QStringLiteral("Tabagismo")), 1);
    EXPECT_TRUE(p[1].contains(QStringLiteral("Clinica Movimento"))); // the header on the new page
}

TEST_F(MotorDePaginasTest, WithoutBreakingAPanelThatDoesNotFitIsNotPlaced)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    ASSERT_TRUE(r.ImprimePainel(r.ui->pPanelAnamnese));
    const int y = r.iYAtual;
    EXPECT_FALSE(r.ImprimePainel(r.ui->pPanelPostural, true));
    EXPECT_EQ(r.iYAtual, y);
    EXPECT_EQ(r.iPaginas, 1);
    EXPECT_EQ(r.pUltimoPainel, r.ui->pPanelAnamnese);
    EXPECT_TRUE(r.ImprimePainel(nullptr));
    r.FinalizaImpressao();
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_FALSE(p[0].contains(QStringLiteral("Fotos")));
}

// A panel taller than a page still goes on the page it starts, not after an empty one.
TEST_F(MotorDePaginasTest, PanelTallerThanAPageTakesAFreshPageOnce)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    TpFrmRelatorio::EsticaPainel(r.ui->pPanelLaudo, 2000);
    EXPECT_TRUE(r.ImprimePainel(r.ui->pPanelLaudo));
    EXPECT_EQ(r.iPaginas, 1);
    r.ImprimePainel(r.ui->pPanelDadosAvaliado);
    EXPECT_EQ(r.iPaginas, 2);
}

// Without a logo the user's name, phone and address spread over the wider box.
TEST_F(MotorDePaginasTest, HeaderTextsTakeTheWidthOfTheLogosAbsence)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    EXPECT_EQ(r.ui->pDBTextClinicaNome->x(), r.ui->pPaintBoxLargura->x());
    EXPECT_EQ(r.ui->pDBTextClinicaEndereco->width(), r.ui->pPaintBoxLargura->width());
    r.FinalizaImpressao();
    relatorio.reset();

    SqlDireto(folder, QStringLiteral("UPDATE Usuario SET Logotipo = %1;").arg(Hex(FotoJpeg(Qt::magenta, {200, 120}))));
    dm->pTableUsuario->Refresh();
    relatorio = std::make_unique<TpFrmRelatorio>();
    ASSERT_TRUE(relatorio->IniciaImpressao(QStringLiteral("teste")));
    relatorio->NovaPagina();
    EXPECT_EQ(relatorio->ui->pDBTextClinicaTelefone->x(), relatorio->ui->pPaintBoxForneceDimensoesComLogo->x());
    EXPECT_EQ(relatorio->ui->pDBTextClinicaNome->width(), relatorio->ui->pPaintBoxForneceDimensoesComLogo->width());
    relatorio->FinalizaImpressao();
    EXPECT_EQ(imagensNaPagina(1), 1);
    const QImage pagina = imagemDaPagina(1);
    const QColor logo = pagina.pixelColor(50, 35);
    EXPECT_GT(logo.red(), 200);
    EXPECT_GT(logo.blue(), 200);
    EXPECT_LT(logo.green(), 60);
}

TEST_F(MotorDePaginasTest, WeightAndHeightUnitsFollowTheMeasurementUnit)
{
    EXPECT_EQ(relatorio->ui->LbKg->text(), QStringLiteral("kg"));
    EXPECT_EQ(relatorio->ui->LbCm->text(), QStringLiteral("cm"));
    dm->LeUnidadeDeMedida = [] { return 0; };
    TpFrmRelatorio imperial;
    EXPECT_EQ(imperial.ui->LbKg->text(), QStringLiteral("lb"));
    EXPECT_EQ(imperial.ui->LbCm->text(), QString());
}

// Rich text in slices: every slice prints at least one line, so a text whose line is taller
// than the rectangle still comes to its end, one line a slice.
TEST_F(MotorDePaginasTest, RichTextInSlicesAlwaysComesToItsEnd)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    r.ImprimePainel(r.ui->pPanelLaudo);
    QTextDocument texto;
    LoadRtf(texto, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs300 Um\\par Dois\\par Tres\\par}");
    const QRect caixa = r.RetanguloNoPainel(r.ui->pPaintBoxLaudo, r.ui->pPanelLaudo);
    const int direita = caixa.left() + caixa.width(), base = caixa.top() + caixa.height();
    // Each 150-point line is taller than the box.
    const int altura = r.MedeTextoRico(&texto, caixa.left(), caixa.top(), direita, base, 0);
    EXPECT_GT(altura, 3 * caixa.height());
    r.ReiniciaTextoRico();
    int fatias = 0;
    int proximo = 0;
    do {
        proximo = r.ImprimeTextoRico(&texto, caixa.left(), caixa.top(), direita, base);
        ++fatias;
    } while (proximo >= 0 && fatias < 10);
    EXPECT_EQ(fatias, 3);
    EXPECT_EQ(r.ProximoCaractere(), 0);
    // An empty text is finished at once.
    QTextDocument vazio;
    EXPECT_EQ(r.MedeTextoRico(&vazio, caixa.left(), caixa.top(), direita, base, 0), 0);
    EXPECT_EQ(r.ImprimeTextoRico(&vazio, caixa.left(), caixa.top(), direita, base), -1);
    r.FinalizaImpressao();
    const QString p = paginas().value(0);
    for (const char* palavra : {"Um", "Dois", "Tres"})
        EXPECT_TRUE(p.contains(QLatin1String(palavra))) << palavra;
}

// The slices of a text printed one after another hold each line once: none lost, none twice.
TEST_F(MotorDePaginasTest, RichTextSlicesSplitBetweenLines)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    r.ImprimePainel(r.ui->pPanelLaudo);
    QStringList linhas;
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("Linha%1").arg(i);
    QTextDocument texto;
    LoadRtf(texto, LaudoRtf(linhas));
    const QRect caixa = r.RetanguloNoPainel(r.ui->pPaintBoxLaudo, r.ui->pPanelLaudo);
    const int direita = caixa.left() + caixa.width(), base = caixa.top() + caixa.height();
    const int total = r.MedeTextoRico(&texto, caixa.left(), caixa.top(), direita, base, 0);
    int fatias = 0;
    for (int proximo = 0; proximo >= 0 && fatias < 100; ++fatias) {
        if (fatias > 0) {
            // What is left measures less than the whole.
            EXPECT_LT(r.MedeTextoRico(&texto, caixa.left(), caixa.top(), direita, base, r.ProximoCaractere()), total);
            r.NovaPagina();
            r.ImprimePainel(r.ui->pPanelLaudo);
        }
        proximo = r.ImprimeTextoRico(&texto, caixa.left(), caixa.top(), direita, base);
    }
    EXPECT_GT(fatias, 2);
    r.FinalizaImpressao();
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), fatias);
    const QString tudo = p.join(QLatin1Char('\n'));
    for (int i = 1; i <= 40; ++i) {
        const QRegularExpression linha(QStringLiteral("\\bLinha%1\\b").arg(i));
        EXPECT_EQ(tudo.count(linha), 1) << i;
    }
}

// A paragraph longer than the rectangle goes on from slice to slice, every word of it in order
// and the last ones in the last slice. It keeps the analysis of its glyphs from one slice to the
// next (without it every slice analysed the whole paragraph again) and lets it go with its last
// slice; a paragraph printed whole in a slice keeps nothing.
TEST_F(MotorDePaginasTest, AParagraphLongerThanTheRectangleGoesOnFromSliceToSlice)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    r.ImprimePainel(r.ui->pPanelLaudo);
    QStringList palavras;
    for (int i = 1; i <= 500; ++i)
        palavras << QStringLiteral("Palavra%1").arg(i);
    QTextDocument texto;
    LoadRtf(texto, LaudoRtf({QStringLiteral("Curto."), palavras.join(QLatin1Char(' '))}));
    const QTextBlock curto = texto.firstBlock(), longo = curto.next();
    const QRect caixa = r.RetanguloNoPainel(r.ui->pPaintBoxLaudo, r.ui->pPanelLaudo);
    const int direita = caixa.left() + caixa.width(), base = caixa.top() + caixa.height();
    r.ReiniciaTextoRico();
    int fatias = 0;
    for (int proximo = 0; proximo >= 0 && fatias < 100; ++fatias) {
        if (fatias > 0) {
            r.NovaPagina();
            r.ImprimePainel(r.ui->pPanelLaudo);
        }
        r.MedeTextoRico(&texto, caixa.left(), caixa.top(), direita, base, r.ProximoCaractere());
        proximo = r.ImprimeTextoRico(&texto, caixa.left(), caixa.top(), direita, base);
        EXPECT_FALSE(curto.layout()->cacheEnabled()) << fatias;
        EXPECT_EQ(longo.layout()->cacheEnabled(), proximo >= 0) << fatias;
    }
    EXPECT_GT(fatias, 2);
    r.FinalizaImpressao();
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), fatias);
    const QString tudo = p.join(QLatin1Char('\n'));
    // (The line above a slice is drawn too, hidden by the clip: a PDF reader finds it twice.)
    qsizetype depois = -1;
    for (const QString& w : std::as_const(palavras)) {
        const qsizetype onde = tudo.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(w)));
        EXPECT_GT(onde, depois) << w.toStdString();
        depois = onde;
    }
    EXPECT_TRUE(p.last().contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(palavras.last()))));
}

} // namespace

namespace {

// Charts: one into the place marker of a panel in the page flow, one at a fixed spot of the
// page in units of which 107 make 44.59111 mm; each drawn into its rectangle of the page.
TEST_F(MotorDePaginasTest, ChartsAtTheirPlaces)
{
    TpFrmRelatorio& r = *relatorio;
    r.NovaPagina();
    QRect noPainel;
    const TGraficoImpresso verde = [&](QPainter* p, const QRect& ret) {
        noPainel = ret;
        p->fillRect(ret, QColor(0, 160, 0));
    };
    const int topo = r.iYAtual;
    ASSERT_TRUE(r.ImprimePainelComGrafico(r.ui->pPanelLaudo, verde, r.ui->pPaintBoxLaudo));
    EXPECT_EQ(noPainel, r.RetanguloNoPainel(r.ui->pPaintBoxLaudo, r.ui->pPanelLaudo).translated(r.iDeslocX, topo + r.iDeslocY));
    EXPECT_EQ(r.iYAtual, topo + r.AlturaAjustada(r.ui->pPanelLaudo));
    EXPECT_EQ(r.pUltimoPainel, r.ui->pPanelLaudo);
    QRect fixo;
    r.ImprimeGrafico([&](QPainter* p, const QRect& ret) {
        fixo = ret;
        p->fillRect(ret, QColor(0, 0, 200));
    }, 107, 428, 214, 535);
    const int c = int(std::trunc(r.fResolucaoHorizontal_dpi / 25.4 * 44.59111 + 0.5));
    EXPECT_EQ(fixo.left(), int(std::trunc(107 * c / 107.0 + 0.5)) + r.iDeslocX);
    EXPECT_EQ(fixo.top(), int(std::trunc(428 * c / 107.0 + 0.5)) + r.iDeslocY);
    EXPECT_NEAR(fixo.width(), c, 1);
    r.FinalizaImpressao();
    // On the page drawn one pixel per unit: the panel's chart under the heading, the other at
    // its spot whatever was placed before it.
    const QImage pagina = imagemDaPagina(1);
    const QPoint centro = (noPainel.center() - QPoint(r.iDeslocX, r.iDeslocY)) * 504 / r.iLarguraPagina_px;
    const QColor verdeNaPagina = pagina.pixelColor(centro);
    EXPECT_GT(verdeNaPagina.green(), 120);
    EXPECT_LT(verdeNaPagina.red(), 60);
    const QColor azul = pagina.pixelColor(160, 480);
    EXPECT_GT(azul.blue(), 150);
    EXPECT_LT(azul.red(), 60);
    EXPECT_GT(pagina.pixelColor(100, 480).red(), 200); // left of the spot: paper
}

// Every caption of the template, and the page title of each section, prints whole in
// Portuguese and in English, and at no less than nine tenths of its size: a translation
// longer than its box is printed smaller, never cut.
TEST_F(MotorDePaginasTest, EveryCaptionPrintsWholeInBothLanguages)
{
    const double s = relatorio->Escala();
    QPaintDevice* impressora = &Printer().Device();
    auto confere = [&](QLabel* rotulo, QWidget* painel) {
        const int largura = relatorio->RetanguloNoPainel(rotulo, painel).width();
        const int tamanho = TpFrmRelatorio::FonteImpressa(rotulo, s, 1 << 20, impressora).pixelSize();
        const QFont fonte = TpFrmRelatorio::FonteImpressa(rotulo, s, largura, impressora);
        const QFontMetricsF medida(fonte, impressora);
        const QRegularExpression separador(rotulo->wordWrap() ? QStringLiteral("\\s+") : QStringLiteral("\n"));
        for (const QString& pedaco : rotulo->text().split(separador, Qt::SkipEmptyParts))
            EXPECT_LE(medida.horizontalAdvance(pedaco), largura) << rotulo->objectName().toStdString() << ": " << pedaco.toStdString();
        EXPECT_GE(fonte.pixelSize() * 10, tamanho * 9) << rotulo->objectName().toStdString() << ": " << rotulo->text().toStdString();
    };
    for (const int idioma : {0, 1}) {
        SCOPED_TRACE(idioma ? "English" : "Portuguese");
        dm->pIvDictionary->SetActiveLanguage(idioma);
        TpFrmRelatorio modelo;
        EXPECT_EQ(modelo.ui->pPanelTituloDadosAvaliado->text(),
                  idioma ? QStringLiteral("Evaluated Person's Data") : QStringLiteral("Dados do Avaliado"));
        for (QLabel* rotulo : modelo.findChildren<QLabel*>()) {
            if (rotulo->text().isEmpty() || !rotulo->pixmap().isNull())
                continue;
            QWidget* painel = rotulo;
            while (painel->parentWidget() && painel->parentWidget() != &modelo)
                painel = painel->parentWidget();
            confere(rotulo, painel);
        }
        for (const char* titulo : {"Anamnese", "Somatotipo", "Análise Postural", "Comentários"}) {
            modelo.ui->pLabelTitulo->setText(Traduz(QString::fromUtf8(titulo)));
            confere(modelo.ui->pLabelTitulo, modelo.ui->pPanelCabecalho);
        }
    }
    dm->pIvDictionary->SetActiveLanguage(0);
}

} // namespace
