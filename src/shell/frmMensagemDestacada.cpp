/*
 * Builds a fixed-size, one-button warning dialog from its form, enlarges the message font and
 * shows the style's warning icon. The dialog centres itself on the primary screen's available
 * area. The button, Esc and the close box all end the modal run with result 1.
 */
#include "frmMensagemDestacada.h"
#include "ui_frmMensagemDestacada.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TpFrmMensagemDestacada* pFrmMensagemDestacada = nullptr;

TpFrmMensagemDestacada::TpFrmMensagemDestacada(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmMensagemDestacada>())
{
    ui->setupUi(this);
    // The fixed size keeps the form's layout as designed.
    setFixedSize(434, 170);
    QFont f = ui->pLabelMensagem->font();
    f.setPixelSize(15);
    ui->pLabelMensagem->setFont(f);
    ui->Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(1); });
    // The available area excludes the task bar. If there is no primary screen, the dialog stays
    // where Qt places it.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmMensagemDestacada::~TpFrmMensagemDestacada() = default;

QLabel* TpFrmMensagemDestacada::pLabelMensagem() const
{
    return ui->pLabelMensagem;
}

QPushButton* TpFrmMensagemDestacada::Button1() const
{
    return ui->Button1;
}

void TpFrmMensagemDestacada::reject()
{
    done(1);
}
