// The online settings over the settings store and through their dialog, driven headless by the
// controls' names: defaults, the all-or-nothing fallback of a missing or mistyped value, values
// written back and read again, ports chosen among the machine's ports by name (old port numbers
// included), the imperial recovery speed, "&Default", the refusals of OK, and the calibration
// and sensor-programming dialogs it opens.
#include "DVLFlowmeter.h"
#include "Formats.h"
#include "FrmCalibracaoAeroval.h"
#include "FrmConfigOnLine.h"
#include "FrmProgramarSensor.h"
#include "MessageRecorder.h"
#include "PortasSeriais.h"
#include "PtyPar.h"
#include "Registry.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Registry path that the tests open with TRegistry to read or tamper with the OnLine values
// directly; Limpa removes the OnLine group through QSettings so that each test starts from an
// empty section.
const QString kOnLine = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\OnLine");
// A machine with three ports that stay put while the test runs (other programs open and close
// pseudo-terminals all the time).
const QStringList kPortas = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/pts/7")};
// Section holding the values Junta copies: the ergometer type, the two protocol numbers, CalVE and
// FatorFluxometro. Grava writes the three integers here itself, and writing "um" into CalVE resets
// only this section.
const QString kTesteEsforco = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\TesteEsforco");

// Settings that differ from every default.
TAjustesOnLine Diferentes(const QStringList& portas)
{
    // Every field is set away from what a fallback would give, so a read that silently falls back
    // shows up in Diferencas. CorPressao is left unset, which is why the store is later expected
    // not to hold it. Ports come from the list given, with fixed names when the list is too short:
    // with kPortas, the Zent port is "/dev/ttyUSB0" and the treadmill port is "/dev/ttyS0".
    TAjustesOnLine a;
    a.TimeOut = 12;
    a.DesvioPadrao = 9;
    a.ContadorInatividade = 3;
    a.IncrementoPressao = 7;
    a.IncrementoVE = 4;
    a.RegistraPressao = false;
    a.RegistraVE = false;
    a.PortaSerialZent = portas.value(1, QStringLiteral("/dev/ttyUSB7"));
    a.PortaSerialVE = 5;
    a.EspessuraTracoFC = 2;
    a.EspessuraTracoPressao = 3;
    a.EspessuraTracoPotencia = 4;
    a.EspessuraTracoVE = 3;
    a.EspessuraTracoVExFC = 2;
    a.CorFC = 0x123456;
    a.CorPotencia = 0x654321;
    a.CorVE = 0x00AA00;
    a.CorVExFC = 0x0000AA;
    a.Sensor = 17;
    a.IrAposVo2OnLine = 1;
    a.InclinacaoRecuperacao = 2.5;
    a.VelocidadeRecuperacao = 4.75;
    a.CargaRecuperacao = 75;
    a.CaminhoMoldura = QStringLiteral("/home/avaliador/moldura.jpg");
    a.IntervCaptura = 15;
    a.CapturaVEAuto = true;
    a.ModeloVentilometro = 1;
    a.ControlarEsteira = true;
    a.PortaEsteira = portas.value(0, QStringLiteral("/dev/ttyUSB8"));
    a.TipoErgometro = 1;
    a.NumProtocoloAtivoEsteira = 44;
    a.NumProtocoloAtivoBicicleta = 45;
    a.CalVE = 1.0169491525423728;
    a.FatorFluxometro = 4.21f;
    return a;
}

// The OnLine values of a, the TesteEsforco ones of b.
TAjustesOnLine Junta(TAjustesOnLine a, const TAjustesOnLine& b)
{
    // Used to build expectations where only the OnLine section falls back. For example, the OnLine
    // defaults of PadraoOnLine are combined with the TesteEsforco values that Diferentes stored,
    // which a bad OnLine value must not disturb.
    a.TipoErgometro = b.TipoErgometro;
    a.NumProtocoloAtivoEsteira = b.NumProtocoloAtivoEsteira;
    a.NumProtocoloAtivoBicicleta = b.NumProtocoloAtivoBicicleta;
    a.CalVE = b.CalVE;
    a.FatorFluxometro = b.FatorFluxometro;
    return a;
}

// A number as the edits show it, with the current decimal separator.
QString Decimal(const char* inteiro, const char* fracao)
{
    // Keeps the expected text independent of locale: with a comma as separator, Decimal("4", "51")
    // gives "4,51", and with a point it gives "4.51".
    return QString::fromLatin1(inteiro) + FormatSettings::Current().DecimalSeparator + QString::fromLatin1(fracao);
}

