// Perimetry: the evolution model over the open evaluation and up to three earlier ones (built from
// plain values, and read from the file without moving the shared cursors), the bars' offsets, the
// chart's choice of series kept in the settings as exactly 20 bytes, the measure keys, and the
// form's ways out with the rows read back.
#include "AvaliacaoFixture.h"
#include "DBGridZAV.h"
#include "DBImage.h"
#include "GradeDeMedidas.h"
#include "Formats.h"
#include "FrmPerimetria.h"
#include "RotulosDeBarras.h"
#include "Registry.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

namespace {

using Linhas = QList<QPair<QString, QVariant>>;

// Builds an earlier evaluation from its date and its means keyed by circumference code.
TExameAnterior anterior(const QDate& data, const QHash<QString, double>& medias)
{
    return {data, medias};
}

TEST(EvolucaoPerimetria, PlacesOfTheOpenAndTheEarlierEvaluations)
{
    // Labels use this date format, so 10 May 2025 shows as 10/05/2025.
    FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The open evaluation's circumferences in slot order; "bra" has a row but no mean.
    const Linhas atuais = {{"cin", 80.5}, {"qua", 100.0}, {"bra", QVariant()}};
    const QDate hoje(2025, 5, 10);
    // The earlier evaluations are given newest first, while the chart places them oldest first.
    const QList<TExameAnterior> tres = {
        anterior({2025, 3, 1}, {{"cin", 82}, {"qua", 101}, {"bra", 30}}),
        anterior({2024, 12, 1}, {{"cin", 84}, {"bra", 31}}), // no hip that day
        anterior({2024, 9, 1}, {{"cin", 86}, {"qua", 104}, {"bra", 32}}),
    };
    struct Caso
    {
        const char* nome;
        int anteriores;
        std::array<const char*, 4> rotulos;
        std::array<double, 4> cintura, quadril;
    };
    // Places run from oldest to newest, with the open evaluation straight after the earlier ones
    // and any remaining places empty. With one earlier evaluation, place 0 is 1 March and place 1
    // is the open 10 May. An earlier evaluation without a given circumference gives 0 at its
    // place, as with the missing hip of 1 December.
    const Caso casos[] = {
        {"none earlier", 0, {"10/05/2025", "", "", ""}, {80.5, 0, 0, 0}, {100, 0, 0, 0}},
        {"one earlier", 1, {"01/03/2025", "10/05/2025", "", ""}, {82, 80.5, 0, 0}, {101, 100, 0, 0}},
        {"three earlier, the hip missing in one", 3, {"01/09/2024", "01/12/2024", "01/03/2025", "10/05/2025"},
         {86, 84, 82, 80.5}, {104, 0, 101, 100}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TEvolucaoPerimetria e = MontaEvolucaoPerimetria(atuais, hoje, tres.mid(0, c.anteriores));
        EXPECT_EQ(e.Anteriores, c.anteriores);
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(x);
            EXPECT_EQ(e.Rotulos[size_t(x)], QString::fromLatin1(c.rotulos[size_t(x)]));
            EXPECT_DOUBLE_EQ(e.Series[0].Valor(x), c.cintura[size_t(x)]);
            EXPECT_DOUBLE_EQ(e.Series[1].Valor(x), c.quadril[size_t(x)]);
        }
        // Every slot with a row has a point at every place; a row without a mean is 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.Series[size_t(i)].Pontos.size(), 4);
        // "bra" has a row in the open evaluation but no mean, so its point at the open place is 0.
        EXPECT_DOUBLE_EQ(e.Series[2].Valor(c.anteriores), 0.0);
        EXPECT_EQ(e.Series[0].Codigo, QStringLiteral("cin"));
        // There are only three circumferences, so slot 3 stays unused.
        EXPECT_FALSE(e.Series[3].TemPontos());
        EXPECT_TRUE(e.Series[3].Codigo.isEmpty());
    }
    // A fourth earlier evaluation is not shown.
    QList<TExameAnterior> quatro = tres;
    quatro << anterior({2024, 1, 1}, {{"cin", 90}});
    // Given four earlier evaluations, only the three newest are kept: place 0 is 1 September (86),
    // and the 90 of 1 January is dropped.
    EXPECT_EQ(MontaEvolucaoPerimetria(atuais, hoje, quatro).Anteriores, 3);
    EXPECT_DOUBLE_EQ(MontaEvolucaoPerimetria(atuais, hoje, quatro).Series[0].Valor(0), 86);
    // Empty places have empty labels, and a person without circumferences has no series.
    const TEvolucaoPerimetria vazia = MontaEvolucaoPerimetria({}, hoje, tres);
    for (const TSerieEvolucao& s : vazia.Series)
        EXPECT_FALSE(s.TemPontos());
    // No more than 20 slots.
    Linhas muitas;
    for (int i = 0; i < 25; ++i)
        muitas.append({QStringLiteral("c%1").arg(i), double(i)});
    // Of the 25 codes, c19, the twentieth, is the last one kept.
    EXPECT_EQ(MontaEvolucaoPerimetria(muitas, hoje, {}).Series[19].Codigo, QStringLiteral("c19"));
}

TEST(EvolucaoPerimetria, OffsetsOfTheChosenBars)
{
    // The offsets place n bars 10 apart around the centre, at 10 × i − 5 × (n − 1): two bars sit
    // at −5 and 5, three at −10, 0 and 10, and twenty run from −95 to 95.
    EXPECT_EQ(DeslocamentosDasBarras(0), QList<int>{});
    EXPECT_EQ(DeslocamentosDasBarras(1), QList<int>{0});
    EXPECT_EQ(DeslocamentosDasBarras(2), (QList<int>{-5, 5}));
    EXPECT_EQ(DeslocamentosDasBarras(3), (QList<int>{-10, 0, 10}));
    const QList<int> vinte = DeslocamentosDasBarras(20);
    EXPECT_EQ(vinte.first(), -95);
    EXPECT_EQ(vinte.last(), 95);
}

TEST(EvolucaoPerimetria, TheChoiceIsExactlyTwentyBytes)
{
    // One byte per slot, 1 for chosen and 0 for not, so the value is always 20 bytes long.
    std::array<bool, 20> escolha{};
    escolha[0] = escolha[7] = escolha[19] = true;
    const QByteArray bytes = BytesDaSelecao(escolha);
    ASSERT_EQ(bytes.size(), 20);
    EXPECT_EQ(bytes.at(7), 1);
    EXPECT_EQ(bytes.at(8), 0);
    EXPECT_EQ(SelecaoDosBytes(bytes), escolha);
    const std::array<bool, 20> nenhuma{};
    // Any other length, whether shorter, longer or empty, reads as no choice.
    for (const QByteArray& errado : {bytes.left(19), bytes + QByteArray(1, 1), QByteArray(), QByteArray(40, 1)})
        EXPECT_EQ(SelecaoDosBytes(errado), nenhuma) << errado.size();
    EXPECT_EQ(SelecaoDosBytes(QByteArray(20, 2))[3], true) << "any byte but 0 is chosen";
}

TEST(GradeDeMedidas, KeysOfAMeasure)
{
    // Each case is the key typed, the text given with it, the decimal separator in use, and the
    // character let in, or a null QChar when the key is dropped.
    const struct
    {
        QChar tecla;
        const char* restante;
        QChar separador;
        QChar resultado;
    } casos[] = {
        {'-', "", ',', QChar()},       {'-', "12", '.', QChar()},     {'.', "12", ',', ','},
        {',', "12", '.', '.'},         {',', "12,5", ',', QChar()},   {'.', "12.5", '.', QChar()},
        {'7', "12,5", ',', '7'},       {'.', "", ',', ','},           {'a', "", ',', 'a'},
    };
    // A minus is always dropped. Either '.' or ',' is turned into the current separator (for
    // example '.' with ',' in use gives ','), unless the text already holds that separator. Digits
    // and other characters pass unchanged.
    for (const auto& c : casos)
        EXPECT_EQ(FiltraTeclaDeMedida(c.tecla, QString::fromLatin1(c.restante), c.separador), c.resultado)
            << QString(c.tecla).toStdString() << " after " << c.restante;
}

class PerimetriaTest : public AvaliacaoFixture
{
protected:
    void SetUp() override
    {
        // Each test starts with no saved chart choice, a dd/mm/yyyy date format, the decimal
        // comma, and two people: person 1 a woman and person 2 a man.
        AvaliacaoFixture::SetUp();
        apagaSelecao();
        FormatSettings::Current().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        pessoa(1, QStringLiteral("1990-01-01"), QStringLiteral("Feminino"));
        pessoa(2, QStringLiteral("1991-01-01"), QStringLiteral("Masculino"));
    }
    void TearDown() override
    {
        // Deletes the saved choice again and puts the comma back, since one test switches the
        // separator to '.', so nothing carries over to the next test.
        apagaSelecao();
        FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
        AvaliacaoFixture::TearDown();
    }
    static void apagaSelecao()
    {
        TRegistry reg;
        // Opens the key with false, as the tests do when only looking, and deletes both values
        // only when the key opens.
        if (reg.OpenKey(QStringLiteral("Perimetria"), false)) {
            reg.DeleteValue(QStringLiteral("SalvarSelecao"));
            reg.DeleteValue(QStringLiteral("SelecaoPerimetros"));
        }
    }
    // An evaluation's circumferences: code and the three measures of each, the mean of those.
    void perimetros(int exame, const QList<std::tuple<const char*, double, double, double>>& linhas, bool ativa = true)
    {
        // One INSERT per circumference, with Ordem numbered from 1 in list order, the name "N"
        // plus the code, and Media the plain mean of the three measures, e.g. (80.1 + 0 + 81.3) /
        // 3 = 53.8. ativa marks every row of the call active or inactive.
        QString s;
        int ordem = 0;
        for (const auto& [codigo, m1, m2, m3] : linhas)
            s += QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Codigo, Nome, Medida1, Medida2, Medida3, Media, Ativa) "
                                "VALUES (%1, %2, '%3', 'N%3', %4, %5, %6, %7, %8);")
                     .arg(exame)
                     .arg(++ordem)
                     .arg(QString::fromLatin1(codigo))
                     .arg(m1)
                     .arg(m2)
                     .arg(m3)
                     .arg((m1 + m2 + m3) / 3)
                     .arg(ativa ? 1 : 0);
        sql(s);
    }
    // Four evaluations of person 1 (and one of person 2 in between, and one of another kind).
    void quatroAvaliacoes()
    {
        // Person 1 has exams 1, 2, 4 and 5. Exam 3, which is person 2's, falls between them by
        // date, and exam 6 is of another kind; the tests expect neither among person 1's
        // evaluations.
        exame(1, 1, QStringLiteral("2024-01-10"));
        exame(2, 1, QStringLiteral("2024-03-10"));
        exame(3, 2, QStringLiteral("2024-04-10"));
        exame(4, 1, QStringLiteral("2024-06-10"));
        exame(5, 1, QStringLiteral("2024-09-10"));
        sql(QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                           "VALUES (6, 'Outro', 1, '2024-10-10', '10:00:00');"));
        perimetros(1, {{"cin", 90, 90, 90}, {"qua", 110, 110, 110}});
        perimetros(2, {{"cin", 88, 88, 88}}); // no hip
        perimetros(3, {{"cin", 60, 60, 60}, {"qua", 70, 70, 70}});
        perimetros(4, {{"cin", 86, 86, 86}, {"qua", 106, 106, 106}});
        perimetros(5, {{"cin", 84, 84, 84}, {"qua", 104, 104, 104}});
        // An inactive row in exam 4 with the same code and a mean of 1; the expected waist of 86
        // at exam 4's place shows that it is ignored.
        sql(QStringLiteral("INSERT INTO perimetrosG (NumeroExame, Ordem, Codigo, Nome, Media, Ativa) VALUES (4, 9, 'cin', 'Velha', 1, 0);"));
    }
    // The form shown on the fifth evaluation of quatroAvaliacoes, on its chart's page.
    void mostraEvolucao(TpFrmPerimetria& form)
    {
        quatroAvaliacoes();
        abre(1, 5);
        // The flag is raised before the show; the next test expects show to have cleared it and
        // loaded the evolution.
        dm->PerimetrosAlterados = true;
        form.show();
        form.pPageControlPerimetros->setCurrentWidget(form.pTabSheetEvolucao);
    }
};

