/*
 * Turns ten stored measures into the three somatotype components and the somatochart point,
 * computing lazily. Each setter passes through Ajusta, which stores the measure and, for each
 * component the measure feeds, sets its recompute flag, emits the matching parameter signal and,
 * when CalculoAutomatico is on, recomputes that component at once. Each Calcular method returns
 * the stored result untouched while its flag is clear. Otherwise it computes the result, refreshes
 * the chart coordinates, clears the flag and emits the component's signal. CalculaCoordSomatocarta
 * combines whatever the three component fields hold at that moment, so the point is only complete
 * once all three have been calculated.
 */
#include "Somatotipo.h"

#include <cmath>

namespace {

// One third rounded to single precision; the stored ectomorphy values were computed with it.
constexpr double UmTercoSimples = 0.3333333432674408;

} // namespace

TSomatotipo::TSomatotipo(QObject* AOwner)
    : QObject(AOwner)
{
}

// Feeds is a mask of TComponentes bits. The components are marked in the fixed order endo, meso,
// ecto. A value equal to the stored one still marks them, so it still notifies and recalculates.
void TSomatotipo::Ajusta(float& Field, float Value, int Feeds)
{
    // "!(Value > 0)" also takes a NaN as a missing measure instead of spreading it to the chart.
    Field = !(Value > 0.0f) ? 0.0f : Value;
    if (Feeds & Endo)
        MarcaEndomorfia();
    if (Feeds & Meso)
        MarcaMesomorfia();
    if (Feeds & Ecto)
        MarcaEctomorfia();
}

void TSomatotipo::MarcaEndomorfia()
{
    // The flag is set before the signal, so a slot that calls CalcularEndomorfia from inside it
    // gets a fresh result rather than the stale one.
    FRecalculaEndomorfia = true;
    ParametroEndomorfiaAlterado();
    if (FCalculoAutomatico)
        CalcularEndomorfia();
}

void TSomatotipo::MarcaMesomorfia()
{
    FRecalculaMesomorfia = true;
    ParametroMesomorfiaAlterado();
    if (FCalculoAutomatico)
        CalcularMesomorfia();
}

void TSomatotipo::MarcaEctomorfia()
{
    FRecalculaEctomorfia = true;
    ParametroEctomorfiaAlterado();
    if (FCalculoAutomatico)
        CalcularEctomorfia();
}

// The triceps skinfold enters both the endomorphy sum and the mesomorphy arm-girth correction, so
// it marks both components.
void TSomatotipo::AjustaDobraTriceps(float Value) { Ajusta(FDobraTriceps_mm, Value, Endo | Meso); }
void TSomatotipo::AjustaDobraSubescapular(float Value) { Ajusta(FDobraSubescapular_mm, Value, Endo); }
void TSomatotipo::AjustaDobraSupraespinhale(float Value) { Ajusta(FDobraSupraespinhale_mm, Value, Endo); }
void TSomatotipo::AjustaDobraPerna(float Value) { Ajusta(FDobraPerna_mm, Value, Meso); }
void TSomatotipo::AjustaDiametroUmero(float Value) { Ajusta(FDiametroUmero_cm, Value, Meso); }
void TSomatotipo::AjustaDiametroFemur(float Value) { Ajusta(FDiametroFemur_cm, Value, Meso); }
void TSomatotipo::AjustaPerimetroBraco(float Value) { Ajusta(FPerimetroBraco_cm, Value, Meso); }
void TSomatotipo::AjustaPerimetroPerna(float Value) { Ajusta(FPerimetroPerna_cm, Value, Meso); }
// Height feeds all three components. With automatic calculation on, a single call recomputes endo,
// then meso, then ecto, and the chart point is refreshed after each one.
void TSomatotipo::AjustaAltura(float Value) { Ajusta(FAltura_cm, Value, Endo | Meso | Ecto); }
void TSomatotipo::AjustaPeso(float Value) { Ajusta(FPeso_kg, Value, Ecto); }

float TSomatotipo::CalcularEndomorfia()
{
    if (!FRecalculaEndomorfia)
        return Endomorfia;

    // A zero field means that measure is missing, so any gap leaves the component at 0 instead of
    // a partial value.
    if (FDobraTriceps_mm == 0 || FDobraSubescapular_mm == 0 || FDobraSupraespinhale_mm == 0
        || FAltura_cm == 0) {
        Endomorfia = 0.0f;
    } else {
        // Skinfold sum corrected to a height of 170.18 cm.
        const float Soma = static_cast<float>(static_cast<long double>(FDobraTriceps_mm)
                                              + FDobraSubescapular_mm + FDobraSupraespinhale_mm);
        // For example, skinfolds 10, 12 and 8 at a height of 170.18 give K = 30. The result is
        // -0.7182 + 4.353 - 0.612 + 0.0378 = 3.0606.
        const float K = static_cast<float>((170.18L / FAltura_cm) * Soma);
        Endomorfia = static_cast<float>(-0.7182L + 0.1451L * K
                                        - 0.00068L * std::pow(static_cast<double>(K), 2.0)
                                        + 0.0000014L * std::pow(static_cast<double>(K), 3.0));
    }
    // The coordinates are updated before the flag is cleared and before the signal, so slots
    // already see the new chart point.
    CalculaCoordSomatocarta();
    FRecalculaEndomorfia = false;
    EndomorfiaAlterada();
    return Endomorfia;
}

