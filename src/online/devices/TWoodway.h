#pragma once
// TWoodway: the Woodway treadmill on a serial port (4800 Bd, 8N1). Each command is one byte,
// speed and grade carry four ASCII digits of tenths ("0055" for 5.5), and each waits for a
// one-byte acknowledgement.
//
// Commands wait in a queue of 20 bytes and are sent one at a time from the event loop: a
// command is written, then waits up to 300 ms for its acknowledgement; without one it is
// written again, at most 11 times with 10 waits, after which Status becomes 40 and the command
// is dropped. Nothing here blocks the window. When a new command would not fit, the oldest
// waiting speed or grade commands make room (those of the new command's kind first); a start
// or a stop is never dropped.
//
// Values are checked against their range before they are rounded; a negative value is refused
// like one above the maximum. Tenths are rounded half away from zero on the value's shortest
// decimal form (2.05 is sent as "0021", as it reads).
#include "TEsteira.h"

#include <QtGlobal>

#include <deque>
#include <memory>

class TTemporizador;

class TWoodway : public TEsteira
{
public:
    // Status values.
    enum : int {
        stAceito = 0,       // request accepted, no result yet
        stRecusado = 10,    // belt stopped, value out of range, or a wrong acknowledgement
        stPortaFalhou = 20, // the serial port did not open
        stConfirmado = 30,  // acknowledged
        stSemResposta = 40, // no acknowledgement after every retry
        stCancelado = 170,  // set by the test form when the user gave up reconnecting
    };
    // Acknowledgement awaited.
    enum : int { pdNenhum = 0, pdLigar = 10, pdDesligar = 20, pdVelocidade = 30, pdInclinacao = 40 };

    static constexpr int TamanhoFila = 20;
    static constexpr int EsperaAckMs = 300;
    static constexpr int MaximoEscritas = 11;

    explicit TWoodway(QObject* owner);
    // A stop still waiting in the queue is written before the port closes.
    ~TWoodway() override;

    void AjustarVelocidade(double velocidade) override;
    void AjustarInclinacao(double inclinacao) override;
    void Ligar(bool ligar) override;
    // Queues one command (its first byte tells which) and sends it when its turn comes.
    void Enviar(const QByteArray& bytes) override;
    // Stop without waiting: the queue is emptied and the stop byte written at once.
    void Resetar() override;

    int Status = stAceito;
    int Pendente() const { return FiPendente; }
    double VelocidadeMaxima() const { return FdVelocidadeMaxima; }
    double InclinacaoMaxima() const { return FdInclinacaoMaxima; }
    // Commands not yet acknowledged or given up (the one being sent included).
    bool Ocupada() const { return !FFila.empty(); }
    int BytesNaFila() const;

    // The acknowledgement handler, the port's packet event.
    void PacoteRecebido(QObject* Sender, QByteArray& pacote);

    // The four digits of a value in tenths, "0000" to "9999"; the value must be in range.
    static QByteArray Decimos(double valor);

    // Test hook: the timer of the acknowledgement wait.
    void AjustarTemporizador(std::unique_ptr<TTemporizador> temporizador);

private:
    struct TComando
    {
        QByteArray bytes;
        int espera = pdNenhum;
    };
    void ComandoDeValor(char codigo, double valor, double maximo, double& guardado);
    void Enfileira(TComando comando);
    void Proximo();  // sends what is queued; a failed first write raises to the caller
    void Continua(); // the same from the event loop
    void Escreve();
    void EsperaTerminou();
    void Desiste();
    void Conclui();

    double FdVelocidadeMaxima = 18.0;
    double FdInclinacaoMaxima = 25.0;
    int FiPendente = pdNenhum;
    std::deque<TComando> FFila; // front: the command being sent, while FbEnviando
    bool FbEnviando = false;
    int FiEscritas = 0;
    std::unique_ptr<TTemporizador> FEspera;
};
