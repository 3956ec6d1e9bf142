// The exercise-test arithmetic against reference values and published equations.
#include "CalculosVO2.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vo2;

namespace {

// Builds a float vector from a brace list. The tests use it for stage times and loads alike.
QVector<float> Tempos(std::initializer_list<float> v)
{
    return QVector<float>(v);
}

} // namespace

TEST(CalculosVO2, ErgometerFormulasGiveTheReferenceValues)
{
    struct Caso
    {
        const char* nome;
        int codigo;
        TEstagio estagio;
        TPessoa pessoa;
        double esperado;
        double tolerancia;
    };
    // Four stages ending at 3, 6, 9 and 12 minutes, with index 3 selecting the last one, at 12
    // minutes.
    TEstagio doze;
    doze.Tempos = Tempos({3, 6, 9, 12});
    doze.Indice = 3;
    TEstagio esteira10a5;
    esteira10a5.Velocidade = 10;
    esteira10a5.Elevacao = 5;
    // The same 10 km/h, 5 % stage with hand support, which the cases expect to give less VO2
    // (34.1030 against 38.6028).
    TEstagio esteiraComApoio = esteira10a5;
    esteiraComApoio.SuporteDasMaos = true;
    // One stage of 1 minute at 100 W and 120 bpm, used by the cycle formulas. The first TPessoa
    // field is the body mass, as the zero-mass cases show.
    TEstagio cem;
    cem.Tempos = Tempos({1});
    cem.Potencias = Tempos({100});
    cem.FCs = {120};
    TEstagio balkeMph; // 3.3 mph, 10 %: (0.1 + 0.073) x 88.5 m/min x 1.8
    balkeMph.Velocidade = 3.3;
    balkeMph.Elevacao = 10;
    balkeMph.VelocidadeEmMph = true;
    // Lea e Febiger gives 1500/70 = 21.43 for 100 W and 70 kg. ACSM cycle scales that by the age
    // factor: 0.87 at 37 gives 18.642857, 0.88 at 42 gives 18.857143, and 1.0 at 27 leaves it
    // unchanged. An unknown code gives 0 rather than no value.
    const Caso casos[] = {
        {"Bruce sedentary man at 12 min", 0, doze, {}, 43.55, 1e-4},
        {"Bruce other man at 12 min", 1, doze, {}, 45.55, 1e-4},
        {"Bruce woman at 12 min", 2, doze, {}, 41.38, 1e-4},
        {"Balke 3.3 mph at 10 %", 3, balkeMph, {}, (0.1 + 0.073) * (3.3 * 1.609344 * 1000 / 60) * 1.8, 1e-9},
        {"ACSM treadmill 10 km/h 5 % without handrail", 6, esteira10a5, {}, 38.6028, 1e-4},
        {"ACSM treadmill with handrail", 6, esteiraComApoio, {}, 34.1030, 1e-4},
        {"Lea e Febiger 100 W 70 kg", 5, cem, {70, 30, 1, 1}, 1500.0 / 70, 1e-5},
        {"ACSM cycle age 37", 7, cem, {70, 37, 1, 1}, 18.642857, 1e-6},
        {"ACSM cycle age 42 (factor above the band before)", 7, cem, {70, 42, 1, 1}, 18.857143, 1e-6},
        {"ACSM cycle age 27 uses no factor", 7, cem, {70, 27, 1, 1}, 1500.0 / 70, 1e-9},
        {"code outside 0 to 7", 8, doze, {70, 30, 1, 1}, 0, 0},
    };
    for (const Caso& c : casos) {
        const auto r = CalcularVO2Formula(c.codigo, c.estagio, c.pessoa);
        // Every case, including the unknown code, must return a value; only a missing body mass
        // gives none.
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_NEAR(*r, c.esperado, c.tolerancia) << c.nome;
    }
}

