// Formula evaluations per second: a three-skinfold body-density equation whose parameters
// come through OnGetVar, as the body-composition module evaluates it.
#include "Parser.h"

#include <QHash>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

// With the table's values (sums of 37, age 30) this evaluates to about 9.8.
const QString SkinfoldFormula = QStringLiteral(
    "495/(1.0970-0.00046971*(lVAR1l+lVAR2l+lVAR3l)+0.00000056*(lVAR1l+lVAR2l+lVAR3l)^2"
    "-0.00012828*lIDADEl)-450");

void ParseSkinfoldFormula(benchmark::State& State)
{
    const QHash<QString, double> Parameters = {
        {QStringLiteral("lVAR1l"), 10.0},
        {QStringLiteral("lVAR2l"), 12.0},
        {QStringLiteral("lVAR3l"), 15.0},
        {QStringLiteral("lIDADEl"), 30.0},
    };
    TMathParser Parser;
    // Names missing from the table leave Value and Found as the parser passed them in.
    Parser.OnGetVar = [&Parameters](TMathParser*, const QString& Name, double& Value, bool& Found) {
        const auto It = Parameters.constFind(Name);
        if (It != Parameters.cend()) {
            Value = *It;
            Found = true;
        }
    };
    // The string is set once, so the loop times only Parse calls on it.
    Parser.setParseString(SkinfoldFormula);

    for (auto _ : State) {
        Parser.Parse();
        benchmark::DoNotOptimize(Parser.ResultValue);
    }
    // Only the last evaluation's outcome is checked, after timing, so the check adds nothing to
    // the measured loop.
    if (Parser.ParseFailed)
        State.SkipWithError("the formula failed to evaluate");
    // One item per iteration makes the reported rate evaluations per second.
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(ParseSkinfoldFormula);

// The same shape with numbers only, to show what the variable callback costs.
void ParseConstantFormula(benchmark::State& State)
{
    TMathParser Parser;
    // The skinfold formula with the same values written in, so the two results should match.
    Parser.setParseString(QStringLiteral(
        "495/(1.0970-0.00046971*(10+12+15)+0.00000056*(10+12+15)^2-0.00012828*30)-450"));
    for (auto _ : State) {
        Parser.Parse();
        benchmark::DoNotOptimize(Parser.ResultValue);
    }
    if (Parser.ParseFailed)
        State.SkipWithError("the formula failed to evaluate");
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(ParseConstantFormula);

} // namespace

BENCHMARK_MAIN();
