// The configuration object over the settings store: defaults with no key at all, the fallback of
// each section on a missing or mistyped value, a round trip of every value with its stored type,
// the default protocols found by name, and values written meanwhile by other forms and programs.
#include "DataModuleKelvanu.h"
#include "Kelvano.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "Tconfiguracao.h"
#include "TempDir.h"
#include "frmSplashKelvanu.h"
#include "main.h"
#include "SqlDireto.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace {

// Registry path that every section name is appended to directly, thanks to the trailing backslash;
// gravaDireto, leDireto and chaveExiste all open sections under it through TRegistry.
const QString kChave = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\");

// The stored type of a value: a registry DWORD, an 8-byte real, a date, a string.
enum class Tipo { Dword, Real, Data, Texto };

double dias(const QDate& d)
{
    return double(QDate(1899, 12, 30).daysTo(d));
}

// One stored value: where it lives, its type, its field, its default and another legal value.
struct Entrada
{
    // Section, which is the registry key under kChave and the QSettings group, that holds the
    // value.
    QString secao;
    // Value name inside the section, exactly as TRegistry reads and writes it.
    QString nome;
    Tipo tipo;
    // Reads the field out of a configuration as a QVariant of the field's own type, so EXPECT_EQ
    // compares like with like.
    std::function<QVariant(const TConfiguracao&)> campo;
    // Writes a QVariant into the field, converting it to the field's type first.
    std::function<void(TConfiguracao&, const QVariant&)> poe;
    // What the field holds after a fallback; padraoCarregado makes the backup date the one
    // exception.
    QVariant padrao;
    QVariant outro;  // first value set of the round trip, and the stored values of the fallback cases
    QVariant outro2; // second value set
};

// Builds one Entrada by member name. The default and the test value are converted to the exact
// type of the member, taken by decltype on a default-built TConfiguracao. A 0 given for a bool
// field becomes false, and 1.125f stays a float. The QVariants then match what campo returns. For
// every scalar value outro2 equals outro, so both value sets store the same thing.
#define VALOR(secao, nome, tipo, membro, padrao, outro)                                                        \
    Entrada                                                                                                    \
    {                                                                                                          \
        QStringLiteral(secao), QStringLiteral(nome), Tipo::tipo,                                               \
            [](const TConfiguracao& c) { return QVariant::fromValue(c.membro); },                              \
            [](TConfiguracao& c, const QVariant& v) {                                                          \
                c.membro = v.value<std::remove_cvref_t<decltype(c.membro)>>();                                 \
            },                                                                                                 \
            QVariant::fromValue<std::remove_cvref_t<decltype(TConfiguracao().membro)>>(padrao),                \
            QVariant::fromValue<std::remove_cvref_t<decltype(TConfiguracao().membro)>>(outro),                 \
            QVariant::fromValue<std::remove_cvref_t<decltype(TConfiguracao().membro)>>(outro)                  \
    }

// A value of a pair field in "Somatocarta". The colours and paths differ between the looks; a flag
// is changed in both looks in the first value set and in the print look only in the second, so a
// swap of the looks shows.
template<class T>
void par(std::vector<Entrada>& e, const char* prefixo, const char* look, const char* resto,
         T (TConfiguracao::*membro)[2], int i, T padrao, T outro)
{
    // QString pairs are stored as strings. Every other pair type is stored as a DWORD, whether it
    // is a bool flag or a colour.
    const Tipo tipo = std::is_same_v<T, QString> ? Tipo::Texto : Tipo::Dword;
    // Joins prefix, look and rest with an underscore: "Somat", "Tela" and "MostrarCoord" give
    // "SomatTela_MostrarCoord".
    const QString nome = QStringLiteral("%1%2_%3").arg(QLatin1String(prefixo), QLatin1String(look), QLatin1String(resto));
    const QVariant a = QVariant::fromValue(outro);
    const QVariant p = QVariant::fromValue(padrao);
    // For bool pairs, outro2 is the default in element 0 and the changed value in element 1. In
    // the second set the two looks therefore hold different flags, and a read into the wrong
    // element fails. Colours and paths use the same value in both sets.
    e.push_back({QStringLiteral("Somatocarta"), nome, tipo,
                 [=](const TConfiguracao& c) { return QVariant::fromValue((c.*membro)[i]); },
                 [=](TConfiguracao& c, const QVariant& v) { (c.*membro)[i] = v.value<T>(); }, p, a,
                 std::is_same_v<T, bool> ? (i == 0 ? p : a) : a});
}

