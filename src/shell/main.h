#pragma once
// The main window: owns the open evaluation and opens the tables when first shown.
#include <QMainWindow>
#include <memory>

namespace Ui {
class TpFrmPrincipal;
}

class TpFrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TpFrmPrincipal(QWidget* parent = nullptr);
    ~TpFrmPrincipal() override;

    // 0 none open, 10 new and not yet saved, 20 saved evaluation open.
    int Estado = 0;

public Q_SLOTS:
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::TpFrmPrincipal> ui;
    bool m_mostrado = false;
};

extern TpFrmPrincipal* pFrmPrincipal;
