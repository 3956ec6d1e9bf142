/*
 * Lets the report read and change its preferences in the global configuration at the moment each
 * is asked. Each method looks at pConfiguracao when it is called. When there is no configuration,
 * or a print choice is not in the table, the method passes the call to TPreferenciasDoRelatorio.
 * Print choices are looked up by the value name used in "Impressao Geral" and reached through
 * member pointers.
 */
#include "PreferenciasDaConfiguracao.h"

#include "Tconfiguracao.h"
#include "RadioGroupBox.h"
#include "frmComposicao.h"

namespace {

// The print choice each section's value names in "Impressao Geral".
bool* escolha(const QString& valor)
{
    // A null result makes the callers fall back to the base class.
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return nullptr;
    static const struct
    {
        const char* valor;
        bool TConfiguracao::*campo;
    } campos[] = {
        {"Laudo", &TConfiguracao::ImprimirLaudo},
        {"Anamnese", &TConfiguracao::ImprimirAnamnese},
        {"ParQ", &TConfiguracao::ImprimirParQ},
        {"ResultadoComposicao", &TConfiguracao::ImprimirResultadoComposicao},
        {"Evolucao", &TConfiguracao::ImprimirEvolucao},
        {"Parametros", &TConfiguracao::ImprimirParametros},
        {"Carteira", &TConfiguracao::ImprimirCarteira},
        {"ProjecaoComp", &TConfiguracao::ImprimirProjecaoComp},
        {"ResultadoResistencia", &TConfiguracao::ImprimirResultadoResistencia},
        {"Somatotipo", &TConfiguracao::ImprimirSomatotipo},
        {"FlexSA", &TConfiguracao::ImprimirFlexSA},
        {"Perimetria", &TConfiguracao::ImprimirPerimetria},
        {"EvolucaoPerimetria", &TConfiguracao::ImprimirEvolucaoPerimetria},
        {"Postural", &TConfiguracao::ImprimirPostural},
        {"ResultadosVO2", &TConfiguracao::ImprimirResultadosVO2},
        {"RegistrosVO2", &TConfiguracao::ImprimirRegistrosVO2},
        {"GraficosVO2", &TConfiguracao::ImprimirGraficosVO2},
        {"FlexAngulos", &TConfiguracao::ImprimirFlexAngulos},
        {"IntervClass", &TConfiguracao::ImprimirIntervClass},
        {"Periodizacao", &TConfiguracao::ImprimirPeriodizacao},
    };
    // A linear, case-sensitive search. Names without an entry, such as "AvaliacaoCompleta" or
    // "Resumo", return null and go to the base class.
    for (const auto& f : campos)
        if (valor == QLatin1String(f.valor))
            return &(c->*f.campo);
    return nullptr;
}

} // namespace

bool TPreferenciasDaConfiguracao::Escolha(const QString& Valor) const
{
    const bool* e = escolha(Valor);
    // Reads the configuration's flag when the name is known, otherwise the base class's answer.
    return e ? *e : TPreferenciasDoRelatorio::Escolha(Valor);
}

void TPreferenciasDaConfiguracao::Escolher(const QString& Valor, bool Sim)
{
    // Writes only the field in memory; nothing reaches the store until Salvar.
    if (bool* e = escolha(Valor))
        *e = Sim;
    else
        TPreferenciasDoRelatorio::Escolher(Valor, Sim);
}

void TPreferenciasDaConfiguracao::Salvar()
{
    // Writes the whole configuration, not only the report's preferences.
    if (pConfiguracao)
        pConfiguracao->Salvar();
}

bool TPreferenciasDaConfiguracao::CorUnicaParaTarjas() const
{
    return pConfiguracao ? pConfiguracao->CorUnicaParaTarjas : TPreferenciasDoRelatorio::CorUnicaParaTarjas();
}

int TPreferenciasDaConfiguracao::CorTarjasPrincipais() const
{
    return pConfiguracao ? pConfiguracao->CorTarjasPrincipais : TPreferenciasDoRelatorio::CorTarjasPrincipais();
}

int TPreferenciasDaConfiguracao::CorFonteTarjasPrincipais() const
{
    return pConfiguracao ? pConfiguracao->CorFonteTarjasPrincipais : TPreferenciasDoRelatorio::CorFonteTarjasPrincipais();
}

TAparenciaDoRelatorio TPreferenciasDaConfiguracao::Aparencia() const
{
    const TConfiguracao* c = pConfiguracao;
    if (!c)
        return TPreferenciasDoRelatorio::Aparencia();
    TAparenciaDoRelatorio a;
    a.CorPesoCorporal = c->CorPesoCorporal;
    a.CorPesoMagro = c->CorPesoMagro;
    a.CorPesoGordo = c->CorPesoGordo;
    a.CorPesoMuscular = c->CorPesoMuscular;
    a.CorPesoOsseo = c->CorPesoOsseo;
    a.CorPesoResidual = c->CorPesoResidual;
    a.CorProjecaoAtual = c->CorProjecaoAtual;
    a.CorProjecaoAlvo = c->CorProjecaoAlvo;
    a.CorProjecaoDiferenca = c->CorProjecaoDiferenca;
    a.CorTextoVitalete = c->CorTextoVitalete;
    a.CorResultadoVitalete = c->CorResultadoVitalete;
    // Stored as integers; any nonzero value counts as on.
    a.Hachurado = c->Hachurado != 0;
    a.Gradiente = c->Gradiente != 0;
    // The chart type last chosen on the composition form (set to the configured one whenever an
    // evaluation opens).
    a.TipoDeGrafico = pFrmComposicao ? pFrmComposicao->pRadioGroupTipoGrafico->ItemIndex() : c->TipoGraficoPadrao;
    a.UnidadeDePotencia = c->UnidadeDePotencia;
    a.VerEstagios = c->VerEstagios;
    return a;
}

void TPreferenciasDaConfiguracao::AjustarSomatocarta(TSomatocarta* Carta, int Look)
{
    if (pConfiguracao)
        pConfiguracao->AjustarSomatocarta(Carta, Look);
}

void LigaPreferenciasDoRelatorio()
{
    // A function-local static, so the object lives until the program ends. Calling this again
    // installs the same object again.
    static TPreferenciasDaConfiguracao preferencias;
    InstalaPreferenciasDoRelatorio(&preferencias);
}
