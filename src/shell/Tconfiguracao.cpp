/*
 * Loads and saves the program's settings in the registry, one key per section under kChave. Secoes
 * binds each stored value name to a field of TConfiguracao, together with its type (a Campo
 * variant) and its default. Carregar builds the sections and reads them, each with lerTodos or
 * lerGrupo. Salvar builds them again from the current fields and writes them back. Values that
 * other writers share are remembered in m_compartilhados as Carregar read them, so Salvar writes
 * one back only if it was changed here. The two protocol numbers start as placeholders and are
 * resolved through the data module's protocol table.
 */
#include "Tconfiguracao.h"

#include "DataModuleKelvanu.h"
#include "Registry.h"

#include <QDate>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

// The one configuration object that the program's callbacks and forms read when they run. It is
// null until start-up creates it.
TConfiguracao* pConfiguracao = nullptr;

namespace {

// The root path; each section's name is appended to form its key.
const QString kChave = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\");

// The protocol numbers that mean "not chosen yet".
constexpr int kEsteiraNaoEscolhida = 41;
// Both placeholders are replaced when Carregar finds them in the store or finds the value missing.
constexpr int kBicicletaNaoEscolhida = -1;
// Stored as the treadmill protocol when the table has protocols but none of the default name.
constexpr int kEsteiraSemProtocoloPadrao = 65;

// Day numbers count from this date. For example, 1900-01-01 is day 2 and 1899-12-29 is day -1.
const QDate kDataBase(1899, 12, 30); // day 0 of the stored date numbers

// A date field: a day number whose store type is a date.
struct Data
{
    // Points at the field holding the day number, kept as a double like the other real fields.
    double* dias;
};

using Campo = std::variant<int*, qint16*, bool*, double*, float*, QString*, Data>;

// One stored value bound to its field.
struct Valor
{
    // The name in the registry. Changing the spelling of any name below loses the value already
    // stored under it.
    QString nome;
    Campo campo;
    // Assigned through atribuir, so it is converted to the field's type.
    QVariant padrao;
    bool avulso = false;        // read on its own: a failed read defaults this value only
    bool compartilhado = false; // other forms or programs write it too
};

struct Secao
{
    QString nome;
    // Salvar keeps this order unless naOrdem is given another one.
    std::vector<Valor> valores; // in reading order
};

// Joins several lambdas into one overloaded callable, so each std::visit below gives one branch
// per type in Campo.
template<class... Ts>
struct Sobrecarga : Ts...
{
    using Ts::operator()...;
};

[[noreturn]] void foraDeFaixa(const QString& nome)
{
    throw ERegistryException(QStringLiteral("Value out of range for '%1'").arg(nome));
}

double diasDe(const QDate& data)
{
    return double(kDataBase.daysTo(data));
}

// The fraction of a day is dropped toward minus infinity. For example, 2.75 gives 1900-01-01 and
// -0.5 gives 1899-12-29. NaN, infinities and magnitudes over 1e7 raise.
QDate dataDe(const QString& nome, double dias)
{
    // Beyond about 2.9 million days the date has no four-digit year: not storable.
    if (!std::isfinite(dias) || std::abs(dias) > 1e7)
        throw ERegistryException(QStringLiteral("Invalid date for '%1'").arg(nome));
    return kDataBase.addDays(qint64(std::floor(dias)));
}

// Reads the value from the open key without touching the field; raises as the store does.
QVariant ler(const TRegistry& reg, const Valor& v)
{
    const QString& nome = v.nome;
    return std::visit(Sobrecarga{
                          [&](int*) { return QVariant(reg.ReadInteger(nome)); },
                          // The small integers keep the low 16 bits of what is stored.
                          [&](qint16*) { return QVariant(int(qint16(reg.ReadInteger(nome)))); },
                          [&](bool*) { return QVariant(reg.ReadBool(nome)); },
                          [&](double*) { return QVariant(reg.ReadFloat(nome)); },
                          [&](float*) {
                              const double x = reg.ReadFloat(nome);
                              // Finite values beyond the float range raise. Infinities and NaN are
                              // passed on as they are.
                              if (std::isfinite(x) && std::abs(x) > double(std::numeric_limits<float>::max()))
                                  foraDeFaixa(nome);
                              return QVariant(float(x));
                          },
                          [&](QString*) { return QVariant(reg.ReadString(nome)); },
                          [&](Data) {
                              // In the registry a date and a real are the same 8-byte value, so a
                              // day number written as a real reads as a date too.
                              try {
                                  return QVariant(diasDe(reg.ReadDate(nome)));
                              } catch (const ERegistryException&) {
                                  // A missing value raises as usual. An existing one that is not a
                                  // date is read as a real day number.
                                  if (!reg.ValueExists(nome))
                                      throw;
                                  return QVariant(reg.ReadFloat(nome));
                              }
                          },
                      },
                      v.campo);
}

// The field's present value as a QVariant, in the same forms that ler returns, so the two can be
// compared.
QVariant atual(const Valor& v)
{
    return std::visit(Sobrecarga{
                          [](int* p) { return QVariant(*p); },
                          [](qint16* p) { return QVariant(int(*p)); },
                          [](bool* p) { return QVariant(*p); },
                          [](double* p) { return QVariant(*p); },
                          [](float* p) { return QVariant(*p); },
                          [](QString* p) { return QVariant(*p); },
                          [](Data d) { return QVariant(*d.dias); },
                      },
                      v.campo);
}

// Converts with QVariant's own rules. A default given as an int fills an int, a short or a bool
// field alike.
void atribuir(const Valor& v, const QVariant& x)
{
    std::visit(Sobrecarga{
                   [&](int* p) { *p = x.toInt(); },
                   [&](qint16* p) { *p = qint16(x.toInt()); },
                   [&](bool* p) { *p = x.toBool(); },
                   [&](double* p) { *p = x.toDouble(); },
                   [&](float* p) { *p = x.toFloat(); },
                   [&](QString* p) { *p = x.toString(); },
                   [&](Data d) { *d.dias = x.toDouble(); },
               },
               v.campo);
}

// Dates go through dataDe, so a day number that is out of range raises here instead of being
// written.
void gravar(TRegistry& reg, const Valor& v)
{
    const QString& nome = v.nome;
    std::visit(Sobrecarga{
                   [&](int* p) { reg.WriteInteger(nome, *p); },
                   [&](qint16* p) { reg.WriteInteger(nome, *p); },
                   [&](bool* p) { reg.WriteBool(nome, *p); },
                   [&](double* p) { reg.WriteFloat(nome, *p); },
                   [&](float* p) { reg.WriteFloat(nome, double(*p)); },
                   [&](QString* p) { reg.WriteString(nome, *p); },
                   [&](Data d) { reg.WriteDate(nome, dataDe(nome, *d.dias)); },
               },
               v.campo);
}

// True only when the value reads with its field's type and exists. A read that raises counts as
// not readable.
bool legivel(const TRegistry& reg, const Valor& v)
{
    try {
        ler(reg, v);
        return reg.ValueExists(v.nome);
    } catch (const ERegistryException&) {
        return false;
    }
}

void padroes(const Secao& s)
{
    for (const Valor& v : s.valores)
        atribuir(v, v.padrao);
}

// Reads every value; a failed read raises out of here.
void lerTodos(const TRegistry& reg, const Secao& s)
{
    for (const Valor& v : s.valores)
        atribuir(v, ler(reg, v));
}

// The values read as one group: one failed read gives every value of the group its default,
// those already read included. Values read on their own default alone.
void lerGrupo(const TRegistry& reg, const Secao& s)
{
    // Values marked avulso are skipped in this pass.
    try {
        for (const Valor& v : s.valores) {
            if (!v.avulso)
                atribuir(v, ler(reg, v));
        }
    } catch (const ERegistryException&) {
        // Every group value returns to its default, including those that were read before the
        // failure.
        for (const Valor& v : s.valores) {
            if (!v.avulso)
                atribuir(v, v.padrao);
        }
    }
    // Each separate value is read, or given its default, without affecting any other value.
    for (const Valor& v : s.valores) {
        if (!v.avulso)
            continue;
        try {
            atribuir(v, ler(reg, v));
        } catch (const ERegistryException&) {
            atribuir(v, v.padrao);
        }
    }
}

// These helpers leave avulso and compartilhado false; avulso() and compartilhado() set them on a
// copy.
Valor inteiro(const char* nome, int& campo, int padrao)
{
    return {QString::fromLatin1(nome), &campo, padrao};
}
Valor curto(const char* nome, qint16& campo, int padrao)
{
    return {QString::fromLatin1(nome), &campo, padrao};
}
Valor logico(const char* nome, bool& campo, bool padrao)
{
    return {QString::fromLatin1(nome), &campo, padrao};
}
Valor real(const char* nome, double& campo, double padrao)
{
    return {QString::fromLatin1(nome), &campo, padrao};
}
Valor realSimples(const char* nome, float& campo, float padrao)
{
    return {QString::fromLatin1(nome), &campo, padrao};
}
// Text values default to an empty string.
Valor texto(const QString& nome, QString& campo)
{
    return {nome, &campo, QString()};
}
Valor avulso(Valor v)
{
    v.avulso = true;
    return v;
}
Valor compartilhado(Valor v)
{
    v.compartilhado = true;
    return v;
}

// Every section, its values bound to the fields of c. The defaults of the two protocol numbers
// are the numbers the first reading settled on.
struct Secoes
{
    Secao testeEsforco, geral, formulaACSM, ventilacao, graficos, vitalete, impressaoGeral, multiplicadores,
        coresMarcadores, somatocarta;

