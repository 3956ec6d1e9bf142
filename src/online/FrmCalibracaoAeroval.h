#pragma once
// TpFrmCalibracaoAeroval: finds the flowmeter's volume correction factor with a calibration
// syringe. Ten strokes within 15 % of the syringe's volume are averaged; the factor becomes the
// syringe volume over the mean stroke and is stored in the current row of Sensores.DB when the
// calibration completes, and only then (a calibration stopped before leaves the stored factor,
// and the flowmeter goes back to it). Verification shows each breath with the current factors.
//
// The flowmeter reports on its reader thread; every value is handed to the window's thread by
// a queued call, where the strokes are counted and the table is written.
#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class TDVLFlowmeter;
class TGProgress;

namespace Ui {
class TpFrmCalibracaoAeroval;
}

class TpFrmCalibracaoAeroval : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmCalibracaoAeroval(QWidget* owner = nullptr);
    ~TpFrmCalibracaoAeroval() override;

    // The flowmeter; the settings dialog gives it the factors to start from and reads them back
    // after OK.
    TDVLFlowmeter* pAerovalCalibracao;

    QPushButton* pBotaoCalibrar;
    QPushButton* pBotaoVerificar;
    QLineEdit* pEditVolumeDaSeringa;
    QLineEdit* pEditVolume;
    QLineEdit* pEditFluxo;
    TGProgress* pGProgressBar;

    enum : int { ecParada = 0, ecCalibrando = 10 };
    int EstadoCalibracao = ecParada;
    float VolumeSeringa = 0;
    float SomaVolumes = 0;
    int NumVentilacoes = 0;

    static constexpr int StrokesNecessarios = 10;

public Q_SLOTS:
    void FormShow();
    void pBotaoVerificarClick();
    void pBotaoCalibrarClick();
    // On the window's thread.
    void pAerovalCalibracaoDataReceived(int amostra);
    void pAerovalCalibracaoNewFlow(float volume, float fluxo);
    void ConcluirCalibracao();
    void reject() override;
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool AbreAeroval();
    // The zeroing sequence ("C", pause, "O", pause); false when the dialog closed meanwhile.
    bool Zera(int pausaEntre, int pausaDepois);
    void Para();
    void EncerraCalibracao();
    void GravaFator(float fator);

    std::unique_ptr<Ui::TpFrmCalibracaoAeroval> ui;
    bool FbOcupado = false; // inside a command sequence with its pauses
};

extern TpFrmCalibracaoAeroval* pFrmCalibracaoAeroval;
