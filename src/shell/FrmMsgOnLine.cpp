/*
 * Builds a fixed-size question dialog with a 15-pixel message label and the style's question icon,
 * centred on the primary screen's available area. Its three buttons end it with 6, 7 or 2.
 */
#include "FrmMsgOnLine.h"
#include "ui_FrmMsgOnLine.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TpFrmMsgOnLine* pFrmMsgOnLine = nullptr;

TpFrmMsgOnLine::TpFrmMsgOnLine(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), ui(std::make_unique<Ui::TpFrmMsgOnLine>())
{
    ui->setupUi(this);
    setFixedSize(415, 140);
    QFont f = ui->pLabelMensagem->font();
    f.setPixelSize(15);
    ui->pLabelMensagem->setFont(f);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    // The buttons keep their places when one of them is hidden (no layout closes the gap).
    connect(ui->pBitBtnSim, &QPushButton::clicked, this, [this] { done(6); });
    connect(ui->pBitBtnNao, &QPushButton::clicked, this, [this] { done(7); });
    connect(ui->pBitBtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmMsgOnLine::~TpFrmMsgOnLine() = default;

QLabel* TpFrmMsgOnLine::pLabelMensagem() const
{
    return ui->pLabelMensagem;
}

QPushButton* TpFrmMsgOnLine::pBitBtnSim() const
{
    return ui->pBitBtnSim;
}

QPushButton* TpFrmMsgOnLine::pBitBtnNao() const
{
    return ui->pBitBtnNao;
}

QPushButton* TpFrmMsgOnLine::pBitBtnCancel() const
{
    return ui->pBitBtnCancel;
}

// Esc and the close box arrive here and end the dialog with 2, the result of Cancelar, instead of
// QDialog's 0.
void TpFrmMsgOnLine::reject()
{
    done(2);
}

void TpFrmMsgOnLine::changeEvent(QEvent* e)
{
    // The form's translator: captions follow the language; the message is the caller's.
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi would put back the label's design-time text, so the caller's message is
        // saved first and restored afterwards.
        const QString mensagem = ui->pLabelMensagem->text();
        ui->retranslateUi(this);
        ui->pLabelMensagem->setText(mensagem);
    }
    QDialog::changeEvent(e);
}