// Every stored value, section by section in the order in which they are read.
const std::vector<Entrada>& entradas()
{
    // Built once, on the first call, and shared by every test. Indexes into it, such as antes[i]
    // in the fallback test, stay valid across calls.
    static const std::vector<Entrada> todas = [] {
        std::vector<Entrada> e = {
            VALOR("Geral", "Data Ultimo Backup", Data, DataUltimoBackup, 0.0, dias(QDate(2023, 4, 5))),
            VALOR("Geral", "Metodo Composicao", Dword, MetodoComposicao, 0, 2),
            VALOR("Geral", "Outro Metodo", Texto, OutroMetodo, QString(), QStringLiteral("Pesagem hidrostática \\ ÇÃ")),
            VALOR("Geral", "Formula Composicao", Dword, FormulaComposicao, 14, 3),
            VALOR("Geral", "Formula Peso Osseo", Dword, FormulaPesoOsseo, 0, 7),
            VALOR("Geral", "Formula Peso Residual", Dword, FormulaPesoResidual, 0, 8),
            VALOR("Geral", "Tipo de Grafico Padrao", Dword, TipoGraficoPadrao, 0, 1),
            VALOR("Geral", "Metodo de Fracionamento", Dword, MetodoFracionamento, 0, 1),
            VALOR("Geral", "Seleciona Formula", Dword, SelecionaFormula, true, false),
            VALOR("Geral", "CorUnicaParaTarjas", Dword, CorUnicaParaTarjas, false, true),
            VALOR("Geral", "CorTarjasPrincipais", Dword, CorTarjasPrincipais, 0xD1D1D1, 0x123456),
            VALOR("Geral", "CorFonteTarjasPrincipais", Dword, CorFonteTarjasPrincipais, 0xFFFFFF, 0x010203),
            VALOR("Geral", "Idioma", Dword, Idioma, 0, 1),
            VALOR("FormulaACSMEsteira", "FatorCorrecao1", Real, FatorCorrecao1, 1.0f, 1.125f),
            VALOR("FormulaACSMEsteira", "FatorCorrecao2", Real, FatorCorrecao2, 0.0f, -2.5f),
            VALOR("Ventilacao", "SedentaryLeft", Dword, SedentaryLeft, 55, 40),
            VALOR("Ventilacao", "SedentaryRight", Dword, SedentaryRight, 90, 80),
            VALOR("Ventilacao", "ActiveLeft", Dword, ActiveLeft, 55, 41),
            VALOR("Ventilacao", "ActiveRight", Dword, ActiveRight, 90, 81),
            VALOR("Ventilacao", "AthletLeft", Dword, AthletLeft, 55, 42),
            VALOR("Ventilacao", "AthletRight", Dword, AthletRight, 90, 82),
            VALOR("Impressao dos Graficos", "Cor Peso Magro", Dword, CorPesoMagro, 0x00FF00, 1),
            VALOR("Impressao dos Graficos", "Cor Peso Gordo", Dword, CorPesoGordo, 0x0000FF, 2),
            VALOR("Impressao dos Graficos", "Cor Peso Corporal", Dword, CorPesoCorporal, 0xFF0000, 3),
            VALOR("Impressao dos Graficos", "Cor Peso Muscular", Dword, CorPesoMuscular, 0x00FF00, 4),
            VALOR("Impressao dos Graficos", "Cor Peso Osseo", Dword, CorPesoOsseo, 0x00FFFF, 5),
            VALOR("Impressao dos Graficos", "Cor Peso Residual", Dword, CorPesoResidual, 0x808080, 6),
            VALOR("Impressao dos Graficos", "Cor Projecao Atual", Dword, CorProjecaoAtual, 0xFF0000, 7),
            VALOR("Impressao dos Graficos", "Cor Projecao Alvo", Dword, CorProjecaoAlvo, 0x00FF00, 8),
            VALOR("Impressao dos Graficos", "Cor Projecao Diferenca", Dword, CorProjecaoDiferenca, 0x0000FF, 9),
            VALOR("Impressao dos Graficos", "Hachurado", Dword, Hachurado, 0, 1),
            VALOR("Impressao dos Graficos", "Unidade de Medida", Dword, UnidadeDeMedida, 0, 1),
            VALOR("Impressao dos Graficos", "Unidade de Potencia", Dword, UnidadeDePotencia, 0, 1),
            VALOR("Impressao dos Graficos", "Gradiente", Dword, Gradiente, 1, 0),
            VALOR("Impressao do Vitalete", "Cor do Texto", Dword, CorTextoVitalete, 0x800000, 0x00AA00),
            VALOR("Impressao do Vitalete", "Cor do Resultado", Dword, CorResultadoVitalete, 0xFFFFFF, 0x0000AA),
            VALOR("Impressao Geral", "ResultadoComposicao", Dword, ImprimirResultadoComposicao, false, true),
            VALOR("Impressao Geral", "AvaliacaoCompleta", Dword, ImprimirAvaliacaoCompleta, false, true),
            VALOR("Impressao Geral", "Evolucao", Dword, ImprimirEvolucao, false, true),
            VALOR("Impressao Geral", "Parametros", Dword, ImprimirParametros, false, true),
            VALOR("Impressao Geral", "ProjecaoComp", Dword, ImprimirProjecaoComp, false, true),
            VALOR("Impressao Geral", "Laudo", Dword, ImprimirLaudo, false, true),
            VALOR("Impressao Geral", "Carteira", Dword, ImprimirCarteira, false, true),
            VALOR("Impressao Geral", "Perimetria", Dword, ImprimirPerimetria, false, true),
            VALOR("Impressao Geral", "EvolucaoPerimetria", Dword, ImprimirEvolucaoPerimetria, false, true),
            VALOR("Impressao Geral", "ResultadoResistencia", Dword, ImprimirResultadoResistencia, false, true),
            VALOR("Impressao Geral", "FlexSA", Dword, ImprimirFlexSA, false, true),
            VALOR("Impressao Geral", "FlexAngulos", Dword, ImprimirFlexAngulos, false, true),
            VALOR("Impressao Geral", "IntervClass", Dword, ImprimirIntervClass, false, true),
            VALOR("Impressao Geral", "Somatotipo", Dword, ImprimirSomatotipo, false, true),
            VALOR("Impressao Geral", "Postural", Dword, ImprimirPostural, false, true),
            VALOR("Impressao Geral", "ResultadosVO2", Dword, ImprimirResultadosVO2, false, true),
            VALOR("Impressao Geral", "RegistrosVO2", Dword, ImprimirRegistrosVO2, false, true),
            VALOR("Impressao Geral", "GraficosVO2", Dword, ImprimirGraficosVO2, false, true),
            VALOR("Impressao Geral", "Periodizacao", Dword, ImprimirPeriodizacao, false, true),
            VALOR("Impressao Geral", "Anamnese", Dword, ImprimirAnamnese, false, true),
            VALOR("Impressao Geral", "ParQ", Dword, ImprimirParQ, false, true),
            VALOR("Impressao Geral", "Resumo", Dword, ImprimirResumo, false, true),
            VALOR("Impressao Geral", "Backup Feito", Dword, BackupFeito, false, true),
            VALOR("Multiplicadores do Peso Ideal", "SedentarioMasc", Real, MultiplicadorSedentarioMasc, 1.2f, 1.5f),
            VALOR("Multiplicadores do Peso Ideal", "AtivoMasc", Real, MultiplicadorAtivoMasc, 1.18f, 1.25f),
            VALOR("Multiplicadores do Peso Ideal", "AtletaMasc", Real, MultiplicadorAtletaMasc, 1.16f, 1.3f),
            VALOR("Multiplicadores do Peso Ideal", "SedentarioFem", Real, MultiplicadorSedentarioFem, 1.22f, 1.4f),
            VALOR("Multiplicadores do Peso Ideal", "AtivoFem", Real, MultiplicadorAtivoFem, 1.2f, 1.45f),
            VALOR("Multiplicadores do Peso Ideal", "AtletaFem", Real, MultiplicadorAtletaFem, 1.18f, 0.9f),
            VALOR("CoresMarcadores", "CorSim", Dword, CorSim, 0x00FFFF, 0x111111),
            VALOR("CoresMarcadores", "CorMarcadorHorz", Dword, CorMarcadorHorz, 0xFF0000, 0x222222),
            VALOR("CoresMarcadores", "CorMarcadorVert", Dword, CorMarcadorVert, 0x008000, 0x333333),
            VALOR("TesteEsforco", "InterfaceVisual", Dword, InterfaceVisual, 0, -2),
            VALOR("TesteEsforco", "TipoErgometro", Dword, TipoErgometro, 0, 1),
            VALOR("TesteEsforco", "NumProtocoloAtivoEsteira", Dword, NumProtocoloAtivoEsteira, 41, 3),
            VALOR("TesteEsforco", "NumProtocoloAtivoBicicleta", Dword, NumProtocoloAtivoBicicleta, -1, 7),
            VALOR("TesteEsforco", "TipoClassAptCardio", Dword, TipoClassAptCardio, 3, 1),
            VALOR("TesteEsforco", "FormaDetZonaTrein", Dword, FormaDetZonaTrein, 2, 0),
            VALOR("TesteEsforco", "VerEstagios", Dword, VerEstagios, 0, 1),
            VALOR("TesteEsforco", "CalVE", Real, CalVE, 1.0, 1.0 / 3.0),
            VALOR("TesteEsforco", "FatorFluxometro", Real, FatorFluxometro, 3.53f, 2.75f),
            VALOR("TesteEsforco", "MsgCorrecaoVE", Dword, MsgCorrecaoVE, false, true),
        };
        // The two looks of the somatochart and its legend: element 0 "Tela", element 1 "Impr".
        int n = 0;
        // n keeps counting across both loops, so every colour gets its own value. The somatochart
        // colours take 0x401 to 0x40A and the legend colours take 0x40B to 0x410. A value read
        // into the wrong colour field therefore never matches by chance.
        for (int i = 0; i < 2; ++i) {
            const char* t = i == 0 ? "Tela" : "Impr";
            par(e, "Somat", t, "MostrarCoord", &TConfiguracao::SomatMostrarCoord, i, false, true);
            par(e, "Somat", t, "MostrarLinhas", &TConfiguracao::SomatMostrarLinhas, i, true, false);
            par(e, "Somat", t, "MostrarFiguras", &TConfiguracao::SomatMostrarFiguras, i, false, true);
            par(e, "Soma", t, "CorBorda", &TConfiguracao::SomaCorBorda, i, 0x0000FF, 0x400 + ++n);
            par(e, "Soma", t, "CorCarta", &TConfiguracao::SomaCorCarta, i, 0x800000, 0x400 + ++n);
            par(e, "Soma", t, "CorFonte", &TConfiguracao::SomaCorFonte, i, 0xFF0000, 0x400 + ++n);
            par(e, "Soma", t, "CorFundo", &TConfiguracao::SomaCorFundo, i, 0xFFFFFF, 0x400 + ++n);
            par(e, "Soma", t, "CorEixos", &TConfiguracao::SomaCorEixos, i, 0, 0x400 + ++n);
            // Each path carries the look index. The three paths mix a backslash path, a
            // forward-slash path and non-ASCII letters, so the string storage is exercised both
            // ways.
            par(e, "Soma", t, "LocalEndo", &TConfiguracao::SomaLocalEndo, i, QString(),
                QStringLiteral("/fotos/endo %1.bmp").arg(i));
            par(e, "Soma", t, "LocalMeso", &TConfiguracao::SomaLocalMeso, i, QString(),
                QStringLiteral("C:\\fotos\\meso %1.bmp").arg(i));
            par(e, "Soma", t, "LocalEcto", &TConfiguracao::SomaLocalEcto, i, QString(),
                QStringLiteral("ecto çã %1.bmp").arg(i));
        }
        for (int i = 0; i < 2; ++i) {
            const char* t = i == 0 ? "Tela" : "Impr";
            par(e, "Leg", t, "MostarCoord", &TConfiguracao::LegMostrarCoord, i, true, false);
            par(e, "Leg", t, "Mostrar", &TConfiguracao::LegMostrar, i, true, false);
            par(e, "Leg", t, "CorBorda", &TConfiguracao::LegCorBorda, i, 0x008000, 0x400 + ++n);
            par(e, "Leg", t, "CorFonte", &TConfiguracao::LegCorFonte, i, 0, 0x400 + ++n);
            par(e, "Leg", t, "CorFundo", &TConfiguracao::LegCorFundo, i, 0xFFFFFF, 0x400 + ++n);
        }
        return e;
    }();
    return todas;
}