// The fields in which two settings differ, for the failure messages.
std::string Diferencas(const TAjustesOnLine& a, const TAjustesOnLine& b)
{
    // Returns an empty string only when every listed field compares equal with ==, so floating
    // values must match exactly. Each mismatch appends " Name: a / b", which makes EXPECT_EQ(...,
    // "") print exactly the fields that differ.
    std::string d;
    if (!(a.TimeOut == b.TimeOut))
        d += " TimeOut: " + QVariant::fromValue(a.TimeOut).toString().toStdString() + " / " + QVariant::fromValue(b.TimeOut).toString().toStdString();
    if (!(a.DesvioPadrao == b.DesvioPadrao))
        d += " DesvioPadrao: " + QVariant::fromValue(a.DesvioPadrao).toString().toStdString() + " / " + QVariant::fromValue(b.DesvioPadrao).toString().toStdString();
    if (!(a.ContadorInatividade == b.ContadorInatividade))
        d += " ContadorInatividade: " + QVariant::fromValue(a.ContadorInatividade).toString().toStdString() + " / " + QVariant::fromValue(b.ContadorInatividade).toString().toStdString();
    if (!(a.IncrementoPressao == b.IncrementoPressao))
        d += " IncrementoPressao: " + QVariant::fromValue(a.IncrementoPressao).toString().toStdString() + " / " + QVariant::fromValue(b.IncrementoPressao).toString().toStdString();
    if (!(a.IncrementoVE == b.IncrementoVE))
        d += " IncrementoVE: " + QVariant::fromValue(a.IncrementoVE).toString().toStdString() + " / " + QVariant::fromValue(b.IncrementoVE).toString().toStdString();
    if (!(a.RegistraPressao == b.RegistraPressao))
        d += " RegistraPressao: " + QVariant::fromValue(a.RegistraPressao).toString().toStdString() + " / " + QVariant::fromValue(b.RegistraPressao).toString().toStdString();
    if (!(a.RegistraVE == b.RegistraVE))
        d += " RegistraVE: " + QVariant::fromValue(a.RegistraVE).toString().toStdString() + " / " + QVariant::fromValue(b.RegistraVE).toString().toStdString();
    if (!(a.PortaSerialZent == b.PortaSerialZent))
        d += " PortaSerialZent: " + QVariant::fromValue(a.PortaSerialZent).toString().toStdString() + " / " + QVariant::fromValue(b.PortaSerialZent).toString().toStdString();
    if (!(a.PortaSerialVE == b.PortaSerialVE))
        d += " PortaSerialVE: " + QVariant::fromValue(a.PortaSerialVE).toString().toStdString() + " / " + QVariant::fromValue(b.PortaSerialVE).toString().toStdString();
    if (!(a.EspessuraTracoFC == b.EspessuraTracoFC))
        d += " EspessuraTracoFC: " + QVariant::fromValue(a.EspessuraTracoFC).toString().toStdString() + " / " + QVariant::fromValue(b.EspessuraTracoFC).toString().toStdString();
    if (!(a.EspessuraTracoPressao == b.EspessuraTracoPressao))
        d += " EspessuraTracoPressao: " + QVariant::fromValue(a.EspessuraTracoPressao).toString().toStdString() + " / " + QVariant::fromValue(b.EspessuraTracoPressao).toString().toStdString();
    if (!(a.EspessuraTracoPotencia == b.EspessuraTracoPotencia))
        d += " EspessuraTracoPotencia: " + QVariant::fromValue(a.EspessuraTracoPotencia).toString().toStdString() + " / " + QVariant::fromValue(b.EspessuraTracoPotencia).toString().toStdString();
    if (!(a.EspessuraTracoVE == b.EspessuraTracoVE))
        d += " EspessuraTracoVE: " + QVariant::fromValue(a.EspessuraTracoVE).toString().toStdString() + " / " + QVariant::fromValue(b.EspessuraTracoVE).toString().toStdString();
    if (!(a.EspessuraTracoVExFC == b.EspessuraTracoVExFC))
        d += " EspessuraTracoVExFC: " + QVariant::fromValue(a.EspessuraTracoVExFC).toString().toStdString() + " / " + QVariant::fromValue(b.EspessuraTracoVExFC).toString().toStdString();
    if (!(a.CorFC == b.CorFC))
        d += " CorFC: " + QVariant::fromValue(a.CorFC).toString().toStdString() + " / " + QVariant::fromValue(b.CorFC).toString().toStdString();
    if (!(a.CorPotencia == b.CorPotencia))
        d += " CorPotencia: " + QVariant::fromValue(a.CorPotencia).toString().toStdString() + " / " + QVariant::fromValue(b.CorPotencia).toString().toStdString();
    if (!(a.CorVE == b.CorVE))
        d += " CorVE: " + QVariant::fromValue(a.CorVE).toString().toStdString() + " / " + QVariant::fromValue(b.CorVE).toString().toStdString();
    if (!(a.CorVExFC == b.CorVExFC))
        d += " CorVExFC: " + QVariant::fromValue(a.CorVExFC).toString().toStdString() + " / " + QVariant::fromValue(b.CorVExFC).toString().toStdString();
    if (!(a.CorPressao == b.CorPressao))
        d += " CorPressao: " + QVariant::fromValue(a.CorPressao).toString().toStdString() + " / " + QVariant::fromValue(b.CorPressao).toString().toStdString();
    if (!(a.Sensor == b.Sensor))
        d += " Sensor: " + QVariant::fromValue(a.Sensor).toString().toStdString() + " / " + QVariant::fromValue(b.Sensor).toString().toStdString();
    if (!(a.IrAposVo2OnLine == b.IrAposVo2OnLine))
        d += " IrAposVo2OnLine: " + QVariant::fromValue(a.IrAposVo2OnLine).toString().toStdString() + " / " + QVariant::fromValue(b.IrAposVo2OnLine).toString().toStdString();
    if (!(a.InclinacaoRecuperacao == b.InclinacaoRecuperacao))
        d += " InclinacaoRecuperacao: " + QVariant::fromValue(a.InclinacaoRecuperacao).toString().toStdString() + " / " + QVariant::fromValue(b.InclinacaoRecuperacao).toString().toStdString();
    if (!(a.VelocidadeRecuperacao == b.VelocidadeRecuperacao))
        d += " VelocidadeRecuperacao: " + QVariant::fromValue(a.VelocidadeRecuperacao).toString().toStdString() + " / " + QVariant::fromValue(b.VelocidadeRecuperacao).toString().toStdString();
    if (!(a.CargaRecuperacao == b.CargaRecuperacao))
        d += " CargaRecuperacao: " + QVariant::fromValue(a.CargaRecuperacao).toString().toStdString() + " / " + QVariant::fromValue(b.CargaRecuperacao).toString().toStdString();
    if (!(a.CaminhoMoldura == b.CaminhoMoldura))
        d += " CaminhoMoldura: " + QVariant::fromValue(a.CaminhoMoldura).toString().toStdString() + " / " + QVariant::fromValue(b.CaminhoMoldura).toString().toStdString();
    if (!(a.IntervCaptura == b.IntervCaptura))
        d += " IntervCaptura: " + QVariant::fromValue(a.IntervCaptura).toString().toStdString() + " / " + QVariant::fromValue(b.IntervCaptura).toString().toStdString();
    if (!(a.CapturaVEAuto == b.CapturaVEAuto))
        d += " CapturaVEAuto: " + QVariant::fromValue(a.CapturaVEAuto).toString().toStdString() + " / " + QVariant::fromValue(b.CapturaVEAuto).toString().toStdString();
    if (!(a.ModeloVentilometro == b.ModeloVentilometro))
        d += " ModeloVentilometro: " + QVariant::fromValue(a.ModeloVentilometro).toString().toStdString() + " / " + QVariant::fromValue(b.ModeloVentilometro).toString().toStdString();
    if (!(a.ControlarEsteira == b.ControlarEsteira))
        d += " ControlarEsteira: " + QVariant::fromValue(a.ControlarEsteira).toString().toStdString() + " / " + QVariant::fromValue(b.ControlarEsteira).toString().toStdString();
    if (!(a.PortaEsteira == b.PortaEsteira))
        d += " PortaEsteira: " + QVariant::fromValue(a.PortaEsteira).toString().toStdString() + " / " + QVariant::fromValue(b.PortaEsteira).toString().toStdString();
    if (!(a.TipoErgometro == b.TipoErgometro))
        d += " TipoErgometro: " + QVariant::fromValue(a.TipoErgometro).toString().toStdString() + " / " + QVariant::fromValue(b.TipoErgometro).toString().toStdString();
    if (!(a.NumProtocoloAtivoEsteira == b.NumProtocoloAtivoEsteira))
        d += " NumProtocoloAtivoEsteira: " + QVariant::fromValue(a.NumProtocoloAtivoEsteira).toString().toStdString() + " / " + QVariant::fromValue(b.NumProtocoloAtivoEsteira).toString().toStdString();
    if (!(a.NumProtocoloAtivoBicicleta == b.NumProtocoloAtivoBicicleta))
        d += " NumProtocoloAtivoBicicleta: " + QVariant::fromValue(a.NumProtocoloAtivoBicicleta).toString().toStdString() + " / " + QVariant::fromValue(b.NumProtocoloAtivoBicicleta).toString().toStdString();
    if (!(a.CalVE == b.CalVE))
        d += " CalVE: " + QVariant::fromValue(a.CalVE).toString().toStdString() + " / " + QVariant::fromValue(b.CalVE).toString().toStdString();
    if (!(a.FatorFluxometro == b.FatorFluxometro))
        d += " FatorFluxometro: " + QVariant::fromValue(a.FatorFluxometro).toString().toStdString() + " / " + QVariant::fromValue(b.FatorFluxometro).toString().toStdString();
    return d;
}

