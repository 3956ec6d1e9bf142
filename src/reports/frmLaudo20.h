#pragma once
// The comments editor of the open evaluation. It closes with 1 (Ok), 2 (Sair, Esc, the close
// box) or mrVoltar (100, back to the module that opened it). While it is shown, the phrases it
// creates belong to the super-group "Laudo".
#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmLaudo;
}
class TTable;

class TpFrmLaudo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmLaudo(QWidget* owner = nullptr);
    ~TpFrmLaudo() override;

    // Taken from the data module at creation.
    TTable* pTableFrases = nullptr;
    TTable* pTableAvaliados = nullptr;
    TTable* pTableComposicoes = nullptr;

    // Posts the comments and marks the evaluation as changed.
    void SalvaLaudo();

    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormShow();
    void restauraFrases();

    std::unique_ptr<Ui::TpFrmLaudo> ui;
    // The phrase table as it was before the form took it over.
    bool m_frasesTomadas = false;
    QString m_filtroAnterior;
    bool m_filtradoAnterior = false;
    int m_tagAnterior = 0;
};

extern TpFrmLaudo* pFrmLaudo;
