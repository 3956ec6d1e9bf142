/*
 * A dialog that checks and calibrates the flowmeter against a syringe of known volume and stores
 * the correction factor on the current row of the sensor table. Verificar opens, zeroes and starts
 * the device so its readings can be watched. Calibrar does the same with a correction of 1, then
 * counts the strokes that fall within 15 % of the syringe volume. The device callbacks run on the
 * reader thread and reach the dialog through queued calls. Closing the dialog goes through done,
 * which stops any run.
 */
#include "FrmCalibracaoAeroval.h"
#include "ui_FrmCalibracaoAeroval.h"

#include "CampoDaTabela.h"
#include "DVLFlowmeter.h"
#include "DataModuleKelvanu.h"
#include "DbErrors.h"
#include "Espera.h"
#include "Formats.h"
#include "MessageService.h"
#include "Progresso.h"

#include <QEvent>
#include <QShowEvent>

#include <cmath>

TpFrmCalibracaoAeroval* pFrmCalibracaoAeroval = nullptr;

namespace {

const QString kUnidade = QStringLiteral("FrmCalibracaoAeroval");

TTable* Sensores()
{
    // Without the data module every sensor lookup finds nothing.
    return pDataModule ? pDataModule->pTableSensores : nullptr;
}

bool TemSensor()
{
    TTable* t = Sensores();
    // An inactive or empty table has no row to read from or write to.
    return t && t->Active() && !t->IsEmpty();
}

// A factor of the current sensor row, or nothing when the row or the value is missing.
bool FatorDoSensor(const char* nome, float& fator)
{
    if (!TemSensor())
        return false;
    TField* f = online::campo(Sensores(), nome);
    // A null value leaves fator untouched, so the caller keeps the factor the device already has.
    if (f->IsNull())
        return false;
    fator = float(f->AsFloat());
    return true;
}

} // namespace

TpFrmCalibracaoAeroval::TpFrmCalibracaoAeroval(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmCalibracaoAeroval>())
{
    ui->setupUi(this);
    pBotaoCalibrar = ui->pBotaoCalibrar;
    pBotaoVerificar = ui->pBotaoVerificar;
    pEditVolumeDaSeringa = ui->pEditVolumeDaSeringa;
    pEditVolume = ui->pEditVolume;
    pEditFluxo = ui->pEditFluxo;
    pGProgressBar = ui->pGProgressBar;

    pAerovalCalibracao = new TDVLFlowmeter(this);
    pAerovalCalibracao->setObjectName(QStringLiteral("pAerovalCalibracao"));
    // These factors apply when the sensor row supplies none; FormShow overrides them from the row.
    pAerovalCalibracao->SetPneumotachFactor(4.13f);
    pAerovalCalibracao->SetCorrectionFactorB(1.0f);
    // Raised on the flowmeter's reader thread: the values cross to the window's thread.
    pAerovalCalibracao->SetOnDataReceived([this](QObject*, quint16& amostra) {
        // The referenced sample is read here and copied by value with its low three bits dropped,
        // so the queued call never touches the reader's variable.
        const int fluxo = amostra >> 3;
        QMetaObject::invokeMethod(this, [this, fluxo] { pAerovalCalibracaoDataReceived(fluxo); }, Qt::QueuedConnection);
    });
    pAerovalCalibracao->SetOnNewFlow([this](QObject*, float& volume, float& fluxo, int&) {
        // Volume and flow are copied by value for the same reason.
        const float v = volume;
        const float f = fluxo;
        QMetaObject::invokeMethod(this, [this, v, f] { pAerovalCalibracaoNewFlow(v, f); }, Qt::QueuedConnection);
    });

    if (pDataModule) {
        ui->DBGrid1->SetDataSource(pDataModule->pDataSourceSensores);
        ui->DBGrid1->SetColunas({{QStringLiteral("SENSOR"), Traduz(QStringLiteral("Sensor")), 0},
                                 {QStringLiteral("SENSORFLUXO"), Traduz(QStringLiteral("Fluxo")), 0},
                                 {QStringLiteral("FATORCORECAO"), Traduz(QStringLiteral("Correção")), 0}});
    }
    // Both buttons go through done, so a running measurement is stopped before the dialog closes.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoCalibrar, &QPushButton::clicked, this, &TpFrmCalibracaoAeroval::pBotaoCalibrarClick);
    connect(pBotaoVerificar, &QPushButton::clicked, this, &TpFrmCalibracaoAeroval::pBotaoVerificarClick);
}

TpFrmCalibracaoAeroval::~TpFrmCalibracaoAeroval()
{
    // The reader must be gone before this object is: it posts to it.
    delete pAerovalCalibracao;
    pAerovalCalibracao = nullptr;
    // Clears the global only when it refers to this dialog.
    if (pFrmCalibracaoAeroval == this)
        pFrmCalibracaoAeroval = nullptr;
}

void TpFrmCalibracaoAeroval::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows requested by the program reload the factors and the syringe volume. Shows coming
    // from the window system keep what was typed.
    if (!e->spontaneous())
        FormShow();
}

