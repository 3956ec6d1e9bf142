/*
 * Builds, on first use, the rows a new database is seeded with: posture template, perimeter sites
 * and names, measurement parameters, body-composition formulas, classification levels, joints, two
 * reference tables and exercise-test protocols with their stages. Each TInstallRows entry carries
 * a table name, its rows as column-to-value maps, a source note and, for some entries, a fourth
 * value true that IsReferenceTable reads. KelvanoInstallRows keeps the list in a function-local
 * static, and the exported functions search it by table name, ignoring case. AppendInstallRows
 * writes the matching rows through a TTable, passing fields named by CampoNaLinguaDoUsuario
 * through the caller's texto callback. QT_TRANSLATE_NOOP only marks texts for extraction: rows
 * always hold the Portuguese source.
 */
#include "InstallData.h"

#include "Table.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace {

// --- postural analysis template -----------------------------------------------------------

// The four views in the order of the postural form's pages.
const char* const ViewNames[4] = {QT_TRANSLATE_NOOP("Kelvano", "Anterior"), QT_TRANSLATE_NOOP("Kelvano", "Lateral Esquerda"),
                                  QT_TRANSLATE_NOOP("Kelvano", "Posterior"), QT_TRANSLATE_NOOP("Kelvano", "Lateral Direita")};

// Sixteen entries, one for each deviation slot of the anterior view.
QStringList FrontDeviations()
{
    return {
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça inclinada para a direita"),
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça inclinada para a esquerda"),
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça rodada para a direita"),
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça rodada para a esquerda"),
        QT_TRANSLATE_NOOP("Kelvano", "Ombro direito mais alto"),
        QT_TRANSLATE_NOOP("Kelvano", "Ombro esquerdo mais alto"),
        QT_TRANSLATE_NOOP("Kelvano", "Triângulo de Tales assimétrico"),
        QT_TRANSLATE_NOOP("Kelvano", "Crista ilíaca direita mais alta"),
        QT_TRANSLATE_NOOP("Kelvano", "Crista ilíaca esquerda mais alta"),
        QT_TRANSLATE_NOOP("Kelvano", "Joelhos valgos"),
        QT_TRANSLATE_NOOP("Kelvano", "Joelhos varos"),
        QT_TRANSLATE_NOOP("Kelvano", "Patelas convergentes"),
        QT_TRANSLATE_NOOP("Kelvano", "Patelas divergentes"),
        QT_TRANSLATE_NOOP("Kelvano", "Pés abduzidos"),
        QT_TRANSLATE_NOOP("Kelvano", "Pés aduzidos"),
        QT_TRANSLATE_NOOP("Kelvano", "Hálux valgo"),
    };
}

// Both side views look for the same deviations of the sagittal plane.
QStringList SideDeviations()
{
    // Fifteen entries, so slot 16 of both side views stays empty.
    return {
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça anteriorizada"),
        QT_TRANSLATE_NOOP("Kelvano", "Ombros protrusos"),
        QT_TRANSLATE_NOOP("Kelvano", "Hipercifose torácica"),
        QT_TRANSLATE_NOOP("Kelvano", "Retificação da cifose torácica"),
        QT_TRANSLATE_NOOP("Kelvano", "Hiperlordose cervical"),
        QT_TRANSLATE_NOOP("Kelvano", "Retificação da lordose cervical"),
        QT_TRANSLATE_NOOP("Kelvano", "Hiperlordose lombar"),
        QT_TRANSLATE_NOOP("Kelvano", "Retificação da lordose lombar"),
        QT_TRANSLATE_NOOP("Kelvano", "Anteversão pélvica"),
        QT_TRANSLATE_NOOP("Kelvano", "Retroversão pélvica"),
        QT_TRANSLATE_NOOP("Kelvano", "Abdômen protruso"),
        QT_TRANSLATE_NOOP("Kelvano", "Joelho hiperestendido (recurvado)"),
        QT_TRANSLATE_NOOP("Kelvano", "Joelho fletido"),
        QT_TRANSLATE_NOOP("Kelvano", "Corpo projetado para a frente"),
        QT_TRANSLATE_NOOP("Kelvano", "Corpo projetado para trás"),
    };
}

// Sixteen entries, filling every slot of the posterior view.
QStringList BackDeviations()
{
    return {
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça inclinada para a direita"),
        QT_TRANSLATE_NOOP("Kelvano", "Cabeça inclinada para a esquerda"),
        QT_TRANSLATE_NOOP("Kelvano", "Ombro direito mais alto"),
        QT_TRANSLATE_NOOP("Kelvano", "Ombro esquerdo mais alto"),
        QT_TRANSLATE_NOOP("Kelvano", "Escápula direita alada"),
        QT_TRANSLATE_NOOP("Kelvano", "Escápula esquerda alada"),
        QT_TRANSLATE_NOOP("Kelvano", "Escápulas abduzidas"),
        QT_TRANSLATE_NOOP("Kelvano", "Escápulas aduzidas"),
        QT_TRANSLATE_NOOP("Kelvano", "Escoliose torácica convexa à direita"),
        QT_TRANSLATE_NOOP("Kelvano", "Escoliose torácica convexa à esquerda"),
        QT_TRANSLATE_NOOP("Kelvano", "Escoliose lombar convexa à direita"),
        QT_TRANSLATE_NOOP("Kelvano", "Escoliose lombar convexa à esquerda"),
        QT_TRANSLATE_NOOP("Kelvano", "Crista ilíaca direita mais alta"),
        QT_TRANSLATE_NOOP("Kelvano", "Crista ilíaca esquerda mais alta"),
        QT_TRANSLATE_NOOP("Kelvano", "Calcâneo valgo"),
        QT_TRANSLATE_NOOP("Kelvano", "Calcâneo varo"),
    };
}

