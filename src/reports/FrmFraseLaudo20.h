#pragma once
// The phrase editor: the rich text of one phrase of the comments editor's library, the current
// row of the phrase table, edited in place. Ok posts it; every other way out leaves the stored
// phrase as it was.
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TpFrmFraseLaudo;
}
class QActionGroup;
class TControleFormato;
class TTable;

class TpFrmFraseLaudo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmFraseLaudo(QWidget* owner = nullptr);
    ~TpFrmFraseLaudo() override;

    void reject() override;
    void done(int r) override;

public Q_SLOTS:
    void pBotaoOkClick();
    void pBotaoFonteClick();
    void pDBRichEditFraseSelectionChange();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormShow();
    void FormClose();
    TTable* frases() const;
    bool guarda(int linha, const std::function<void()>& operacao);

    std::unique_ptr<Ui::TpFrmFraseLaudo> ui;
    TControleFormato* m_formato = nullptr;
    bool m_fechado = false;
};

extern TpFrmFraseLaudo* pFrmFraseLaudo;
