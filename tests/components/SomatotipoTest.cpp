// Tests of the Heath-Carter somatotype calculator: component values, the somatochart point,
// the recalculation marks and the order of the notifications.
#include "Somatotipo.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Records every notification of a calculator by name, checking its sender.
class Recorder
{
public:
    explicit Recorder(TSomatotipo& S)
    {
        auto Add = [this, &S](auto Signal, const char* Name) {
            QObject::connect(&S, Signal, &S, [this, &S, Name](TSomatotipo* Sender) {
                EXPECT_EQ(Sender, &S);
                Events << QString::fromLatin1(Name);
            });
        };
        Add(&TSomatotipo::OnParametroEndomorfiaAlterado, "ParametroEndo");
        Add(&TSomatotipo::OnParametroMesomorfiaAlterado, "ParametroMeso");
        Add(&TSomatotipo::OnParametroEctomorfiaAlterado, "ParametroEcto");
        Add(&TSomatotipo::OnEndomorfiaAlterada, "Endo");
        Add(&TSomatotipo::OnMesomorfiaAlterada, "Meso");
        Add(&TSomatotipo::OnEctomorfiaAlterada, "Ecto");
    }
    QStringList Events;
};

struct Medidas
{
    float Triceps, Subescapular, Supraespinhale, Perna, Umero, Femur, Braco, PerimetroPerna,
        Altura, Peso;
};

void Preenche(TSomatotipo& S, const Medidas& M)
{
    S.AjustaDobraTriceps(M.Triceps);
    S.AjustaDobraSubescapular(M.Subescapular);
    S.AjustaDobraSupraespinhale(M.Supraespinhale);
    S.AjustaDobraPerna(M.Perna);
    S.AjustaDiametroUmero(M.Umero);
    S.AjustaDiametroFemur(M.Femur);
    S.AjustaPerimetroBraco(M.Braco);
    S.AjustaPerimetroPerna(M.PerimetroPerna);
    S.AjustaAltura(M.Altura);
    S.AjustaPeso(M.Peso);
}

// A complete set of measures of an adult man.
constexpr Medidas Exemplo{10.0f, 12.0f, 8.0f, 9.0f, 7.0f, 9.8f, 32.0f, 37.0f, 180.0f, 75.0f};

TEST(Somatotipo, StartsEmptyWithAutomaticCalculation)
{
    TSomatotipo S;
    EXPECT_TRUE(S.CalculoAutomatico());
    for (float V : {S.DobraTriceps_mm(), S.DobraSubescapular_mm(), S.DobraSupraespinhale_mm(),
                    S.DobraPerna_mm(), S.DiametroUmero_cm(), S.DiametroFemur_cm(),
                    S.PerimetroBraco_cm(), S.PerimetroPerna_cm(), S.Altura_cm(), S.Peso_kg(),
                    S.Endomorfia, S.Mesomorfia, S.Ectomorfia, S.CoordSomatocartaX,
                    S.CoordSomatocartaY})
        EXPECT_EQ(V, 0.0f);

    // Nothing is marked, so the calculations only return the stored zeros.
    Recorder R(S);
    EXPECT_EQ(S.CalcularEndomorfia(), 0.0f);
    EXPECT_EQ(S.CalcularMesomorfia(), 0.0f);
    EXPECT_EQ(S.CalcularEctomorfia(), 0.0f);
    EXPECT_TRUE(R.Events.isEmpty());
}