TInstallRows PostureTemplate()
{
    // Index 3, the right side view, reuses the side list of index 1.
    const QStringList deviations[4] = {FrontDeviations(), SideDeviations(), BackDeviations(), SideDeviations()};
    QVariantMap row;
    for (int g = 1; g <= 4; ++g) {
        // Column names are NomeG1 to NomeG4 and Defeito<d>G<g>. The third deviation of the
        // posterior view, for example, goes to "Defeito3G3".
        row.insert(QStringLiteral("NomeG%1").arg(g), QString::fromUtf8(ViewNames[g - 1]));
        // Slots without a deviation stay empty; the postural form leaves them disabled.
        const QStringList& list = deviations[g - 1];
        // At most 16 slots per view: a longer list would be cut, and a shorter one leaves its last
        // columns unset.
        for (int d = 1; d <= list.size() && d <= 16; ++d)
            row.insert(QStringLiteral("Defeito%1G%2").arg(d).arg(g), list.at(d - 1));
    }
    return {QStringLiteral("ProtocoloVisual.db"),
            {row},
            QStringLiteral("Group names: the captions of the postural form's four view pages. Deviation texts: not "
                           "prescribed for the program; usual deviations of visual posture assessment chosen for the "
                           "installation (terms after Kendall FP et al., Muscles: Testing and Function, with Posture "
                           "and Pain).")};
}

// --- perimeters -------------------------------------------------------------------------

struct Circumference
{
    int Sequencia;     // the parameter's code is "lVAR" + Sequencia + "l"
    const char* Nome;  // the slot's name in the perimetry form
    const char* Parametro; // the formula parameter's name, with its unit
};

// The usual circumference sites, in the order they are measured from head to foot. The arm
// (flexed and tensed) and the calf are the somatotype's own parameters (28 and 36), so that a
// perimeter measured there reaches the somatotype too; the others are numbered apart.
const Circumference kCircumferences[] = {
    {111, QT_TRANSLATE_NOOP("Kelvano", "Pescoço"), "Perímetro do Pescoço (cm)"},
    {112, QT_TRANSLATE_NOOP("Kelvano", "Ombros"), "Perímetro dos Ombros (cm)"},
    {113, QT_TRANSLATE_NOOP("Kelvano", "Tórax"), "Perímetro do Tórax (cm)"},
    {114, QT_TRANSLATE_NOOP("Kelvano", "Cintura"), "Perímetro da Cintura (cm)"},
    {115, QT_TRANSLATE_NOOP("Kelvano", "Abdômen"), "Perímetro do Abdômen (cm)"},
    {116, QT_TRANSLATE_NOOP("Kelvano", "Quadril"), "Perímetro do Quadril (cm)"},
    {117, QT_TRANSLATE_NOOP("Kelvano", "Braço Relaxado"), "Perím. do Braço Relaxado (cm)"},
    {28, QT_TRANSLATE_NOOP("Kelvano", "Braço Contraído"), nullptr},
    {118, QT_TRANSLATE_NOOP("Kelvano", "Antebraço"), "Perímetro do Antebraço (cm)"},
    {119, QT_TRANSLATE_NOOP("Kelvano", "Punho"), "Perímetro do Punho (cm)"},
    {120, QT_TRANSLATE_NOOP("Kelvano", "Coxa Proximal"), "Perím. da Coxa Proximal (cm)"},
    {121, QT_TRANSLATE_NOOP("Kelvano", "Coxa Medial"), "Perímetro da Coxa Medial (cm)"},
    {36, QT_TRANSLATE_NOOP("Kelvano", "Panturrilha"), nullptr},
    {122, QT_TRANSLATE_NOOP("Kelvano", "Tornozelo"), "Perímetro do Tornozelo (cm)"},
};

// Shared by the site table and the parameter table, both built from kCircumferences.
const QString kCircumferenceSource = QStringLiteral(
    "Sites and their order: Lohman TG, Roche AF, Martorell R (eds), Anthropometric Standardization Reference "
    "Manual, Champaign IL: Human Kinetics 1988 (circumferences of the neck, shoulders, chest, waist, abdomen, hip, "
    "arm relaxed and flexed, forearm, wrist, proximal and mid thigh, calf and ankle); the flexed arm and the calf "
    "are measured as Carter JEL, Heath BH, Somatotyping: Development and Applications, Cambridge University Press "
    "1990, so that they serve the somatotype.");

// One row per site in array order, with Ordem 1 to 14 and a code such as Sequencia 111 giving
// "lVAR111l". The flexed arm and the calf keep codes 28 and 36, so these rows point at the
// somatotype's parameters.
TInstallRows PerimeterSites()
{
    QList<QVariantMap> rows;
    int ordem = 0;
    for (const Circumference& c : kCircumferences)
        rows.append(QVariantMap{
            {QStringLiteral("Nome"), QString::fromUtf8(c.Nome)},
            {QStringLiteral("Ordem"), ++ordem},
            {QStringLiteral("OrdemAux"), 0},
            {QStringLiteral("Codigo"), QStringLiteral("lVAR%1l").arg(c.Sequencia)},
        });
    return {QStringLiteral("ConfiguraPerimetros.DB"), rows, kCircumferenceSource};
}

// Only the twelve sites with a Parametro get a row. Their codes (111 to 122) cannot collide with
// the somatotype's (up to 86) or the composition sites' (101 to 107), which go into the same
// VariaveisG.DB.
TInstallRows PerimeterParameters()
{
    QList<QVariantMap> rows;
    for (const Circumference& c : kCircumferences) {
        if (!c.Parametro)
            continue; // a somatotype parameter, installed with those
        rows.append(QVariantMap{
            {QStringLiteral("Codigo"), QStringLiteral("lVAR%1l").arg(c.Sequencia)},
            {QStringLiteral("Sequencia"), c.Sequencia},
            {QStringLiteral("Nome"), QString::fromUtf8(c.Parametro)},
            {QStringLiteral("Tipo"), 1},
        });
    }
    return {QStringLiteral("VariaveisG.DB"), rows, kCircumferenceSource};
}

