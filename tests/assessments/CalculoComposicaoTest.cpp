// The body-composition arithmetic as tables of cases computed by hand: the derivations of the
// two- and four-part models, every failure and its messages, the variables of the formulas, the
// choice of formulas by the person, the ideal-weight factors, the water of the bioimpedance
// method and the projection towards a target.
#include "CalculoComposicao.h"

#include "FilterExpression.h"
#include "MessageService.h"
#include "Parser.h"

#include <QVariantMap>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Composicao;

namespace {

const QString kErro = QStringLiteral("Erro!");
const QString kAtencao = QStringLiteral("Atenção!");
const QString kSintaxe = QStringLiteral("Um erro ocorreu durante o cálculo.\n\nVerifique os dados fornecidos ou o\nprotocolo selecionado.");
const QString kInverossimil = QStringLiteral("Resultado inverossímil!\n\nReveja os valores das dobras cutâneas.");

TComposicao Linha(int fracionamento = 0)
{
    TComposicao c;
    c.Idade = 30;
    c.Altura = 180;
    c.PesoCorporal = 80;
    c.Fracionamento = fracionamento;
    c.MetodoUsado = kMetodoDobras;
    return c;
}

const TMedias kMedias = {{QStringLiteral("lVAR1l"), 40.0}, {QStringLiteral("lVAR2l"), 10.0}, {QStringLiteral("lVAR3l"), Valor()}};

TResultado Calcula(const TComposicao& c, const TFormulas& f, float fator = 1.2f, const TMedias& medias = kMedias)
{
    TMathParser avaliador;
    return CalculaComposicao(avaliador, c, f, medias, fator);
}

void Perto(const Valor& v, double esperado, const char* campo)
{
    ASSERT_TRUE(v.has_value()) << campo;
    EXPECT_NEAR(*v, esperado, 1e-9) << campo;
}

// --- derivations -----------------------------------------------------------------------------

TEST(CalculoComposicao, TwoPartModelDerivesFatLeanAndIdealWeight)
{
    // 40 x 0.5 = 20 % of 80 kg: 16 kg fat, 64 kg lean; ideal 64 x 1.2 = 76.8, 3.2 below.
    const TResultado r = Calcula(Linha(), {QStringLiteral("lVAR1l*0.5"), std::nullopt, std::nullopt});
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Mensagens.isEmpty());
    Perto(r.Linha.PercentualDeGordura, 20, "fat %");
    Perto(r.Linha.PesoGordo, 16, "fat");
    Perto(r.Linha.PesoMagro, 64, "lean");
    Perto(r.Linha.PesoIdeal, 64 * double(1.2f), "ideal");
    Perto(r.Linha.DiferencaDoPesoIdeal, 64 * double(1.2f) - 80, "difference");
    EXPECT_FALSE(r.Linha.PesoOsseo || r.Linha.PesoResidual || r.Linha.PesoMuscular);
}

TEST(CalculoComposicao, FourPartModelTakesEachResultOfTheStepBefore)
{
    const struct
    {
        const char* osseo;
        const char* residual;
        double pesoOsseo, pesoResidual, pesoMuscular;
    } casos[] = {
        // bone 180 x 0.05 = 9, residual 80 x 0.241 = 19.28, muscle 80 - 9 - 19.28 - 16.
        {"lALTURAl*0.05", "lPESOl*0.241", 9, 19.28, 35.72},
        // the bone formula reads the fat % just computed, the residual the bone weight.
        {"lGORDURAl/2", "lPOSSEOl+lGORDURAl", 10, 30, 24},
        // a negative bone weight is stored with its sign.
        {"0-3", "5", -3, 5, 62},
    };
    for (const auto& c : casos) {
        const TResultado r = Calcula(Linha(1), {QStringLiteral("lVAR1l*0.5"), QString::fromLatin1(c.osseo), QString::fromLatin1(c.residual)});
        ASSERT_TRUE(r.Ok) << c.osseo;
        Perto(r.Linha.PesoOsseo, c.pesoOsseo, c.osseo);
        Perto(r.Linha.PesoResidual, c.pesoResidual, c.residual);
        Perto(r.Linha.PesoMuscular, c.pesoMuscular, "muscle");
    }
}