// The position of a section here decides, in the fallback test, which sections Carregar had
// finished or not yet reached when it raised. Sections earlier than the damaged one keep their
// stored values, and later ones keep the object's own.
const QStringList kOrdemDeLeitura = {
    QStringLiteral("Geral"),           QStringLiteral("FormulaACSMEsteira"),     QStringLiteral("Ventilacao"),
    QStringLiteral("Impressao dos Graficos"), QStringLiteral("Impressao do Vitalete"),
    QStringLiteral("Impressao Geral"), QStringLiteral("Multiplicadores do Peso Ideal"),
    QStringLiteral("CoresMarcadores"), QStringLiteral("TesteEsforco"),           QStringLiteral("Somatocarta"),
};

// Linear search by section and name. An unknown pair throws logic_error, so a misspelt case fails
// loudly instead of damaging nothing.
const Entrada& entrada(const QString& secao, const QString& nome)
{
    for (const Entrada& e : entradas()) {
        if (e.secao == secao && e.nome == nome)
            return e;
    }
    throw std::logic_error("no such value in the test table");
}

// Today as a day number. A fallback gives this to the backup date, so the tests that check it
// expect the date not to change while they run.
double hoje()
{
    return dias(QDate::currentDate());
}

// What a field holds after a fallback: its default, today for the backup date.
QVariant padraoCarregado(const Entrada& e)
{
    // The backup date alone falls back to today rather than to its stored default of 0.0.
    if (e.nome == QLatin1String("Data Ultimo Backup"))
        return hoje();
    return e.padrao;
}

// Touches only the fields in the table. ValorDasMedidas, ImpressoraInstalada and
// CoresMarcadoresAlteradas keep whatever they held.
void poeTodos(TConfiguracao& c, bool segundoConjunto = false)
{
    for (const Entrada& e : entradas())
        e.poe(c, segundoConjunto ? e.outro2 : e.outro);
}

// File of the native QSettings store for this organisation and application. apagaArmazem removes
// it so that each test starts with no key at all, and the key assertions expect TRegistry's keys
// under kChave to live there.
QString arquivoDoArmazem()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"),
                     QStringLiteral("iNUSKKelvano"))
        .fileName();
}

// The value names stored in a section, as another tool would list them.
QStringList valoresGuardados(const QString& secao)
{
    // Opens a new QSettings each time, so the list reflects what TRegistry has written up to this
    // call.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
    s.beginGroup(secao);
    QStringList nomes = s.childKeys();
    // The ".key" entry is not a value name. Without this line, "Geral" in the no-key test, which
    // exists but holds no value, would not list as empty.
    nomes.removeAll(QStringLiteral(".key"));
    // Sorted, so comparisons do not depend on the order in which values were written.
    nomes.sort();
    return nomes;
}

