// The perimetry, resistance, sit-and-reach and joint-angle sections printed to PDF and read back:
// texts, pages, the charts at their places and the classified cells of the norm tables.
#include "FrmRelatorio.h"
#include "GraficoDeBarras.h"
#include "MessageRecorder.h"
#include "PaineisDeMedidas.h"
#include "RelatorioFixture.h"
#include "Shape.h"
#include "ui_FrmRelatorio.h"
#include "ui_PaineisDeMedidas.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

using namespace relatorio;

namespace {

// The page header's title, whose words the header may wrap among the user's heading lines.
bool TituloDaPagina(const QString& pagina, const QString& titulo)
{
    QStringList palavras;
    for (const QString& p : titulo.split(u' ', Qt::SkipEmptyParts))
        palavras << QRegularExpression::escape(p);
    const auto m = QRegularExpression(palavras.join(QStringLiteral("[\\s\\S]*?"))).match(pagina);
    return m.hasMatch() && m.capturedStart() < pagina.indexOf(QStringLiteral("Dados do Avaliado"));
}

class SecoesMedidasTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        if (IsSkipped())
            return;
        // The installation's joints, levels and circumference names make way for the test's own.
        SqlDireto(folder, QStringLiteral("DELETE FROM Articulacoes; DELETE FROM NiveisClass; DELETE FROM NomePerimetros;"
                                         "INSERT INTO NiveisClass (Numero, Nome) VALUES (1, 'Baixo'), (2, 'Medio'), (3, 'Alto');"));
        modelo = std::make_unique<TpFrmRelatorio>();
    }
    void TearDown() override
    {
        modelo.reset();
        RelatorioTest::TearDown();
    }

    // The person's sex and birth date.
    void pessoa(const char* sexo, const char* nascimento)
    {
        SqlDireto(folder, QStringLiteral("UPDATE Avaliados SET Sexo = '%1', DataNascimento = '%2' WHERE ID = 1;")
                              .arg(QLatin1String(sexo), QLatin1String(nascimento)));
    }

    // An earlier evaluation of the person.
    void exame(int numero, const char* data)
    {
        SqlDireto(folder, QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                         "VALUES (%1, 'Avaliação Física', 1, '%2', '09:00:00');")
                              .arg(numero)
                              .arg(QLatin1String(data)));
    }

    // Circumference rows of an exam, in slot order: code and mean (NaN: no mean).
    void perimetros(int numero, const QList<QPair<const char*, double>>& linhas)
    {
        QString sql;
        int ordem = 1;
        for (const auto& [codigo, media] : linhas)
            sql += QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Codigo, Nome, Medida1, Media, Ativa) "
                                  "VALUES (%1, %2, '%3', 'P%2', %4, %4, 1);")
                       .arg(numero)
                       .arg(ordem++)
                       .arg(QLatin1String(codigo))
                       .arg(std::isnan(media) ? QStringLiteral("NULL") : QString::number(media));
        SqlDireto(folder, sql);
    }

    void nomesDosPerimetros(const QStringList& nomes)
    {
        QStringList colunas, valores;
        for (int i = 0; i < 20; ++i) {
            colunas << QStringLiteral("Perimetro%1").arg(i + 1);
            valores << QStringLiteral("'%1'").arg(i < nomes.size() ? nomes[i] : QStringLiteral("Nao utilizado"));
        }
        SqlDireto(folder, QStringLiteral("INSERT INTO NomePerimetros (%1) VALUES (%2);").arg(colunas.join(u','), valores.join(u',')));
    }

    // A joint in use, with its intervals for men and women (each slot 10 characters wide).
    void articulacao(const char* codigo, const char* nome, int ordem, int tipo, const QByteArray& masc, const QByteArray& fem)
    {
        SqlDireto(folder, QStringLiteral("INSERT INTO Articulacoes (Codigo, Nome, Ordem, Tipo, IntervaloMasc, IntervaloFem, Ativa) "
                                         "VALUES ('%1', '%2', %3, %4, %5, %6, 1);")
                              .arg(QLatin1String(codigo), QLatin1String(nome))
                              .arg(ordem)
                              .arg(tipo)
                              .arg(masc.isNull() ? QStringLiteral("NULL") : Hex(masc), fem.isNull() ? QStringLiteral("NULL") : Hex(fem)));
    }

    // The page's pixels near a colour, within a rectangle of the page drawn 504 wide.
    static int pixels(const QImage& pagina, const QRect& area, const QColor& cor, int tolerancia = 40)
    {
        int n = 0;
        const QRect r = area.intersected(pagina.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                n += std::abs(c.red() - cor.red()) + std::abs(c.green() - cor.green()) + std::abs(c.blue() - cor.blue()) < tolerancia;
            }
        return n;
    }

    // Where a panel placed right under the heading, subject and exam panels starts on the page.
    int topoDaSecao() const
    {
        return modelo->ui->pPanelCabecalho->height() + modelo->ui->pPanelDadosAvaliado->height() +
               modelo->ui->pPanelDadosAvaliacao->height();
    }

    // A control's rectangle on the page when its panel starts at y = topo.
    static QRect naPagina(QWidget* controle, QWidget* painel, int topo)
    {
        return QRect(controle->mapTo(painel, QPoint(0, 0)) + QPoint(0, topo), controle->size());
    }

    Ui::TpPaineisDeMedidas& paineis() { return PaineisDeMedidas(modelo.get()); }

    std::unique_ptr<TpFrmRelatorio> modelo; // the template as designed, for where things are
};