TEST(CalculosVO2, ACSMCycleAgeFactorsByBand)
{
    // Bands are five years wide, except 50 to 59, which shares 0.75. Ages below 20 take 1.1 and
    // ages from 65 take 0.65. The 35 to 39 factor (0.87) is below the 40 to 44 factor (0.88), and
    // the cases pin both.
    const std::pair<int, double> casos[] = {{12, 1.1},  {19, 1.1},  {20, 1.05}, {24, 1.05}, {25, 1.0},  {29, 1.0},
                                            {30, 0.95}, {34, 0.95}, {35, 0.87}, {39, 0.87}, {40, 0.88}, {44, 0.88},
                                            {45, 0.78}, {49, 0.78}, {50, 0.75}, {59, 0.75}, {60, 0.68}, {64, 0.68},
                                            {65, 0.65}, {90, 0.65}};
    for (const auto& [idade, fator] : casos)
        EXPECT_DOUBLE_EQ(FatorIdadeACSMBicicleta(idade), fator) << idade;
}

TEST(CalculosVO2, AstrandAveragesTheStagesAtTheSameLoadWithinTwoMinutes)
{
    // Man of 30, 75 kg: stages at 100 W ending at 7.5, 9 and 10 minutes; only the last two count.
    const QVector<float> tempos = Tempos({7.5f, 9, 10});
    const QVector<int> fcs = {130, 140, 142};
    const QVector<float> cargas = Tempos({100, 100, 100});
    // The arguments are times, heart rates, loads, the index of the last stage, sex, age and mass.
    // Stages at 9 and 10 minutes average to 141 bpm: 1.529 × 134 / (141 − 61) × 0.942 × 1000 / 75
    // = 32.167.
    auto r = CalcularVO2Astrand(tempos, fcs, cargas, 2, 1, 30, 75);
    ASSERT_TRUE(r);
    EXPECT_NEAR(*r, 32.167, 1e-3);
    // A stage at another load in between ends the averaging: only 142 counts.
    r = CalcularVO2Astrand(tempos, fcs, Tempos({100, 150, 100}), 2, 1, 30, 75);
    ASSERT_TRUE(r);
    // The 150 W stage breaks the run of equal loads, so only the last stage's 142 bpm enters the
    // formula.
    EXPECT_NEAR(*r, (0.014 * 100 + 0.129) * 134 / (142 - 61) * (1.212 - 0.27) * 1000 / 75, 1e-9);
    // A mean heart rate of 61 for a man gives 0, as does a negative result.
    EXPECT_EQ(*CalcularVO2Astrand(Tempos({1}), {61}, Tempos({100}), 0, 1, 30, 75), 0.0);
    EXPECT_EQ(*CalcularVO2Astrand(Tempos({1}), {50}, Tempos({100}), 0, 1, 30, 75), 0.0);
    EXPECT_EQ(*CalcularVO2Astrand(Tempos({1}), {72}, Tempos({100}), 0, 0, 30, 60), 0.0);
    // No body mass: nothing to show, never inf.
    EXPECT_FALSE(CalcularVO2Astrand(tempos, fcs, cargas, 2, 1, 30, 0));
    EXPECT_FALSE(CalcularVO2Formula(5, TEstagio{{1}, {100}, {100}, 0}, TPessoa{0, 30, 1, 1}));
    EXPECT_FALSE(CalcularVO2Formula(7, TEstagio{{1}, {100}, {100}, 0}, TPessoa{0, 30, 1, 1}));
}

