#pragma once
// TpFrmResistencia: the muscular-resistance module form (push-ups and sit-ups in one minute),
// each classified in the norm of the person's sex and age. Created once at start-up; the main
// window has it classify the results whenever an evaluation is created or opened, so that the
// class texts and the classified cells' tags are current before anything is shown or printed.
#include "FrmNormaPorIdade.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TDBEdit;

namespace Ui {
class TpFrmResistencia;
}

class TpFrmResistencia : public TFrmNormaPorIdade
{
    Q_OBJECT
public:
    explicit TpFrmResistencia(QWidget* owner = nullptr);
    ~TpFrmResistencia() override;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button3; // "Co&mentários"
    TDBEdit* pDBEditRepApoio;
    TDBEdit* pDBEditRepAbdominal;
    QLabel* pLabelAvaliacaoApoio;
    QLabel* pLabelAvaliacaoAbdominal;
    QLabel* pLabelTabelaApoio;
    QLabel* pLabelTabelaAbdominal;
    QTableWidget* pGridApoio;
    QTableWidget* pGridAbdominal;

    // Tags of the classified push-up and sit-up cells ("9", column, row; -9 for none).
    int TagApoio = -9;
    int TagAbdominal = -9;

public Q_SLOTS:
    // Lays the grids out for the person's sex when it changed, and classifies both results of
    // the evaluation's row.
    void ClassificaResistencia();
    void FormCreate();
    void pDBEditRepApoioExit();
    void pDBEditRepAbdominalExit();
    void Button3Click();
    void IvTranslator1AfterTranslate();

protected:
    TTable* Tabela() const override;
    TDataSource* Fonte() const override;
    void ClassificaEdicao(TDBEdit* edicao) override;
    void changeEvent(QEvent* event) override;

private:
    void escreveTitulos(bool masculino);
    std::unique_ptr<Ui::TpFrmResistencia> ui;
};

extern TpFrmResistencia* pFrmResistencia;
