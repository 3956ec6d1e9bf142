#pragma once
// TpFrmEditorDeFormulas: the editor of the body-composition formulas and their parameters.
// The main window creates it, shows it modally and frees it; its result is not used.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmEditorDeFormulas;
}

class TpFrmEditorDeFormulas : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmEditorDeFormulas(QWidget* owner = nullptr);
    ~TpFrmEditorDeFormulas() override;

    QPushButton* pBotaoOk;

public Q_SLOTS:
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmEditorDeFormulas> ui;
};

// Set only while the form exists.
extern TpFrmEditorDeFormulas* pFrmEditorDeFormulas;