// Each test runs against an emptied store, a fixed list of ports and a unit that the test can
// switch through the unidade field.
class ConfigOnLineTest : public ::testing::Test
{
protected:
    // Limpa runs before anything reads, so values from an earlier run cannot leak in. The unit
    // hook captures this and reads unidade on each call, so setting unidade = 0 later in a test
    // still reaches forms created afterwards. The pause hook becomes a no-op, and the port source
    // always answers kPortas so port indices are predictable.
    void SetUp() override
    {
        Limpa();
        TpFrmConfigOnLine::UnidadeDeMedida = [this] { return unidade; };
        AjustarPausaFixa([](int) {});
        AjustarFonteDePortas([] { return kPortas; });
    }
    // The hooks are reset before the fixture dies, because the unit lambda holds this and would
    // otherwise dangle into the next test.
    void TearDown() override
    {
        AjustarPausaFixa({});
        AjustarFonteDePortas({});
        TpFrmConfigOnLine::UnidadeDeMedida = {};
        Limpa();
    }
    // Both groups are removed and then synced, so a TRegistry or a new form opened afterwards
    // finds nothing stored.
    static void Limpa()
    {
        QSettings s(QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
        s.remove(QStringLiteral("OnLine"));
        s.remove(QStringLiteral("TesteEsforco"));
        s.sync();
    }
    // The settings a new test form would read now.
    static TAjustesOnLine Lidos()
    {
        // A fresh form is used, so only what is stored, and not the state of some other form,
        // decides the result.
        TpFrmConfigOnLine f;
        f.LerConfiguracao();
        return f.Ajustes;
    }
    // Writes the settings, and the TesteEsforco values the configuration object writes.
    static void Grava(const TAjustesOnLine& a)
    {
        // GravarConfiguracao writes the form's Ajustes. The three TesteEsforco integers are then
        // written explicitly, so that Lidos reads them back. An ASSERT failure here returns from
        // Grava only, not from the calling test.
        TpFrmConfigOnLine f;
        f.Ajustes = a;
        f.GravarConfiguracao();
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kTesteEsforco, false));
        reg.WriteInteger(QStringLiteral("TipoErgometro"), a.TipoErgometro);
        reg.WriteInteger(QStringLiteral("NumProtocoloAtivoEsteira"), a.NumProtocoloAtivoEsteira);
        reg.WriteInteger(QStringLiteral("NumProtocoloAtivoBicicleta"), a.NumProtocoloAtivoBicicleta);
    }
    // Looks a child up by object name, reporting the name with a non-fatal failure when it is
    // absent, and returns what findChild gave.
    template<typename T> static T* Achar(QWidget* form, const char* nome)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to run the form's choice handling. A text missing from the list
    // aborts the calling helper through ASSERT_GE.
    static void Escolhe(QComboBox* combo, const QString& texto)
    {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    // The edit is cleared by selecting all and pressing Backspace, then the text is typed one key
    // at a time, so the form's input filtering sees each character as a user's keystroke. With an
    // empty texto the box is only cleared.
    static void Digita(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }

    // Read by the unit hook; the imperial tests set it to 0.
    int unidade = 1;
};

