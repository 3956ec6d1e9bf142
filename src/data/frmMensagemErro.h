#pragma once
// The window of a database error report: the report itself, printing it, and the buttons that
// start the repair and backup programs. The report is also kept in the per-user log.
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TpFrmMensagemErro;
}
class QPlainTextEdit;
class QPushButton;

class TpFrmMensagemErro : public QDialog
{
    Q_OBJECT
public:
    // Starts a sibling program (reparo, backup) from the programs' folder; a clear message when it can't.
    static bool IniciaPrograma(const QString& nome, QWidget* pai);
    explicit TpFrmMensagemErro(QWidget* parent = nullptr);
    ~TpFrmMensagemErro() override;

    QPlainTextEdit* pMemoMensagem() const;
    QPushButton* pBotaoSair() const;
    QPushButton* Button1() const;
    QPushButton* pBotaoImprimir() const;

    // The memo's lines (none when it is empty) and adding lines at its end.
    QStringList Linhas() const;
    void AdicionaLinhas(const QStringList& linhas);

    // Prints the memo, every line of it, on as many pages as it takes. False when the printer
    // could not be started.
    bool Imprime() const; // on the program's printer (Printer())

    // The log of every report: KELVANO.LOG in the per-user data folder.
    static QString CaminhoDoLog();
    // Appends one entry, a line with the date and time followed by the given lines, in one write
    // so that entries of several processes never interleave. The folder is created readable by
    // its owner only. False (and the reason in erro) when the log cannot be written.
    static bool GravaLog(const QStringList& linhas, QString* erro = nullptr);

    // The folder the repair and backup programs are started from; empty means the program's
    // own folder. Tests point it elsewhere.
    static void SetPastaDosProgramas(const QString& pasta);
    static QString PastaDosProgramas();

public Q_SLOTS:
    void pBotaoSairClick();
    void Button1Click();
    void pBotaoImprimirClick();

    void reject() override; // the close box and Esc: Cancel, as the two program buttons

protected:
    void changeEvent(QEvent* event) override;

private:
    void Traduzir();


    std::unique_ptr<Ui::TpFrmMensagemErro> ui;
};

// The window while a report is shown, else nullptr.
extern TpFrmMensagemErro* pFrmMensagemErro;
