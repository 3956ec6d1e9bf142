/*
 * Builds the formula question from its generated layout, fixes its size and centres it on the
 * primary screen; each button, Esc and the close box end it with a result code, and a language
 * change retranslates its texts.
 */
#include "FrmMsgAcrescentarFormula.h"
#include "ui_FrmMsgAcrescentarFormula.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TpFrmMsgAcrescentarFormula* pFrmMsgAcrescentarFormula = nullptr;

TpFrmMsgAcrescentarFormula::TpFrmMsgAcrescentarFormula(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmMsgAcrescentarFormula>())
{
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { done(6); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { done(7); });
    adjustSize();
    // The size is fixed only after adjustSize, so it is the size the layout needs rather than the
    // default one.
    setFixedSize(size());
    // Without a primary screen the dialog stays where Qt places it.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmMsgAcrescentarFormula::~TpFrmMsgAcrescentarFormula() = default;

QPushButton* TpFrmMsgAcrescentarFormula::Button1() const
{
    return ui->Button1;
}

QPushButton* TpFrmMsgAcrescentarFormula::Button2() const
{
    return ui->Button2;
}

void TpFrmMsgAcrescentarFormula::reject()
{
    done(2);
}

void TpFrmMsgAcrescentarFormula::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