    // Binds the fields of c, so the sections are valid only while c lives. The protocol arguments
    // are used only as the defaults of the two protocol values.
    Secoes(TConfiguracao& c, int esteira, int bicicleta)
    {
        testeEsforco = {QStringLiteral("TesteEsforco"),
                        {
                            curto("InterfaceVisual", c.InterfaceVisual, 0),
                            curto("TipoErgometro", c.TipoErgometro, 0),
                            inteiro("NumProtocoloAtivoEsteira", c.NumProtocoloAtivoEsteira, esteira),
                            inteiro("NumProtocoloAtivoBicicleta", c.NumProtocoloAtivoBicicleta, bicicleta),
                            inteiro("TipoClassAptCardio", c.TipoClassAptCardio, 3),
                            inteiro("FormaDetZonaTrein", c.FormaDetZonaTrein, 2),
                            inteiro("VerEstagios", c.VerEstagios, 0),
                            compartilhado(real("CalVE", c.CalVE, 1.0)),
                            compartilhado(realSimples("FatorFluxometro", c.FatorFluxometro, 3.53f)),
                            logico("MsgCorrecaoVE", c.MsgCorrecaoVE, false),
                        }};
        geral = {QStringLiteral("Geral"),
                 {
                     compartilhado({QStringLiteral("Data Ultimo Backup"), Data{&c.DataUltimoBackup},
                                    diasDe(QDate::currentDate())}),
                     inteiro("Metodo Composicao", c.MetodoComposicao, 0),
                     texto(QStringLiteral("Outro Metodo"), c.OutroMetodo),
                     inteiro("Formula Composicao", c.FormulaComposicao, 14),
                     inteiro("Formula Peso Osseo", c.FormulaPesoOsseo, 0),
                     inteiro("Formula Peso Residual", c.FormulaPesoResidual, 0),
                     inteiro("Tipo de Grafico Padrao", c.TipoGraficoPadrao, 0),
                     inteiro("Metodo de Fracionamento", c.MetodoFracionamento, 0),
                     logico("Seleciona Formula", c.SelecionaFormula, true),
                     logico("CorUnicaParaTarjas", c.CorUnicaParaTarjas, false),
                     inteiro("CorTarjasPrincipais", c.CorTarjasPrincipais, 0xD1D1D1),
                     inteiro("CorFonteTarjasPrincipais", c.CorFonteTarjasPrincipais, 0xFFFFFF),
                     compartilhado(avulso(inteiro("Idioma", c.Idioma, 0))),
                 }};
        formulaACSM = {QStringLiteral("FormulaACSMEsteira"),
                       {
                           realSimples("FatorCorrecao1", c.FatorCorrecao1, 1.0f),
                           realSimples("FatorCorrecao2", c.FatorCorrecao2, 0.0f),
                       }};
        ventilacao = {QStringLiteral("Ventilacao"),
                      {
                          inteiro("SedentaryLeft", c.SedentaryLeft, 55),
                          inteiro("SedentaryRight", c.SedentaryRight, 90),
                          inteiro("ActiveLeft", c.ActiveLeft, 55),
                          inteiro("ActiveRight", c.ActiveRight, 90),
                          inteiro("AthletLeft", c.AthletLeft, 55),
                          inteiro("AthletRight", c.AthletRight, 90),
                      }};
        graficos = {QStringLiteral("Impressao dos Graficos"),
                    {
                        inteiro("Cor Peso Magro", c.CorPesoMagro, 0x00FF00),
                        inteiro("Cor Peso Gordo", c.CorPesoGordo, 0x0000FF),
                        inteiro("Cor Peso Corporal", c.CorPesoCorporal, 0xFF0000),
                        inteiro("Cor Peso Muscular", c.CorPesoMuscular, 0x00FF00),
                        inteiro("Cor Peso Osseo", c.CorPesoOsseo, 0x00FFFF),
                        inteiro("Cor Peso Residual", c.CorPesoResidual, 0x808080),
                        inteiro("Cor Projecao Atual", c.CorProjecaoAtual, 0xFF0000),
                        inteiro("Cor Projecao Alvo", c.CorProjecaoAlvo, 0x00FF00),
                        inteiro("Cor Projecao Diferenca", c.CorProjecaoDiferenca, 0x0000FF),
                        inteiro("Hachurado", c.Hachurado, 0),
                        inteiro("Unidade de Medida", c.UnidadeDeMedida, 0),
                        inteiro("Unidade de Potencia", c.UnidadeDePotencia, 0),
                        inteiro("Gradiente", c.Gradiente, 1),
                    }};
        vitalete = {QStringLiteral("Impressao do Vitalete"),
                    {
                        inteiro("Cor do Texto", c.CorTextoVitalete, 0x800000),
                        inteiro("Cor do Resultado", c.CorResultadoVitalete, 0xFFFFFF),
                    }};
        impressaoGeral = {QStringLiteral("Impressao Geral"),
                          {
                              logico("ResultadoComposicao", c.ImprimirResultadoComposicao, false),
                              logico("AvaliacaoCompleta", c.ImprimirAvaliacaoCompleta, false),
                              logico("Evolucao", c.ImprimirEvolucao, false),
                              logico("Parametros", c.ImprimirParametros, false),
                              logico("ProjecaoComp", c.ImprimirProjecaoComp, false),
                              logico("Laudo", c.ImprimirLaudo, false),
                              logico("Carteira", c.ImprimirCarteira, false),
                              logico("Perimetria", c.ImprimirPerimetria, false),
                              logico("EvolucaoPerimetria", c.ImprimirEvolucaoPerimetria, false),
                              logico("ResultadoResistencia", c.ImprimirResultadoResistencia, false),
                              logico("FlexSA", c.ImprimirFlexSA, false),
                              logico("FlexAngulos", c.ImprimirFlexAngulos, false),
                              logico("IntervClass", c.ImprimirIntervClass, false),
                              logico("Somatotipo", c.ImprimirSomatotipo, false),
                              logico("Postural", c.ImprimirPostural, false),
                              logico("ResultadosVO2", c.ImprimirResultadosVO2, false),
                              logico("RegistrosVO2", c.ImprimirRegistrosVO2, false),
                              logico("GraficosVO2", c.ImprimirGraficosVO2, false),
                              logico("Periodizacao", c.ImprimirPeriodizacao, false),
                              logico("Anamnese", c.ImprimirAnamnese, false),
                              logico("ParQ", c.ImprimirParQ, false),
                              logico("Resumo", c.ImprimirResumo, false),
                              logico("Backup Feito", c.BackupFeito, false),
                          }};
        multiplicadores = {QStringLiteral("Multiplicadores do Peso Ideal"),
                           {
                               realSimples("SedentarioMasc", c.MultiplicadorSedentarioMasc, 1.2f),
                               realSimples("AtivoMasc", c.MultiplicadorAtivoMasc, 1.18f),
                               realSimples("AtletaMasc", c.MultiplicadorAtletaMasc, 1.16f),
                               realSimples("SedentarioFem", c.MultiplicadorSedentarioFem, 1.22f),
                               realSimples("AtivoFem", c.MultiplicadorAtivoFem, 1.2f),
                               realSimples("AtletaFem", c.MultiplicadorAtletaFem, 1.18f),
                           }};
        coresMarcadores = {QStringLiteral("CoresMarcadores"),
                           {
                               avulso(inteiro("CorSim", c.CorSim, 0x00FFFF)),
                               avulso(inteiro("CorMarcadorHorz", c.CorMarcadorHorz, 0xFF0000)),
                               avulso(inteiro("CorMarcadorVert", c.CorMarcadorVert, 0x008000)),
                           }};
        // Index 0 of each array field is the screen look ("Tela") and index 1 the print look
        // ("Impr"). Each look has 11 chart values, and each look's 5 legend values follow all of
        // those, for 32 values in the section.
        somatocarta.nome = QStringLiteral("Somatocarta");
        const char* looks[2] = {"Tela", "Impr"};
        for (int i = 0; i < 2; ++i) {
            const QString t = QString::fromLatin1(looks[i]);
            auto somat = [&](const char* resto) { return QStringLiteral("Somat%1_%2").arg(t, QLatin1String(resto)); };
            auto soma = [&](const char* resto) { return QStringLiteral("Soma%1_%2").arg(t, QLatin1String(resto)); };
            auto& v = somatocarta.valores;
            v.push_back({somat("MostrarCoord"), &c.SomatMostrarCoord[i], false});
            v.push_back({somat("MostrarLinhas"), &c.SomatMostrarLinhas[i], true});
            v.push_back({somat("MostrarFiguras"), &c.SomatMostrarFiguras[i], false});
            v.push_back({soma("CorBorda"), &c.SomaCorBorda[i], 0x0000FF});
            v.push_back({soma("CorCarta"), &c.SomaCorCarta[i], 0x800000});
            v.push_back({soma("CorFonte"), &c.SomaCorFonte[i], 0xFF0000});
            v.push_back({soma("CorFundo"), &c.SomaCorFundo[i], 0xFFFFFF});
            v.push_back({soma("CorEixos"), &c.SomaCorEixos[i], 0});
            v.push_back(texto(soma("LocalEndo"), c.SomaLocalEndo[i]));
            v.push_back(texto(soma("LocalMeso"), c.SomaLocalMeso[i]));
            v.push_back(texto(soma("LocalEcto"), c.SomaLocalEcto[i]));
        }
        for (int i = 0; i < 2; ++i) {
            const QString t = QString::fromLatin1(looks[i]);
            auto leg = [&](const char* resto) { return QStringLiteral("Leg%1_%2").arg(t, QLatin1String(resto)); };
            auto& v = somatocarta.valores;
            v.push_back({leg("MostarCoord"), &c.LegMostrarCoord[i], true});
            v.push_back({leg("Mostrar"), &c.LegMostrar[i], true});
            v.push_back({leg("CorBorda"), &c.LegCorBorda[i], 0x008000});
            v.push_back({leg("CorFonte"), &c.LegCorFonte[i], 0});
            v.push_back({leg("CorFundo"), &c.LegCorFundo[i], 0xFFFFFF});
        }
    }
};

// Salvar's order where it differs from the reading order.
const QStringList kOrdemGravacaoGeral = {
    QStringLiteral("Metodo Composicao"),       QStringLiteral("Data Ultimo Backup"),
    QStringLiteral("Outro Metodo"),            QStringLiteral("Formula Composicao"),
    QStringLiteral("Formula Peso Osseo"),      QStringLiteral("Formula Peso Residual"),
    QStringLiteral("Tipo de Grafico Padrao"),  QStringLiteral("Metodo de Fracionamento"),
    QStringLiteral("Seleciona Formula"),       QStringLiteral("Idioma"),
    QStringLiteral("CorUnicaParaTarjas"),      QStringLiteral("CorTarjasPrincipais"),
    QStringLiteral("CorFonteTarjasPrincipais"),
};
// The same 10 names as "TesteEsforco", with FatorFluxometro moved after MsgCorrecaoVE.
const QStringList kOrdemGravacaoTesteEsforco = {
    QStringLiteral("InterfaceVisual"),    QStringLiteral("TipoErgometro"),
    QStringLiteral("NumProtocoloAtivoEsteira"), QStringLiteral("NumProtocoloAtivoBicicleta"),
    QStringLiteral("TipoClassAptCardio"), QStringLiteral("FormaDetZonaTrein"),
    QStringLiteral("VerEstagios"),        QStringLiteral("CalVE"),
    QStringLiteral("MsgCorrecaoVE"),      QStringLiteral("FatorFluxometro"),
};

// An empty order gives the reading order. Otherwise values come in the listed order; a listed name
// the section lacks adds nothing, and a name listed twice appears twice. The assertion checks, in
// debug builds, that the count comes out equal to the number of values.
std::vector<const Valor*> naOrdem(const Secao& s, const QStringList& ordem)
{
    std::vector<const Valor*> r;
    if (ordem.isEmpty()) {
        for (const Valor& v : s.valores)
            r.push_back(&v);
        return r;
    }
    for (const QString& nome : ordem) {
        for (const Valor& v : s.valores) {
            if (v.nome == nome)
                r.push_back(&v);
        }
    }
    Q_ASSERT(r.size() == s.valores.size());
    return r;
}

// For example, "Geral/Idioma". This is the key both Carregar and Salvar use in m_compartilhados.
QString chaveCompartilhada(const Secao& s, const Valor& v)
{
    return s.nome + QLatin1Char('/') + v.nome;
}

// The default protocol of an ergometer, searched by name in the protocol table. The table is
// opened for the search when it is closed, and closed again afterwards.
int protocoloPadrao(const QString& nome, int naoEscolhido, bool esteira)
{
    TTable* tabela = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!tabela)
        return naoEscolhido; // no database: stays "not chosen yet"
    const bool fechada = !tabela->Active();
    if (fechada)
        tabela->Open();
    // Closes the table on every return below, but only when this function opened it.
    const auto fecha = qScopeGuard([&] {
        if (fechada)
            tabela->Close();
    });
    if (tabela->Locate(QStringLiteral("Nome"), {nome}))
        return tabela->FieldByName(QStringLiteral("Numero"))->AsInteger();
    if (tabela->IsEmpty())
        return naoEscolhido;
    tabela->First();
    if (!esteira)
        return tabela->FieldByName(QStringLiteral("Numero"))->AsInteger();
    while (!tabela->Eof() && tabela->FieldByName(QStringLiteral("Ergometro"))->AsString() == QLatin1String("Bicicleta"))
        tabela->Next();
    return kEsteiraSemProtocoloPadrao;
}

