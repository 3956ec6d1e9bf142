// Each report section printed to PDF and read back: its texts, where it sits among the others,
// its pages, the PAR-Q ticks, the somatotype values and the postural defects with the photos.
#include "FrmRelatorio.h"
#include "ui_FrmRelatorio.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include <QRegularExpression>

using namespace relatorio;

namespace {

class SecoesTest : public RelatorioTest
{
};

TEST_F(SecoesTest, AnamnesisPrintsItsPageWithTheHeadingSubjectAndExam)
{
    abre();
    MessageRecorder mensagens;
    ASSERT_TRUE(imprime({TSecao::Anamnese}));
    EXPECT_EQ(mensagens.count(), 0);
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& a = p[0];
    // Heading, title, subject and exam panels, then the anamnesis, in that order.
    const QList<qsizetype> ordem = Posicoes(a, {QStringLiteral("Clinica Movimento"), QStringLiteral("Dados do Avaliado"),
                                                QStringLiteral("Ana Relatorio"), QStringLiteral("Dados da Avaliação"),
                                                QStringLiteral("Paulo Avaliador"), QStringLiteral("Tabagismo")});
    for (int i = 0; i < ordem.size(); ++i)
        EXPECT_GE(ordem[i], 0) << i;
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end())) << a.toStdString();
    for (const char* t : {"(11) 5555-0101", "Rua das Flores, 100", "M-77", "15/06/1990", "CREF-123", "33", "Ex-fumante",
                          "Moderada", "Caminhada", "Emagrecer", "Asma leve", "Diabetes na familia", "Dorme pouco", "Ativo"})
        EXPECT_TRUE(a.contains(QString::fromUtf8(t))) << t << "\n" << a.toStdString();
}

// The smoking and intensity texts by stored value, nothing stored included.
TEST_F(SecoesTest, AnamnesisSmokingAndIntensityByTheirCodes)
{
    struct Caso
    {
        const char* fumante;
        const char* intensidade;
        const char* textoFumante;
        const char* textoIntensidade; // nullptr: no intensity word at all
    };
    const Caso casos[] = {
        {"1", "0", "Não fumante", "Baixa"},
        {"3", "2", "Fumante", "Alta"},
        {"NULL", "7", "Não classificado", "Leve"},
        {"9", "NULL", "Não classificado", nullptr},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textoFumante);
        SqlDireto(folder, QStringLiteral("UPDATE AnamneseEx SET SituacaoFumante = %1, IntensidadeAtivAtual = %2;")
                              .arg(QLatin1String(c.fumante), QLatin1String(c.intensidade)));
        dm->pTableAnamneseEx->Refresh();
        ASSERT_TRUE(imprime({TSecao::Anamnese}));
        const QString a = paginas().value(0);
        EXPECT_TRUE(a.contains(QString::fromUtf8(c.textoFumante))) << a.toStdString();
        for (const char* i : {"Baixa", "Moderada", "Alta", "Leve"})
            EXPECT_EQ(a.contains(QLatin1String(i)), c.textoIntensidade && QLatin1String(i) == QLatin1String(c.textoIntensidade)) << i;
    }
}

// The tick of each answered question is drawn in its box: red in "SIM" for yes, green in "NÃO"
// for no; an unanswered question has none.
TEST_F(SecoesTest, ParQTicksTheAnsweredQuestions)
{
    SqlDireto(folder, QStringLiteral("UPDATE AnamneseEx SET ParQ4 = 1, ParQ7 = 0;"));
    abre();
    ASSERT_TRUE(imprime({TSecao::ParQ}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Questionário PAR-Q")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("consciência?")));
    const QImage pagina = imagemDaPagina(1);
    ASSERT_FALSE(pagina.isNull());
    // The panel stands under the header, subject and exam panels: 175 units from the top.
    enum Marca { Nenhuma, Vermelha, Verde };
    auto marca = [&](int questao, bool sim) {
        const int x = sim ? 420 : 468, y = 175 + 34 + (questao - 1) * 40 + 11;
        int vermelho = 0, verde = 0;
        for (int dy = 2; dy < 15; ++dy)
            for (int dx = 2; dx < 15; ++dx) {
                const QColor c = pagina.pixelColor(x + dx, y + dy);
                vermelho += c.red() > 180 && c.green() < 100 && c.blue() < 100;
                verde += c.green() > 90 && c.red() < 80 && c.blue() < 80;
            }
        return vermelho > 5 ? Vermelha : verde > 5 ? Verde : Nenhuma;
    };
    // Answers: 1 yes, 2 no, 3 none, 4 yes, 5 and 6 none, 7 no.
    const Marca esperadas[8][2] = {{}, {Vermelha, Nenhuma}, {Nenhuma, Verde}, {Nenhuma, Nenhuma}, {Vermelha, Nenhuma},
                                   {Nenhuma, Nenhuma}, {Nenhuma, Nenhuma}, {Nenhuma, Verde}};
    for (int q = 1; q <= 7; ++q) {
        EXPECT_EQ(marca(q, true), esperadas[q][0]) << "question " << q << " SIM";
        EXPECT_EQ(marca(q, false), esperadas[q][1]) << "question " << q << " NÃO";
    }
}

TEST_F(SecoesTest, SectionsPrintInTheirFixedOrderWhateverTheOrderTheyWereChosenIn)
{
    somatotipo();
    postura(2, {Qt::red});
    laudo(LaudoRtf({QStringLiteral("Comentario curto da avaliacao.")}));
    abre();
    ASSERT_TRUE(imprime({TSecao::Laudo, TSecao::Postural, TSecao::Somatotipo, TSecao::ParQ, TSecao::Anamnese}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 5);
    const char* titulos[] = {"Tabagismo", "Questionário PAR-Q", "Medidas e Resultados", "Laudo - p. 1/1", "Comentario curto"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(p[i].contains(QString::fromUtf8(titulos[i]))) << i << "\n" << p[i].toStdString();
    // Every page begins with the heading and the subject panel.
    for (const QString& pagina : p) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Clinica Movimento")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Dados do Avaliado")));
    }
}

