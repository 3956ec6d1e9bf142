/*
 * Edits the rich text of the current row of a phrase table in place, with the editor bound to that
 * row's Texto field. A TControleFormato keeps the style, alignment and font controls in step with
 * the caret. Each non-spontaneous show puts the table into edit mode, and Ok posts the row. Every
 * close goes through done, whose FormClose cancels an edit still open and sets m_fechado, so a
 * dialog destroyed without closing cancels the edit in its destructor instead.
 */
#include "FrmFraseLaudo20.h"
#include "ui_FrmFraseLaudo20.h"

#include "DataModuleKelvanu.h"
#include "FormatacaoRtf.h"
#include "GuardaDoLaudo.h"
#include "MessageService.h"
#include "frmLaudo20.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QScreen>

TpFrmFraseLaudo* pFrmFraseLaudo = nullptr;

TpFrmFraseLaudo::TpFrmFraseLaudo(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmFraseLaudo>())
{
    ui->setupUi(this);
    setFixedSize(size());
    if (pDataModule) {
        ui->pDBRichEditFrase->SetDataSource(pDataModule->pDataSourceFrases);
        ui->pDBRichEditFrase->SetDataField(QStringLiteral("Texto"));
    }
    ui->pDBRichEditFrase->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    QFont f = ui->pBotaoNegrito->font();
    f.setBold(true);
    ui->pBotaoNegrito->setFont(f);
    f = ui->pBotaoItalico->font();
    f.setItalic(true);
    ui->pBotaoItalico->setFont(f);
    f = ui->pBotaoSublinhado->font();
    f.setUnderline(true);
    ui->pBotaoSublinhado->setFont(f);
    // Only one alignment button can be down at a time; left is only what shows until Sincroniza
    // reads the real alignment when the dialog is shown.
    ui->pGrupoAlinhamento->setExclusive(true);
    ui->pBotaoEsquerda->setChecked(true);

    m_formato = new TControleFormato(ui->pDBRichEditFrase, ui->pComboBoxFonte, ui->pEditTamanhoFonte, ui->pUpDownTamanhoFonte, this);
    m_formato->Liga(TControleFormato::Negrito, ui->pBotaoNegrito);
    m_formato->Liga(TControleFormato::Italico, ui->pBotaoItalico);
    m_formato->Liga(TControleFormato::Sublinhado, ui->pBotaoSublinhado);
    m_formato->Liga(TControleFormato::Topicos, ui->pBotaoTopicos);
    m_formato->Liga(TControleFormato::Esquerda, ui->pBotaoEsquerda);
    m_formato->Liga(TControleFormato::Centro, ui->pBotaoCentro);
    m_formato->Liga(TControleFormato::Direita, ui->pBotaoDireita);

    connect(ui->pBotaoOk, &QPushButton::clicked, this, &TpFrmFraseLaudo::pBotaoOkClick);
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, &TpFrmFraseLaudo::reject);
    connect(ui->pBotaoFonte, &QToolButton::clicked, this, &TpFrmFraseLaudo::pBotaoFonteClick);
    QTextEdit* texto = ui->pDBRichEditFrase;
    // The cursor moving, the selection changing and the character format changing all resync the
    // controls, so they always show the format at the caret.
    connect(texto, &QTextEdit::cursorPositionChanged, this, &TpFrmFraseLaudo::pDBRichEditFraseSelectionChange);
    connect(texto, &QTextEdit::selectionChanged, this, &TpFrmFraseLaudo::pDBRichEditFraseSelectionChange);
    connect(texto, &QTextEdit::currentCharFormatChanged, this, &TpFrmFraseLaudo::pDBRichEditFraseSelectionChange);

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmFraseLaudo::~TpFrmFraseLaudo()
{
    // Freed without closing (its owner went first): the phrase keeps its stored text.
    if (!m_fechado) {
        // Any exception is swallowed, because a destructor must not throw.
        try {
            if (TTable* t = frases(); t && t->Active() && t->State() == TDataSetState::dsEdit)
                t->Cancel();
        } catch (const Exception&) {
        }
    }
}

TTable* TpFrmFraseLaudo::frases() const
{
    // The report form's phrase table is preferred, so the dialog edits the row that form is on;
    // otherwise the data module's table is used, or null when neither exists.
    if (pFrmLaudo && pFrmLaudo->pTableFrases)
        return pFrmLaudo->pTableFrases;
    return pDataModule ? pDataModule->pTableFrases : nullptr;
}

bool TpFrmFraseLaudo::guarda(int linha, const std::function<void()>& operacao)
{
    // Hands the table, this form's name and the caller's line to GuardaLaudo together with the
    // operation, and returns its result.
    return GuardaLaudo(frases(), QStringLiteral("FrmFraseLaudo20"), linha, operacao);
}

void TpFrmFraseLaudo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // the program's own show starts a new edit.
    if (!e->spontaneous())
        FormShow();
}

void TpFrmFraseLaudo::FormShow()
{
    m_fechado = false;
    pDBRichEditFraseSelectionChange();
    if (TTable* t = frases(); t && t->Active())
        guarda(__LINE__, [t] { t->Edit(); });
    ui->pDBRichEditFrase->setFocus(Qt::OtherFocusReason);
}

void TpFrmFraseLaudo::pBotaoOkClick()
{
    TTable* t = frases();
    // A row being inserted is posted too; the cancel in FormClose only touches a table still in
    // dsEdit.
    if (t && t->Active() && (t->State() == TDataSetState::dsEdit || t->State() == TDataSetState::dsInsert))
        guarda(__LINE__, [t] { t->Post(); });
    done(mrOk);
}

void TpFrmFraseLaudo::FormClose()
{
    m_fechado = true;
    TTable* t = frases();
    if (t && t->Active() && t->State() == TDataSetState::dsEdit)
        guarda(__LINE__, [t] { t->Cancel(); });
}

void TpFrmFraseLaudo::reject()
{
    done(mrCancel);
}

void TpFrmFraseLaudo::done(int r)
{
    // FormClose runs first, so m_fechado is set before the dialog closes; Ok, Cancel and Escape
    // all reach this through pBotaoOkClick or reject.
    FormClose();
    QDialog::done(r);
}

void TpFrmFraseLaudo::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the form's own title, so the current one is saved around it.
        const QString titulo = windowTitle();
        ui->retranslateUi(this);
        setWindowTitle(titulo); // the caller's, with the phrase's and the group's names
    }
    QDialog::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Formatting

void TpFrmFraseLaudo::pDBRichEditFraseSelectionChange()
{
    m_formato->Sincroniza();
}

void TpFrmFraseLaudo::pBotaoFonteClick()
{
    m_formato->EscolheFonte(this);
}
