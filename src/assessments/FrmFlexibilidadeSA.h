#pragma once
// TpFrmFlexSA: the sit-and-reach module form. The maximal reach is classified in the norm of
// the person's sex and age; both sexes' norms are shown side by side, the other sex's greyed.
// Created once at start-up; the main window has it classify the stored reach whenever an
// evaluation is created or opened.
#include "FrmNormaPorIdade.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TDBEdit;

namespace Ui {
class TpFrmFlexSA;
}

class TpFrmFlexSA : public TFrmNormaPorIdade
{
    Q_OBJECT
public:
    explicit TpFrmFlexSA(QWidget* owner = nullptr);
    ~TpFrmFlexSA() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button3; // "Co&mentários"
    TDBEdit* pDBEditAlcanceMax;
    QLabel* pLabelAvFlexibilidade;
    QLabel* pLabelTabFlexHomens;
    QLabel* pLabelTabFlexMulheres;
    QTableWidget* pGridFlexHomens;
    QTableWidget* pGridFlexMulheres;

    // The grid of the person's sex, the one classified.
    QTableWidget* GridAtual = nullptr;
    // Tag of its classified cell ("9", column, row; -9 for none).
    int TagAlcance = -9;

public Q_SLOTS:
    // Marks the grid of the person's sex when it changed, and classifies the stored reach.
    void ClassificaFlexibilidade();
    void FormCreate();
    void pDBEditAlcanceMaxExit();
    void Button3Click();
    void IvTranslator1AfterTranslate();

protected:
    TTable* Tabela() const override;
    TDataSource* Fonte() const override;
    void ClassificaEdicao(TDBEdit* edicao) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::TpFrmFlexSA> ui;
};

extern TpFrmFlexSA* pFrmFlexSA;