// The open evaluation's measures and components; on the chart and its legend the person's last
// four evaluations up to the open one, oldest first, a later one left out.
TEST_F(SecoesTest, SomatotypeMeasuresComponentsNotesAndTheChartsLegend)
{
    somatotipo();
    const struct
    {
        int exame;
        const char* data;
    } outras[] = {{1, "2022-01-20"}, {2, "2022-08-20"}, {3, "2023-02-20"}, {4, "2023-09-20"}, {6, "2025-01-20"}};
    for (const auto& o : outras) {
        QString sql = QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                     "VALUES (%1, 'Avaliação Física', 1, '%2', '09:00:00');"
                                     "INSERT INTO Composicoes (NumeroExame, Altura, PesoCorporal) VALUES (%1, 168, %3);")
                          .arg(o.exame)
                          .arg(QLatin1String(o.data))
                          .arg(50 + 3 * o.exame);
        for (int ordem = 1; ordem <= 8; ++ordem)
            sql += QStringLiteral("INSERT INTO Somatotipo (NumeroExame, Ordem, Nome, Codigo, Medida1, Media) "
                                  "VALUES (%1, %2, 'M%2', 'lVAR%2l', 20, 20);")
                       .arg(o.exame)
                       .arg(ordem);
        SqlDireto(folder, sql);
    }
    abre();
    ASSERT_TRUE(imprime({TSecao::Somatotipo}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    const QString& s = p[0];
    for (const char* t : {"Somatotipo", "Dobra Tricipital (mm)", "12,00", "14,00", "6,80", "9,60", "31,00", "36,00", "Endomorfia",
                          "3,74", "5,35", "2,83", "Notas do somatotipo"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t << "\n" << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("20,00"))) << "another evaluation's measures";
    // The legend: each point's coordinates and the date of its evaluation.
    QStringList legenda;
    const QRegularExpression entrada(QStringLiteral("\\(-?[0-9,]+; -?[0-9,]+\\) - ([0-9/]+)"));
    for (auto m = entrada.globalMatch(s); m.hasNext();)
        legenda << m.next().captured(1);
    EXPECT_EQ(legenda, QStringList({QStringLiteral("20/08/2022"), QStringLiteral("20/02/2023"), QStringLiteral("20/09/2023"),
                                    QStringLiteral("10/03/2024")}))
        << s.toStdString();
}

// Nine defects to a page, the photos on every page; fewer than four photos leave spots empty.
TEST_F(SecoesTest, PosturalDefectsNineToAPageWithThePhotosOnEach)
{
    postura(10, {Qt::red, Qt::blue, Qt::green});
    abre();
    ASSERT_TRUE(imprime({TSecao::Postural}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Laudo - p. 1/2")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Laudo - p. 2/2")));
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(p[0].contains(QStringLiteral("Defeito numero %1\n").arg(k)) || p[0].contains(QStringLiteral("Defeito numero %1 ").arg(k)))
            << k;
    EXPECT_TRUE(p[1].contains(QStringLiteral("Defeito numero 10")));
    EXPECT_FALSE(p[1].contains(QStringLiteral("Defeito numero 9")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Defeito numero 11")));
    EXPECT_EQ(imagensNaPagina(1), 3);
    EXPECT_EQ(imagensNaPagina(2), 3);
    // Photo 1 in its spot (64, 414)-(226, 535), photo 3 in (64, 537)-(226, 658), spot 4 empty.
    const QImage pagina = imagemDaPagina(2);
    EXPECT_GT(pagina.pixelColor(145, 475).red(), 200);
    EXPECT_GT(pagina.pixelColor(145, 600).green(), 200);
    EXPECT_GT(pagina.pixelColor(357, 600).red(), 200);
    EXPECT_GT(pagina.pixelColor(357, 600).green(), 200); // white
}

TEST_F(SecoesTest, PosturalWithNothingMarkedIsOnePage)
{
    postura(0, {});
    abre();
    ASSERT_TRUE(imprime({TSecao::Postural}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Laudo - p. 1/1")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Defeito numero")));
    EXPECT_EQ(imagensNaPagina(1), 0);
}

// A comment longer than a page goes on over the next pages, each part under its own band and
// after the subject and exam panels, every word once and in order.
TEST_F(SecoesTest, LongCommentGoesOnOverSeveralPages)
{
    QStringList paragrafos;
    for (int i = 1; i <= 120; ++i)
        paragrafos << QStringLiteral("Paragrafo %1 do comentario da avaliacao, com texto bastante para ocupar a largura da linha impressa.").arg(i);
    laudo(LaudoRtf(paragrafos));
    abre();
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    const QStringList p = paginas();
    ASSERT_GE(p.size(), 3);
    QString tudo;
    for (const QString& pagina : p) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Comentários")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Dados da Avaliação")));
        tudo += pagina;
    }
    qsizetype depois = 0;
    for (int i = 1; i <= 120; ++i) {
        const QString t = QStringLiteral("Paragrafo %1 do comentario").arg(i);
        EXPECT_EQ(tudo.count(t), 1) << i;
        const qsizetype onde = tudo.indexOf(t);
        EXPECT_GT(onde, depois - 1) << i;
        depois = onde;
    }
}

