/*
 * Turns exercise-test readings into VO2 and related figures. Stage times, treadmill or bike
 * settings and the person's data go through a formula that SelecionarFormulaVO2 picks and
 * CalcularVO2Formula runs; field and bench tests go through CalcularVO2TesteCampo. Results are
 * then set against a predicted VO2, a fitness-score table, energy rows picked by a respiratory
 * quotient built from heart rates, heart-rate zones and norm tables. The norm tables are grids of
 * interval texts per age band, rebuilt on each call and classified by parsing their cells. Apart
 * from the data module's dictionary in word comparisons and the age taken from a birth date, the
 * functions hold no state, so calls need no order.
 */
#include "CalculosVO2.h"

#include "DataModuleKelvanu.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>


namespace vo2 {

namespace {

constexpr double kMphParaKmh = 1.609344;

double KmPorHora(double v, bool emMph)
{
    return emMph ? v * kMphParaKmh : v;
}

// Used to turn NaN or infinite results into 0 or into no value, so they are not passed on.
bool Finito(double v)
{
    return std::isfinite(v);
}

} // namespace

// --- the evaluated person --------------------------------------------------------------------

bool MesmaPalavra(const QString& guardada, const QString& portugues)
{
    // A stored word matches when, trimmed, it equals the Portuguese word ignoring case, or the
    // text the data module's dictionary gives for that word through Translate. The dictionary
    // check runs only when both the data module and its dictionary exist.
    const QString p = guardada.trimmed();
    if (p.compare(portugues, Qt::CaseInsensitive) == 0)
        return true;
    if (pDataModule && pDataModule->pIvDictionary)
        return p.compare(pDataModule->pIvDictionary->Translate(portugues, 1), Qt::CaseInsensitive) == 0;
    return false;
}

int SexoDe(const QString& sexo)
{
    const QString s = sexo.trimmed();
    // Only an exact "Masculino" or "Male" (trimmed, case counts) gives 1; anything else, empty
    // text included, gives 0, which the formulas treat as the non-male branch.
    return s == QLatin1String("Masculino") || s == QLatin1String("Male") ? 1 : 0;
}

int CondicionamentoDe(const QString& individuo)
{
    const QString s = individuo.trimmed();
    // Unknown text falls into class 2, so "ativo" in lower case gives 2, not 1.
    if (s == QStringLiteral("Sedentário") || s == QLatin1String("Sedentary"))
        return 0;
    if (s == QLatin1String("Ativo") || s == QLatin1String("Active"))
        return 1;
    return 2;
}

int IdadeDoAvaliado(const QVariant& idadeGuardada, const QDate& nascimento)
{
    // A stored age wins even when it is 0; only a missing or null value falls back to the birth
    // date, and with neither the age is 0.
    if (idadeGuardada.isValid() && !idadeGuardada.isNull())
        return idadeGuardada.toInt();
    return nascimento.isValid() ? CalculaIdade(nascimento) : 0;
}

// --- times -----------------------------------------------------------------------------------

std::optional<int> SegundosDe(const QString& tempo)
{
    // Up to three digits of minutes and one or two of seconds, with spaces allowed around each
    // part. Seconds are not capped at 59: "1:75" gives 135, "2:30" gives 150. A masked empty input
    // such as "  :  " gives no value.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,3})\\s*:\\s*(\\d{1,2})\\s*$"));
    const auto m = forma.match(tempo);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt() * 60 + m.captured(2).toInt();
}

std::optional<float> MinutosDe(const QString& tempo)
{
    // Same pattern, returned as fractional minutes for the stage formulas: "2:30" gives 2.5.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,3})\\s*:\\s*(\\d{1,2})\\s*$"));
    const auto m = forma.match(tempo);
    if (!m.hasMatch())
        return std::nullopt;
    return float(m.captured(1).toInt()) + float(m.captured(2).toInt()) / 60.0f;
}

// --- formulas --------------------------------------------------------------------------------

QStringList RotulosDasFormulas()
{
    // The labels are only marked for translation in the "Kelvano" context; they are returned in
    // Portuguese.
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Bruce - Esteira - Masculino - Sedentário")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Bruce - Esteira - Masculino - Outros")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Bruce - Esteira - Feminino")),                QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Balke - Esteira")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Astrand Submáximo - Bicicleta")),             QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Lea e Febiger - Bicicleta")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "ACSM - Esteira")),                            QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "ACSM - Bicicleta"))};
}

double CalcularVO2BruceMascSedentario(float t)
{
    // t is the stage time in minutes: 10 gives 3.29 x 10 + 4.07 = 36.97.
    return 3.29 * t + 4.07;
}

double CalcularVO2BruceMascOutros(float t)
{
    return 3.78 * t + 0.19;
}

double CalcularVO2BruceFeminino(float t)
{
    return 3.36 * t + 1.06;
}

