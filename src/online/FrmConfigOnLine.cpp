/*
 * Implements the online test's settings dialog, which keeps two copies of the settings and stores
 * them in two registry sections. The constructor lists the serial ports and fills both copies with
 * defaults built from that list. LerConfiguracao then loads the stored copy, reading each section
 * into a scratch copy so that a failure falls back to defaults. Each control writes only the
 * edited copy, through signals that fire on user action alone, so filling the controls from code
 * never sets Modificado. OK validates the edited copy and copies it over the stored one, which
 * GravarConfiguracao later writes, converting the recovery speed back to km/h.
 */
#include "FrmConfigOnLine.h"
#include "ui_FrmConfigOnLine.h"

#include "Application.h"
#include "DVLFlowmeter.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmCalibracaoAeroval.h"
#include "FrmProgramarSensor.h"
#include "MessageService.h"
#include "PortasSeriais.h"
#include "Registry.h"
#include "Shape.h"

#include <QColorDialog>
#include <QEvent>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <cmath>

TpFrmConfigOnLine* pFrmConfigOnLine = nullptr;
// Empty until the program assigns it; Imperial() treats an empty function as metric.
std::function<int()> TpFrmConfigOnLine::UnidadeDeMedida;

namespace {

const QString kOnLine = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\OnLine");
const QString kTesteEsforco = QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\TesteEsforco");

// Digits and one decimal separator; "." and "," are both typed as the current separator.
class TValidadorDecimal : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the text in place: both "." and "," become the current separator, so "3,5" and
    // "3.5" both end up with the same character. Empty text and a lone separator are Acceptable,
    // which is why the change handlers must cope with texts that do not parse.
    State validate(QString& texto, int&) const override
    {
        const QChar separador = FormatSettings::Current().DecimalSeparator;
        bool temSeparador = false;
        for (QChar& c : texto) {
            if (c == QLatin1Char('.') || c == QLatin1Char(','))
                c = separador;
            if (c == separador) {
                if (temSeparador)
                    return Invalid;
                temSeparador = true;
            } else if (!c.isDigit() || c.unicode() > 0x7F) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

// An integer text, or the fallback when the text is not one.
int InteiroOu(const QString& texto, int padrao)
{
    bool ok = false;
    // Leading and trailing blanks are ignored; an empty text or one too large for int (for example
    // "99999999999") fails toInt and gives the fallback.
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// A stored port: a device name, or the number of an older setting (its n-th port).
QString LePorta(const TRegistry& reg, const QString& nome, const QStringList& portas)
{
    // A missing value throws like a failed read, so the caller treats it as an unreadable section.
    if (!reg.ValueExists(nome))
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(nome));
    try {
        // ReadString throws when the value has another type. The integer retry may throw too, and
        // that exception reaches the caller.
        return PortaGuardada(reg.ReadString(nome), portas);
    } catch (const ERegistryException&) {
        // An older setting keeps the port's number as an integer value.
        return PortaGuardada(QString::number(reg.ReadInteger(nome)), portas);
    }
}

} // namespace

TpFrmConfigOnLine::TpFrmConfigOnLine(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmConfigOnLine>())
{
    ui->setupUi(this);
    pButtonOK = ui->pButtonOK;
    pButtonCancelar = ui->pButtonCancelar;

    // "[0-9]*" admits the empty text and no sign, so these boxes can never hold a negative number.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    ui->EdSensor->setValidator(digitos);
    ui->pMaskEditIntervCaptura->setValidator(digitos);
    ui->EdCarga->setValidator(digitos);
    ui->EdVelocidade->setValidator(new TValidadorDecimal(this));
    ui->EdInclinacao->setValidator(new TValidadorDecimal(this));

    // Both buttons go through the overridden done(), where OK is validated and Cancel clears
    // Modificado.
    connect(pButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pButtonCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->pButtonDefault, &QPushButton::clicked, this, &TpFrmConfigOnLine::pButtonDefaultClick);
    // activated, textEdited and clicked are emitted only for user actions, not for
    // setCurrentIndex, setText or setChecked. MostraEditados can therefore fill the controls
    // without marking the settings as modified.
    connect(ui->pComboBoxSerialZent, &QComboBox::activated, this, &TpFrmConfigOnLine::pComboBoxSerialZentChange);
    connect(ui->pComboBoxPortaEsteira, &QComboBox::activated, this, &TpFrmConfigOnLine::pComboBoxPortaEsteiraChange);
    connect(ui->pComboBoxModeloVentilometro, &QComboBox::activated, this,
            &TpFrmConfigOnLine::pComboBoxModeloVentilometroChange);
    // Pointers to members let one lambda serve all four width combos. Combo index i stands for
    // width i + 1, so index 0 is width 1.
    const std::pair<QComboBox*, int TAjustesOnLine::*> larguras[] = {
        {ui->pComboBoxEspessFC, &TAjustesOnLine::EspessuraTracoFC},
        {ui->pComboBoxEspessPotencia, &TAjustesOnLine::EspessuraTracoPotencia},
        {ui->pComboBoxEspessVE, &TAjustesOnLine::EspessuraTracoVE},
        {ui->pComboBoxEspessVExFC, &TAjustesOnLine::EspessuraTracoVExFC},
    };
    for (const auto& [combo, campo] : larguras) {
        connect(combo, &QComboBox::activated, this, [this, campo = campo](int i) {
            Editados.*campo = i + 1;
            Modificado = true;
        });
    }
    // Each colour swatch is paired with the colour field it edits; a left click opens the colour
    // dialog for that field.
    const std::pair<TShape*, int TAjustesOnLine::*> cores[] = {
        {ui->pShapeCorFC, &TAjustesOnLine::CorFC},
        {ui->pShapeCorPotencia, &TAjustesOnLine::CorPotencia},
        {ui->pShapeCorVE, &TAjustesOnLine::CorVE},
        {ui->pShapeCorVExFC, &TAjustesOnLine::CorVExFC},
    };
    for (const auto& [shape, campo] : cores) {
        shape->setMinimumSize(24, 16);
        shape->setCursor(Qt::PointingHandCursor);
        connect(shape, &TShape::MouseDown, this, [this, shape = shape, campo = campo](Qt::MouseButton botao, const QPoint&) {
            if (botao == Qt::LeftButton)
                EscolheCor(shape, campo);
        });
    }
    connect(ui->pMaskEditIntervCaptura, &QLineEdit::textEdited, this, &TpFrmConfigOnLine::pMaskEditIntervCapturaChange);
    connect(ui->EdSensor, &QLineEdit::editingFinished, this, &TpFrmConfigOnLine::EdSensorExit);
    connect(ui->EdVelocidade, &QLineEdit::textEdited, this, &TpFrmConfigOnLine::EdVelocidadeChange);
    connect(ui->EdInclinacao, &QLineEdit::textEdited, this, &TpFrmConfigOnLine::EdInclinacaoChange);
    connect(ui->EdVelocidade, &QLineEdit::editingFinished, this, &TpFrmConfigOnLine::AcertaTextos);
    connect(ui->EdInclinacao, &QLineEdit::editingFinished, this, &TpFrmConfigOnLine::AcertaTextos);
    connect(ui->EdCarga, &QLineEdit::textEdited, this, &TpFrmConfigOnLine::EdCargaChange);
    connect(ui->pCheckBoxControlarEsteira, &QCheckBox::clicked, this, &TpFrmConfigOnLine::pCheckBoxControlarEsteiraClick);
    QRadioButton* const radios[] = {ui->pRadioIrTesteManual, ui->pRadioIrLimiar, ui->pRadioIrNenhum};
    // Button i stands for IrAposVo2OnLine value i, in the order of the array (0, 1, 2).
    for (int i = 0; i < 3; ++i)
        connect(radios[i], &QRadioButton::clicked, this, [this, i] { pRadioGroupIrAposVo2OnLineClick(i); });
    connect(ui->pBotaoCalibrarAeroval, &QPushButton::clicked, this, &TpFrmConfigOnLine::pBotaoCalibrarAerovalClick);
    connect(ui->BtProgramar, &QPushButton::clicked, this, &TpFrmConfigOnLine::BtProgramarClick);

    // FormCreate.
    ListarPortasSeriais();
    Ajustes = PadraoOnLine(Portas);
    // Until LerConfiguracao runs, both copies hold the defaults.
    Editados = Ajustes;
}

TpFrmConfigOnLine::~TpFrmConfigOnLine()
{
    // Clears the global only when it still points at this object, so destroying some other
    // instance leaves a live pointer untouched.
    if (pFrmConfigOnLine == this)
        pFrmConfigOnLine = nullptr;
}

bool TpFrmConfigOnLine::Imperial()
{
    return UnidadeDeMedida && UnidadeDeMedida() == 0;
}

QString TpFrmConfigOnLine::CaminhoMolduraPadrao()
{
    return TApplication::ExeDir() + QStringLiteral("Ceramica800x600.jpg");
}

TAjustesOnLine TpFrmConfigOnLine::PadraoOnLine(const QStringList& portas)
{
    TAjustesOnLine a;
    // The defaults are given as the stored numbers "1" and "2" and resolved against the current
    // port list.
    a.PortaSerialZent = PortaGuardada(QStringLiteral("1"), portas);
    a.PortaEsteira = PortaGuardada(QStringLiteral("2"), portas);
    a.CaminhoMoldura = CaminhoMolduraPadrao();
    a.CapturaVEAuto = true;
    // The default is 3 km/h, stored in the unit shown; in imperial that is 3 × 0.6214 ≈ 1.86 mph.
    a.VelocidadeRecuperacao = Imperial() ? 3.0 * KmhParaMph : 3.0;
    return a;
}

void TpFrmConfigOnLine::ListarPortasSeriais()
{
    // Rebuilding the combos drops their selections and any unplugged port MostraPorta had added;
    // MostraEditados selects the ports again.
    Portas = ListaPortasSeriais();
    for (QComboBox* combo : {ui->pComboBoxSerialZent, ui->pComboBoxPortaEsteira}) {
        combo->clear();
        combo->addItems(Portas);
    }
}

void TpFrmConfigOnLine::LerConfiguracao()
{
    TRegistry reg;
    // Read into a copy, so that a failure half-way leaves nothing half read.
    TAjustesOnLine a = Ajustes;
    bool lido = false;
    try {
        // Each required value below is read with a Read call that throws ERegistryException when
        // the value is missing. The catch then sets every OnLine value to its default.
        if (reg.OpenKey(kOnLine, false)) {
            a.TimeOut = reg.ReadInteger(QStringLiteral("Time Out"));
            a.DesvioPadrao = reg.ReadInteger(QStringLiteral("Desvio Padrao"));
            a.ContadorInatividade = reg.ReadInteger(QStringLiteral("Contador Inatividade"));
            a.IncrementoPressao = reg.ReadInteger(QStringLiteral("Incremento Pressao"));
            a.IncrementoVE = reg.ReadInteger(QStringLiteral("Incremento VE"));
            a.RegistraPressao = reg.ReadBool(QStringLiteral("Registra Pressao"));
            a.RegistraVE = reg.ReadBool(QStringLiteral("Registra VE"));
            a.PortaSerialZent = LePorta(reg, QStringLiteral("Porta Serial Zent"), Portas);
            a.EspessuraTracoFC = reg.ReadInteger(QStringLiteral("Espessura TracoFC"));
            a.EspessuraTracoPressao = reg.ReadInteger(QStringLiteral("Espessura TracoPressao"));
            a.EspessuraTracoPotencia = reg.ReadInteger(QStringLiteral("Espessura TracoPotencia"));
            a.EspessuraTracoVE = reg.ReadInteger(QStringLiteral("Espessura TracoVE"));
            a.EspessuraTracoVExFC = reg.ReadInteger(QStringLiteral("Espessura TracoVExFC"));
            a.CorFC = reg.ReadInteger(QStringLiteral("CorFC"));
            a.CorPotencia = reg.ReadInteger(QStringLiteral("CorPotencia"));
            a.CorVE = reg.ReadInteger(QStringLiteral("CorVE"));
            a.CorVExFC = reg.ReadInteger(QStringLiteral("CorVExFC"));
            a.Sensor = reg.ReadInteger(QStringLiteral("Sensor"));
            a.IrAposVo2OnLine = reg.ReadInteger(QStringLiteral("Ir Apos Vo2-OnLine"));
            a.InclinacaoRecuperacao = reg.ReadFloat(QStringLiteral("Inclinacao Recuperacao"));
            a.VelocidadeRecuperacao = reg.ReadFloat(QStringLiteral("Velocidade Recuperacao"));
            a.CargaRecuperacao = reg.ReadInteger(QStringLiteral("Carga Recuperacao"));
            a.CaminhoMoldura = reg.ReadString(QStringLiteral("Caminho Moldura"));
            if (a.CaminhoMoldura.isEmpty())
                a.CaminhoMoldura = CaminhoMolduraPadrao();
            // Reads a value only when it exists, otherwise returns the fallback. The fallback's
            // type must match what the reader returns, because the conditional operator needs one
            // common type.
            auto opcional = [&](const char* nome, auto ler, auto padrao) {
                const QString n = QString::fromLatin1(nome);
                return reg.ValueExists(n) ? ler(n) : padrao;
            };
            a.PortaSerialVE = opcional("Porta Serial VE", [&](const QString& n) { return reg.ReadInteger(n); }, 2);
            a.IntervCaptura = opcional("Interv Captura", [&](const QString& n) { return reg.ReadInteger(n); }, 30);
            a.CapturaVEAuto = opcional("Captura VE Auto", [&](const QString& n) { return reg.ReadBool(n); }, false);
            a.ModeloVentilometro = opcional("Modelo Ventilometro", [&](const QString& n) { return reg.ReadInteger(n); }, 2);
            a.ControlarEsteira = opcional("Controlar Esteira", [&](const QString& n) { return reg.ReadBool(n); }, false);
            // Even when the value exists, LePorta can still throw, and that discards the whole
            // OnLine section.
            a.PortaEsteira = opcional("Porta Esteira", [&](const QString& n) { return LePorta(reg, n, Portas); },
                                      PortaGuardada(QStringLiteral("2"), Portas));
            // A capture interval of 0 would never capture.
            if (a.IntervCaptura < 1)
                a.IntervCaptura = 30;
            // The model is shown as combo index model − 1, so values other than 1 and 2 would
            // select nothing.
            if (a.ModeloVentilometro != 1 && a.ModeloVentilometro != 2)
                a.ModeloVentilometro = 2;
            if (Imperial())
                a.VelocidadeRecuperacao *= KmhParaMph;
            lido = true;
        }
    } catch (const ERegistryException&) {
        lido = false;
    }
    if (!lido) {
        // The previous sensor number is kept instead of the default 0.
        const int sensor = Ajustes.Sensor;
        const TAjustesOnLine padrao = PadraoOnLine(Portas);
        // Only the OnLine values; the TesteEsforco ones follow below.
        a = padrao;
        a.Sensor = sensor;
        // The TesteEsforco fields keep their previous values only until the second section is read
        // or set to its defaults below.
        a.TipoErgometro = Ajustes.TipoErgometro;
        a.NumProtocoloAtivoEsteira = Ajustes.NumProtocoloAtivoEsteira;
        a.NumProtocoloAtivoBicicleta = Ajustes.NumProtocoloAtivoBicicleta;
        a.CalVE = Ajustes.CalVE;
        a.FatorFluxometro = Ajustes.FatorFluxometro;
    }
    reg.CloseKey();

    try {
        if (!reg.OpenKey(kTesteEsforco, false))
            throw ERegistryException(QStringLiteral("Failed to open TesteEsforco"));
        // Working on a copy means a failed read partway through leaves the OnLine values in a
        // untouched and mixes no TesteEsforco values.
        TAjustesOnLine t = a;
        // The stored integer is narrowed to qint16 to fit the field.
        t.TipoErgometro = qint16(reg.ReadInteger(QStringLiteral("TipoErgometro")));
        t.NumProtocoloAtivoEsteira = reg.ReadInteger(QStringLiteral("NumProtocoloAtivoEsteira"));
        t.NumProtocoloAtivoBicicleta = reg.ReadInteger(QStringLiteral("NumProtocoloAtivoBicicleta"));
        t.CalVE = reg.ReadFloat(QStringLiteral("CalVE"));
        t.FatorFluxometro = float(reg.ReadFloat(QStringLiteral("FatorFluxometro")));
        a = t;
    } catch (const ERegistryException&) {
        // A default-constructed struct supplies the TesteEsforco defaults; these do not depend on
        // the unit or the port list.
        const TAjustesOnLine padrao;
        a.TipoErgometro = padrao.TipoErgometro;
        a.NumProtocoloAtivoEsteira = padrao.NumProtocoloAtivoEsteira;
        a.NumProtocoloAtivoBicicleta = padrao.NumProtocoloAtivoBicicleta;
        a.CalVE = padrao.CalVE;
        a.FatorFluxometro = padrao.FatorFluxometro;
    }
    Ajustes = a;
}

void TpFrmConfigOnLine::GravarConfiguracao()
{
    // Writes Ajustes, not Editados, so only settings already accepted with OK reach the store.
    const TAjustesOnLine& a = Ajustes;
    TRegistry reg;
    if (reg.OpenKey(kOnLine, true)) {
        reg.WriteInteger(QStringLiteral("Time Out"), a.TimeOut);
        reg.WriteInteger(QStringLiteral("Desvio Padrao"), a.DesvioPadrao);
        reg.WriteInteger(QStringLiteral("Contador Inatividade"), a.ContadorInatividade);
        reg.WriteInteger(QStringLiteral("Incremento Pressao"), a.IncrementoPressao);
        reg.WriteInteger(QStringLiteral("Incremento VE"), a.IncrementoVE);
        reg.WriteBool(QStringLiteral("Registra Pressao"), a.RegistraPressao);
        reg.WriteBool(QStringLiteral("Registra VE"), a.RegistraVE);
        // Ports are written as strings, so the next read takes LePorta's ReadString path.
        reg.WriteString(QStringLiteral("Porta Serial Zent"), a.PortaSerialZent);
        reg.WriteInteger(QStringLiteral("Porta Serial VE"), a.PortaSerialVE);
        reg.WriteInteger(QStringLiteral("Espessura TracoFC"), a.EspessuraTracoFC);
        reg.WriteInteger(QStringLiteral("Espessura TracoPressao"), a.EspessuraTracoPressao);
        reg.WriteInteger(QStringLiteral("Espessura TracoPotencia"), a.EspessuraTracoPotencia);
        reg.WriteInteger(QStringLiteral("Espessura TracoVE"), a.EspessuraTracoVE);
        reg.WriteInteger(QStringLiteral("Espessura TracoVExFC"), a.EspessuraTracoVExFC);
        reg.WriteInteger(QStringLiteral("CorFC"), a.CorFC);
        reg.WriteInteger(QStringLiteral("CorPotencia"), a.CorPotencia);
        reg.WriteInteger(QStringLiteral("CorVE"), a.CorVE);
        reg.WriteInteger(QStringLiteral("CorVExFC"), a.CorVExFC);
        reg.WriteInteger(QStringLiteral("Sensor"), a.Sensor);
        reg.WriteInteger(QStringLiteral("Ir Apos Vo2-OnLine"), a.IrAposVo2OnLine);
        reg.WriteFloat(QStringLiteral("Inclinacao Recuperacao"), a.InclinacaoRecuperacao);
        // The store holds km/h whatever the unit shown.
        reg.WriteFloat(QStringLiteral("Velocidade Recuperacao"),
                       Imperial() ? a.VelocidadeRecuperacao * MphParaKmh : a.VelocidadeRecuperacao);
        reg.WriteInteger(QStringLiteral("Carga Recuperacao"), a.CargaRecuperacao);
        reg.WriteString(QStringLiteral("Caminho Moldura"), a.CaminhoMoldura);
        reg.WriteInteger(QStringLiteral("Interv Captura"), a.IntervCaptura);
        reg.WriteBool(QStringLiteral("Captura VE Auto"), a.CapturaVEAuto);
        reg.WriteInteger(QStringLiteral("Modelo Ventilometro"), a.ModeloVentilometro);
        reg.WriteBool(QStringLiteral("Controlar Esteira"), a.ControlarEsteira);
        // CorPressao is not written here, so it is never stored.
        reg.WriteString(QStringLiteral("Porta Esteira"), a.PortaEsteira);
        reg.CloseKey();
    }
    if (reg.OpenKey(kTesteEsforco, true)) {
        // Of the TesteEsforco values, only the two calibration factors are written. TipoErgometro
        // and the protocol numbers are read but not written back here.
        reg.WriteFloat(QStringLiteral("CalVE"), a.CalVE);
        reg.WriteFloat(QStringLiteral("FatorFluxometro"), double(a.FatorFluxometro));
        reg.CloseKey();
    }
}

void TpFrmConfigOnLine::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show requested by the program resets the edits, so restoring the window
    // keeps what the user typed.
    if (!e->spontaneous())
        FormShow();
}

void TpFrmConfigOnLine::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi resets texts set in code, such as the speed unit label, so the edited
        // values are shown again afterwards.
        ui->retranslateUi(this);
        MostraEditados();
    }
    QDialog::changeEvent(e);
}

