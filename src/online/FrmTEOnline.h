#pragma once
// TpFrmTEOnline: the online exercise-test form. The main window creates it, frees it at once
// when Pronto is clear after construction, and otherwise shows it modally; its result is not
// used.
#include <QDialog>
#include <memory>

class QToolButton;

namespace Ui {
class TpFrmTEOnline;
}

class TpFrmTEOnline : public QDialog
{
    Q_OBJECT
public:
    // Also creates the online settings form (pFrmConfigOnLine) as a child of this form.
    explicit TpFrmTEOnline(QWidget* owner = nullptr);
    ~TpFrmTEOnline() override;

    QToolButton* pSpeedButtonFim; // "Fim"

    // The form was created completely and may be shown.
    bool Pronto = false;

public Q_SLOTS:
    void pSpeedButtonFimClick();
    // The close box and Esc close the form like "Fim".
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmTEOnline> ui;
};

// Set only while the form exists.
extern TpFrmTEOnline* pFrmTEOnline;
