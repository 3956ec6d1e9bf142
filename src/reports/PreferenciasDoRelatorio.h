#pragma once
// What the report reads and keeps of the user's preferences. The configuration object sits above
// the reports; the program installs preferences that read and write its fields. Until then the
// configuration's defaults hold, and choices are kept in memory only.
#include <QHash>
#include <QString>

class TSomatocarta;

// How the body composition charts and the Vitalete card print (Windows colour values), and how
// the exercise test shows its power and its stages.
struct TAparenciaDoRelatorio
{
    int CorPesoCorporal = 0xFF0000;
    int CorPesoMagro = 0x00FF00;
    int CorPesoGordo = 0x0000FF;
    int CorPesoMuscular = 0x00FF00;
    int CorPesoOsseo = 0x00FFFF;
    int CorPesoResidual = 0x808080;
    int CorProjecaoAtual = 0xFF0000;
    int CorProjecaoAlvo = 0x00FF00;
    int CorProjecaoDiferenca = 0x0000FF;
    int CorTextoVitalete = 0x800000;
    int CorResultadoVitalete = 0xFFFFFF;
    bool Hachurado = false; // patterns instead of colours
    bool Gradiente = true;  // gradient bars
    int TipoDeGrafico = 0;  // the composition chart: 0 bars, 1 pie
    int UnidadeDePotencia = 0; // 0 W, 1 W/kg
    int VerEstagios = 0;       // 0 every stage, 1 the recorded ones
};

class TPreferenciasDoRelatorio
{
public:
    virtual ~TPreferenciasDoRelatorio() = default;

    // The remembered choice of a report section, by the name of its value in the section
    // "Impressao Geral" ("Laudo", "Anamnese", "ParQ", ...).
    virtual bool Escolha(const QString& Valor) const;
    virtual void Escolher(const QString& Valor, bool Sim);
    // Writes every preference where it is kept.
    virtual void Salvar() {}

    // The bands of the sections: one configured colour for all of them, and its text colour
    // (Windows colour values, 0x00BBGGRR).
    virtual bool CorUnicaParaTarjas() const { return false; }
    virtual int CorTarjasPrincipais() const { return 0xD1D1D1; }
    virtual int CorFonteTarjasPrincipais() const { return 0xFFFFFF; }

    virtual TAparenciaDoRelatorio Aparencia() const { return {}; }

    // Applies the configured look of the somatochart (0 screen, 1 print).
    virtual void AjustarSomatocarta(TSomatocarta* /*Carta*/, int /*Look*/) {}

private:
    QHash<QString, bool> m_escolhas;
};

// The installed preferences, or the defaults.
TPreferenciasDoRelatorio& PreferenciasDoRelatorio();
// nullptr puts the defaults back. The caller keeps ownership.
void InstalaPreferenciasDoRelatorio(TPreferenciasDoRelatorio* Preferencias);
