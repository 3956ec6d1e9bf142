#pragma once
// TpFrmProgSensor: the dialog that gives a heart-rate sensor of the serial receiver a new
// number. One instance is created at start-up, the last form before the message loop.
#include <QDialog>
#include <memory>

class QPushButton;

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

public Q_SLOTS:
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmProgSensor> ui;
};

extern TpFrmProgSensor* pFrmProgSensor;
