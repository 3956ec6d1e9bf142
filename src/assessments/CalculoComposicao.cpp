/*
 * Computes a person's body composition from stored formulas and builds the filter text that picks
 * the formulas matching a person's sex, activity level and age, in Portuguese or English values.
 * The fat percentage formula runs first through a TMathParser whose variables come from the
 * composition row and a map of measure averages; fat and lean weights, ideal weight and, when
 * fractioning is 1, bone, residual and muscle weights follow in that order, each step reading the
 * values the earlier ones wrote. Every number is an optional Valor: a step whose result is not
 * finite, or that would divide by zero, leaves it empty instead. Problems are collected as
 * messages in the result for the caller to show. Target projections recompute the target's body
 * weight, fat percentage and fat and lean weights from whichever of them was just changed.
 */
#include "CalculoComposicao.h"

#include "DataModuleKelvanu.h"
#include "MessageService.h"
#include "Parser.h"

#include <cmath>

namespace Composicao {

namespace {

// A step's result: a finite number, or nothing when it would not be one.
Valor Finito(double v)
{
    // Infinity and NaN become empty, so later steps see a missing value rather than a number.
    return std::isfinite(v) ? Valor(v) : std::nullopt;
}

// A quotient, or nothing when the divisor is 0 or the quotient is not a finite number.
Valor Divide(double a, double b)
{
    // A zero divisor gives nothing, including 0/0.
    if (b == 0.0)
        return std::nullopt;
    return Finito(a / b);
}

// A text of the filter language, quoted: a quote inside it stays part of the text.
QString Texto(const QString& s)
{
    QString t = s;
    // Quotes are doubled: O'Neil becomes 'O''Neil'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

TMensagem Erro(const QString& texto)
{
    return {texto, Traduz(QStringLiteral("Erro!")), MB_OK | MB_ICONERROR};
}

TMensagem ProtocoloNaoEncontrado(TTipoFormula tipo)
{
    // Indexed by the formula type, so the entries must follow the numeric order of the three types
    // passed in; there are only three.
    static const char* const textos[] = {
        "O protocolo necessário para cálculo da composição não foi encontrado!",
        "O protocolo necessário para cálculo do peso ósseo não foi encontrado!",
        "O protocolo necessário para cálculo do peso residual não foi encontrado!",
    };
    return {Traduz(QString::fromUtf8(textos[tipo])), Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING};
}

TMensagem ProprioCalculo(const char* primeiraParte)
{
    return Erro(Traduz(QString::fromUtf8(primeiraParte)) + Traduz(QStringLiteral("não pode fazer parte do seu próprio cálculo!")));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Choice of formulas

TDuasLinguas SexoNasDuasLinguas(const QString& sexo)
{
    if (sexo == QLatin1String("Masculino") || sexo == QLatin1String("Male"))
        return {QStringLiteral("Masculino"), QStringLiteral("Male")};
    if (sexo == QLatin1String("Feminino") || sexo == QLatin1String("Female"))
        return {QStringLiteral("Feminino"), QStringLiteral("Female")};
    // An unknown sex is kept as given, with no English form.
    return {sexo, QString()};
}

TDuasLinguas NivelNasDuasLinguas(const QString& individuo)
{
    if (individuo == QString::fromUtf8("Sedentário") || individuo == QLatin1String("Sedentary"))
        return {QString::fromUtf8("Sedentário"), QStringLiteral("Sedentary")};
    if (individuo == QLatin1String("Ativo") || individuo == QLatin1String("Active"))
        return {QStringLiteral("Ativo"), QStringLiteral("Active")};
    // Anything that is neither sedentary nor active, in either language, counts as athlete.
    return {QStringLiteral("Atleta"), QStringLiteral("Athlete")};
}

QString FiltroAvaliado(const QString& sexo, const QString& individuo, int idade)
{
    const TDuasLinguas s = SexoNasDuasLinguas(sexo);
    const TDuasLinguas n = NivelNasDuasLinguas(individuo);
    const QString anos = QString::number(idade);
    return QStringLiteral(" and (Sexo='Ambos' or Sexo='Both' or Sexo=%1 or Sexo=%2) and ").arg(Texto(s.Portugues), Texto(s.Ingles)) +
        QStringLiteral("(Individuo='Todos' or Individuo='All' or Individuo=%1 or Individuo=%2)").arg(Texto(n.Portugues), Texto(n.Ingles)) +
        QStringLiteral(" and IdadeMinima <= %1 and IdadeMaxima >= %1").arg(anos);
}

QString FiltroFormulas(int tipo, const QString& filtroAvaliado, bool doAvaliado)
{
    return QStringLiteral("(Tipo = %1)").arg(tipo) + (doAvaliado ? filtroAvaliado : QString());
}

// ---------------------------------------------------------------------------------------------
// Ideal weight

bool EhHomem(const QString& sexo)
{
    return sexo == QLatin1String("Masculino") || sexo == QLatin1String("Male");
}

float MultiplicadorPesoIdeal(const QString& sexo, const QString& individuo, const TMultiplicadores& m)
{
    const bool sedentario = individuo == QString::fromUtf8("Sedentário") || individuo == QLatin1String("Sedentary");
    const bool ativo = individuo == QLatin1String("Ativo") || individuo == QLatin1String("Active");
    if (EhHomem(sexo))
        return sedentario ? m.SedentarioMasc : ativo ? m.AtivoMasc : m.AtletaMasc;
    return sedentario ? m.SedentarioFem : ativo ? m.AtivoFem : m.AtletaFem;
}

double FatorPesoIdeal(double pesoIdeal, double pesoMagro)
{
    // A zero or missing lean weight gives a factor of 0.
    return Divide(pesoIdeal, pesoMagro).value_or(0.0);
}

TComposicao CalculaPesoIdeal(TComposicao c, float fator)
{
    if (!c.PesoMagro)
        return c;
    // Lean 56 kg with factor 1.2 gives an ideal weight of 67.2; with a body weight of 70 the
    // difference is -2.8.
    if (const Valor ideal = Finito(*c.PesoMagro * double(fator))) {
        c.PesoIdeal = ideal;
        c.DiferencaDoPesoIdeal = Finito(*ideal - Zero(c.PesoCorporal));
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Formulas

Valor AvaliaFormula(TMathParser& avaliador, TTipoFormula tipo, const QString& expressao, const TComposicao& c,
                    const TMedias& medias, TMensagens& mensagens)
{
    // The lambda captures locals by reference, which is why both handlers are cleared after Parse.
    // A formula that uses its own result is reported and its variable left unfound.
    avaliador.OnGetVar = [&](TMathParser*, const QString& nome, double& valor, bool& achou) {
        if (nome == QLatin1String("lIDADEl")) {
            valor = c.Idade;
        } else if (nome == QLatin1String("lALTURAl")) {
            valor = Zero(c.Altura);
        } else if (nome == QLatin1String("lPESOl")) {
            valor = Zero(c.PesoCorporal);
        } else if (nome == QLatin1String("lGORDURAl")) {
            if (tipo == FormulaGordura) {
                mensagens << ProprioCalculo("O valor do percentual de gordura\n");
                return;
            }
            valor = Zero(c.PercentualDeGordura);
        } else if (nome == QLatin1String("lPOSSEOl")) {
            if (tipo == FormulaOsseo) {
                mensagens << ProprioCalculo("O valor do Peso Ósseo\n");
                return;
            }
            valor = Zero(c.PesoOsseo);
        } else if (nome == QLatin1String("lPRESIDl")) {
            if (tipo == FormulaResidual) {
                mensagens << ProprioCalculo("O valor do Peso Residual\n");
                return;
            }
            valor = Zero(c.PesoResidual);
        } else {
            // A name missing from the averages and a name present without a value give different
            // messages.
            const auto linha = medias.constFind(nome);
            if (linha == medias.cend()) {
                mensagens << Erro(Traduz(QStringLiteral("Parâmetro não encontrado.\n\n")) + Traduz(QStringLiteral("Código: ")) + nome);
                return;
            }
            if (!linha->has_value()) {
                mensagens << Erro(Traduz(QStringLiteral("Dados incompletos para o cálculo!")));
                return;
            }
            valor = **linha;
        }
        achou = true;
    };
    // The error code is not used; every parse error gives the same message.
    avaliador.OnParseError = [&](TMathParser*, int) {
        mensagens << Erro(Traduz(QStringLiteral("Um erro ocorreu durante o cálculo.\n\n")) +
                          Traduz(QStringLiteral("Verifique os dados fornecidos ou o\n")) + Traduz(QStringLiteral("protocolo selecionado.")));
    };
    avaliador.setParseString(expressao);
    avaliador.Parse();
    avaliador.OnGetVar = nullptr;
    avaliador.OnParseError = nullptr;
    if (avaliador.ParseFailed)
        return std::nullopt;
    // A non-finite result is dropped without a message.
    return Finito(avaliador.ResultValue);
}

Valor PesoMuscular(const TComposicao& c)
{
    if (!c.PesoOsseo || !c.PesoResidual || !c.PesoGordo)
        return std::nullopt;
    return Finito(Zero(c.PesoCorporal) - *c.PesoOsseo - *c.PesoResidual - *c.PesoGordo);
}

TResultado CalculaComposicao(TMathParser& avaliador, const TComposicao& c, const TFormulas& formulas, const TMedias& medias,
                             float fatorPesoIdeal)
{
    // r.Linha starts as the input, so an early failure returns the row unchanged with Ok false.
    TResultado r;
    r.Linha = c;
    TComposicao nova = c;

    // 1. Fat percentage, and the fat and lean weights.
    if (!formulas.Gordura) {
        r.Mensagens << ProtocoloNaoEncontrado(FormulaGordura);
        return r;
    }
    const Valor gordura = AvaliaFormula(avaliador, FormulaGordura, *formulas.Gordura, nova, medias, r.Mensagens);
    if (!gordura)
        return r;
    // A fat percentage outside 0 to 100 stops the calculation before any weight is changed.
    if (!PercentualAceito(gordura)) {
        r.Mensagens << TMensagem{Traduz(QStringLiteral("Resultado inverossímil!\n\nReveja os valores das dobras cutâneas.")),
                                 Traduz(QStringLiteral("Erro")), MB_OK | MB_ICONWARNING};
        return r;
    }
    nova.PercentualDeGordura = gordura;
    nova = DerivaPesos(nova);

    // 2. Ideal weight with the factor held, and its difference.
    nova = CalculaPesoIdeal(nova, fatorPesoIdeal);

    // Set once the ideal weight step is reached, even if the later steps fail.
    r.PesoIdealCalculado = true;

    // 3. Bone, residual and muscle weights, each only after the one before. A failure keeps
    // what this run wrote before it, so that the fat and lean weights shown are those of this
    // run's measures, and clears the fat percentage.
    if (c.Fracionamento == 1) {
        // Ok stays false; the row keeps this run's fat, lean and ideal weights but loses its fat
        // percentage.
        const auto falha = [&] {
            r.Linha = nova;
            r.Linha.PercentualDeGordura.reset();
            return r;
        };
        if (!formulas.Osseo) {
            r.Mensagens << ProtocoloNaoEncontrado(FormulaOsseo);
            return falha();
        }
        // The bone formula sees this run's fat values, and the residual formula also sees the bone
        // weight just set.
        const Valor osseo = AvaliaFormula(avaliador, FormulaOsseo, *formulas.Osseo, nova, medias, r.Mensagens);
        if (!osseo)
            return falha();
        nova.PesoOsseo = osseo;
        if (!formulas.Residual) {
            r.Mensagens << ProtocoloNaoEncontrado(FormulaResidual);
            return falha();
        }
        const Valor residual = AvaliaFormula(avaliador, FormulaResidual, *formulas.Residual, nova, medias, r.Mensagens);
        if (!residual)
            return falha();
        nova.PesoResidual = residual;
        // Body 70, bone 10, residual 14, fat 14 gives a muscle weight of 32.
        const Valor muscular = PesoMuscular(nova);
        if (!muscular)
            return falha();
        nova.PesoMuscular = muscular;
    }
    r.Ok = true;
    r.Linha = nova;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Values typed by hand

bool PercentualAceito(const Valor& percentual)
{
    // An empty percentage is accepted; 100 passes, 100.5 does not.
    return !percentual || (*percentual >= 0.0 && *percentual <= 100.0);
}

TMensagem MensagemPercentualForaDaFaixa()
{
    return {Traduz(QStringLiteral("Informe um valor que esteja entre 0 e 100.")), Traduz(QStringLiteral("Atenção")),
            MB_OK | MB_ICONWARNING};
}

TComposicao DerivaPesos(TComposicao c)
{
    const double peso = Zero(c.PesoCorporal);
    // 20 % of 70 kg gives a fat weight of 14 and a lean weight of 56.
    const Valor gordo = Finito(Zero(c.PercentualDeGordura) * peso * 0.01);
    if (!gordo)
        return c;
    c.PesoGordo = gordo;
    c.PesoMagro = Finito(peso - *gordo);
    return c;
}

TComposicao CalculaAgua(TComposicao c, TMensagens& mensagens)
{
    // Only the bioimpedance method carries water values; other rows are returned unchanged.
    if (c.MetodoUsado != kMetodoBioimpedancia)
        return c;
    const double agua = Zero(c.TotalDeAgua);
    // No body weight to divide by: no share of it.
    const Valor total = Divide(agua, Zero(c.PesoCorporal));
    // Water 42 with body weight 70 gives 60 %.
    c.PercAguaPesoTotal = total ? Finito(*total * 100.0) : std::nullopt;
    // Without a lean weight the error is reported, but the share of total weight is still set.
    if (const Valor magro = Divide(agua, Zero(c.PesoMagro)))
        c.PercAguaPesoMagro = Finito(*magro * 100.0);
    else
        mensagens << Erro(Traduz(QStringLiteral("O valor de peso magro deve ser maior que zero.")));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Projection

namespace {

// The target's fat and lean weights of its body weight and fat percentage.
bool PesosDoAlvo(TAlvo& alvo)
{
    const Valor gordo = Finito(Zero(alvo.PesoCorporal) * Zero(alvo.PercGordura) * 0.01);
    if (!gordo)
        return false;
    alvo.PesoGordo = gordo;
    alvo.PesoMagro = Finito(Zero(alvo.PesoCorporal) - *gordo);
    // False when the fat or the lean weight is not a finite number.
    return alvo.PesoMagro.has_value();
}

// The fat percentage of a lean weight within a body weight; nothing without a body weight.
Valor PercentualDoMagro(const Valor& magro, const Valor& corporal)
{
    const Valor parte = Divide(Zero(magro), Zero(corporal));
    // Lean 56 in a body of 70 gives 0.8, so 20 % fat.
    return parte ? Finito((1.0 - *parte) * 100.0) : std::nullopt;
}

// The body weight that keeps a lean weight at a fat percentage; nothing at 100 % fat.
Valor CorporalDoMagro(const Valor& magro, const Valor& percGordura)
{
    // Lean 56 at 20 % fat needs 56 / 0.8 = 70 kg.
    return Divide(Zero(magro), 1.0 - Zero(percGordura) * 0.01);
}

} // namespace

TAlvo AjustaAlvoPeloPesoIdeal(TAlvo alvo, const Valor& pesoIdeal, float fator, int modo)
{
    alvo.PesoCorporal = pesoIdeal;
    if (!alvo.PercGordura && fator != 0.0f) {
        // Without a target fat percentage it follows from the factor: 1.25 gives 0.25 * 100 / 1.25
        // = 20 %, the fat share of a lean weight times 1.25.
        alvo.PercGordura = Finito((double(fator) - 1.0) * 100.0 / double(fator));
    } else if (modo == AlterarPercGordura && Zero(alvo.PesoMagro) != 0.0 && Zero(alvo.PesoCorporal) != 0.0) {
        alvo.PercGordura = PercentualDoMagro(alvo.PesoMagro, alvo.PesoCorporal);
    }
    // Whether the weights could be set is not checked here.
    PesosDoAlvo(alvo);
    return alvo;
}

TPassoAlvo AlvoPesoCorporalAlterado(TAlvo alvo, int modo)
{
    TPassoAlvo r{alvo, false, false};
    // Without a fat percentage the step only asks for the ideal weight to be adjusted.
    if (alvo.PercGordura) {
        if (modo == AlterarPercGordura) {
            const Valor perc = PercentualDoMagro(alvo.PesoMagro, alvo.PesoCorporal);
            if (!perc) {
                r.Falhou = true;
                return r;
            }
            r.Alvo.PercGordura = perc;
        }
        if (!PesosDoAlvo(r.Alvo)) {
            r.Falhou = true;
            return r;
        }
    }
    r.AjustaPesoIdeal = true;
    return r;
}

TPassoAlvo AlvoPercGorduraAlterado(TAlvo alvo, int modo)
{
    TPassoAlvo r{alvo, false, false};
    // Without a target body weight nothing changes and nothing fails.
    if (!alvo.PesoCorporal)
        return r;
    // In that mode the lean weight is kept and the body weight follows the new percentage;
    // otherwise the body weight is kept and the fat and lean weights follow.
    if (modo == AlterarPesoCorporal) {
        const Valor corporal = CorporalDoMagro(alvo.PesoMagro, alvo.PercGordura);
        if (!corporal) {
            r.Falhou = true;
            return r;
        }
        r.Alvo.PesoCorporal = corporal;
        r.AjustaPesoIdeal = true;
    }
    r.Falhou = !PesosDoAlvo(r.Alvo);
    return r;
}

TPassoAlvo DiferencaPesoMagroAlterada(TAlvo alvo, const Valor& pesoMagroAtual, double diferenca, int modo)
{
    TPassoAlvo r{alvo, false, false};
    // The difference is added to the current lean weight, not to the target's: 56 + 2 = 58.
    const Valor magro = Finito(Zero(pesoMagroAtual) + diferenca);
    if (!magro) {
        r.Falhou = true;
        return r;
    }
    r.Alvo.PesoMagro = magro;
    if (!r.Alvo.PesoCorporal)
        return r;
    if (modo == AlterarPesoCorporal) {
        const Valor corporal = CorporalDoMagro(r.Alvo.PesoMagro, r.Alvo.PercGordura);
        if (!corporal) {
            r.Falhou = true;
            return r;
        }
        r.Alvo.PesoCorporal = corporal;
        r.AjustaPesoIdeal = true;
    }
    // Body 70 with lean 58 gives fat 12 and 12 / 70 = 17.14 %.
    const Valor gordo = Finito(*r.Alvo.PesoCorporal - *r.Alvo.PesoMagro);
    const Valor parte = gordo ? Divide(*gordo, *r.Alvo.PesoCorporal) : std::nullopt;
    if (!parte) {
        r.Falhou = true;
        return r;
    }
    r.Alvo.PesoGordo = gordo;
    r.Alvo.PercGordura = Finito(*parte * 100.0);
    return r;
}

std::array<double, 4> DiferencasProjecao(const TComposicao& atual, const TAlvo& alvo)
{
    // Target minus current, in this order: body weight, fat weight, lean weight, fat percentage.
    return {Zero(alvo.PesoCorporal) - Zero(atual.PesoCorporal), Zero(alvo.PesoGordo) - Zero(atual.PesoGordo),
            Zero(alvo.PesoMagro) - Zero(atual.PesoMagro), Zero(alvo.PercGordura) - Zero(atual.PercentualDeGordura)};
}

} // namespace Composicao
