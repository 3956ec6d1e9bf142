/*
 * Asks for the language on the first run, confirming on every close, and reads or stores the
 * answer in the settings store. LeIdiomaDaExecucao shows the form only when the first-run flag is
 * true or the flag or language cannot be read. It then clears the flag and writes the language
 * under Geral. IdiomaGravado only reads that value. Both turn any stored value other than 1 into
 * 0.
 */
#include "FrmPrimeiraExecucao.h"
#include "ui_FrmPrimeiraExecucao.h"

#include "MessageService.h"
#include "Registry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

TpFrmPrimeiraExecucao* pFrmPrimeiraExecucao = nullptr;

TpFrmPrimeiraExecucao::TpFrmPrimeiraExecucao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmPrimeiraExecucao>())
{
    ui->setupUi(this);
    setFixedSize(343, 211);
    ui->Memo1->viewport()->installEventFilter(this);
    connect(ui->pBotaoOk, &QPushButton::clicked, this, [this] { done(1); });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

TpFrmPrimeiraExecucao::~TpFrmPrimeiraExecucao() = default;

QRadioButton* TpFrmPrimeiraExecucao::pRadioButtonPortugues() const
{
    return ui->pRadioButtonPortugues;
}

QRadioButton* TpFrmPrimeiraExecucao::pRadioButtonIngles() const
{
    return ui->pRadioButtonIngles;
}

int TpFrmPrimeiraExecucao::Idioma() const
{
    // Any state other than Portuguese being checked gives 1.
    return ui->pRadioButtonPortugues->isChecked() ? 0 : 1;
}

bool TpFrmPrimeiraExecucao::FormCloseQuery()
{
    // The dictionary is not loaded yet: the question, and its buttons, are in the language being
    // chosen.
    const bool portugues = ui->pRadioButtonPortugues->isChecked();
    const QString pergunta = portugues ? QStringLiteral("O idioma padrão será o Português! Confirma?")
                                       : QStringLiteral("English will be the default language! Is that correct?");
    const QStringList botoes = portugues ? QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}
                                         : QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")};
    // Only a Yes answer confirms; any other answer keeps the form open.
    return MessageService::Show(pergunta, QStringLiteral("iNUSK Kelvano"), MB_YESNO | MB_ICONQUESTION, this, botoes) == mrYes;
}

void TpFrmPrimeiraExecucao::done(int r)
{
    // Every way of closing asks; the choice counts either way.
    if (!FormCloseQuery())
        return;
    // A reject through Esc arrives as 0 and reaches the caller as 2; other results pass through
    // unchanged.
    QDialog::done(r == 0 ? 2 : r);
}

void TpFrmPrimeiraExecucao::closeEvent(QCloseEvent* e)
{
    // The close box does not go through done, so it asks here. It then closes through
    // QDialog::done with 2, so the question is not asked a second time.
    if (FormCloseQuery()) {
        e->accept();
        QDialog::done(2);
    } else {
        e->ignore();
    }
}

bool TpFrmPrimeiraExecucao::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the text moves the focus to the button: the text is never typed into.
    if (watched == ui->Memo1->viewport() && event->type() == QEvent::MouseButtonPress)
        ui->pBotaoOk->setFocus();
    return QDialog::eventFilter(watched, event);
}

int LeIdiomaDaExecucao(const QString& rootKey)
{
    int idioma = 0;
    TRegistry reg(rootKey);
    // With true the key may be created. When even that fails, Portuguese is returned and no form
    // is shown.
    if (!reg.OpenKey(QString(), true))
        return 0; // a store that cannot be opened: Portuguese, without a question
    bool primeira = false;
    try {
        // A true flag is turned into an exception so that it and every failed read take the same
        // first-run path in the catch.
        if (reg.ReadBool(QStringLiteral("PrimeiraExecucao")))
            throw ERegistryException(QString());
        reg.CloseKey();
        if (reg.OpenKey(QStringLiteral("Geral"), true))
            idioma = reg.ReadInteger(QStringLiteral("Idioma"));
    } catch (const Exception&) {
        primeira = true;
    }
    if (!primeira)
        return idioma == 1 ? 1 : 0;

    pFrmPrimeiraExecucao = new TpFrmPrimeiraExecucao();
    MessageService::Exec(pFrmPrimeiraExecucao);
    idioma = pFrmPrimeiraExecucao->Idioma();
    // The global pointer is cleared right after the answer is read, so it is non-null only while
    // the question is up.
    delete pFrmPrimeiraExecucao;
    pFrmPrimeiraExecucao = nullptr;
    reg.CloseKey();
    try {
        // The flag is written only when the root key opens without being created; the language is
        // written either way.
        if (reg.OpenKey(QString(), false))
            reg.WriteBool(QStringLiteral("PrimeiraExecucao"), false);
        if (reg.OpenKey(QStringLiteral("Geral"), true))
            reg.WriteInteger(QStringLiteral("Idioma"), idioma);
        reg.CloseKey();
    } catch (const ERegistryException&) {
        // An unwritable store asks again next time; this run goes on in the chosen language.
    }
    return idioma;
}

int IdiomaGravado(const QString& rootKey)
{
    try {
        TRegistry reg(rootKey);
        // Opening with false creates nothing, so a missing Geral section falls through to 0.
        if (reg.OpenKey(QStringLiteral("Geral"), false))
            return reg.ReadInteger(QStringLiteral("Idioma")) == 1 ? 1 : 0;
    } catch (const Exception&) {
        // None stored yet, or unreadable: Portuguese.
    }
    return 0;
}
