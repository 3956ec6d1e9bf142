#pragma once
// TpFrmConfigOnLine: the settings form of the online exercise test. The online test form
// creates it as its own child into pFrmConfigOnLine and frees it with itself.
#include <QDialog>
#include <memory>

class QPushButton;

namespace Ui {
class TpFrmConfigOnLine;
}

class TpFrmConfigOnLine : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmConfigOnLine(QWidget* owner = nullptr);
    ~TpFrmConfigOnLine() override;

    QPushButton* pButtonOK;
    QPushButton* pButtonCancelar;

public Q_SLOTS:
    // The close box and Esc cancel.
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmConfigOnLine> ui;
};

// Set only while the form exists.
extern TpFrmConfigOnLine* pFrmConfigOnLine;
