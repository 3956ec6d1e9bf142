#pragma once
// TpFrmTEOnline: the live exercise test of the open evaluation. It follows the chosen protocol
// stage by stage on a one-second clock, drives the treadmill, reads ventilation from the
// flowmeter and the heart rate from the flowmeter or the serial receiver, estimates the VO2
// every second through the shared formulas, stores one sample row per capture interval and
// ends with a two-minute recovery. The main window creates it, frees it at once when Pronto is
// clear after construction, and otherwise shows it modally over a black backdrop. A test that
// could not be opened (the database refused it) closes with mrAbort.
//
// Nothing here waits for a device on the window's thread while the clock runs: the treadmill's
// commands queue in its driver, the flowmeter's values arrive by queued calls, and the clock
// hands over every second it counted, late ones included, in order (TCronometroTeste).
#include "AmostrasOnLine.h"
#include "Espera.h"

#include <QDialog>
#include <QPair>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TCronometroTeste;
class TDataSet;
class TdvlGraph;
class TDVLFlowmeter;
class TMostradorFC;
class TWoodway;
class TZentrilo;
class Exception;

namespace Ui {
class TpFrmTEOnline;
}

class TpFrmTEOnline : public QDialog
{
    Q_OBJECT
public:
    // Also creates the online settings form (pFrmConfigOnLine) as a child of this form, reads
    // the settings, loads the frame picture and initialises the devices.
    explicit TpFrmTEOnline(QWidget* owner = nullptr);
    ~TpFrmTEOnline() override;

    // Test hooks, run on each device right after it is created (a fake transport, a manual
    // clock, a manual timer), and the picture chooser of "Trocar Pele...".
    static std::function<void(TDVLFlowmeter*)> AoCriarAeroval;
    static std::function<void(TZentrilo*)> AoCriarZentrilo;
    static std::function<void(TWoodway*)> AoCriarEsteira;
    static std::function<QString(QWidget* pai, const QString& inicial, const QString& filtro)> EscolheImagem;
    // The highlighted notice of the program (its own form); unset: a message box.
    static std::function<void(QWidget* pai, const QString& texto, const QString& titulo)> MensagemDestacada;

    // The form was created completely and may be shown.
    bool Pronto = false;

    QToolButton* pSpeedButtonIniciarCrono;
    QToolButton* pSpeedButtonZerarCrono;
    QToolButton* pSpeedButtonRegistroPA;
    QToolButton* pSpeedButtonConfiguracao;
    QToolButton* PSpeedButtonRecuperacao;
    QToolButton* pSpeedButtonFim;

    // The devices and the clock.
    TDVLFlowmeter* pAeroval = nullptr;
    TZentrilo* pZentrilo = nullptr;
    TCronometroTeste* pTimerCronometro = nullptr;
    TMostradorFC* Mostrador = nullptr;
    TWoodway* Esteira() const { return FEsteira.get(); }

    // The samples and graphs.
    online::TAmostrasOnLine Amostras;

    // Test state.
    QString Cronometro = QStringLiteral("00:00");
    int Ticks = 0;
    int FimEstagio = 0;      // seconds
    int FimPisca = 0;        // tick
    int EstagioAtual = 0;    // index into the protocol's stages
    double VelocidadeEstagio = 0;
    double ElevacaoEstagio = 0;
    double Potencia = 0;
    double VO2 = 0;
    bool ProtocoloEsteira = true;
    bool ProtocoloMph = false;
    bool Recuperacao = false;
    bool SuporteDasMaos = false;
    double VelocidadeRecuperacao = 0;
    double InclinacaoRecuperacao = 0;
    int CargaRecuperacao = 0;
    int FCRecuperacao = 0;
    QString TempoRecuperacao;
    QString DuracaoExercicio; // the clock when recovery began
    int UltimoNumeroEstagio = 0;
    int NumeroExame = 0;
    // The person.
    QString Nome;
    int Idade = 0;
    int Sexo = 0;
    int Condicionamento = 0;
    double Peso = 0;
    int FCMax = 0;
    int FCSubMax = 0;
    // The protocol.
    QString NomeProtocolo, ErgometroProtocolo, TipoProtocolo, TipoVelProtocolo;
    int FormulaVO2 = 0;
    struct TEstagioProtocolo
    {
        int Fim = 0; // seconds
        double Velocidade = 0;
        double Elevacao = 0;
    };
    QVector<TEstagioProtocolo> Estagios;

    // Test hook: the steady clock of the test clock and of the device watch.
    void AjustarRelogio(TRelogio relogio);

