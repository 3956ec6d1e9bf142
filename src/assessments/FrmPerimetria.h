#pragma once
// TpFrmPerimetria: the perimetry module form. Created once at start-up; the main window
// empties its evolution chart when an evaluation is closed.
#include <QDialog>
#include <memory>

class QChartView;
class QPushButton;

namespace Ui {
class TpFrmPerimetria;
}

class TpFrmPerimetria : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmPerimetria(QWidget* owner = nullptr);
    ~TpFrmPerimetria() override;

    QChartView* pChartEvolucaoPerimetria; // its chart() holds the evolution bar series
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button1; // "Co&mentários"

    // Set by the data module on every change of a perimeter measure; cleared when shown.
    bool MedidasAlteradas = false;

public Q_SLOTS:
    void Button1Click();
    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TpFrmPerimetria> ui;
};

extern TpFrmPerimetria* pFrmPerimetria;
