/*
 * Helpers for the live exercise test that touch no widgets. They parse and step an "mm:ss" clock,
 * turn it into seconds or minutes, derive the submaximal heart rate and convert speeds between
 * km/h and mph. They also build a one-stage VO2 input from the stored points plus the running
 * second.
 */
#include "TesteOnLine.h"

#include "FrmConfigOnLine.h"

#include <cmath>

namespace online {

namespace {

// Splits at the first colon and parses each trimmed side as an integer. Text with no colon, a side
// that is not a number, or a negative value is rejected. Seconds above 59 pass, so "1:75" gives mm
// 1, ss 75.
bool LeTexto(const QString& texto, int& mm, int& ss)
{
    const QString t = texto.trimmed();
    const int dois = t.indexOf(QLatin1Char(':'));
    if (dois < 0)
        return false;
    bool okm = false, oks = false;
    mm = t.left(dois).trimmed().toInt(&okm);
    ss = t.mid(dois + 1).trimmed().toInt(&oks);
    return okm && oks && mm >= 0 && ss >= 0;
}

QString Texto(int mm, int ss)
{
    // Pads each part to two digits: Texto(3, 7) is "03:07".
    return QStringLiteral("%1:%2").arg(mm, 2, 10, QLatin1Char('0')).arg(ss, 2, 10, QLatin1Char('0'));
}

} // namespace

QString AvancaCronometro(const QString& texto)
{
    int mm = 0, ss = 0;
    // Unreadable text restarts the clock, so the result is "00:01".
    if (!LeTexto(texto, mm, ss))
        mm = ss = 0;
    // "01:59" becomes "02:00". An out-of-range "1:75" also becomes "02:00", because 76 exceeds 59.
    if (++ss > 59) {
        ss = 0;
        if (++mm > 99)
            mm = 0;
    }
    return Texto(mm, ss);
}

int SegundosDoTexto(const QString& texto)
{
    int mm = 0, ss = 0;
    // "02:30" gives 150; text that fails to parse gives 0.
    return LeTexto(texto, mm, ss) ? mm * 60 + ss : 0;
}

double MinutosDoTexto(const QString& texto)
{
    int mm = 0, ss = 0;
    // "02:30" gives 2.5.
    return LeTexto(texto, mm, ss) ? mm + ss / 60.0 : 0.0;
}

int FCSubMaxOnLine(int fcMax)
{
    // 0.85 is a binary double just below 0.85; the product is kept in extended precision, so
    // 200 gives 169, as the test has always shown it.
    return int(static_cast<long double>(fcMax) * static_cast<long double>(0.85));
}

double VelocidadeParaEsteira(double velocidade, bool protocoloEmMph)
{
    return protocoloEmMph ? velocidade : velocidade * TpFrmConfigOnLine::KmhParaMph;
}

double VelocidadeDeRecuperacao(double ajuste, bool imperial, bool protocoloEmMph)
{
    if (imperial && !protocoloEmMph)
        return ajuste * TpFrmConfigOnLine::MphParaKmh;
    if (!imperial && protocoloEmMph)
        return ajuste * TpFrmConfigOnLine::KmhParaMph;
    return ajuste;
}

double VO2AoVivo(int codigo, const TEstadoAoVivo& e, const TAmostrasOnLine& pontos)
{
    vo2::TEstagio s;
    // The stored points of the test, then the running second as the latest.
    const int n = codigo == vo2::fvAstrand ? qMin(pontos.Indice + 1, MaxPontos) : 0;
    for (int i = 0; i < n; ++i) {
        s.Tempos.append(pontos.Tempo[i]);
        s.FCs.append(pontos.FC[i]);
        s.Potencias.append(pontos.Potencia[i]);
    }
    s.Tempos.append(float(e.Minutos));
    s.FCs.append(e.FCExibida);
    s.Potencias.append(float(e.Potencia));
    // Indice marks the running second just appended as the latest point.
    s.Indice = int(s.Tempos.size()) - 1;
    s.Velocidade = e.Velocidade;
    s.Elevacao = e.Elevacao;
    s.VelocidadeEmMph = e.EmMph;
    s.SuporteDasMaos = e.SuporteDasMaos;
    const std::optional<double> r = vo2::CalcularVO2Formula(codigo, s, e.Pessoa);
    // A missing result, NaN or infinity is reported as 0.
    return r && std::isfinite(*r) ? *r : 0.0;
}

} // namespace online