// --- the bar charts' value axis ----------------------------------------------------------------

TEST(EixoDeValoresTest, SpansFromZeroOverTheHighestBarInRoundSteps)
{
    const struct
    {
        QList<double> valores;
        double minimo, maximo, passo;
    } casos[] = {
        {{}, 0, 1, 0.2},                 // no bars
        {{0, 0, 0}, 0, 1, 0.2},          // all at 0: still a span
        {{35, 35, 35, 35}, 0, 40, 10},   // all equal
        {{35.5, 42, 0}, 0, 50, 10},
        {{96.25}, 0, 125, 25},
        {{-4, 10}, -5, 15, 5},
    };
    for (const auto& c : casos) {
        QList<TBarra> barras;
        for (double v : c.valores)
            barras.append({v, Qt::blue});
        const TEixoDeValores e = EixoDeValores(barras);
        SCOPED_TRACE(c.valores.size());
        EXPECT_DOUBLE_EQ(e.Minimo, c.minimo);
        EXPECT_DOUBLE_EQ(e.Maximo, c.maximo);
        EXPECT_DOUBLE_EQ(e.Passo, c.passo);
        for (double v : c.valores)
            EXPECT_LE(v, e.Maximo);
    }
}

// Bars all at 0 draw the chart's frame and axis, no bar and no mark.
TEST(EixoDeValoresTest, ChartOfZeroBarsDrawsNoBar)
{
    QImage imagem(200, 150, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    TGraficoDeBarras g;
    g.Titulo = QStringLiteral("Cintura");
    g.MostrarValores = true;
    g.MostrarEixoDeValores = true;
    g.Barras = {{0, Qt::red}, {0, Qt::red}};
    {
        QPainter p(&imagem);
        DesenhaGraficoDeBarras(&p, imagem.rect(), g, 2);
    }
    int vermelhos = 0, escuros = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            vermelhos += c.red() > 200 && c.green() < 100;
            escuros += qGray(c.rgb()) < 100;
        }
    EXPECT_EQ(vermelhos, 0);
    EXPECT_GT(escuros, 0);
}

// --- perimetry ------------------------------------------------------------------------------------

