/*
 * Holds the repair program's data module and the list of table definitions every operation works
 * on. monta copies each listed table's declaration from KelvanoTable, keeps the name as listed and
 * loosens it for repair. TabelasDoReparo builds that list once and keeps it for the life of the
 * program, so pointers into it stay valid. DefinicaoDeEscrita joins the main declaration with the
 * fields only the stored table has. The module registers itself as the global pDataModule while it
 * lives, and Traduz and the error report fall back to doing less when the module or the main form
 * is missing.
 */
#include "DataModuleReparo.h"

#include "Dictionary.h"
#include "ReparoTbl.h"
#include "Schema.h"

namespace reparo {

TpDataModule* pDataModule = nullptr;

// Returns the text unchanged while no module or no dictionary exists, for example before
// ReparoMain builds the module or after it is destroyed.
QString Traduz(const QString& text)
{
    if (!pDataModule || !pDataModule->pDicionario)
        return text;
    return pDataModule->pDicionario->Translate(text);
}

namespace {

QList<TTableDef> monta()
{
    // The order here is the order of the menu, the combo box and every all-tables run; combo entry
    // k is element k-1 of the built list.
    static const char* const nomes[] = {
        "AlimentacaoAnamnese.db", "AnamneseEx.db",        "AtividadesAnamnese.db", "Avaliacoes.db",
        "Avaliados.db",           "Composicoes.DB",       "ConfiguraPerimetros.DB", "Dados.db",
        "EstagiosTE.DB",          "EstagiosTEDef.DB",     "ExameFlexibilidade.db", "FlexibilidadeSA.DB",
        "FormulasG.DB",           "frases.DB",            "HistMedicoCadast.db",   "NiveisClass.db",
        "NomePerimetros.db",      "NotasAnamnese.db",     "NumProximoExame.db",    "ObjetivosAnamnese.db",
        "perimetrosG.DB",         "PostKelvanu.DB",       "PrescricaoComposicao.db", "ProtocolosTE.DB",
        "ProtocolosTEDef.DB",     "ProtocoloVisual.db",   "Resistencia.db",        "Responsaveis.DB",
        "Somatotipo.db",          "Usuario.DB",           "VO2ResEstagios.db",     "VO2Resultados.db",
        "ZonasTrein.db",          "FitnesScore.DB",
        // Tables of the schema the list has always missed: they are verified and repaired too.
        "VariaveisG.DB",          "Articulacoes.DB",      "Sensores.DB",
        // The reference and default tables of the offline exercise test.
        "CaloriasGal.DB",         "ZonasPadrao.db",
    };
    QList<TTableDef> out;
    for (const char* nome : nomes) {
        // A name with no declaration stops a debug build and is skipped in a release build, so the
        // list can then be shorter than this array and the combo indexes follow the shorter list.
        const TTableDef* principal = KelvanoTable(QString::fromLatin1(nome));
        Q_ASSERT_X(principal, "TabelasDoReparo", nome);
        if (!principal)
            continue;
        // A copy, so the shared declaration that KelvanoTable returns stays as it was.
        TTableDef t = *principal;
        // The name as written here, with its case, is what the menu shows and what every operation
        // passes to the database.
        t.TableName = QString::fromLatin1(nome);
        t.ReadOnly = false;
        // Every field is made optional in the copy, so the repair definition puts no field under a
        // required rule.
        for (TFieldDef& f : t.Fields)
            f.Required = false;
        // Matched through SqlName rather than TableName, so the comparison does not depend on the
        // file name's ending.
        if (t.SqlName() == QLatin1String("VO2ResEstagios"))
            t.Fields.removeIf([](const TFieldDef& f) { return f.Name == QLatin1String("SuporteDasMaos"); });
        if (t.SqlName() == QLatin1String("Avaliados"))
            for (TIndexDef& i : t.Indexes)
                if (i.Name == QLatin1String("NomeDataNasc"))
                    i.CaseInsensitive = false;
        out.append(t);
    }
    return out;
}

} // namespace

const QList<TTableDef>& TabelasDoReparo()
{
    // A function-local static, built on the first call only and never rebuilt, which is why the
    // main form can keep m_tabela as a pointer into it.
    static const QList<TTableDef> tabelas = monta();
    return tabelas;
}

// Starts from the main declaration when KelvanoTable knows the name, otherwise from the given
// definition, and always keeps the given name. Each stored field whose name the result lacks is
// appended in stored order. Example: declared A,B with stored A,B,X gives A,B,X; stored A alone
// gives A,B; a null guardada adds nothing.
TTableDef DefinicaoDeEscrita(const TTableDef& definicao, const TTableDef* guardada)
{
    const TTableDef* principal = KelvanoTable(definicao.TableName);
    TTableDef t = principal ? *principal : definicao;
    t.TableName = definicao.TableName;
    t.ReadOnly = false;
    if (guardada)
        for (const TFieldDef& f : guardada->Fields)
            if (!t.Field(f.Name))
                t.Fields.append(f);
    return t;
}

TpDataModule::TpDataModule(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("pDataModule"));
    // Only the first module becomes the global; a later one leaves pDataModule pointing at the
    // first.
    if (!pDataModule)
        pDataModule = this;
    // The dictionary and the database have this module as their QObject parent and go with it.
    pDicionario = new TIvDictionary(QStringLiteral("reparo"), this);
    pDatabaseKelvano = new TDatabase(this);
    pDatabaseKelvano->setObjectName(QStringLiteral("pDatabaseKelvano"));
    pDatabaseKelvano->SetAliasName(QStringLiteral("iNUSKKELVANO"));
    pDatabaseKelvano->SetDatabaseName(QStringLiteral("DataBaseKelvano"));
}

TpDataModule::~TpDataModule()
{
    // The connection is closed here, before the child objects are deleted, and the global is
    // cleared only when it points at this module.
    pDatabaseKelvano->Close();
    if (pDataModule == this)
        pDataModule = nullptr;
}

QStringList TpDataModule::LinhasDoErro(const Exception& e, const QString& tabela)
{
    QStringList linhas;
    if (const auto* motor = dynamic_cast<const EDBEngineError*>(&e)) {
        // Each engine entry gives two lines; the code keeps its low 16 bits in lowercase hex, so a
        // code of 0x12345 is shown as 2345.
        for (int i = 0; i < motor->ErrorCount(); ++i)
            linhas << motor->Errors(i).Message
                   << Traduz(QStringLiteral("Codigo : ")) + QString::number(motor->Errors(i).ErrorCode & 0xffff, 16);
        if (!tabela.isEmpty())
            linhas << Traduz(QStringLiteral("Tabela : ")) + tabela;
    } else {
        linhas << e.Message();
    }
    return linhas;
}

void TpDataModule::ReportaErroBanco(const Exception& e, const QString& tabela)
{
    // Writes nothing while no main form exists; ReparoMain therefore collects the lines of a
    // start-up error with LinhasDoErro and adds them once the form is made.
    if (pFrmPrincipalReparador)
        pFrmPrincipalReparador->AdicionaLinhas(LinhasDoErro(e, tabela));
}

} // namespace reparo