// Fills Perimetro1 to Perimetro14 from the sites. The while loop continues from i = 14 and fills
// Perimetro15 to Perimetro20 with the "unused" text. With 20 or more sites it would add nothing.
TInstallRows PerimeterNames()
{
    QVariantMap row;
    int i = 0;
    for (const Circumference& c : kCircumferences)
        row.insert(QStringLiteral("Perimetro%1").arg(++i), QString::fromUtf8(c.Nome));
    while (++i <= 20)
        row.insert(QStringLiteral("Perimetro%1").arg(i), QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Não Utilizado")));
    return {QStringLiteral("NomePerimetros.db"),
            {row},
            QStringLiteral("The names of the installed circumference sites in their order; the positions left "
                           "hold \"Não Utilizado\" as a new evaluation writes unused positions.")};
}

// --- somatotype parameters ----------------------------------------------------------------

TInstallRows SomatotypeParameters()
{
    // Codes 28 and 36 also appear in kCircumferences, so a perimeter entered on the perimetry form
    // feeds the somatotype.
    struct Parameter
    {
        int Sequencia;
        const char* Nome;
        bool Circumference;
    };
    // The code of each is "lVAR" + Sequencia + "l"; the somatotype rows name them by that code.
    static const Parameter parameters[] = {
        {18, "Dobra Tricipital (mm)", false},
        {15, "Dobra Subescapular (mm)", false},
        {86, "Dobra Supraespinhale (mm)", false},
        {26, "Dobra Panturillha Medial (mm)", false},
        {57, "Diâm. Bi Epicônd. Umeral (cm)", false},
        {55, "Diâm. Bi Côndilo Femural (cm)", false},
        {28, "Perímetro do Braço (cm)", true},
        {36, "Perímetro da Panturilha (cm)", true},
    };
    QList<QVariantMap> rows;
    for (const Parameter& p : parameters) {
        rows.append(QVariantMap{
            {QStringLiteral("Codigo"), QStringLiteral("lVAR%1l").arg(p.Sequencia)},
            {QStringLiteral("Sequencia"), p.Sequencia},
            {QStringLiteral("Nome"), QString::fromUtf8(p.Nome)},
            {QStringLiteral("Tipo"), p.Circumference ? 1 : 0},
        });
    }
    return {QStringLiteral("VariaveisG.DB"), rows,
            QStringLiteral("The eight somatotype measures with their fixed codes and the names of the somatotype rows; "
                           "Tipo 1 marks the two circumferences.")};
}

// --- body composition ---------------------------------------------------------------------

// Sites of the skinfold equations below that the somatotype's parameters do not measure; each
// code is "lVAR" + Sequencia + "l", numbered apart from the somatotype's and the user's own.
struct CompositionParameter
{
    int Sequencia;
    const char* Nome;
};
// Sequencia 101 to 107, kept apart from the somatotype's numbers and from the perimeter numbers
// 111 to 122.
const CompositionParameter kPeitoral{101, "Dobra Peitoral (mm)"};
const CompositionParameter kAxilarMedia{102, "Dobra Axilar Média (mm)"};
const CompositionParameter kSupraIliaca{103, "Dobra Supra-ilíaca (mm)"};
const CompositionParameter kAbdominal{104, "Dobra Abdominal (mm)"};
const CompositionParameter kCoxa{105, "Dobra da Coxa (mm)"};
const CompositionParameter kBicipital{106, "Dobra Bicipital (mm)"};
const CompositionParameter kBiestiloide{107, "Diâm. Biestilóide (cm)"};

QString Code(const CompositionParameter& p)
{
    // kCoxa, for example, gives "lVAR105l".
    return QStringLiteral("lVAR%1l").arg(p.Sequencia);
}

// Somatotype parameters the equations share.
const QString kTricipital = QStringLiteral("lVAR18l");
// These codes must match the Sequencia values that SomatotypeParameters installs (18, 15 and 55);
// renumbering them there would leave the formulas naming other parameters.
const QString kSubescapular = QStringLiteral("lVAR15l");
const QString kBicondiloFemural = QStringLiteral("lVAR55l");

TInstallRows CompositionParameters()
{
    QList<QVariantMap> rows;
    // Tipo 0 marks none of these seven as a circumference.
    for (const CompositionParameter& p : {kPeitoral, kAxilarMedia, kSupraIliaca, kAbdominal, kCoxa, kBicipital, kBiestiloide})
        rows.append(QVariantMap{
            {QStringLiteral("Codigo"), Code(p)},
            {QStringLiteral("Sequencia"), p.Sequencia},
            {QStringLiteral("Nome"), QString::fromUtf8(p.Nome)},
            {QStringLiteral("Tipo"), 0},
        });
    return {QStringLiteral("VariaveisG.DB"), rows,
            QStringLiteral("The skinfold sites and the wrist diameter that the installed body-composition formulas use "
                           "besides the somatotype's measures (sites as defined by the formulas' authors, see FormulasG.DB).")};
}

QString Sum(const QStringList& codes)
{
    // {"lVAR18l","lVAR15l"} gives "(lVAR18l+lVAR15l)". The parentheses let the sum be multiplied
    // or squared as one term.
    return QLatin1Char('(') + codes.join(QLatin1Char('+')) + QLatin1Char(')');
}

// Body fat percentage from body density by Siri's equation.
QString Siri(const QString& density)
{
    // The density is parenthesised, so "D" becomes "495/(D)-450" whatever D contains.
    return QStringLiteral("495/(%1)-450").arg(density);
}

// A quadratic density equation of a skinfold sum and age.
QString Quadratic(const char* a, const char* b, const char* c, const char* d, const QString& sum)
{
    // %5 appears three times and each occurrence takes the sum. With a = "1.1", b = "0.001", c =
    // "0.000002", d = "0.0003" and sum "(S)", the result is
    // "495/(1.1-0.001*(S)+0.000002*(S)^2-0.0003*lIDADEl)-450".
    return Siri(QStringLiteral("%1-%2*%5+%3*%5^2-%4*lIDADEl")
                    .arg(QLatin1String(a), QLatin1String(b), QLatin1String(c), QLatin1String(d), sum));
}

QList<TInstallRows> CompositionFormulas()
{
    struct Formula
    {
        const char* Nome;
        int Tipo; // 0 fat percentage, 1 bone weight, 2 residual weight
        QString Expressao;
        const char* Sexo;
        int IdadeMinima, IdadeMaxima;
        QString Source;
    };
    // Appended only to the source notes of formulas built through Siri or Quadratic. The linear
    // fat formula and the bone and residual weights do not get it.
    const QString siri = QStringLiteral("; fat percentage from density by Siri WE, in Brozek J, Henschel A (eds), Techniques for "
                                        "Measuring Body Composition, Washington DC: National Academy of Sciences 1961:223-244");
    // The seven-site sum shared by the men's and women's seven-skinfold equations.
    const QString sete = Sum({Code(kPeitoral), Code(kAxilarMedia), kTricipital, kSubescapular, Code(kAbdominal),
                              Code(kSupraIliaca), Code(kCoxa)});
    // The four-site sum shared by the two LOG equations.
    const QString durnin = Sum({Code(kBicipital), kTricipital, kSubescapular, Code(kSupraIliaca)});
    // Function names in capitals, as the formula editor's keys write them: the editor reads every
    // lower-case "l" as the start of a parameter code.
    const QList<Formula> formulas = {
        {"Jackson e Pollock 3 dobras (homens)", 0,
         Quadratic("1.10938", "0.0008267", "0.0000016", "0.0002574", Sum({Code(kPeitoral), Code(kAbdominal), Code(kCoxa)})),
         "Masculino", 18, 61,
         QStringLiteral("Jackson AS, Pollock ML, Br J Nutr 1978;40:497-504: chest, abdomen and thigh skinfolds and age") + siri},
        {"Jackson e Pollock 7 dobras (homens)", 0, Quadratic("1.112", "0.00043499", "0.00000055", "0.00028826", sete),
         "Masculino", 18, 61,
         QStringLiteral("Jackson AS, Pollock ML, Br J Nutr 1978;40:497-504: chest, midaxillary, triceps, subscapular, "
                        "abdomen, suprailiac and thigh skinfolds and age") + siri},
        {"Jackson-Pollock-Ward 3 dobras (mulheres)", 0,
         Quadratic("1.0994921", "0.0009929", "0.0000023", "0.0001392", Sum({kTricipital, Code(kSupraIliaca), Code(kCoxa)})),
         "Feminino", 18, 55,
         QStringLiteral("Jackson AS, Pollock ML, Ward A, Med Sci Sports Exerc 1980;12:175-182: triceps, suprailiac and "
                        "thigh skinfolds and age") + siri},
        {"Jackson-Pollock-Ward 7 dobras (mulheres)", 0, Quadratic("1.097", "0.00046971", "0.00000056", "0.00012828", sete),
         "Feminino", 18, 55,
         QStringLiteral("Jackson AS, Pollock ML, Ward A, Med Sci Sports Exerc 1980;12:175-182: the seven skinfolds of the "
                        "men's equation and age") + siri},
        {"Durnin e Womersley 4 dobras (homens)", 0, Siri(QStringLiteral("1.1765-0.0744*LOG(%1)").arg(durnin)), "Masculino", 17, 72,
         QStringLiteral("Durnin JVGA, Womersley J, Br J Nutr 1974;32:77-97: biceps, triceps, subscapular and suprailiac "
                        "skinfolds, the equation of all ages (17 to 72 years)") + siri},
        {"Durnin e Womersley 4 dobras (mulheres)", 0, Siri(QStringLiteral("1.1567-0.0717*LOG(%1)").arg(durnin)), "Feminino", 16, 68,
         QStringLiteral("Durnin JVGA, Womersley J, Br J Nutr 1974;32:77-97: biceps, triceps, subscapular and suprailiac "
                        "skinfolds, the equation of all ages (16 to 68 years)") + siri},
        {"Faulkner 4 dobras", 0,
         QStringLiteral("0.153*%1+5.783").arg(Sum({kTricipital, kSubescapular, Code(kSupraIliaca), Code(kAbdominal)})),
         "Ambos", 0, 100,
         QStringLiteral("Faulkner JA, Physiology of swimming and diving, in Falls H (ed), Exercise Physiology, Academic "
                        "Press 1968: fat percentage from the triceps, subscapular, suprailiac and abdominal skinfolds")},
        {"Von Döbeln modificada por Rocha", 1,
         QStringLiteral("3.02*((lALTURAl/100)^2*(%1/100)*(%2/100)*400)^0.712").arg(Code(kBiestiloide), kBicondiloFemural),
         "Ambos", 0, 100,
         QStringLiteral("Von Döbeln W, Acta Physiol Scand 1964, modified by Rocha MSL, Arq Anat Antropol 1975;1:445-451: bone "
                        "weight (kg) from the height and the wrist and femur diameters in metres")},
        {"Würch (homens)", 2, QStringLiteral("lPESOl*0.241"), "Masculino", 0, 100,
         QStringLiteral("Würch A, Médecine Sportive Française 1974: residual weight 24.1 % of the body weight in men")},
        {"Würch (mulheres)", 2, QStringLiteral("lPESOl*0.209"), "Feminino", 0, 100,
         QStringLiteral("Würch A, Médecine Sportive Française 1974: residual weight 20.9 % of the body weight in women")},
    };
    QList<TInstallRows> out;
    // Each formula becomes its own entry with one row and its own source note, so FormulasG.DB
    // appears ten times in the list. AppendInstallRows appends every matching entry.
    for (const Formula& f : formulas)
        out.append({QStringLiteral("FormulasG.DB"),
                    {QVariantMap{
                        {QStringLiteral("Nome"), QString::fromUtf8(f.Nome)},
                        {QStringLiteral("Tipo"), f.Tipo},
                        {QStringLiteral("Expressao"), f.Expressao},
                        {QStringLiteral("Sexo"), QString::fromUtf8(f.Sexo)},
                        {QStringLiteral("Individuo"), QStringLiteral("Todos")},
                        {QStringLiteral("IdadeMinima"), f.IdadeMinima},
                        {QStringLiteral("IdadeMaxima"), f.IdadeMaxima},
                    }},
                    f.Source});
    return out;
}

// --- joint angles -------------------------------------------------------------------------

TInstallRows ClassificationLevels()
{
    const char* const names[] = {QT_TRANSLATE_NOOP("Kelvano", "Muito Fraco"), QT_TRANSLATE_NOOP("Kelvano", "Fraco"),
                                 QT_TRANSLATE_NOOP("Kelvano", "Regular"),     QT_TRANSLATE_NOOP("Kelvano", "Bom"),
                                 QT_TRANSLATE_NOOP("Kelvano", "Muito Bom"),   QT_TRANSLATE_NOOP("Kelvano", "Excelente")};
    QList<QVariantMap> rows;
    // Numbers run 1 to 6, level 1 being the smallest values.
    for (int i = 0; i < 6; ++i)
        rows.append(QVariantMap{{QStringLiteral("Numero"), i + 1}, {QStringLiteral("Nome"), QString::fromUtf8(names[i])}});
    return {QStringLiteral("NiveisClass.db"), rows,
            QStringLiteral("Not prescribed for the program: the usual six-step scale of fitness classifications, level 1 the "
                           "smallest values, as the classification grid orders its rows.")};
}

// The six intervals of a joint whose average normal range is `normal` degrees: below 50 % of it,
// 50 to 69 %, 70 to 84 %, 85 to 94 %, 95 to 104 %, and 105 % or more; each a 10-character slot.
QByteArray JointIntervals(int normal)
{
    // lround rounds halves away from zero. For normal 180 the cuts are 90, 126, 153, 171 and 189,
    // giving "< 90", "90 - 125", "126 - 152", "153 - 170", "171 - 188" and ">= 189".
    const auto cut = [normal](double share) { return int(std::lround(normal * share)); };
    const int c1 = cut(0.50), c2 = cut(0.70), c3 = cut(0.85), c4 = cut(0.95), c5 = cut(1.05);
    const QStringList texts = {
        QStringLiteral("< %1").arg(c1),
        QStringLiteral("%1 - %2").arg(c1).arg(c2 - 1),
        QStringLiteral("%1 - %2").arg(c2).arg(c3 - 1),
        QStringLiteral("%1 - %2").arg(c3).arg(c4 - 1),
        QStringLiteral("%1 - %2").arg(c4).arg(c5 - 1),
        QStringLiteral(">= %1").arg(c5),
    };
    QByteArray vagas;
    for (const QString& t : texts)
        vagas += t.toLatin1().leftJustified(10, ' ');
    return vagas;
}

TInstallRows Joints()
{
    struct Joint
    {
        const char* Nome;
        int Normal; // degrees
        bool Ativa;
    };
    // Nineteen joints, eight of them active: shoulder flexion and abduction, elbow, hip flexion
    // and abduction, knee and both ankle movements.
    static const Joint joints[] = {
        {QT_TRANSLATE_NOOP("Kelvano", "Ombro - flexão"), 180, true},           {QT_TRANSLATE_NOOP("Kelvano", "Ombro - extensão"), 60, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Ombro - abdução"), 180, true},          {QT_TRANSLATE_NOOP("Kelvano", "Ombro - rotação interna"), 70, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Ombro - rotação externa"), 90, false},  {QT_TRANSLATE_NOOP("Kelvano", "Cotovelo - flexão"), 150, true},
        {QT_TRANSLATE_NOOP("Kelvano", "Antebraço - pronação"), 80, false},     {QT_TRANSLATE_NOOP("Kelvano", "Antebraço - supinação"), 80, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Punho - flexão"), 80, false},           {QT_TRANSLATE_NOOP("Kelvano", "Punho - extensão"), 70, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Quadril - flexão"), 120, true},         {QT_TRANSLATE_NOOP("Kelvano", "Quadril - extensão"), 30, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Quadril - abdução"), 45, true},         {QT_TRANSLATE_NOOP("Kelvano", "Quadril - adução"), 30, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Quadril - rotação interna"), 45, false}, {QT_TRANSLATE_NOOP("Kelvano", "Quadril - rotação externa"), 45, false},
        {QT_TRANSLATE_NOOP("Kelvano", "Joelho - flexão"), 135, true},          {QT_TRANSLATE_NOOP("Kelvano", "Tornozelo - dorsiflexão"), 20, true},
        {QT_TRANSLATE_NOOP("Kelvano", "Tornozelo - flexão plantar"), 50, true},
    };
    QList<QVariantMap> rows;
    int ordem = 0;
    // ordem runs from 1, giving codes "lFLEX1l" to "lFLEX19l" with the same Sequencia and Ordem.
    // Reordering the array therefore renumbers the codes.
    for (const Joint& j : joints) {
        ++ordem;
        const QByteArray intervals = JointIntervals(j.Normal);
        rows.append(QVariantMap{
            {QStringLiteral("Codigo"), QStringLiteral("lFLEX%1l").arg(ordem)},
            {QStringLiteral("Sequencia"), ordem},
            {QStringLiteral("Nome"), QString::fromUtf8(j.Nome)},
            {QStringLiteral("Ordem"), ordem},
            {QStringLiteral("OrdemAux"), 0},
            // Both sides of the body are measured.
            {QStringLiteral("Tipo"), 2},
            {QStringLiteral("Referencia"), QStringLiteral("AAOS 1965")},
            {QStringLiteral("IntervaloMasc"), intervals},
            {QStringLiteral("IntervaloFem"), intervals},
            {QStringLiteral("Ativa"), j.Ativa},
        });
    }
    return {QStringLiteral("Articulacoes.DB"), rows,
            QStringLiteral("Average normal ranges of motion: American Academy of Orthopaedic Surgeons, Joint Motion: Method "
                           "of Measuring and Recording, 1965 (the same for both sexes). The six levels cut that average at "
                           "50, 70, 85, 95 and 105 %, a scale chosen for the installation; eight joints of the large "
                           "movements are active.")};
}

