/*
 * Builds the fixed-size about box, centred on the primary screen's full geometry, and fills in its
 * version line. The constructor ends with FormCreate, which sizes the sign label to its picture
 * and then calls MostraVersao. A language change reruns both the form's own texts and
 * MostraVersao. The destructor clears the global pointer only while it still points at this box,
 * so a newer box is never cleared by an older one.
 */
#include "frmSobreKelvanu.h"
#include "ui_frmSobreKelvanu.h"

#include "DataModuleKelvanu.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TpFrmSobreKelvanu* pFrmSobreKelvanu = nullptr;

TpFrmSobreKelvanu::TpFrmSobreKelvanu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmSobreKelvanu>())
{
    ui->setupUi(this);
    setFixedSize(377, 228);
    connect(ui->OKButton, &QPushButton::clicked, this, [this] { done(1); });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    FormCreate();
}

TpFrmSobreKelvanu::~TpFrmSobreKelvanu()
{
    if (pFrmSobreKelvanu == this)
        pFrmSobreKelvanu = nullptr;
}

QLabel* TpFrmSobreKelvanu::pLabelVersao() const
{
    return ui->pLabelVersao;
}

QPushButton* TpFrmSobreKelvanu::OKButton() const
{
    return ui->OKButton;
}

void TpFrmSobreKelvanu::FormCreate()
{
    // The sign takes the size of its picture and sits centred on the notice beside it.
    QLabel* sinal = ui->pImagemSinal;
    const QPixmap pic = sinal->pixmap();
    // A label with no picture keeps its size from the form.
    if (!pic.isNull())
        sinal->resize(pic.deviceIndependentSize().toSize());
    const QLabel* aviso = ui->pLabelAviso;
    // Worked example: a notice at y 40 that is 60 high, with a sign 32 high, puts the sign at y 40
    // + (60 - 32) / 2 = 54. The sign's x is kept.
    sinal->move(sinal->x(), aviso->y() + (aviso->height() - sinal->height()) / 2);
    MostraVersao();
}

void TpFrmSobreKelvanu::MostraVersao()
{
    // With no data module, the version shows as question marks, so the label is never left blank.
    const QString versao = pDataModule ? pDataModule->Versao : QStringLiteral("?.?.?.?");
    ui->pLabelVersao->setText(Traduz(QStringLiteral("Versão")) + QLatin1Char(' ') + versao);
}

void TpFrmSobreKelvanu::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        MostraVersao(); // built in code, so not covered by the form's own texts
    }
    QDialog::changeEvent(e);
}