TEST(CalculosVO2, AstrandCountsAStageEndingExactlyTwoMinutesBefore)
{
    // Man of 30, 75 kg, two stages at 100 W with 140 and 150 bpm, their times read from "mm:ss"
    // as the stage table reads them: the earlier stage counts when it ends two minutes or less
    // before the later one, to the second, whatever the rounding of the minutes.
    struct Caso
    {
        const char *antes, *depois;
        bool conta;
    };
    const Caso casos[] = {
        {"08:00", "10:00", true}, {"07:10", "09:10", true}, {"03:01", "05:01", true},   {"06:02", "08:02", true},
        {"00:08", "02:08", true}, {"07:11", "09:10", true}, {"07:09", "09:10", false}, {"07:59", "10:00", false},
    };
    for (const Caso& c : casos) {
        // Times go through MinutosDe as the stage table reads them. 07:11 to 09:10 is 1:59 apart
        // and averages to 145 bpm. 07:09 to 09:10 and 07:59 to 10:00 are 2:01 apart and keep 150
        // bpm.
        const QVector<float> tempos = {*MinutosDe(QString::fromLatin1(c.antes)), *MinutosDe(QString::fromLatin1(c.depois))};
        const auto r = CalcularVO2Astrand(tempos, {140, 150}, Tempos({100, 100}), 1, 1, 30, 75);
        ASSERT_TRUE(r) << c.depois;
        const double fc = c.conta ? 145 : 150;
        EXPECT_NEAR(*r, (0.014 * 100 + 0.129) * 134 / (fc - 61) * (1.212 - 0.009 * 30) * 1000 / 75, 1e-9) << c.antes << " to " << c.depois;
    }
}

TEST(CalculosVO2, TreadmillPower)
{
    // The fourth argument marks the speed as miles per hour, so 10 km/h given as 10/1.609344 mph
    // yields the same 344.93 W.
    EXPECT_NEAR(CalcularPotenciaEsteira(5, 10, 70, false), 344.93, 0.01);
    EXPECT_NEAR(CalcularPotenciaEsteira(5, 10 / 1.609344, 70, true), 344.93, 0.01);
    // With kGrauBicicleta as the grade, the second argument is passed through as the power.
    EXPECT_EQ(CalcularPotenciaEsteira(kGrauBicicleta, 150, 70, false), 150.0f);
    EXPECT_EQ(CalcularPotenciaEsteira(0, 0, 70, false), 0.0f);
}

TEST(CalculosVO2, FormulaChoice)
{
    struct Caso
    {
        QVariant formula;
        const char* ergometro;
        const char* nome;
        const char* tipo;
        int sexo, cond, codigo;
    };
    // A stored formula (5) wins over the protocol. Plain Bruce is chosen by sex and condition: a
    // sedentary man gets 0, an active man or an athlete gets 1, and a woman gets 2. Lowercase
    // "bruce" does not match the plain Bruce name and gets 3. For the cycle, ACSM Astrand gives 4
    // when submaximal and 7 when maximal.
    const Caso casos[] = {
        {5, "Esteira", "Bruce", "", 1, 0, 5},
        {QVariant(), "Esteira", "Bruce", "", 1, 0, 0},
        {QVariant(), "Esteira", "Bruce", "", 1, 1, 1},
        {QVariant(), "Esteira", "Bruce", "", 1, 2, 1},
        {QVariant(), "Esteira", "Bruce", "", 0, 0, 2},
        {QVariant(), "Esteira", "Bruce modificado", "", 1, 0, 3},
        {QVariant(), "Esteira", "Bruce ACSM", "", 1, 0, 6},
        {QVariant(), "Esteira", "bruce", "", 1, 0, 3},
        {QVariant(), "Bicicleta", "ACSM Astrand", "Submáximo", 1, 0, 4},
        {QVariant(), "Bicicleta", "ACSM Astrand", "Máximo", 1, 0, 7},
        {QVariant(), "Bicicleta", "Storer", "Máximo", 1, 0, 5},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SelecionarFormulaVO2(c.formula, QString::fromUtf8(c.ergometro), QString::fromUtf8(c.nome),
                                       QString::fromUtf8(c.tipo), c.sexo, c.cond),
                  c.codigo)
            << c.nome << " " << c.tipo;
}