double CalcularVO2Balke(double v, double G, bool emMph)
{
    // Speed becomes metres per minute (6 km/h gives 100) and G is a grade in percent: at 5 % the
    // result is (0.05 + 0.073) x 100 x 1.8 = 22.14.
    const double S = KmPorHora(v, emMph) * 1000.0 / 60.0;
    return (G * 0.01 + 0.073) * S * 1.8;
}

std::optional<double> CalcularVO2Astrand(const QVector<float>& tempos, const QVector<int>& fcs, const QVector<float>& potencias,
                                         int i, int sexo, int idade, double peso)
{
    // No weight gives no value, but a missing stage or a stage without heart rate gives 0, so
    // callers can tell the two cases apart.
    if (peso <= 0)
        return std::nullopt;
    if (i < 0 || i >= tempos.size() || i >= fcs.size() || i >= potencias.size() || fcs[i] < 0)
        return 0.0;
    // The chosen stage's heart rate is averaged with earlier consecutive readings at the same
    // power; the walk back stops at the first change of power, a -1 reading or a time outside the
    // window.
    const float W = potencias[i];
    double soma = fcs[i];
    int n = 1;
    // Stage times come from "mm:ss": compared in whole seconds, so that the rounding of the
    // minutes never moves a stage ending exactly two minutes before out of the window.
    const auto segundos = [](float minutos) { return std::lround(double(minutos) * 60); };
    // A stage at 6:00 (360 s) gives a limit of 240 s: readings at 5:00 and 4:00 count, one at 3:59
    // ends the walk.
    const long limite = segundos(tempos[i]) - 120;
    for (int j = i - 1; j >= 0; --j) {
        if (potencias[j] != W || fcs[j] == -1 || segundos(tempos[j]) < limite)
            break;
        soma += fcs[j];
        ++n;
    }
    const double fc = soma / n;
    // The average heart rate less 61 for men or 72 otherwise; an average equal to that constant
    // gives 0 rather than a division by zero. Man, 100 W, average 141, age 30, 70 kg: divisor 80,
    // litres 1.529 x 134 / 80 ≈ 2.561, times 0.942, times 1000 / 70 ≈ 34.47.
    const double divisor = sexo == 1 ? fc - 61 : fc - 72;
    if (divisor == 0)
        return 0.0;
    const double litros = sexo == 1 ? (0.014 * W + 0.129) * 134 / divisor : (0.014 * W + 0.129) * 126 / divisor;
    const double r = litros * (1.212 - 0.009 * idade) * 1000 / peso;
    // An average below the subtracted constant makes the result negative; that, like a non-finite
    // result, becomes 0.
    return r < 0 || !Finito(r) ? 0.0 : r;
}

std::optional<double> CalcularVO2LeaFebiger(float W, double peso)
{
    if (peso <= 0)
        return std::nullopt;
    // Computed in float, then divided by the weight: 100 W and 70 kg give 1500 / 70 ≈ 21.43.
    return (12.0f * W + 300.0f) / peso;
}

double CalcularVO2ACSMEsteira(double v, double G, bool emMph, bool suporteDasMaos)
{
    // 16.67 x km/h is roughly metres per minute. At 6 km/h and 0 % grade, S = 100.02 and vo2 =
    // 23.504; without hand support 23.504 x 0.869 + 0.07 ≈ 20.49, with it 23.504 x 0.694 + 3.33 ≈
    // 19.64. The float cast leaves single precision in the result.
    const double S = 16.67 * KmPorHora(v, emMph);
    const double vo2 = 0.2 * S + S * G * 0.01 * 1.8 * 0.5 + 3.5;
    return float(suporteDasMaos ? vo2 * 0.694 + 3.33 : vo2 * 0.869 + 0.07);
}

double FatorIdadeACSMBicicleta(int idade)
{
    // Each bound is an inclusive upper age: 29 gives 1.0 and 30 gives 0.95. Every age past 64
    // gives 0.65, and negative ages fall in the first group.
    if (idade <= 19)
        return 1.1;
    if (idade <= 24)
        return 1.05;
    if (idade <= 29)
        return 1.0;
    if (idade <= 34)
        return 0.95;
    if (idade <= 39)
        return 0.87;
    if (idade <= 44)
        return 0.88;
    if (idade <= 49)
        return 0.78;
    if (idade <= 59)
        return 0.75;
    if (idade <= 64)
        return 0.68;
    return 0.65;
}

std::optional<double> CalcularVO2ACSMBicicleta(float W, int idade, double peso)
{
    if (peso <= 0)
        return std::nullopt;
    // 100 W, age 40 (factor 0.88), 70 kg: 1500 x 0.88 / 70 ≈ 18.86.
    return (12.0 * W + 300.0) * FatorIdadeACSMBicicleta(idade) / peso;
}