// The open evaluation's circumferences slot by slot, "não usado" for the slots beyond them, and
// the chart's bars in the slots' colours, those of unused slots without height.
TEST_F(SecoesMedidasTest, PerimetryTableAndChart)
{
    nomesDosPerimetros({QStringLiteral("Braco direito"), QStringLiteral("Cintura"), QStringLiteral("Quadril")});
    perimetros(kExame, {{"lPER1l", 31.5}, {"lPER2l", 78.25}, {"lPER3l", 96}});
    abre();
    ASSERT_TRUE(imprime({TSecao::Perimetria}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    for (const char* s : {"Perimetria", "Número", "Valor (cm)", "Braco direito", "Cintura", "Quadril", "31,5", "78,25", "96",
                          "Gráfico da Perimetria"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("não usado")), 17) << t.toStdString();
    // Slot 1 after its number, slot 11 beside it: the table reads in two columns.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\b1\\s+Braco direito\\s+31,5\\s+11\\s+Nao utilizado\\s+não usado"))))
        << t.toStdString();
    auto& u = paineis();
    const QRect grafico = naPagina(u.pPaintBoxGraficoPerimetros, u.pPanelGraficoPerimetros,
                                   topoDaSecao() + u.pPanelTabelaPerimetros->height());
    const QImage pagina = imagemDaPagina(1);
    EXPECT_GT(pixels(pagina, grafico, QColor(0, 0, 255)), 30);   // slot 1
    EXPECT_GT(pixels(pagina, grafico, QColor(255, 255, 0)), 30); // slot 2
    EXPECT_GT(pixels(pagina, grafico, QColor(0, 255, 255)), 30); // slot 3
    EXPECT_EQ(pixels(pagina, grafico, QColor(0, 255, 0)), 0);    // slot 4: unused, no height
    EXPECT_EQ(pixels(pagina, grafico, QColor(128, 0, 0)), 0);    // slot 5
    // The highest bar is the third.
    auto topoDaBarra = [&](const QColor& cor) {
        for (int y = grafico.top(); y <= grafico.bottom(); ++y)
            if (pixels(pagina, QRect(grafico.left(), y, grafico.width(), 1), cor) > 0)
                return y;
        return -1;
    };
    EXPECT_LT(topoDaBarra(QColor(0, 255, 255)), topoDaBarra(QColor(255, 255, 0)));
    EXPECT_LT(topoDaBarra(QColor(255, 255, 0)), topoDaBarra(QColor(0, 0, 255)));
}

// Each circumference's chart over the oldest shown evaluation to the open one, at its fixed spot:
// four to a row, the legend's dates in order; an evaluation after the open one is left out.
TEST_F(SecoesMedidasTest, PerimetryEvolutionChartsAtTheirSpotsWithTheDates)
{
    nomesDosPerimetros({QStringLiteral("Braco direito"), QStringLiteral("Cintura"), QStringLiteral("Quadril"), QStringLiteral("Coxa"),
                        QStringLiteral("Panturrilha")});
    const QList<QPair<const char*, double>> cinco = {{"lPER1l", 30}, {"lPER2l", 80}, {"lPER3l", 95}, {"lPER4l", 55}, {"lPER5l", 36}};
    exame(2, "2023-01-10");
    perimetros(2, cinco);
    exame(3, "2023-06-10");
    perimetros(3, {{"lPER2l", 79.5}}); // only the waist that time
    exame(4, "2023-11-10");
    perimetros(4, cinco);
    exame(6, "2025-01-10");
    perimetros(6, {{"lPER2l", 70}});
    perimetros(kExame, {{"lPER1l", 31.5}, {"lPER2l", 78.25}, {"lPER3l", 96}, {"lPER4l", 56}, {"lPER5l", 37}});
    abre();
    ASSERT_TRUE(imprime({TSecao::EvolucaoPerimetria}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    for (const char* s : {"Evolução da Perimetria", "No. Gráfico", "Cintura", "Panturrilha", "79,5", "78,25"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("10/01/2025"))) << "an evaluation after the open one";
    for (const char* data : {"1\\s+10/01/2023", "2\\s+10/06/2023", "3\\s+10/11/2023", "4\\s+10/03/2024"})
        EXPECT_TRUE(t.contains(QRegularExpression(QLatin1String(data)))) << data << "\n" << t.toStdString();
    // The spots: chart i at (29 + 112 (i mod 4), 259 + 74 (i div 4)), 109 by 74.
    const QImage pagina = imagemDaPagina(1);
    auto spot = [](int i) { return QRect(29 + 112 * (i % 4), 259 + 74 * (i / 4), 109, 74).adjusted(2, 2, -2, -2); };
    const QColor verde(0, 128, 0), azul(0, 0, 255), vermelho(255, 0, 0), amarelo(255, 255, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The second evaluation measured the waist only: the others have no bar there.
        EXPECT_EQ(pixels(pagina, spot(i), azul) > 10, i == 1);
        for (const QColor& c : {verde, vermelho, amarelo})
            EXPECT_GT(pixels(pagina, spot(i), c), 10) << c.name().toStdString();
    }
    // Each chart's first bar stands as far into its spot as the first chart's does.
    auto primeiroVerde = [&](int i) {
        const QRect r = spot(i);
        for (int x = r.left(); x <= r.right(); ++x)
            if (pixels(pagina, QRect(x, r.top(), 1, r.height()), verde) > 0)
                return x - r.left();
        return -1;
    };
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(primeiroVerde(i), primeiroVerde(0), 1) << i;
    // The unused circumferences' charts have no bars.
    for (int i = 5; i < 20; ++i)
        EXPECT_EQ(pixels(pagina, spot(i), vermelho), 0) << i;
    // Under the open evaluation's chart spots nothing else is drawn: the first row ends at 333.
    EXPECT_EQ(pixels(pagina, QRect(29, 259, 446, 74).adjusted(0, 0, 0, 0), QColor(0, 0, 128)), 0);
}

// With fewer than three earlier evaluations the places after the open one read "--".
TEST_F(SecoesMedidasTest, PerimetryEvolutionEmptyPlacesReadDashes)
{
    nomesDosPerimetros({QStringLiteral("Cintura")});
    exame(2, "2023-01-10");
    perimetros(2, {{"lPER2l", 80}});
    perimetros(kExame, {{"lPER2l", 78}});
    abre();
    ASSERT_TRUE(imprime({TSecao::EvolucaoPerimetria}));
    const QString t = paginas().value(0);
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("1\\s+10/01/2023"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("2\\s+10/03/2024"))));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("3\\s+--")))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("4\\s+--")))) << t.toStdString();
}

