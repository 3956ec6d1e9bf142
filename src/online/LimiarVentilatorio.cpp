/*
 * Reduces the stored stage rows of a finished test to the arrays the threshold graph plots, finds
 * the heart-rate search zone, places the three points and fits lines through them. Analisar runs
 * first, and its TAnalise feeds the zone, PosicionarPontos, LinhaMaisProxima and AjustaReta.
 * TMarcacao holds the points between mouse events: Prontos or IniciaMarcacaoManual set its mode,
 * then Pressiona, Move and Solta change Pontos and return what the form should redraw or report.
 */
#include "LimiarVentilatorio.h"

#include <cmath>

namespace limiar {

int ContarEstagios(const QVector<TLinha>& linhas)
{
    int n = 0;
    // A recovery row (code 4) ends the count without being counted, while a peak row (code 1) is
    // counted and then ends it. For example, codes 0, 0, 1, 4 give 3.
    for (const TLinha& l : linhas) {
        if (l.UltimoEstagio == 4)
            break;
        ++n;
        if (l.UltimoEstagio == 1)
            break;
    }
    return n;
}

float MinutosDaLinha(const QString& tempo)
{
    bool okm = false, oks = false;
    // The positions are fixed: "12:30" reads 12 and 30, giving 12.5. "5:30" fails on "5:" and
    // gives 0.
    const int mm = tempo.mid(0, 2).toInt(&okm);
    const int ss = tempo.mid(3, 2).toInt(&oks);
    if (!okm || !oks)
        return 0;
    return float(mm) + float(ss) / 60.0f;
}

int ArredondaVE(double ve)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default, so
    // 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(ve));
}

TAnalise Analisar(const QVector<TLinha>& linhas)
{
    TAnalise a;
    a.NumEstagios = ContarEstagios(linhas);
    // The recovery heart rate is searched among all rows, because the recovery row lies past
    // NumEstagios.
    for (const TLinha& l : linhas)
        if (l.UltimoEstagio == 4) {
            a.FCRecuperacao = l.FC;
            break;
        }
    for (int i = 0; i < a.NumEstagios; ++i) {
        const TLinha& l = linhas[i];
        a.VEs << ArredondaVE(l.VE);
        a.FCs << l.FC;
        a.Tempos << MinutosDaLinha(l.Tempo);
        a.VO2s << l.VO2;
        a.NumerosEstagio << l.NumeroEstagio;
        // When several analysed rows carry the same code or mark, the last one wins.
        if (l.UltimoEstagio == 2)
            a.LimiarGravado = l.NumeroEstagio;
        if (l.UltimoEstagio == 1) {
            a.FCPico = l.FC;
            a.VO2Pico = l.VO2;
            a.VO2PicoInteiro = int(std::trunc(l.VO2));
        }
        if (l.PontoMarcado == 1)
            a.InicioGravado = l.NumeroEstagio;
        else if (l.PontoMarcado == 2)
            a.FinalGravado = l.NumeroEstagio;
    }
    return a;
}

std::optional<int> InicioDaZona(const QVector<int>& fcs, int esquerda, int fcMaxPrevista)
{
    // esquerda is in whole per cent, so 60 with a predicted maximum of 180 gives a limit of 108
    // bpm.
    const double limite = esquerda * 0.01 * fcMaxPrevista;
    for (int i = 0; i < fcs.size(); ++i)
        if (fcs[i] >= limite)
            return i;
    return std::nullopt;
}

int FimDaZona(const QVector<int>& fcs, int direita, int fcMaxPrevista, bool estrito)
{
    const double limite = direita * 0.01 * fcMaxPrevista;
    for (int i = 0; i < fcs.size(); ++i)
        if (estrito ? fcs[i] > limite : fcs[i] >= limite)
            return i == 0 ? 0 : i - 1;
    return int(fcs.size()) - 1;
}

TZona CalcularZonaDeBusca(const QVector<int>& fcs, int esquerda, int direita, int fcMaxPrevista)
{
    TZona z;
    const std::optional<int> inicio = InicioDaZona(fcs, esquerda, fcMaxPrevista);
    if (!inicio)
        return z;
    z.Inicio = *inicio;
    z.Fim = FimDaZona(fcs, direita, fcMaxPrevista, true);
    // At least one row must lie strictly between start and end to leave room for the threshold, so
    // a start of 2 needs an end of 4 or more.
    z.Valida = z.Fim > z.Inicio + 1;
    return z;
}

std::array<int, 3> PosicionarPontos(const TAnalise& a, int limiteInicio, int limiteFinal)
{
    auto linhaGravada = [&](int numero) -> std::optional<int> {
        // Stored marks are 1-based stage numbers. Converted to row indices, 0 and numbers past the
        // analysed rows fall back to the zone.
        const int i = numero - 1;
        if (numero == 0 || i < 0 || i >= a.NumEstagios)
            return std::nullopt;
        return i;
    };
    std::array<int, 3> p{};
    p[0] = linhaGravada(a.InicioGravado).value_or(limiteInicio);
    p[2] = linhaGravada(a.FinalGravado).value_or(limiteFinal);
    // Without a stored threshold, the point goes midway, rounded toward the start: points 2 and 7
    // give 2 + 5/2 = 4.
    p[1] = linhaGravada(a.LimiarGravado).value_or(p[0] + (p[2] - p[0]) / 2);
    return p;
}

int LinhaMaisProxima(const QVector<float>& tempos, double x)
{
    if (tempos.isEmpty())
        return 0;
    // Starting from the last row makes a time beyond every row return the last one. For example,
    // with times 1.0, 2.0, 3.0 and x = 1.4, index 1 is found first, but 1.4-1.0 < 2.0-1.4, so the
    // result is 0.
    int i = int(tempos.size()) - 1;
    for (int j = 0; j < tempos.size(); ++j)
        if (tempos[j] >= x) {
            i = j;
            break;
        }
    if (i > 0 && x - tempos[i - 1] < tempos[i] - x)
        return i - 1;
    return i;
}