// Creates the key if needed. If the key cannot be opened, nothing is written and no error is
// raised.
void gravaProtocolo(TRegistry& reg, const QString& nome, int numero)
{
    if (reg.OpenKey(kChave + QStringLiteral("TesteEsforco"), true)) {
        reg.WriteInteger(nome, numero);
        reg.CloseKey();
    }
}

} // namespace

// Reads nothing from the store; the fields get their values only when Carregar runs.
TConfiguracao::TConfiguracao()
{
    VerificarImpressora();
}

void TConfiguracao::VerificarImpressora()
{
    // True when the system lists at least one printer.
    ImpressoraInstalada = !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Resolves the two protocol numbers first, because their results become the defaults inside
// Secoes. After that, every section is read.
void TConfiguracao::Carregar()
{
    TRegistry reg;
    const QString esteiraNome = QStringLiteral("NumProtocoloAtivoEsteira");
    const QString bicicletaNome = QStringLiteral("NumProtocoloAtivoBicicleta");

    // Default protocols, first reading: each number on its own.
    int esteira = kEsteiraNaoEscolhida;
    int bicicleta = kBicicletaNaoEscolhida;
    // Opened without creating the key. A missing key leaves both numbers as placeholders.
    if (reg.OpenKey(kChave + QStringLiteral("TesteEsforco"), false)) {
        try {
            esteira = reg.ReadInteger(esteiraNome);
        } catch (const ERegistryException&) {
            esteira = kEsteiraNaoEscolhida;
        }
        try {
            bicicleta = reg.ReadInteger(bicicletaNome);
        } catch (const ERegistryException&) {
            bicicleta = kBicicletaNaoEscolhida;
        }
        reg.CloseKey();
    }
    // A placeholder is resolved by name on every load and the result stored.
    if (esteira == kEsteiraNaoEscolhida) {
        esteira = protocoloPadrao(QStringLiteral("ACSM - Treadmill"), kEsteiraNaoEscolhida, true);
        gravaProtocolo(reg, esteiraNome, esteira);
    }
    if (bicicleta == kBicicletaNaoEscolhida) {
        bicicleta = protocoloPadrao(QStringLiteral("Astrand"), kBicicletaNaoEscolhida, false);
        gravaProtocolo(reg, bicicletaNome, bicicleta);
    }

    // The sections bind this object's fields, so the readers below write straight into them.
    Secoes s(*this, esteira, bicicleta);
    // Every section in its reading order, each with its reader (lerTodos: a bad value raises;
    // lerGrupo: the section's own fallback). A section whose key is missing takes its defaults;
    // "Geral" has its key made instead, and a store that cannot make it leaves its values as they
    // were. The values that other forms or programs write too are remembered as read, for Salvar.
    using Leitor = void (*)(const TRegistry&, const Secao&);
    const struct
    {
        const Secao* secao;
        Leitor leitor;
        bool criaChave;
    } leituras[] = {
        {&s.geral, lerGrupo, true},
        {&s.formulaACSM, lerTodos, false},
        {&s.ventilacao, lerTodos, false},
        {&s.graficos, lerGrupo, false},
        {&s.vitalete, lerTodos, false},
        {&s.impressaoGeral, lerGrupo, false},
        {&s.multiplicadores, lerTodos, false},
        {&s.coresMarcadores, lerGrupo, false}, // every value on its own
        {&s.testeEsforco, lerGrupo, false},
        {&s.somatocarta, lerGrupo, false},
    };
    // When "Geral" cannot be opened even with creation, continue also skips recording its shared
    // values. Salvar then finds no entry for them and writes them.
    for (const auto& l : leituras) {
        if (reg.OpenKey(kChave + l.secao->nome, l.criaChave)) {
            l.leitor(reg, *l.secao);
            reg.CloseKey();
        } else if (l.criaChave) {
            continue;
        } else {
            padroes(*l.secao);
        }
        // Runs after defaults too, so a shared value that took its default is recorded at that
        // default. insert replaces what an earlier load recorded.
        for (const Valor& v : l.secao->valores) {
            if (v.compartilhado)
                m_compartilhados.insert(chaveCompartilhada(*l.secao, v), atual(v));
        }
    }
}

void TConfiguracao::Salvar()
{
    TRegistry reg;
    // The current protocol numbers are passed only to fill the defaults, which are not used in
    // writing.
    Secoes s(*this, NumProtocoloAtivoEsteira, NumProtocoloAtivoBicicleta);

    const auto gravaSecao = [&](const Secao& secao, const QStringList& ordem) {
        // Nothing in a section whose key cannot be opened or created is written, and no error is
        // raised.
        if (!reg.OpenKey(kChave + secao.nome, true))
            return; // a key that cannot be opened or created is skipped
        for (const Valor* v : naOrdem(secao, ordem)) {
            if (v->compartilhado) {
                // Another form or program may have written a newer copy since this object read
                // it: write ours only when it was changed here, or when the store has none.
                const QString chave = chaveCompartilhada(secao, *v);
                const auto lido = m_compartilhados.constFind(chave);
                const QVariant agora = atual(*v);
                // For example, CalVE read as 1.0, left unchanged here and set to 1.1 in the store
                // by another writer is not written, so 1.1 stays.
                if (lido != m_compartilhados.constEnd() && *lido == agora && legivel(reg, *v))
                    continue;
                gravar(reg, *v);
                // Records what was written, so the next Salvar compares against it.
                m_compartilhados.insert(chave, agora);
            } else {
                gravar(reg, *v);
            }
        }
        reg.CloseKey();
    };

    gravaSecao(s.geral, kOrdemGravacaoGeral);
    for (const Secao* secao :
         {&s.formulaACSM, &s.ventilacao, &s.graficos, &s.vitalete, &s.impressaoGeral, &s.multiplicadores})
        gravaSecao(*secao, {});
    // Marker colours are written only after a change. The flag is cleared only when every write
    // succeeded, because a raise skips the next lines.
    if (CoresMarcadoresAlteradas) {
        // Written even when the key could not be opened, so that such a failure is raised.
        reg.OpenKey(kChave + s.coresMarcadores.nome, true);
        for (const Valor& v : s.coresMarcadores.valores)
            gravar(reg, v);
        reg.CloseKey();
        CoresMarcadoresAlteradas = false;
    }
    // "TesteEsforco" and "Somatocarta" are written after the marker colours, which is the order
    // each save follows.
    gravaSecao(s.testeEsforco, kOrdemGravacaoTesteEsforco);
    gravaSecao(s.somatocarta, {});
}