// --- resistance and sit-and-reach ------------------------------------------------------------------

// The results' classes, the table of the person's sex, and the classified cells painted.
TEST_F(SecoesMedidasTest, ResistanceClassesAndTheClassifiedCells)
{
    const struct
    {
        const char* sexo;
        const char* nascimento; // the evaluation is on 10/03/2024
        const char* apoio;
        const char* abdominal;
        const char* classeApoio;
        const char* classeAbdominal;
        int tagApoio, tagAbdominal; // -9: none
    } casos[] = {
        {"Masculino", "1998-06-15", "29", "36", "Bom", "Médio", 924, 923},
        {"Male", "1998-06-15", "36", "16", "Excelente", "Fraco", 925, 921},
        {"Feminino", "1978-01-01", "15", "NULL", "Bom", "Não classificado", 944, -9},
        {"Outro", "2012-01-01", "NULL", "50", "Não classificado", "Excelente", -9, 915},
    };
    SqlDireto(folder, QStringLiteral("INSERT INTO Resistencia (NumeroExame) VALUES (5);"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sexo) + " " + c.apoio + " " + c.abdominal);
        pessoa(c.sexo, c.nascimento);
        SqlDireto(folder, QStringLiteral("UPDATE Resistencia SET Apoio = %1, Abdominal = %2;")
                              .arg(QLatin1String(c.apoio), QLatin1String(c.abdominal)));
        abre();
        dm->pTableAvaliados->Refresh();
        dm->pTableResistencia->Refresh();
        ASSERT_TRUE(imprime({TSecao::ResultadoResistencia}));
        const QStringList p = paginas();
        ASSERT_EQ(p.size(), 1);
        const QString& t = p[0];
        const bool homem = QLatin1String(c.sexo) == QLatin1String("Masculino") || QLatin1String(c.sexo) == QLatin1String("Male");
        EXPECT_EQ(t.contains(QStringLiteral("Apoio de frente sobre o solo para homens")), homem);
        EXPECT_EQ(t.contains(QStringLiteral("Abdominal para mulheres")), !homem);
        EXPECT_EQ(t.count(QStringLiteral("Fonte: Pollock, M.L. e Wilmore, J.H. 1993.")), 2);
        const QRegularExpression avaliacao(QStringLiteral("Avaliação(?!:)\\s+(.+?)\\s{2,}Avaliação\\s+(.+?)\\s*\\n"));
        const auto m = avaliacao.match(t);
        ASSERT_TRUE(m.hasMatch()) << t.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromUtf8(c.classeApoio));
        EXPECT_EQ(m.captured(2), QString::fromUtf8(c.classeAbdominal));
        // The painted cells, and no other.
        auto& u = paineis();
        const int topo = topoDaSecao() + u.pPanelAvResistencia->height();
        QWidget* painel = homem ? u.pPanelResistenciaHomens : u.pPanelResistenciaMulheres;
        const QImage pagina = imagemDaPagina(1);
        const QColor aqua(0, 255, 255);
        int esperados = 0;
        for (const auto& [tabela, tag] : {QPair<QWidget*, int>{homem ? u.pPanelApoioHomens : u.pPanelApoioMulheres, c.tagApoio},
                                          QPair<QWidget*, int>{homem ? u.pPanelAbdominalHomens : u.pPanelAbdominalMulheres, c.tagAbdominal}}) {
            if (tag == -9)
                continue;
            TShape* celula = TpFrmCentralDeImpressao::ProcuraCelula(tabela, tag);
            ASSERT_NE(celula, nullptr) << tag;
            const QRect r = naPagina(celula, painel, topo);
            const int n = pixels(pagina, r.adjusted(2, 2, -2, -2), aqua);
            EXPECT_GT(n, r.width() * r.height() / 3) << tag;
            esperados += pixels(pagina, r.adjusted(-1, -1, 1, 1), aqua);
        }
        EXPECT_EQ(pixels(pagina, pagina.rect(), aqua), esperados);
    }
}