TEST_F(PerimetriaTest, TheEvolutionIsReadByQueryAndNoCursorMoves)
{
    quatroAvaliacoes();
    abre(1, 5);
    // An unsaved change of the open evaluation is in the chart.
    dm->pTablePerimetros->First();
    // The open evaluation's first row, the waist, is put in edit with a mean of 83.5 that is never
    // posted.
    dm->pTablePerimetros->Edit();
    dm->pTablePerimetros->FieldByName(QStringLiteral("Media"))->SetAsFloat(83.5);
    int rolagens = 0;
    const auto antesDoTeste = dm->pTableExames->AfterScroll;
    // Counts scrolls of the exam table while the evolution loads. The earlier handler goes back
    // right after, so no later code runs the counting lambda.
    dm->pTableExames->AfterScroll = [&](TDataSet*) { ++rolagens; };
    const TEvolucaoPerimetria e = CarregaEvolucaoPerimetria(dm);
    dm->pTableExames->AfterScroll = antesDoTeste;
    // Loading must leave every cursor as it was: no scroll, still on exam 5, and the perimeter
    // table still in edit on its first record.
    EXPECT_EQ(rolagens, 0);
    EXPECT_EQ(exameAtual(), 5);
    EXPECT_EQ(dm->pTablePerimetros->State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm->pTablePerimetros->RecNo(), 1);
    dm->pTablePerimetros->Cancel();

    EXPECT_EQ(e.Anteriores, 3);
    const std::array<QString, 4> rotulos = {"10/01/2024", "10/03/2024", "10/06/2024", "10/09/2024"};
    EXPECT_EQ(e.Rotulos, rotulos);
    // The open place shows the unposted 83.5 rather than the stored 84, and exam 2, which has no
    // hip, gives 0 in the hip series.
    const double cintura[] = {90, 88, 86, 83.5};
    const double quadril[] = {110, 0, 106, 104};
    for (int x = 0; x < 4; ++x) {
        EXPECT_DOUBLE_EQ(e.Series[0].Valor(x), cintura[x]) << x;
        EXPECT_DOUBLE_EQ(e.Series[1].Valor(x), quadril[x]) << x;
    }

    // From the second evaluation: one earlier, empty places after the open one.
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {2}));
    const TEvolucaoPerimetria d = CarregaEvolucaoPerimetria(dm);
    // From exam 2 only exam 1 is earlier, so the open evaluation takes place 1 and place 2 is
    // empty.
    EXPECT_EQ(d.Anteriores, 1);
    EXPECT_EQ(d.Rotulos[1], QStringLiteral("10/03/2024"));
    EXPECT_EQ(d.Rotulos[2], QString());
    EXPECT_DOUBLE_EQ(d.Series[0].Valor(0), 90);
    EXPECT_DOUBLE_EQ(d.Series[0].Valor(1), 88);
    EXPECT_FALSE(d.Series[1].TemPontos()) << "the second evaluation measured one circumference";
    // From the first: none earlier.
    ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {1}));
    EXPECT_EQ(CarregaEvolucaoPerimetria(dm).Anteriores, 0);
}

