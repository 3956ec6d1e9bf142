/*
 * Programs a new number into a heart-rate sensor of the serial receiver from a small dialog. A
 * click on the program button checks both typed numbers with NumeroDoSensor. It then opens a
 * TZentrilo of its own on the stored port and hands it to Programa, which sends the numbers and
 * processes events until the receiver stops, the dialog closes or LimiteProgramacaoMs passes,
 * showing each stage in the status panel. FbProgramando keeps a second click out while one runs,
 * and FbFechado, set by done(), lets a close end that wait.
 */
#include "FrmProgramarSensor.h"
#include "ui_FrmProgramarSensor.h"

#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmConfigOnLine.h"
#include "MessageService.h"
#include "TZentrilo.h"

#include <QEvent>

TpFrmProgSensor* pFrmProgSensor = nullptr;

std::optional<int> NumeroDoSensor(const QString& texto)
{
    try {
        // Surrounding blanks are trimmed first, so " 42 " gives 42. A number SensorValido rejects,
        // and text StrToInt cannot convert (it throws EConvertError), both end as nothing.
        const int numero = StrToInt(texto.trimmed());
        if (TZentrilo::SensorValido(numero))
            return numero;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

void AvisaNumeroDoSensor(QWidget* pai)
{
    MessageService::Show(Traduz(QStringLiteral("O número do sensor deve estar entre 0 e 127.")),
                         Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, pai);
}

namespace {

const QColor kVermelho(255, 0, 0);
const QColor kAmarelo(255, 255, 0);
const QColor kLima(0, 255, 0);

} // namespace

// FRelogio starts as the system clock; AjustarRelogio can replace it before a click so that the
// waits run on another clock.
TpFrmProgSensor::TpFrmProgSensor(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmProgSensor>()), FRelogio(RelogioDoSistema())
{
    ui->setupUi(this);
    BtOk = ui->BtOk;
    Button2 = ui->Button2;
    pBotaoPrograma = ui->pBotaoPrograma;
    pEditSensorEmProg = ui->pEditSensorEmProg;
    pEditNovoNumero = ui->pEditNovoNumero;
    pPanelStatus = ui->pPanelStatus;
    // Both buttons go through done(), so a close during a programming also ends its wait.
    connect(BtOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoPrograma, &QPushButton::clicked, this, &TpFrmProgSensor::pBotaoProgramaClick);
}

TpFrmProgSensor::~TpFrmProgSensor()
{
    // The global is cleared only when it still names the dialog being destroyed.
    if (pFrmProgSensor == this)
        pFrmProgSensor = nullptr;
}

void TpFrmProgSensor::reject()
{
    done(mrCancel);
}

void TpFrmProgSensor::done(int resultado)
{
    // A close while Programa waits sets FbFechado. The wait's condition checks that flag, so the
    // wait ends and no result is painted on a closed dialog.
    if (FbProgramando)
        FbFechado = true;
    QDialog::done(resultado);
}

void TpFrmProgSensor::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi would put the designer's text back on the status label, so the shown
        // status is kept across it.
        const QString status = pPanelStatus->text();
        ui->retranslateUi(this);
        pPanelStatus->setText(status);
    }
    QDialog::changeEvent(e);
}

bool TpFrmProgSensor::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

void TpFrmProgSensor::FormActivate()
{
    pEditNovoNumero->raise();
}

void TpFrmProgSensor::Mostra(const QString& texto, const QColor& cor)
{
    pPanelStatus->setText(texto);
    QPalette p = pPanelStatus->palette();
    p.setColor(QPalette::Window, cor);
    pPanelStatus->setPalette(p);
}