// The sit-and-reach class, both sexes' tables with the person's headings purple and the other's
// silver, and the classified cell in red in the person's table only.
TEST_F(SecoesMedidasTest, SitAndReachClassAndItsCell)
{
    const struct
    {
        const char* sexo;
        const char* nascimento;
        const char* alcance;
        const char* classe;
        int tag;
    } casos[] = {
        {"Feminino", "1979-01-01", "30", "Médio", 943},
        {"Masculino", "1954-01-01", "33", "Excelente", 965},
        {"Masculino", "1990-01-01", "NULL", "Não classificado", -9},
    };
    SqlDireto(folder, QStringLiteral("INSERT INTO FlexibilidadeSA (NumeroExame) VALUES (5);"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sexo) + " " + c.alcance);
        pessoa(c.sexo, c.nascimento);
        SqlDireto(folder, QStringLiteral("UPDATE FlexibilidadeSA SET AlcanceMax = %1;").arg(QLatin1String(c.alcance)));
        abre();
        dm->pTableAvaliados->Refresh();
        dm->pTableFlexSA->Refresh();
        ASSERT_TRUE(imprime({TSecao::FlexSA}));
        const QStringList p = paginas();
        ASSERT_EQ(p.size(), 1);
        EXPECT_TRUE(TituloDaPagina(p[0], QStringLiteral("Sentar e Alcançar")));
        const QString t = p[0].simplified();
        for (const char* s : {"Alcance máximo obtido para homens (cm)", "Alcance máximo obtido para mulheres (cm)",
                              "Alcance Máximo (cm)"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        const auto m = QRegularExpression(QStringLiteral("Avaliação ([^:]+?) Alcance máximo obtido para homens")).match(t);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), QString::fromUtf8(c.classe));
        auto& u = paineis();
        const int topo = topoDaSecao() + u.pPanelAvFlexibilidade->height();
        const bool homem = QLatin1String(c.sexo) == QLatin1String("Masculino");
        const QImage pagina = imagemDaPagina(1);
        const QColor roxo(128, 0, 128), prata(192, 192, 192), vermelho(255, 0, 0);
        const QRect cabecalhoHomens = naPagina(u.pShape1, u.pPanelFlexibilidade, topo).adjusted(2, 2, -2, -2);
        const QRect cabecalhoMulheres = naPagina(u.pShape6, u.pPanelFlexibilidade, topo).adjusted(2, 2, -2, -2);
        EXPECT_GT(pixels(pagina, cabecalhoHomens, homem ? roxo : prata, 20), 20);
        EXPECT_GT(pixels(pagina, cabecalhoMulheres, homem ? prata : roxo, 20), 20);
        if (c.tag == -9) {
            EXPECT_EQ(pixels(pagina, pagina.rect(), vermelho), 0);
            continue;
        }
        TShape* celula = TpFrmCentralDeImpressao::ProcuraCelula(homem ? u.pPanelTabFlexHomens : u.pPanelTabFlexMulheres, c.tag);
        ASSERT_NE(celula, nullptr);
        const QRect r = naPagina(celula, u.pPanelFlexibilidade, topo);
        EXPECT_GT(pixels(pagina, r.adjusted(2, 2, -2, -2), vermelho), r.width() * r.height() / 3);
        EXPECT_EQ(pixels(pagina, pagina.rect(), vermelho), pixels(pagina, r.adjusted(-1, -1, 1, 1), vermelho));
    }
}