// A comment of one paragraph over several pages, stored with every character as \'hh: it goes
// on over the pages, each part under its own band, every word in order and its last words on
// the last page.
TEST_F(SecoesTest, AOneParagraphCommentOfEscapesGoesOnOverThePagesToItsLastWords)
{
    QString texto;
    const int palavras = 1500;
    for (int i = 1; i <= palavras; ++i)
        texto += QStringLiteral("Medida%1 coração ").arg(i);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (const QChar c : std::as_const(texto))
        rtf += "\\'" + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
    rtf += "\\par}";
    laudo(rtf);
    abre();
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    const QStringList p = paginas();
    ASSERT_GE(p.size(), 3);
    for (const QString& pagina : p) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("Comentários")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Dados da Avaliação")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("coração")));
    }
    const QString tudo = p.join(QLatin1Char('\n'));
    qsizetype depois = -1;
    for (int i = 1; i <= palavras; ++i) {
        const qsizetype onde = tudo.indexOf(QRegularExpression(QStringLiteral("\\bMedida%1\\b").arg(i)));
        EXPECT_GT(onde, depois) << i;
        depois = onde;
    }
    EXPECT_TRUE(p.last().contains(QRegularExpression(QStringLiteral("\\bMedida%1 coração").arg(palavras))));
    EXPECT_FALSE(p.first().contains(QRegularExpression(QStringLiteral("\\bMedida%1\\b").arg(palavras))));
}

TEST_F(SecoesTest, ShortOrMissingCommentStillGetsItsPanelAndPrintsTwiceFromTheStart)
{
    laudo(LaudoRtf({QStringLiteral("Primeira frase do laudo.")}));
    abre();
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    EXPECT_TRUE(paginas().value(0).contains(QStringLiteral("Primeira frase do laudo.")));
    // The text panel keeps its designed height: its frame ends that far below the band, under
    // the heading, subject and exam panels.
    {
        const TpFrmRelatorio modelo;
        int fundo = 0;
        for (const QWidget* painel : {modelo.ui->pPanelCabecalho, modelo.ui->pPanelDadosAvaliado, modelo.ui->pPanelDadosAvaliacao,
                                      modelo.ui->pPanelLaudoCabecalho, modelo.ui->pPanelLaudo})
            fundo += painel->height();
        const QImage pagina = imagemDaPagina(1);
        int ultimaLinha = -1; // the lowest row with any ink
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 200) {
                    ultimaLinha = y;
                    break;
                }
        EXPECT_NEAR(ultimaLinha, fundo - 1, 2);
    }
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    const QStringList p = paginas();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Primeira frase do laudo.")));

    SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET Laudo = NULL;"));
    dm->pTableComposicoes->Refresh();
    ASSERT_TRUE(imprime({TSecao::Laudo}));
    EXPECT_EQ(paginas().size(), 1);
}

} // namespace