int SelecionarFormulaVO2(const QVariant& formulaVO2, const QString& ergometro, const QString& nomeProtocolo,
                         const QString& tipoProtocolo, int sexo, int condicionamento)
{
    // A formula already stored for the test wins over every rule below; only a missing or null
    // value lets the ergometer and protocol choose.
    if (formulaVO2.isValid() && !formulaVO2.isNull())
        return formulaVO2.toInt();
    if (MesmaPalavra(ergometro, QStringLiteral("Esteira"))) {
        // On the treadmill "Bruce" must match exactly (case counts) to choose among the three
        // Bruce formulas by sex and conditioning; otherwise any name containing "ACSM" picks the
        // ACSM treadmill formula and every other name picks Balke.
        if (nomeProtocolo == QLatin1String("Bruce"))
            return sexo == 1 ? (condicionamento == 0 ? fvBruceMascSedentario : fvBruceMascOutros) : fvBruceFeminino;
        return nomeProtocolo.contains(QLatin1String("ACSM")) ? fvACSMEsteira : fvBalke;
    }
    // Any ergometer other than the treadmill is handled as a bike: a submaximal protocol whose
    // name contains "Astrand" picks Astrand, otherwise ACSM or Lea and Febiger by name.
    if (MesmaPalavra(tipoProtocolo, QStringLiteral("Submáximo")) && nomeProtocolo.contains(QLatin1String("Astrand")))
        return fvAstrand;
    return nomeProtocolo.contains(QLatin1String("ACSM")) ? fvACSMBicicleta : fvLeaFebiger;
}

std::optional<double> CalcularVO2Formula(int codigo, const TEstagio& e, const TPessoa& p)
{
    // An index outside the stage times makes t and W -1, which the time- and power-based formulas
    // turn into 0; Balke and ACSM treadmill ignore the index. An unknown code gives 0. Only
    // Astrand, Lea and Febiger and ACSM bike can give no value, when the weight is not positive.
    const int i = e.Indice;
    const bool temEstagio = i >= 0 && i < e.Tempos.size();
    const float t = temEstagio ? e.Tempos[i] : -1.0f;
    const float W = temEstagio && i < e.Potencias.size() ? e.Potencias[i] : -1.0f;
    switch (codigo) {
    case fvBruceMascSedentario:
        return t < 0 ? 0.0 : CalcularVO2BruceMascSedentario(t);
    case fvBruceMascOutros:
        return t < 0 ? 0.0 : CalcularVO2BruceMascOutros(t);
    case fvBruceFeminino:
        return t < 0 ? 0.0 : CalcularVO2BruceFeminino(t);
    case fvBalke:
        return CalcularVO2Balke(e.Velocidade, e.Elevacao, e.VelocidadeEmMph);
    case fvAstrand:
        return CalcularVO2Astrand(e.Tempos, e.FCs, e.Potencias, i, p.Sexo, p.Idade, p.Peso);
    case fvLeaFebiger:
        return W < 0 ? std::optional<double>(0.0) : CalcularVO2LeaFebiger(W, p.Peso);
    case fvACSMEsteira:
        return CalcularVO2ACSMEsteira(e.Velocidade, e.Elevacao, e.VelocidadeEmMph, e.SuporteDasMaos);
    case fvACSMBicicleta:
        return W < 0 ? std::optional<double>(0.0) : CalcularVO2ACSMBicicleta(W, p.Idade, p.Peso);
    default:
        return 0.0;
    }
}

// --- power -----------------------------------------------------------------------------------

float CalcularPotenciaEsteira(double grau, double velocidade, double peso, bool emMph)
{
    // At kGrauBicicleta the grade marks a bike, and the speed argument already holds the power,
    // returned as it is.
    if (grau == kGrauBicicleta)
        return float(velocidade);
    // Speed in m/s (10 km/h is 2.778) and the grade in percent scaled by 0.45 into degrees (10 %
    // is 4.5°). For 70 kg at 10 km/h and 0 % only the second term is left: 0.5 x 70 x 7.716 ≈ 270.
    const float v = float(KmPorHora(velocidade, emMph) / 3.6);
    const float angulo = float(grau * 45 * 0.01);
    const double rad = angulo * M_PI / 180.0;
    return float(peso * 9.807 * std::sin(rad) * v + 0.5 * peso * double(v) * double(v));
}

// --- field and bench tests -------------------------------------------------------------------

QString RotuloDoTeste(int tipo)
{
    // Test types 2 to 10 map in order onto these nine labels: type 2 is the first, type 10 the
    // last.
    static const QStringList rotulos = {
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - Cooper 12 minutos")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - Balker 15 minutos")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - 1000 metros")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - 2400 metros")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - 3 quilômetros")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - 1609 metros")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em pista - 3200 metros")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em banco - Katch e McArdle")),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "VO2 obtido pelo teste em banco - Nagle")),
    };
    return tipo >= 2 && tipo <= 10 ? rotulos[tipo - 2] : QString();
}

