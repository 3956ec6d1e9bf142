#pragma once
// The fixed norms of the muscular-resistance and sit-and-reach tests, by sex and age band, with
// the classification of a result in them. Plain values in and out: the two forms lay these
// tables into their grids, and the main window and the report classify an evaluation's results
// with the same tables and rules without a form.
//
// Source of every table: Pollock, M.L. e Wilmore, J.H. Exercícios na saúde e na doença:
// avaliação e prescrição para prevenção e reabilitação, 2a ed., Rio de Janeiro: Medsi, 1993
// (push-ups and sit-ups in one minute, and the sit-and-reach reach in centimetres, by age band
// from 15 to 69 years).
#include "ClassificacaoPorIdade.h"

#include <QDate>
#include <QtGlobal>
#include <QString>
#include <array>

class TpDataModule;

// A norm grid: the five classes (rows) by the six age bands (columns).
struct TNormaPorIdade
{
    const char* Titulo; // Portuguese source text, translated where it is shown
    std::array<std::array<const char*, 6>, 5> Intervalos; // [class][age band]
};

// The grid's headings: cell (0,0), the age bands of row 0 and the classes of column 0, as
// Portuguese source texts.
inline constexpr const char* kTituloIdade = QT_TRANSLATE_NOOP("Kelvano", "Idade");
inline constexpr std::array<const char*, 6> kFaixasEtarias = {"15 - 19", "20 - 29", "30 - 39",
                                                              "40 - 49", "50 - 59", "60 - 69"};
inline constexpr std::array<const char*, 5> kClassesDaNorma = {
    QT_TRANSLATE_NOOP("Kelvano", "Fraco"), QT_TRANSLATE_NOOP("Kelvano", "Regular"), QT_TRANSLATE_NOOP("Kelvano", "Médio"),
    QT_TRANSLATE_NOOP("Kelvano", "Bom"), QT_TRANSLATE_NOOP("Kelvano", "Excelente")};

const TNormaPorIdade& NormaApoio(bool Masculino);     // push-ups per minute
const TNormaPorIdade& NormaAbdominal(bool Masculino); // sit-ups per minute
const TNormaPorIdade& NormaAlcance(bool Masculino);   // sit-and-reach, cm

// The text of a cell of the 7 by 6 grid of a norm, as the grid shows it: the headings
// translated, the intervals as they are.
QString CelulaDaNorma(const TNormaPorIdade& Norma, int Linha, int Coluna);

// A result classified: the grid cell (none: -1, -1), its tag, and the class's translated name
// ("Não classificado" when there is none).
struct TResultadoNorma
{
    TCelulaDaNorma Celula;
    int Tag = -9;
    QString Classe;
};
TResultadoNorma ClassificaNaNorma(const TNormaPorIdade& Norma, int Idade, int Valor);

// The stored word of the person's sex: "Masculino" or "Male" is a man, any other a woman.
bool SexoMasculino(const QString& Sexo);
// The value a result's text stands for: its whole number, or -1 (nothing to classify) for an
// empty or non-numeric text.
int ValorDoResultado(const QString& Texto);
// The age to classify by: whole years at the evaluation's date (at today's when the evaluation
// has no date), so that an old evaluation keeps its class when it is opened or printed later.
int IdadeNaAvaliacao(const QDate& Nascimento, const QDate& DataDaAvaliacao);

// The open evaluation's results classified as the forms classify them, read from the data
// module's rows (the person, the exam, the resistance and sit-and-reach rows).
struct TResultadosDaAvaliacao
{
    bool Masculino = false;
    int Idade = 0;
    TResultadoNorma Apoio, Abdominal, Alcance;
};
TResultadosDaAvaliacao ClassificaResultadosDaAvaliacao(TpDataModule* Dm);
