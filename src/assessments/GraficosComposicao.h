#pragma once
// What the body-composition charts show: the composition of the current evaluation (pie or
// bars), the evolution over the person's last four evaluations with its table of absolute and
// relative values, and the projection towards the target. One model, filled by the composition
// form and read by the screen and by the report alike (the report never reads the form's
// widgets), and the drawing of its series on a Qt chart, which both use.
#include "CalculoComposicao.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QChart;

namespace Composicao {

// One point of a series: its place, its value, the text written on it and its colour.
struct TPonto
{
    double X = 0;
    double Y = 0;
    QString Rotulo;
    QColor Cor;
    bool operator==(const TPonto&) const = default;
};

struct TSerie
{
    QString Nome;
    QList<TPonto> Pontos;
    bool Ativa = true;
    bool Vazada = false; // drawn as an outline in the series' colour over a white bar
    bool operator==(const TSerie&) const = default;
};

// One of the person's evaluations as the evolution reads it, oldest first.
struct TAvaliacaoDaEvolucao
{
    int NumeroExame = 0;
    Valor PesoCorporal;
    Valor PesoGordo;
    Valor PesoMagro;
    QString Data; // as the date is shown
};

// A slot of the evolution: weights in kilograms rounded to two decimals (0 when missing).
struct TSlotEvolucao
{
    float PesoCorporal = 0;
    float PesoMagro = 0;
    float PesoGordo = 0;
    QString Data;
    bool operator==(const TSlotEvolucao&) const = default;
};

// The texts of one column of the evolution table.
struct TColunaEvolucao
{
    QString PesoCorporal, PesoMagro, PesoGordo;
    QString PesoCorporalRelativo, PesoMagroRelativo, PesoGordoRelativo;
    QString Data;
    bool Habilitada = false; // the slot may be chosen as the reference
    bool operator==(const TColunaEvolucao&) const = default;
};

inline const QColor kVermelho{0xFF, 0x00, 0x00};
inline const QColor kVerdeLimao{0x00, 0xFF, 0x00};
inline const QColor kAmarelo{0xFF, 0xFF, 0x00};
inline const QColor kCinza{0x80, 0x80, 0x80};
inline const QColor kAzul{0x00, 0x00, 0xFF};

constexpr double kLibrasPorQuilo = 2.2;

class TGraficosComposicao
{
public:
    // Weights are shown in pounds (the model keeps kilograms).
    bool Imperial = false;

    // --- composition chart: series 0 the pie, 1 to 4 bars (one bar each) ---
    std::array<TSerie, 5> SeriesComposicao;
    bool QuatroPartes = false;
    int TipoGrafico = 0; // 0 bars, 1 pie
    // Fat, lean, muscle, bone and residual percentages last put in the chart, with their texts.
    std::array<float, 5> PercentuaisGrafico{};
    std::array<QString, 5> TextosPercentuais;

    // --- evolution ---
    std::array<TSlotEvolucao, 5> Evolucao; // four in use
    std::array<TSerie, 3> SeriesEvolucao;  // body, lean, fat weight at X 1 to 4
    int AvaliacaoReferencia = -1;          // slot 0-3, -1 none
    std::array<TColunaEvolucao, 4> TabelaEvolucao;

    // --- projection: current, target and difference at X 0 to 3 ---
    std::array<TSerie, 3> SeriesProjecao;
    QStringList CategoriasProjecao;        // the texts under the four groups of bars
    std::array<QString, 4> Diferencas;     // the differences as written, weights in the unit shown

    TGraficosComposicao();

    // The composition chart of the row (empty when it has no fat percentage).
    void AtualizaComposicao(const TComposicao& c);

    // The evolution chart of the person's evaluations, ordered by date and time, up to the open
    // one (its live values in aberta take the place of its stored ones); then the table.
    void AtualizaEvolucao(const QList<TAvaliacaoDaEvolucao>& avaliacoes, const TAvaliacaoDaEvolucao& aberta);
    // The table of the slots and the reference.
    void AtualizaTabelaEvolucao();
    // Makes a slot the reference, or drops it when it already is; then the table.
    void EscolheReferencia(int slot);

    // The projection chart of the current and target values, with the differences.
    void AtualizaProjecao(const TComposicao& atual, const TAlvo& alvo);
    // Only the target and difference series, from the target.
    void AtualizaAlvoProjecao(const TComposicao& atual, const TAlvo& alvo);

    // A weight in kilograms in the unit shown, and back.
    double Mostrado(double quilos) const { return Imperial ? quilos * kLibrasPorQuilo : quilos; }
    double Quilos(double mostrado) const { return Imperial ? mostrado / kLibrasPorQuilo : mostrado; }

private:
    std::array<double, 4> escreveDiferencas(const TComposicao& atual, const TAlvo& alvo); // the differences as shown
    static double emDuasCasas(double v);
};

// Drawing of the model's series on a chart; each call replaces what the chart showed. The
// report passes copies of the model's series with its own colours.
void DesenhaComposicao(QChart* grafico, const std::array<TSerie, 5>& series, int tipoGrafico);
void DesenhaEvolucao(QChart* grafico, const std::array<TSerie, 3>& series);
void DesenhaProjecao(QChart* grafico, const std::array<TSerie, 3>& series, const QStringList& categorias);

// The texts written on a chart's bars (the chart's own labels cannot say "NC"), for tests and
// for the report: every label text placed on the chart, in drawing order.
QStringList RotulosDoGrafico(const QChart* grafico);

} // namespace Composicao