TEST(CalculoComposicao, FatPercentageMustLieBetween0And100)
{
    const struct
    {
        const char* formula;
        bool ok;
    } casos[] = {{"0", true}, {"100", true}, {"0-0.01", false}, {"100.01", false}, {"1e6", false}};
    for (const auto& c : casos) {
        TComposicao linha = Linha();
        linha.PercentualDeGordura = 12;
        const TResultado r = Calcula(linha, {QString::fromLatin1(c.formula), std::nullopt, std::nullopt});
        EXPECT_EQ(r.Ok, c.ok) << c.formula;
        if (c.ok) {
            Perto(r.Linha.PesoMagro, 80 - *r.Linha.PesoGordo, c.formula);
            continue;
        }
        // Refused like a typed value: nothing written, the implausible-result warning.
        EXPECT_EQ(r.Linha, linha) << c.formula;
        ASSERT_EQ(r.Mensagens.size(), 1) << c.formula;
        EXPECT_EQ(r.Mensagens[0], (TMensagem{kInverossimil, QStringLiteral("Erro"), MB_OK | MB_ICONWARNING})) << c.formula;
    }
}

// --- failures ----------------------------------------------------------------------------------

TEST(CalculoComposicao, EveryFailureTellsItsMessagesAndKeepsOnlyWhatItsRunWrote)
{
    const TMensagem sintaxe{kSintaxe, kErro, MB_OK | MB_ICONERROR};
    const auto erro = [](const char* texto) { return TMensagem{QString::fromUtf8(texto), kErro, MB_OK | MB_ICONERROR}; };
    const auto aviso = [](const char* texto) { return TMensagem{QString::fromUtf8(texto), kAtencao, MB_OK | MB_ICONWARNING}; };
    const struct
    {
        const char* caso;
        int fracionamento;
        std::optional<QString> gordura, osseo, residual;
        TMensagens mensagens;
        bool quatroPartes; // a failure of the four-part steps, after the fat percentage of "20"
        Valor pesoOsseo;   // the bone weight the run wrote before failing
    } casos[] = {
        {"fat formula missing", 0, std::nullopt, std::nullopt, std::nullopt,
         {aviso("O protocolo necessário para cálculo da composição não foi encontrado!")}, false, {}},
        {"bone formula missing", 1, QStringLiteral("20"), std::nullopt, QStringLiteral("1"),
         {aviso("O protocolo necessário para cálculo do peso ósseo não foi encontrado!")}, true, {}},
        {"residual formula missing", 1, QStringLiteral("20"), QStringLiteral("1"), std::nullopt,
         {aviso("O protocolo necessário para cálculo do peso residual não foi encontrado!")}, true, 1.0},
        {"syntax error", 0, QStringLiteral("2*"), {}, {}, {sintaxe}, false, {}},
        {"division by zero", 0, QStringLiteral("lVAR1l/0"), {}, {}, {}, false, {}},
        {"logarithm of a negative number", 1, QStringLiteral("20"), QStringLiteral("log(0-1)"), QStringLiteral("1"), {}, true, {}},
        {"parameter not among the active rows", 0, QStringLiteral("lVAR9l+1"), {}, {},
         {erro("Parâmetro não encontrado.\n\nCódigo: lVAR9l"), sintaxe}, false, {}},
        {"parameter without measures", 0, QStringLiteral("lVAR3l+1"), {}, {}, {erro("Dados incompletos para o cálculo!"), sintaxe}, false, {}},
        {"fat % in its own formula", 0, QStringLiteral("lGORDURAl+1"), {}, {},
         {erro("O valor do percentual de gordura\nnão pode fazer parte do seu próprio cálculo!"), sintaxe}, false, {}},
        {"bone weight in its own formula", 1, QStringLiteral("20"), QStringLiteral("lPOSSEOl"), QStringLiteral("1"),
         {erro("O valor do Peso Ósseo\nnão pode fazer parte do seu próprio cálculo!"), sintaxe}, true, {}},
        {"residual weight in its own formula", 1, QStringLiteral("20"), QStringLiteral("0-2"), QStringLiteral("lPRESIDl"),
         {erro("O valor do Peso Residual\nnão pode fazer parte do seu próprio cálculo!"), sintaxe}, true, -2.0},
        {"residual formula overflows", 1, QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("1e400"), {}, true, 1.0},
    };
    for (const auto& c : casos) {
        // The row of an earlier run: 15 % of 80 kg.
        TComposicao linha = Linha(c.fracionamento);
        linha.PercentualDeGordura = 15;
        linha.PesoGordo = 12;
        linha.PesoMagro = 68;
        linha.PesoOsseo = 8;
        linha.PesoResidual = 17;
        linha.PesoMuscular = 43;
        linha.PesoIdeal = 81.6;
        linha.DiferencaDoPesoIdeal = 1.6;
        const TResultado r = Calcula(linha, {c.gordura, c.osseo, c.residual});
        EXPECT_FALSE(r.Ok) << c.caso;
        EXPECT_EQ(r.Mensagens, c.mensagens) << c.caso;
        EXPECT_EQ(r.PesoIdealCalculado, c.quatroPartes) << c.caso;
        TComposicao esperada = linha;
        if (c.quatroPartes) {
            // This run's 20 % of 80 kg: 16 kg fat, 64 kg lean, ideal 64 x 1.2 and its difference,
            // and the bone weight whatever its sign; only the fat percentage is cleared.
            EXPECT_FALSE(r.Linha.PercentualDeGordura) << c.caso;
            Perto(r.Linha.PesoGordo, 16, c.caso);
            Perto(r.Linha.PesoMagro, 64, c.caso);
            Perto(r.Linha.PesoIdeal, 64 * double(1.2f), c.caso);
            Perto(r.Linha.DiferencaDoPesoIdeal, 64 * double(1.2f) - 80, c.caso);
            Perto(r.Linha.PesoOsseo, c.pesoOsseo.value_or(8), c.caso);
            esperada.PercentualDeGordura.reset();
            for (Valor TComposicao::*campo : {&TComposicao::PesoGordo, &TComposicao::PesoMagro, &TComposicao::PesoIdeal,
                                              &TComposicao::DiferencaDoPesoIdeal, &TComposicao::PesoOsseo})
                esperada.*campo = r.Linha.*campo;
        }
        // Nothing else of the row changes.
        EXPECT_EQ(r.Linha, esperada) << c.caso;
    }
}

