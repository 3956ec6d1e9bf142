#pragma once
// A highlighted notice with one button. It has no translator of its own: the caller passes a
// text and a caption already translated.
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmMensagemDestacada;
}
class QLabel;
class QPushButton;

class TpFrmMensagemDestacada : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmMensagemDestacada(QWidget* parent = nullptr);
    ~TpFrmMensagemDestacada() override;

    QLabel* pLabelMensagem() const;
    QPushButton* Button1() const; // Ok

    void reject() override; // Esc and the close box end it as Ok does

private:
    std::unique_ptr<Ui::TpFrmMensagemDestacada> ui;
};

extern TpFrmMensagemDestacada* pFrmMensagemDestacada;
