#pragma once
// TpFrmComposicao: the body-composition module form. Created once at start-up and kept for the
// whole run; the main window shows it in its module loop, sets its formula filter and chart
// choice, redraws its charts and replays the ideal-weight exit when it opens a saved evaluation.
// Four pages: the measures of the formulas' parameters with the choice of formulas, the
// composition with its chart, the evolution over the last four evaluations, and the projection
// towards a target. The arithmetic is CalculoComposicao's, the charts' content the model
// Graficos(), which the report reads too.
#include "CalculoComposicao.h"
#include "GraficosComposicao.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QChartView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBGridZAV;
class TDBLookupComboBox;
class TDataSet;
class TMathParser;
class TRadioGroupBox;
class TTable;

namespace Ui {
class TpFrmComposicao;
}

class TpFrmComposicao : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmComposicao(QWidget* owner = nullptr);
    ~TpFrmComposicao() override;

    // Members that the main window, the data module and the report use.
    QCheckBox* pCheckBoxFiltraFormulas;      // checked: formula lists filtered for the person
    TRadioGroupBox* pRadioGroupTipoGrafico;  // 0 bars, 1 pie
    TDBEdit* pDBEditPesoIdeal;
    TDBLookupComboBox* pDBLookupComboBoxFormula;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoLaudo;
    TMathParser* pMathParserComposicao;

    // Set by the data module when a measure or a formula name changes; cleared at each show.
    bool MedidasAlteradas = false;
    bool FormulasAlteradas = false;
    // One of the six value boxes changed since the form was shown.
    bool ValoresAlterados = false;
    // The data module's AvaliacaoAlterada as it was when the form was shown.
    bool AvaliacaoAlteradaAoMostrar = false;
    // The projection was prepared at least once.
    bool ProjecaoPronta = false;

    // PesoIdeal = PesoMagro x FatorPesoIdeal.
    float FatorPesoIdeal = 0.0f;
    // The kind of the formula being evaluated (0 fat %, 1 bone, 2 residual).
    int TipoFormulaEmCalculo = 0;
    // The person's part of the formula filter, built at each show for the formula method.
    QString FiltroAvaliado;
    // Projection mode: 0 "Alterar % de Gordura", 1 "Alterar Peso Corporal"; kept in the
    // settings value "TipoCalculoPrescricao" of the section "Geral".
    int TipoCalculoPrescricao = 0;

    // The measures as they were when the form was shown, for Cancel: -1 for an empty measure.
    struct TCopiaDado
    {
        QString Nome;
        QString Codigo;
        float Medida[3] = {-1, -1, -1};
    };
    QList<TCopiaDado> CopiaDados;
    bool TemCopia = false;

    // The ideal-weight factors of the configuration, which sits above this form; the defaults
    // when unset.
    std::function<Composicao::TMultiplicadores()> LeMultiplicadores;

    // The content of the charts and of the evolution table, for the screen and the report.
    const Composicao::TGraficosComposicao& Graficos() const { return m_graficos; }

    // The ideal-weight factor for a stored ideal and lean weight: 0 when there is no lean
    // weight to divide by.
    static double CalculaFatorPesoIdeal(double pesoIdeal, double pesoMagro);
    // Takes FatorPesoIdeal from the current row of a composition dataset (fields PesoIdeal
    // and PesoMagro); leaves it unchanged when the dataset is closed, empty or lacks them.
    void AtualizaFatorPesoIdeal(const TDataSet* composicoes);

    // --- the calculation on the composition row ---
    // The whole calculation of the formula method; false (nothing written, messages shown)
    // when it fails.
    bool CalculaComposicao();
    void EscolheFatorPesoIdeal();
    void CalculaPesoIdeal();
    void CalculaAgua();