// --- joint angles -------------------------------------------------------------------------------------

class ArticulacoesTest : public SecoesMedidasTest
{
protected:
    // Joints in use and the open evaluation's measures; the joint-angle rows as the main window
    // opens them with the evaluation.
    void articulacoes(int quantas)
    {
        QString sql;
        for (int i = 1; i <= quantas; ++i) {
            const QByteArray masc = QStringLiteral("< %1").arg(i).leftJustified(10).toLatin1() + "10 - 20   " + "> 20";
            articulacao(qPrintable(QStringLiteral("lFLEX%1l").arg(i)), qPrintable(QStringLiteral("Articulacao %1").arg(i)), i,
                        i == 2 ? 1 : 2, masc, QByteArray("< 5       5 - 9     10 - 14   15 - 19   20 - 24   > 24      "));
            sql += QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, Medida2, NivelClass1, NivelClass2) "
                                  "VALUES (5, 'lFLEX%1l', %2, %3, %4, %5);")
                       .arg(i)
                       .arg(100 + i)
                       .arg(200 + i)
                       .arg(i == 3 ? -1 : 2)
                       .arg(i == 1 ? QStringLiteral("NULL") : QStringLiteral("3"));
        }
        SqlDireto(folder, sql);
    }
    void abreComArticulacoes()
    {
        abre();
        dm->AbreConsultaFlex();
    }
};

