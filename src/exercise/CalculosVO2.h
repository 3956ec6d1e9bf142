#pragma once
// The arithmetic of the exercise tests, without widgets: values in, results out. The offline
// test form, the online test, the threshold analysis, the report and the body-composition module
// all call these, so that one evaluation gives one set of numbers wherever it is shown.
//
// Conventions:
// - VO2 in ml/kg/min, body mass in kg, heart rates in bpm, powers in W, stage times in minutes.
// - A result that cannot be computed from its inputs (a body mass of 0, a time of 0 where the
//   formula divides by it, a heart-rate difference of 0) is std::nullopt, never inf or NaN: the
//   caller clears the stored value. Where a rule of the test gives 0 instead, 0 is returned.
// - Per-stage arrays are indexed from 0 (stage number - 1), -1 meaning "not entered".
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace vo2 {

// --- the evaluated person --------------------------------------------------------------------

// 1 for a man ("Masculino" or "Male"), 0 otherwise.
int SexoDe(const QString& sexo);
// 0 sedentary ("Sedentário"/"Sedentary"), 1 active ("Ativo"/"Active"), 2 any other text.
int CondicionamentoDe(const QString& individuo);
// The one age of the exercise tests (classification, predicted heart rate, formulas): the whole
// years stored in the evaluation's composition row; when that is empty, the age at today's date
// from the birth date.
int IdadeDoAvaliado(const QVariant& idadeGuardada, const QDate& nascimento);

// A stored word compared with its Portuguese source, in either language (case ignored).
bool MesmaPalavra(const QString& guardada, const QString& portugues);

// --- times -----------------------------------------------------------------------------------

// "mm:ss" read as mm + ss/60 minutes (single precision); nullopt when the text is empty or not a time.
std::optional<float> MinutosDe(const QString& tempo);
// "mm:ss" read as 60 mm + ss seconds; nullopt when not a time.
std::optional<int> SegundosDe(const QString& tempo);

// --- the eight ergometer formulas ------------------------------------------------------------

enum TFormulaVO2 {
    fvBruceMascSedentario = 0,
    fvBruceMascOutros = 1,
    fvBruceFeminino = 2,
    fvBalke = 3,
    fvAstrand = 4,
    fvLeaFebiger = 5,
    fvACSMEsteira = 6,
    fvACSMBicicleta = 7,
};
// The labels in code order (Portuguese sources; the settings dialog lists them translated).
QStringList RotulosDasFormulas();

double CalcularVO2BruceMascSedentario(float t);
double CalcularVO2BruceMascOutros(float t);
double CalcularVO2BruceFeminino(float t);
// v in the protocol's unit (mph when emMph), G in per cent.
double CalcularVO2Balke(double v, double G, bool emMph);
// Heart-rate method on stage i; 0 when the heart rates give no answer; nullopt without a body mass.
std::optional<double> CalcularVO2Astrand(const QVector<float>& tempos, const QVector<int>& fcs, const QVector<float>& potencias,
                                         int i, int sexo, int idade, double peso);
std::optional<double> CalcularVO2LeaFebiger(float W, double peso);
// Rounded to single precision.
double CalcularVO2ACSMEsteira(double v, double G, bool emMph, bool suporteDasMaos);
double FatorIdadeACSMBicicleta(int idade);
std::optional<double> CalcularVO2ACSMBicicleta(float W, int idade, double peso);

// The code of the protocol's formula: its FormulaVO2 when set, else by ergometer, name and kind.
int SelecionarFormulaVO2(const QVariant& formulaVO2, const QString& ergometro, const QString& nomeProtocolo,
                         const QString& tipoProtocolo, int sexo, int condicionamento);

// What the formulas read of one stage and of the person.
struct TEstagio
{
    QVector<float> Tempos;
    QVector<int> FCs;
    QVector<float> Potencias;
    int Indice = 0;          // the stage
    double Velocidade = 0;   // speed of the stage row, protocol's unit
    double Elevacao = 0;     // grade of the stage row, per cent
    bool VelocidadeEmMph = false;
    bool SuporteDasMaos = false;
};
struct TPessoa
{
    double Peso = 0;
    int Idade = 0;
    int Sexo = 0;
    int Condicionamento = 0;
};
// The formula of the code for the stage; 0 for a code outside 0 to 7 or a stage without its
// time; nullopt when the formula divides by a body mass of 0.
std::optional<double> CalcularVO2Formula(int codigo, const TEstagio& e, const TPessoa& p);

// --- power -----------------------------------------------------------------------------------

constexpr double kGrauBicicleta = -999; // the grade that marks a cycle stage
// Treadmill: m 9.807 sin(0.45 G degrees) v + 0.5 m v^2, v in m/s; cycle: the load itself.
float CalcularPotenciaEsteira(double grau, double velocidade, double peso, bool emMph);

// --- field and bench tests -------------------------------------------------------------------

struct TTesteCampo
{
    int DistanciaPista = 0; // m
    int TempoPista = 0;     // s
    int FC = 0;             // bpm
    int AlturaBanco = 0;    // cm
};
// The label of the method of a test type 2 to 10 (Portuguese source).
QString RotuloDoTeste(int tipo);
// VO2 of a field or bench test of type 2 to 10; 0 for another type; nullopt when the inputs
// cannot give one (a body mass of 0 in the 1609 m walk).
std::optional<double> CalcularVO2TesteCampo(int tipo, const TTesteCampo& t, const TPessoa& p);
// Whether a test of type 2 to 10 has what it needs: the distance for Cooper and Balke, a time for
// the timed runs (an untouched "  :" is none), and the heart rate for the 1609 m walk and the
// Katch and McArdle bench, the bench height for Nagle.
bool EntradasCompletas(int tipo, bool temDistancia, const QString& tempoPista, bool temFC, bool temAltura);
// The bench metronome's beat in ms for a test type and sex (1 men); 0 for a test without one.
int IntervaloMetronomo(int tipo, int sexo);
// The bench countdown: the seconds a label "mm:ss" shows (the minutes before its last ':', 3
// when they are not a number; the two characters after it, 0 when not a number), and the text
// of a number of seconds.
int SegundosDoCronometro(const QString& texto);
QString TextoDoCronometro(int segundos);

// --- ventilation ---------------------------------------------------------------------------

// A typed whole ventilation n corrected by the flowmeter factor: the whole number just above or
// equal to n x fator, with the product's rounding error ignored (50 x 1.1 is 55).
double VEComFator(int n, double fator);

// --- predicted values ------------------------------------------------------------------------

double CalcularVO2Previsto(int sexo, int condicionamento, int idade);
// (predicted - obtained) x 100 / predicted; nullopt for a predicted value of 0.
std::optional<double> CalcularFAI(double previsto, double obtido);
int FCMaxPrevista(int idade);            // 220 - age
int FCSubMaxima(int fcMaxPrevista);      // whole part of 0.85 x max + 0.5

// --- fitness score ---------------------------------------------------------------------------

struct TLinhaFitnessScore
{
    QString Sexo; // "M" men, any other women
    int Idade = 0;
    int Score = 0;
    int Classificacao = 0;
};
// Names of the score codes 0 to 4 (Portuguese sources).
QStringList NomesFitnessScore();
// The first row of the person's sex, in table order, with an age above the person's and a score
// above the whole part of the peak VO2 decides: its code 0 to 4, or -1 for another stored code;
// nullopt when no row qualifies.
std::optional<int> ClassificarFitnessScore(const QVector<TLinhaFitnessScore>& tabela, int sexo, int idade, double vo2Pico);

// --- energy ----------------------------------------------------------------------------------

struct TLinhaCalorias
{
    double RQ = 0;
    double CalL = 0;           // kcal per litre of oxygen
    double PorcentagemCHO = 0; // per cent of the energy from carbohydrate
};
// The row for a quotient: the first whose RQ is not below it; the last row above the table's
// last key; -1 for an empty table.
int LinhaDaTabelaDeCalorias(const QVector<TLinhaCalorias>& tabela, double rq);
// The respiratory quotient of stage i, interpolated by heart rate between stage 0 and the
// threshold stage and clamped to 0.74 .. 1.0; nullopt without a threshold or a heart rate.
std::optional<double> QuocienteRespiratorio(const QVector<int>& fcs, int i, int indiceLimiar);
struct TGasto
{
    double CalTot = 0;
    double CalCarb = 0;
    double CalGord = 0;
    double PercGord = 0;
};
// Energy per minute of stage i for an oxygen uptake in l/min; nullopt when it cannot be
// computed (no threshold, a heart rate missing, no oxygen uptake, an empty table).
std::optional<TGasto> CalcularGastoEnergetico(double litrosPorMinuto, const QVector<int>& fcs, int i, int indiceLimiar,
                                              const QVector<TLinhaCalorias>& tabela);

// --- training zones --------------------------------------------------------------------------

// Whether a zone method has the heart rate it works from: method 2 needs a threshold heart rate
// (0 or less is none); a method other than 0 to 2 has none.
bool ZonaTemBase(int metodo, int fcLimiar);
// Heart rate of a zone bound: method 0 per cent of 220 - age, 1 chronotropic reserve, 2 per cent
// of the threshold heart rate; nullopt without the method's base: such a bound is shown and
// printed empty, never as 0.
std::optional<int> CalcularFCZona(int metodo, int percentual, int idade, int sexo, int fcRepouso, int fcLimiar);
struct TZona
{
    QString Tipo;
    int PercInf = 0;
    int PercSup = 0;
};
// The five built-in zones (Portuguese names).
QVector<TZona> ZonasPadraoDeFabrica();

// --- cardiorespiratory fitness classification ------------------------------------------------

enum TReferencia { refCooper = 0, refAHA = 1, refLimiar = 2, refFitnessScore = 3 };
// A norm table: row 0 the age bands from column 1 on, column 0 the class names (Portuguese
// sources), the other cells "< n", "a - b" or "> n" with the decimal point.
struct TTabelaNorma
{
    QStringList Faixas;  // "13 - 19", ...
    QStringList Classes; // top to bottom
    QVector<QStringList> Intervalos; // [classe][faixa]
};
// The table of a reference for a sex (1 men) and, for the threshold, a condition (2 athletes,
// 0 or 1 sedentary; any other value: intervals empty).
TTabelaNorma TabelaAptidao(int referencia, int sexo, int condicionamento);
// The value a reference classifies: Cooper one decimal as the number formatting rounds it, the
// others the whole part of value + 0.5.
double ValorClassificado(int referencia, double valor);
struct TClassificacao
{
    int Coluna = -1;
    int Linha = -1;   // the table's row count (one past the last) when no interval holds it
    int Classe = -1;  // index into Classes; -1 for none
};
// The column of the age (first band below, last band above) and the first row whose interval
// holds the value, ends inclusive. Unset age or value (-1): nothing.
TClassificacao ClassificarNaTabela(const TTabelaNorma& t, int idade, double valor);
// The index of a stored class name of the reference, in either language; -1 when none.
int IndiceDaClasse(int referencia, const QString& nome);

} // namespace vo2