bool EntradasCompletas(int tipo, bool temDistancia, const QString& tempoPista, bool temFC, bool temAltura)
{
    // An untouched masked time ("  :", "  :  ") holds no digit.
    const bool temTempo = std::any_of(tempoPista.cbegin(), tempoPista.cend(), [](QChar c) { return c.isDigit(); });
    // The inputs each type needs are the ones CalcularVO2TesteCampo reads for it: types 2 and 3
    // the distance, 4, 5, 6 and 8 the time, 7 time and heart rate, 9 only the heart rate, 10 the
    // bench height.
    switch (tipo) {
    case 2:
    case 3:
        return temDistancia;
    case 4:
    case 5:
    case 6:
    case 8:
        return temTempo;
    case 7:
        return temTempo && temFC;
    case 9:
        return temFC;
    case 10:
        return temAltura;
    default:
        return false;
    }
}

int IntervaloMetronomo(int tipo, int sexo)
{
    // Type 9 gives 625 for men and 681 otherwise, type 10 gives 500, and every other type 0.
    if (tipo == 9)
        return sexo == 1 ? 625 : 681;
    return tipo == 10 ? 500 : 0;
}

int SegundosDoCronometro(const QString& texto)
{
    // Split at the last colon: minutes before it, at most two characters after it as seconds.
    // Missing or unreadable minutes count as 3 and unreadable seconds as 0: "02:45" gives 165, "
    // :  " gives 180, "45" gives 225, and "-5:00" is floored to 0.
    const int dois = int(texto.lastIndexOf(QLatin1Char(':')));
    bool ok = false;
    int minutos = texto.left(std::max(dois, 0)).trimmed().toInt(&ok);
    if (!ok || dois < 0)
        minutos = 3;
    int segundos = texto.mid(dois + 1, 2).trimmed().toInt(&ok);
    if (!ok)
        segundos = 0;
    return std::max(0, 60 * minutos + segundos);
}

QString TextoDoCronometro(int segundos)
{
    // A negative count shows 00:00; minutes are padded to two digits but not capped, so 3725 s
    // reads "62:05".
    segundos = std::max(0, segundos);
    return QStringLiteral("%1:%2").arg(segundos / 60, 2, 10, QLatin1Char('0')).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> CalcularVO2TesteCampo(int tipo, const TTesteCampo& t, const TPessoa& p)
{
    // T is in seconds, as type 6 shows by turning 3 km over T into km/h. Type 2 with 2800 gives
    // (2800 - 504) / 45 ≈ 51.02; type 3 with 3000 gives (200 - 133) x 0.178 + 33 ≈ 44.93; type 4
    // with 300 gives 352.17 x 0.1479 ≈ 52.08.
    const double d = t.DistanciaPista;
    const double T = t.TempoPista;
    const double fc = t.FC;
    switch (tipo) {
    case 2:
        return (d - 504) / 45;
    case 3:
        return (d / 15 - 133) * 0.178 + 33;
    case 4:
        return (652.17 - T) * 0.14788524105294293;
    case 5:
        // 1.5 mile run: 483 / min + 3.5 as the seconds of 2400 m give it.
        return T == 0 ? 0.0 : 28800 / T + 3.5;
    case 6: {
        // A time of 0, the masked empty input, gives 0 instead of a division; 900 s gives V = 12
        // and 0.35 x 144 + 7.4 = 57.8.
        if (T == 0)
            return 0.0;
        const double V = 3 / (T / 3600);
        return 0.35 * V * V + 7.4;
    }
    case 7:
        if (T == 0)
            return 0.0;
        if (p.Peso <= 0)
            return std::nullopt;
        // Rockport one-mile walk, l/min, scaled to the body mass.
        return (6.9652 + 0.0091 * 2.205 * p.Peso - 0.0257 * p.Idade + 0.5955 * p.Sexo - 0.224 * T / 60 - 0.0115 * fc) * 1000 /
               p.Peso;
    case 8:
        // A zero time still gives 0 here, although this formula would not divide by it.
        if (T == 0)
            return 0.0;
        return 114.496 - 0.04689 * T - 0.37817 * p.Idade - 0.15406 * p.Peso;
    case 9:
        // Heart rate 150 gives 111.33 - 63 = 48.33 for a man and 65.81 - 27.705 ≈ 38.11 otherwise.
        return p.Sexo == 1 ? 111.33 - 0.42 * fc : 65.81 - 0.1847 * fc;
    case 10:
        // Only the bench height counts: 40 gives 0.875 x 40 + 7 = 42.
        return 0.875 * t.AlturaBanco + 7;
    default:
        return 0.0;
    }
}

// --- predicted values ------------------------------------------------------------------------

double CalcularVO2Previsto(int sexo, int condicionamento, int idade)
{
    // Conditioning 0 takes the first line and any other value the second: an active man of 40 gets
    // 69.7 - 24.568 ≈ 45.13.
    if (sexo == 1)
        return condicionamento == 0 ? 57.8 - 0.445 * idade : 69.7 - 0.6142 * idade;
    return condicionamento == 0 ? 41.2 - 0.343 * idade : 44.4 - 0.343 * idade;
}

std::optional<double> CalcularFAI(double previsto, double obtido)
{
    // A zero prediction gives no value rather than a division. The result is the shortfall in
    // percent, positive below the prediction: predicted 40 and obtained 30 give 25.
    if (previsto == 0)
        return std::nullopt;
    const double r = (previsto - obtido) * 100 / previsto;
    return Finito(r) ? std::optional<double>(r) : std::nullopt;
}

int FCMaxPrevista(int idade)
{
    return 220 - idade;
}

int FCSubMaxima(int fcMaxPrevista)
{
    // Rounds half up through trunc: 190 x 0.85 = 161.5 gives 162.
    return int(std::trunc(fcMaxPrevista * 0.85 + 0.5));
}

// --- fitness score ---------------------------------------------------------------------------

QStringList NomesFitnessScore()
{
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "RUIM")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "BAIXO")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "MÉDIO")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "BOM")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "EXCELENTE"))};
}