void TpFrmProgSensor::pBotaoProgramaClick()
{
    // Only the flowmeter model whose heart rate comes from the serial receiver has one.
    if (FbProgramando || !pFrmConfigOnLine || pFrmConfigOnLine->Ajustes.ModeloVentilometro != 1)
        return;
    // Both numbers are checked before anything is opened or sent.
    const std::optional<int> novo = NumeroDoSensor(pEditNovoNumero->text());
    const std::optional<int> atual = NumeroDoSensor(pEditSensorEmProg->text());
    if (!novo || !atual) {
        AvisaNumeroDoSensor(this);
        return;
    }
    FbProgramando = true;
    FbFechado = false;
    // The button stays disabled for the whole run. The normal end, the failed start and both
    // exception paths turn it back on.
    pBotaoPrograma->setEnabled(false);
    // A failure half-way shows as the failed start does and leaves the dialog ready for another try.
    auto restaura = [&] {
        FbProgramando = false;
        FbFechado = false;
        pBotaoPrograma->setEnabled(true);
        Mostra(Traduz(QStringLiteral("ERRO !")), kVermelho);
    };
    try {
        // A receiver of its own, made on each click with the dialog's clock. It is closed before
        // its port is set, so Inicializar opens the stored PortaSerialZent.
        TZentrilo receptor(this);
        receptor.AjustarRelogio(FRelogio);
        receptor.Fechar();
        receptor.AlteraPorta(pFrmConfigOnLine->Ajustes.PortaSerialZent);
        const int resultado = receptor.Inicializar();
        // Inicializar's result picks the message: inPortaFalhou for a port that did not open, any
        // other result but inOk for a receiver that did not answer.
        if (resultado != TZentrilo::inOk) {
            Mostra(Traduz(QStringLiteral("ERRO !")), kVermelho);
            MessageService::Show(resultado == TZentrilo::inPortaFalhou
                                     ? Traduz(QStringLiteral("Porta serial não disponível."))
                                     : Traduz(QStringLiteral("Sem resposta do Zentrilo.")),
                                 QStringLiteral("Zentrilo"), MB_OK | MB_ICONERROR, this);
        } else {
            Programa(receptor, *atual, *novo);
        }
    } catch (const Exception& e) {
        restaura();
        MessageService::Show(Traduz(QStringLiteral("Não foi possível programar o sensor.")) + QStringLiteral("\n\n") +
                                 e.Message(),
                             QStringLiteral("Zentrilo"), MB_OK | MB_ICONERROR, this);
        return;
    } catch (...) {
        restaura();
        // Any other exception leaves only after the flags and the button are restored.
        throw;
    }
    FbProgramando = false;
    pBotaoPrograma->setEnabled(true);
}

void TpFrmProgSensor::Programa(TZentrilo& receptor, int atual, int novo)
{
    PausaFixa(500);
    receptor.ProgramarSensor(atual, novo);
    // Only the text changes; the panel keeps its present colour.
    Mostra(Traduz(QStringLiteral("Programando...")), pPanelStatus->palette().color(QPalette::Window));
    int passes = 0;
    // The wait ends only when the receiver is parado after at least PassesMinimos passes, or when
    // the dialog was closed. A receiver already parado at pass 3 still waits until pass 100. Each
    // pass shows a yellow "Atenção!" while the status is emAtencao.
    const bool aceito = EsperaProcessando(
        [&] { return (receptor.Status() == parado && passes >= PassesMinimos) || FbFechado; },
        LimiteProgramacaoMs, FRelogio,
        [&] {
            if (receptor.Status() == emAtencao)
                Mostra(Traduz(QStringLiteral("Atenção!")), kAmarelo);
            ++passes;
        },
        1);
    if (FbFechado)
        return; // the dialog was closed meanwhile
    // A true wait result shows "Aceito!" in green. Otherwise erroProgramacao reads as an error and
    // any other status as the time running out.
    if (aceito)
        Mostra(Traduz(QStringLiteral("Aceito!")), kLima);
    else if (receptor.Status() == erroProgramacao)
        Mostra(Traduz(QStringLiteral("ERRO !")), kVermelho);
    else
        Mostra(Traduz(QStringLiteral("Tempo esgotado !")), kVermelho);
}
