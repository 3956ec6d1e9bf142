#pragma once
// A pseudo-terminal pair standing in for a serial device: the code under test opens the slave
// by its name, the test plays the device on the master. Every read has a deadline.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

class TParPty
{
public:
    TParPty();
    ~TParPty();
    TParPty(const TParPty&) = delete;
    TParPty& operator=(const TParPty&) = delete;

    bool Valido() const { return FMestre >= 0; }
    QString Escravo() const { return FNome; }

    // What the device sends.
    void Escreve(const QByteArray& bytes);
    // Reads exactly n bytes of what the program sent, processing the program's events while it
    // waits; fewer when limiteMs pass first.
    QByteArray Le(int n, int limiteMs = 3000);
    // Whatever the program sent within esperaMs (for "nothing was sent").
    QByteArray LeTudo(int esperaMs);
    // The device goes away (the cable is pulled).
    void FechaMestre();

    // Plays the device by itself: whenever the program has sent bytes, resposta gets them and
    // what it returns is sent back, atrasoMs later when given (a device that answers late; its
    // answers still on their way are sent even after Responde is changed). Runs while the
    // program's events are processed.
    void Responde(std::function<QByteArray(const QByteArray& recebido)> resposta, int atrasoMs = 0);
    // Everything the program has sent so far that no Le took.
    QByteArray Recebido();

private:
    void Bombeia();

    std::function<QByteArray(const QByteArray&)> FResposta;
    int FAtrasoMs = 0;
    std::unique_ptr<QSocketNotifier> FNotificador;
    std::unique_ptr<QObject> FAtrasadas; // owns the timers of the late answers
    QByteArray FEntrada;
    int FMestre = -1;
    int FEscravo = -1;
    QString FNome;
};

// Processes events until pronto() or limiteMs have passed; returns pronto().
bool ProcessaAte(const std::function<bool()>& pronto, int limiteMs = 3000);
