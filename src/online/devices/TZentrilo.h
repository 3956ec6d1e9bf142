#pragma once
// TZentrilo: the Zentrilo heart-rate receiver on a serial port (57600 Bd, 8N1). It synchronises
// with the receiver ("I" answered by "I"), starts and stops the stream of heart-rate pairs ("S",
// "T"), decodes each pair (a sensor byte with the high bit clear, then a data byte) into
// OnDataReceived, and gives a sensor a new number ("=", old, new; answered "A", then "S").
//
// The protocol has no framing of its own: a pair is told by time. The receiver sends the two
// bytes of a pair together, pairs of one sensor a heartbeat apart, so a data byte that comes
// more than IntervaloMaximoDoPar ms after its sensor byte belongs to another pair (a byte was
// lost) and is taken as a sensor byte instead. No value is ever built from a misaligned pair.
//
// Every "I" sent while synchronising is answered, and answers come late: those still on their
// way when the first one is decoded are drained before Inicializar returns, so none is ever read
// as a sensor byte or a programming answer.
//
// Used from the user-interface thread; packets reach the decoder there.
#include "Espera.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TAdvancedCom;

enum TZentriloStatus : int {
    naoInicializado = 0,
    parado = 1,
    emSinc = 2,
    emPolling = 3,
    emProgramacao = 4,
    emAtencao = 5,
    erroProgramacao = 6,
};

class TZentrilo : public QObject
{
    Q_OBJECT
public:
    using TDataEvent = std::function<void(QObject* Sender, unsigned Sensor, unsigned Data)>;

    // Inicializar results.
    enum : int { inOk = 0, inPortaFalhou = 10, inSemResposta = 20 };
    static constexpr int LimiteSincronizacaoMs = 1000;
    static constexpr int PulsoDtrMs = 500;
    // Draining the answers of the synchronisation ends when every "I" sent has been answered,
    // after SilencioMs without a byte (a receiver that skipped some), or at LimiteDescarteMs.
    static constexpr int SilencioMs = 100;
    static constexpr int LimiteDescarteMs = 1000;

    explicit TZentrilo(QObject* AOwner = nullptr);
    ~TZentrilo() override; // closes the port

    QString PortaSerial() const { return FPortaSerial; }
    TZentriloStatus Status() const { return FStatus; }
    TDataEvent OnDataReceived;

    // Lowers the lines of an initialised receiver, closes the port and takes the new one; the
    // status stays as it was until the next Inicializar. Safe to repeat.
    void AlteraPorta(const QString& porta);
    // Opens the port, raises DTR and RTS and synchronises: 0 synchronised, 10 the port did not
    // open, 20 no answer within 1000 ms (the port stays open). Processes the window's events
    // while it waits; once synchronised, also while it drains the late answers.
    int Inicializar();
    void IniciarPolling();
    void PararPolling();
    // Sends the programming command; false, with nothing sent, when either number does not fit
    // the sensor byte (0 to 127).
    bool ProgramarSensor(int antigo, int novo);
    // Abandons programming: DTR is lowered for 500 ms (the window keeps running meanwhile).
    void InterromperProgramacao();
    // Stops and closes; safe to repeat.
    void Fechar();

    // The port's packet event.
    void SerialPacketReceived(QObject* Sender, QByteArray& pacote);
    // The decoder, given when the packet's first byte was read (steady milliseconds).
    void Decodifica(const QByteArray& pacote, qint64 instante);

    static bool SensorValido(int numero) { return numero >= 0 && numero <= 0x7F; }

    // Longest gap between the two bytes of one pair, in ms.
    int IntervaloMaximoDoPar = 100;

    TAdvancedCom* Porta() const { return FPorta; }
    // Test hooks: the clock of the synchronisation limit, the timer of the DTR pulse.
    void AjustarRelogio(TRelogio relogio) { FRelogio = std::move(relogio); }
    void AjustarTemporizador(std::unique_ptr<TTemporizador> temporizador);

private:
    // edDescarte: synchronised, the answers still coming are dropped.
    enum TEstado { edOcioso = 0, edSinc = 1, edSensor = 2, edDado = 3, edA = 4, edS = 5, edDescarte = 6 };
    void BaixaLinhas();
    void DescartaRespostas();
    void FimDoPulso();
    void Escreve(const QByteArray& bytes);

    QString FPortaSerial;
    TZentriloStatus FStatus = naoInicializado;
    int FEstado = edOcioso;
    unsigned char FSensor = 0;
    qint64 FInstanteSensor = 0;
    int FSincEnviados = 0;  // "I"s written by this synchronisation
    int FSincRespostas = 0; // "I"s received for them
    qint64 FUltimoDescarte = 0; // clock reading when the last drained byte came
    TAdvancedCom* FPorta;
    TRelogio FRelogio;
    std::unique_ptr<TTemporizador> FPulso;
};