// --- exercise-test protocols --------------------------------------------------------------

struct Stage
{
    int EndSeconds; // end of the stage from the start of the test
    double Velocidade; // speed in the protocol's unit, or the load in watts
    double Elevacao;   // grade in per cent; 0 on the cycle ergometer
};

struct Protocol
{
    int Numero;
    QString Nome;
    QString Ergometro;
    QString Tipo;
    QString TipoVelocidade;
    int FormulaVO2;
    QList<Stage> Stages;
    QString Source;
};

QString MinutesSeconds(int seconds)
{
    // Both parts are padded to two digits: 540 gives "09:00" and 1740 gives "29:00". Past 99
    // minutes the field simply widens.
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QList<Stage> BruceStages()
{
    // Seven 3-minute stages.
    const double mph[] = {1.7, 2.5, 3.4, 4.2, 5.0, 5.5, 6.0};
    const double grade[] = {10, 12, 14, 16, 18, 20, 22};
    QList<Stage> stages;
    for (int i = 0; i < 7; ++i)
        stages.append({(i + 1) * 180, mph[i], grade[i]});
    return stages;
}

QList<Stage> BalkeWareStages()
{
    // 3.3 mph throughout; level in the first minute, 2 % in the second, then 1 % more per minute.
    QList<Stage> stages;
    for (int minute = 1; minute <= 25; ++minute)
        stages.append({minute * 60, 3.3, minute == 1 ? 0.0 : double(minute)});
    return stages;
}

QList<Stage> NaughtonStages()
{
    // 2 mph throughout, 3-minute stages, the grade rising by 3.5 % from level.
    QList<Stage> stages;
    for (int i = 0; i < 7; ++i)
        stages.append({(i + 1) * 180, 2.0, 3.5 * i});
    return stages;
}

QList<Stage> AstrandStages()
{
    // One load held for six minutes, recorded minute by minute.
    QList<Stage> stages;
    for (int minute = 1; minute <= 6; ++minute)
        stages.append({minute * 60, 100.0, 0.0});
    return stages;
}

QList<Stage> StorerDavisStages()
{
    // Four minutes unloaded, then 15 W more every minute.
    QList<Stage> stages{{240, 0.0, 0.0}};
    for (int step = 1; step <= 25; ++step)
        stages.append({240 + step * 60, 15.0 * step, 0.0});
    return stages;
}

QList<Protocol> FactoryProtocols()
{
    const QString esteira = QStringLiteral("Esteira");
    const QString bicicleta = QStringLiteral("Bicicleta");
    // Only Tipo is marked for translation: CampoNaLinguaDoUsuario passes the Tipo field of the
    // protocol tables to texto, while Ergometro and the speed unit are written as they stand.
    const QString maximo = QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Máximo"));
    const QString submaximo = QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Submáximo"));
    const QString mph = QStringLiteral("mph");
    const QString kmh = QStringLiteral("km/h");
    const QString bruce = QStringLiteral(
        "Bruce RA, Kusumi F, Hosmer D, Am Heart J 1973;85:546-562: seven 3-minute stages, 1.7 to 6.0 mph, "
        "10 to 22 % grade; VO2 by the same paper's regression for ");
    // Protocols are numbered 1 to 7, and each has its own FormulaVO2 from 0 to 6. The number is
    // what links each stage row to its protocol.
    return {
        {1, QStringLiteral("Bruce (masc/sedent"), esteira, maximo, mph, 0, BruceStages(), bruce + "sedentary men"},
        {2, QStringLiteral("Bruce (masc/outros)"), esteira, maximo, mph, 1, BruceStages(), bruce + "active men"},
        {3, QStringLiteral("Bruce (feminino)"), esteira, maximo, mph, 2, BruceStages(), bruce + "women"},
        {4, QStringLiteral("Balke"), esteira, maximo, mph, 3, BalkeWareStages(),
         QStringLiteral("Balke B, Ware RW, US Armed Forces Med J 1959;10:675-688: 3.3 mph, level in the first minute, "
                        "2 % in the second, then 1 % more each minute (25 minutes)")},
        {5, QStringLiteral("ACSM - Treadmill"), esteira, maximo, mph, 6, NaughtonStages(),
         QStringLiteral("Stages: Naughton J, Balke B, Nagle F, Am J Cardiol 1964;14:837-843: 2 mph, grade raised "
                        "3.5 % every 3 minutes from level; VO2 by the ACSM treadmill equation (ACSM's Guidelines for "
                        "Exercise Testing and Prescription)")},
        {6, QStringLiteral("Astrand"), bicicleta, submaximo, kmh, 4, AstrandStages(),
         QStringLiteral("Astrand PO, Ryhming I, J Appl Physiol 1954;7:218-221: one submaximal load (100 W) held for "
                        "6 minutes, heart rate each minute")},
        {7, QStringLiteral("Storer-Davis"), bicicleta, maximo, kmh, 5, StorerDavisStages(),
         QStringLiteral("Storer TW, Davis JA, Caiozzo VJ, Med Sci Sports Exerc 1990;22:704-712: 4 minutes unloaded, "
                        "then 15 W more each minute, as 1-minute stages up to 375 W; VO2 by the ACSM leg-ergometry "
                        "equation")},
    };
}

void AppendProtocol(QList<TInstallRows>& out, const Protocol& p, const QString& protocolTable, const QString& stageTable)
{
    const QVariantMap protocolRow{
        {QStringLiteral("Nome"), p.Nome},
        {QStringLiteral("Numero"), p.Numero},
        {QStringLiteral("Ergometro"), p.Ergometro},
        {QStringLiteral("Tipo"), p.Tipo},
        {QStringLiteral("Tipo_Velocidade"), p.TipoVelocidade},
        {QStringLiteral("FormulaVO2"), p.FormulaVO2},
    };
    QList<QVariantMap> stageRows;
    // NumeroEstagio counts from 1. Tempo is the stage's end time in mm:ss counted from the start
    // of the test.
    for (qsizetype i = 0; i < p.Stages.size(); ++i) {
        const Stage& s = p.Stages.at(i);
        stageRows.append(QVariantMap{
            {QStringLiteral("NumeroProtocolo"), p.Numero},
            {QStringLiteral("NumeroEstagio"), int(i + 1)},
            {QStringLiteral("Tempo"), MinutesSeconds(s.EndSeconds)},
            {QStringLiteral("Velocidade"), s.Velocidade},
            {QStringLiteral("Elevacao"), s.Elevacao},
            // Only ramp protocols use a test time of their own.
            {QStringLiteral("TempoRampaProva"), QStringLiteral("00:00")},
        });
    }
    // The protocol entry goes in before its stages, and both carry the protocol's source note.
    out.append({protocolTable, {protocolRow}, p.Source});
    out.append({stageTable, stageRows, p.Source});
}

// --- exercise-test reference data ---------------------------------------------------------

TInstallRows CalorieTable()
{
    // RQ, kcal per litre of oxygen, per cent of the energy from carbohydrate.
    static const double rows[][3] = {
        {0.707, 4.686, 0.0},  {0.71, 4.690, 1.10}, {0.72, 4.702, 4.76}, {0.73, 4.714, 8.40}, {0.74, 4.727, 12.0},
        {0.75, 4.739, 15.6},  {0.76, 4.751, 19.2}, {0.77, 4.764, 22.8}, {0.78, 4.776, 26.3}, {0.79, 4.788, 29.9},
        {0.80, 4.801, 33.4},  {0.81, 4.813, 36.9}, {0.82, 4.825, 40.3}, {0.83, 4.838, 43.8}, {0.84, 4.850, 47.2},
        {0.85, 4.862, 50.7},  {0.86, 4.875, 54.1}, {0.87, 4.887, 57.5}, {0.88, 4.899, 60.8}, {0.89, 4.911, 64.2},
        {0.90, 4.924, 67.5},  {0.91, 4.936, 70.8}, {0.92, 4.948, 74.1}, {0.93, 4.961, 77.4}, {0.94, 4.973, 80.7},
        {0.95, 4.985, 84.0},  {0.96, 4.998, 87.2}, {0.97, 5.010, 90.4}, {0.98, 5.022, 93.6}, {0.99, 5.035, 96.8},
        {1.00, 5.047, 100.0},
    };
    QList<QVariantMap> out;
    for (const auto& r : rows)
        out.append(QVariantMap{{QStringLiteral("RQ"), r[0]},
                               {QStringLiteral("Cal_l"), r[1]},
                               {QStringLiteral("PorcentagemCHO"), r[2]},
                               {QStringLiteral("PorcentagemFAT"), std::round((100.0 - r[2]) * 100) / 100}});
    return {QStringLiteral("CaloriasGal.DB"), out,
            QStringLiteral("Thermal equivalents of oxygen for the non-protein respiratory quotient: Zuntz N, Schumburg, "
                           "1901, as tabulated by Lusk G, The Elements of the Science of Nutrition, 1928 (kcal per litre "
                           "of O2 and per cent of the energy from carbohydrate and fat; the grams are not carried)."),
            true};
}

// The fitness-score classes by sex and age. Read in table order, a row decides when its IDADE is
// above the person's age and its SCORE above the whole part of the VO2: so each age band gives one
// row per class, with the band's upper age + 1 and the class's upper VO2 + 1, the top class open.
TInstallRows FitnessScoreRows()
{
    struct Band
    {
        int idadeAcima; // first age outside the band
        int limites[4]; // upper VO2 of the classes 0 to 3
    };
    static const Band homens[] = {
        {21, {24, 33, 42, 52}}, {30, {22, 30, 38, 48}}, {40, {19, 26, 35, 44}}, {50, {17, 24, 33, 42}}, {1000, {15, 22, 30, 40}}};
    static const Band mulheres[] = {
        {21, {23, 30, 37, 48}}, {30, {19, 27, 33, 44}}, {40, {16, 23, 30, 41}}, {50, {14, 20, 27, 37}}, {1000, {12, 17, 23, 34}}};
    QList<QVariantMap> out;
    auto bands = [&out](const QString& sexo, const Band* b, int n) {
        // Each band yields five rows: classes 0–3 with SCORE at the class's upper VO2 plus 1, and
        // class 4 with SCORE 1000. A man of 25 with VO2 31.7 skips band 21, fails SCORE 23 and 31,
        // and stops at class 2 (SCORE 39).
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 5; ++c)
                out.append(QVariantMap{{QStringLiteral("SEXO"), sexo},
                                       {QStringLiteral("IDADE"), b[i].idadeAcima},
                                       {QStringLiteral("SCORE"), c < 4 ? b[i].limites[c] + 1 : 1000},
                                       {QStringLiteral("CLASSIFICACAO"), c}});
    };
    // Men's rows come first, then women's, 25 rows each. Table order matters because rows are read
    // in order.
    bands(QStringLiteral("M"), homens, 5);
    bands(QStringLiteral("F"), mulheres, 5);
    return {QStringLiteral("FitnesScore.DB"), out,
            QStringLiteral("Not published with the program: built from its own FitnessScore classification table of "
                           "maximal VO2 by sex and age band (0-20, 20-29, 30-39, 40-49, 50-99; classes 0 RUIM to 4 "
                           "EXCELENTE), so that the score code and the FitnessScore class of one test agree."),
            true};
}

