#pragma once
// TBeep: the bench test's audible metronome. Each Tocar plays one short tone of Frequencia hertz;
// a Tocar that arrives while a tone still plays plays nothing more and only keeps its duration
// for the next tone, so beats never queue up behind a slow sound device. The tone goes through
// the system's sound output (Qt Multimedia), the one way on every platform, so no platform is
// told apart; with no audio device the metronome is silent, which is no error.
#include <QtGlobal>
#include <functional>
#include <memory>

// Where the tones are played; tests give one of their own.
class TSaidaDeSom
{
public:
    virtual ~TSaidaDeSom() = default;
    // Starts a tone; fim is called once when it is over. False (and no call) when nothing plays.
    virtual bool Tocar(int frequencia, int ms, std::function<void()> fim) = 0;
    // Ends a tone at once, without its fim.
    virtual void Parar() = 0;
};

// The default audio output of the system; silent when there is none.
std::unique_ptr<TSaidaDeSom> SaidaDeSomDoSistema();

class TBeep
{
public:
    explicit TBeep(quint16 frequencia, std::unique_ptr<TSaidaDeSom> saida = SaidaDeSomDoSistema());
    ~TBeep();
    TBeep(const TBeep&) = delete;
    TBeep& operator=(const TBeep&) = delete;

    quint16 Frequencia;
    int Duracao = 50;     // ms
    bool Tocando = false; // a tone has started and not ended

    // One tone of ms milliseconds, unless one is playing.
    void Tocar(int ms);
    // Ends a tone that plays.
    void Silenciar();

private:
    std::unique_ptr<TSaidaDeSom> FSaida;
    std::shared_ptr<bool> FVivo; // tells a late end of tone that this object is gone
};