TEST(Somatotipo, MatchesTheHeathCarterEquations)
{
    // Expected values worked by hand from the anthropometric equations of Carter & Heath (1990),
    // "Somatotyping: development and applications", and Carter (2002), "The Heath-Carter
    // anthropometric somatotype: instruction manual":
    //   endomorphy  = -0.7182 + 0.1451 X - 0.00068 X^2 + 0.0000014 X^3,
    //                 X = (triceps + subscapular + supraspinale) * 170.18 / height
    //                 X = 30 * 170.18 / 180 = 28.3633            -> 2.8822
    //   mesomorphy  = 0.858 HB + 0.601 FB + 0.188 (arm - triceps/10) + 0.161 (calf - calf skinfold/10)
    //                 - 0.131 height + 4.5
    //               = 6.006 + 5.8898 + 5.828 + 5.8121 - 23.58 + 4.5 -> 4.4559
    //   ectomorphy  = 0.732 HWR - 28.58 (HWR >= 40.75), HWR = 180 / 75^(1/3) = 42.6827 -> 2.6638
    //   X = ecto - endo = -0.2185;  Y = 2 meso - (endo + ecto) = 3.3658
    TSomatotipo S;
    Preenche(S, Exemplo);
    EXPECT_NEAR(S.Endomorfia, 2.8822, 1e-3);
    EXPECT_NEAR(S.Mesomorfia, 4.4559, 1e-3);
    EXPECT_NEAR(S.Ectomorfia, 2.6638, 1e-3);
    EXPECT_NEAR(S.CoordSomatocartaX, -0.2185, 1e-3);
    EXPECT_NEAR(S.CoordSomatocartaY, 3.3658, 1e-3);
}

TEST(Somatotipo, EndomorphyOfAHeightCorrectedSum)
{
    // At 170.18 cm the corrected sum is the plain sum: K = 25.
    TSomatotipo S;
    S.AjustaDobraTriceps(10);
    S.AjustaDobraSubescapular(8);
    S.AjustaDobraSupraespinhale(7);
    S.AjustaAltura(170.18f);
    EXPECT_NEAR(S.Endomorfia, -0.7182 + 3.6275 - 0.425 + 0.021875, 1e-5);
    // Single precision, as stored.
    EXPECT_EQ(S.Endomorfia, static_cast<float>(S.Endomorfia));
}

TEST(Somatotipo, EctomorphyBands)
{
    struct Case
    {
        float Altura, Peso, Esperado, Tolerancia;
    };
    const Case Cases[] = {
        {170, 64, 2.53f, 1e-5f},      // HWR 42.5, upper band
        {170, 80, 0.637f, 5e-4f},     // HWR 39.45, middle band
        {38.25f, 1, 0.1f, 0},         // HWR exactly 38.25: the floor value
        {150, 90, 0.1f, 0},           // HWR 33.5
        {40.75f, 1, 0.732f * 40.75f - 28.58f, 1e-5f}, // the upper band starts at 40.75
        // HWR 40.7499992 rounds to the float 40.75, which puts it in the upper band.
        {81.5f, 8, 1.249f, 1e-5f},
        // With the single-precision third, 1000^e is a little above 10, so HWR stays below
        // 40.75 (middle band); an exact cube root would give 40.75 and the upper band.
        {407.5f, 1000, 1.2372482f, 1e-5f},
    };
    for (const Case& C : Cases) {
        TSomatotipo S;
        S.AjustaAltura(C.Altura);
        S.AjustaPeso(C.Peso);
        EXPECT_NEAR(S.Ectomorfia, C.Esperado, C.Tolerancia) << C.Altura << "/" << C.Peso;
    }
}

TEST(Somatotipo, MissingMeasuresGiveZero)
{
    // Each measure of the example in turn left out: which components fall to 0.
    struct Case
    {
        const char* Medida;
        std::function<void(Medidas&)> Zera;
        bool Endo, Meso, Ecto;
    };
    const Case Cases[] = {
        {"triceps", [](Medidas& M) { M.Triceps = 0; }, true, true, false},
        {"subescapular", [](Medidas& M) { M.Subescapular = 0; }, true, false, false},
        {"supraespinhale", [](Medidas& M) { M.Supraespinhale = 0; }, true, false, false},
        {"dobra perna", [](Medidas& M) { M.Perna = 0; }, false, true, false},
        {"umero", [](Medidas& M) { M.Umero = 0; }, false, true, false},
        {"femur", [](Medidas& M) { M.Femur = 0; }, false, true, false},
        {"braco", [](Medidas& M) { M.Braco = 0; }, false, true, false},
        {"perimetro perna", [](Medidas& M) { M.PerimetroPerna = 0; }, false, true, false},
        {"altura", [](Medidas& M) { M.Altura = 0; }, true, true, true},
        {"peso", [](Medidas& M) { M.Peso = 0; }, false, false, true},
    };
    for (const Case& C : Cases) {
        Medidas M = Exemplo;
        C.Zera(M);
        TSomatotipo S;
        Preenche(S, M);
        EXPECT_EQ(S.Endomorfia == 0, C.Endo) << C.Medida;
        EXPECT_EQ(S.Mesomorfia == 0, C.Meso) << C.Medida;
        EXPECT_EQ(S.Ectomorfia == 0, C.Ecto) << C.Medida;
        if (S.Endomorfia == 0 || S.Ectomorfia == 0) {
            EXPECT_EQ(S.CoordSomatocartaX, 0.0f) << C.Medida;
            EXPECT_EQ(S.CoordSomatocartaY, 0.0f) << C.Medida;
        } else {
            EXPECT_NEAR(S.CoordSomatocartaX, S.Ectomorfia - S.Endomorfia, 1e-6) << C.Medida;
        }
    }
}

