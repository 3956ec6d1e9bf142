/*
 * Implements the pseudo-terminal pair: both ends are opened in raw mode, with the master
 * non-blocking. Bombeia drains the master into FEntrada and, when a reply function is set, writes
 * its answers back at once or through single-shot timers owned by FAtrasadas. Recebido, Le and
 * LeTudo all pump first. Le and LeTudo then alternate event processing with 5 ms polls until their
 * deadline. Responde installs a single socket notifier so that pumping also happens while the
 * program's events run.
 */
#include "PtyPar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

TParPty::TParPty()
{
    char nome[256] = {};
    // On failure both descriptors are -1, so Valido is false and every loop guarded by FMestre
    // exits at once.
    if (openpty(&FMestre, &FEscravo, nome, nullptr, nullptr) != 0) {
        FMestre = FEscravo = -1;
        return;
    }
    // Raw from the start, so nothing is echoed or translated before the port sets it up.
    termios t{};
    tcgetattr(FEscravo, &t);
    cfmakeraw(&t);
    tcsetattr(FEscravo, TCSANOW, &t);
    // With a non-blocking master, Bombeia's read returns when nothing is pending instead of
    // hanging the test.
    fcntl(FMestre, F_SETFL, fcntl(FMestre, F_GETFL) | O_NONBLOCK);
    FNome = QString::fromLocal8Bit(nome);
}

TParPty::~TParPty()
{
    // Destroying the timers' context object first cancels pending late answers before the master
    // closes.
    FAtrasadas.reset();
    FechaMestre();
    if (FEscravo >= 0)
        ::close(FEscravo);
}

void TParPty::Escreve(const QByteArray& bytes)
{
    qsizetype feito = 0;
    QDeadlineTimer prazo(3000);
    // Retries short or failed writes in 1 ms steps for up to 3 seconds; whatever is left after
    // that is dropped.
    while (FMestre >= 0 && feito < bytes.size() && !prazo.hasExpired()) {
        const ssize_t n = ::write(FMestre, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0)
            feito += n;
        else
            QThread::msleep(1);
    }
}

void TParPty::Bombeia()
{
    while (FMestre >= 0) {
        char buf[256];
        const ssize_t r = ::read(FMestre, buf, sizeof buf);
        // A result of r <= 0 covers both "nothing pending" (EAGAIN) and a closed or failed master.
        if (r <= 0)
            break;
        const QByteArray novos(buf, r);
        FEntrada += novos;
        if (FResposta) {
            const QByteArray resposta = FResposta(novos);
            if (resposta.isEmpty())
                continue;
            if (FAtrasoMs <= 0) {
                Escreve(resposta);
                continue;
            }
            if (!FAtrasadas)
                FAtrasadas = std::make_unique<QObject>();
            // The timer captures resposta by value, so an answer already queued is still sent
            // after Responde changes the function.
            QTimer::singleShot(FAtrasoMs, Qt::PreciseTimer, FAtrasadas.get(), [this, resposta] { Escreve(resposta); });
        }
    }
}

void TParPty::Responde(std::function<QByteArray(const QByteArray&)> resposta, int atrasoMs)
{
    FResposta = std::move(resposta);
    FAtrasoMs = atrasoMs;
    // The notifier is created only once; later calls only replace the function and the delay.
    if (!FNotificador && FMestre >= 0) {
        FNotificador = std::make_unique<QSocketNotifier>(FMestre, QSocketNotifier::Read);
        QObject::connect(FNotificador.get(), &QSocketNotifier::activated, [this] { Bombeia(); });
    }
}

QByteArray TParPty::Recebido()
{
    Bombeia();
    return std::exchange(FEntrada, QByteArray());
}

QByteArray TParPty::Le(int n, int limiteMs)
{
    QDeadlineTimer prazo(limiteMs);
    for (;;) {
        Bombeia();
        // Returns at most n bytes. With 10 bytes buffered and n = 4, Le returns 4 and leaves 6 in
        // FEntrada.
        if (FEntrada.size() >= n || FMestre < 0 || prazo.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd p{FMestre, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    const QByteArray lido = FEntrada.left(n);
    FEntrada.remove(0, lido.size());
    return lido;
}

QByteArray TParPty::LeTudo(int esperaMs)
{
    QDeadlineTimer prazo(esperaMs);
    while (FMestre >= 0 && !prazo.hasExpired()) {
        Bombeia();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd p{FMestre, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    Bombeia();
    return std::exchange(FEntrada, QByteArray());
}

void TParPty::FechaMestre()
{
    // The notifier goes first so it never watches a closed descriptor.
    FNotificador.reset();
    if (FMestre >= 0)
        ::close(FMestre);
    FMestre = -1;
}

bool ProcessaAte(const std::function<bool()>& pronto, int limiteMs)
{
    QDeadlineTimer prazo(limiteMs);
    while (!pronto()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