void TpFrmCalibracaoAeroval::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // The program changes these texts at run time (Parar, Cancelar), so they are saved around
        // retranslateUi, which would otherwise reset them.
        const QString calibrar = pBotaoCalibrar->text();
        const QString verificar = pBotaoVerificar->text();
        ui->retranslateUi(this);
        pBotaoCalibrar->setText(calibrar);
        pBotaoVerificar->setText(verificar);
    }
    QDialog::changeEvent(e);
}

void TpFrmCalibracaoAeroval::FormShow()
{
    float fator = 0;
    // Each factor is applied only when the current row holds a value for it.
    if (FatorDoSensor("FATORCORECAO", fator))
        pAerovalCalibracao->SetCorrectionFactorB(fator);
    if (FatorDoSensor("SENSORFLUXO", fator))
        pAerovalCalibracao->SetPneumotachFactor(fator);
    pEditVolumeDaSeringa->setText(FormatFloat(QStringLiteral("0.00"), 3.0));
}

bool TpFrmCalibracaoAeroval::AbreAeroval()
{
    if (pAerovalCalibracao->Open())
        return true;
    MessageService::Show(Traduz(QStringLiteral("Não foi possível inicializar o Aeroval.")),
                         Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, this);
    return false;
}

// Back to idle: device closed, both commands available.
void TpFrmCalibracaoAeroval::Para()
{
    pAerovalCalibracao->Stop();
    pAerovalCalibracao->Close();
    FbOcupado = false;
    pBotaoCalibrar->setEnabled(true);
    pBotaoVerificar->setEnabled(true);
    pBotaoCalibrar->setText(Traduz(QStringLiteral("Calibrar")));
    pBotaoVerificar->setText(Traduz(QStringLiteral("Verificar")));
    pGProgressBar->SetPosition(0);
}

bool TpFrmCalibracaoAeroval::Zera(int pausaEntre, int pausaDepois)
{
    // Both commands wait while the flowmeter zeroes; the dialog may be closed meanwhile.
    FbOcupado = true;
    pBotaoCalibrar->setEnabled(false);
    pBotaoVerificar->setEnabled(false);
    // The dialog can close during either pause and done then closes the device. For this reason
    // the second write and the result both check that the device is still open.
    pAerovalCalibracao->Write(QStringLiteral("C"));
    PausaFixa(pausaEntre);
    if (pAerovalCalibracao->Aberto()) {
        pAerovalCalibracao->Write(QStringLiteral("O"));
        PausaFixa(pausaDepois);
    }
    if (!pAerovalCalibracao->Aberto()) {
        Para();
        return false;
    }
    return true;
}

void TpFrmCalibracaoAeroval::pBotaoVerificarClick()
{
    if (FbOcupado)
        return;
    // A second click while the check is running stops it.
    if (pAerovalCalibracao->Aberto()) {
        pAerovalCalibracao->Stop();
        PausaFixa(200);
        Para();
        return;
    }
    if (!AbreAeroval())
        return;
    if (!Zera(250, 250))
        return;
    pAerovalCalibracao->Start();
    // Only Verificar, now labelled Parar, is re-enabled; Calibrar stays disabled from Zera for the
    // whole check.
    FbOcupado = false;
    pBotaoVerificar->setEnabled(true);
    pBotaoVerificar->setText(Traduz(QStringLiteral("Parar")));
}

void TpFrmCalibracaoAeroval::pBotaoCalibrarClick()
{
    if (FbOcupado)
        return;
    // While the device is open, this button acts as Cancelar.
    if (pAerovalCalibracao->Aberto()) {
        EncerraCalibracao();
        return;
    }
    if (!TemSensor()) {
        MessageService::Show(Traduz(QStringLiteral("Nenhum sensor cadastrado para calibrar.")),
                             Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONERROR, this);
        return;
    }
    if (!AbreAeroval())
        return;
    VolumeSeringa = 0;
    bool valido = true;
    try {
        VolumeSeringa = float(StrToFloat(pEditVolumeDaSeringa->text()));
    } catch (const EConvertError&) {
        valido = false;
    }
    // A negative volume would let every stroke pass and give a negative factor.
    if (!valido || VolumeSeringa < 0 || !std::isfinite(VolumeSeringa)) {
        VolumeSeringa = 0;
        MessageService::Show(Traduz(QStringLiteral("Volume da seringa inválido.")), Traduz(QStringLiteral("Atenção!")),
                             MB_OK | MB_ICONERROR, this);
    }
    // A zero volume, whether typed or left by an invalid entry, closes the device that was just
    // opened. It would also divide by zero in the stroke tolerance test.
    if (VolumeSeringa == 0) {
        pAerovalCalibracao->Close();
        return;
    }
    MessageService::Show(Traduz(QStringLiteral("Para executar a calibração do Aeroval, inicie a ventilação\n"))
                             + Traduz(QStringLiteral("com intervalos ritmados, simulando a respiração de um avaliado.\n"))
                             + Traduz(QStringLiteral("Leve a ventilação no máximo até o início da região vermelha da\n"))
                             + Traduz(QStringLiteral("barra de progresso. A calibração terminará automaticamente após\n"))
                             + Traduz(QStringLiteral("10 (dez) ventilações válidas.\n")),
                         Traduz(QStringLiteral("Atenção!")), MB_OK | MB_ICONINFORMATION, this);
    if (!Zera(500, 0))
        return;
    EstadoCalibracao = ecCalibrando;
    float fluxo = 0;
    if (FatorDoSensor("SENSORFLUXO", fluxo))
        pAerovalCalibracao->SetPneumotachFactor(fluxo);
    // Strokes are measured uncorrected; the stored factor changes only when the calibration ends.
    pAerovalCalibracao->SetCorrectionFactorB(1.0f);
    // The counters start from zero on each run, so an earlier cancelled run leaves no strokes
    // behind.
    SomaVolumes = 0;
    NumVentilacoes = 0;
    pAerovalCalibracao->Start();
    FbOcupado = false;
    // Only Calibrar, now labelled Cancelar, is re-enabled; Verificar stays disabled until Para.
    pBotaoCalibrar->setEnabled(true);
    pBotaoCalibrar->setText(Traduz(QStringLiteral("Cancelar")));
}