TEST(CalculoComposicao, BuiltInParametersAnswerTheRowAndEmptyOnesAreZero)
{
    const struct
    {
        const char* formula;
        Valor altura, peso;
        double esperado;
    } casos[] = {
        {"lIDADEl", 180, 80, 30},
        {"lALTURAl/10", 180, 80, 18},
        {"lPESOl/4", 180, 80, 20},
        {"lALTURAl+lPESOl+1", Valor(), Valor(), 1},
    };
    for (const auto& c : casos) {
        TComposicao linha = Linha();
        linha.Altura = c.altura;
        linha.PesoCorporal = c.peso;
        TMathParser avaliador;
        TMensagens mensagens;
        const Valor v = AvaliaFormula(avaliador, FormulaGordura, QString::fromLatin1(c.formula), linha, kMedias, mensagens);
        ASSERT_TRUE(v.has_value()) << c.formula;
        EXPECT_DOUBLE_EQ(*v, c.esperado) << c.formula;
        EXPECT_TRUE(mensagens.isEmpty()) << c.formula;
    }
}

TEST(CalculoComposicao, ResultsAreNeverInfiniteOrNaN)
{
    // Weights at the edges of what a row can hold, and formulas that overflow.
    const double grande = std::numeric_limits<double>::max();
    for (const Valor peso : {Valor(), Valor(0.0), Valor(1e300), Valor(grande), Valor(-grande), Valor(1e-308)})
    for (int fracionamento : {0, 1}) {
        for (const char* formula : {"50", "lPESOl", "lPESOl*lPESOl", "1e308*10"}) {
            TComposicao linha = Linha(fracionamento);
            linha.PesoCorporal = peso;
            const TResultado r = Calcula(linha, {QString::fromLatin1(formula), QStringLiteral("lPESOl*2"), QStringLiteral("1")}, 1e30f);
            for (const Valor& v : {r.Linha.PercentualDeGordura, r.Linha.PesoGordo, r.Linha.PesoMagro, r.Linha.PesoOsseo,
                                   r.Linha.PesoResidual, r.Linha.PesoMuscular, r.Linha.PesoIdeal, r.Linha.DiferencaDoPesoIdeal})
                if (v)
                    EXPECT_TRUE(std::isfinite(*v)) << formula << " weight " << peso.value_or(-1);
        }
    }
}