// With nothing stored, the whole OnLine fallback applies. The ports are the first and second
// listed, and CapturaVEAuto is true, unlike the false that a lone missing "Captura VE Auto" gives.
// The sensor is read as 0, not the 1 that &Default puts in.
TEST_F(ConfigOnLineTest, WithNothingStoredEveryValueHasItsDefault)
{
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    TAjustesOnLine esperado;
    esperado.CapturaVEAuto = true; // the fallback's value
    esperado.CaminhoMoldura = TpFrmConfigOnLine::CaminhoMolduraPadrao();
    esperado.PortaSerialZent = f.Portas.value(0);
    esperado.PortaEsteira = f.Portas.value(1);
    EXPECT_EQ(Diferencas(f.Ajustes, esperado), "");
    EXPECT_EQ(f.Ajustes.Sensor, 0);
}

// f.Portas comes from the fixture's port source, so the chosen ports are entries of kPortas.
TEST_F(ConfigOnLineTest, WrittenValuesAreReadBackAsTheyWere)
{
    TpFrmConfigOnLine f;
    const TAjustesOnLine diferentes = Diferentes(f.Portas);
    Grava(diferentes);
    EXPECT_EQ(Diferencas(Lidos(), diferentes), "");

    // As the store keeps them: ports by name, the speed as a real.
    TRegistry reg;
    // The raw store is checked as well, because a read-back alone would pass even if ports were
    // stored as numbers.
    ASSERT_TRUE(reg.OpenKey(kOnLine, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Porta Serial Zent")), diferentes.PortaSerialZent);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Porta Esteira")), diferentes.PortaEsteira);
    EXPECT_DOUBLE_EQ(reg.ReadFloat(QStringLiteral("Velocidade Recuperacao")), 4.75);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("CorFC")), 0x123456);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("CorPressao")));
}

// Each defect is applied to a freshly written store. One bad required value drops every OnLine
// value to PadraoOnLine, yet leaves the sensor as the form held it and the TesteEsforco values as
// stored. The "3" case shows that integer text is not accepted where a real is required.
TEST_F(ConfigOnLineTest, OneMissingOrMistypedRequiredValueResetsEveryOnLineValue)
{
    TpFrmConfigOnLine referencia;
    const QStringList portas = referencia.Portas;
    const TAjustesOnLine diferentes = Diferentes(portas);
    struct Defeito
    {
        const char* valor;
        const char* texto; // nullptr: the value is deleted
    };
    const Defeito defeitos[] = {
        {"Time Out", nullptr},          {"Time Out", "dez"},
        {"Desvio Padrao", nullptr},     {"Contador Inatividade", "1.5"},
        {"Incremento Pressao", nullptr}, {"Incremento VE", "x"},
        {"Registra Pressao", "talvez"}, {"Registra VE", nullptr},
        {"Porta Serial Zent", nullptr}, {"Espessura TracoFC", nullptr},
        {"Espessura TracoPressao", "fino"}, {"Espessura TracoPotencia", nullptr},
        {"Espessura TracoVE", nullptr}, {"Espessura TracoVExFC", "2.0"},
        {"CorFC", "azul"},              {"CorPotencia", nullptr},
        {"CorVE", nullptr},             {"CorVExFC", nullptr},
        {"Sensor", "cinco"},            {"Ir Apos Vo2-OnLine", nullptr},
        {"Inclinacao Recuperacao", nullptr}, {"Velocidade Recuperacao", "3"}, // an integer is no real
        {"Velocidade Recuperacao", "rapido"}, {"Carga Recuperacao", nullptr},
    };
    // The store is emptied and rewritten on each pass, so exactly one defect is present at a time.
    for (const Defeito& d : defeitos) {
        SCOPED_TRACE(std::string(d.valor) + " " + (d.texto ? d.texto : "(missing)"));
        Limpa();
        Grava(diferentes);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(kOnLine, false));
            if (d.texto)
                reg.WriteString(QString::fromLatin1(d.valor), QString::fromLatin1(d.texto));
            else
                ASSERT_TRUE(reg.DeleteValue(QString::fromLatin1(d.valor)));
        }
        TpFrmConfigOnLine f;
        // Set before reading, to show that the fallback does not overwrite the sensor.
        f.Ajustes.Sensor = 23; // the sensor keeps what it had
        f.LerConfiguracao();
        TAjustesOnLine esperado = TpFrmConfigOnLine::PadraoOnLine(f.Portas);
        esperado.Sensor = 23;
        EXPECT_EQ(Diferencas(f.Ajustes, Junta(esperado, diferentes)), "");
    }
}

// Each of these seven values, when missing, takes its own default while every other stored value
// is kept. The defaults are serial port 2, 30 for the interval, no automatic capture, model 2, no
// treadmill control, the second listed port and the default picture path.
TEST_F(ConfigOnLineTest, OptionalValuesThatAreMissingTakeTheirOwnDefaultsAlone)
{
    TpFrmConfigOnLine referencia;
    const TAjustesOnLine diferentes = Diferentes(referencia.Portas);
    Grava(diferentes);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOnLine, false));
        for (const char* v : {"Porta Serial VE", "Interv Captura", "Captura VE Auto", "Modelo Ventilometro",
                              "Controlar Esteira", "Porta Esteira", "Caminho Moldura"})
            ASSERT_TRUE(reg.DeleteValue(QString::fromLatin1(v))) << v;
    }
    TAjustesOnLine esperado = diferentes;
    esperado.PortaSerialVE = 2;
    esperado.IntervCaptura = 30;
    esperado.CapturaVEAuto = false;
    esperado.ModeloVentilometro = 2;
    esperado.ControlarEsteira = false;
    esperado.PortaEsteira = referencia.Portas.value(1);
    esperado.CaminhoMoldura = TpFrmConfigOnLine::CaminhoMolduraPadrao();
    EXPECT_EQ(Diferencas(Lidos(), esperado), "");
}