// Writes straight to the store, as another form or program does.
void gravaDireto(const QString& secao, const std::function<void(TRegistry&)>& f)
{
    TRegistry reg;
    // Opens with creation allowed, so a write can make the section. On failure the fatal assertion
    // leaves only this helper and skips f.
    ASSERT_TRUE(reg.OpenKey(kChave + secao, true));
    f(reg);
}

template<class T>
T leDireto(const QString& secao, const std::function<T(const TRegistry&)>& f)
{
    TRegistry reg;
    // Opens without creating. A missing section throws, so the caller's test fails instead of
    // reading a made-up value.
    if (!reg.OpenKey(kChave + secao, false))
        throw std::runtime_error("missing key");
    return f(reg);
}

bool chaveExiste(const QString& secao)
{
    // True once the section key exists, even if it holds no value.
    return TRegistry().KeyExists(kChave + secao);
}

// TipoErrado keeps the value name but stores another type. Apagado deletes the value.
enum class Defeito { TipoErrado, Apagado };

void estraga(const Entrada& e, Defeito d)
{
    gravaDireto(e.secao, [&](TRegistry& reg) {
        // Deleting must succeed, so a case that names a value the store does not hold fails here.
        if (d == Defeito::Apagado)
            ASSERT_TRUE(reg.DeleteValue(e.nome));
        else if (e.tipo == Tipo::Dword)
            reg.WriteFloat(e.nome, 1.5); // an 8-byte real where a DWORD belongs
        else
            reg.WriteInteger(e.nome, 3); // a DWORD where a real or a date belongs
    });
}

// Stores the first value set through the object itself.
void guardaPrimeiroConjunto()
{
    // Uses a fresh object with no Carregar, so only the table's first set reaches the store.
    TConfiguracao c;
    poeTodos(c);
    // Without the flag Salvar skips the marker colours, as MarkerColoursAreWrittenOnlyAfterAChange
    // shows. The CoresMarcadores section would then be absent.
    c.CoresMarcadoresAlteradas = true;
    c.Salvar();
}

class ConfiguracaoTest : public ::testing::Test
{
protected:
    // Every test begins with an empty store.
    void SetUp() override { apagaArmazem(); }
    void TearDown() override
    {
        // The data module goes before the store file, so nothing still holds the database folder
        // when the store is removed.
        fechaDataModule();
        apagaArmazem();
    }

    static void apagaArmazem() { QFile::remove(arquivoDoArmazem()); }

    // A data module on a fresh database folder; sql, when given, changes the installed database
    // before the module that the test uses is created.
    void criaDataModule(const QString& sql = {})
    {
        // Drops an earlier module and its folder first. A second call in the same test, as the
        // loops make, therefore never leaves two modules or an alias pointing at a removed folder.
        fechaDataModule();
        base = std::make_unique<TempDir>();
        const QString pasta = base->path();
        // Points the database alias at the new folder before the module is built, so the module
        // works on this test's copy.
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), pasta);
        pDataModule = new TpDataModule();
        if (sql.isEmpty())
            return;
        // The first module exists only to set up the database. It is deleted before SqlDireto
        // changes the tables, and a new module then opens the changed database.
        delete pDataModule;
        pDataModule = nullptr;
        SqlDireto(pasta, sql);
        pDataModule = new TpDataModule();
    }
    void fechaDataModule()
    {
        // Module first, then the alias, then the folder. Anything the module still uses is
        // released before its folder goes.
        delete pDataModule;
        pDataModule = nullptr;
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        base.reset();
    }

    // Owns the test's database folder. It is null whenever no data module has been created.
    std::unique_ptr<TempDir> base;
};

// ---------------------------------------------------------------------------------------------
// No key at all

TEST_F(ConfiguracaoTest, WithNoKeyAtAllEveryFieldTakesItsDefaultAndTheProtocolsAreNamed)
{
    // The data module is what lets Carregar look the default protocols up by name. Without it the
    // constructor numbers stay, as WithoutADataModuleThePlaceholdersStay shows.
    criaDataModule();
    TConfiguracao c;
    poeTodos(c); // unsaved changes, which the load discards
    c.Carregar();
    for (const Entrada& e : entradas()) {
        QVariant esperado = padraoCarregado(e);
        // Only the two protocol numbers differ from the table's defaults: the lookup replaces 41
        // and -1.
        if (e.nome == QLatin1String("NumProtocoloAtivoEsteira"))
            esperado = 5; // "ACSM - Treadmill"
        else if (e.nome == QLatin1String("NumProtocoloAtivoBicicleta"))
            esperado = 6; // "Astrand"
        EXPECT_EQ(e.campo(c), esperado) << e.secao.toStdString() << " / " << e.nome.toStdString();
    }
    // Only the opening of "Geral" and the protocols' write-back create keys.
    EXPECT_TRUE(chaveExiste(QStringLiteral("Geral")));
    EXPECT_TRUE(valoresGuardados(QStringLiteral("Geral")).isEmpty());
    // Only the two looked-up protocol numbers are stored, listed in sorted order.
    EXPECT_EQ(valoresGuardados(QStringLiteral("TesteEsforco")),
              QStringList({QStringLiteral("NumProtocoloAtivoBicicleta"), QStringLiteral("NumProtocoloAtivoEsteira")}));
    // Every other section of the read order, including Somatocarta and CoresMarcadores, must leave
    // no key.
    for (const QString& secao : kOrdemDeLeitura) {
        if (secao != QLatin1String("Geral") && secao != QLatin1String("TesteEsforco")) {
            EXPECT_FALSE(chaveExiste(secao)) << secao.toStdString();
        }
    }
    // The numbers written back are the same ones the object loaded.
    EXPECT_EQ(leDireto<int>(QStringLiteral("TesteEsforco"),
                            [](const TRegistry& r) { return r.ReadInteger(QStringLiteral("NumProtocoloAtivoEsteira")); }),
              5);
    EXPECT_EQ(leDireto<int>(QStringLiteral("TesteEsforco"),
                            [](const TRegistry& r) { return r.ReadInteger(QStringLiteral("NumProtocoloAtivoBicicleta")); }),
              6);
}

// ---------------------------------------------------------------------------------------------
// A full round trip

