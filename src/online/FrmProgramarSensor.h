#pragma once
// TpFrmProgSensor: gives a heart-rate sensor of the serial receiver a new number. Each click on
// "Programar" opens the receiver on the stored port, sends the sensor's present and new numbers
// and follows the receiver's answers in the status panel, for at most LimiteProgramacaoMs. One
// instance is created at start-up; the online settings create their own when they program.
#include "Espera.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TZentrilo;

namespace Ui {
class TpFrmProgSensor;
}

class TpFrmProgSensor : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmProgSensor(QWidget* owner = nullptr);
    ~TpFrmProgSensor() override;

    QPushButton* BtOk;    // "&Ok"
    QPushButton* Button2; // "&Cancela"
    QPushButton* pBotaoPrograma;
    QLineEdit* pEditSensorEmProg;
    QLineEdit* pEditNovoNumero;
    QLabel* pPanelStatus;

    // A sensor that does not answer within this time is reported and the receiver let go.
    static constexpr int LimiteProgramacaoMs = 30000;
    // Passes of event processing made before "Aceito!" even when the receiver answered at once.
    static constexpr int PassesMinimos = 100;

    // Test hook: the clock of the waits (the receiver's synchronisation and the programming).
    void AjustarRelogio(TRelogio relogio) { FRelogio = std::move(relogio); }

public Q_SLOTS:
    void pBotaoProgramaClick();
    void FormActivate();
    // The close box and Esc cancel.
    void reject() override;
    // Also ends a programming in progress.
    void done(int resultado) override;

protected:
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Mostra(const QString& texto, const QColor& cor);
    void Programa(TZentrilo& receptor, int atual, int novo);

    std::unique_ptr<Ui::TpFrmProgSensor> ui;
    TRelogio FRelogio;
    bool FbProgramando = false;
    bool FbFechado = false; // closed while programming
};

extern TpFrmProgSensor* pFrmProgSensor;

// A sensor number as typed: one the sensor byte carries (0 to 127), or nothing for any other
// text, an empty one included.
std::optional<int> NumeroDoSensor(const QString& texto);
// Tells the user which numbers a sensor takes.
void AvisaNumeroDoSensor(QWidget* pai);