TEST_F(ArticulacoesTest, JointAnglesWithTheirLevelsOneMeasureJointsBlanked)
{
    articulacoes(3);
    abreComArticulacoes();
    ASSERT_TRUE(imprime({TSecao::FlexAngulos}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& t = p[0];
    EXPECT_TRUE(TituloDaPagina(t, QStringLiteral("Flex. - Ângulos")));
    for (const char* s : {"Flexibilidade - Ângulos", "Articulação", "Medida 1", "Class 2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    auto linha = [&](int i) {
        const auto m = QRegularExpression(QStringLiteral("Articulacao %1 +([^\\n]*)").arg(i)).match(t);
        return m.hasMatch() ? m.captured(1).simplified() : QStringLiteral("(none)");
    };
    EXPECT_EQ(linha(1), QStringLiteral("101 Medio 201 -"));  // no second level: "-"
    EXPECT_EQ(linha(2), QStringLiteral("102 Medio"));        // one measure: the second blanked
    EXPECT_EQ(linha(3), QStringLiteral("103 - 203 Alto"));   // level -1: "-"
}

TEST_F(ArticulacoesTest, JointAnglesWithoutRowsPrintNothing)
{
    articulacao("lFLEXAl", "Ombro", 1, 2, {}, {});
    abreComArticulacoes(); // the evaluation has no joint-angle rows
    MessageRecorder mensagens;
    TpFrmCentralDeImpressao centro;
    centro.Secao(TSecao::FlexAngulos) = true;
    EXPECT_TRUE(centro.ImprimeSelecionados(QStringLiteral("t")));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_TRUE(paginas().join(QString()).trimmed().isEmpty());
}

// A long table goes on over the next pages, each with the subject and exam panels and the table's
// title, every joint once and in order.
TEST_F(ArticulacoesTest, ManyJointsGoOnOverPages)
{
    articulacoes(45);
    abreComArticulacoes();
    ASSERT_TRUE(imprime({TSecao::FlexAngulos, TSecao::IntervClass}));
    const QStringList p = paginas();
    ASSERT_GE(p.size(), 3);
    QString tudo;
    for (const QString& pagina : p) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Dados da Avaliação")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Flexibilidade - Ângulos")) ||
                    pagina.contains(QStringLiteral("Intervalos de Classificação das Articulações")));
        tudo += pagina;
    }
    for (int i = 1; i <= 45; ++i) {
        const QRegularExpression nome(QStringLiteral("Articulacao %1\\b").arg(i));
        EXPECT_EQ(tudo.count(nome), 2) << i; // once in each table
    }
}

// The intervals of the person's sex, slot by slot, under the joint-angle table when both print;
// a field shorter than its six slots prints the slots it has, a null one none.
TEST_F(ArticulacoesTest, IntervalsOfThePersonsSexUnderTheJointAngles)
{
    articulacao("lFLEXAl", "Ombro", 1, 2, QByteArray("0 - 90    91 - 150  > 150     "), QByteArray("< 100     100 - 160 > 160"));
    articulacao("lFLEXBl", "Joelho", 2, 2, QByteArray(), QByteArray("< 90"));
    SqlDireto(folder, QStringLiteral("INSERT INTO ExameFlexibilidade (NumExame, Codigo, Medida1, NivelClass1) VALUES (5, 'lFLEXAl', 120, 2);"));
    const struct
    {
        const char* sexo;
        const char* titulo;
        const char* ombro;
        const char* joelho;
    } casos[] = {
        {"Feminino", "Intervalos de Classificação das Articulações - Feminino", "< 100 100 - 160 > 160", "< 90"},
        {"Masculino", "Intervalos de Classificação das Articulações - Masculino", "0 - 90 91 - 150 > 150", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sexo);
        pessoa(c.sexo, "1990-01-01");
        abreComArticulacoes();
        dm->pTableAvaliados->Refresh();
        ASSERT_TRUE(imprime({TSecao::FlexAngulos, TSecao::IntervClass}));
        const QStringList p = paginas();
        ASSERT_EQ(p.size(), 1); // the intervals follow on the joint-angle page
        const QString& t = p[0];
        const QList<qsizetype> ordem = Posicoes(t, {QStringLiteral("Flexibilidade - Ângulos"), QString::fromUtf8(c.titulo),
                                                    QStringLiteral("Interv. 6"), QStringLiteral("Interv. 1:")});
        for (qsizetype o : ordem)
            EXPECT_GE(o, 0) << t.toStdString();
        EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end()));
        auto linha = [&](const char* nome) {
            const auto m = QRegularExpression(QStringLiteral("\\n\\s*%1( +[^\\n]*)?\\n").arg(QLatin1String(nome)))
                               .match(t, t.indexOf(QString::fromUtf8(c.titulo)));
            return m.hasMatch() ? m.captured(1).simplified() : QStringLiteral("(none)");
        };
        EXPECT_EQ(linha("Ombro"), QString::fromUtf8(c.ombro));
        EXPECT_EQ(linha("Joelho"), QString::fromUtf8(c.joelho));
        // The closing panel names the levels.
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Interv. 1:\\s+Baixo\\s+Interv. 2:\\s+Medio\\s+Interv. 3:\\s+Alto"))))
            << t.toStdString();
    }
}