TEST_F(ConfiguracaoTest, EveryValueMakesARoundTripWithItsStoredType)
{
    // The second set differs from the first only in the Tela flags of the somatochart, so this
    // pass catches a swap of elements 0 and 1.
    for (const bool segundo : {false, true}) {
        SCOPED_TRACE(segundo ? "second value set" : "first value set");
        // The store is cleared between passes, so values left by the first set cannot answer for
        // the second.
        apagaArmazem();
        TConfiguracao origem;
        poeTodos(origem, segundo);
        origem.CoresMarcadoresAlteradas = true;
        origem.Salvar();
        // Salvar clears the flag once it has written the marker colours.
        EXPECT_FALSE(origem.CoresMarcadoresAlteradas);

        // Exactly the values of each section, each with its type.
        for (const QString& secao : kOrdemDeLeitura) {
            QStringList nomes;
            for (const Entrada& e : entradas()) {
                if (e.secao == secao)
                    nomes << e.nome;
            }
            nomes.sort();
            EXPECT_EQ(valoresGuardados(secao), nomes) << secao.toStdString();
        }
        TRegistry reg;
        for (const Entrada& e : entradas()) {
            SCOPED_TRACE((e.secao + QStringLiteral(" / ") + e.nome).toStdString());
            // The fatal assertion ends the test at the first section that was never written.
            ASSERT_TRUE(reg.OpenKey(kChave + e.secao, false));
            const QVariant v = segundo ? e.outro2 : e.outro;
            switch (e.tipo) {
            case Tipo::Dword:
                EXPECT_EQ(reg.ReadInteger(e.nome), v.toInt());
                // Reading the value as a real must fail. This proves it was stored as a DWORD, and
                // a bool true comes back as 1.
                EXPECT_THROW(reg.ReadFloat(e.nome), ERegistryException);
                break;
            case Tipo::Real:
                // The comparison is exact. A float field such as 1.3f widens to about
                // 1.2999999523, so this holds only if the widened float is stored unrounded.
                EXPECT_EQ(reg.ReadFloat(e.nome), v.toDouble());
                // Reading as a DWORD must fail, which proves an 8-byte real was stored.
                EXPECT_THROW(reg.ReadInteger(e.nome), ERegistryException);
                break;
            case Tipo::Data:
                // The day number converts to a date. For the first set, dias(2023-04-05) returns
                // the same date, and any fraction is dropped by the qint64 cast.
                EXPECT_EQ(reg.ReadDate(e.nome), QDate(1899, 12, 30).addDays(qint64(v.toDouble())));
                break;
            case Tipo::Texto:
                EXPECT_EQ(reg.ReadString(e.nome), v.toString());
                break;
            }
            // Closed before the next entry, so the same TRegistry can open another section.
            reg.CloseKey();
        }

        // A fresh object reads every value back; the three values never stored keep theirs.
        TConfiguracao lida;
        lida.ValorDasMedidas = 1;
        // Flipped from the constructor's value, so the check works whatever that value is.
        lida.ImpressoraInstalada = !lida.ImpressoraInstalada;
        const bool impressora = lida.ImpressoraInstalada;
        lida.CoresMarcadoresAlteradas = true;
        lida.Carregar();
        for (const Entrada& e : entradas())
            EXPECT_EQ(e.campo(lida), segundo ? e.outro2 : e.outro) << e.secao.toStdString() << " / " << e.nome.toStdString();
        EXPECT_EQ(lida.ValorDasMedidas, 1);
        EXPECT_EQ(lida.ImpressoraInstalada, impressora);
        // Carregar leaves the flag as it found it; only Salvar clears it.
        EXPECT_TRUE(lida.CoresMarcadoresAlteradas);
    }
}

TEST_F(ConfiguracaoTest, SmallIntegersAreStoredSignExtendedAndReadAsSixteenBits)
{
    // Valid protocol numbers stored up front. As the "numbers already chosen" case shows, Carregar
    // keeps them, so this test needs no data module.
    gravaDireto(QStringLiteral("TesteEsforco"), [](TRegistry& r) {
        r.WriteInteger(QStringLiteral("NumProtocoloAtivoEsteira"), 3);
        r.WriteInteger(QStringLiteral("NumProtocoloAtivoBicicleta"), 7);
    });
    TConfiguracao c;
    c.Carregar();
    c.InterfaceVisual = -2;
    c.Salvar();
    // -2 comes back as -2, not as a large positive number, so the stored DWORD carries the sign.
    EXPECT_EQ(leDireto<int>(QStringLiteral("TesteEsforco"),
                            [](const TRegistry& r) { return r.ReadInteger(QStringLiteral("InterfaceVisual")); }),
              -2);
    // 0x10001 is 65537. Read as sixteen bits it keeps only its low half, so TipoErgometro becomes
    // 1.
    gravaDireto(QStringLiteral("TesteEsforco"),
                [](TRegistry& r) { r.WriteInteger(QStringLiteral("TipoErgometro"), 0x10001); });
    c.Carregar();
    EXPECT_EQ(c.TipoErgometro, 1);
    // The reload also brings -2 back into the field unchanged.
    EXPECT_EQ(c.InterfaceVisual, -2);
}

TEST_F(ConfiguracaoTest, MarkerColoursAreWrittenOnlyAfterAChange)
{
    TConfiguracao c;
    c.Carregar();
    // A Salvar right after a load, with the flag still false, must not write the marker colours.
    c.Salvar();
    EXPECT_FALSE(chaveExiste(QStringLiteral("CoresMarcadores")));
    c.CorSim = 5;
    c.CoresMarcadoresAlteradas = true;
    c.Salvar();
    EXPECT_FALSE(c.CoresMarcadoresAlteradas);
    // One change with the flag set writes all three colours, not just the changed one.
    EXPECT_EQ(valoresGuardados(QStringLiteral("CoresMarcadores")),
              QStringList({QStringLiteral("CorMarcadorHorz"), QStringLiteral("CorMarcadorVert"), QStringLiteral("CorSim")}));
    // The flag is now false again, so this change stays in memory and the store keeps 5.
    c.CorSim = 6;
    c.Salvar();
    EXPECT_EQ(leDireto<int>(QStringLiteral("CoresMarcadores"),
                            [](const TRegistry& r) { return r.ReadInteger(QStringLiteral("CorSim")); }),
              5);
}

// ---------------------------------------------------------------------------------------------
// Missing and mistyped values

enum class Efeito {
    SecaoInteira, // the whole section takes its defaults (a value read on its own excepted)
    SoEstes,      // only the damaged values take their defaults
    Excecao,      // Carregar raises; later sections keep what they had
};

struct Caso
{
    const char* descricao;
    const char* secao;
    std::vector<std::pair<const char*, Defeito>> defeitos; // empty: the whole key is deleted
    Efeito efeito;
};