TEST(Somatotipo, WithoutMesomorphyTheChartPointLiesOnTheXAxis)
{
    TSomatotipo S;
    Medidas M = Exemplo;
    M.Perna = 0;
    Preenche(S, M);
    EXPECT_EQ(S.Mesomorfia, 0.0f);
    EXPECT_EQ(S.CoordSomatocartaY, 0.0f);
    EXPECT_NEAR(S.CoordSomatocartaX, -0.2185, 1e-3);

    // Supplying the measure afterwards moves the point up.
    S.AjustaDobraPerna(9);
    EXPECT_NEAR(S.CoordSomatocartaY, 3.3658, 1e-3);
}

TEST(Somatotipo, NegativeOrInvalidMeasuresCountAsMissing)
{
    TSomatotipo S;
    Preenche(S, Exemplo);
    S.AjustaAltura(-180);
    EXPECT_EQ(S.Altura_cm(), 0.0f);
    EXPECT_EQ(S.Endomorfia, 0.0f);
    EXPECT_EQ(S.Mesomorfia, 0.0f);
    EXPECT_EQ(S.Ectomorfia, 0.0f);
    EXPECT_EQ(S.CoordSomatocartaX, 0.0f);
    EXPECT_EQ(S.CoordSomatocartaY, 0.0f);

    S.AjustaPeso(std::nanf(""));
    EXPECT_EQ(S.Peso_kg(), 0.0f);
    S.AjustaDobraTriceps(-0.5f);
    EXPECT_EQ(S.DobraTriceps_mm(), 0.0f);
}

TEST(Somatotipo, PropertiesReachTheSetters)
{
    TSomatotipo S;
    ASSERT_TRUE(S.setProperty("Altura_cm", 170.0f));
    ASSERT_TRUE(S.setProperty("Peso_kg", 64.0f));
    EXPECT_NEAR(S.Ectomorfia, 2.53, 1e-5);
    ASSERT_TRUE(S.setProperty("CalculoAutomatico", false));
    EXPECT_FALSE(S.CalculoAutomatico());
}

TEST(Somatotipo, AutomaticNotificationsFollowTheComponents)
{
    using Setter = void (TSomatotipo::*)(float);
    struct Case
    {
        const char* Medida;
        Setter Ajusta;
        QStringList Esperado;
    };
    const QStringList Endo{"ParametroEndo", "Endo"};
    const QStringList Meso{"ParametroMeso", "Meso"};
    const QStringList Ecto{"ParametroEcto", "Ecto"};
    const Case Cases[] = {
        {"triceps", &TSomatotipo::AjustaDobraTriceps, Endo + Meso},
        {"subescapular", &TSomatotipo::AjustaDobraSubescapular, Endo},
        {"supraespinhale", &TSomatotipo::AjustaDobraSupraespinhale, Endo},
        {"dobra perna", &TSomatotipo::AjustaDobraPerna, Meso},
        {"umero", &TSomatotipo::AjustaDiametroUmero, Meso},
        {"femur", &TSomatotipo::AjustaDiametroFemur, Meso},
        {"braco", &TSomatotipo::AjustaPerimetroBraco, Meso},
        {"perimetro perna", &TSomatotipo::AjustaPerimetroPerna, Meso},
        {"altura", &TSomatotipo::AjustaAltura, Endo + Meso + Ecto},
        {"peso", &TSomatotipo::AjustaPeso, Ecto},
    };
    for (const Case& C : Cases) {
        TSomatotipo S;
        Preenche(S, Exemplo);
        Recorder R(S);
        (S.*C.Ajusta)(5.0f);
        EXPECT_EQ(R.Events, C.Esperado) << C.Medida;
        // Setting the same value again still counts as a change.
        R.Events.clear();
        (S.*C.Ajusta)(5.0f);
        EXPECT_EQ(R.Events, C.Esperado) << C.Medida;
    }
}

