#pragma once
// The arithmetic of body composition: which formulas suit the person, the evaluation of the
// fat-percentage, bone and residual formulas, the weights derived from them, the ideal weight
// and its factor, the water percentages, and the projection towards a target composition.
//
// No widgets and no tables: the values of the composition row come in, the values to write and
// the messages to show come out, in the order they arise. The composition form, the main window
// and the report all call it. No result is ever infinite or NaN: a division that has nothing to
// divide by is refused (or gives 0, or clears its result) instead.
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class TMathParser;

namespace Composicao {

// A real field of a row; nullopt when the field is empty.
using Valor = std::optional<double>;

// An empty field reads as 0, as the row's fields do.
inline double Zero(const Valor& v)
{
    return v.value_or(0.0);
}

enum TTipoFormula : int { FormulaGordura = 0, FormulaOsseo = 1, FormulaResidual = 2 };

inline const QString kMetodoDobras = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao");
inline const QString kMetodoBioimpedancia = QStringLiteral("Bioimpedancia_Tipo_Padrao");

// A message to show, already translated; Estilo holds the MessageService flags.
struct TMensagem
{
    QString Texto;
    QString Titulo;
    unsigned Estilo = 0;
    bool operator==(const TMensagem&) const = default;
};
using TMensagens = QList<TMensagem>;

// The values of the composition row that the calculation reads and writes.
struct TComposicao
{
    int Idade = 0;
    Valor Altura;
    Valor PesoCorporal;
    int Fracionamento = 0; // 0 fat and lean, 1 also bone, residual and muscle
    QString MetodoUsado;
    Valor PercentualDeGordura;
    Valor PesoGordo;
    Valor PesoMagro;
    Valor PesoOsseo;
    Valor PesoResidual;
    Valor PesoMuscular;
    Valor PesoIdeal;
    Valor DiferencaDoPesoIdeal;
    Valor TotalDeAgua;
    Valor PercAguaPesoTotal;
    Valor PercAguaPesoMagro;
    bool operator==(const TComposicao&) const = default;
};

// --- choice of formulas ------------------------------------------------------------------

// A stored word of either language, in Portuguese and in English.
struct TDuasLinguas
{
    QString Portugues;
    QString Ingles;
};
// "Masculino"/"Male" and "Feminino"/"Female" in both languages; any other text stays as the
// Portuguese one with no English.
TDuasLinguas SexoNasDuasLinguas(const QString& sexo);
// "Sedentário"/"Sedentary", "Ativo"/"Active"; any other text is an athlete.
TDuasLinguas NivelNasDuasLinguas(const QString& individuo);
// The person's part of the formula list's filter: the formulas for both sexes or the person's,
// for every activity level or the person's, and whose age range holds the age.
QString FiltroAvaliado(const QString& sexo, const QString& individuo, int idade);
// The filter of one kind's formula list; with the person's part when doAvaliado.
QString FiltroFormulas(int tipo, const QString& filtroAvaliado, bool doAvaliado);

// --- ideal weight ------------------------------------------------------------------------

bool EhHomem(const QString& sexo); // "Masculino" or "Male"

struct TMultiplicadores
{
    float SedentarioMasc = 1.2f;
    float AtivoMasc = 1.18f;
    float AtletaMasc = 1.16f;
    float SedentarioFem = 1.22f;
    float AtivoFem = 1.2f;
    float AtletaFem = 1.18f;
};
// The factor of the person's sex and activity level (exact stored texts).
float MultiplicadorPesoIdeal(const QString& sexo, const QString& individuo, const TMultiplicadores& m);
// Ideal weight / lean weight; 0 when there is no lean weight to divide by.
double FatorPesoIdeal(double pesoIdeal, double pesoMagro);
// The ideal weight of the lean weight and the factor, with its difference from the body weight;
// nothing changes when the lean weight is empty.
TComposicao CalculaPesoIdeal(TComposicao c, float fator);

// --- formulas ----------------------------------------------------------------------------

// The active measure rows of the evaluation: code -> its value (nullopt: no measures).
using TMedias = QHash<QString, Valor>;

// The expressions of the evaluation's three formulas; nullopt when the named formula is not
// among the stored ones.
struct TFormulas
{
    std::optional<QString> Gordura;
    std::optional<QString> Osseo;
    std::optional<QString> Residual;
};

// Evaluates one formula over the row's built-in parameters and the measure rows; nullopt when
// it fails (the messages say why, an arithmetic failure excepted).
Valor AvaliaFormula(TMathParser& avaliador, TTipoFormula tipo, const QString& expressao, const TComposicao& c,
                    const TMedias& medias, TMensagens& mensagens);

struct TResultado
{
    bool Ok = false;
    TComposicao Linha; // the row to write
    TMensagens Mensagens;
    bool PesoIdealCalculado = false; // the ideal weight was written, even when a later step failed
};

// The whole calculation of the formula method: fat percentage and the fat and lean weights,
// the ideal weight and its difference, and in the four-part model the bone, residual and
// muscle weights. A fat percentage outside 0 to 100 is refused. A failure of the fat percentage
// writes nothing. A failure of the four-part steps keeps what the run wrote before it (the fat
// and lean weights, the ideal weight and its difference, the bone weight when the residual step
// failed) and clears the fat percentage.
TResultado CalculaComposicao(TMathParser& avaliador, const TComposicao& c, const TFormulas& formulas, const TMedias& medias,
                             float fatorPesoIdeal);

// Muscle weight of the other weights; nullopt when one of them is empty.
Valor PesoMuscular(const TComposicao& c);

// --- values typed by hand ----------------------------------------------------------------

// A typed fat percentage must lie between 0 and 100 (an empty one is accepted).
bool PercentualAceito(const Valor& percentual);
TMensagem MensagemPercentualForaDaFaixa();
// The fat and lean weights of the fat percentage and the body weight.
TComposicao DerivaPesos(TComposicao c);
// The water percentages of the bioimpedance method (any other method: nothing changes). With no
// body weight the share of the body weight is cleared; with no lean weight the share of the lean
// weight stays as it was and an error is told.
TComposicao CalculaAgua(TComposicao c, TMensagens& mensagens);

// --- projection --------------------------------------------------------------------------

// The target row of the projection.
struct TAlvo
{
    Valor PesoCorporal;
    Valor PesoGordo;
    Valor PesoMagro;
    Valor PercGordura;
    bool operator==(const TAlvo&) const = default;
};

// 0: the fat percentage changes and the body weight stays; 1: the body weight changes and the
// fat percentage stays.
enum TModoProjecao : int { AlterarPercGordura = 0, AlterarPesoCorporal = 1 };

// The target follows a new ideal weight.
TAlvo AjustaAlvoPeloPesoIdeal(TAlvo alvo, const Valor& pesoIdeal, float fator, int modo);

// What a changed target gives: the target as computed up to where it stopped, whether a step
// failed (the steps before it stand), and whether the ideal weight must follow the target's
// body weight.
struct TPassoAlvo
{
    TAlvo Alvo;
    bool Falhou = false;
    bool AjustaPesoIdeal = false;
};
TPassoAlvo AlvoPesoCorporalAlterado(TAlvo alvo, int modo);
TPassoAlvo AlvoPercGorduraAlterado(TAlvo alvo, int modo);
// diferenca: the typed difference of lean weight, in kilograms.
TPassoAlvo DiferencaPesoMagroAlterada(TAlvo alvo, const Valor& pesoMagroAtual, double diferenca, int modo);

// Target minus current of body, fat and lean weight and fat percentage (an empty value counts as 0).
std::array<double, 4> DiferencasProjecao(const TComposicao& atual, const TAlvo& alvo);

} // namespace Composicao