TEST_F(PerimetriaTest, TheChartFollowsTheChosenSeriesAndUnchecksOneWithoutValues)
{
    TpFrmPerimetria form;
    mostraEvolucao(form);
    // Showing cleared the flag and loaded the three earlier evaluations.
    EXPECT_FALSE(dm->PerimetrosAlterados);
    EXPECT_EQ(form.Evolucao().Anteriores, 3);
    // The third slot has no circumference: checking it unchecks it.
    form.pCBPerimetro[2]->click();
    EXPECT_FALSE(form.pCBPerimetro[2]->isChecked());
    EXPECT_TRUE(form.SeriesSelecionadas.isEmpty());
    form.pCBPerimetro[1]->click();
    form.pCBPerimetro[0]->click();
    // The choice is kept in click order, {1, 0}, and is marked as changed so it can be saved.
    EXPECT_EQ(form.SeriesSelecionadas, (QList<int>{1, 0}));
    EXPECT_TRUE(form.bSelecaoAlterada);
    // Side by side in chart order, whatever the order of choice.
    EXPECT_EQ(form.DeslocamentoDaSerie(0), -5);
    EXPECT_EQ(form.DeslocamentoDaSerie(1), 5);
    EXPECT_FALSE(form.SerieAtiva(2));
    // One bar series holds a bar set for each chosen slot, in slot order. The waist's first place
    // is 90, and the hip has 0 at exam 2's place and 104 at the open one.
    auto* barras = qobject_cast<QBarSeries*>(form.pChartEvolucaoPerimetria->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    ASSERT_EQ(barras->count(), 2);
    EXPECT_EQ(barras->barSets()[0]->label(), QStringLiteral("Perimetro1"));
    EXPECT_DOUBLE_EQ(barras->barSets()[0]->at(0), 90);
    EXPECT_DOUBLE_EQ(barras->barSets()[1]->at(1), 0);
    EXPECT_DOUBLE_EQ(barras->barSets()[1]->at(3), 104);
    // Each value on a white mark; an empty place has none.
    QChart* grafico = form.pChartEvolucaoPerimetria->chart();
    // Labels are read set by set and place by place. The hip's 0 at exam 2 has no label, so there
    // are 7 texts for 8 bars.
    EXPECT_EQ(TRotulosDeBarras::Textos(grafico), (QStringList{"90", "88", "86", "84", "110", "106", "104"}));
    // Counts the white boxes the labels sit on, found by their z value of 1000; there must be one
    // per text.
    int caixas = 0;
    for (QGraphicsItem* i : grafico->childItems())
        if (auto* caixa = dynamic_cast<QGraphicsRectItem*>(i); caixa && caixa->zValue() == 1000) {
            ++caixas;
            EXPECT_EQ(caixa->brush().color(), QColor(Qt::white));
        }
    EXPECT_EQ(caixas, TRotulosDeBarras::Textos(grafico).size());
    // Unchecking the waist leaves the hip alone, centred at offset 0, in a series with a single
    // bar set.
    form.pCBPerimetro[0]->click();
    EXPECT_EQ(form.SeriesSelecionadas, QList<int>{1});
    EXPECT_EQ(form.DeslocamentoDaSerie(1), 0);
    barras = qobject_cast<QBarSeries*>(form.pChartEvolucaoPerimetria->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->count(), 1);
}

TEST_F(PerimetriaTest, TheChartKeepsItsFourPlacesWhateverTheEarlierEvaluations)
{
    quatroAvaliacoes();
    // The first, second and fifth evaluations of the person: none, one and three earlier.
    for (int exame : {1, 2, 5}) {
        TpFrmPerimetria form;
        abre(1, exame);
        dm->PerimetrosAlterados = true;
        form.show();
        form.pPageControlPerimetros->setCurrentWidget(form.pTabSheetEvolucao);
        form.pCBPerimetro[0]->click();
        auto* eixo = qobject_cast<QBarCategoryAxis*>(form.pChartEvolucaoPerimetria->chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(eixo, nullptr) << exame;
        EXPECT_EQ(eixo->count(), 4) << exame;
        form.reject();
    }
}

TEST_F(PerimetriaTest, TheChoiceIsKeptAsTwentyBytesWhenAskedAndOnlyThen)
{
    TpFrmPerimetria form;
    mostraEvolucao(form);
    form.pCBPerimetro[1]->click();
    // pCheckBoxSelecaoPerimetros is the "save" box, checked here with slot 1 chosen.
    form.pCheckBoxSelecaoPerimetros->click();
    // Cancel keeps nothing.
    form.pBotaoCancelar->click();
    {
        TRegistry reg;
        // Opening with false creates nothing, so the check itself cannot make the value appear.
        EXPECT_FALSE(reg.OpenKey(QStringLiteral("Perimetria"), false) && reg.ValueExists(QStringLiteral("SelecaoPerimetros")));
    }
    form.show();
    // Cancel dropped the unsaved choice too, so the next show has slot 1 unchecked.
    EXPECT_FALSE(form.pCBPerimetro[1]->isChecked());
    form.pCBPerimetro[1]->click();
    form.pCheckBoxSelecaoPerimetros->click();
    form.pBotaoOk->click();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Perimetria"), false));
        EXPECT_TRUE(reg.ReadBool(QStringLiteral("SalvarSelecao")));
        const QByteArray bytes = reg.ReadBinaryData(QStringLiteral("SelecaoPerimetros"));
        ASSERT_EQ(bytes.size(), 20);
        // BytesDaSelecao of {false, true} leaves the other 18 slots false, so only byte 1 is set.
        EXPECT_EQ(bytes, BytesDaSelecao({false, true}));
    }
    // The next show applies it, as chosen before.
    form.show();
    EXPECT_TRUE(form.pCheckBoxSelecaoPerimetros->isChecked());
    EXPECT_TRUE(form.pCBPerimetro[1]->isChecked());
    EXPECT_FALSE(form.pCBPerimetro[0]->isChecked());
    EXPECT_EQ(form.SeriesSelecionadas, QList<int>{1});
    EXPECT_TRUE(form.SerieAtiva(1));
    // Unchecking "save" stops saving later choices but keeps the last saved one.
    form.pCBPerimetro[0]->click();
    form.pCheckBoxSelecaoPerimetros->click();
    form.pBotaoOk->click();
    form.show();
    EXPECT_FALSE(form.pCheckBoxSelecaoPerimetros->isChecked());
    EXPECT_EQ(form.SeriesSelecionadas, QList<int>{1});
    form.pBotaoOk->click();
    // A value of another length is no choice at all.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Perimetria"), true));
        // A binary value one byte short, with saving on.
        reg.WriteBinaryData(QStringLiteral("SelecaoPerimetros"), QByteArray(19, 1));
        reg.WriteBool(QStringLiteral("SalvarSelecao"), true);
    }
    form.show();
    EXPECT_TRUE(form.SeriesSelecionadas.isEmpty());
    for (QCheckBox* c : form.pCBPerimetro)
        EXPECT_FALSE(c->isChecked());
    form.pBotaoCancelar->click();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Perimetria"), true));
        // A string in place of the binary value must read as no choice too.
        reg.WriteString(QStringLiteral("SelecaoPerimetros"), QStringLiteral("texto"));
    }
    form.show();
    EXPECT_TRUE(form.SeriesSelecionadas.isEmpty());
    form.pBotaoCancelar->click();
}