std::optional<int> ClassificarFitnessScore(const QVector<TLinhaFitnessScore>& tabela, int sexo, int idade, double vo2Pico)
{
    // The VO2 is truncated, so 45.9 counts as 45. The first row of the person's sex (a text
    // starting with M in any case counts as male) whose age and score are both above theirs
    // decides, so this relies on rows ordered by age and then score. A class outside 0..4 gives
    // -1; no matching row gives no value.
    const int vo2 = int(std::trunc(vo2Pico));
    for (const TLinhaFitnessScore& l : tabela) {
        const bool homem = l.Sexo.trimmed().startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
        if (homem != (sexo == 1))
            continue;
        if (l.Idade > idade && l.Score > vo2)
            return l.Classificacao >= 0 && l.Classificacao <= 4 ? l.Classificacao : -1;
    }
    return std::nullopt;
}

// --- energy ----------------------------------------------------------------------------------

int LinhaDaTabelaDeCalorias(const QVector<TLinhaCalorias>& tabela, double rq)
{
    if (tabela.isEmpty())
        return -1;
    // Quotients are computed in binary: 0.74 + 0.26 x 0.5 must find the row 0.87.
    constexpr double folga = 1e-9;
    // The first row whose RQ reaches the quotient wins, or the last row when the quotient is above
    // them all, so the rows are expected in ascending RQ.
    for (int k = 0; k < tabela.size(); ++k)
        if (tabela[k].RQ >= rq - folga)
            return k;
    return int(tabela.size()) - 1;
}

std::optional<double> QuocienteRespiratorio(const QVector<int>& fcs, int i, int indiceLimiar)
{
    if (indiceLimiar < 0 || i < 0 || i >= fcs.size() || indiceLimiar >= fcs.size() || fcs.isEmpty())
        return std::nullopt;
    if (fcs[i] == -1 || fcs[0] == -1 || fcs[indiceLimiar] == -1)
        return std::nullopt;
    // The quotient runs linearly from 0.74 at the first stage's heart rate to 1.0 at the threshold
    // stage's, clamped outside: first 80, threshold 160, current 120 gives r = 0.5 and 0.87. A
    // threshold rate equal to the first gives 0.74; any -1 among the three gives no value.
    const int base = fcs[indiceLimiar] - fcs[0];
    double r = base == 0 ? 0.0 : double(fcs[i] - fcs[0]) / base;
    r = std::clamp(r, 0.0, 1.0);
    return 0.74 + 0.26 * r;
}

std::optional<TGasto> CalcularGastoEnergetico(double litrosPorMinuto, const QVector<int>& fcs, int i, int indiceLimiar,
                                              const QVector<TLinhaCalorias>& tabela)
{
    const auto rq = QuocienteRespiratorio(fcs, i, indiceLimiar);
    // !(x > 0) also turns away NaN, which a plain x <= 0 would let through.
    if (!rq || !(litrosPorMinuto > 0) || !Finito(litrosPorMinuto))
        return std::nullopt;
    const int k = LinhaDaTabelaDeCalorias(tabela, *rq);
    if (k < 0)
        return std::nullopt;
    TGasto g;
    // A row with CalL 4.8 and PorcentagemCHO 50 at 2 l/min gives total 9.6, carbohydrate 4.8 (cut
    // to float), fat 4.8 and 50 % fat.
    g.CalTot = tabela[k].CalL * litrosPorMinuto;
    g.CalCarb = float(tabela[k].PorcentagemCHO * 0.01 * g.CalTot);
    g.CalGord = g.CalTot - g.CalCarb;
    g.PercGord = g.CalTot > 0 ? g.CalGord / g.CalTot * 100 : 0;
    return g;
}

// --- training zones --------------------------------------------------------------------------

bool ZonaTemBase(int metodo, int fcLimiar)
{
    // Methods 0 and 1 always have a base, method 2 only with a positive threshold heart rate, and
    // any other method never.
    return metodo == 0 || metodo == 1 || (metodo == 2 && fcLimiar > 0);
}

