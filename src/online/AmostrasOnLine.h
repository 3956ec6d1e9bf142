#pragma once
// The samples of an online exercise test, without widgets: the points taken once per capture
// interval (heart rate, time, power and ventilation), the rule that decides when a capture
// becomes a point, and the self-growing scales of the four graphs. The test form, the graphs
// and anything that redraws them later read this one model.
//
// A point is taken only while the clock runs and the heart-rate filter is not waiting; at most
// MaxPontos points exist. The scales grow by whole steps: a y axis by as many steps as its value
// needs at once, a time axis by at most one step per point.
#include <array>

namespace online {

constexpr int MaxPontos = 240;

// The four graphs, in the order their points are drawn.
enum TGrafico : int { grVETempo = 0, grPotenciaTempo = 1, grFCTempo = 2, grVEFC = 3 };
constexpr int NumGraficos = 4;

// A graph's scales: per division on each axis, and the origin of the x axis.
struct TEscalaGrafico
{
    double EscalaX = 5;
    double EscalaY = 10;
    double OrigemX = 0;
};

class TAmostrasOnLine
{
public:
    TAmostrasOnLine() { Reiniciar(); }

    std::array<int, MaxPontos> FC{};
    std::array<float, MaxPontos> Tempo{};    // minutes
    std::array<float, MaxPontos> Potencia{}; // W
    std::array<float, MaxPontos> VE{};       // l/min, -1 when none was measured

    int Indice = -1;              // the latest point, -1 before the first
    bool PrimeiroPendente = true; // the next accepted capture takes point 0
    double TempoDecorrido = 0;    // minutes of the test, the graphs' time axis
    double VEAtual = -1;          // the latest ventilation, -1 while none is known
    int PontosCongelados = -1;    // the last point drawn in recovery; -1 outside recovery

    // Scale steps per graph; a redraw is needed after a step changed.
    std::array<int, NumGraficos> PassoX{};
    std::array<int, NumGraficos> PassoY{};
    std::array<bool, NumGraficos> Redesenhar{};

    // Back to no points, no ventilation, time 0 and every step 1.
    void Reiniciar();
    // One clock second of exercise.
    void AvancaSegundo() { TempoDecorrido += 1.0 / 60.0; }

    // A capture of the flowmeter. In recovery only the index advances; otherwise the
    // ventilation is kept and, when a point may be taken (the clock runs and the heart-rate
    // filter is not waiting), the next index is chosen. True when a point is to be processed.
    bool Captura(double ve, bool podeTomarPonto, bool recuperacao);

    // Fills the current point (Indice) with the displayed heart rate and the power, in the
    // graphs' order, growing their scales. False when there is no current point.
    bool RegistraPonto(int fcExibida, double potencia);

    // Stops the graphs at the current point (recovery).
    void Congela() { PontosCongelados = Indice; }
    // The last point a redraw goes to.
    int UltimoPontoDesenhado() const { return PontosCongelados >= 0 ? PontosCongelados : Indice; }

    bool VEConhecido() const { return VEAtual >= 0; }
    TEscalaGrafico Escala(TGrafico g) const;

    // The latest point before i with a measured ventilation, -1 when none.
    int PontoAnteriorComVE(int i) const;
};

} // namespace online