// Printed alone the intervals take a page of their own, with the subject and exam panels.
TEST_F(ArticulacoesTest, IntervalsAloneOnAPageOfTheirOwn)
{
    articulacoes(2);
    abreComArticulacoes();
    SqlDireto(folder, QStringLiteral("INSERT INTO FlexibilidadeSA (NumeroExame, AlcanceMax) VALUES (5, 30);"));
    dm->pTableFlexSA->Refresh();
    ASSERT_TRUE(imprime({TSecao::FlexSA, TSecao::IntervClass}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    EXPECT_FALSE(p[0].contains(QStringLiteral("Intervalos de Classificação")));
    EXPECT_TRUE(TituloDaPagina(p[1], QStringLiteral("Articul. - Interv. Class.")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Dados do Avaliado")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Intervalos de Classificação das Articulações - Feminino")));
}

// The level names cannot be read: the one database report, and the job ends with the pages so far.
TEST_F(ArticulacoesTest, LevelsThatCannotBeReadAreReportedOnce)
{
    articulacoes(2);
    abreComArticulacoes();
    SqlDireto(folder, QStringLiteral("DROP TABLE NiveisClass;"));
    MessageRecorder mensagens;
    TpFrmCentralDeImpressao centro;
    centro.Secao(TSecao::FlexAngulos) = true;
    centro.Secao(TSecao::IntervClass) = true;
    EXPECT_FALSE(centro.ImprimeSelecionados(QStringLiteral("t")));
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(paginas().size(), 1);
}

// --- all of them --------------------------------------------------------------------------------------

TEST_F(ArticulacoesTest, MeasuredSectionsInTheirOrder)
{
    nomesDosPerimetros({QStringLiteral("Cintura")});
    perimetros(kExame, {{"lPER2l", 78}});
    SqlDireto(folder, QStringLiteral("INSERT INTO Resistencia (NumeroExame, Apoio, Abdominal) VALUES (5, 20, 20);"
                                     "INSERT INTO FlexibilidadeSA (NumeroExame, AlcanceMax) VALUES (5, 30);"));
    articulacoes(2);
    abreComArticulacoes();
    ASSERT_TRUE(imprime({TSecao::IntervClass, TSecao::FlexAngulos, TSecao::FlexSA, TSecao::ResultadoResistencia,
                         TSecao::EvolucaoPerimetria, TSecao::Perimetria}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 5);
    const char* marcas[] = {"Gráfico da Perimetria", "Evolução da Perimetria", "Repetições por Minuto", "Alcance Máximo (cm)",
                            "Flexibilidade - Ângulos"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(p[i].contains(QString::fromUtf8(marcas[i]))) << i;
    EXPECT_TRUE(p[4].contains(QStringLiteral("Intervalos de Classificação das Articulações")));
}

} // namespace