// --- choice of formulas ------------------------------------------------------------------

struct Formula
{
    const char* nome;
    int tipo;
    const char* sexo;
    const char* individuo;
    int minima, maxima;
};

QStringList Escolhidas(const QString& filtro, const QList<Formula>& formulas)
{
    const FilterExpression e = FilterExpression::Parse(filtro);
    QStringList nomes;
    for (const Formula& f : formulas) {
        const QVariantMap linha = {{QStringLiteral("Tipo"), f.tipo},
                                   {QStringLiteral("Sexo"), QString::fromUtf8(f.sexo)},
                                   {QStringLiteral("Individuo"), QString::fromUtf8(f.individuo)},
                                   {QStringLiteral("IdadeMinima"), f.minima},
                                   {QStringLiteral("IdadeMaxima"), f.maxima}};
        if (e.Evaluate([&](const QString& campo) { return linha.value(campo); }))
            nomes << QString::fromLatin1(f.nome);
    }
    return nomes;
}

TEST(CalculoComposicao, FormulasAreChosenByKindSexLevelAndAgeInBothLanguages)
{
    const QList<Formula> formulas = {
        {"todos", 0, "Ambos", "Todos", 0, 100},       {"all", 0, "Both", "All", 0, 100},
        {"homens", 0, "Masculino", "Todos", 18, 61},  {"men", 0, "Male", "All", 18, 61},
        {"mulheres", 0, "Feminino", "Todos", 18, 55}, {"women", 0, "Female", "All", 18, 55},
        {"atletas", 0, "Ambos", "Atleta", 0, 100},    {"sedentarios", 0, "Ambos", "Sedentary", 0, 100},
        {"osso", 1, "Ambos", "Todos", 0, 100},
    };
    const struct
    {
        const char* sexo;
        const char* individuo;
        int idade;
        QStringList esperadas;
    } casos[] = {
        {"Masculino", "Ativo", 30, {"todos", "all", "homens", "men"}},
        {"Male", "Active", 30, {"todos", "all", "homens", "men"}},
        {"Feminino", "Sedentário", 30, {"todos", "all", "mulheres", "women", "sedentarios"}},
        {"Female", "Sedentary", 55, {"todos", "all", "mulheres", "women", "sedentarios"}},
        // The age limits are inclusive.
        {"Masculino", "Ativo", 18, {"todos", "all", "homens", "men"}},
        {"Masculino", "Ativo", 61, {"todos", "all", "homens", "men"}},
        {"Masculino", "Ativo", 62, {"todos", "all"}},
        {"Feminino", "Ativo", 17, {"todos", "all"}},
        // Any other level is an athlete; any other sex finds only the formulas for both.
        {"Masculino", "", 30, {"todos", "all", "homens", "men", "atletas"}},
        {"Outro", "Atleta", 30, {"todos", "all", "atletas"}},
        // A quote in a stored text stays part of the text.
        {"O'Brien", "Ativo", 30, {"todos", "all"}},
    };
    for (const auto& c : casos) {
        const QString pessoa = FiltroAvaliado(QString::fromUtf8(c.sexo), QString::fromUtf8(c.individuo), c.idade);
        EXPECT_EQ(Escolhidas(FiltroFormulas(0, pessoa, true), formulas), c.esperadas) << c.sexo << " " << c.individuo << " " << c.idade;
    }
    // Without the person's part: every formula of the kind.
    EXPECT_EQ(Escolhidas(FiltroFormulas(1, FiltroAvaliado(QStringLiteral("Masculino"), {}, 30), false), formulas), QStringList{"osso"});
    EXPECT_EQ(Escolhidas(FiltroFormulas(0, QString(), false), formulas).size(), 8);
}