float TSomatotipo::CalcularMesomorfia()
{
    if (!FRecalculaMesomorfia)
        return Mesomorfia;

    // The skinfolds only correct the girths, but a missing one still leaves the component
    // undetermined.
    if (FDiametroUmero_cm == 0 || FDiametroFemur_cm == 0 || FPerimetroBraco_cm == 0
        || FPerimetroPerna_cm == 0 || FDobraPerna_mm == 0 || FDobraTriceps_mm == 0
        || FAltura_cm == 0) {
        Mesomorfia = 0.0f;
    } else {
        // Girths in cm corrected by the skinfolds in mm (hence the factor 0.1).
        Mesomorfia = static_cast<float>(0.858L * FDiametroUmero_cm + 0.601L * FDiametroFemur_cm
                                        + 0.188L * (FPerimetroBraco_cm - 0.1L * FDobraTriceps_mm)
                                        + 0.161L * (FPerimetroPerna_cm - 0.1L * FDobraPerna_mm)
                                        - 0.131L * FAltura_cm + 4.5L);
    }
    CalculaCoordSomatocarta();
    FRecalculaMesomorfia = false;
    MesomorfiaAlterada();
    return Mesomorfia;
}

float TSomatotipo::CalcularEctomorfia()
{
    if (!FRecalculaEctomorfia)
        return Ectomorfia;

    if (FAltura_cm == 0 || FPeso_kg == 0) {
        Ectomorfia = 0.0f;
    } else {
        // Height-weight ratio.
        const float HWR = static_cast<float>(
            FAltura_cm / static_cast<long double>(std::pow(static_cast<double>(FPeso_kg), UmTercoSimples)));
        // The HWR picks the formula: at 40.75 or more the steeper line applies, above 38.25 the
        // flatter one, and at or below 38.25 a fixed 0.1. For example, HWR 42 gives 0.732 × 42 −
        // 28.58 = 2.164.
        if (HWR >= 40.75f)
            Ectomorfia = static_cast<float>(0.732L * HWR - 28.58L);
        else if (HWR > 38.25f)
            Ectomorfia = static_cast<float>(0.463L * HWR - 17.63L);
        else
            Ectomorfia = 0.1f;
    }
    CalculaCoordSomatocarta();
    FRecalculaEctomorfia = false;
    EctomorfiaAlterada();
    return Ectomorfia;
}

void TSomatotipo::CalculaCoordSomatocarta()
{
    // X needs both endomorphy and ectomorphy, and Y also needs mesomorphy. For example, endo 3,
    // meso 5 and ecto 2 give X = 2 − 3 = −1 and Y = 10 − 5 = 5.
    if (Endomorfia != 0 && Ectomorfia != 0) {
        CoordSomatocartaX = static_cast<float>(static_cast<long double>(Ectomorfia) - Endomorfia);
        CoordSomatocartaY = Mesomorfia != 0
            ? static_cast<float>(2.0L * Mesomorfia - (static_cast<long double>(Endomorfia) + Ectomorfia))
            : 0.0f;
    } else {
        CoordSomatocartaX = 0.0f;
        CoordSomatocartaY = 0.0f;
    }
}

// These virtual hooks are the only places the signals are emitted, so an override that skips the
// base call silences the signal.
void TSomatotipo::ParametroEndomorfiaAlterado() { Q_EMIT OnParametroEndomorfiaAlterado(this); }
void TSomatotipo::ParametroMesomorfiaAlterado() { Q_EMIT OnParametroMesomorfiaAlterado(this); }
void TSomatotipo::ParametroEctomorfiaAlterado() { Q_EMIT OnParametroEctomorfiaAlterado(this); }
void TSomatotipo::EndomorfiaAlterada() { Q_EMIT OnEndomorfiaAlterada(this); }
void TSomatotipo::MesomorfiaAlterada() { Q_EMIT OnMesomorfiaAlterada(this); }
void TSomatotipo::EctomorfiaAlterada() { Q_EMIT OnEctomorfiaAlterada(this); }
