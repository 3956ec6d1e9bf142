// The body-composition form driven headless by its components' names on a real database: the
// show of each method, the page change that calculates, OK and Cancel with what they write or
// put back, the typed values, the projection, the evolution table, the key filters, and a second
// workstation writing the same rows.
#include "ComposicaoFormFixture.h"

#include "RadioGroupBox.h"

#include <QCheckBox>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

using namespace composicao_teste;

namespace {

// Exact text of the box a calculation shows when a parameter of the formula lacks measures; it is
// compared word for word, so a change to the form's message must be copied here.
const QString kIncompletos = QStringLiteral("Dados incompletos para o cálculo!");
// Second box of the same failed run; the test of a parameter without measures expects it after the
// first one.
const QString kErroCalculo = QStringLiteral("Um erro ocorreu durante o cálculo.\n\nVerifique os dados fornecidos ou o\nprotocolo selecionado.");

// Adds to the fixture a ready two-skinfold evaluation with its measures and a reader of the active
// parameter rows; each test starts on a new database from the fixture's SetUp.
class ComposicaoFormTest : public ComposicaoForm
{
protected:
    // A man of 34 with the two-skinfold formula and its two measures (20 and 10 mm: 15 %).
    int avaliacaoComMedidas(int fracionamento = 0)
    {
        pessoa();
        // Fracionamento 0 asks only for fat and lean; 1 asks also for bone and residual weights,
        // so those two formulas are filled in only then.
        QVariantMap c{{QStringLiteral("FormulaComposicao"), kGordura}, {QStringLiteral("Fracionamento"), fracionamento}};
        if (fracionamento == 1) {
            c.insert(QStringLiteral("FormulaPesoOsseo"), kOsso);
            c.insert(QStringLiteral("FormulaPesoResidual"), kResiduo);
        }
        // The formula name activates its parameters, which makes the triceps and subscapular rows
        // that medidas then locates by code.
        const int n = avaliacao(c);
        // The medians of 20, 20, 20 and of 10, 10, 10 give (20 + 10) x 0.5 = 15 % fat; with 80 kg
        // that is 12 kg fat and 68 kg lean, the numbers later tests check.
        medidas(kTriceps, 20.0, 20.0, 20.0);
        medidas(kSubescapular, 10.0, 10.0, 10.0);
        // Writing measures raises these flags. They are cleared again so the form opens on an
        // evaluation with no pending change, and each test sees only the changes it makes.
        dm->RecalcularComposicao = false;
        dm->AvaliacaoAlterada = false;
        return n;
    }
    // Lists the codes of the rows the data table holds, in table order. The cursor goes back to
    // the first row afterwards so the grid and later Locate calls start from a known row.
    QStringList ativos()
    {
        QStringList codigos;
        TTable* dados = dm->pTableDados;
        for (dados->First(); !dados->Eof(); dados->Next())
            codigos << dados->FieldByName(QStringLiteral("Codigo"))->AsString();
        dados->First();
        return codigos;
    }
};

TEST_F(ComposicaoFormTest, ShowingTheSkinfoldMethodOpensOnTheMeasures)
{
    // The neighbour's answer 1 is what makes the fifth grid column read "Mediana" below.
    valorDasMedidas = 1;
    const int exame = avaliacaoComMedidas();
    abre();
    EXPECT_EQ(paginas()->currentWidget()->objectName(), QStringLiteral("pTabSheetMedidas"));
    EXPECT_TRUE(paginas()->isTabVisible(0));
    auto* grade = achar<TDBGridZAV>(QStringLiteral("pDBGridZAVDados"));
    // Column 4 is the computed value column, titled from ValorDasMedidas.
    EXPECT_EQ(grade->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Mediana"));
    // Two rows: only the parameters of the two-skinfold formula are active.
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // Name and value are not the user's to type.
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grade->model()->flags(grade->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grade->model()->flags(grade->model()->index(0, 4)) & Qt::ItemIsEditable);
    // CopiaDados holds one copy per active row, taken at show, so that Cancel can put those rows
    // back.
    EXPECT_EQ(form->CopiaDados.size(), 2);
    EXPECT_EQ(achar<QTabBar>(QStringLiteral("pTabControlProtocolos"))->count(), 1);
    // The formula tabs are there to be seen.
    EXPECT_GT(achar<QTabBar>(QStringLiteral("pTabControlProtocolos"))->height(), 10);
    EXPECT_FALSE(achar<QWidget>(QStringLiteral("pPanelQuatroPartes"))->isVisible());
    EXPECT_EQ(form->pDBLookupComboBoxFormula->currentText(), kGordura);
    // The composition row stays in edit while the form is open; tests set its fields without
    // calling Edit.
    EXPECT_EQ(dm->pTableComposicoes->State(), TDataSetState::dsEdit);
    // The projection row is made for the evaluation.
    EXPECT_EQ(dm->pTablePrescComp->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(form->ProjecaoPronta);
    form->pBotaoOk->click();
    EXPECT_FALSE(form->isVisible());
    // OK posts the projection row that was inserted at show, so a row now exists in the file for
    // this evaluation.
    EXPECT_EQ(guardado(QStringLiteral("PrescricaoComposicao"), QStringLiteral("NumeroExame"), exame), QString::number(exame));
}

TEST_F(ComposicaoFormTest, LeavingTheMeasuresCalculatesTheComposition)
{
    avaliacaoComMedidas();
    abre();
    MessageRecorder mensagens;
    // Page 1 is left from the measures, and that page change alone runs the calculation.
    paginas()->setCurrentIndex(1);
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(paginas()->currentIndex(), 1);
    // 15 % of 80 kg is 12 kg fat and 68 kg lean. The ideal-weight factor is a float, so 1.18f is
    // widened to double to match what the form stores.
    EXPECT_DOUBLE_EQ(valor("PercentualDeGordura"), 15);
    EXPECT_DOUBLE_EQ(valor("PesoGordo"), 12);
    EXPECT_DOUBLE_EQ(valor("PesoMagro"), 68);
    // A man, active: 68 x 1.18.
    EXPECT_NEAR(valor("PesoIdeal"), 68 * double(1.18f), 1e-9);
    EXPECT_FALSE(dm->RecalcularComposicao);
    // The first percentage text is formatted with two decimals and the machine's separator, so Num
    // builds the expected string.
    EXPECT_EQ(form->Graficos().TextosPercentuais[0], Num("15.00%"));
}

TEST_F(ComposicaoFormTest, AParameterWithoutMeasuresKeepsTheUserOnTheMeasures)
{
    avaliacaoComMedidas();
    // Emptying Medida1 alone is enough: m2 and m3 default to empty too, so the subscapular row is
    // left with no measure.
    medidas(kSubescapular, QVariant());
    abre();
    MessageRecorder mensagens;
    paginas()->setCurrentIndex(2);
    // The page change is refused and the tab goes back to the measures.
    EXPECT_EQ(paginas()->currentIndex(), 0);
    ASSERT_EQ(mensagens.count(), 2);
    EXPECT_EQ(mensagens.records()[0].text, kIncompletos);
    EXPECT_EQ(mensagens.records()[0].caption, QStringLiteral("Erro!"));
    EXPECT_EQ(mensagens.records()[1].text, kErroCalculo);
    // The failed run leaves no fat percentage in the row.
    EXPECT_TRUE(vazio("PercentualDeGordura"));
}

TEST_F(ComposicaoFormTest, OkAfterAMeasureChangeCalculatesAndWrites)
{
    const int exame = avaliacaoComMedidas();
    abre();
    // This write goes through the neighbour hook, which sets MedidasAlteradas on the open form.
    medidas(kTriceps, 30.0, 30.0, 30.0);
    EXPECT_TRUE(form->MedidasAlteradas);
    MessageRecorder mensagens;
    form->pBotaoOk->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(mensagens.count(), 0);
    // Triceps 30 gives (30 + 10) x 0.5 = 20 %, so 16 kg fat and 64 kg lean. The stored text shows
    // how the file keeps a real number.
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PercentualDeGordura"), exame), QStringLiteral("20.0"));
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PesoMagro"), exame), QStringLiteral("64.0"));
    // A changed and recalculated row marks the evaluation as changed and clears the pending
    // recalculation.
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_FALSE(dm->RecalcularComposicao);
}

TEST_F(ComposicaoFormTest, OkWithAParameterWithoutMeasuresClearsTheResultsAndSaysSo)
{
    const char* const kApagados = "Há parâmetros sem medidas: a composição corporal não foi calculada e os seus resultados foram apagados.";
    const struct
    {
        const char* como;
        // When true, the test leaves and returns to the measures so that results exist before the
        // measure is emptied.
        bool calculada;   // the form calculated before the measure was emptied
        bool semResiduo;  // a four-part evaluation whose residual formula is gone: that run
                          // failed after its weights, leaving them without a fat percentage
        const char* aviso;
    } casos[] = {
        {"calculated before", true, false, kApagados},
        {"a four-part run failed before", true, true, kApagados},
        // Nothing to clear: nothing changed, and nothing is said.
        {"never calculated", false, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // The residual case needs the four-part split, so fracionamento 1 is passed only for it.
        const int exame = avaliacaoComMedidas(c.semResiduo ? 1 : 0);
        if (c.semResiduo) {
            dm->pTableComposicoes->Edit();
            // A formula name that no stored formula has makes the residual step fail.
            dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaPesoResidual"))->SetAsString(QStringLiteral("Não existe"));
            dm->pTableComposicoes->Post();
        }
        abre();
        if (c.calculada) {
            MessageRecorder calculo;
            paginas()->setCurrentIndex(1);
            // With the residual formula missing, the run gives one box and leaves a fat weight
            // without a fat percentage, the partial result the second case must also clear.
            EXPECT_EQ(calculo.count(), c.semResiduo ? 1 : 0);
            EXPECT_EQ(vazio("PercentualDeGordura"), c.semResiduo);
            ASSERT_FALSE(vazio("PesoGordo"));
            paginas()->setCurrentIndex(0);
        } else {
            ASSERT_TRUE(vazio("PercentualDeGordura"));
        }
        // The measure is emptied after the form is open, so OK meets it without having shown a
        // calculation for it.
        medidas(kSubescapular, QVariant());
        MessageRecorder mensagens;
        form->pBotaoOk->click();
        EXPECT_FALSE(form->isVisible());
        // A warning is expected only where there were results to clear; where nothing was ever
        // calculated, OK closes in silence.
        if (c.aviso) {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, QString::fromUtf8(c.aviso));
            EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
        } else {
            EXPECT_EQ(mensagens.count(), 0);
        }
        // After OK, every result field is empty in the file, read directly with SQL and not
        // through the data module.
        for (const char* campo : {"PercentualDeGordura", "PesoGordo", "PesoMagro", "PesoIdeal", "DiferencaDoPesoIdeal", "PesoOsseo"})
            EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QString::fromLatin1(campo), exame), QString()) << campo;
    }
}

TEST_F(ComposicaoFormTest, OkWithAFailingFormulaKeepsTheFormOpenAndTriesAgain)
{
    // This test also uses the four-part split, this time with the bone formula missing.
    avaliacaoComMedidas(1);
    // A four-part evaluation whose bone formula is gone.
    dm->pTableComposicoes->Edit();
    dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaPesoOsseo"))->SetAsString(QStringLiteral("Não existe"));
    dm->pTableComposicoes->Post();
    abre();
    // Only Medida1 is given, so the triceps median is 22 and the fat is (22 + 10) x 0.5 = 16 %.
    medidas(kTriceps, 22.0);
    MessageRecorder mensagens;
    form->pBotaoOk->click();
    // A failed step keeps the form open rather than closing with partial results.
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O protocolo necessário para cálculo do peso ósseo não foi encontrado!"));
    // The recalculation stays pending, so the next OK runs the calculation again.
    EXPECT_TRUE(dm->RecalcularComposicao);
    // Nothing of the failed run stays: no fat percentage, no bone weight.
    EXPECT_TRUE(vazio("PercentualDeGordura"));
    EXPECT_TRUE(vazio("PesoOsseo"));
    // Corrected, a second OK closes.
    dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaPesoOsseo"))->SetAsString(kOsso);
    // The row is still in edit after the failed OK, so the corrected formula is set without Edit.
    mensagens.clear();
    form->pBotaoOk->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(mensagens.count(), 0);
    // Bone is 180 x 0.05 = 9 and residual is 80 x 0.2 = 16.
    EXPECT_DOUBLE_EQ(valor("PesoOsseo"), 9);
    EXPECT_DOUBLE_EQ(valor("PesoResidual"), 16);
    // Muscle is what is left of the body weight: 80 - 9 - 16 - 12.8 (16 % of 80) = 42.2.
    EXPECT_DOUBLE_EQ(valor("PesoMuscular"), 80 - 9 - 16 - 80 * 0.16);
}

TEST_F(ComposicaoFormTest, AFailedResidualStepShowsAndStoresTheWeightsOfItsOwnMeasures)
{
    // A four-part evaluation calculated once: 15 % of 80 kg, bone 9, residual 16, muscle 43.
    const int exame = avaliacaoComMedidas(1);
    // First show: the calculation runs on leaving the measures, and OK stores it.
    abre();
    paginas()->setCurrentIndex(1);
    form->pBotaoOk->click();
    ASSERT_FALSE(form->isVisible());
    // The fat weight from the first run, 12 kg, is in the file before the second show.
    ASSERT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PesoGordo"), exame), QStringLiteral("12.0"));

    // Its residual formula is gone, and new measures give 20 %: 16 kg fat, 64 kg lean.
    dm->pTableComposicoes->Edit();
    dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaPesoResidual"))->SetAsString(QStringLiteral("Não existe"));
    dm->pTableComposicoes->Post();
    abre();
    // Triceps 30 gives 20 %: 16 kg fat and 64 kg lean, the weights this run writes before the
    // residual step fails.
    medidas(kTriceps, 30.0, 30.0, 30.0);
    MessageRecorder mensagens;
    paginas()->setCurrentIndex(1);
    // The failed residual step refuses the page change, like a missing measure.
    ASSERT_EQ(paginas()->currentIndex(), 0);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O protocolo necessário para cálculo do peso residual não foi encontrado!"));
    // A man, active: the ideal weight is 64 x 1.18, 4.48 below the body weight.
    const double ideal = 64 * double(1.18f);
    const auto mostrado = [&](const char* nome) {
        return caixa(QString::fromLatin1(nome)).replace(FormatSettings::Current().DecimalSeparator, QLatin1Char('.'));
    };
    const auto confere = [&](const char* onde) {
        EXPECT_EQ(mostrado("pDBEditPercentualDeGordura"), QString()) << onde;
        // The tolerance of 0.05 covers the rounding of the displayed text; bone 9 is recomputed
        // because its step runs before the residual one.
        for (const auto& [nome, esperado] : {std::pair{"pDBEditPesoGordo", 16.0}, std::pair{"pDBEditPesoMagro", 64.0},
                                             std::pair{"pDBEditPesoIdeal", ideal}, std::pair{"pDBEditDiferencaDoPesoIdeal", ideal - 80},
                                             std::pair{"pDBEditPesoOsseo", 9.0}}) {
            bool numero = false;
            EXPECT_NEAR(mostrado(nome).toDouble(&numero), esperado, 0.05) << onde << " " << nome;
            EXPECT_TRUE(numero) << onde << " " << nome;
        }
    };
    // The boxes show this run's weights with an empty percentage, not the 12 kg from the first
    // run.
    confere("leaving the measures");
    // The projection's target follows the ideal weight written.
    EXPECT_NEAR(dm->pTablePrescComp->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat(), ideal, 1e-9);

    // OK stores the row as the failed run left it, then tries again and keeps the form open.
    mensagens.clear();
    form->pBotaoOk->click();
    ASSERT_TRUE(form->isVisible());
    // OK tries the calculation again, which fails again with one box, after the row was written.
    EXPECT_EQ(mensagens.count(), 1);
    confere("OK");
    const auto guardadoComo = [&](const char* campo) {
        return guardado(QStringLiteral("Composicoes"), QString::fromLatin1(campo), exame);
    };
    // Stored as the failed run left it: no percentage, while the weights come from the new
    // measures.
    EXPECT_EQ(guardadoComo("PercentualDeGordura"), QString());
    EXPECT_DOUBLE_EQ(guardadoComo("PesoGordo").toDouble(), 16);
    EXPECT_DOUBLE_EQ(guardadoComo("PesoMagro").toDouble(), 64);
    EXPECT_NEAR(guardadoComo("PesoIdeal").toDouble(), ideal, 1e-9);
    EXPECT_NEAR(guardadoComo("DiferencaDoPesoIdeal").toDouble(), ideal - 80, 1e-9);
    EXPECT_DOUBLE_EQ(guardadoComo("PesoOsseo").toDouble(), 9);
    // The steps that did not run this time wrote nothing.
    EXPECT_DOUBLE_EQ(guardadoComo("PesoResidual").toDouble(), 16);
    // 43 is 80 - 9 - 16 - 12 from the first run; the residual and muscle steps did not run this
    // time.
    EXPECT_DOUBLE_EQ(guardadoComo("PesoMuscular").toDouble(), 43);
    // The projection's target body weight, stored too, is the new ideal weight.
    EXPECT_NEAR(guardado(QStringLiteral("PrescricaoComposicao"), QStringLiteral("PesoCorporal"), exame).toDouble(), ideal, 1e-9);
}

TEST_F(ComposicaoFormTest, CancelPutsBackMeasuresActiveRowsAndResults)
{
    const int exame = avaliacaoComMedidas();
    abre();
    paginas()->setCurrentIndex(1); // calculated: 15 %
    form->pBotaoOk->click();
    // Cleared after the first OK so the final check shows that Cancel itself does not mark the
    // evaluation changed.
    dm->AvaliacaoAlterada = false;
    const QString gorduraAntes = guardado(QStringLiteral("Composicoes"), QStringLiteral("PercentualDeGordura"), exame);
    ASSERT_EQ(gorduraAntes, QStringLiteral("15.0"));

    abre();
    // New measures, and another formula with another parameter set.
    medidas(kTriceps, 40.0, 40.0, 40.0);
    // Changing the formula swaps the active parameters at once: only triceps remains.
    dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaComposicao"))->SetAsString(kGorduraTriceps);
    EXPECT_EQ(ativos(), QStringList{kTriceps});
    paginas()->setCurrentIndex(1);
    // The triceps-only formula takes the median 40 as the percentage itself.
    EXPECT_DOUBLE_EQ(valor("PercentualDeGordura"), 40);
    MessageRecorder mensagens;
    form->pBotaoCancelar->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(mensagens.count(), 0);
    // The rows active at show come back with their measures and values.
    EXPECT_EQ(ativos(), (QStringList{kSubescapular, kTriceps}));
    ASSERT_TRUE(dm->pTableDados->Locate(QStringLiteral("Codigo"), {kTriceps}));
    EXPECT_DOUBLE_EQ(dm->pTableDados->FieldByName(QStringLiteral("Medida1"))->AsFloat(), 20);
    EXPECT_DOUBLE_EQ(dm->pTableDados->FieldByName(QStringLiteral("Media"))->AsFloat(), 20);
    EXPECT_EQ(dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaComposicao"))->AsString(), kGordura);
    // The stored fat percentage is the one from before the second show, and the field in memory is
    // back to 15.
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PercentualDeGordura"), exame), gorduraAntes);
    EXPECT_DOUBLE_EQ(valor("PercentualDeGordura"), 15);
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    EXPECT_FALSE(dm->RecalcularComposicao);
}

TEST_F(ComposicaoFormTest, CancelClosesEvenWhenNothingCouldBeCalculated)
{
    avaliacaoComMedidas(1);
    dm->pTableComposicoes->Edit();
    dm->pTableComposicoes->FieldByName(QStringLiteral("FormulaPesoOsseo"))->SetAsString(QStringLiteral("Não existe"));
    dm->pTableComposicoes->Post();
    abre();
    // The measure changes while the bone formula is missing; Cancel must not try a calculation
    // that would fail.
    medidas(kTriceps, 25.0);
    MessageRecorder mensagens;
    form->pBotaoCancelar->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(mensagens.count(), 0);
    ASSERT_TRUE(dm->pTableDados->Locate(QStringLiteral("Codigo"), {kTriceps}));
    // Medida1 is back to 20, the value at show, not the 25 typed.
    EXPECT_DOUBLE_EQ(dm->pTableDados->FieldByName(QStringLiteral("Medida1"))->AsFloat(), 20);
}

TEST_F(ComposicaoFormTest, TypedFatPercentageOfTheBioimpedanceMethod)
{
    pessoa(QStringLiteral("Feminino"));
    // Bioimpedance takes a typed fat percentage, so no formula or measures are set, and 60 kg
    // replaces the default weight.
    avaliacao({{QStringLiteral("MetodoUsado"), kBio}, {QStringLiteral("PesoCorporal"), 60.0}});
    abre();
    // The measures tab is hidden for this method; the form opens on the results page with the
    // focus on the percentage box.
    EXPECT_FALSE(paginas()->isTabVisible(0));
    EXPECT_EQ(paginas()->currentIndex(), 1);
    EXPECT_TRUE(achar<QWidget>(QStringLiteral("pPanelBioimpedancia"))->isVisible());
    EXPECT_TRUE(achar<QLineEdit>(QStringLiteral("pDBEditPercentualDeGordura"))->hasFocus());

    MessageRecorder mensagens;
    // 120 is out of range; leaving the box is refused and the focus stays on it.
    digita(QStringLiteral("pDBEditPercentualDeGordura"), QStringLiteral("120"));
    sai(QStringLiteral("pDBEditPesoIdeal"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Informe um valor que esteja entre 0 e 100."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(achar<QLineEdit>(QStringLiteral("pDBEditPercentualDeGordura"))->hasFocus());
    EXPECT_TRUE(vazio("PesoGordo"));

    mensagens.clear();
    // Num types the value with the machine's separator, as a user would.
    digita(QStringLiteral("pDBEditPercentualDeGordura"), Num("25.5"));
    sai(QStringLiteral("pDBEditPesoIdeal"));
    // 25.5 % of 60 kg is 15.3 kg fat, leaving 44.7 kg lean.
    EXPECT_DOUBLE_EQ(valor("PesoGordo"), 15.3);
    EXPECT_DOUBLE_EQ(valor("PesoMagro"), 44.7);
    // A woman, active: 44.7 x 1.2.
    EXPECT_NEAR(valor("PesoIdeal"), 44.7 * double(1.2f), 1e-6);
    // The water with the lean weight known.
    digita(QStringLiteral("pDBEditTotalDeAgua"), QStringLiteral("30"));
    // Total water 30 is 30 / 60 = 50 % of the body weight and 30 / 44.7 x 100 of the lean weight.
    sai(QStringLiteral("pDBEditPesoIdeal"));
    EXPECT_DOUBLE_EQ(valor("PercAguaPesoTotal"), 50);
    EXPECT_NEAR(valor("PercAguaPesoMagro"), 30 / 44.7 * 100, 1e-9);
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(form->Graficos().TextosPercentuais[0], Num("25.50%"));
}

TEST_F(ComposicaoFormTest, ValueBoxesTakeACommaOrAFullStopAsTheSeparatorOnce)
{
    pessoa();
    // A method name that is not one of the two defaults; the test only needs value boxes that
    // accept typing.
    avaliacao({{QStringLiteral("MetodoUsado"), QStringLiteral("Pesagem hidrostática")}});
    abre();
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    // Whichever of comma or full stop is typed becomes the machine's separator, and a second one
    // is dropped, so each text ends with one separator.
    for (const char* texto : {"12,5", "12.5", "12,5,3", "12.,5"}) {
        digita(QStringLiteral("pDBEditPercentualDeGordura"), QString::fromLatin1(texto));
        EXPECT_EQ(caixa(QStringLiteral("pDBEditPercentualDeGordura")).count(sep), 1) << texto;
    }
    // Minus signs pass in the value boxes.
    digita(QStringLiteral("pDBEditPesoMuscular"), QStringLiteral("-3"));
    // Unlike the measure cells, the value boxes accept a leading minus.
    EXPECT_EQ(caixa(QStringLiteral("pDBEditPesoMuscular")), QStringLiteral("-3"));
}

TEST_F(ComposicaoFormTest, MeasureCellsRefuseMinusAndASecondSeparator)
{
    avaliacaoComMedidas();
    abre();
    auto* grade = achar<TDBGridZAV>(QStringLiteral("pDBGridZAVDados"));
    grade->setFocus();
    // Column 1 is Medida1, the first column the user may edit.
    grade->setCurrentIndex(grade->model()->index(0, 1));
    for (QString t : {QStringLiteral("-"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(","), QStringLiteral("5"),
                      QStringLiteral("."), QStringLiteral("7")}) {
        // The first key opens the cell editor and moves the focus to it, so each key goes to
        // whatever has the focus now.
        QWidget* alvo = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, t, Qt::NoModifier);
    }
    // The cell editor hands its text over after the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the editor's text reach the field before it is read.
    QCoreApplication::processEvents();
    const QString media = dm->pTableDados->FieldByName(QStringLiteral("Medida1"))->AsString();
    // The minus and the second separator are dropped, leaving "12,57", stored as 12.57.
    EXPECT_DOUBLE_EQ(dm->pTableDados->FieldByName(QStringLiteral("Medida1"))->AsFloat(), 12.57) << media.toStdString();
}

TEST_F(ComposicaoFormTest, ProjectionModeIsReadFromTheSettings)
{
    const struct
    {
        std::optional<int> guardado;
        const char* marcado;
    } casos[] = {{std::nullopt, "pRadioButtonPercGordura"}, {0, "pRadioButtonPercGordura"}, {5, "pRadioButtonPesoCorporal"}};
    avaliacaoComMedidas();
    for (const auto& c : casos) {
        {
            TRegistry r;
            ASSERT_TRUE(r.OpenKey(QStringLiteral("Geral"), true));
            if (c.guardado)
                r.WriteInteger(QStringLiteral("TipoCalculoPrescricao"), *c.guardado);
            else
                r.DeleteValue(QStringLiteral("TipoCalculoPrescricao"));
            // The key is closed before the form opens, so the form reads the value just written.
            r.CloseKey();
        }
        abre();
        EXPECT_TRUE(achar<QRadioButton>(QString::fromLatin1(c.marcado))->isChecked()) << c.marcado;
        form->pBotaoCancelar->click();
        // Destroying the form makes it write its mode. The global pointer is cleared so the
        // neighbour hooks no longer reach the freed form.
        form.reset();
        pFrmComposicao = nullptr;
        // Freed, the form writes the mode it had.
        TRegistry r;
        ASSERT_TRUE(r.OpenKey(QStringLiteral("Geral"), false));
        // An absent value comes back as 0, and each stored value comes back unchanged.
        EXPECT_EQ(r.ReadInteger(QStringLiteral("TipoCalculoPrescricao")), c.guardado.value_or(0));
    }
}

TEST_F(ComposicaoFormTest, TargetBoxesMoveTheProjectionAndTheIdealWeight)
{
    avaliacaoComMedidas();
    abre();
    // The calculation runs here, giving the 68 kg lean weight the projection keeps.
    paginas()->setCurrentIndex(1);  // 80 kg, 15 % fat, 68 kg lean
    dm->pTableComposicoes->FieldByName(QStringLiteral("PesoIdeal"))->SetAsFloat(81.6);
    // The exit handler acts only on a box marked modified, so the test sets the flag and calls the
    // handler directly.
    form->pDBEditPesoIdeal->setModified(true);
    form->pDBEditPesoIdealExit();
    // 81.6 / 68 = 1.2 becomes the new ideal-weight factor.
    EXPECT_FLOAT_EQ(form->FatorPesoIdeal, 1.2f);
    paginas()->setCurrentIndex(3);
    TTable* alvo = dm->pTablePrescComp;
    EXPECT_DOUBLE_EQ(alvo->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat(), 81.6);
    EXPECT_DOUBLE_EQ(alvo->FieldByName(QStringLiteral("PesoMagro"))->AsFloat(), 68);
    // The target 81.6 minus the current 80 shows as 1.60.
    EXPECT_EQ(caixa(QStringLiteral("pEditDifPesoCorporal")), Num("1.60"));

    // Mode 1: a new target fat % keeps the lean weight and moves the body weight and the ideal.
    clica(QStringLiteral("pRadioButtonPesoCorporal"));
    // The radio button sets the mode field of the form to 1.
    EXPECT_EQ(form->TipoCalculoPrescricao, 1);
    digita(QStringLiteral("pDBEditPercGorduraAlvo"), QStringLiteral("20"));
    sai(QStringLiteral("pEditDifPesoMagro"));
    // Lean weight kept at 68 with 20 % fat gives 68 / 0.8 = 85 kg; the ideal weight follows it.
    EXPECT_DOUBLE_EQ(alvo->FieldByName(QStringLiteral("PesoCorporal"))->AsFloat(), 85);
    EXPECT_DOUBLE_EQ(valor("PesoIdeal"), 85);
    EXPECT_EQ(caixa(QStringLiteral("pEditDifPesoCorporal")), Num("5.00"));

    // A lean-weight difference that is no number: "Erro", and the target stays.
    MessageRecorder mensagens;
    // "1-" does not parse as a number, so a box "Erro" is shown and the stored target lean weight
    // stays 68.
    digita(QStringLiteral("pEditDifPesoMagro"), QStringLiteral("1-"));
    sai(QStringLiteral("pDBEditPesoCorporalAlvo"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_DOUBLE_EQ(alvo->FieldByName(QStringLiteral("PesoMagro"))->AsFloat(), 68);

    // A target body weight of 0 in mode 0 has no fat %: refused with the same box.
    clica(QStringLiteral("pRadioButtonPercGordura"));
    mensagens.clear();
    // A target of 0 kg would need a division by zero to give a fat percentage, so the same box is
    // shown and the target keeps 20 %.
    digita(QStringLiteral("pDBEditPesoCorporalAlvo"), QStringLiteral("0"));
    sai(QStringLiteral("pEditDifPesoMagro"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro"));
    EXPECT_DOUBLE_EQ(alvo->FieldByName(QStringLiteral("PercGordura"))->AsFloat(), 20);
}

TEST_F(ComposicaoFormTest, ImperialDifferencesAndTypedLeanDifferenceAreInPounds)
{
    // 0 is the imperial unit; the neighbour hook returns it to the data module.
    unidade = 0;
    avaliacaoComMedidas();
    abre();
    // The calculation runs first, so the projection page has a lean weight to compare.
    paginas()->setCurrentIndex(1);
    paginas()->setCurrentIndex(3);
    TTable* alvo = dm->pTablePrescComp;
    const double magroAlvo = alvo->FieldByName(QStringLiteral("PesoMagro"))->AsFloat();
    // The difference is shown in pounds, as kilograms times 2.2.
    EXPECT_EQ(caixa(QStringLiteral("pEditDifPesoMagro")),
              FormatFloat(QStringLiteral("0.00"), (magroAlvo - 68) * 2.2));
    // 11 lb more lean weight: 5 kg.
    digita(QStringLiteral("pEditDifPesoMagro"), QStringLiteral("11"));
    sai(QStringLiteral("pDBEditPesoCorporalAlvo"));
    // 11 lb / 2.2 = 5 kg is added to the 68 kg lean weight, giving 73.
    EXPECT_NEAR(alvo->FieldByName(QStringLiteral("PesoMagro"))->AsFloat(), 73, 1e-9);
    EXPECT_TRUE(achar<QLabel>(QStringLiteral("pLabelPesoCorporal"))->text().contains(QLatin1String("(lb)")));
}

// What an English-reading user sees and types on the projection: titles and legend in English, and
// the lean-weight difference answers select all, so what is typed replaces what was there.
TEST_F(ComposicaoFormTest, InEnglishTheTitlesAndTheProjectionLegendReadInEnglish)
{
    // English is language 1 in the dictionary; the fixture's TearDown puts it back.
    dm->pIvDictionary->SetActiveLanguage(1); // the data module's end takes the dictionary away
    avaliacaoComMedidas();
    abre();
    EXPECT_EQ(achar<TDBGridZAV>(QStringLiteral("pDBGridZAVDados"))->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Name"));
    // Passing page 1 runs the calculation, so the projection chart has bars when page 3 opens.
    paginas()->setCurrentIndex(1);
    paginas()->setCurrentIndex(3);
    auto* barras = qobject_cast<QBarSeries*>(achar<QChartView>(QStringLiteral("pChartPrescricao"))->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    QStringList legenda;
    for (const QBarSet* s : barras->barSets())
        legenda << s->label();
    EXPECT_EQ(legenda, (QStringList{QStringLiteral("Current"), QStringLiteral("Target"), QStringLiteral("Difference")}));

    auto* diferenca = achar<QLineEdit>(QStringLiteral("pEditDifPesoMagro"));
    diferenca->setFocus(Qt::MouseFocusReason);
    // The cursor is moved to the end first, so the select-all checked below comes from Ctrl+A and
    // not from the focus.
    diferenca->end(false);
    QTest::keyClick(diferenca, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(diferenca->selectedText(), diferenca->text());
    QTest::keyClicks(diferenca, QStringLiteral("2"));
    EXPECT_EQ(diferenca->text(), QStringLiteral("2"));
}

TEST_F(ComposicaoFormTest, EvolutionTableAndReference)
{
    pessoa();
    // An earlier evaluation with stored results: 90 kg, 70 kg lean, 20 kg fat.
    avaliacao({{QStringLiteral("PesoCorporal"), 90.0}, {QStringLiteral("PesoMagro"), 70.0}, {QStringLiteral("PesoGordo"), 20.0}},
              QDate(2023, 1, 10));
    avaliacao({{QStringLiteral("FormulaComposicao"), kGordura}}, QDate(2024, 5, 6));
    medidas(kTriceps, 20.0);
    medidas(kSubescapular, 10.0);
    abre();
    // Moves the evolution query to its last row and records the position, to show later that the
    // page did not move it.
    dm->pQueryEvolucao->Last();
    const int linhaDaConsulta = dm->pQueryEvolucao->RecNo();
    paginas()->setCurrentIndex(2); // calculates: 80 kg, 68 lean, 12 fat
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoCorporalAvaliacao1")), QStringLiteral("90"));
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoCorporalAvaliacao2")), QStringLiteral("80"));
    // The second evaluation shows 12 / 80 = 15 % fat.
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoGordoRelativoAvaliacao2")), QStringLiteral("15%"));
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoCorporalAvaliacao3")), QString());
    EXPECT_TRUE(achar<QCheckBox>(QStringLiteral("pCheckBoxReferencia2"))->isEnabled());
    // Only two evaluations exist, so the third column has no data and its reference box is
    // disabled.
    EXPECT_FALSE(achar<QCheckBox>(QStringLiteral("pCheckBoxReferencia3"))->isEnabled());
    EXPECT_EQ(achar<QLabel>(QStringLiteral("pLabelDataAvaliacao1"))->text(), QStringLiteral("10/01/2023"));
    achar<QCheckBox>(QStringLiteral("pCheckBoxReferencia1"))->click();
    // The reference index is 0-based: the first evaluation.
    EXPECT_EQ(form->Graficos().AvaliacaoReferencia, 0);
    // Relative to the 90 kg reference, 80 kg is (80 - 90) / 90 = -11.11 %; the reference itself
    // reads 0 %.
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoCorporalRelativoAvaliacao2")), Num("-11.11%"));
    EXPECT_EQ(caixa(QStringLiteral("pEditPesoCorporalRelativoAvaliacao1")), QStringLiteral("0%"));
    // The chart is the model's.
    QChart* grafico = achar<QChartView>(QStringLiteral("pChartEvolucao"))->chart();
    // Labels by series: body weights 90 and 80, lean 70 and 68, fat 20 and 12.
    EXPECT_EQ(Composicao::RotulosDoGrafico(grafico), (QStringList{"90", "80", "70", "68", "20", "12"}));
    // Closing drops the reference.
    form->pBotaoOk->click();
    // A reference of -1 means none, and its box is unchecked again.
    EXPECT_EQ(form->Graficos().AvaliacaoReferencia, -1);
    EXPECT_FALSE(achar<QCheckBox>(QStringLiteral("pCheckBoxReferencia1"))->isChecked());
    // The evolution never moved the evaluation shown, nor the evolution query.
    EXPECT_EQ(dm->pTableExames->FieldByName(QStringLiteral("Data"))->AsDate(), QDate(2024, 5, 6));
    EXPECT_EQ(dm->pQueryEvolucao->RecNo(), linhaDaConsulta);
}

TEST_F(ComposicaoFormTest, AnotherWorkstationsWriteOfTheRowKeepsTheFormOpenWithNothingLost)
{
    const int exame = avaliacaoComMedidas();
    abre();
    paginas()->setCurrentIndex(1);
    // Meanwhile another workstation writes results of the same composition row.
    SqlDireto(folder, QStringLiteral("UPDATE Composicoes SET PercentualDeGordura = 21, PesoIdeal = 77 WHERE NumeroExame = %1").arg(exame));
    MessageRecorder mensagens;
    form->pBotaoOk->click();
    // The clashing write is refused and the form stays open with one box about the other
    // workstation.
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("Outra estação de trabalho")));
    // Its values stand; nothing of this one's was written over them.
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PercentualDeGordura"), exame), QStringLiteral("21.0"));
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PesoIdeal"), exame), QStringLiteral("77.0"));
    // Nothing of this workstation was written: the fat weight stays empty as the evaluation
    // created it.
    EXPECT_EQ(guardado(QStringLiteral("Composicoes"), QStringLiteral("PesoGordo"), exame), QString());
    // Cancel still closes after the refused write.
    form->pBotaoCancelar->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ComposicaoFormTest, AMeasureAnotherWorkstationWroteKeepsTheUserOnTheMeasures)
{
    const int exame = avaliacaoComMedidas();
    abre();
    // A measure being typed here while another workstation writes the same row.
    TTable* dados = dm->pTableDados;
    ASSERT_TRUE(dados->Locate(QStringLiteral("Codigo"), {kTriceps}));
    dados->Edit();
    // The row is left in edit with 30, so the change is not yet posted when the outside write
    // comes.
    dados->FieldByName(QStringLiteral("Medida1"))->SetAsFloat(30);
    // The outside write sets 25, so the posting of 30 then clashes with it.
    SqlDireto(folder, QStringLiteral("UPDATE Dados SET Medida1 = 25 WHERE NumeroExame = %1 AND Codigo = '%2'").arg(exame).arg(kTriceps));
    MessageRecorder mensagens;
    paginas()->setCurrentIndex(1);
    // Posting the measure fails, and the page change back to the measures is forced.
    EXPECT_EQ(paginas()->currentIndex(), 0);
    ASSERT_GE(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("Outra estação de trabalho")));
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Medida1 FROM Dados WHERE NumeroExame = %1 AND Codigo = '%2'").arg(exame).arg(kTriceps)),
              QStringList{"25.0"});
    EXPECT_TRUE(vazio("PercentualDeGordura"));
    // OK cannot write it either; Cancel drops it, puts back the measures of the show and closes.
    mensagens.clear();
    form->pBotaoOk->click();
    EXPECT_TRUE(form->isVisible());
    form->pBotaoCancelar->click();
    EXPECT_FALSE(form->isVisible());
    // Cancel drops the pending edit, leaving the table in browse.
    EXPECT_EQ(dados->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(SqlConsulta(folder, QStringLiteral("SELECT Medida1 FROM Dados WHERE NumeroExame = %1 AND Codigo = '%2'").arg(exame).arg(kTriceps)),
              QStringList{"20.0"});
}

} // namespace
