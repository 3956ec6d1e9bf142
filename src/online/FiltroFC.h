#pragma once
// The heart rate of the online test: TFiltroFC smooths the values from the flowmeter or the
// serial receiver with a ring of eight, accepts the mean only while the ring is steady enough
// (its standard deviation within "Desvio Padrao"), waits for a steady signal after a reset or a
// silence, and notices when values stop coming. TMostradorFC shows what the filter accepts on
// the test form: the value or "Off", two bars against the maximal and submaximal heart rates,
// and a heart that blinks with the beat.
//
// Everything here runs on the user-interface thread. The flowmeter's values arrive on its reader
// thread and are handed over with a queued call; accepted values reach the display through a
// queued call too, so the display follows the filter asynchronously and in order.
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QLabel;
class QTimer;
class QWidget;
class TDSProgress;

// The settings the filter reads.
struct TAjustesFC
{
    int DesvioPadrao = 15;       // standard-deviation limit; 0 makes the filter a plain mean
    int ContadorInatividade = 1; // steady values needed after a reset
    int TimeOut = 10;            // seconds without values before the filter resets
    int Sensor = 0;              // the serial receiver's sensor to listen to
    int ModeloVentilometro = 2;  // 1 heart rate from the serial receiver, 2 from the flowmeter
};

class TFiltroFC
{
public:
    static constexpr int TamanhoAnel = 8;
    static constexpr int ValorInicial = 80;

    TFiltroFC() { Reiniciar(); }

    struct TResultado
    {
        bool Postar = false;     // a value goes to the display
        int FC = 0;              // the accepted heart rate posted
        bool FimDaEspera = false; // the wait for a steady signal ended with this value
        bool Aceito = false;      // the ring was steady enough for this value's mean
    };
    // One value into the ring.
    TResultado Filtrar(int valor, const TAjustesFC& ajustes);
    // The ring full of 80s, waiting, nothing accepted.
    void Reiniciar();

    int Anel[TamanhoAnel] = {};
    int Indice = 0;
    int Contagem = 0;
    int FCAceita = 0;
    bool Esperando = true;
    int ContagemEstavel = 0;
    // The spread of the last Filtrar.
    float DesvioPadraoAtual = 0;
};

class TMostradorFC : public QObject
{
    Q_OBJECT
public:
    // The controls of the test form it drives; the button is the resting-heart-rate command.
    TMostradorFC(QLabel* pLabelMostradorFC, TDSProgress* pDSProgressFCMax, TDSProgress* pDSProgressFCSubMax,
                 QWidget* pImageCoracao, QAbstractButton* pSpeedButtonRegistroPA, QObject* owner = nullptr);
    ~TMostradorFC() override;

    // Where the settings come from; by default the stored online settings (pFrmConfigOnLine),
    // or their defaults when there are none.
    std::function<TAjustesFC()> Ajustes;
    int FCMax = 0;    // 220 - age
    int FCSubMax = 0; // 85 % of it

    // Feeds one value (user-interface thread).
    void FiltrarFC(int valor);
    // The filter reset of a test reset: waiting, ring of 80s, display refreshed.
    void ReiniciarFiltro();
    // Shows an accepted value; reached through a queued call from the filter.
    void MostrarFC(int fc);
    void AtualizaMostrador();

    // The devices' handlers. The flowmeter's may be called from any thread, as long as this
    // object outlives the calls (stop the flowmeter before freeing it).
    void pAerovalHRReceived(QObject* Sender, unsigned char HR);
    void pZentriloDataReceived(QObject* Sender, unsigned Sensor, unsigned Data);
    void pTimerInatividadeTimer();
    void pTimerPiscaCoracaoTimer();

    int FCExibida() const { return FiFCExibida; }
    // The resting heart rate may be stored only once a steady signal came.
    bool PodeRegistrarRepouso() const { return !FFiltro.Esperando; }
    const TFiltroFC& Filtro() const { return FFiltro; }
    int TickInatividade() const { return FiTickInatividade; }
    QTimer* pTimerInatividade() const { return FTimerInatividade; }
    QTimer* pTimerPiscaCoracao() const { return FTimerPisca; }

private:
    TAjustesFC AjustesAtuais() const;

    QLabel* FLabel;
    TDSProgress* FBarraMax;
    TDSProgress* FBarraSubMax;
    QWidget* FCoracao;
    QAbstractButton* FBotaoRepouso;
    QTimer* FTimerInatividade;
    QTimer* FTimerPisca;
    TFiltroFC FFiltro;
    int FiFCExibida = 0;
    int FiTickInatividade = 0;
};
