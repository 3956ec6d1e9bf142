// TSomatotipo: Heath-Carter somatotype calculator.
//
// Holds ten anthropometric measures and computes endomorphy, mesomorphy, ectomorphy and the
// somatochart point. Every setter marks the components the measure feeds and, with
// CalculoAutomatico on, recomputes them at once; results are single-precision like the
// values stored for them.
#pragma once

#include <QObject>

class TSomatotipo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float DobraTriceps_mm READ DobraTriceps_mm WRITE AjustaDobraTriceps)
    Q_PROPERTY(float DobraSubescapular_mm READ DobraSubescapular_mm WRITE AjustaDobraSubescapular)
    Q_PROPERTY(float DobraSupraespinhale_mm READ DobraSupraespinhale_mm WRITE AjustaDobraSupraespinhale)
    Q_PROPERTY(float DobraPerna_mm READ DobraPerna_mm WRITE AjustaDobraPerna)
    Q_PROPERTY(float DiametroUmero_cm READ DiametroUmero_cm WRITE AjustaDiametroUmero)
    Q_PROPERTY(float DiametroFemur_cm READ DiametroFemur_cm WRITE AjustaDiametroFemur)
    Q_PROPERTY(float PerimetroBraco_cm READ PerimetroBraco_cm WRITE AjustaPerimetroBraco)
    Q_PROPERTY(float PerimetroPerna_cm READ PerimetroPerna_cm WRITE AjustaPerimetroPerna)
    Q_PROPERTY(float Altura_cm READ Altura_cm WRITE AjustaAltura)
    Q_PROPERTY(float Peso_kg READ Peso_kg WRITE AjustaPeso)
    Q_PROPERTY(bool CalculoAutomatico READ CalculoAutomatico WRITE setCalculoAutomatico)

public:
    explicit TSomatotipo(QObject* AOwner = nullptr);

    float DobraTriceps_mm() const { return FDobraTriceps_mm; }
    float DobraSubescapular_mm() const { return FDobraSubescapular_mm; }
    float DobraSupraespinhale_mm() const { return FDobraSupraespinhale_mm; }
    float DobraPerna_mm() const { return FDobraPerna_mm; }
    float DiametroUmero_cm() const { return FDiametroUmero_cm; }
    float DiametroFemur_cm() const { return FDiametroFemur_cm; }
    float PerimetroBraco_cm() const { return FPerimetroBraco_cm; }
    float PerimetroPerna_cm() const { return FPerimetroPerna_cm; }
    float Altura_cm() const { return FAltura_cm; }
    float Peso_kg() const { return FPeso_kg; }

    // A negative (or not-a-number) measure is stored as 0, which means "missing".
    void AjustaDobraTriceps(float Value);
    void AjustaDobraSubescapular(float Value);
    void AjustaDobraSupraespinhale(float Value);
    void AjustaDobraPerna(float Value);
    void AjustaDiametroUmero(float Value);
    void AjustaDiametroFemur(float Value);
    void AjustaPerimetroBraco(float Value);
    void AjustaPerimetroPerna(float Value);
    void AjustaAltura(float Value);
    void AjustaPeso(float Value);

    bool CalculoAutomatico() const { return FCalculoAutomatico; }
    void setCalculoAutomatico(bool Value) { FCalculoAutomatico = Value; }

    // Recompute a component only when one of its measures changed since the last calculation;
    // otherwise they return the stored value without any notification.
    float CalcularEndomorfia();
    float CalcularMesomorfia();
    float CalcularEctomorfia();
    void CalculaCoordSomatocarta();

    // Results, read directly by their users.
    float Endomorfia = 0.0f;
    float Mesomorfia = 0.0f;
    float Ectomorfia = 0.0f;
    float CoordSomatocartaX = 0.0f;
    float CoordSomatocartaY = 0.0f;

Q_SIGNALS:
    void OnParametroEndomorfiaAlterado(TSomatotipo* Sender);
    void OnParametroMesomorfiaAlterado(TSomatotipo* Sender);
    void OnParametroEctomorfiaAlterado(TSomatotipo* Sender);
    void OnEndomorfiaAlterada(TSomatotipo* Sender);
    void OnMesomorfiaAlterada(TSomatotipo* Sender);
    void OnEctomorfiaAlterada(TSomatotipo* Sender);

protected:
    virtual void ParametroEndomorfiaAlterado();
    virtual void ParametroMesomorfiaAlterado();
    virtual void ParametroEctomorfiaAlterado();
    virtual void EndomorfiaAlterada();
    virtual void MesomorfiaAlterada();
    virtual void EctomorfiaAlterada();

private:
    enum TComponentes { Endo = 1, Meso = 2, Ecto = 4 };
    void Ajusta(float& Field, float Value, int Feeds);
    void MarcaEndomorfia();
    void MarcaMesomorfia();
    void MarcaEctomorfia();

    float FDobraTriceps_mm = 0.0f;
    float FDobraSubescapular_mm = 0.0f;
    float FDobraSupraespinhale_mm = 0.0f;
    float FDobraPerna_mm = 0.0f;
    float FDiametroUmero_cm = 0.0f;
    float FDiametroFemur_cm = 0.0f;
    float FPerimetroBraco_cm = 0.0f;
    float FPerimetroPerna_cm = 0.0f;
    float FAltura_cm = 0.0f;
    float FPeso_kg = 0.0f;

    bool FRecalculaEndomorfia = false;
    bool FRecalculaMesomorfia = false;
    bool FRecalculaEctomorfia = false;
    bool FCalculoAutomatico = true;
};