QList<TInstallRows> BuildInstallRows()
{
    QList<TInstallRows> out;
    // The next-exam counter starts at 1.
    out.append({QStringLiteral("NumProximoExame.db"),
                {QVariantMap{{QStringLiteral("Numero"), 1}}},
                QStringLiteral("The first evaluation takes exam number 1.")});
    out.append(PostureTemplate());
    out.append(PerimeterNames());
    // Three parameter sources fill VariaveisG.DB in this order: somatotype, perimeters,
    // composition.
    out.append(SomatotypeParameters());
    out.append(PerimeterParameters());
    out.append(PerimeterSites());
    out.append(CompositionParameters());
    out.append(CompositionFormulas());
    out.append(ClassificationLevels());
    out.append(Joints());
    out.append(CalorieTable());
    out.append(FitnessScoreRows());
    // The user's protocols start as copies of the factory set, with the same numbers.
    const QList<Protocol> protocols = FactoryProtocols();
    // Both loops walk the same list, so the user's tables get copies of the factory set with the
    // same numbers. Every protocol's pair of entries for the factory tables precedes those for the
    // user tables.
    for (const Protocol& p : protocols)
        AppendProtocol(out, p, QStringLiteral("ProtocolosTEDef.DB"), QStringLiteral("EstagiosTEDef.DB"));
    for (const Protocol& p : protocols)
        AppendProtocol(out, p, QStringLiteral("ProtocolosTE.DB"), QStringLiteral("EstagiosTE.DB"));
    return out;
}

} // namespace