// The same TRegistry stays open across both reads. The second read shows that an unreadable CalVE
// resets all five TesteEsforco fields to TAjustesOnLine() while keeping every OnLine value.
TEST_F(ConfigOnLineTest, AMissingTesteEsforcoValueResetsOnlyThatSection)
{
    TpFrmConfigOnLine referencia;
    const TAjustesOnLine diferentes = Diferentes(referencia.Portas);
    Grava(diferentes);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kTesteEsforco, false));
    EXPECT_EQ(Diferencas(Lidos(), diferentes), "");
    reg.WriteString(QStringLiteral("CalVE"), QStringLiteral("um"));
    EXPECT_EQ(Diferencas(Lidos(), Junta(diferentes, TAjustesOnLine())), "");
}

// A stored zero interval is replaced by the default of 30.
TEST_F(ConfigOnLineTest, ACaptureIntervalOfZeroIsNotTaken)
{
    TpFrmConfigOnLine referencia;
    Grava(Diferentes(referencia.Portas));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOnLine, false));
    reg.WriteInteger(QStringLiteral("Interv Captura"), 0);
    EXPECT_EQ(Lidos().IntervCaptura, 30);
}

// A stored integer port is taken as a 1-based position in the current list. Here 3 gives
// portas.at(2), "/dev/pts/7", while size + 1, which is 4, points past the end and gives an empty
// name.
TEST_F(ConfigOnLineTest, OldPortNumbersNameTheNthPortTheMachineLists)
{
    const QStringList portas = kPortas;
    Grava(Diferentes(portas));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOnLine, false));
    reg.WriteInteger(QStringLiteral("Porta Serial Zent"), 3);
    reg.WriteInteger(QStringLiteral("Porta Esteira"), int(portas.size()) + 1); // no such port now
    const TAjustesOnLine lidos = Lidos();
    EXPECT_EQ(lidos.PortaSerialZent, portas.at(2));
    EXPECT_EQ(lidos.PortaEsteira, QString());
}

// The empty port source brings back the machine's own enumeration, so the slaves of the two
// pseudo-terminal pairs must appear in Portas. Aeroval is chosen first because it enables the Zent
// combo. The inner scope destroys the first form before a second one reads the store, and no
// message may have been shown on the way.
TEST_F(ConfigOnLineTest, ANewUserChoosesPortsSavesAndFindsThemAgain)
{
    AjustarFonteDePortas({}); // the machine's own ports, pseudo-terminals included
    TParPty receptor, esteira;
    ASSERT_TRUE(receptor.Valido() && esteira.Valido());
    MessageRecorder mensagens;
    {
        TpFrmConfigOnLine f;
        ASSERT_TRUE(f.Portas.contains(receptor.Escravo()));
        ASSERT_TRUE(f.Portas.contains(esteira.Escravo()));
        f.LerConfiguracao();
        f.show();
        Escolhe(Achar<QComboBox>(&f, "pComboBoxModeloVentilometro"), QStringLiteral("Aeroval"));
        Escolhe(Achar<QComboBox>(&f, "pComboBoxSerialZent"), receptor.Escravo());
        Escolhe(Achar<QComboBox>(&f, "pComboBoxPortaEsteira"), esteira.Escravo());
        Achar<QCheckBox>(&f, "pCheckBoxControlarEsteira")->click();
        Digita(Achar<QLineEdit>(&f, "EdSensor"), QStringLiteral("12"));
        Digita(Achar<QLineEdit>(&f, "pMaskEditIntervCaptura"), QStringLiteral("20"));
        Achar<QRadioButton>(&f, "pRadioIrLimiar")->click();
        f.pButtonOK->click();
        EXPECT_EQ(f.result(), mrOk);
        ASSERT_TRUE(f.Modificado);
        f.GravarConfiguracao();
    }
    EXPECT_EQ(mensagens.count(), 0);
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    EXPECT_EQ(f.Ajustes.PortaSerialZent, receptor.Escravo());
    EXPECT_EQ(f.Ajustes.PortaEsteira, esteira.Escravo());
    EXPECT_EQ(Achar<QComboBox>(&f, "pComboBoxSerialZent")->currentText(), receptor.Escravo());
    EXPECT_EQ(Achar<QComboBox>(&f, "pComboBoxPortaEsteira")->currentText(), esteira.Escravo());
    EXPECT_TRUE(Achar<QCheckBox>(&f, "pCheckBoxControlarEsteira")->isChecked());
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdSensor")->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Ajustes.Sensor, 12);
    EXPECT_EQ(f.Ajustes.IntervCaptura, 20);
    EXPECT_EQ(f.Ajustes.ModeloVentilometro, 1);
    EXPECT_EQ(f.Ajustes.IrAposVo2OnLine, 1);
    EXPECT_TRUE(Achar<QRadioButton>(&f, "pRadioIrLimiar")->isChecked());
}

// A stored port that the machine no longer lists is still shown, and OK keeps it rather than
// replacing it with a listed one.
TEST_F(ConfigOnLineTest, APortThatIsGoneStaysTheSettingUntilAnotherIsChosen)
{
    TpFrmConfigOnLine referencia;
    TAjustesOnLine a = Diferentes(referencia.Portas);
    a.PortaEsteira = QStringLiteral("/dev/ttyUSB9");
    Grava(a);
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    EXPECT_EQ(Achar<QComboBox>(&f, "pComboBoxPortaEsteira")->currentText(), QStringLiteral("/dev/ttyUSB9"));
    f.pButtonOK->click();
    EXPECT_EQ(f.Ajustes.PortaEsteira, QStringLiteral("/dev/ttyUSB9"));
}