void TpFrmCalibracaoAeroval::EncerraCalibracao()
{
    // Stopped before its tenth stroke: the flowmeter goes back to the stored factor.
    EstadoCalibracao = ecParada;
    float fator = 0;
    if (FatorDoSensor("FATORCORECAO", fator))
        pAerovalCalibracao->SetCorrectionFactorB(fator);
    Para();
}

void TpFrmCalibracaoAeroval::pAerovalCalibracaoDataReceived(int amostra)
{
    pGProgressBar->SetPosition(amostra);
}

void TpFrmCalibracaoAeroval::pAerovalCalibracaoNewFlow(float volume, float fluxo)
{
    // The readings are shown in both modes; only a calibration goes on to count them.
    pEditVolume->setText(FormatFloat(QStringLiteral("0.00"), volume));
    pEditFluxo->setText(FormatFloat(QStringLiteral("0.00"), fluxo));
    if (EstadoCalibracao != ecCalibrando)
        return;
    // The stroke must lie within 15 % of the syringe volume. For 3.00 L only volumes strictly
    // between 2.55 and 3.45 count.
    if (std::fabs(volume - VolumeSeringa) / VolumeSeringa >= 0.15f)
        return;
    SomaVolumes += volume;
    ++NumVentilacoes;
    // The == check sets the factor once. Strokes that arrive before ConcluirCalibracao runs raise
    // the count past the target and change nothing.
    if (NumVentilacoes == StrokesNecessarios) {
        const float media = SomaVolumes * 0.1f;
        // For example, a 3.00 L syringe and strokes summing 28.5 give 3.00/2.85, about 1.053.
        pAerovalCalibracao->SetCorrectionFactorB(VolumeSeringa / media);
        // Queued, so that stopping the device and showing the modal message happen after this
        // handler returns.
        QMetaObject::invokeMethod(this, &TpFrmCalibracaoAeroval::ConcluirCalibracao, Qt::QueuedConnection);
    }
}

void TpFrmCalibracaoAeroval::ConcluirCalibracao()
{
    if (EstadoCalibracao != ecCalibrando)
        return; // stopped meanwhile: nothing is stored
    // The factor is read back from the device, where it was set when the last stroke was counted.
    const float fator = pAerovalCalibracao->CorrectionFactorB();
    EstadoCalibracao = ecParada;
    Para();
    GravaFator(fator);
    MessageService::Show(Traduz(QStringLiteral("Calibração concluída.")), Traduz(QStringLiteral("Kelvano")),
                         MB_OK | MB_ICONINFORMATION, this);
}

void TpFrmCalibracaoAeroval::GravaFator(float fator)
{
    TTable* t = Sensores();
    if (!t)
        return;
    try {
        // Writes to the current row of the sensor table, the one the grid has selected.
        t->Edit();
        online::campo(t, "FATORCORECAO")->SetAsFloat(fator);
        t->Post();
    } catch (const EDatabaseError& e) {
        // Cancels a half-made edit, so the table is not left in edit state after the error.
        if (t->State() == TDataSetState::dsEdit)
            t->Cancel();
        pDataModule->MostraErroBanco(e, t, kUnidade, __LINE__);
    }
}

void TpFrmCalibracaoAeroval::done(int resultado)
{
    // Closing during a calibration restores the stored factor before stopping; any other open
    // state only stops.
    if (pAerovalCalibracao->Aberto()) {
        if (EstadoCalibracao == ecCalibrando)
            EncerraCalibracao();
        else
            Para();
    }
    QDialog::done(resultado);
}

void TpFrmCalibracaoAeroval::reject()
{
    // Escape and the window's close button also come here, so the device is always closed through
    // done.
    done(mrCancel);
}
