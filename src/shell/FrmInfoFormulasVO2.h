#pragma once
// The VO2 estimation formulas offered for exercise-test protocols, on five pages, with the two
// correction factors of the ACSM treadmill formula (VO2corr = factor 1 x VO2 + factor 2). The
// settings dialog opens it on the page of a chosen formula and takes the factors back when they
// were edited.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmInfoFormulasVO2;
}

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class TpFrmInfoFormulasVO2 : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmInfoFormulasVO2(QWidget* owner = nullptr);
    ~TpFrmInfoFormulasVO2() override;

    // The page of an item of the settings' VO2 formula list (8, "by the protocol's name": page 1).
    static int PaginaDaFormula(int item);
    void MostraPaginaDaFormula(int item);
    // Fills the factor edits ("##0.000"); filling them is no edit of the user's.
    void AjustarFatores(double fator1, double fator2);
    // The factors as typed; raises EConvertError for a text that is no number.
    double Fator1() const;
    double Fator2() const;

    // Either factor edit was changed since the form was shown.
    bool FatoresAlterados = false;

    QStackedWidget* pNotebookFormulasVO2;
    QToolButton* pSpeedButtonAvancar;
    QToolButton* pSpeedButtonVoltar;
    QLineEdit* pEditFator1ACSM;
    QLineEdit* pEditFator2ACSM;
    QPushButton* Button1;

public Q_SLOTS:
    void FormShow();
    void pSpeedButtonAvancarClick();
    void pSpeedButtonVoltarClick();
    void pEditFatorChange();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void atualizaBotoes();

    std::unique_ptr<Ui::TpFrmInfoFormulasVO2> ui;
};

extern TpFrmInfoFormulasVO2* pFrmInfoFormulasVO2;