TEST(CalculosVO2, FieldAndBenchTests)
{
    struct Caso
    {
        const char* nome;
        int tipo;
        TTesteCampo t;
        TPessoa p;
        double esperado;
    };
    const TPessoa homem{70, 40, 1, 1};
    const TPessoa mulher{60, 30, 0, 1};
    // The TTesteCampo fields are distance in metres, time in seconds, heart rate and height in cm.
    // Balke uses 200 m/min from 3000 m in 15 min, and the 3 km test squares 12 km/h into 144. A
    // zero time gives 0 rather than a division by zero.
    const Caso casos[] = {
        {"Cooper 2800 m", 2, {2800, 0, 0, 0}, homem, 51.0222},
        {"Balke 15 min 3000 m", 3, {3000, 0, 0, 0}, homem, (200.0 - 133) * 0.178 + 33},
        {"1000 m in 04:00", 4, {0, 240, 0, 0}, homem, 60.954},
        // 1.5 mile run: 483 / minutes + 3.5 in the form the test stores (seconds): 10 min gives 51.5.
        {"2400 m in 10:00", 5, {0, 600, 0, 0}, homem, 51.5},
        {"2400 m in 00:00", 5, {0, 0, 0, 0}, homem, 0},
        {"3 km in 15:00 (12 km/h)", 6, {0, 900, 0, 0}, homem, 0.35 * 144 + 7.4},
        {"3 km in 00:00", 6, {0, 0, 0, 0}, homem, 0},
        // Rockport walk (Kline 1987), man 70 kg, 40 years, 15 min, 130 bpm: 3.082 l/min.
        {"1609 m walk", 7, {0, 900, 130, 0}, homem, 44.0326},
        {"1609 m in 00:00", 7, {0, 0, 130, 0}, homem, 0},
        {"3200 m in 12:00", 8, {0, 720, 0, 0}, homem, 114.496 - 0.04689 * 720 - 0.37817 * 40 - 0.15406 * 70},
        {"3200 m in 00:00", 8, {0, 0, 0, 0}, homem, 0},
        {"Katch e McArdle man 150 bpm", 9, {0, 0, 150, 0}, homem, 48.33},
        {"Katch e McArdle woman 150 bpm", 9, {0, 0, 150, 0}, mulher, 38.105},
        {"Nagle 40 cm", 10, {0, 0, 0, 40}, homem, 42},
        {"type 11", 11, {}, homem, 0},
    };
    for (const Caso& c : casos) {
        const auto r = CalcularVO2TesteCampo(c.tipo, c.t, c.p);
        ASSERT_TRUE(r) << c.nome;
        EXPECT_NEAR(*r, c.esperado, 1e-3) << c.nome;
    }
    // The walk divides by body mass, so a zero mass gives no value rather than 0.
    EXPECT_FALSE(CalcularVO2TesteCampo(7, {0, 900, 130, 0}, {0, 40, 1, 1})) << "no body mass";
}

TEST(CalculosVO2, PredictedValues)
{
    // Arguments are sex, condition and age. A sedentary man of 40 is predicted at 40.0, and the
    // other cases follow the age slopes shown.
    EXPECT_NEAR(CalcularVO2Previsto(1, 0, 40), 40.0, 1e-9);
    EXPECT_NEAR(CalcularVO2Previsto(1, 1, 40), 69.7 - 0.6142 * 40, 1e-9);
    EXPECT_NEAR(CalcularVO2Previsto(0, 0, 40), 41.2 - 0.343 * 40, 1e-9);
    EXPECT_NEAR(CalcularVO2Previsto(0, 2, 40), 44.4 - 0.343 * 40, 1e-9);
    // FAI is the shortfall as a percentage of the predicted value: (40 − 30) / 40 = 25 %. A zero
    // prediction gives none.
    EXPECT_NEAR(*CalcularFAI(40, 30), 25, 1e-9);
    EXPECT_FALSE(CalcularFAI(0, 30));
    // The predicted maximum is 220 − 30 = 190. The submaximal rate takes 85 % plus 0.5 and drops
    // the fraction.
    EXPECT_EQ(FCMaxPrevista(30), 190);
    EXPECT_EQ(FCSubMaxima(190), 162); // 161.5 + 0.5
    EXPECT_EQ(FCSubMaxima(189), 161); // 160.65 + 0.5
}