    // What the device watch shows; empty while every device answers.
    QString AvisoDispositivos() const;

    // Handlers and steps of the test. FormShow opens the test (the result row cleared, the earlier
    // samples deleted, the protocol chosen); a database failure is told and raises EAbort, and the
    // form then closes.
    void FormShow();
    void FormActivate();
    void CarregarProtocolo();
    void AvancarEstagio();
    void ReiniciarTeste(bool limparFC);
    void ConectarEsteira();
    void InicializarDispositivos();
    // The frame picture; false when it could not be loaded.
    bool CarregarMoldura(const QString& caminho);
    void ProcessarPonto();
    void GravarPonto(bool recuperacao);
    void RedesenhaGraficos();
    void TrocarGrafico(TdvlGraph* clicado);
    double CalcularVO2(double minutos) const;
    // The watch over the devices: the warning label, and the treadmill's box when it stopped
    // answering while the clock is stopped.
    void VerificarDispositivos();

public Q_SLOTS:
    void pSpeedButtonIniciarCronoClick();
    void pSpeedButtonZerarCronoClick();
    void pSpeedButtonRegistroPAClick();
    void pSpeedButtonConfiguracaoClick();
    void PSpeedButtonRecuperacaoClick();
    void pSpeedButtonFimClick();
    void pComboBoxErgometroChange(int indice);
    void pDBLookupProtocolosCloseUp(int indice);
    void pDBLookupComboBoxSensorChange(int indice);
    void pEditPotenciaChange(const QString& texto);
    void pEditPotenciaExit();
    void ImgNoClick();
    void pMenuItemTrocarPeleClick();
    // One second of the clock.
    void pTimerCronometroTimer();
    // On the window's thread: a capture of the flowmeter, and one raw flow sample.
    void pAerovalNewFlow(float fFlow);
    void pAerovalDataReceived(int sSample);
    void reject() override;
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct TSlot
    {
        TdvlGraph* Grafico = nullptr;
        QLabel* RotuloY = nullptr;
        QLabel* RotuloX = nullptr;
    };
    // Closing: the devices are released once; the summary is written, or stays to be written
    // by the next close when the database held it back (the failure told, raised as EAbort).
    void FormClose();
    void LiberaDispositivos();
    void GravaResumo();
    // The box of a frame picture that could not be read; asking whether the default picture is
    // to be loaded instead, it has Yes and No. Returns the answer.
    int AvisaMolduraIlegivel(const QString& caminho, bool perguntaPadrao);
    void MostraEstagio(bool esteira);
    void MostraPotencia();
    void CarregaEstagio(int i);
    void SincronizarEstagio();
    void EnviaEstagioAEsteira();
    void TrataEsteiraSemResposta();
    void AtualizaAvisos();
    void PerguntaReconectar();
    bool EsteiraControlada() const;
    void PintaRotulos(online::TGrafico q);
    void RedesenhaGrafico(online::TGrafico q);
    // The four graphs emptied, at the scales of their quantities.
    void LimpaGraficos();
    // The recovery row, once.
    void GravaRecuperacao();
    void DesenhaPonto(online::TGrafico q);
    void PreencheListas();
    // Tells a database failure (MostraErroBanco), then drops the edits it left in editadas; the
    // report's abort goes on to the caller.
    void ErroDoBanco(const Exception& e, QObject* tabela, int linha, std::initializer_list<TDataSet*> editadas = {});
    void TocarCatraca();
    void AjustaTamanho(TdvlGraph* g);

    std::unique_ptr<Ui::TpFrmTEOnline> ui;
    std::unique_ptr<TWoodway> FEsteira;
    QTimer* FTimerDispositivos = nullptr;
    TRelogio FRelogio;
    TSlot FSlots[online::NumGraficos];
    QVector<QPair<TdvlGraph*, QSize>> FEspacos;
    bool FbAtivado = false;
    bool FbFechado = false;
    bool FbPerguntandoEsteira = false;
    bool FbEditandoPotencia = false;
    bool FbPotenciaModificada = false;
    bool FbRecuperacaoGravada = false;
    bool FbResumoGravado = false;
    int FiAmostrasCatraca = 0;
    int FiQuadroCatraca = 0;
    qint64 FiUltimaFC = 0;   // when the last heart-rate value came (steady ms)
    bool FbEsperaFC = false; // a heart-rate source was set up
    bool FbEsteiraSemResposta = false; // the driver gave up a command since the last answer
};

// Set only while the form exists.
extern TpFrmTEOnline* pFrmTEOnline;
