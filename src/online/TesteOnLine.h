#pragma once
// The arithmetic of the live exercise test, without widgets: the clock text, stage ends, the
// heart-rate limits, the recovery load in the protocol's unit, the treadmill's speed and the
// VO2 estimate of the running second through the shared formulas (CalculosVO2).
#include "AmostrasOnLine.h"
#include "CalculosVO2.h"

#include <QString>

namespace online {

// "mm:ss" one second later: seconds 0-59, minutes 0-99, 99:59 is followed by 00:00.
QString AvancaCronometro(const QString& texto);
// Seconds of a clock or stage text ("mm:ss"); 0 when it is not one.
int SegundosDoTexto(const QString& texto);
// Minutes of a clock text: mm + ss / 60.
double MinutosDoTexto(const QString& texto);

// The submaximal heart rate of the live test: 85 % of the maximal one, the fraction dropped.
int FCSubMaxOnLine(int fcMax);

// The treadmill is driven in mph.
double VelocidadeParaEsteira(double velocidade, bool protocoloEmMph);
// The settings' recovery speed (mph when the measurement unit is imperial, else km/h) in the
// protocol's unit.
double VelocidadeDeRecuperacao(double ajuste, bool imperial, bool protocoloEmMph);

// What the live estimate reads besides the formula code.
struct TEstadoAoVivo
{
    double Minutos = 0;     // the clock
    double Velocidade = 0;  // the stage's, protocol's unit
    double Elevacao = 0;    // the stage's, per cent
    bool EmMph = false;
    bool SuporteDasMaos = false;
    double Potencia = 0;    // W
    int FCExibida = 0;
    vo2::TPessoa Pessoa;
};
// The VO2 of the running second. The heart-rate formula averages the displayed heart rate with
// the stored points of the same power from the last two minutes (scanning back from the latest
// point). 0 for an unknown code or when the formula has no answer.
double VO2AoVivo(int codigo, const TEstadoAoVivo& e, const TAmostrasOnLine& pontos);

} // namespace online