TEST_F(PerimetriaTest, CancelPutsTheMeasuresBackExactlyAndOkKeepsThem)
{
    exame(1, 1, QStringLiteral("2024-01-10"));
    perimetros(1, {{"cin", 80.1, 0, 81.3}, {"qua", 100.7, 100.9, 101.3}});
    // A mean other than the one the measures give (kept as another setting computed it).
    sql(QStringLiteral("UPDATE perimetrosG SET Medida2 = NULL, Media = 80.65 WHERE Codigo = 'cin';"));
    abre(1, 1);
    // The stored rows, read straight from the database file; cancel must bring them back exactly.
    const QStringList antes = SqlConsulta(folder, QStringLiteral("SELECT Medida1, Medida2, Medida3, Media FROM perimetrosG ORDER BY Ordem"));
    TpFrmPerimetria form;
    // The callback captures the form by reference, so it is cleared at the end, before the form
    // goes out of scope.
    dm->Vizinhos.MedidasDaPerimetriaAlteradas = [&form] { form.MedidasAlteradas = true; };
    // Runs once with the evaluation unchanged and once already changed, to show that cancel puts
    // AvaliacaoAlterada back to its earlier value either way.
    for (bool alterada : {false, true}) {
        dm->AvaliacaoAlterada = alterada;
        form.show();
        QApplication::setActiveWindow(&form);
        // The grid's columns are the name, the three measures and the mean, so row 0, column 2 is
        // the waist's Medida2 and row 1, column 1 the hip's Medida1. The check before cancel shows
        // a typed measure reaches the file at once.
        DigitaNaCelula(form.pDBGridZAVPerimetros, 0, 2, QStringLiteral("79,9"));
        DigitaNaCelula(form.pDBGridZAVPerimetros, 1, 1, QStringLiteral("99"));
        EXPECT_TRUE(form.MedidasAlteradas);
        EXPECT_TRUE(dm->AvaliacaoAlterada);
        EXPECT_NE(SqlConsulta(folder, QStringLiteral("SELECT Medida1, Medida2, Medida3, Media FROM perimetrosG ORDER BY Ordem")), antes);
        form.pBotaoCancelar->click();
        EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Medida1, Medida2, Medida3, Media FROM perimetrosG ORDER BY Ordem")), antes);
        EXPECT_EQ(dm->AvaliacaoAlterada, alterada);
    }
    form.show();
    QApplication::setActiveWindow(&form);
    DigitaNaCelula(form.pDBGridZAVPerimetros, 1, 1, QStringLiteral("99,5"));
    // Ok keeps the typed "99,5", which the file stores with a point.
    form.pBotaoOk->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM perimetrosG WHERE Codigo = 'qua'")), QStringLiteral("99.5"));
    dm->Vizinhos.MedidasDaPerimetriaAlteradas = nullptr;
}