void TpFrmConfigOnLine::FormShow()
{
    // Each show starts from the stored settings, so edits abandoned with Cancel do not come back.
    Editados = Ajustes;
    MostraEditados();
    // Cleared after the controls are filled. Filling them emits none of the connected user
    // signals, but this ensures a fresh show starts with no changes.
    Modificado = false;
}

void TpFrmConfigOnLine::MostraPorta(QComboBox* combo, const QString& porta)
{
    int i = combo->findText(porta);
    // An empty port that is not in the list gives index −1, which leaves the combo with no
    // selection.
    if (i < 0 && !porta.isEmpty()) {
        // A port that is not there now (unplugged) stays the setting until another is chosen.
        combo->addItem(porta);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

void TpFrmConfigOnLine::MostraEditados()
{
    const TAjustesOnLine& a = Editados;
    MostraPorta(ui->pComboBoxSerialZent, a.PortaSerialZent);
    MostraPorta(ui->pComboBoxPortaEsteira, a.PortaEsteira);
    // Width w is index w − 1, so a stored width of 0 or below selects nothing.
    ui->pComboBoxEspessFC->setCurrentIndex(a.EspessuraTracoFC - 1);
    ui->pComboBoxEspessPotencia->setCurrentIndex(a.EspessuraTracoPotencia - 1);
    ui->pComboBoxEspessVE->setCurrentIndex(a.EspessuraTracoVE - 1);
    ui->pComboBoxEspessVExFC->setCurrentIndex(a.EspessuraTracoVExFC - 1);
    ui->pMaskEditIntervCaptura->setText(QString::number(a.IntervCaptura));
    ui->EdInclinacao->setText(FormatFloat(QStringLiteral("#0.0"), a.InclinacaoRecuperacao));
    ui->EdCarga->setText(QString::number(a.CargaRecuperacao));
    // A value outside the three shows no choice.
    QRadioButton* const radios[] = {ui->pRadioIrTesteManual, ui->pRadioIrLimiar, ui->pRadioIrNenhum};
    for (int i = 0; i < 3; ++i) {
        // An auto-exclusive button in a group cannot be unchecked while it is the checked one.
        // Turning exclusivity off lets all three be set, including none when the value is outside
        // 0..2.
        radios[i]->setAutoExclusive(false);
        radios[i]->setChecked(i == a.IrAposVo2OnLine);
        radios[i]->setAutoExclusive(true);
    }
    ui->pLabelUnidadeVelocidade->setText(Imperial() ? QStringLiteral("mph") : QStringLiteral("km/h"));
    ui->EdVelocidade->setText(FormatFloat(QStringLiteral("#0.00"), a.VelocidadeRecuperacao));
    ui->pShapeCorFC->SetCor(a.CorFC);
    ui->pShapeCorPotencia->SetCor(a.CorPotencia);
    ui->pShapeCorVE->SetCor(a.CorVE);
    ui->pShapeCorVExFC->SetCor(a.CorVExFC);
    ui->pComboBoxModeloVentilometro->setCurrentIndex(a.ModeloVentilometro - 1);
    ui->EdSensor->setText(QString::number(a.Sensor));
    // Marked as unedited, so EdSensorExit does not take the number just shown for user input.
    ui->EdSensor->setModified(false);
    ui->pCheckBoxControlarEsteira->setChecked(a.ControlarEsteira);
    // Runs last because it depends on ModeloVentilometro from the values just shown.
    HabilitaModelo();
}

void TpFrmConfigOnLine::HabilitaModelo()
{
    // Only the model whose heart rate comes from the serial receiver has a receiver to set up.
    const bool receptor = Editados.ModeloVentilometro == 1;
    // With model 2, the receiver's port, sensor number and programming button are disabled.
    ui->pComboBoxSerialZent->setEnabled(receptor);
    ui->EdSensor->setEnabled(receptor);
    ui->BtProgramar->setEnabled(receptor);
}

void TpFrmConfigOnLine::pComboBoxSerialZentChange(int indice)
{
    // Index −1 means no item, and the setting is left unchanged.
    if (indice < 0)
        return;
    Editados.PortaSerialZent = ui->pComboBoxSerialZent->itemText(indice);
    Modificado = true;
}

void TpFrmConfigOnLine::pComboBoxPortaEsteiraChange(int indice)
{
    if (indice < 0)
        return;
    Editados.PortaEsteira = ui->pComboBoxPortaEsteira->itemText(indice);
    Modificado = true;
}

void TpFrmConfigOnLine::pComboBoxModeloVentilometroChange(int indice)
{
    // Inverse of MostraEditados: combo index 0 is model 1, index 1 is model 2.
    Editados.ModeloVentilometro = indice + 1;
    HabilitaModelo();
    Modificado = true;
}

void TpFrmConfigOnLine::pMaskEditIntervCapturaChange(const QString& texto)
{
    // An empty box gives 30, while "0" gives 0, which done() then refuses.
    Editados.IntervCaptura = InteiroOu(texto, 30);
    Modificado = true;
}

bool TpFrmConfigOnLine::EdSensorExit()
{
    // An unedited box is accepted without parsing. This also serves done(), which calls this
    // method before accepting.
    if (!ui->EdSensor->isModified())
        return true;
    const std::optional<int> sensor = NumeroDoSensor(ui->EdSensor->text());
    // Shown again before the message takes the focus, so that leaving the box does not ask twice.
    ui->EdSensor->setText(QString::number(sensor.value_or(Editados.Sensor)));
    ui->EdSensor->setModified(false);
    if (!sensor) {
        AvisaNumeroDoSensor(this);
        return false;
    }
    Editados.Sensor = *sensor;
    Modificado = true;
    return true;
}

void TpFrmConfigOnLine::EdVelocidadeChange(const QString& texto)
{
    // Half-typed texts (empty, a lone separator) keep the value; leaving the edit shows it again.
    try {
        // StrToFloat throws EConvertError on texts the validator lets through, such as "" or a
        // lone separator.
        Editados.VelocidadeRecuperacao = StrToFloat(texto.trimmed());
        Modificado = true;
    } catch (const EConvertError&) {
    }
}

void TpFrmConfigOnLine::EdInclinacaoChange(const QString& texto)
{
    try {
        Editados.InclinacaoRecuperacao = StrToFloat(texto.trimmed());
        Modificado = true;
    } catch (const EConvertError&) {
    }
}

void TpFrmConfigOnLine::AcertaTextos()
{
    // Each edit is paired with its value and display format. Only texts that do not parse are
    // replaced, so a valid but unformatted "5" stays as typed while an empty box shows the kept
    // value again.
    for (const auto& [edit, valor, padrao] :
         {std::tuple{ui->EdVelocidade, Editados.VelocidadeRecuperacao, QStringLiteral("#0.00")},
          std::tuple{ui->EdInclinacao, Editados.InclinacaoRecuperacao, QStringLiteral("#0.0")}}) {
        try {
            StrToFloat(edit->text().trimmed());
        } catch (const EConvertError&) {
            edit->setText(FormatFloat(padrao, valor));
        }
    }
}

void TpFrmConfigOnLine::EdCargaChange(const QString& texto)
{
    // 50 is the same fallback as the field's default recovery load.
    Editados.CargaRecuperacao = InteiroOu(texto, 50);
    Modificado = true;
}

void TpFrmConfigOnLine::pCheckBoxControlarEsteiraClick(bool marcado)
{
    Editados.ControlarEsteira = marcado;
    Modificado = true;
}

void TpFrmConfigOnLine::pRadioGroupIrAposVo2OnLineClick(int indice)
{
    Editados.IrAposVo2OnLine = indice;
    Modificado = true;
}

void TpFrmConfigOnLine::EscolheCor(TShape* shape, int TAjustesOnLine::*cor)
{
    // Colours are converted between the stored integer form and QColor by TShape.
    QColorDialog dialogo(TShape::ParaQColor(Editados.*cor), this);
    dialogo.setObjectName(QStringLiteral("pColorDialog"));
    // Cancelling the colour dialog leaves the colour and Modificado unchanged.
    if (MessageService::Exec(&dialogo) != mrOk)
        return;
    Editados.*cor = TShape::DeQColor(dialogo.currentColor());
    shape->SetCor(Editados.*cor);
    Modificado = true;
}

void TpFrmConfigOnLine::pBotaoCalibrarAerovalClick()
{
    // The flowmeter starts from the edited factors, so a calibration run after another one begins
    // where the previous one ended.
    auto dialogo = std::make_unique<TpFrmCalibracaoAeroval>();
    pFrmCalibracaoAeroval = dialogo.get();
    dialogo->pAerovalCalibracao->SetPneumotachFactor(Editados.FatorFluxometro);
    // CalVE is a double and is narrowed to float for the flowmeter; the factor read back is stored
    // in a double again.
    dialogo->pAerovalCalibracao->SetCorrectionFactorB(float(Editados.CalVE));
    if (MessageService::Exec(dialogo.get()) == mrOk) {
        // The factors go into Editados only, so they are stored only if this settings dialog is
        // also closed with OK.
        Editados.CalVE = dialogo->pAerovalCalibracao->CorrectionFactorB();
        Editados.FatorFluxometro = dialogo->pAerovalCalibracao->PneumotachFactor();
        Modificado = true;
    }
}

void TpFrmConfigOnLine::BtProgramarClick()
{
    // A dialog of its own for this use; the program's long-lived one comes back afterwards.
    TpFrmProgSensor* anterior = pFrmProgSensor;
    auto dialogo = std::make_unique<TpFrmProgSensor>(this);
    pFrmProgSensor = dialogo.get();
    // Restaura is declared after dialogo, so it is destroyed first. The global is restored on
    // every return path, and before the dialog it pointed at is freed.
    struct Restaura
    {
        TpFrmProgSensor* anterior;
        ~Restaura() { pFrmProgSensor = anterior; }
    } restaura{anterior};
    // The programming dialog starts from the text in the box, even if that text has not yet been
    // accepted.
    dialogo->pEditSensorEmProg->setText(ui->EdSensor->text());
    if (MessageService::Exec(dialogo.get()) != mrOk)
        return;
    const std::optional<int> novo = NumeroDoSensor(dialogo->pEditNovoNumero->text());
    if (!novo) {
        AvisaNumeroDoSensor(this);
        return;
    }
    Editados.Sensor = *novo;
    // Marked as unedited, so that done()'s EdSensorExit does not parse the number again.
    ui->EdSensor->setText(QString::number(*novo));
    ui->EdSensor->setModified(false);
    Modificado = true;
}

void TpFrmConfigOnLine::pButtonDefaultClick()
{
    TAjustesOnLine& a = Editados;
    // Only the fields listed here are reset. The Zent port, PortaSerialVE, the model, the frame
    // path, FatorFluxometro, TipoErgometro and the protocol numbers keep their edited values.
    const TAjustesOnLine padrao = PadraoOnLine(Portas);
    a.TimeOut = padrao.TimeOut;
    // The sensor becomes 1 here, unlike 0 in the struct default.
    a.Sensor = 1;
    a.DesvioPadrao = padrao.DesvioPadrao;
    a.ContadorInatividade = padrao.ContadorInatividade;
    a.IncrementoPressao = padrao.IncrementoPressao;
    a.IncrementoVE = padrao.IncrementoVE;
    // Resets CalVE only; FatorFluxometro is kept.
    a.CalVE = 1.0;
    a.IntervCaptura = padrao.IntervCaptura;
    a.VelocidadeRecuperacao = padrao.VelocidadeRecuperacao;
    a.InclinacaoRecuperacao = padrao.InclinacaoRecuperacao;
    a.CargaRecuperacao = padrao.CargaRecuperacao;
    a.EspessuraTracoFC = 1;
    a.EspessuraTracoPressao = 2;
    a.EspessuraTracoPotencia = 1;
    a.EspessuraTracoVE = 1;
    a.EspessuraTracoVExFC = 1;
    a.CorFC = padrao.CorFC;
    a.CorPressao = padrao.CorPressao;
    a.CorPotencia = padrao.CorPotencia;
    a.CorVE = padrao.CorVE;
    a.CorVExFC = padrao.CorVExFC;
    // 2 selects neither of the two follow-up forms.
    a.IrAposVo2OnLine = 2;
    a.ControlarEsteira = false;
    a.PortaEsteira = padrao.PortaEsteira;
    a.RegistraPressao = true;
    a.RegistraVE = true;
    a.CapturaVEAuto = true;
    MostraEditados();
    Modificado = true;
}

void TpFrmConfigOnLine::done(int resultado)
{
    if (resultado == mrOk) {
        // Commits a sensor number still being typed. An invalid one keeps the dialog open with the
        // old number shown.
        if (!EdSensorExit())
            return;
        AcertaTextos();
        const TAjustesOnLine& a = Editados;
        // Only model 1 uses the receiver's port, so a clash matters only then. Two empty ports are
        // not treated as a clash.
        if (a.ModeloVentilometro == 1 && !a.PortaSerialZent.isEmpty() && a.PortaSerialZent == a.PortaEsteira) {
            MessageService::Show(QStringLiteral("O Zentrilo e a Esteira estão tentando usar a mesma porta COM"),
                                 Application() ? Application()->Title() : QString(), MB_OK, this);
            return;
        }
        // Reached when the interval box holds 0.
        if (a.IntervCaptura < 1) {
            MessageService::Show(Traduz(QStringLiteral("O intervalo de captura deve ser de pelo menos 1 segundo.")),
                                 Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, this);
            return;
        }
        // Modificado stays true so the caller knows to write the settings; an unmodified OK leaves
        // Ajustes as it was.
        if (Modificado)
            Ajustes = Editados; // the flag stays set: the caller writes and re-initialises
    } else {
        // Cleared on cancel so the caller writes nothing, even if controls were changed before
        // cancelling.
        Modificado = false;
    }
    QDialog::done(resultado);
}

void TpFrmConfigOnLine::reject()
{
    // Esc and the close box go through the same path as the Cancel button, with the result
    // mrCancel.
    done(mrCancel);
}