// Table names compare without case and some fields match by prefix: ("protocolovisual.DB",
// "Defeito3G1") gives true. Every other table and field, including formula and parameter names,
// stays as installed.
bool CampoNaLinguaDoUsuario(const QString& tableName, const QString& fieldName)
{
    // The postural views and their deviations, the circumference sites and their names in the
    // chart, the joints, the classification levels and the kinds of protocol: names the user reads
    // and may write again in the language of the day.
    const auto e = [&](const char* t) { return tableName.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (e("ProtocoloVisual.db"))
        return fieldName.startsWith(QLatin1String("NomeG")) || fieldName.startsWith(QLatin1String("Defeito"));
    if (e("NomePerimetros.db"))
        return fieldName.startsWith(QLatin1String("Perimetro"));
    if (e("ConfiguraPerimetros.DB") || e("NiveisClass.db"))
        return fieldName == QLatin1String("Nome");
    if (e("Articulacoes.DB"))
        return fieldName == QLatin1String("Nome");
    if (e("ProtocolosTE.DB") || e("ProtocolosTEDef.DB"))
        return fieldName == QLatin1String("Tipo");
    return false;
}

const QList<TInstallRows>& KelvanoInstallRows()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe.
    static const QList<TInstallRows> rows = BuildInstallRows();
    return rows;
}