// unidade is set before any form exists, so the forms use the imperial unit from the start.
// Ajustes hold the speed in mph while the store holds km/h, so 4.8 km/h is shown as 2.98 mph and
// written back as 4.8 within kArredondamento.
TEST_F(ConfigOnLineTest, TheImperialRecoverySpeedIsShownInMphAndStoredInKmh)
{
    // The two conversion factors are not exact inverses: a round trip moves a speed by a few
    // billionths.
    const double kArredondamento = 1e-7;
    unidade = 0;
    TpFrmConfigOnLine referencia;
    TAjustesOnLine a = Diferentes(referencia.Portas);
    a.VelocidadeRecuperacao = 4.8 * TpFrmConfigOnLine::KmhParaMph; // held in mph
    Grava(a);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kOnLine, false));
        EXPECT_NEAR(reg.ReadFloat(QStringLiteral("Velocidade Recuperacao")), 4.8, kArredondamento);
    }
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdVelocidade")->text(), Decimal("2", "98"));
    EXPECT_EQ(Achar<QLabel>(&f, "pLabelUnidadeVelocidade")->text(), QStringLiteral("mph"));
    f.pButtonOK->click();
    f.GravarConfiguracao();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kOnLine, false));
    EXPECT_NEAR(reg.ReadFloat(QStringLiteral("Velocidade Recuperacao")), 4.8, kArredondamento);

    // A typed speed is taken in mph.
    f.show();
    // Typed with a point, the speed is shown with the current separator and taken as 3.5 mph.
    Digita(Achar<QLineEdit>(&f, "EdVelocidade"), QStringLiteral("3.5"));
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdVelocidade")->text(), Decimal("3", "5"));
    f.pButtonOK->click();
    EXPECT_DOUBLE_EQ(f.Ajustes.VelocidadeRecuperacao, 3.5);
}

// Edits drop characters that do not belong to a number. In "4a.5.1," the letter, the second point
// and the comma are dropped, leaving 4.51, and in "8x0" the x is dropped, leaving 80. A speed left
// empty keeps 4.51 through OK.
TEST_F(ConfigOnLineTest, NumbersAreTypedWithTheirOwnCharactersOnly)
{
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    auto* velocidade = Achar<QLineEdit>(&f, "EdVelocidade");
    Digita(velocidade, QStringLiteral("4a.5.1,"));
    EXPECT_EQ(velocidade->text(), Decimal("4", "51"));
    auto* carga = Achar<QLineEdit>(&f, "EdCarga");
    Digita(carga, QStringLiteral("8x0"));
    EXPECT_EQ(carga->text(), QStringLiteral("80"));
    // A speed left empty keeps its value and shows it again.
    Digita(velocidade, QString());
    f.pButtonOK->click();
    EXPECT_DOUBLE_EQ(f.Ajustes.VelocidadeRecuperacao, 4.51);
    EXPECT_EQ(velocidade->text(), Decimal("4", "51"));
    EXPECT_EQ(f.Ajustes.CargaRecuperacao, 80);
}

// With nothing stored, the model combo starts at index 1 with the receiver port, sensor box and
// programming button disabled; choosing Aeroval enables all three.
TEST_F(ConfigOnLineTest, TheSensorControlsFollowTheFlowmeterModel)
{
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    auto* modelo = Achar<QComboBox>(&f, "pComboBoxModeloVentilometro");
    const char* controles[] = {"pComboBoxSerialZent", "EdSensor", "BtProgramar"};
    EXPECT_EQ(modelo->currentIndex(), 1);
    for (const char* c : controles)
        EXPECT_FALSE(Achar<QWidget>(&f, c)->isEnabled()) << c;
    Escolhe(modelo, QStringLiteral("Aeroval"));
    for (const char* c : controles)
        EXPECT_TRUE(Achar<QWidget>(&f, c)->isEnabled()) << c;
}

// Both devices are given the slave of one real pseudo-terminal. OK then shows the message, keeps
// the dialog open and leaves Ajustes as they were. On the second showing the model is back at its
// stored value, so the same port is accepted.
TEST_F(ConfigOnLineTest, OneSerialPortForTwoDevicesIsRefused)
{
    AjustarFonteDePortas({});
    TParPty pty;
    MessageRecorder mensagens;
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    const TAjustesOnLine antes = f.Ajustes;
    Escolhe(Achar<QComboBox>(&f, "pComboBoxModeloVentilometro"), QStringLiteral("Aeroval"));
    Escolhe(Achar<QComboBox>(&f, "pComboBoxSerialZent"), pty.Escravo());
    Escolhe(Achar<QComboBox>(&f, "pComboBoxPortaEsteira"), pty.Escravo());
    f.pButtonOK->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O Zentrilo e a Esteira estão tentando usar a mesma porta COM"));
    EXPECT_EQ(Diferencas(f.Ajustes, antes), "");
    // Cancel still closes, keeping the stored values.
    f.pButtonCancelar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Modificado);
    // With the flowmeter's own heart rate there is no receiver to clash with.
    f.show();
    Escolhe(Achar<QComboBox>(&f, "pComboBoxSerialZent"), pty.Escravo());
    Escolhe(Achar<QComboBox>(&f, "pComboBoxPortaEsteira"), pty.Escravo());
    f.pButtonOK->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Ajustes.PortaEsteira, pty.Escravo());
}

// A zero typed into the interval box is refused by OK with one message, and the stored 30 is kept;
// 45 is accepted.
TEST_F(ConfigOnLineTest, ACaptureIntervalOfZeroIsRefusedByOk)
{
    MessageRecorder mensagens;
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    Digita(Achar<QLineEdit>(&f, "pMaskEditIntervCaptura"), QStringLiteral("0"));
    f.pButtonOK->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(f.Ajustes.IntervCaptura, 30);
    Digita(Achar<QLineEdit>(&f, "pMaskEditIntervCaptura"), QStringLiteral("45"));
    f.pButtonOK->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Ajustes.IntervCaptura, 45);
}