// --- ideal weight ----------------------------------------------------------------------------

TEST(CalculoComposicao, IdealWeightFactorBySexAndLevel)
{
    TMultiplicadores m;
    m.SedentarioMasc = 1.1f;
    m.AtivoMasc = 1.2f;
    m.AtletaMasc = 1.3f;
    m.SedentarioFem = 1.4f;
    m.AtivoFem = 1.5f;
    m.AtletaFem = 1.6f;
    const struct
    {
        const char* sexo;
        const char* individuo;
        float fator;
    } casos[] = {
        {"Masculino", "Sedentário", 1.1f}, {"Male", "Sedentary", 1.1f}, {"Masculino", "Ativo", 1.2f}, {"Male", "Active", 1.2f},
        {"Masculino", "Atleta", 1.3f},     {"Male", "", 1.3f},          {"Feminino", "Sedentário", 1.4f},
        {"Female", "Active", 1.5f},        {"", "Ativo", 1.5f},         {"masculino", "Atleta", 1.6f},
    };
    for (const auto& c : casos)
        EXPECT_FLOAT_EQ(MultiplicadorPesoIdeal(QString::fromUtf8(c.sexo), QString::fromUtf8(c.individuo), m), c.fator)
            << c.sexo << " " << c.individuo;
    EXPECT_FLOAT_EQ(MultiplicadorPesoIdeal(QStringLiteral("Feminino"), QStringLiteral("Ativo"), TMultiplicadores()), 1.2f);
}

TEST(CalculoComposicao, IdealWeightNeedsALeanWeight)
{
    TComposicao c = Linha();
    c.PesoIdeal = 70;
    EXPECT_EQ(CalculaPesoIdeal(c, 1.2f), c);
    c.PesoMagro = 0;
    const TComposicao d = CalculaPesoIdeal(c, 1.2f);
    Perto(d.PesoIdeal, 0, "ideal");
    Perto(d.DiferencaDoPesoIdeal, -80, "difference");
    EXPECT_EQ(FatorPesoIdeal(70, 0), 0.0);
    EXPECT_DOUBLE_EQ(FatorPesoIdeal(70, 56), 1.25);
}

// --- values typed by hand ----------------------------------------------------------------

TEST(CalculoComposicao, TypedFatPercentage)
{
    for (const Valor p : {Valor(), Valor(0), Valor(100), Valor(25.5)})
        EXPECT_TRUE(PercentualAceito(p));
    for (const Valor p : {Valor(-0.01), Valor(100.01), Valor(-1e300)})
        EXPECT_FALSE(PercentualAceito(p));
    EXPECT_EQ(MensagemPercentualForaDaFaixa(), (TMensagem{QStringLiteral("Informe um valor que esteja entre 0 e 100."),
                                                          QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING}));
    TComposicao c = Linha();
    c.PercentualDeGordura = 25;
    const TComposicao d = DerivaPesos(c);
    Perto(d.PesoGordo, 20, "fat");
    Perto(d.PesoMagro, 60, "lean");
}

