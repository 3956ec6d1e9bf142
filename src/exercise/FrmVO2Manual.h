#pragma once
// TpFrmVO2Manual: the indirect exercise test of the open evaluation, entered stage by stage after
// a test run on a treadmill or a cycle ergometer without the devices (or recorded as a field or
// bench test). It estimates the VO2 of each stage, the maximal and threshold results, the energy
// per stage and the training zones, writing them to the evaluation's rows. The stages are edited
// in a working table held in memory; they reach the stored stages only when the form closes
// keeping its changes. The arithmetic is CalculosVO2's.
#include "CalculosVO2.h"
#include "ChamadaPeriodizacao.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "ExportacaoVO2.h"
#include "GraficosVO2.h"
#include "TBeep.h"
#include "TemporizadorPeriodico.h"

#include <QColor>
#include <QDialog>
#include <QVector>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class TDataSource;
class TDBGridZAV;
class TField;
class TpFrmAptCardio;
class TTabelaEstagios;
class TdvlGraph;
class QKeyEvent;
class QPainter;
class QStyleOptionViewItem;

namespace Ui {
class TpFrmVO2Manual;
}

// What the form reads of the user's settings (the main program fills it from its configuration).
struct TAjustesTesteManual
{
    int TipoErgometro = 0;              // 0 treadmill, 1 cycle ergometer
    int NumProtocoloAtivoEsteira = 0;
    int NumProtocoloAtivoBicicleta = 0;
    int TipoClassAptCardio = 3;         // 0 Cooper, 1 AHA, 2 anaerobic threshold, 3 FitnessScore
    int FormaDetZonaTrein = 2;          // 0 max HR, 1 chronotropic reserve, 2 threshold HR
    double CalVE = 1.0;                 // ventilation correction factor
    int UnidadeDePotencia = 0;          // 0 watts, 1 watts per kilogram
};

class TpFrmVO2Manual : public QDialog
{
    Q_OBJECT
public:
    TpFrmVO2Manual(QWidget* owner, const TAjustesTesteManual& ajustes);
    ~TpFrmVO2Manual() override;

    // Stage arrays, by stage index (NumeroEstagio - 1); -1 when not entered.
    QVector<float> Tempos;
    QVector<int> FCs;
    QVector<float> Potencias;
    QVector<int> VEs;
    int NumEstagios = 0;
    // Rows of the working table that carry the codes 1, 2 and 4.
    std::optional<TBookmark> MarcaUltimo, MarcaLimiar, MarcaRecuperacao;
    int NumUltimoEstagio = -1;
    int IndiceLimiar = -1;
    int FCPico = 0;
    double VO2Pico = 0;
    int FCLimiarEstagio = 0;
    double VO2LimiarEstagio = 0;
    int FCRecuperacao = 0;
    int FormulaAtual = 0;
    int Sexo = 0;
    int Condicionamento = 0;
    int Idade = 0;
    double Peso = 0;
    int FCMaxPrevista = 0;
    double FatorVE = 1.0;
    bool EstagiosAlterados = false;
    bool AvaliacaoAlteradaAoMostrar = false;
    int CodigoFitnessScore = 0;
    bool FitnessScoreClassificado = false;
    QString DataExchangePath;

    // The working stage table (in memory) and its data source.
    TTabelaEstagios* TabelaEstagios() const { return m_estagios; }

    // The periodization program: the exchange folder, the program and its folder (read from the
    // settings when the form is made).
    TAjustesPeriodizacao AjustesPeriodizacao;
    // What makes the bench test's timers, the wait for the periodization program and the
    // metronome's sound output (tests give their own before the form is shown).
    TFabricaDeTemporizadores FabricaDeTemporizadores = FabricaDeTemporizadoresQt();
    std::function<std::unique_ptr<TSaidaDeSom>()> FabricaDeSom = [] { return SaidaDeSomDoSistema(); };