TEST(Somatotipo, ComponentChangeComesAfterTheNewValue)
{
    TSomatotipo S;
    Preenche(S, Exemplo);
    float Visto = -1;
    float XVisto = -1;
    QObject::connect(&S, &TSomatotipo::OnEndomorfiaAlterada, &S, [&](TSomatotipo* Sender) {
        Visto = Sender->Endomorfia;
        XVisto = Sender->CoordSomatocartaX;
    });
    S.AjustaDobraSubescapular(20);
    EXPECT_EQ(Visto, S.Endomorfia);
    EXPECT_EQ(XVisto, S.CoordSomatocartaX);
    EXPECT_GT(S.Endomorfia, 2.8822f);
}

TEST(Somatotipo, ManualCalculation)
{
    TSomatotipo S;
    S.setCalculoAutomatico(false);
    Recorder R(S);
    Preenche(S, Exemplo);

    // Only the parameter notifications, and no result yet.
    EXPECT_EQ(R.Events.count(u"ParametroEndo"), 4);
    EXPECT_EQ(R.Events.count(u"ParametroMeso"), 7);
    EXPECT_EQ(R.Events.count(u"ParametroEcto"), 2);
    EXPECT_EQ(R.Events.size(), 13);
    EXPECT_EQ(S.Endomorfia, 0.0f);
    EXPECT_EQ(S.Mesomorfia, 0.0f);
    EXPECT_EQ(S.Ectomorfia, 0.0f);

    R.Events.clear();
    EXPECT_NEAR(S.CalcularEndomorfia(), 2.8822, 1e-3);
    EXPECT_NEAR(S.CalcularMesomorfia(), 4.4559, 1e-3);
    EXPECT_NEAR(S.CalcularEctomorfia(), 2.6638, 1e-3);
    EXPECT_EQ(R.Events, QStringList({"Endo", "Meso", "Ecto"}));
    EXPECT_NEAR(S.CoordSomatocartaX, -0.2185, 1e-3);
    EXPECT_NEAR(S.CoordSomatocartaY, 3.3658, 1e-3);

    // Nothing changed: the stored values come back without notifications.
    R.Events.clear();
    const float Endo = S.Endomorfia;
    EXPECT_EQ(S.CalcularEndomorfia(), Endo);
    S.CalcularMesomorfia();
    S.CalcularEctomorfia();
    EXPECT_TRUE(R.Events.isEmpty());

    // A measure marks only the components it feeds. HWR = 180 / 80^(1/3) = 41.7743.
    const double EctoPeso80 = 0.732 * 41.7743 - 28.58;
    S.AjustaPeso(80);
    EXPECT_EQ(R.Events, QStringList{"ParametroEcto"});
    R.Events.clear();
    S.CalcularEndomorfia();
    S.CalcularMesomorfia();
    EXPECT_TRUE(R.Events.isEmpty());
    EXPECT_NEAR(S.CalcularEctomorfia(), EctoPeso80, 1e-3);
    EXPECT_EQ(R.Events, QStringList{"Ecto"});

    // Turning automatic calculation back on computes nothing by itself.
    R.Events.clear();
    S.AjustaPeso(75);
    S.setCalculoAutomatico(true);
    EXPECT_EQ(R.Events, QStringList{"ParametroEcto"});
    EXPECT_NEAR(S.Ectomorfia, EctoPeso80, 1e-3);
}

} // namespace