TEST(CalculosVO2, TimesAndPerson)
{
    EXPECT_FLOAT_EQ(*MinutosDe(QStringLiteral("12:30")), 12.5f);
    EXPECT_EQ(*SegundosDe(QStringLiteral("04:00")), 240);
    // Blank, non-numeric or empty times give no value rather than 0.
    EXPECT_FALSE(MinutosDe(QStringLiteral("  :  ")));
    EXPECT_FALSE(MinutosDe(QStringLiteral("ab:cd")));
    EXPECT_FALSE(MinutosDe(QString()));
    EXPECT_EQ(SexoDe(QStringLiteral("Male")), 1);
    EXPECT_EQ(SexoDe(QStringLiteral("Feminino")), 0);
    EXPECT_EQ(CondicionamentoDe(QStringLiteral("Sedentary")), 0);
    EXPECT_EQ(CondicionamentoDe(QStringLiteral("Ativo")), 1);
    EXPECT_EQ(CondicionamentoDe(QStringLiteral("Atleta")), 2);
    // A stored age wins over the birth date. Without it, the age is counted from the birth date to
    // today, so the test builds that date from the current date.
    EXPECT_EQ(IdadeDoAvaliado(QVariant(41), QDate(1950, 1, 1)), 41);
    const QDate nascimento = QDate::currentDate().addYears(-33);
    EXPECT_EQ(IdadeDoAvaliado(QVariant(), nascimento), 33);
}

TEST(CalculosVO2, FitnessScoreReadsThePersonsSexAndStrictBounds)
{
    // Each row holds sex, an age limit, a score and a class. A row matches only when the age and
    // the truncated VO2 are both strictly below its limits.
    const QVector<TLinhaFitnessScore> tabela = {
        {"M", 30, 23, 0}, {"M", 30, 31, 1}, {"M", 30, 1000, 4},
        {"F", 30, 20, 0}, {"F", 30, 28, 1}, {"F", 30, 1000, 4},
        {"M", 40, 50, 9},
    };
    EXPECT_EQ(ClassificarFitnessScore(tabela, 1, 25, 22.9), 0);
    EXPECT_EQ(ClassificarFitnessScore(tabela, 1, 25, 23), 1) << "a score equal to the VO2 does not qualify";
    EXPECT_EQ(ClassificarFitnessScore(tabela, 1, 25, 30.99), 1) << "30.99 is compared as 30";
    EXPECT_EQ(ClassificarFitnessScore(tabela, 0, 25, 22), 1) << "a woman reads the women's rows";
    // The two misses differ: at age 30 the result is -1, while at 45, past every row, there is no
    // result at all.
    EXPECT_EQ(ClassificarFitnessScore(tabela, 1, 30, 20), -1) << "an age equal to IDADE does not qualify";
    EXPECT_EQ(ClassificarFitnessScore(tabela, 1, 45, 20), std::nullopt);
}

