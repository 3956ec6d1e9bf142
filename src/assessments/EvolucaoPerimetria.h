#pragma once
// The evolution of the circumferences over the open evaluation and up to three earlier ones of
// the same person: one series per circumference slot (at most 20), each following its
// circumference by code, with a value at the places 0 to 3 (the oldest earlier evaluation first,
// the open one after them, empty places last). Plain values: the perimetry form's chart and the
// report's evolution charts draw from this one model.
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

class TpDataModule;

struct TPontoEvolucao
{
    int X = 0;
    double Y = 0;
    QString Rotulo; // the evaluation's date; empty for an empty place
};

struct TSerieEvolucao
{
    QString Codigo;              // empty: no circumference in this slot
    QList<TPontoEvolucao> Pontos; // in the order they were added: the open evaluation first
    bool TemPontos() const { return !Pontos.isEmpty(); }
    // The value at a place; 0 for a place without a point.
    double Valor(int X) const;
};

// An earlier evaluation: its date and the mean of each circumference it measured, by code (the
// first row of a code when it has several).
struct TExameAnterior
{
    QDate Data;
    QHash<QString, double> Medias;
};

struct TEvolucaoPerimetria
{
    static constexpr int kSeries = 20;
    static constexpr int kLugares = 4;
    int Anteriores = 0; // earlier evaluations shown (0 to 3): the open one is at this place
    std::array<TSerieEvolucao, kSeries> Series;
    std::array<QString, kLugares> Rotulos; // the date at each place, empty where there is none
};

// The circumference rows of the open evaluation in slot order (code and mean, null for none),
// its date, and its earlier evaluations most recent first (only the first three are shown).
TEvolucaoPerimetria MontaEvolucaoPerimetria(const QList<QPair<QString, QVariant>>& Atuais, const QDate& DataAtual,
                                            const QList<TExameAnterior>& Anteriores);

// The model for the data module's open evaluation: its rows as they are now (saved or not), and
// the earlier evaluations of its person, in exam order, read by query from the file, so that no
// shared cursor moves.
TEvolucaoPerimetria CarregaEvolucaoPerimetria(TpDataModule* Dm);

// The date as the charts label it.
QString RotuloDaData(const QDate& Data);

// The colour of each of the 20 series.
QColor CorDaSerieDePerimetro(int Serie);

// Where the bars of the chosen series stand around their place, in percent of the bar width:
// the first at -5 x (n - 1) (0 for one or none), each next 10 further.
QList<int> DeslocamentosDasBarras(int Escolhidas);

// The 20 choices of series as the settings keep them: one byte each, 0 or 1. Anything but
// exactly 20 bytes is no choice at all.
std::array<bool, TEvolucaoPerimetria::kSeries> SelecaoDosBytes(const QByteArray& Bytes);
QByteArray BytesDaSelecao(const std::array<bool, TEvolucaoPerimetria::kSeries>& Selecao);