std::optional<int> CalcularFCZona(int metodo, int percentual, int idade, int sexo, int fcRepouso, int fcLimiar)
{
    if (!ZonaTemBase(metodo, fcLimiar))
        return std::nullopt;
    // Method 0: 70 % at age 40 gives 0.7 x 180 = 126. Method 1 adds the percent of the reserve
    // over the resting rate, from 220 for men or 226 otherwise: man, 40, resting 60 gives 60 + 0.7
    // x 120 = 144. Method 2 takes the percent of the threshold rate. All round half up.
    const double P = percentual * 0.01;
    switch (metodo) {
    case 0:
        return int(std::trunc(P * (220 - idade) + 0.5));
    case 1: {
        const int K = sexo == 1 ? 220 : 226;
        return int(std::trunc(fcRepouso + P * (K - idade - fcRepouso) + 0.5));
    }
    default:
        return int(std::trunc(fcLimiar * P + 0.5));
    }
}

QVector<TZona> ZonasPadraoDeFabrica()
{
    // Each zone is a name with a lower and an upper percent; neighbouring zones share their bound.
    return {{QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Atividade Moderada")), 50, 60},
            {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Controle de Peso")), 60, 70},
            {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Aeróbia")), 70, 80},
            {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Limiar Anaeróbio")), 80, 90},
            {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Esforço Máximo")), 90, 100}};
}

// --- classification tables -------------------------------------------------------------------

namespace {

QVector<QStringList> Linhas(std::initializer_list<const char*> celulas, int colunas)
{
    // Cells are grouped row by row, colunas to a row; a trailing row with fewer cells is dropped.
    QVector<QStringList> r;
    QStringList linha;
    for (const char* c : celulas) {
        linha << QString::fromLatin1(c);
        if (linha.size() == colunas) {
            r << linha;
            linha.clear();
        }
    }
    return r;
}

QStringList ClassesCooper()
{
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Muito Ruim")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Ruim")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Regular")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Boa")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Excelente")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Superior"))};
}
QStringList ClassesAHA()
{
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Muito Fraca")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Fraca")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Regular")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Boa")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Excelente"))};
}
QStringList ClassesScore()
{
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Ruim")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Baixo")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Médio")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Bom")), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Excelente"))};
}

TTabelaNorma Cooper(bool homem)
{
    // Each row of Intervalos is one class in the order of Classes and each column one age band of
    // Faixas; cells are "< x", "a - b" or "> x" texts that Intervalo parses later.
    TTabelaNorma t;
    t.Faixas = {"13 - 19", "20 - 29", "30 - 39", "40 - 49", "50 - 59", "60 - 69"};
    t.Classes = ClassesCooper();
    if (homem)
        t.Intervalos = Linhas({"< 35.0", "< 33.0", "< 31.5", "< 30.2", "< 26.1", "< 20.5",
                               "35.0 - 38.3", "33.0 - 36.4", "31.5 - 35.4", "30.2 - 33.5", "26.1 - 30.9", "20.5 - 26.0",
                               "38.4 - 45.1", "36.5 - 42.4", "35.5 - 40.9", "33.6 - 38.9", "31.0 - 35.7", "26.1 - 32.2",
                               "45.2 - 50.9", "42.5 - 46.4", "41.0 - 44.9", "39.0 - 43.7", "35.8 - 40.9", "32.3 - 36.4",
                               "51.0 - 55.9", "46.5 - 52.4", "45.0 - 49.4", "43.8 - 48.0", "41.0 - 45.3", "36.5 - 44.2",
                               "> 56.0", "> 52.5", "> 49.5", "> 48.1", "> 45.4", "> 44.3"},
                              6);
    else
        t.Intervalos = Linhas({"< 25.0", "< 23.6", "< 22.8", "< 21.0", "< 20.2", "< 17.5",
                               "25.0 - 30.9", "23.6 - 28.9", "22.8 - 26.9", "21.0 - 24.4", "20.2 - 22.7", "17.5 - 20.1",
                               "31.0 - 34.9", "29.0 - 32.9", "27.0 - 31.4", "24.5 - 28.9", "22.8 - 26.9", "20.2 - 24.4",
                               "35.0 - 38.9", "33.0 - 36.9", "31.5 - 35.6", "29.0 - 32.8", "27.0 - 31.4", "24.5 - 30.2",
                               "39.0 - 41.9", "37.0 - 40.9", "35.7 - 40.0", "32.9 - 36.9", "31.5 - 35.7", "30.3 - 31.4",
                               "> 42.0", "> 41.0", "> 40.1", "> 37.0", "> 35.8", "> 31.5"},
                              6);
    return t;
}

