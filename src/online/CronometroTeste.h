#pragma once
// The one-second clock of the online test. Its seconds are counted on a steady clock from the
// moment it starts, and each second is handed to OnSegundo on the window's thread, one at a
// time and in order. A window that was busy for a while gets every second it missed as soon as
// it is free again, so the stages change at their times and the test lasts what the clock says.
//
// A Qt timer wakes it at the next whole second; Verificar can also be called at any time (the
// tests move a manual clock and call it).
#include "Espera.h"

#include <QObject>

#include <functional>

class QTimer;

class TCronometroTeste : public QObject
{
    Q_OBJECT
public:
    explicit TCronometroTeste(QObject* owner = nullptr);
    ~TCronometroTeste() override;

    // Starts counting from now; a running clock is left as it is.
    void Iniciar();
    // Stops; the part of a second counted since the last tick is dropped.
    void Parar();
    bool Rodando() const { return FbRodando; }

    // Hands over every second due by now. A second handed over while another one is being
    // handled waits for it to end. OnSegundo may stop the clock; the seconds still due are
    // then dropped.
    void Verificar();

    std::function<void()> OnSegundo;

    // Seconds handed over since the last Iniciar.
    qint64 SegundosEntregues() const { return FiEntregues; }

    // Test hook: the steady clock the seconds are counted on.
    void AjustarRelogio(TRelogio relogio);
    QTimer* Temporizador() const { return FTimer; }

private:
    void Agenda();

    QTimer* FTimer;
    TRelogio FRelogio;
    bool FbRodando = false;
    bool FbEntregando = false;
    qint64 FiInicio = 0;
    qint64 FiEntregues = 0;
    quint64 FiGeracao = 0; // a new start makes the seconds of the old one stale
};