TEST(CalculoComposicao, WaterOfTheBioimpedanceMethod)
{
    const TMensagem magroZero{QStringLiteral("O valor de peso magro deve ser maior que zero."), kErro, MB_OK | MB_ICONERROR};
    const struct
    {
        const char* metodo;
        Valor peso, magro, agua;
        Valor total, percMagro; // expected
        TMensagens mensagens;
    } casos[] = {
        {"Bioimpedancia_Tipo_Padrao", 80, 60, 45, 56.25, 75, {}},
        // No lean weight: the share of the body weight is written, the other stays.
        {"Bioimpedancia_Tipo_Padrao", 80, 0, 40, 50, 33, {magroZero}},
        {"Bioimpedancia_Tipo_Padrao", 80, Valor(), 40, 50, 33, {magroZero}},
        // No body weight: no share of it, rather than an infinite one.
        {"Bioimpedancia_Tipo_Padrao", Valor(), 60, 45, Valor(), 75, {}},
        {"Bioimpedancia_Tipo_Padrao", 0, 60, 45, Valor(), 75, {}},
        // Any other method has no water.
        {"Dobras_Cutaneas_Tipo_Padrao", 80, 60, 45, 11, 33, {}},
    };
    for (const auto& c : casos) {
        TComposicao linha = Linha();
        linha.MetodoUsado = QString::fromLatin1(c.metodo);
        linha.PesoCorporal = c.peso;
        linha.PesoMagro = c.magro;
        linha.TotalDeAgua = c.agua;
        linha.PercAguaPesoTotal = 11;
        linha.PercAguaPesoMagro = 33;
        TMensagens mensagens;
        const TComposicao d = CalculaAgua(linha, mensagens);
        EXPECT_EQ(d.PercAguaPesoTotal, c.total) << c.metodo << " " << c.peso.value_or(-1);
        EXPECT_EQ(d.PercAguaPesoMagro, c.percMagro) << c.metodo << " " << c.magro.value_or(-1);
        EXPECT_EQ(mensagens, c.mensagens);
    }
}

// --- projection ------------------------------------------------------------------------------

TEST(CalculoComposicao, TargetFollowsTheIdealWeight)
{
    // Factor 1.2 and no target fat %: (1.2 - 1) x 100 / 1.2 = 16.666...
    const TAlvo a = AjustaAlvoPeloPesoIdeal({}, 72.0, 1.2f, AlterarPercGordura);
    Perto(a.PesoCorporal, 72, "body");
    Perto(a.PercGordura, (double(1.2f) - 1) * 100 / double(1.2f), "fat %");
    Perto(a.PesoGordo, 72 * *a.PercGordura * 0.01, "fat");
    Perto(a.PesoMagro, 72 - *a.PesoGordo, "lean");

    // Mode 0 with a target: the lean weight stays and the fat % follows the new body weight.
    const TAlvo b = AjustaAlvoPeloPesoIdeal({80.0, 16.0, 64.0, 20.0}, 70.0, 1.2f, AlterarPercGordura);
    Perto(b.PercGordura, (1 - 64.0 / 70) * 100, "fat % mode 0");
    Perto(b.PesoMagro, 64, "lean mode 0");
    // Mode 1: the fat % stays.
    const TAlvo c = AjustaAlvoPeloPesoIdeal({80.0, 16.0, 64.0, 20.0}, 70.0, 1.2f, AlterarPesoCorporal);
    Perto(c.PercGordura, 20, "fat % mode 1");
    Perto(c.PesoMagro, 56, "lean mode 1");
    // No factor and no target fat %: nothing to keep.
    const TAlvo d = AjustaAlvoPeloPesoIdeal({}, 70.0, 0.0f, AlterarPercGordura);
    EXPECT_FALSE(d.PercGordura.has_value());
    Perto(d.PesoMagro, 70, "lean without fat %");
}

