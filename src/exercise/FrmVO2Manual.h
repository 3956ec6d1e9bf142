#pragma once
// TpFrmVO2Manual: the indirect exercise test of the open evaluation, entered stage by stage after
// a test run on a treadmill or a cycle ergometer without the devices (or recorded as a field or
// bench test). It estimates the VO2 of each stage, the maximal and threshold results, the energy
// per stage and the training zones, writing them to the evaluation's rows. The stages are edited
// in a working table held in memory; they reach the stored stages only when the form closes
// keeping its changes. The arithmetic is CalculosVO2's.
#include "CalculosVO2.h"
#include "DataSet.h"
#include "Exceptions.h"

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
    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Closing: false keeps the form open (a pending zone edit or the write was refused).
    bool FormCloseQuery(int resultado);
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
    void mostraGrade();
    void ajustaTituloVelocidade();
    void preencheClasses();
    void avisaSemPeso();
    TDBGridZAV* gradeAtual() const;
    void celulaClicada(TDBGridZAV* grade, int coluna);
    void erroDoBanco(const Exception& e, QObject* tabela, int linha);

    std::unique_ptr<Ui::TpFrmVO2Manual> ui;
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

