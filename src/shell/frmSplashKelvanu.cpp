/*
 * A frameless, fixed-size start-up window with a picture label and a table-conversion notice,
 * centred on the primary screen. CarregaImagem reads a JPEG and scales it into the picture label.
 * If the read fails, the label keeps what it had.
 */
#include "frmSplashKelvanu.h"
#include "ui_frmSplashKelvanu.h"

#include "DataModuleKelvanu.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

TpFrmSplashKelvanu* pFrmSplashKelvanu = nullptr;

TpFrmSplashKelvanu::TpFrmSplashKelvanu(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), ui(std::make_unique<Ui::TpFrmSplashKelvanu>())
{
    ui->setupUi(this);
    setFixedSize(626, 482);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

TpFrmSplashKelvanu::~TpFrmSplashKelvanu() = default;

QLabel* TpFrmSplashKelvanu::pJPEGImage() const
{
    return ui->pJPEGImage;
}

QLabel* TpFrmSplashKelvanu::pLabelConversao() const
{
    return ui->pLabelConversao;
}

bool TpFrmSplashKelvanu::CarregaImagem(const QString& resource)
{
    QPixmap p;
    if (!p.load(resource, "JPEG"))
        return false;
    // The picture is scaled to fit inside the label and keeps its proportions. A 1200×900 picture
    // in a 600×500 label becomes 600×450.
    ui->pJPEGImage->setPixmap(p.scaled(ui->pJPEGImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void TpFrmSplashKelvanu::MostraConversao(bool visivel, const QString& tabela)
{
    // The text is set only when the notice is shown. Hiding it leaves the last table's text in the
    // hidden label.
    if (visivel)
        ui->pLabelConversao->setText(Traduz(QStringLiteral("Convertendo tabela \"%1\" ...")).arg(tabela));
    ui->pLabelConversao->setVisible(visivel);
    repaint();
}

void TpFrmSplashKelvanu::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