    // Column widths designed for 96 dots per inch, scaled to the screen's (done when the form is
    // made).
    void AjustarColunasAoDpi(int dpi);
    // How a stage grid draws a cell of a row with the code: background, font, and the circle of
    // the "Sel." cell. Nothing set for an ordinary row (the default drawing; its "Sel." cell blank).
    struct TEstiloCelula
    {
        bool Proprio = false; // drawn here rather than by default
        QColor Fundo, Fonte;
        bool Negrito = false;
        bool Circulo = false;
        QColor Preenchimento, Contorno;
        bool EmBranco = false; // the "Sel." cell of an ordinary row: nothing but the background
    };
    static TEstiloCelula EstiloDaCelula(int codigo, bool colunaSel, bool selecionada, const QColor& destaque);
    // What the graphs are drawn from.
    vo2::TDadosEstagios DadosDosGraficos() const;
    // The summary that goes to the periodization program, from the page's boxes and the rows.
    vo2::TResumoExportacao ResumoDaExportacao() const;
    bool Arrastando() const { return m_arrastando; }

    // --- stages ---
    void CarregarEstagiosProtocolo();
    void CarregarEstagiosGravados();
    void CarregarVetores();
    // Writes the working stages over the exam's stored stages; false after a reported failure.
    void SalvarEstagios();
    bool LimparEstagios();
    void MarcarEstagio();
    // --- results (stage row must be current where noted) ---
    void CalcularVO2Estagio(int codigo, int i); // current row is stage i
    void CalcularResultados(bool reposicionar);
    void AtualizarResultadosLimiar();
    void AtualizarRotulosAptidao();
    std::optional<double> CalcularVO2Teste(int tipo);
    double CalcularVO2Previsto();
    void ClassificarFitnessScore();
    // --- zones ---
    void CalcularFCZona(TField* campo);
    void RecalcularZonas();
    void CriarZonasPadrao();
    void PrepararZonas();
    // --- field and bench tests ---
    void CalcularTesteCampo();
    bool BancoEmAndamento() const;
    // --- graphs ---
    void DesenharGraficos();
    // --- export ---
    bool GravarResultado(TErroDeArquivo* erro = nullptr);
    void ChamarPeriodizacao();
    void RespostaPeriodizacao(int wParam);

public Q_SLOTS:
    void FormShow();
    void FormActivate();
    void pPageControlTEManualChange(int indice);
    void pComboBoxErgometroChange(int indice);
    void pBotaoLaudoClick();
    void pDBComboBoxAptCardioDblClick();
    void pRadioFCMaximaClick();
    void Button4Click();
    void Button7Click();
    void Button3Click();
    void Button6Click();
    void pComboBoxTipoTesteChange(int indice);
    void Button5Click();
    void pBotaoPararClick();
    void pCheckBoxSomMetronomoClick();
    void BtExportarClick();
    void Shape5MouseDown();
    void Shape3MouseDown();
    void Shape6MouseDown();
    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Closing: false keeps the form open (a pending zone edit or the write was refused).
    bool FormCloseQuery(int resultado);
    // Before a page change: a pending zone edit is posted; false keeps the zones page.
    bool pPageControlTEManualChanging();
    bool postaZona();
    void FormClose(int resultado);
    bool GravarAlteracoes();

    // Field events of the working table.
    void TempoValidate(TField* f);
    void TempoChange(TField* f);
    void FCChange(TField* f);
    void VelocidadeChange(TField* f);
    void VESetText(TField* f, const QString& texto);
    void VEChange(TField* f);
    void UltimoEstagioChange(TField* f);
    void EstagiosAfterInsert(TDataSet* ds);
    void EstagiosBeforeDelete(TDataSet* ds);
    void EstagiosAfterDelete(TDataSet* ds);
    void LigaEventosEstagios(bool ligar);
    void LigaEventosResultado(bool ligar);
    void NomeProtocoloValidate(TField* f);
    void NomeProtocoloChange(TField* f);