// Edits set Modificado. Cancel clears it and leaves Ajustes untouched, so the next showing puts
// the stored load of 50 back in the box.
TEST_F(ConfigOnLineTest, CancelAfterChangesKeepsTheStoredValuesAndClearsTheFlag)
{
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    const TAjustesOnLine antes = f.Ajustes;
    f.show();
    Digita(Achar<QLineEdit>(&f, "EdCarga"), QStringLiteral("120"));
    Achar<QCheckBox>(&f, "pCheckBoxControlarEsteira")->click();
    EXPECT_TRUE(f.Modificado);
    f.pButtonCancelar->click();
    EXPECT_FALSE(f.Modificado);
    EXPECT_EQ(Diferencas(f.Ajustes, antes), "");
    // Shown again, the controls show the stored values.
    f.show();
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdCarga")->text(), QStringLiteral("50"));
}

// Ajustes are set directly, without LerConfiguracao, and &Default fills Editados. The model,
// receiver port, flowmeter factor, picture and VE serial port keep the Diferentes values. The
// second half switches unidade before Default, which then gives 3 km/h converted to mph.
TEST_F(ConfigOnLineTest, DefaultPutsBackTheDefaultsButNotTheModelPortFactorOrPicture)
{
    TpFrmConfigOnLine f;
    f.Ajustes = Diferentes(f.Portas);
    f.show();
    Achar<QPushButton>(&f, "pButtonDefault")->click();
    const TAjustesOnLine& e = f.Editados;
    const TAjustesOnLine d = Diferentes(f.Portas);
    EXPECT_EQ(e.TimeOut, 10);
    EXPECT_EQ(e.Sensor, 1);
    EXPECT_EQ(e.DesvioPadrao, 15);
    EXPECT_EQ(e.ContadorInatividade, 1);
    EXPECT_EQ(e.IncrementoPressao, 5);
    EXPECT_EQ(e.IncrementoVE, 1);
    EXPECT_DOUBLE_EQ(e.CalVE, 1.0);
    EXPECT_EQ(e.IntervCaptura, 30);
    EXPECT_DOUBLE_EQ(e.VelocidadeRecuperacao, 3.0);
    EXPECT_DOUBLE_EQ(e.InclinacaoRecuperacao, 0);
    EXPECT_EQ(e.CargaRecuperacao, 50);
    EXPECT_EQ(e.EspessuraTracoFC, 1);
    EXPECT_EQ(e.EspessuraTracoPressao, 2);
    EXPECT_EQ(e.EspessuraTracoPotencia, 1);
    EXPECT_EQ(e.CorFC, 0x00FFFF00);
    EXPECT_EQ(e.CorPressao, 0x000000FF);
    EXPECT_EQ(e.CorPotencia, 0x0000FFFF);
    EXPECT_EQ(e.CorVE, 0x0000FF00);
    EXPECT_EQ(e.CorVExFC, 0x00FFFFFF);
    EXPECT_EQ(e.IrAposVo2OnLine, 2);
    EXPECT_FALSE(e.ControlarEsteira);
    EXPECT_EQ(e.PortaEsteira, f.Portas.value(1));
    EXPECT_TRUE(e.RegistraPressao && e.RegistraVE && e.CapturaVEAuto);
    // Left as they were.
    EXPECT_EQ(e.ModeloVentilometro, d.ModeloVentilometro);
    EXPECT_EQ(e.PortaSerialZent, d.PortaSerialZent);
    EXPECT_EQ(e.FatorFluxometro, d.FatorFluxometro);
    EXPECT_EQ(e.CaminhoMoldura, d.CaminhoMoldura);
    EXPECT_EQ(e.PortaSerialVE, d.PortaSerialVE);
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdSensor")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Achar<QRadioButton>(&f, "pRadioIrNenhum")->isChecked());

    unidade = 0;
    f.pButtonCancelar->click();
    f.show();
    Achar<QPushButton>(&f, "pButtonDefault")->click();
    EXPECT_DOUBLE_EQ(f.Editados.VelocidadeRecuperacao, 3.0 * TpFrmConfigOnLine::KmhParaMph);
}

// Answers are consumed in order: the first colour dialog gets 0x11, 0x22, 0x33 and OK, and the
// second gets Cancel. The stored colour puts red in the low byte, so it reads 0x332211, while the
// cancelled choice leaves CorFC at 0x00FFFF00.
TEST_F(ConfigOnLineTest, ATraceColourIsChosenInTheColourDialog)
{
    MessageRecorder mensagens;
    mensagens.answer([](const MessageRecord& r) {
        static_cast<QColorDialog*>(r.dialog)->setCurrentColor(QColor(0x11, 0x22, 0x33));
        return int(mrOk);
    });
    mensagens.answer(mrCancel);
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    QTest::mouseClick(Achar<QWidget>(&f, "pShapeCorVE"), Qt::LeftButton);
    EXPECT_EQ(f.Editados.CorVE, 0x332211);
    QTest::mouseClick(Achar<QWidget>(&f, "pShapeCorFC"), Qt::LeftButton);
    EXPECT_EQ(f.Editados.CorFC, 0x00FFFF00);
    f.pButtonOK->click();
    EXPECT_EQ(f.Ajustes.CorVE, 0x332211);
}

