#pragma once
// TpFrmComposicao: the body-composition module form. Created once at start-up and kept for
// the whole run; the main window sets its formula filter and chart choice, redraws its charts
// and replays the ideal-weight exit when it opens a saved evaluation.
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDataSet;
class TDBEdit;
class TRadioGroupBox;

namespace Ui {
class TpFrmComposicao;
}

class TpFrmComposicao : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmComposicao(QWidget* owner = nullptr);
    ~TpFrmComposicao() override;

    // Members that the main window and the data module use.
    QCheckBox* pCheckBoxFiltraFormulas;      // checked: formula lists filtered for the person
    TRadioGroupBox* pRadioGroupTipoGrafico;  // 0 bars, 1 pie
    TDBEdit* pDBEditPesoIdeal;
    QComboBox* pDBLookupComboBoxFormula;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoLaudo;

    // Set by the data module while the form is away; cleared when the form is shown.
    bool MedidasAlteradas = false;
    bool FormulaAlterada = false;

    // PesoIdeal = PesoMagro x FatorPesoIdeal.
    float FatorPesoIdeal = 0.0f;

    // The ideal-weight factor for a stored ideal and lean weight: 0 when there is no lean
    // weight to divide by (or the quotient is not a finite number).
    static double CalculaFatorPesoIdeal(double pesoIdeal, double pesoMagro);

    // Takes FatorPesoIdeal from the current row of a composition dataset (fields PesoIdeal
    // and PesoMagro); leaves it unchanged when the dataset is closed, empty or lacks them.
    void AtualizaFatorPesoIdeal(const TDataSet* composicoes);

public Q_SLOTS:
    // Redraws the composition charts and evolution bars from the data module's current
    // composition and evolution rows. The charts arrive with the module's own work.
    void AtualizaGraficos();

    // Exit of the ideal-weight edit; acts only when the edit is marked modified (typed into,
    // or QLineEdit::setModified(true) by the main window) and clears the mark.
    void pDBEditPesoIdealExit(QObject* Sender = nullptr);

    void pBotaoLaudoClick();

    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TpFrmComposicao> ui;
};

extern TpFrmComposicao* pFrmComposicao;