bool IsReferenceTable(const QString& tableName)
{
    // True only for entries built with the fourth value true, here CaloriasGal.DB and
    // FitnesScore.DB.
    for (const TInstallRows& rows : KelvanoInstallRows())
        if (rows.Reference && rows.TableName.compare(tableName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasInstallRows(const QString& tableName)
{
    for (const TInstallRows& rows : KelvanoInstallRows())
        if (!rows.Rows.isEmpty() && rows.TableName.compare(tableName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Each matching entry opens its own TTable on db, appends and posts every row field by field, and
// closes it. A name with no entry writes nothing. With an empty texto, values go in as stored.
void AppendInstallRows(TDatabase* db, const QString& tableName, const std::function<QString(const QString&, const QString&)>& texto)
{
    for (const TInstallRows& rows : KelvanoInstallRows()) {
        if (rows.TableName.compare(tableName, Qt::CaseInsensitive) != 0)
            continue;
        TTable t;
        t.SetDatabase(db);
        t.SetTableName(rows.TableName);
        t.Open();
        for (const QVariantMap& row : rows.Rows) {
            t.Append();
            for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                QVariant valor = it.value();
                // Only QString values of user-language fields pass through texto, which receives
                // the field name and the Portuguese text. Numbers and byte arrays are written
                // unchanged.
                if (texto && valor.typeId() == QMetaType::QString && CampoNaLinguaDoUsuario(rows.TableName, it.key()))
                    valor = texto(it.key(), valor.toString());
                t.FieldByName(it.key())->SetValue(valor);
            }
            t.Post();
        }
        t.Close();
    }
}