TEST(CalculoComposicao, ChangedTargets)
{
    const TAlvo inicial{80.0, 16.0, 64.0, 20.0};
    // Body weight, mode 0: lean stays, the fat % follows.
    TPassoAlvo r = AlvoPesoCorporalAlterado({75.0, 16.0, 64.0, 20.0}, AlterarPercGordura);
    ASSERT_FALSE(r.Falhou);
    EXPECT_TRUE(r.AjustaPesoIdeal);
    Perto(r.Alvo.PercGordura, (1 - 64.0 / 75) * 100, "fat %");
    Perto(r.Alvo.PesoMagro, 64, "lean");
    // Body weight, mode 1: the fat % stays, the lean follows.
    r = AlvoPesoCorporalAlterado({75.0, 16.0, 64.0, 20.0}, AlterarPesoCorporal);
    Perto(r.Alvo.PercGordura, 20, "fat % mode 1");
    Perto(r.Alvo.PesoMagro, 60, "lean mode 1");
    // A body weight of 0 in mode 0 cannot give a fat %: refused, nothing changed.
    r = AlvoPesoCorporalAlterado({0.0, 16.0, 64.0, 20.0}, AlterarPercGordura);
    EXPECT_TRUE(r.Falhou);
    EXPECT_FALSE(r.AjustaPesoIdeal);
    EXPECT_EQ(r.Alvo, (TAlvo{0.0, 16.0, 64.0, 20.0}));

    // Fat %, mode 1: lean stays, the body weight follows and the ideal weight with it.
    r = AlvoPercGorduraAlterado({80.0, 16.0, 64.0, 36.0}, AlterarPesoCorporal);
    ASSERT_FALSE(r.Falhou);
    EXPECT_TRUE(r.AjustaPesoIdeal);
    Perto(r.Alvo.PesoCorporal, 100, "body");
    Perto(r.Alvo.PesoMagro, 64, "lean");
    // Fat %, mode 0: the body weight stays.
    r = AlvoPercGorduraAlterado({80.0, 16.0, 64.0, 25.0}, AlterarPercGordura);
    EXPECT_FALSE(r.AjustaPesoIdeal);
    Perto(r.Alvo.PesoGordo, 20, "fat");
    // 100 % fat keeps no lean weight in mode 1: refused.
    r = AlvoPercGorduraAlterado({80.0, 16.0, 64.0, 100.0}, AlterarPesoCorporal);
    EXPECT_TRUE(r.Falhou);
    EXPECT_EQ(r.Alvo.PesoCorporal, Valor(80.0));
    // No target body weight: nothing follows.
    r = AlvoPercGorduraAlterado({Valor(), 16.0, 64.0, 30.0}, AlterarPesoCorporal);
    EXPECT_EQ(r.Alvo, (TAlvo{Valor(), 16.0, 64.0, 30.0}));

    // Lean difference, mode 0: lean = current + d, the fat follows within the body weight.
    r = DiferencaPesoMagroAlterada(inicial, 60.0, 8.0, AlterarPercGordura);
    ASSERT_FALSE(r.Falhou);
    Perto(r.Alvo.PesoMagro, 68, "lean");
    Perto(r.Alvo.PesoGordo, 12, "fat");
    Perto(r.Alvo.PercGordura, 15, "fat %");
    // Mode 1: the body weight keeps the fat %.
    r = DiferencaPesoMagroAlterada(inicial, 60.0, 4.0, AlterarPesoCorporal);
    EXPECT_TRUE(r.AjustaPesoIdeal);
    Perto(r.Alvo.PesoCorporal, 80, "body mode 1");
    // With a body weight of 0 the lean weight written stands, the rest is refused.
    r = DiferencaPesoMagroAlterada({0.0, 0.0, 0.0, 20.0}, 60.0, 4.0, AlterarPercGordura);
    EXPECT_TRUE(r.Falhou);
    EXPECT_EQ(r.Alvo, (TAlvo{0.0, 0.0, 64.0, 20.0}));

    const std::array<double, 4> d = DiferencasProjecao(Linha(), inicial);
    EXPECT_EQ(d, (std::array<double, 4>{0, 16, 64, 20}));
}

} // namespace