    // Helpers.
    int indiceDaLinha() const; // NumeroEstagio - 1 of the current working row
    void garanteArrays(int k);
    void editaEstagio();
    void editaResultado();
    void alterou();
    bool esteira() const;
    bool emMph() const;
    vo2::TEstagio estagioAtual(int i) const;
    vo2::TPessoa pessoa() const;
    void recalculaResultadosNaLinha(bool reposicionar);
    // Whether the shown result row or working stages hold values other than the stored ones.
    bool resultadoDifereDoGravado() const;
    bool estagiosDiferemDosGravados() const;
    // The bound of a zone percentage by the result row's method; none without the method's base.
    std::optional<int> fcDaZona(int percentual) const;
    // The maximal VO2 of a test type, with the predicted value and the FAI, into the result row.
    std::optional<double> gravaVO2Maximo(int tipo);
    void mostraGrade();
    void ajustaTituloVelocidade();
    void preencheClasses();
    void avisaSemPeso();
    TDBGridZAV* gradeAtual() const;
    void celulaClicada(TDBGridZAV* grade, int coluna);
    // Stage grids.
    void pDBGridProtocoloEsteiraColEnter(TDBGridZAV* grade);
    void pDBGridProtocoloEsteiraColExit();
    void pDBGridProtocoloEsteiraDrawColumnCell(TDBGridZAV* grade, int linha, int coluna, QStyleOptionViewItem& opcao);
    bool pDBGridZonasTreinKeyDown(QKeyEvent* k);
    void TempoPrimeiro(TField* f); // heart rate, speed, grade or load refused without the stage's time
    // Bench test.
    void TickCronometro();
    void TickMetronomo();
    void pararBanco();
    void ligaEntradasCampo(bool ligar);
    void rotuloVO2();
    // Graphs.
    void desenhaGrafico(TdvlGraph* g, vo2::TGraficoEstagios tipo);
    void linhaDoArrasto(int indice);
    void pGraficoVETempoMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y);
    void pGraficoVETempoMouseMove(Qt::KeyboardModifiers m, int x, int y);
    void pGraficoVETempoMouseUp();
    void pGraficoPaint(TdvlGraph* g);
    QList<TdvlGraph*> graficos() const;
    void dispoeGraficos();
    // Export.
    void PrepararGradeResultados();
    void PreencherExportacao();
    void erroDoBanco(const Exception& e, QObject* tabela, int linha);

    std::unique_ptr<Ui::TpFrmVO2Manual> ui;
    // Bench test: the countdown and the metronome run while their timers are active.
    std::unique_ptr<TTemporizadorPeriodico> m_cronometro, m_metronomo;
    std::unique_ptr<TBeep> m_beep;
    int m_intervaloMetronomo = 0;
    QString m_proximoTexto;
    bool m_calculando = true; // the countdown's next tick works out the next second
    QColor m_corLampada = Qt::yellow;
    bool m_validandoTempo = true; // off while the protocol's stages are laid down
    // Graphs: the drag of the threshold line.
    bool m_arrastando = false;
    int m_indiceInicioArrasto = -1;
    bool m_redesenhar = true;
    // Export.
    std::unique_ptr<TChamadaPeriodizacao> m_chamada;
    QWidget* m_paginaAnterior = nullptr;
    TAjustesTesteManual m_ajustes;
    TTabelaEstagios* m_estagios = nullptr;
    TDataSource* m_fonteEstagios = nullptr;
    QVector<vo2::TLinhaCalorias> m_calorias;
    QVector<vo2::TLinhaFitnessScore> m_fitnessScore;
    bool m_mostrando = false;        // shown: its events attached, its rows in edit
    bool m_emFormShow = false;       // the showing's steps run
    QString m_nomeProtocolo;         // the protocol whose stages were loaded
    bool m_carregando = false;       // stages copied without their events
    bool m_vo2PrevistoCalculado = false;
    bool m_avisouSemPeso = false;
    bool m_guardaZona[2] = {false, false};
    bool m_fechado = false;
    // Handlers the form replaces while shown, given back when it closes.
    TField* m_fcRepouso = nullptr;
    std::function<void(TField*)> m_fcRepousoOriginal;
};