TEST(CalculosVO2, EnergyAtTheQuotientClamps)
{
    const QVector<TLinhaCalorias> tabela = {{0.74, 4.727, 12.0}, {0.87, 4.887, 57.5}, {1.0, 5.047, 100}};
    const QVector<int> fcs = {100, 125, 150, 90, 170, -1};
    // The heart rate of stage 1 (125) against the threshold stage 2 (150) gives 0.74 + 0.26 × 0.5
    // = 0.87. Stage 3 (90) and stage 4 (170) clamp to 0.74 and 1.0. A rate of -1 or a threshold
    // index of -1 gives none.
    EXPECT_NEAR(*QuocienteRespiratorio(fcs, 1, 2), 0.87, 1e-12);
    EXPECT_NEAR(*QuocienteRespiratorio(fcs, 3, 2), 0.74, 1e-12);
    EXPECT_NEAR(*QuocienteRespiratorio(fcs, 4, 2), 1.0, 1e-12);
    EXPECT_FALSE(QuocienteRespiratorio(fcs, 5, 2));
    EXPECT_FALSE(QuocienteRespiratorio(fcs, 1, -1));
    EXPECT_NEAR(*QuocienteRespiratorio({100, 100, 120}, 2, 1), 0.74, 1e-12) << "equal heart rates give r = 0";
    // The row is found by its quotient key. Below the first key the first row is used, above the
    // last key the last row, and an empty table gives -1.
    EXPECT_EQ(LinhaDaTabelaDeCalorias(tabela, 0.74 + 0.26 * 0.5), 1);
    EXPECT_EQ(LinhaDaTabelaDeCalorias(tabela, 0.70), 0);
    EXPECT_EQ(LinhaDaTabelaDeCalorias(tabela, 1.2), 2) << "above the last key: the last row";
    EXPECT_EQ(LinhaDaTabelaDeCalorias({}, 0.8), -1);

    // 70 kg at 30 ml/kg/min: 2.1 l/min; Cal_l 4.9 and 50 % carbohydrate.
    const QVector<TLinhaCalorias> meio = {{0.87, 4.9, 50}};
    // 2.1 l/min × 4.9 kcal per litre gives 10.29 kcal/min, split 50 % each into carbohydrate and
    // fat (5.145).
    const auto g = CalcularGastoEnergetico(70 * 30 * 0.001, fcs, 1, 2, meio);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->CalTot, 10.29, 1e-6);
    EXPECT_NEAR(g->CalCarb, 5.145, 1e-5);
    EXPECT_NEAR(g->CalGord, 5.145, 1e-5);
    EXPECT_NEAR(g->PercGord, 50, 1e-4);
    EXPECT_FALSE(CalcularGastoEnergetico(0, fcs, 1, 2, meio)) << "a VO2 of 0 gives no energy";
    EXPECT_FALSE(CalcularGastoEnergetico(2.1, fcs, 1, -1, meio)) << "no threshold";
    EXPECT_FALSE(CalcularGastoEnergetico(2.1, fcs, 1, 2, {})) << "no table";
}

