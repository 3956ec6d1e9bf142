/*
 * Pages through descriptions of VO2 formulas on a five-page stacked widget and holds two editable
 * correction factors. The code numbers pages from 1, while the widget's index starts at 0, so each
 * page number is currentIndex + 1. The back and forward buttons are enabled only while a page lies
 * before or after the current one. AjustarFatores and each non-spontaneous show clear
 * FatoresAlterados, and any text change in a factor edit sets it again.
 */
#include "FrmInfoFormulasVO2.h"
#include "ui_FrmInfoFormulasVO2.h"

#include "CharacterValidator.h"

#include "Formats.h"

#include <QKeyEvent>

TpFrmInfoFormulasVO2* pFrmInfoFormulasVO2 = nullptr;

namespace {
// atualizaBotoes and pSpeedButtonAvancarClick treat page kPaginas as the last one.
constexpr int kPaginas = 5;
}

TpFrmInfoFormulasVO2::TpFrmInfoFormulasVO2(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmInfoFormulasVO2>())
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    pNotebookFormulasVO2 = ui->pNotebookFormulasVO2;
    pSpeedButtonAvancar = ui->pSpeedButtonAvancar;
    pSpeedButtonVoltar = ui->pSpeedButtonVoltar;
    pEditFator1ACSM = ui->pEditFator1ACSM;
    pEditFator2ACSM = ui->pEditFator2ACSM;
    Button1 = ui->Button1;
    pNotebookFormulasVO2->setCurrentIndex(0);
    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(pSpeedButtonAvancar, &QToolButton::clicked, this, &TpFrmInfoFormulasVO2::pSpeedButtonAvancarClick);
    connect(pSpeedButtonVoltar, &QToolButton::clicked, this, &TpFrmInfoFormulasVO2::pSpeedButtonVoltarClick);
    for (QLineEdit* e : {pEditFator1ACSM, pEditFator2ACSM}) {
        connect(e, &QLineEdit::textChanged, this, &TpFrmInfoFormulasVO2::pEditFatorChange);
        // Only the characters of a signed real number, typed or pasted.
        AcceptOnly(e, IsSignedDecimalCharacter);
    }
    atualizaBotoes();
}

TpFrmInfoFormulasVO2::~TpFrmInfoFormulasVO2()
{
    if (pFrmInfoFormulasVO2 == this)
        pFrmInfoFormulasVO2 = nullptr;
}

int TpFrmInfoFormulasVO2::PaginaDaFormula(int item)
{
    // Items 2–3 give page 2, 4 gives page 3, 5–6 give page 4 and 7 gives page 5; any other item,
    // such as 0, 1 or 8, gives page 1.
    switch (item) {
    case 2:
    case 3: return 2;
    case 4: return 3;
    case 5:
    case 6: return 4;
    case 7: return 5;
    default: return 1;
    }
}

void TpFrmInfoFormulasVO2::MostraPaginaDaFormula(int item)
{
    // The 1-based page becomes a 0-based index, so item 6 gives page 4 and index 3. The buttons
    // are then set for the new page.
    pNotebookFormulasVO2->setCurrentIndex(PaginaDaFormula(item) - 1);
    atualizaBotoes();
}

void TpFrmInfoFormulasVO2::AjustarFatores(double fator1, double fator2)
{
    pEditFator1ACSM->setText(FormatFloat(QStringLiteral("##0.000"), fator1));
    pEditFator2ACSM->setText(FormatFloat(QStringLiteral("##0.000"), fator2));
    // setText fires textChanged, which sets the flag through pEditFatorChange. Clearing it
    // afterwards keeps this fill from counting as the user's edit.
    FatoresAlterados = false;
}

double TpFrmInfoFormulasVO2::Fator1() const
{
    return StrToFloat(pEditFator1ACSM->text());
}

double TpFrmInfoFormulasVO2::Fator2() const
{
    return StrToFloat(pEditFator2ACSM->text());
}

void TpFrmInfoFormulasVO2::atualizaBotoes()
{
    const int pagina = pNotebookFormulasVO2->currentIndex() + 1;
    pSpeedButtonVoltar->setEnabled(pagina > 1);
    pSpeedButtonAvancar->setEnabled(pagina < kPaginas);
}

void TpFrmInfoFormulasVO2::FormShow()
{
    atualizaBotoes();
    FatoresAlterados = false;
}

void TpFrmInfoFormulasVO2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as a restore from minimised, come from the window system and keep
    // the flag as it was.
    if (!e->spontaneous())
        FormShow();
}

void TpFrmInfoFormulasVO2::pSpeedButtonAvancarClick()
{
    const int pagina = pNotebookFormulasVO2->currentIndex() + 1;
    if (pagina >= kPaginas)
        return;
    // Going from page 4 to page 5 disables forward. setCurrentIndex(pagina) gives the next page
    // because the index is 0-based.
    if (pagina == kPaginas - 1)
        pSpeedButtonAvancar->setEnabled(false);
    pNotebookFormulasVO2->setCurrentIndex(pagina);
    pSpeedButtonVoltar->setEnabled(true);
}

void TpFrmInfoFormulasVO2::pSpeedButtonVoltarClick()
{
    const int pagina = pNotebookFormulasVO2->currentIndex() + 1;
    if (pagina <= 1)
        return;
    // Going from page 2 to page 1 disables back. pagina - 2 turns the 1-based previous page into
    // its index.
    if (pagina == 2)
        pSpeedButtonVoltar->setEnabled(false);
    pNotebookFormulasVO2->setCurrentIndex(pagina - 2);
    pSpeedButtonAvancar->setEnabled(true);
}

void TpFrmInfoFormulasVO2::pEditFatorChange()
{
    FatoresAlterados = true;
}


void TpFrmInfoFormulasVO2::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
