#pragma once
// The user's preferences of the main program, created at start-up and alive for the whole run.
// They live in the settings store under "Software\Dornvell\iNUSKKelvano", one key per section.
// Every part of the program reads and changes the fields directly; Salvar writes them back as a
// whole and Carregar reloads them as a whole, so an unsaved change is lost on the next Carregar.
//
// Colour fields hold Windows colour values laid out as 0x00BBGGRR (0x0000FF is red). Where a
// field is a pair, element 0 is the screen look ("Tela") and element 1 the print look ("Impr").
#include "Shape.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

class TSomatocarta;

class TConfiguracao
{
public:
    TConfiguracao();

    // Whether at least one printer is installed, into ImpressoraInstalada.
    void VerificarImpressora();
    // Loads every section. A protocol number still "not chosen yet" is looked up by name in the
    // data module's protocol table (without a data module it stays so). A missing or mistyped
    // value in a section without a fallback raises ERegistryException and leaves the sections
    // after it as they were.
    void Carregar();
    // Writes every section; a value that cannot be written raises ERegistryException.
    void Salvar();
    // Applies a look of the somatochart (0 screen, 1 print) to a chart: flags, colours, the
    // legend's, and the three figures from their files; a figure file that cannot be used gives
    // the built-in figure, silently. Axes, sizes, points and the legend's place stay as they are.
    void AjustarSomatocarta(TSomatocarta* Carta, int Look);

    bool ImpressoraInstalada = false;
    bool CoresMarcadoresAlteradas = false;
    bool MsgCorrecaoVE = false;
    qint16 InterfaceVisual = 0;
    qint16 TipoErgometro = 0; // 0 treadmill, 1 cycle ergometer
    int NumProtocoloAtivoBicicleta = -1; // -1: not chosen yet
    int NumProtocoloAtivoEsteira = 41;   // 41: not chosen yet
    int TipoClassAptCardio = 3;
    int FormaDetZonaTrein = 2;
    int VerEstagios = 0;
    double CalVE = 1.0;
    float FatorFluxometro = 3.53f;
    int MetodoComposicao = 0;
    int FormulaComposicao = 14;
    int FormulaPesoOsseo = 0;
    int FormulaPesoResidual = 0;
    int TipoGraficoPadrao = 0;
    int MetodoFracionamento = 0;
    int ValorDasMedidas = 0; // 0 mean, 1 median; never stored
    int CorTarjasPrincipais = 0xD1D1D1;
    int CorFonteTarjasPrincipais = 0xFFFFFF;
    int CorPesoMagro = 0x00FF00;
    int CorPesoGordo = 0x0000FF;
    int CorPesoCorporal = 0xFF0000;
    int CorPesoOsseo = 0x00FFFF;
    int CorPesoMuscular = 0x00FF00;
    int CorPesoResidual = 0x808080;
    int CorProjecaoAtual = 0xFF0000;
    int CorProjecaoAlvo = 0x00FF00;
    int CorProjecaoDiferenca = 0x0000FF;
    int CorTextoVitalete = 0x800000;
    int CorResultadoVitalete = 0xFFFFFF;
    int Hachurado = 0;
    int Gradiente = 1;
    int Idioma = 0;          // 0 Portuguese, 1 English
    int UnidadeDeMedida = 0; // 0 imperial, 1 metric
    int UnidadeDePotencia = 0;
    bool SelecionaFormula = true;
    bool CorUnicaParaTarjas = false;

    // Report sections last chosen in the print dialog.
    bool ImprimirResultadoComposicao = false;
    bool ImprimirAvaliacaoCompleta = false;
    bool ImprimirEvolucao = false;
    bool ImprimirParametros = false;
    bool ImprimirProjecaoComp = false;
    bool ImprimirLaudo = false;
    bool ImprimirPerimetria = false;
    bool ImprimirEvolucaoPerimetria = false;
    bool ImprimirCarteira = false;
    bool ImprimirResultadoResistencia = false;
    bool ImprimirFlexSA = false;
    bool ImprimirFlexAngulos = false;
    bool ImprimirIntervClass = false;
    bool ImprimirSomatotipo = false;
    bool ImprimirPostural = false;
    bool ImprimirResultadosVO2 = false;
    bool ImprimirRegistrosVO2 = false;
    bool ImprimirGraficosVO2 = false;
    bool ImprimirPeriodizacao = false;
    bool ImprimirAnamnese = false;
    bool ImprimirParQ = false;
    bool ImprimirResumo = false;
    bool BackupFeito = false;

    float MultiplicadorSedentarioMasc = 1.2f;
    float MultiplicadorAtivoMasc = 1.18f;
    float MultiplicadorAtletaMasc = 1.16f;
    float MultiplicadorSedentarioFem = 1.22f;
    float MultiplicadorAtivoFem = 1.2f;
    float MultiplicadorAtletaFem = 1.18f;
    float FatorCorrecao1 = 1.0f;
    float FatorCorrecao2 = 0.0f;

    // Ventilatory-threshold search zones, in percent.
    int SedentaryLeft = 55;
    int SedentaryRight = 90;
    int ActiveLeft = 55;
    int ActiveRight = 90;
    int AthletLeft = 55;
    int AthletRight = 90;

    QString OutroMetodo;
    double DataUltimoBackup = 0; // days since 30 December 1899

    int CorSim = 0x00FFFF;
    int CorMarcadorHorz = 0xFF0000;
    int CorMarcadorVert = 0x008000;

    bool SomatMostrarCoord[2] = {false, false};
    bool SomatMostrarLinhas[2] = {true, true};
    bool SomatMostrarFiguras[2] = {false, false};
    int SomaCorBorda[2] = {0x0000FF, 0x0000FF};
    int SomaCorCarta[2] = {0x800000, 0x800000};
    int SomaCorFonte[2] = {0xFF0000, 0xFF0000};
    int SomaCorFundo[2] = {0xFFFFFF, 0xFFFFFF};
    int SomaCorEixos[2] = {0, 0};
    QString SomaLocalEndo[2]; // picture files of the figures; empty = built-in figure
    QString SomaLocalMeso[2];
    QString SomaLocalEcto[2];
    bool LegMostrarCoord[2] = {true, true};
    bool LegMostrar[2] = {true, true};
    int LegCorBorda[2] = {0x008000, 0x008000};
    int LegCorFonte[2] = {0, 0};
    int LegCorFundo[2] = {0xFFFFFF, 0xFFFFFF};

private:
    // Values that other forms and programs also write straight to the store (the online-test
    // settings, the backup program, the first-run choice), as this object last read or wrote
    // them, by "section/value". Salvar leaves the store's copy alone unless the field changed
    // since, so a newer value written by them is not replaced by a stale one.
    QHash<QString, QVariant> m_compartilhados;
};

extern TConfiguracao* pConfiguracao;

// A stored Windows colour value (0x00BBGGRR) as a colour, and back.
inline QColor CorDeTColor(int cor)
{
    return TShape::ParaQColor(cor);
}
inline int TColorDeCor(const QColor& cor)
{
    return TShape::DeQColor(cor);
}

// A somatochart figure read from a Windows bitmap file; a null picture when the path is empty or
// the file is missing, unreadable, no regular file, larger than a picture file may be or not a
// bitmap.
QImage LeFiguraSomatocarta(const QString& Arquivo);
