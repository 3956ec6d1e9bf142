/*
 * Counts whole seconds on FRelogio from the moment Iniciar runs and hands each one to OnSegundo
 * from a single-shot Qt timer. Each timeout runs Verificar, which delivers every second that is
 * due and then schedules the next wake-up through Agenda. FiGeracao rises on every Iniciar and
 * Parar, so a delivery loop that sees it change stops.
 */
#include "CronometroTeste.h"

#include <QTimer>

#include <algorithm>

TCronometroTeste::TCronometroTeste(QObject* owner) : QObject(owner), FTimer(new QTimer(this)), FRelogio(RelogioDoSistema())
{
    FTimer->setObjectName(QStringLiteral("pTimerCronometro"));
    // Single-shot, so that Agenda can re-aim each wake-up against the clock and no error builds up
    // from second to second.
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, &TCronometroTeste::Verificar);
}

TCronometroTeste::~TCronometroTeste() = default;

void TCronometroTeste::AjustarRelogio(TRelogio relogio)
{
    FRelogio = relogio ? std::move(relogio) : RelogioDoSistema();
}

void TCronometroTeste::Iniciar()
{
    if (FbRodando)
        return;
    FbRodando = true;
    // The new generation ends any Verificar that is still delivering seconds of the previous run.
    ++FiGeracao;
    FiInicio = FRelogio();
    FiEntregues = 0;
    Agenda();
}

void TCronometroTeste::Parar()
{
    FbRodando = false;
    ++FiGeracao;
    FTimer->stop();
}

void TCronometroTeste::Verificar()
{
    // FbEntregando keeps a nested call made from OnSegundo from delivering seconds out of turn.
    if (!FbRodando || FbEntregando)
        return;
    FbEntregando = true;
    const quint64 geracao = FiGeracao;
    // Each second is handed over in turn; the clock is read again after each, so seconds that
    // fell due while one was being handled are handed over too.
    while (FbRodando && geracao == FiGeracao && (FRelogio() - FiInicio) / 1000 > FiEntregues) {
        ++FiEntregues;
        if (OnSegundo)
            OnSegundo();
    }
    FbEntregando = false;
    if (FbRodando && geracao == FiGeracao)
        Agenda();
}

void TCronometroTeste::Agenda()
{
    // With a start of 10000 ms and 3 seconds delivered, the next second is due at 14000. The clamp
    // fires at once when the clock is late and never sleeps longer than a second.
    const qint64 proximo = FiInicio + (FiEntregues + 1) * 1000;
    FTimer->start(int(std::clamp<qint64>(proximo - FRelogio(), 1, 1000)));
}