TEST_F(PerimetriaTest, AMeasureOverAnotherWorkstationsChangeIsRefusedAndKeptToCancel)
{
    exame(1, 1, QStringLiteral("2024-01-10"));
    perimetros(1, {{"cin", 80, 80, 80}, {"qua", 100, 100, 100}});
    abre(1, 1);
    TpFrmPerimetria form;
    dm->Vizinhos.MedidasDaPerimetriaAlteradas = [&form] { form.MedidasAlteradas = true; };
    form.show();
    QApplication::setActiveWindow(&form);
    // Types 81 over the waist's Medida1 of 80.
    DigitaNaCelula(form.pDBGridZAVPerimetros, 0, 1, QStringLiteral("81"));
    // Another workstation writes the same circumference meanwhile.
    sql(QStringLiteral("UPDATE perimetrosG SET Medida1 = 79 WHERE Codigo = 'cin';"));
    mensagens.clear();
    // Ok is refused: the form stays open with exactly one message, and the other workstation's 79
    // stays in the file.
    form.pBotaoOk->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou"))) << mensagens.last().text.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM perimetrosG WHERE Codigo = 'cin'")), QStringLiteral("79.0"));
    // Cancel closes the form without writing its starting 80 over the 79.
    form.pBotaoCancelar->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM perimetrosG WHERE Codigo = 'cin'")), QStringLiteral("79.0"));
    dm->Vizinhos.MedidasDaPerimetriaAlteradas = nullptr;
}