// The first answer records the factors the calibration dialog opens with, 1.0 and 3.53, changes
// both and cancels, and nothing is taken. The second answer sets B to 1.25 and confirms, so CalVE
// becomes 1.25 and Modificado is set. Afterwards the global dialog pointer is null.
TEST_F(ConfigOnLineTest, CalibrationHandsItsFactorsBackOnlyOnOk)
{
    MessageRecorder mensagens;
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    float dadoB = 0, dadoFluxo = 0;
    mensagens.answer([&](const MessageRecord& r) {
        auto* cal = static_cast<TpFrmCalibracaoAeroval*>(r.dialog);
        dadoB = cal->pAerovalCalibracao->CorrectionFactorB();
        dadoFluxo = cal->pAerovalCalibracao->PneumotachFactor();
        cal->pAerovalCalibracao->SetCorrectionFactorB(1.25f);
        cal->pAerovalCalibracao->SetPneumotachFactor(4.5f);
        return int(mrCancel);
    });
    Achar<QPushButton>(&f, "pBotaoCalibrarAeroval")->click();
    EXPECT_FLOAT_EQ(dadoB, 1.0f);
    EXPECT_FLOAT_EQ(dadoFluxo, 3.53f);
    EXPECT_DOUBLE_EQ(f.Editados.CalVE, 1.0);
    EXPECT_FALSE(f.Modificado);
    mensagens.answer([&](const MessageRecord& r) {
        static_cast<TpFrmCalibracaoAeroval*>(r.dialog)->pAerovalCalibracao->SetCorrectionFactorB(1.25f);
        return int(mrOk);
    });
    Achar<QPushButton>(&f, "pBotaoCalibrarAeroval")->click();
    EXPECT_DOUBLE_EQ(f.Editados.CalVE, 1.25);
    EXPECT_TRUE(f.Modificado);
    EXPECT_EQ(mensagens.records().last().dialogName, QStringLiteral("pFrmCalibracaoAeroval"));
    EXPECT_EQ(pFrmCalibracaoAeroval, nullptr);
}

TEST_F(ConfigOnLineTest, TheProgrammedNumberBecomesTheSensorOnOk)
{
    MessageRecorder mensagens;
    TpFrmConfigOnLine f;
    f.LerConfiguracao();
    f.show();
    Escolhe(Achar<QComboBox>(&f, "pComboBoxModeloVentilometro"), QStringLiteral("Aeroval"));
    Digita(Achar<QLineEdit>(&f, "EdSensor"), QStringLiteral("4"));
    // Kept to show that programming leaves the global pointer to the dialog unchanged.
    TpFrmProgSensor* doPrograma = pFrmProgSensor;
    QString presente;
    auto responde = [&](const char* novo, int resultado) {
        // presente is captured by reference to carry the dialog's text out, while novo and
        // resultado are captured by value because the answer runs later, during the click, after
        // responde has returned.
        mensagens.answer([&presente, novo, resultado](const MessageRecord& r) {
            auto* p = static_cast<TpFrmProgSensor*>(r.dialog);
            EXPECT_EQ(pFrmProgSensor, p);
            presente = p->pEditSensorEmProg->text();
            p->pEditNovoNumero->setText(QString::fromLatin1(novo));
            return resultado;
        });
    };
    responde("9", mrCancel);
    Achar<QPushButton>(&f, "BtProgramar")->click();
    EXPECT_EQ(presente, QStringLiteral("4"));
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdSensor")->text(), QStringLiteral("4"));
    responde("9", mrOk); // OK without programming still takes the number
    Achar<QPushButton>(&f, "BtProgramar")->click();
    EXPECT_EQ(f.Editados.Sensor, 9);
    EXPECT_EQ(Achar<QLineEdit>(&f, "EdSensor")->text(), QStringLiteral("9"));
    EXPECT_EQ(pFrmProgSensor, doPrograma);

    // 300 falls outside 0 to 127, so the range message is shown and the sensor stays 9. An empty
    // answer or "nove" is refused the same way, each giving exactly two messages.
    responde("300", mrOk); // no sensor byte carries it
    Achar<QPushButton>(&f, "BtProgramar")->click();
    EXPECT_EQ(f.Editados.Sensor, 9);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O número do sensor deve estar entre 0 e 127."));
    for (const char* novo : {"", "nove"}) {
        mensagens.clear();
        responde(novo, mrOk);
        Achar<QPushButton>(&f, "BtProgramar")->click();
        ASSERT_EQ(mensagens.count(), 2) << novo; // the dialog, then the refusal
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8("O número do sensor deve estar entre 0 e 127.")) << novo;
        EXPECT_EQ(f.Editados.Sensor, 9) << novo;
        EXPECT_EQ(Achar<QLineEdit>(&f, "EdSensor")->text(), QStringLiteral("9")) << novo;
    }
    EXPECT_EQ(pFrmProgSensor, doPrograma);
}

// The form starts from Diferentes, so 17 is the number every refusal must restore. For "", "128"
// and "999", both OK and moving the focus to another box give one range message and put 17 back
// without touching Ajustes. After the loop, OK closes with no message and Ajustes unchanged.
TEST_F(ConfigOnLineTest, ASensorBoxLeftEmptyOrOutOfRangeIsRefusedAndTheStoredNumberKept)
{
    MessageRecorder mensagens;
    TpFrmConfigOnLine f;
    f.Ajustes = Diferentes(f.Portas); // sensor 17, heart rate from the receiver
    const TAjustesOnLine antes = f.Ajustes;
    f.show();
    // Focus-out is only delivered in an active window, so the test waits for activation before
    // relying on it.
    f.activateWindow(); // so that the focus can leave the box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* sensor = Achar<QLineEdit>(&f, "EdSensor");
    auto* outro = Achar<QLineEdit>(&f, "EdCarga");
    for (const char* texto : {"", "128", "999"}) {
        SCOPED_TRACE(texto);
        mensagens.clear();
        // Pressing OK: the dialog stays open and keeps nothing.
        Digita(sensor, QString::fromLatin1(texto));
        f.pButtonOK->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8("O número do sensor deve estar entre 0 e 127."));
        EXPECT_EQ(sensor->text(), QStringLiteral("17"));
        EXPECT_EQ(f.Editados.Sensor, 17);
        EXPECT_EQ(Diferencas(f.Ajustes, antes), "");
        // Leaving the box: said once, the stored number shown again.
        Digita(sensor, QString::fromLatin1(texto));
        outro->setFocus();
        ASSERT_EQ(mensagens.count(), 2);
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8("O número do sensor deve estar entre 0 e 127."));
        EXPECT_EQ(sensor->text(), QStringLiteral("17"));
        EXPECT_EQ(f.Editados.Sensor, 17);
    }
    mensagens.clear();
    f.pButtonOK->click();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_EQ(Diferencas(f.Ajustes, antes), "");
}

} // namespace
