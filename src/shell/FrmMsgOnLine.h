#pragma once
// A yes/no/cancel question in a larger frame than a message box. The caller fills
// pLabelMensagem with a translated text, may hide pBitBtnNao to ask confirm-or-cancel, shows it
// modally and reads 6 (Sim), 7 (Não) or 2 (Cancelar, Esc, the close box).
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmMsgOnLine;
}
class QLabel;
class QPushButton;

class TpFrmMsgOnLine : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmMsgOnLine(QWidget* parent = nullptr);
    ~TpFrmMsgOnLine() override;

    QLabel* pLabelMensagem() const;
    QPushButton* pBitBtnSim() const;
    QPushButton* pBitBtnNao() const;
    QPushButton* pBitBtnCancel() const;

    void reject() override; // Esc and the close box: Cancelar

protected:
    void changeEvent(QEvent* e) override;

private:
    std::unique_ptr<Ui::TpFrmMsgOnLine> ui;
};

extern TpFrmMsgOnLine* pFrmMsgOnLine;
