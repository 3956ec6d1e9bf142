#pragma once
// TpFrmPerimetria: the perimetry module form. Three measures of each circumference with their
// mean, the measuring picture of the current one, and the evolution bar chart of the chosen
// circumferences over the open evaluation and up to three earlier ones of the person. Created
// once at start-up; the main window empties its evolution chart when an evaluation is closed,
// and the report fills it through AtualizaGraficoEvolucao.
#include "CopiaDasLinhas.h"
#include "EvolucaoPerimetria.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QChartView;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBGridZAV;
class TDBImage;

namespace Ui {
class TpFrmPerimetria;
}

class TpFrmPerimetria : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmPerimetria(QWidget* owner = nullptr);
    ~TpFrmPerimetria() override;

    static constexpr int kSeries = TEvolucaoPerimetria::kSeries;

    QChartView* pChartEvolucaoPerimetria; // its chart() holds the evolution bars
    QTabWidget* pPageControlPerimetros;
    QWidget* pTabSheetMedidas;
    QWidget* pTabSheetEvolucao;
    TDBGridZAV* pDBGridZAVPerimetros;
    TDBEdit* pDBEditCodigoDaVariavel;
    TDBImage* pDBJPEGImage;
    std::array<QCheckBox*, kSeries> pCBPerimetro; // pCBPerimetro1 to pCBPerimetro20
    QCheckBox* pCheckBoxSelecaoPerimetros;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* Button1; // "Co&mentários"

    // Set by the data module on every change of a perimeter measure; cleared when shown.
    bool MedidasAlteradas = false;
    bool AvaliacaoAlteradaAoMostrar = false;
    TCopiaDasLinhas CopiaPerimetros; // the rows as they were when the form was shown
    std::array<bool, kSeries> SelecaoGrafico{}; // the series chosen for the chart
    QList<int> SeriesSelecionadas;              // the chosen series, in the order chosen
    bool bSelecaoAlterada = false;

    // The chart's model: the open evaluation and the earlier ones, as last filled.
    const TEvolucaoPerimetria& Evolucao() const { return m_evolucao; }
    // Fills the model and the chart from the open evaluation; clears PerimetrosAlterados.
    void AtualizaGraficoEvolucao();
    // Empties the model and the chart (no evaluation open).
    void LimpaGraficoEvolucao();
    // Shows the chosen series side by side around each place, the others hidden.
    void OrganizarBarras();
    bool SerieAtiva(int Serie) const { return m_ativa[size_t(Serie)]; }
    int DeslocamentoDaSerie(int Serie) const { return m_deslocamento[size_t(Serie)]; }

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery(int resultado);
    void pPageControlPerimetrosChanging(int novaPagina);
    void pDBGridZAVPerimetrosKeyPress(QObject* sender, QChar& Key);
    void pDBEditCodigoDaVariavelChange();
    void pCBPerimetro1Click(QCheckBox* caixa);
    void pCheckBoxSelecaoPerimetrosClick();
    void Button1Click();
    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void changeEvent(QEvent* event) override;

private:
    bool guarda(int linha, const std::function<void()>& operacao);
    void desenhaGrafico();
    void leSelecao();
    void gravaSelecao();

    std::unique_ptr<Ui::TpFrmPerimetria> ui;
    TEvolucaoPerimetria m_evolucao;
    std::array<bool, kSeries> m_ativa{};
    std::array<int, kSeries> m_deslocamento{};
    int m_pagina = 0;
    bool m_clicando = false;
};

extern TpFrmPerimetria* pFrmPerimetria;

// The settings of the chart's choice of series: section "Perimetria" of the program's key.
inline constexpr const char* kSecaoPerimetria = "Perimetria";