TTabelaNorma AHA(bool homem)
{
    TTabelaNorma t;
    t.Faixas = {"20 - 29", "30 - 39", "40 - 49", "50 - 59", "60 - 69"};
    t.Classes = ClassesAHA();
    if (homem)
        t.Intervalos = Linhas({"< 25", "< 23", "< 20", "< 18", "< 16",
                               "25 - 33", "23 - 30", "20 - 26", "18 - 24", "16 - 22",
                               "34 - 42", "31 - 38", "27 - 35", "25 - 33", "23 - 30",
                               "43 - 52", "39 - 48", "36 - 44", "34 - 42", "31 - 40",
                               "> 53", "> 49", "> 45", "> 43", "> 41"},
                              5);
    else
        t.Intervalos = Linhas({"< 24", "< 20", "< 17", "< 15", "< 13",
                               "24 - 30", "20 - 27", "17 - 23", "15 - 20", "13 - 17",
                               "31 - 37", "28 - 33", "24 - 30", "21 - 27", "18 - 23",
                               "38 - 48", "34 - 44", "31 - 41", "28 - 37", "24 - 34",
                               "> 49", "> 45", "> 42", "> 38", "> 35"},
                              5);
    return t;
}

TTabelaNorma Limiar(bool homem, int condicionamento)
{
    TTabelaNorma t;
    t.Faixas = {"20 - 29", "30 - 39", "40 - 49", "50 - 59"};
    t.Classes = ClassesAHA();
    const bool atleta = condicionamento == 2;
    // Only conditioning 2 takes the athlete rows; 0 and 1 share the others. Any other value gives
    // a grid of empty cells, which Intervalo rejects, so no class is ever found.
    if (condicionamento < 0 || condicionamento > 2) {
        t.Intervalos = QVector<QStringList>(t.Classes.size(), QStringList(t.Faixas.size(), QString()));
        return t;
    }
    if (!atleta && homem)
        t.Intervalos = Linhas({"< 20", "< 19", "< 17", "< 17", "20 - 24", "19 - 22", "17 - 19", "17 - 19",
                               "25 - 27", "23 - 26", "20 - 22", "20 - 22", "28 - 33", "27 - 29", "23 - 25", "23 - 24",
                               "> 33", "> 29", "> 25", "> 24"},
                              4);
    else if (!atleta)
        t.Intervalos = Linhas({"< 17", "< 17", "< 15", "< 15", "17 - 20", "17 - 19", "15 - 17", "15 - 17",
                               "21 - 22", "21 - 22", "18 - 20", "18 - 20", "23 - 25", "23 - 25", "21 - 23", "21 - 23",
                               "> 25", "> 25", "> 23", "> 23"},
                              4);
    else if (homem)
        t.Intervalos = Linhas({"< 38", "< 36", "< 32", "< 31", "38 - 41", "36 - 39", "32 - 38", "32 - 35",
                               "42 - 45", "40 - 42", "39 - 40", "36 - 38", "46 - 49", "43 - 46", "41 - 44", "39 - 41",
                               "> 49", "> 46", "> 44", "> 41"},
                              4);
    else
        t.Intervalos = Linhas({"< 30", "< 30", "< 26", "< 26", "30 - 34", "30 - 33", "26 - 31", "26 - 31",
                               "35 - 37", "34 - 37", "32 - 33", "32 - 33", "38 - 41", "38 - 43", "34 - 38", "34 - 38",
                               "> 41", "> 43", "> 38", "> 38"},
                              4);
    return t;
}

TTabelaNorma Score(bool homem)
{
    TTabelaNorma t;
    // The first and last bands reach 0 and 99, though ClassificarNaTabela already sends every age
    // beyond them to those columns.
    t.Faixas = {"0 - 20", "20 - 29", "30 - 39", "40 - 49", "50 - 99"};
    t.Classes = ClassesScore();
    if (homem)
        t.Intervalos = Linhas({"0 - 24", "0 - 22", "0 - 19", "0 - 17", "0 - 15",
                               "25 - 33", "23 - 30", "20 - 26", "18 - 24", "16 - 22",
                               "34 - 42", "31 - 38", "27 - 35", "25 - 33", "23 - 30",
                               "43 - 52", "39 - 48", "36 - 44", "34 - 42", "31 - 40",
                               "> 52", "> 48", "> 44", "> 42", "> 40"},
                              5);
    else
        t.Intervalos = Linhas({"0 - 23", "0 - 19", "0 - 16", "0 - 14", "0 - 12",
                               "24 - 30", "20 - 27", "17 - 23", "15 - 20", "13 - 17",
                               "31 - 37", "28 - 33", "24 - 30", "21 - 27", "18 - 23",
                               "38 - 48", "34 - 44", "31 - 41", "28 - 37", "23 - 34",
                               "> 48", "> 44", "> 41", "> 37", "> 34"},
                              5);
    return t;
}

double Numero(const QString& s, bool* ok)
{
    return s.trimmed().toDouble(ok);
}

