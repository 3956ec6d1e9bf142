#pragma once
// The ventilatory-threshold analysis of a finished test, without widgets: the stage rows read
// into arrays, the search zone between two heart-rate limits, the three points (start of the
// zone, threshold, end of the zone) placed from the zone or from stored marks, the lines fitted
// through them, and the marking state machine that the graph's mouse drives. The threshold form
// draws and asks; everything it decides is here.
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace limiar {

// One stored stage row, as the analysis reads it.
struct TLinha
{
    int NumeroEstagio = 0;
    QString Tempo;
    int FC = 0;
    double VE = 0;
    double VO2 = 0;
    int UltimoEstagio = 0;
    int PontoMarcado = 0;
};

// The rows under analysis: from the first, up to and including the peak row (code 1), or up to
// the recovery row (code 4) without it, or all of them.
int ContarEstagios(const QVector<TLinha>& linhas);

// "mm:ss" read by its characters 1-2 and 4-5 as minutes, in single precision; 0 when either
// part is not a number.
float MinutosDaLinha(const QString& tempo);
// A stored VE as the analysis holds it: the nearest whole number, halves to the even one.
int ArredondaVE(double ve);

struct TAnalise
{
    int NumEstagios = 0;
    QVector<int> VEs;
    QVector<int> FCs;
    QVector<int> NumerosEstagio;
    QVector<float> Tempos;
    QVector<double> VO2s;
    int FCPico = 0;
    double VO2Pico = 0;
    int VO2PicoInteiro = 0;
    // Stored marks, as stage numbers; 0 when none.
    int InicioGravado = 0;
    int FinalGravado = 0;
    int LimiarGravado = 0;
    // The heart rate of the recovery row, when there is one.
    std::optional<int> FCRecuperacao;
};
TAnalise Analisar(const QVector<TLinha>& linhas);

// The search zone: the first row index whose heart rate reaches the start limit, and the row
// before the first one that reaches (at showing) or passes (after an edit) the end limit; the
// last row when none does. Limits in whole per cent of the predicted maximal heart rate.
std::optional<int> InicioDaZona(const QVector<int>& fcs, int esquerda, int fcMaxPrevista);
int FimDaZona(const QVector<int>& fcs, int direita, int fcMaxPrevista, bool estrito);
struct TZona
{
    bool Valida = false;
    int Inicio = 0;
    int Fim = 0;
};
// The zone after a limit edit (end limit passed strictly): invalid without a start or when the
// end is not at least two rows after the start.
TZona CalcularZonaDeBusca(const QVector<int>& fcs, int esquerda, int direita, int fcMaxPrevista);

// The three points from the zone, stored marks winning over it; a stored mark that names no
// analysed row is ignored.
std::array<int, 3> PosicionarPontos(const TAnalise& a, int limiteInicio, int limiteFinal);

// The row nearest to a time on the graph: the first at or after it, or the one before when
// that is strictly nearer; the last row beyond the end.
int LinhaMaisProxima(const QVector<float>& tempos, double x);
// The point (0 to 2) nearest to a position in data units; ties go to the lower point.
int PontoMaisProximo(const TAnalise& a, const std::array<int, 3>& pontos, double x, double y);

// A straight line VE = Inclinacao x time + Intercepto.
struct TReta
{
    double Inclinacao = 0;
    double Intercepto = 0;
};
// The line through rows a and b; with equal times the line keeps its previous values.
void AjustaReta(const TAnalise& a, int de, int ate, TReta& reta);

// The Y scale of the VE-time graph: whole litres, never 0, the highest VE on the graph.
double EscalaVE(double maiorVE, int divisoes);
// The X scale: the largest time plus one second, over the divisions.
double EscalaTempo(double maiorTempo, int divisoes);

// The marking of the three points by the mouse.
class TMarcacao
{
public:
    enum TResultado {
        Nada,
        Moveu,          // the dragged or pending point moved: redraw and show it
        Colocou,        // a click placed a point
        Concluiu,       // the third click ended hand marking
        ErroPrimeiro,   // "Este é um ponto inválido para o primeiro ponto."
        ErroAntesDoPrimeiro,
        ErroSegundo,
        ErroTerceiro,
    };

    int NumEstagios = 0;
    bool ModoMarcacao = false;
    int Cliques = 0;
    int PontoPendente = 0;
    bool SegundoColocado = false;
    bool TerceiroColocado = false;
    bool Arrastando = false;
    int PontoArrastado = 0;
    std::array<int, 3> Pontos{0, 0, 0};
    int LimiteInicio = 0;
    int LimiteFinal = -1;
    // Set when the threshold point was dragged (even onto its own row).
    bool LimiarArrastado = false;

    bool Ativa() const { return NumEstagios >= 3; }
    // Points placed automatically: ready to drag.
    void Prontos(const std::array<int, 3>& pontos);
    // No point could be placed: three clicks place them.
    void IniciaMarcacaoManual();

    // The mouse on the graph, in row units (the nearest row) and data units.
    TResultado Pressiona(const TAnalise& a, double x, double y);
    TResultado Move(int linha);
    TResultado Solta(int linha);
};

} // namespace limiar