public Q_SLOTS:
    // Fills the composition and evolution charts from the open evaluation, and the table.
    void AtualizaGraficos();
    // Fills the evolution table from the evolution slots and the reference.
    void AtualizaEvolucao();

    // Exits of the value boxes; each acts only when its box was modified (typed into, or
    // marked with QLineEdit::setModified(true)) and clears the mark.
    void pDBEditPesoIdealExit(QObject* Sender = nullptr);
    void pDBEditPercentualDeGorduraExit(QObject* Sender = nullptr);
    void pDBEditTotalDeAguaExit(QObject* Sender = nullptr);
    void ChecaSeHouveAlteracaoManualNosValores(QObject* Sender = nullptr);

    // Projection.
    void pDBEditPesoCorporalAlvoExit(QObject* Sender = nullptr);
    void pDBEditPercGorduraAlvoExit(QObject* Sender = nullptr);
    void pEditDifPesoMagroExit(QObject* Sender = nullptr);
    void pRadioButtonPercGorduraClick();
    void pRadioButtonPesoCorporalClick();
    void AtualizaDiferencasProjecao();
    void AtualizaGraficoProjecao();
    void AjustaPesoIdealPeloAlvo();
    void AjustaAlvoPeloPesoIdeal();

    void pRadioGroupTipoGraficoClick();
    void pCheckBoxReferenciaClick(int slot);
    void pTabControlProtocolosChange();
    void pCheckBoxFiltraFormulasClick();
    void pDBLookupComboBoxFormulaClick();
    void pDBEditCodigoDaVariavelChange();
    void pBotaoAjudaClick();
    void pBotaoLaudoClick();

    void done(int r) override;
    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool FormClose(int resultado);
    void FormDestroy();
    // The page change away from the measures page; false keeps the user there.
    bool pPageControlComposicaoCorporalChanging();
    void pPageControlComposicaoCorporalChange();
    void paginaMudou(int pagina);
    void pTabSheetMedidasShow();
    void pTabSheetComposicaoCorporalShow();

    // The composition row and the projection row read into and written from the calculation.
    Composicao::TComposicao leComposicao() const;
    bool gravaComposicao(const Composicao::TComposicao& antes, const Composicao::TComposicao& depois);
    Composicao::TAlvo leAlvo() const;
    bool gravaAlvo(const Composicao::TAlvo& antes, const Composicao::TAlvo& depois);
    Composicao::TMedias leMedias() const;
    Composicao::TFormulas leFormulas() const;
    void mostra(const Composicao::TMensagens& mensagens);
    bool formulaMetodo() const;
    bool quatroPartes() const;
    bool imperial() const;

    void filtraFormulas(int tipo);
    void escolheFormulasPadrao();
    void ligaFormula(int tipo);
    void copiaDados();
    bool restauraDados();
    bool limpaResultados();
    bool todasAsMediasPresentes();
    void ajustaPaginas();
    void ajustaUnidades();
    void desenhaComposicao();
    void desenhaEvolucao();
    void desenhaProjecao();
    void preparaProjecao();
    void mostraDiferencas();
    void leTipoCalculoPrescricao();
    void gravaTipoCalculoPrescricao();
    void trocaSeparador(QObject* caixa, QKeyEvent* e, bool permiteMenos);
    void filtraTeclaDaGrade(QObject* editor, QKeyEvent* e, bool* consumida);
    void lembraFormulas();
    template<typename F> bool guarda(TDataSet* tabela, int linha, F&& operacao);

    std::unique_ptr<Ui::TpFrmComposicao> ui;
    Composicao::TGraficosComposicao m_graficos;
    QList<QCheckBox*> m_referencias;
    QList<QLineEdit*> m_valores; // the six value boxes
    int m_paginaAtual = -1;
    bool m_trocandoPagina = false;
    bool m_marcandoReferencia = false;
    bool m_mostrado = false;
    bool m_metodoFormulas = false;
    bool m_recalcularAoMostrar = false;
    QHash<QString, QString> m_formulasEscolhidas; // the three names as the form last saw them
};

extern TpFrmComposicao* pFrmComposicao;