TEST_F(PerimetriaTest, MeasureCellsTakeOnlyNonNegativeDecimals)
{
    exame(1, 1, QStringLiteral("2024-01-10"));
    perimetros(1, {{"cin", 80, 80, 80}});
    abre(1, 1);
    TpFrmPerimetria form;
    form.show();
    QApplication::setActiveWindow(&form);
    // With ',' as the separator, the minus is dropped, the first '.' becomes ',' and the second
    // '.' is dropped, leaving "7,52", which is stored as 7.52.
    DigitaNaCelula(form.pDBGridZAVPerimetros, 0, 1, QStringLiteral("-7.5.2"));
    form.pBotaoOk->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM perimetrosG")), QStringLiteral("7.52"));
    // With "." as the separator, a comma types it.
    FormatSettings::Current().DecimalSeparator = QLatin1Char('.');
    form.show();
    QApplication::setActiveWindow(&form);
    DigitaNaCelula(form.pDBGridZAVPerimetros, 0, 1, QStringLiteral("81,25"));
    form.pBotaoOk->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM perimetrosG")), QStringLiteral("81.25"));
    // The name and the mean are not the user's to type.
    EXPECT_TRUE(form.pDBGridZAVPerimetros->ColunaSomenteLeitura(0));
    EXPECT_TRUE(form.pDBGridZAVPerimetros->ColunaSomenteLeitura(4));
    EXPECT_FALSE(form.pDBGridZAVPerimetros->model()->flags(form.pDBGridZAVPerimetros->model()->index(0, 4)) & Qt::ItemIsEditable);
}