TEST_F(ConfiguracaoTest, AMissingOrMistypedValueFallsBackAsItsSectionSays)
{
    using enum Defeito;
    // Within one section the outcome depends on the value. In Geral, a mistyped Idioma or a
    // missing Outro Metodo costs only that value, while a mistyped Formula Composicao resets the
    // whole section. The four Excecao cases show that a damaged value in some sections stops
    // Carregar altogether.
    const Caso casos[] = {
        {"CalVE as a DWORD", "TesteEsforco", {{"CalVE", TipoErrado}}, Efeito::SecaoInteira},
        {"MsgCorrecaoVE missing", "TesteEsforco", {{"MsgCorrecaoVE", Apagado}}, Efeito::SecaoInteira},
        {"a number of Geral as a real", "Geral", {{"Formula Composicao", TipoErrado}}, Efeito::SecaoInteira},
        {"the backup date as a DWORD", "Geral", {{"Data Ultimo Backup", TipoErrado}}, Efeito::SecaoInteira},
        {"Idioma as a real", "Geral", {{"Idioma", TipoErrado}}, Efeito::SoEstes},
        {"Idioma missing", "Geral", {{"Idioma", Apagado}}, Efeito::SoEstes},
        {"Outro Metodo missing", "Geral", {{"Outro Metodo", Apagado}}, Efeito::SoEstes},
        {"Outro Metodo as a DWORD", "Geral", {{"Outro Metodo", TipoErrado}}, Efeito::SecaoInteira},
        {"Gradiente as a real", "Impressao dos Graficos", {{"Gradiente", TipoErrado}}, Efeito::SecaoInteira},
        {"one print flag missing", "Impressao Geral", {{"Laudo", Apagado}}, Efeito::SecaoInteira},
        {"Backup Feito as a real", "Impressao Geral", {{"Backup Feito", TipoErrado}}, Efeito::SecaoInteira},
        {"only CorSim left", "CoresMarcadores", {{"CorMarcadorHorz", Apagado}, {"CorMarcadorVert", TipoErrado}},
         Efeito::SoEstes},
        {"a legend colour as a real", "Somatocarta", {{"LegImpr_CorFundo", TipoErrado}}, Efeito::SecaoInteira},
        {"a figure path missing", "Somatocarta", {{"SomaTela_LocalMeso", Apagado}}, Efeito::SoEstes},
        {"a figure path as a DWORD", "Somatocarta", {{"SomaImpr_LocalEcto", TipoErrado}}, Efeito::SecaoInteira},
        {"FatorCorrecao2 as a DWORD", "FormulaACSMEsteira", {{"FatorCorrecao2", TipoErrado}}, Efeito::Excecao},
        {"ActiveLeft as a real", "Ventilacao", {{"ActiveLeft", TipoErrado}}, Efeito::Excecao},
        {"Cor do Texto missing", "Impressao do Vitalete", {{"Cor do Texto", Apagado}}, Efeito::Excecao},
        {"AtivoFem as a DWORD", "Multiplicadores do Peso Ideal", {{"AtivoFem", TipoErrado}}, Efeito::Excecao},
        {"no FormulaACSMEsteira key", "FormulaACSMEsteira", {}, Efeito::SecaoInteira},
        {"no Ventilacao key", "Ventilacao", {}, Efeito::SecaoInteira},
        {"no Impressao dos Graficos key", "Impressao dos Graficos", {}, Efeito::SecaoInteira},
        {"no Impressao do Vitalete key", "Impressao do Vitalete", {}, Efeito::SecaoInteira},
        {"no Impressao Geral key", "Impressao Geral", {}, Efeito::SecaoInteira},
        {"no Multiplicadores key", "Multiplicadores do Peso Ideal", {}, Efeito::SecaoInteira},
        {"no CoresMarcadores key", "CoresMarcadores", {}, Efeito::SecaoInteira},
        {"no Somatocarta key", "Somatocarta", {}, Efeito::SecaoInteira},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // Each case starts from the first set, freshly stored.
        apagaArmazem();
        guardaPrimeiroConjunto();
        const QString secao = QString::fromLatin1(caso.secao);
        QStringList estragados;
        if (caso.defeitos.empty()) {
            // Deletes the whole section through QSettings. sync makes the deletion reach the store
            // before Carregar reads it.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"),
                        QStringLiteral("iNUSKKelvano"));
            s.remove(secao);
            s.sync();
        }
        for (const auto& [nome, defeito] : caso.defeitos) {
            estraga(entrada(secao, QString::fromLatin1(nome)), defeito);
            estragados << QString::fromLatin1(nome);
        }

        // Unsaved values in the object, so that a default shows only when it is assigned; where
        // the load stops early, the fresh object's values show what it left alone.
        TConfiguracao c;
        // In the Excecao cases the object keeps its constructor values, so the sections never
        // reached can be told apart from stored ones.
        if (caso.efeito != Efeito::Excecao)
            poeTodos(c);
        // Snapshot of every field before the load, indexed like entradas().
        std::vector<QVariant> antes;
        for (const Entrada& e : entradas())
            antes.push_back(e.campo(c));
        bool lancou = false;
        try {
            // Only ERegistryException is caught. Any other exception from Carregar fails the test.
            c.Carregar();
        } catch (const ERegistryException&) {
            lancou = true;
        }
        EXPECT_EQ(lancou, caso.efeito == Efeito::Excecao);

        const qsizetype ordemDaSecao = kOrdemDeLeitura.indexOf(secao);
        for (size_t i = 0; i < entradas().size(); ++i) {
            const Entrada& e = entradas()[i];
            QVariant esperado = e.outro;
            // Example: with a damaged Ventilacao, at position 2, Geral and FormulaACSMEsteira hold
            // the stored first set. Ventilacao itself is skipped, and every section from
            // "Impressao dos Graficos" onward still holds the values taken before the load.
            if (caso.efeito == Efeito::Excecao) {
                const qsizetype ordem = kOrdemDeLeitura.indexOf(e.secao);
                if (ordem == ordemDaSecao)
                    continue; // partly read
                if (ordem > ordemDaSecao)
                    esperado = antes[i];
            } else if (e.secao == secao) {
                // Idioma is read on its own. When it is not damaged itself, it keeps the stored
                // value even when the rest of Geral falls back. With a mistyped "Formula
                // Composicao", Geral takes its defaults and the backup date becomes today, yet
                // Idioma stays 1.
                const bool sozinho = e.nome == QLatin1String("Idioma") && !estragados.contains(e.nome);
                // SoEstes resets only the damaged names. SecaoInteira resets the whole section
                // except a lone Idioma.
                if (caso.efeito == Efeito::SoEstes ? estragados.contains(e.nome) : !sozinho)
                    esperado = padraoCarregado(e);
                // The protocol numbers fall back to those of the first reading, here the stored ones.
                if (e.nome.startsWith(QLatin1String("NumProtocoloAtivo")))
                    esperado = e.outro;
            }
            // Values of every section other than the damaged one are expected to be the stored
            // first set.
            EXPECT_EQ(e.campo(c), esperado) << e.secao.toStdString() << " / " << e.nome.toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Default protocols by name

struct CasoProtocolo
{
    const char* descricao;
    const char* sql;               // change of the installed protocol table
    std::optional<double> esteira; // stored before loading (a real is a mistyped value)
    std::optional<int> bicicleta;
    int esperadoEsteira;
    int esperadoBicicleta;
    bool tabelaAberta; // the table is open before loading
};

TEST_F(ConfiguracaoTest, TheDefaultProtocolsAreFoundByNameAndStored)
{
    // A stored 41 or -1, or a mistyped real, leads to a lookup by name. Any other stored number is
    // kept, even with the protocol table emptied. With an empty table the constructor numbers 41
    // and -1 remain and are still stored.
    const CasoProtocolo casos[] = {
        {"nothing stored", "", {}, {}, 5, 6, false},
        {"nothing stored, table open", "", {}, {}, 5, 6, true},
        {"a stored 41 is resolved again", "", 41, 7, 5, 7, false},
        {"a stored -1 is resolved again", "", 3, -1, 3, 6, false},
        {"a mistyped treadmill number", "", 5.5, 2, 5, 2, false},
        {"numbers already chosen", "DELETE FROM ProtocolosTE", 3, 7, 3, 7, false},
        {"neither name in the table", "DELETE FROM ProtocolosTE WHERE Nome IN ('ACSM - Treadmill', 'Astrand')", {}, {},
         65, 4, false},
        {"an empty table", "DELETE FROM EstagiosTE; DELETE FROM ProtocolosTE", {}, {}, 41, -1, false},
    };
    for (const CasoProtocolo& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        apagaArmazem();
        criaDataModule(QString::fromLatin1(caso.sql));
        if (caso.esteira || caso.bicicleta) {
            gravaDireto(QStringLiteral("TesteEsforco"), [&](TRegistry& r) {
                // Whole numbers go in as DWORDs. 5.5 does not equal int(5.5), so it goes in as a
                // real, which is the mistyped case.
                if (caso.esteira && *caso.esteira == int(*caso.esteira))
                    r.WriteInteger(QStringLiteral("NumProtocoloAtivoEsteira"), int(*caso.esteira));
                else if (caso.esteira)
                    r.WriteFloat(QStringLiteral("NumProtocoloAtivoEsteira"), *caso.esteira);
                if (caso.bicicleta)
                    r.WriteInteger(QStringLiteral("NumProtocoloAtivoBicicleta"), *caso.bicicleta);
            });
        }
        TTable* tabela = pDataModule->pTableProtocolosVO2;
        if (caso.tabelaAberta)
            tabela->Open();

        TConfiguracao c;
        c.Carregar();
        EXPECT_EQ(c.NumProtocoloAtivoEsteira, caso.esperadoEsteira);
        EXPECT_EQ(c.NumProtocoloAtivoBicicleta, caso.esperadoBicicleta);
        // Carregar leaves the protocol table as it found it, open or closed.
        EXPECT_EQ(tabela->Active(), caso.tabelaAberta);
        // Reads back what Carregar wrote. In every case, including the empty table, the stored
        // numbers equal the loaded ones.
        const auto guardado = [](const char* nome) {
            return leDireto<int>(QStringLiteral("TesteEsforco"),
                                 [=](const TRegistry& r) { return r.ReadInteger(QString::fromLatin1(nome)); });
        };
        EXPECT_EQ(guardado("NumProtocoloAtivoEsteira"), caso.esperadoEsteira);
        EXPECT_EQ(guardado("NumProtocoloAtivoBicicleta"), caso.esperadoBicicleta);
    }
}

// On a database of an older layout the main window brings the tables up to date before it loads
// the configuration, which reads the protocols: no engine error, the stored settings rather than
// the defaults, and the splash names each table while it is converted.
TEST_F(ConfiguracaoTest, TheMainWindowUpgradesTheTablesBeforeItLoadsTheConfiguration)
{
    // Dropping a column gives the database the older layout that the main window has to convert.
    criaDataModule(QStringLiteral("ALTER TABLE ProtocolosTE DROP COLUMN FormulaVO2"));
    // A value read on its own, after the protocols.
    gravaDireto(QStringLiteral("CoresMarcadores"), [](TRegistry& r) { r.WriteInteger(QStringLiteral("CorSim"), 0x123456); });
    TpFrmSplashKelvanu splash;
    splash.show();
    // Records the label's text each time it is shown. It returns false so the label still handles
    // the event.
    struct Anota : QObject
    {
        QStringList textos;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // The filter is installed only on the conversion label, which is why the cast is to
            // QLabel.
            if (e->type() == QEvent::Show)
                textos << static_cast<QLabel*>(o)->text();
            return false;
        }
    } anota;
    splash.pLabelConversao()->installEventFilter(&anota);
    // The window takes the splash and the configuration through these globals. They are cleared
    // again only after the window's scope has ended.
    pFrmSplashKelvanu = &splash;
    LigaVizinhosDoDataModule(*pDataModule);
    TConfiguracao c;
    pConfiguracao = &c;
    // Records the messages shown while it lives. An empty record means no engine error reached the
    // user.
    MessageRecorder mensagens;
    {
        // Built in its own scope, so the window is destroyed before the globals are cleared and
        // before the columns are checked.
        TpFrmPrincipal janela;
        EXPECT_TRUE(mensagens.records().isEmpty()) << mensagens.last().text.toStdString();
        EXPECT_EQ(c.CorSim, 0x123456);
        EXPECT_EQ(c.NumProtocoloAtivoEsteira, 5); // found by name in the protocols
        // Exactly one conversion is announced: the protocol table, the only one whose layout was
        // changed.
        EXPECT_EQ(anota.textos, QStringList{QStringLiteral("Convertendo tabela \"ProtocolosTE.DB\" ...")});
        EXPECT_FALSE(splash.pLabelConversao()->isVisible());
    }
    pConfiguracao = nullptr;
    pFrmSplashKelvanu = nullptr;
    // Queried after the window is gone. The dropped column must be back, which proves the upgrade
    // really ran.
    const QStringList colunas = SqlConsulta(base->path(), QStringLiteral("SELECT name FROM pragma_table_info('ProtocolosTE')"));
    EXPECT_TRUE(colunas.contains(QStringLiteral("FormulaVO2"))) << colunas.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ConfiguracaoTest, WithoutADataModuleThePlaceholdersStay)
{
    // No data module is created in this test, so the protocol lookup cannot run.
    TConfiguracao c;
    c.Carregar();
    // The constructor numbers 41 and -1 remain after the load.
    EXPECT_EQ(c.NumProtocoloAtivoEsteira, 41);
    EXPECT_EQ(c.NumProtocoloAtivoBicicleta, -1);
}

// ---------------------------------------------------------------------------------------------
// Values that other forms and programs write straight to the store

struct CasoCompartilhado
{
    const char* descricao;
    std::function<void()> outroPrograma;         // writes meanwhile, between Carregar and Salvar
    std::function<void(TConfiguracao&)> objeto;  // what this program changes meanwhile
    std::function<void(const TConfiguracao&)> confere; // on a fresh load after Salvar
};

TEST_F(ConfiguracaoTest, ValuesWrittenMeanwhileByOtherProgramsSurviveSalvar)
{
    // A date far from the first set's 2023-04-05, so the check tells the two apart.
    const QDate backup(2031, 2, 3);
    const CasoCompartilhado casos[] = {
        {"the online settings store a new calibration",
         [] {
             gravaDireto(QStringLiteral("TesteEsforco"), [](TRegistry& r) {
                 r.WriteFloat(QStringLiteral("CalVE"), 1.07);
                 r.WriteFloat(QStringLiteral("FatorFluxometro"), 3.9);
             });
         },
         [](TConfiguracao&) {},
         [](const TConfiguracao& c) {
             // CalVE is a double, so 1.07 comes back exactly. FatorFluxometro is compared with
             // 3.9f, which is what the stored real becomes in a float field.
             EXPECT_EQ(c.CalVE, 1.07);
             EXPECT_EQ(c.FatorFluxometro, 3.9f);
         }},
        {"the settings dialog changes the calibration after the online settings did",
         [] {
             gravaDireto(QStringLiteral("TesteEsforco"), [](TRegistry& r) {
                 r.WriteFloat(QStringLiteral("CalVE"), 1.07);
                 r.WriteFloat(QStringLiteral("FatorFluxometro"), 3.9);
             });
         },
         [](TConfiguracao& c) { c.CalVE = 1.2; },
         [](const TConfiguracao& c) {
             EXPECT_EQ(c.CalVE, 1.2);
             EXPECT_EQ(c.FatorFluxometro, 3.9f);
         }},
        {"the backup program stores the date of a backup",
         [&] {
             // Written as a date, the form a backup program stores.
             gravaDireto(QStringLiteral("Geral"),
                         [&](TRegistry& r) { r.WriteDate(QStringLiteral("Data Ultimo Backup"), backup); });
         },
         [](TConfiguracao&) {}, [&](const TConfiguracao& c) { EXPECT_EQ(c.DataUltimoBackup, dias(backup)); }},
        {"the backup date stored as a day number",
         [&] {
             // Written as an 8-byte real day number. The load must accept this form as well and
             // give the same dias(backup).
             gravaDireto(QStringLiteral("Geral"),
                         [&](TRegistry& r) { r.WriteFloat(QStringLiteral("Data Ultimo Backup"), dias(backup)); });
         },
         [](TConfiguracao&) {}, [&](const TConfiguracao& c) { EXPECT_EQ(c.DataUltimoBackup, dias(backup)); }},
        {"the first-run choice stores the language",
         [] { gravaDireto(QStringLiteral("Geral"), [](TRegistry& r) { r.WriteInteger(QStringLiteral("Idioma"), 0); }); },
         [](TConfiguracao&) {}, [](const TConfiguracao& c) { EXPECT_EQ(c.Idioma, 0); }},
    };
    for (const CasoCompartilhado& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        apagaArmazem();
        guardaPrimeiroConjunto();
        TConfiguracao c;
        c.Carregar();
        caso.outroPrograma();
        caso.objeto(c);
        // The first set stores 1 here. Writing 0 checks that Salvar still stores what this program
        // itself changed.
        c.Hachurado = 0; // a change of this program's own, which must reach the store
        c.Salvar();

        TConfiguracao lida;
        lida.Carregar();
        caso.confere(lida);
        EXPECT_EQ(lida.Hachurado, 0);
        // Untouched shared values keep the first set.
        if (QString::fromLatin1(caso.descricao).contains(QLatin1String("backup"))) {
            EXPECT_EQ(lida.CalVE, 1.0 / 3.0);
        } else {
            EXPECT_EQ(lida.DataUltimoBackup, dias(QDate(2023, 4, 5)));
        }
    }
}

TEST_F(ConfiguracaoTest, ABackupDateIsStoredWhenTheStoreHasNone)
{
    TConfiguracao c;
    c.Carregar();
    // With no stored date the field falls back to today.
    EXPECT_EQ(c.DataUltimoBackup, hoje());
    c.Salvar();
    // Salvar then stores that fallback, so the next load finds a date.
    EXPECT_EQ(leDireto<QDate>(QStringLiteral("Geral"),
                              [](const TRegistry& r) { return r.ReadDate(QStringLiteral("Data Ultimo Backup")); }),
              QDate::currentDate());
}

TEST_F(ConfiguracaoTest, AFallbackOfGeralKeepsTheStoredBackupDate)
{
    guardaPrimeiroConjunto();
    // A mistyped Formula Composicao makes the whole of Geral fall back, backup date included.
    estraga(entrada(QStringLiteral("Geral"), QStringLiteral("Formula Composicao")), Defeito::TipoErrado);
    TConfiguracao c;
    c.Carregar();
    EXPECT_EQ(c.DataUltimoBackup, hoje()); // the group's default for this run
    c.Salvar();
    TConfiguracao lida;
    lida.Carregar();
    // Salvar does not write today over the stored date, so a later load still finds the first
    // set's date.
    EXPECT_EQ(lida.DataUltimoBackup, dias(QDate(2023, 4, 5)));
    // The rest of Geral is written back with its defaults, replacing the mistyped real.
    EXPECT_EQ(lida.FormulaComposicao, 14); // the damaged value is written again
}

TEST_F(ConfiguracaoTest, AValueThatCannotBeWrittenEndsSalvarWithAnError)
{
    TConfiguracao c;
    c.Carregar();
    // A day number too far out for the date written by Salvar.
    c.DataUltimoBackup = 1e12; // no calendar date
    // The write error reaches the caller of Salvar as an ERegistryException.
    EXPECT_THROW(c.Salvar(), ERegistryException);
}

} // namespace
