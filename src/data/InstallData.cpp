#include "InstallData.h"

#include <QStringList>

namespace {

// --- postural analysis template -----------------------------------------------------------

// The four views in the order of the postural form's pages.
const char* const ViewNames[4] = {"Anterior", "Lateral Esquerda", "Posterior", "Lateral Direita"};

QStringList FrontDeviations()
{
    return {
        "Cabeça inclinada para a direita",
        "Cabeça inclinada para a esquerda",
        "Cabeça rodada para a direita",
        "Cabeça rodada para a esquerda",
        "Ombro direito mais alto",
        "Ombro esquerdo mais alto",
        "Triângulo de Tales assimétrico",
        "Crista ilíaca direita mais alta",
        "Crista ilíaca esquerda mais alta",
        "Joelhos valgos",
        "Joelhos varos",
        "Patelas convergentes",
        "Patelas divergentes",
        "Pés abduzidos",
        "Pés aduzidos",
        "Hálux valgo",
    };
}

// Both side views look for the same deviations of the sagittal plane.
QStringList SideDeviations()
{
    return {
        "Cabeça anteriorizada",
        "Ombros protrusos",
        "Hipercifose torácica",
        "Retificação da cifose torácica",
        "Hiperlordose cervical",
        "Retificação da lordose cervical",
        "Hiperlordose lombar",
        "Retificação da lordose lombar",
        "Anteversão pélvica",
        "Retroversão pélvica",
        "Abdômen protruso",
        "Joelho hiperestendido (recurvado)",
        "Joelho fletido",
        "Corpo projetado para a frente",
        "Corpo projetado para trás",
    };
}

QStringList BackDeviations()
{
    return {
        "Cabeça inclinada para a direita",
        "Cabeça inclinada para a esquerda",
        "Ombro direito mais alto",
        "Ombro esquerdo mais alto",
        "Escápula direita alada",
        "Escápula esquerda alada",
        "Escápulas abduzidas",
        "Escápulas aduzidas",
        "Escoliose torácica convexa à direita",
        "Escoliose torácica convexa à esquerda",
        "Escoliose lombar convexa à direita",
        "Escoliose lombar convexa à esquerda",
        "Crista ilíaca direita mais alta",
        "Crista ilíaca esquerda mais alta",
        "Calcâneo valgo",
        "Calcâneo varo",
    };
}

TInstallRows PostureTemplate()
{
    const QStringList deviations[4] = {FrontDeviations(), SideDeviations(), BackDeviations(), SideDeviations()};
    QVariantMap row;
    for (int g = 1; g <= 4; ++g) {
        row.insert(QStringLiteral("NomeG%1").arg(g), QString::fromUtf8(ViewNames[g - 1]));
        // Slots without a deviation stay empty; the postural form leaves them disabled.
        const QStringList& list = deviations[g - 1];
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

TInstallRows PerimeterNames()
{
    QVariantMap row;
    for (int i = 1; i <= 20; ++i)
        row.insert(QStringLiteral("Perimetro%1").arg(i), QStringLiteral("Não Utilizado"));
    return {QStringLiteral("NomePerimetros.db"),
            {row},
            QStringLiteral("No circumference is configured on installation, so every position holds \"Não Utilizado\" "
                           "as a new evaluation writes unused positions.")};
}

// --- somatotype parameters ----------------------------------------------------------------

TInstallRows SomatotypeParameters()
{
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
    const QString maximo = QStringLiteral("Máximo");
    const QString submaximo = QStringLiteral("Submáximo");
    const QString mph = QStringLiteral("mph");
    const QString kmh = QStringLiteral("km/h");
    const QString bruce = QStringLiteral(
        "Bruce RA, Kusumi F, Hosmer D, Am Heart J 1973;85:546-562: seven 3-minute stages, 1.7 to 6.0 mph, "
        "10 to 22 % grade; VO2 by the same paper's regression for ");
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
    out.append({protocolTable, {protocolRow}, p.Source});
    out.append({stageTable, stageRows, p.Source});
}

QList<TInstallRows> BuildInstallRows()
{
    QList<TInstallRows> out;
    out.append({QStringLiteral("NumProximoExame.db"),
                {QVariantMap{{QStringLiteral("Numero"), 1}}},
                QStringLiteral("The first evaluation takes exam number 1.")});
    out.append(PostureTemplate());
    out.append(PerimeterNames());
    out.append(SomatotypeParameters());
    // The user's protocols start as copies of the factory set, with the same numbers.
    const QList<Protocol> protocols = FactoryProtocols();
    for (const Protocol& p : protocols)
        AppendProtocol(out, p, QStringLiteral("ProtocolosTEDef.DB"), QStringLiteral("EstagiosTEDef.DB"));
    for (const Protocol& p : protocols)
        AppendProtocol(out, p, QStringLiteral("ProtocolosTE.DB"), QStringLiteral("EstagiosTE.DB"));
    return out;
}

} // namespace

const QList<TInstallRows>& KelvanoInstallRows()
{
    static const QList<TInstallRows> rows = BuildInstallRows();
    return rows;
}