TEST(CalculosVO2, ZoneHeartRatesWithHalfRounding)
{
    struct Caso
    {
        int metodo, percentual, idade, sexo, repouso, limiar;
        std::optional<int> esperado; // none: the bound cannot be computed and shows empty
    };
    // The arguments are method, percentage, age, sex, resting rate and threshold rate. Method 0
    // takes a percentage of 190 at age 30. Method 1 adds a percentage of the reserve to the
    // resting rate: 60 + 0.7 × 130 = 151. Method 2 takes a percentage of the threshold: 0.9 × 165
    // = 148.5, rounded to 149. Halves round up.
    const Caso casos[] = {
        {0, 70, 30, 1, 0, 0, 133},  {0, 80, 30, 1, 0, 0, 152},  {0, 75, 30, 1, 0, 0, 143}, // 142.5 goes up
        {0, 65, 31, 1, 0, 0, 123},                                                          // 122.85
        {1, 70, 30, 1, 60, 0, 151}, {1, 80, 30, 1, 60, 0, 164}, {1, 70, 30, 0, 60, 0, 155},
        {1, 80, 30, 0, 60, 0, 169}, {1, 50, 30, 1, 61, 0, 126}, // 61 + 64.5 = 125.5 goes up
        {2, 80, 0, 1, 0, 165, 132}, {2, 90, 0, 1, 0, 165, 149},
        {2, 90, 30, 1, 60, 0, std::nullopt}, // no threshold heart rate: never 0
        {3, 90, 30, 1, 60, 165, std::nullopt}, {-1, 90, 30, 1, 60, 165, std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CalcularFCZona(c.metodo, c.percentual, c.idade, c.sexo, c.repouso, c.limiar), c.esperado)
            << c.metodo << " " << c.percentual;
}

TEST(CalculosVO2, ClassificationBoundariesOfTheFourReferences)
{
    struct Caso
    {
        const char* nome;
        int ref, sexo, cond, idade;
        double valor;
        const char* classe; // "" none
        int coluna;
    };
    // ValorClassificado rounds per reference: Cooper to one decimal (45.14 becomes 45.1) and the
    // others to whole numbers (24.6 becomes 25, 23.5 becomes 24). An age outside the bands uses
    // the nearest band, a value matching no class gives class -1, and Coluna is the 1-based age
    // band.
    const Caso casos[] = {
        {"Cooper man 17, 45.14 -> 45.1", 0, 1, 0, 17, 45.14, "Regular", 1},
        {"Cooper man 17, 35.0 on a shared bound goes up", 0, 1, 0, 17, 35.0, "Muito Ruim", 1},
        {"Cooper man 17, 35.05 -> 35.1", 0, 1, 0, 17, 35.06, "Ruim", 1},
        {"Cooper man 12 uses 13 - 19", 0, 1, 0, 12, 57, "Superior", 1},
        {"Cooper man 75 uses 60 - 69", 0, 1, 0, 75, 20, "Muito Ruim", 6},
        {"Cooper man 30 uses 30 - 39", 0, 1, 0, 30, 45, "Excelente", 3},
        {"Cooper woman 29, 41.0", 0, 0, 0, 29, 41.0, "Superior", 2},
        {"Cooper man 20, value above 1000", 0, 1, 0, 20, 1200, "", 2},
        {"AHA woman 25, 24.6 -> 25", 1, 0, 0, 25, 24.6, "Fraca", 1},
        {"AHA woman 25, 23.5 -> 24", 1, 0, 0, 25, 23.5, "Muito Fraca", 1},
        {"AHA man 75 uses 60 - 69", 1, 1, 0, 75, 41, "Excelente", 5},
        {"AHA man 45, 44.5 -> 45", 1, 1, 0, 45, 44.5, "Excelente", 3},
        {"LA sedentary woman 35, 20 in a gap", 2, 0, 0, 35, 20, "", 2},
        {"LA sedentary man 65 uses 50 - 59", 2, 1, 1, 65, 24, "Boa", 4},
        {"LA athlete man 25, 45.4 -> 45", 2, 1, 2, 25, 45.4, "Regular", 1},
        {"LA athlete woman 45, 38.5 -> 39", 2, 0, 2, 45, 38.5, "Excelente", 3},
        {"LA unknown condition", 2, 1, 5, 25, 30, "", 1},
        {"Score woman 50 - 99, 23 on a shared bound goes up", 3, 0, 0, 60, 23, "Médio", 5},
        {"Score man 20 uses the first band", 3, 1, 0, 20, 25, "Baixo", 1},
        {"Score man 21 uses 20 - 29", 3, 1, 0, 21, 25, "Baixo", 2},
        {"Score man 150 uses 50 - 99", 3, 1, 0, 150, 41, "Excelente", 5},
    };
    for (const Caso& c : casos) {
        const TTabelaNorma t = TabelaAptidao(c.ref, c.sexo, c.cond);
        const TClassificacao r = ClassificarNaTabela(t, c.idade, ValorClassificado(c.ref, c.valor));
        EXPECT_EQ(r.Coluna, c.coluna) << c.nome;
        const QString classe = r.Classe >= 0 ? t.Classes[r.Classe] : QString();
        EXPECT_EQ(classe, QString::fromUtf8(c.classe)) << c.nome;
        if (r.Classe < 0) {
            // A value that falls in no class reports the row one past the last class.
            EXPECT_EQ(r.Linha, t.Classes.size() + 1) << c.nome;
        }
    }
    // An unset age or value classifies nothing, for every reference.
    for (int ref = 0; ref < 4; ++ref) {
        const TTabelaNorma t = TabelaAptidao(ref, 1, 0);
        EXPECT_EQ(ClassificarNaTabela(t, -1, 40).Classe, -1);
        EXPECT_EQ(ClassificarNaTabela(t, 30, ValorClassificado(ref, -1)).Linha, -1);
    }
    EXPECT_EQ(TabelaAptidao(0, 1, 0).Classes.size(), 6);
    EXPECT_EQ(TabelaAptidao(0, 1, 0).Classes.last(), QStringLiteral("Superior"));
    // The class name is matched without regard to case: "boa" gives index 3 in reference 1.
    EXPECT_EQ(IndiceDaClasse(1, QStringLiteral("boa")), 3);
    EXPECT_EQ(IndiceDaClasse(1, QStringLiteral("Nada")), -1);
}

TEST(CalculosVO2, TypedVentilationIsCorrectedWithoutCeilingErrors)
{
    struct Caso
    {
        int n;
        double fator;
        double esperado;
    } casos[] = {
        {50, 1.1, 55}, // 50 x 1.1 is 55.000000000000007 in binary
        {30, 1.1, 33},
        {31, 1.1, 35}, // 34.1 goes up
        {10, 1.0, 10},
        {7, 1.15, 9},  // 8.05
        {100, 0.9, 90},
        {3, 1.1f, 4},  // a factor that went through single precision: 3.3000001
        {0, 1.2, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VEComFator(c.n, c.fator), c.esperado) << c.n << " x " << c.fator;
}

TEST(CalculosVO2, FieldAndBenchInputsAreCompleteByTest)
{
    struct Caso
    {
        int tipo;
        bool distancia;
        const char* tempo;
        bool fc;
        bool altura;
        bool completo;
    } casos[] = {
        {2, true, "", false, false, true},      {2, false, "12:00", true, true, false},  {3, true, "", false, false, true},
        {4, false, "04:10", false, false, true}, {4, false, "  :", false, false, false},  {5, false, "", false, false, false},
        {6, false, "  :  ", false, false, false}, {7, false, "15:00", false, false, false}, // the walk needs the heart rate
        {7, false, "15:00", true, false, true},  {8, false, "13:00", false, false, true}, {9, false, "", true, false, true},
        {9, false, "", false, true, false},      {10, false, "", false, true, true},     {10, false, "", true, false, false},
        {1, true, "12:00", true, true, false},   {11, true, "12:00", true, true, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EntradasCompletas(c.tipo, c.distancia, QString::fromLatin1(c.tempo), c.fc, c.altura), c.completo)
            << "type " << c.tipo << " time '" << c.tempo << "'";
}

TEST(CalculosVO2, MetronomeBeatByBenchTestAndSex)
{
    // Intervals are in milliseconds: 625 ms is 96 beats per minute, 681 ms about 88, and 500 ms is
    // 120. Types other than 9 and 10 give 0.
    EXPECT_EQ(IntervaloMetronomo(9, 1), 625);
    EXPECT_EQ(IntervaloMetronomo(9, 0), 681);
    EXPECT_EQ(IntervaloMetronomo(10, 1), 500);
    EXPECT_EQ(IntervaloMetronomo(10, 0), 500);
    EXPECT_EQ(IntervaloMetronomo(2, 1), 0);
}

TEST(CalculosVO2, CountdownTexts)
{
    // Blank or empty text reads as the 180-second default. The other rows pin how partly
    // unreadable text is read.
    const std::pair<const char*, int> lidos[] = {{"03:00", 180}, {"00:03", 3}, {"", 180},     {"ab:10", 190},
                                                 {"02:xx", 120}, {"10:05", 605}, {"1:2:07", 187}, {"  :  ", 180}};
    for (const auto& [texto, segundos] : lidos)
        EXPECT_EQ(SegundosDoCronometro(QString::fromLatin1(texto)), segundos) << texto;
    // Seconds are formatted as zero-padded mm:ss, so 179 becomes 02:59 and 605 becomes 10:05.
    EXPECT_EQ(TextoDoCronometro(179), QStringLiteral("02:59"));
    EXPECT_EQ(TextoDoCronometro(0), QStringLiteral("00:00"));
    EXPECT_EQ(TextoDoCronometro(605), QStringLiteral("10:05"));
}