int PontoMaisProximo(const TAnalise& a, const std::array<int, 3>& pontos, double x, double y)
{
    double d[3];
    for (int k = 0; k < 3; ++k) {
        const int i = pontos[k];
        // A point index outside the arrays is measured from 0 rather than read out of range.
        // Minutes and litres enter the distance unscaled.
        const double dx = x - (i >= 0 && i < a.Tempos.size() ? a.Tempos[i] : 0);
        const double dy = y - (i >= 0 && i < a.VEs.size() ? a.VEs[i] : 0);
        d[k] = std::sqrt(dx * dx + dy * dy);
    }
    if (d[0] <= d[1] && d[0] <= d[2])
        return 0;
    if (d[1] <= d[0] && d[1] <= d[2])
        return 1;
    return 2;
}

void AjustaReta(const TAnalise& a, int de, int ate, TReta& reta)
{
    // Out-of-range rows or equal times leave the line unchanged, which avoids a division by zero.
    if (de < 0 || ate < 0 || de >= a.Tempos.size() || ate >= a.Tempos.size() || a.Tempos[ate] == a.Tempos[de])
        return;
    reta.Inclinacao = double(a.VEs[ate] - a.VEs[de]) / double(a.Tempos[ate] - a.Tempos[de]);
    reta.Intercepto = a.VEs[de] - reta.Inclinacao * a.Tempos[de];
}

double EscalaVE(double maiorVE, int divisoes)
{
    // Whole litres per division that hold the highest VE: a scale rounded down would leave the
    // top of the curve, and the markers there, above the graph; a flat or tiny curve would get a
    // scale of 0, which the graph cannot draw.
    return qMax(1.0, std::ceil(maiorVE / qMax(1, divisoes)));
}

double EscalaTempo(double maiorTempo, int divisoes)
{
    // 0.0167 minutes is about one second, which keeps the last point just inside the right edge.
    // For example, 9.5 minutes over 10 divisions gives 0.95167 per division.
    return (maiorTempo + 0.0167) / qMax(1, divisoes);
}

// All three points count as placed and no click is pending, so Pressiona can start drags at once.
void TMarcacao::Prontos(const std::array<int, 3>& pontos)
{
    Pontos = pontos;
    ModoMarcacao = false;
    SegundoColocado = TerceiroColocado = true;
    PontoPendente = 0;
    Cliques = 0;
}

void TMarcacao::IniciaMarcacaoManual()
{
    Pontos = {0, 0, 0};
    ModoMarcacao = true;
    SegundoColocado = TerceiroColocado = false;
    PontoPendente = 0;
    Cliques = 0;
}

TMarcacao::TResultado TMarcacao::Pressiona(const TAnalise& a, double x, double y)
{
    // A drag starts only after hand marking has ended with all three points placed.
    if (!Ativa() || ModoMarcacao || !SegundoColocado || !TerceiroColocado)
        return Nada;
    Arrastando = true;
    PontoArrastado = PontoMaisProximo(a, Pontos, x, y);
    return Nada;
}

TMarcacao::TResultado TMarcacao::Move(int i)
{
    if (!Ativa())
        return Nada;
    if (Arrastando) {
        bool valida = false;
        switch (PontoArrastado) {
        // Each point is kept strictly between its neighbours, and the outer ones also within
        // LimiteInicio and LimiteFinal, so start < threshold < end holds throughout a drag.
        case 0: valida = LimiteInicio <= i && i <= Pontos[1] - 1; break;
        case 1:
            valida = Pontos[0] + 1 <= i && i <= Pontos[2] - 1;
            if (valida)
                LimiarArrastado = true;
            break;
        default: valida = Pontos[1] + 1 <= i && i <= LimiteFinal; break;
        }
        // Moveu is returned only when the row changes, so the form redraws once per row crossed.
        if (!valida || i == Pontos[PontoArrastado])
            return Nada;
        Pontos[PontoArrastado] = i;
        return Moveu;
    }
    // During hand marking, the next point to be placed follows the mouse while it stays right of
    // the point before it.
    if (PontoPendente == 1 && i > Pontos[0]) {
        Pontos[1] = i;
        return Moveu;
    }
    if (PontoPendente == 2 && i > Pontos[1]) {
        Pontos[2] = i;
        return Moveu;
    }
    return Nada;
}

TMarcacao::TResultado TMarcacao::Solta(int a)
{
    if (!Ativa())
        return Nada;
    if (!ModoMarcacao) {
        Arrastando = false;
        return Nada;
    }
    switch (Cliques) {
    case 0:
        // The first point must leave two rows after it, so with 6 rows it can be at most row 3.
        if (a >= NumEstagios - 2)
            return ErroPrimeiro;
        Pontos[0] = a;
        LimiteInicio = 0;
        PontoPendente = 1;
        Cliques = 1;
        return Colocou;
    case 1:
        if (a <= Pontos[0])
            return ErroAntesDoPrimeiro;
        if (a >= NumEstagios - 1)
            return ErroSegundo;
        Pontos[1] = a;
        PontoPendente = 2;
        SegundoColocado = true;
        Cliques = 2;
        return Colocou;
    default:
        if (a <= Pontos[1])
            return ErroTerceiro;
        Pontos[2] = a;
        // Once all three points are placed, the drag limits cover the whole analysed range.
        LimiteFinal = NumEstagios - 1;
        PontoPendente = 0;
        TerceiroColocado = true;
        Cliques = 3;
        ModoMarcacao = false;
        return Concluiu;
    }
}

} // namespace limiar
