// A full body-composition recalculation with every installed formula (each fat-percentage formula
// with the bone formula and each residual formula, in the four-part model), through the
// evaluator and the calculation unit, beside the same arithmetic written in plain C++.
#include "CalculoComposicao.h"
#include "InstallData.h"
#include "LadoALado.h"
#include "Parser.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Composicao;

namespace {

// The measures of one evaluation, by parameter code (mm, and cm for the diameters).
const QHash<QString, double> kMedidas = {
    {QStringLiteral("lVAR101l"), 12}, {QStringLiteral("lVAR102l"), 14}, {QStringLiteral("lVAR103l"), 16},
    {QStringLiteral("lVAR104l"), 22}, {QStringLiteral("lVAR105l"), 18}, {QStringLiteral("lVAR106l"), 6},
    {QStringLiteral("lVAR107l"), 5.8}, {QStringLiteral("lVAR18l"), 11}, {QStringLiteral("lVAR15l"), 15},
    {QStringLiteral("lVAR55l"), 9.6},
};

// Installed formulas sorted by kind, each list in install order.
struct Formulas
{
    QList<std::pair<QString, QString>> gordura, osseo, residual; // name, expression
};

// Reads only the FormulasG.DB install rows; Tipo 0 goes to fat, 1 to bone, anything else to
// residual, and a row without Tipo reads as 0 and lands in fat.
Formulas Instaladas()
{
    Formulas f;
    for (const TInstallRows& t : KelvanoInstallRows()) {
        if (t.TableName != QLatin1String("FormulasG.DB"))
            continue;
        for (const QVariantMap& r : t.Rows) {
            const std::pair<QString, QString> par{r.value(QStringLiteral("Nome")).toString(), r.value(QStringLiteral("Expressao")).toString()};
            switch (r.value(QStringLiteral("Tipo")).toInt()) {
            case 0: f.gordura << par; break;
            case 1: f.osseo << par; break;
            default: f.residual << par; break;
            }
        }
    }
    return f;
}

// The one evaluation row both sides compute from: 34 years, 178 cm, 81.5 kg, skinfold method.
TComposicao Linha()
{
    TComposicao c;
    c.Idade = 34;
    c.Altura = 178;
    c.PesoCorporal = 81.5;
    c.Fracionamento = 1;
    c.MetodoUsado = kMetodoDobras;
    return c;
}

// A code missing from kMedidas yields 0, as QHash::value returns a default-built double.
double M(const char* codigo)
{
    return kMedidas.value(QString::fromLatin1(codigo));
}

// The installed formulas by hand, in the order they are installed.
double Siri(double densidade)
{
    // Example: density 1.06 gives 495 / 1.06 − 450 ≈ 16.98.
    return 495 / densidade - 450;
}
// Density is quadratic in the skinfold sum and falls with age, then goes through Siri.
double Quadratica(double a, double b, double c, double d, double soma, double idade)
{
    return Siri(a - b * soma + c * soma * soma - d * idade);
}

// The installed fat formulas, told apart by name before the timing starts.
enum class Equacao { JP3Homens, JP7Homens, JPW3Mulheres, JPW7Mulheres, DurninHomens, DurninMulheres, Faulkner };

// Matched by name prefix in this order; a name matching none of them falls to the last case, and
// the Durnin pair is split by "(homens)" in the name.
Equacao EquacaoDe(const QString& nome)
{
    if (nome.startsWith(QLatin1String("Jackson e Pollock 3")))
        return Equacao::JP3Homens;
    if (nome.startsWith(QLatin1String("Jackson e Pollock 7")))
        return Equacao::JP7Homens;
    if (nome.startsWith(QLatin1String("Jackson-Pollock-Ward 3")))
        return Equacao::JPW3Mulheres;
    if (nome.startsWith(QLatin1String("Jackson-Pollock-Ward 7")))
        return Equacao::JPW7Mulheres;
    if (nome.startsWith(QLatin1String("Durnin")))
        return nome.contains(QLatin1String("(homens)")) ? Equacao::DurninHomens : Equacao::DurninMulheres;
    return Equacao::Faulkner;
}

struct Dobras
{
    double peitoral = M("lVAR101l"), axilar = M("lVAR102l"), suprailiaca = M("lVAR103l"), abdominal = M("lVAR104l"),
           coxa = M("lVAR105l"), bicipital = M("lVAR106l"), triceps = M("lVAR18l"), subescapular = M("lVAR15l"),
           punho = M("lVAR107l"), femur = M("lVAR55l");
};

double GorduraDireta(Equacao e, const Dobras& d, double idade)
{
    const double sete = d.peitoral + d.axilar + d.triceps + d.subescapular + d.abdominal + d.suprailiaca + d.coxa;
    const double durnin = d.bicipital + d.triceps + d.subescapular + d.suprailiaca;
    switch (e) {
    // Example: 12 + 22 + 18 = 52 mm and age 34 give a density of about 1.06197, so about 16.12 %
    // fat.
    case Equacao::JP3Homens: return Quadratica(1.10938, 0.0008267, 0.0000016, 0.0002574, d.peitoral + d.abdominal + d.coxa, idade);
    case Equacao::JP7Homens: return Quadratica(1.112, 0.00043499, 0.00000055, 0.00028826, sete, idade);
    case Equacao::JPW3Mulheres: return Quadratica(1.0994921, 0.0009929, 0.0000023, 0.0001392, d.triceps + d.suprailiaca + d.coxa, idade);
    case Equacao::JPW7Mulheres: return Quadratica(1.097, 0.00046971, 0.00000056, 0.00012828, sete, idade);
    case Equacao::DurninHomens: return Siri(1.1765 - 0.0744 * std::log10(durnin));
    case Equacao::DurninMulheres: return Siri(1.1567 - 0.0717 * std::log10(durnin));
    case Equacao::Faulkner: break;
    }
    // Example: 11 + 15 + 16 + 22 = 64 mm gives 0.153 × 64 + 5.783 = 15.575 %.
    return 0.153 * (d.triceps + d.subescapular + d.suprailiaca + d.abdominal) + 5.783;
}

void RecalculoCompleto(benchmark::State& state)
{
    const Formulas f = Instaladas();
    // Stops here when any list is empty, because both sides need at least one of each and the
    // program side reads f.osseo[0].
    if (f.gordura.isEmpty() || f.osseo.isEmpty() || f.residual.isEmpty()) {
        state.SkipWithError("no installed formulas");
        return;
    }
    TMedias medias;
    for (auto i = kMedidas.cbegin(); i != kMedidas.cend(); ++i)
        medias.insert(i.key(), i.value());
    const TComposicao linha = Linha();
    const float fator = 1.18f;
    TMathParser avaliador;
    const Dobras dobras;
    // The formula kinds are picked out from their names before the loop, so the plain side's
    // timing includes no string matching.
    std::vector<Equacao> equacoes;
    for (const auto& g : f.gordura)
        equacoes.push_back(EquacaoDe(g.first));
    std::vector<double> fracaoResidual;
    for (const auto& r : f.residual)
        fracaoResidual.push_back(r.first.contains(QLatin1String("(homens)")) ? 0.241 : 0.209);
    LadoALado lado(state, "program_over_plain", benchmark::kMicrosecond);
    double somaPrograma = 0, somaDireta = 0;
    for (auto _ : state) {
        // Reset on each pass, so after the loop both sums hold a single pass's totals for the
        // check below.
        somaPrograma = somaDireta = 0;
        lado.run(
            [&] {
                for (const auto& g : f.gordura)
                    for (const auto& r : f.residual) {
                        const TResultado res = CalculaComposicao(avaliador, linha, {g.second, f.osseo[0].second, r.second}, medias, fator);
                        // A failed calculation adds −1e9, which makes the comparison after the
                        // loop fail.
                        somaPrograma += res.Ok ? *res.Linha.PesoMuscular + *res.Linha.PesoIdeal : -1e9;
                    }
            },
            [&] {
                const double peso = *linha.PesoCorporal, altura = *linha.Altura;
                for (const Equacao e : equacoes)
                    for (const double fracao : fracaoResidual) {
                        const double gordura = GorduraDireta(e, dobras, linha.Idade);
                        const double gordo = gordura * peso * 0.01, magro = peso - gordo;
                        const double ideal = magro * double(fator);
                        // Example: 1.78² × 0.058 × 0.096 × 400 ≈ 7.057, and 3.02 × 7.057^0.712 ≈
                        // 12.1 kg of bone.
                        const double osseo =
                            3.02 * std::pow((altura / 100) * (altura / 100) * (dobras.punho / 100) * (dobras.femur / 100) * 400, 0.712);
                        const double residual = peso * fracao;
                        // Muscle is the weight left after bone, residual and fat mass, plus the
                        // ideal weight, mirroring PesoMuscular + PesoIdeal on the program side;
                        // for example, 16.12 % fat with the 0.241 fraction gives about 36.6 +
                        // 80.7.
                        somaDireta += (peso - osseo - residual - gordo) + ideal;
                    }
            });
        benchmark::DoNotOptimize(somaPrograma);
        benchmark::DoNotOptimize(somaDireta);
    }
    // Relative tolerance of one part per million of the plain sum.
    lado.check(std::fabs(somaPrograma - somaDireta) < 1e-6 * std::fabs(somaDireta), "the two sides computed different compositions");
    // One composition for each pair of a fat formula and a residual formula.
    state.counters["compositions"] = double(f.gordura.size() * f.residual.size());
}
BENCHMARK(RecalculoCompleto)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