TEST_F(PerimetriaTest, TheMeanAndTheMeasuresShowWholeAtTheFormsFonts)
{
    exame(1, 1, QStringLiteral("2024-01-10"));
    perimetros(1, {{"cin", 80.1, 0, 81.3}, {"qua", 108.8, 108.8, 108.9}});
    abre(1, 1);
    const QFont antes = QApplication::font();
    // Puts the application font back when the test ends, even after a failed ASSERT.
    const auto volta = qScopeGuard([&] { QApplication::setFont(antes); });
    // Runs at the default point size and at 13 points. Each form is made after the font is set, so
    // its grid takes that size.
    for (int pontos : {antes.pointSize(), 13}) {
        SCOPED_TRACE(testing::Message() << pontos << " points");
        QFont fonte = antes;
        fonte.setPointSize(pontos);
        QApplication::setFont(fonte);
        TpFrmPerimetria form;
        form.show();
        QCoreApplication::processEvents();
        const TDBGridZAV* g = form.pDBGridZAVPerimetros;
        ASSERT_EQ(g->model()->rowCount(), 2);
        // A cell draws its text within a margin on each side and a grid line.
        const int margens = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QFontMetrics titulos(g->horizontalHeader()->font());
        const QFontMetrics celulas(g->font());
        for (int c = 1; c <= 4; ++c) {
            const QString titulo = g->model()->headerData(c, Qt::Horizontal).toString();
            // Every measure and mean column must be wide enough for its title, and for each cell's
            // text plus one more pixel.
            EXPECT_GE(g->columnWidth(c), titulos.horizontalAdvance(titulo) + margens) << titulo.toStdString();
            for (int l = 0; l < 2; ++l) {
                const QString texto = g->model()->index(l, c).data().toString();
                EXPECT_GE(g->columnWidth(c), celulas.horizontalAdvance(texto) + margens + 1) << texto.toStdString();
            }
        }
        // The hip's mean, (108.8 + 108.8 + 108.9) / 3 = 108.833…, shows rounded to two decimals
        // with the comma.
        EXPECT_EQ(g->model()->index(1, 4).data().toString(), QStringLiteral("108,83"));
        // Every column still shows without a horizontal scroll bar.
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(PerimetriaTest, TheMeanShowsWholeWhenTheFormWasMadeBeforeTenCircumferences)
{
    // The program makes the form at its start, before any evaluation is open; the evaluation
    // then brings the fourteen usual circumferences, whose numbers take two digits.
    TpFrmPerimetria form;
    exame(1, 1, QStringLiteral("2024-01-10"));
    QList<std::tuple<const char*, double, double, double>> quatorze;
    static const char* const codigos[] = {"c01", "c02", "c03", "c04", "c05", "c06", "c07",
                                          "c08", "c09", "c10", "c11", "c12", "c13", "c14"};
    for (const char* codigo : codigos)
        quatorze.append({codigo, 100, 100, 100});
    perimetros(1, quatorze);
    abre(1, 1);
    form.show();
    QCoreApplication::processEvents();
    const TDBGridZAV* g = form.pDBGridZAVPerimetros;
    ASSERT_EQ(g->model()->rowCount(), 14);
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << "the mean column is cut off";
    // The right edge of the mean column, its viewport position plus its width, must lie inside the
    // viewport, so the column is wholly visible and not just reachable by scrolling.
    const int fimDaMedia = g->columnViewportPosition(4) + g->columnWidth(4);
    EXPECT_LE(fimDaMedia, g->viewport()->width());
}

TEST_F(PerimetriaTest, ThePictureOfTheCurrentCircumference)
{
    exame(1, 1, QStringLiteral("2024-01-10"));
    // Two circumferences; the image must follow whichever one is current.
    perimetros(1, {{"lVAR114l", 80, 80, 80}, {"semfoto", 1, 1, 1}});
    abre(1, 1);
    TpFrmPerimetria form;
    form.show();
    // On show the image reads from the variables data source, with the variables table on the
    // current circumference's code.
    EXPECT_EQ(form.pDBJPEGImage->DataSource(), dm->pDataSourceVariaveis);
    EXPECT_EQ(dm->pTableVariaveis->FieldByName(QStringLiteral("Codigo"))->AsString(), QStringLiteral("lVAR114l"));
    // Moving to the second circumference leaves the image with no data source.
    dm->pTablePerimetros->Next();
    EXPECT_EQ(form.pDBJPEGImage->DataSource(), nullptr);
    form.pBotaoCancelar->click();
}

} // namespace