// [low, high] of an interval text; false for an empty or malformed one.
bool Intervalo(const QString& celula, double* baixo, double* alto)
{
    // "< x" becomes [0, x] and "> x" becomes [x, 1000]; anything else is split at the first '-',
    // so "38.4 - 45.1" gives 38.4 and 45.1.
    const QString c = celula.trimmed();
    bool ok = false;
    if (c.startsWith(QLatin1Char('<'))) {
        *baixo = 0;
        *alto = Numero(c.mid(1), &ok);
        return ok;
    }
    if (c.startsWith(QLatin1Char('>'))) {
        *baixo = Numero(c.mid(1), &ok);
        *alto = 1000;
        return ok;
    }
    const qsizetype traco = c.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return false;
    bool ok2 = false;
    *baixo = Numero(c.left(traco), &ok);
    *alto = Numero(c.mid(traco + 1), &ok2);
    return ok && ok2;
}

} // namespace

TTabelaNorma TabelaAptidao(int referencia, int sexo, int condicionamento)
{
    // Any sex code other than 1 takes the women's grid; an unknown reference gives an empty table,
    // which ClassificarNaTabela leaves unclassified.
    const bool homem = sexo == 1;
    switch (referencia) {
    case refCooper:
        return Cooper(homem);
    case refAHA:
        return AHA(homem);
    case refLimiar:
        return Limiar(homem, condicionamento);
    case refFitnessScore:
        return Score(homem);
    default:
        return {};
    }
}

double ValorClassificado(int referencia, double valor)
{
    // -1 marks no value and passes through. Cooper cells carry one decimal, so the value is
    // rounded to one (38.36 becomes 38.4); the others round half up to whole numbers, 33.5
    // becoming 34.
    if (valor == -1)
        return -1;
    if (referencia == refCooper)
        return QString::number(valor, 'f', 1).toDouble();
    return std::trunc(valor + 0.5);
}

TClassificacao ClassificarNaTabela(const TTabelaNorma& t, int idade, double valor)
{
    TClassificacao r;
    // -1 in age or value, or a table without bands, returns r as constructed.
    if (idade == -1 || valor == -1 || t.Faixas.isEmpty())
        return r;
    const int colunas = int(t.Faixas.size());
    auto faixa = [&](int k, double* a, double* b) {
        const QString f = t.Faixas[k];
        const qsizetype traco = f.indexOf(QLatin1Char('-'));
        bool ok = false;
        *a = f.left(traco).trimmed().toDouble(&ok);
        *b = f.mid(traco + 1).trimmed().toDouble(&ok);
    };
    // An age up to the first band's upper bound takes column 1, one from the last band's lower
    // bound on takes the last, and one in between the first middle band that holds it; if none
    // does, the last column stays. In the Cooper bands age 35 gives column 3, 10 gives 1 and 75
    // gives 6.
    double a = 0, primeiraAlta = 0, ultimaBaixa = 0;
    faixa(0, &a, &primeiraAlta);
    double b = 0;
    faixa(colunas - 1, &ultimaBaixa, &b);
    int col = colunas; // 1-based grid column
    if (idade <= primeiraAlta)
        col = 1;
    else if (idade >= ultimaBaixa)
        col = colunas;
    else {
        for (int k = 1; k < colunas - 1; ++k) {
            faixa(k, &a, &b);
            if (idade >= a && idade <= b) {
                col = k + 1;
                break;
            }
        }
    }
    r.Coluna = col;
    // Linha starts one past the last class, meaning no match; a matching row sets Linha (1-based)
    // and Classe (0-based). A man of 35 with 40 in Cooper: column 3, row "35.5 - 40.9", so Linha 3
    // and Classe 2. A row too short for the column yields an empty cell, which never matches.
    r.Linha = int(t.Classes.size()) + 1;
    for (int l = 0; l < t.Intervalos.size(); ++l) {
        double baixo = 0, alto = 0;
        if (Intervalo(t.Intervalos[l].value(col - 1), &baixo, &alto) && valor >= baixo && valor <= alto) {
            r.Linha = l + 1;
            r.Classe = l;
            break;
        }
    }
    return r;
}

double VEComFator(int n, double fator)
{
    // With n = 10 and 1.1, the product is just above 11 in binary and plain ceil would give 12;
    // subtracting 1.1e-5 first gives 11.
    const double v = n * fator;
    // The factor is a decimal such as 1.1 that binary cannot hold: a product a few units of its
    // last digits above a whole number is that number.
    return std::ceil(v - 1e-6 * std::max(1.0, std::fabs(v)));
}

int IndiceDaClasse(int referencia, const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return -1;
    // The names are looked up in the men's grid at conditioning 0; for the four references the
    // class names do not change with sex, so the match holds for everyone. An unknown reference
    // has no classes and gives -1.
    const QStringList classes = TabelaAptidao(referencia, 1, 0).Classes;
    for (int k = 0; k < classes.size(); ++k)
        if (MesmaPalavra(nome, classes[k]))
            return k;
    return -1;
}

} // namespace vo2
