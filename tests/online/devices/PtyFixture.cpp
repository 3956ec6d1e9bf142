/*
 * Pairs a pseudo-terminal master and slave so a test can play a serial device: FNome keeps the
 * slave's path for the driver under test, while the test writes to and reads from the master. The
 * constructor makes the slave raw and the master non-blocking, so the read loops poll and process
 * Qt events instead of blocking, and a driver in the same thread keeps working while the test
 * waits. FechaMestre hangs up the device early, and the destructor closes whatever is still open.
 * ProcessaAte pumps events until a condition holds or a deadline passes.
 */
#include "PtyFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

TParPty::TParPty()
{
    char nome[256] = {};
    // On failure both descriptors become -1, and every loop below tests FMestre >= 0, so reads
    // return empty and writes do nothing.
    if (openpty(&FMestre, &FEscravo, nome, nullptr, nullptr) != 0) {
        FMestre = FEscravo = -1;
        return;
    }
    // Raw from the start, so nothing is echoed or translated before the port sets it up.
    termios t{};
    tcgetattr(FEscravo, &t);
    cfmakeraw(&t);
    tcsetattr(FEscravo, TCSANOW, &t);
    // Non-blocking, so an empty master makes read return at once and the loops can poll and
    // process events.
    fcntl(FMestre, F_SETFL, fcntl(FMestre, F_GETFL) | O_NONBLOCK);
    FNome = QString::fromLocal8Bit(nome);
}

TParPty::~TParPty()
{
    FechaMestre();
    if (FEscravo >= 0)
        ::close(FEscravo);
}

void TParPty::Escreve(const QByteArray& bytes)
{
    qsizetype feito = 0;
    // Short or failed writes are retried after 1 ms; whatever is still unwritten after 3 s is
    // given up without notice.
    QDeadlineTimer prazo(3000);
    while (FMestre >= 0 && feito < bytes.size() && !prazo.hasExpired()) {
        const ssize_t n = ::write(FMestre, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0)
            feito += n;
        else
            QThread::msleep(1);
    }
}

QByteArray TParPty::Le(int n, int limiteMs)
{
    QByteArray lido;
    QDeadlineTimer prazo(limiteMs);
    while (FMestre >= 0 && lido.size() < n && !prazo.hasExpired()) {
        char buf[256];
        // Asks only for what is still missing, so bytes beyond n stay for the next call: with n =
        // 5 and 3 already read, it asks for 2.
        const ssize_t r = ::read(FMestre, buf, size_t(qMin<qsizetype>(qsizetype(sizeof buf), n - lido.size())));
        if (r > 0) {
            lido.append(buf, r);
            continue;
        }
        // Lets a driver in this thread write and handle its reads, then waits at most 5 ms for
        // input.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd p{FMestre, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    return lido;
}

QByteArray TParPty::LeTudo(int esperaMs)
{
    QByteArray lido;
    QDeadlineTimer prazo(esperaMs);
    // Unlike Le it has no byte count and always runs the whole wait, so an empty result means
    // nothing arrived in esperaMs.
    while (FMestre >= 0 && !prazo.hasExpired()) {
        char buf[256];
        const ssize_t r = ::read(FMestre, buf, sizeof buf);
        if (r > 0) {
            lido.append(buf, r);
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        pollfd p{FMestre, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    return lido;
}

void TParPty::FechaMestre()
{
    if (FMestre >= 0)
        ::close(FMestre);
    // Reset so the destructor and later reads skip the closed descriptor.
    FMestre = -1;
}

bool ProcessaAte(const std::function<bool()>& pronto, int limiteMs)
{
    QDeadlineTimer prazo(limiteMs);
    // The condition is tested before the deadline, so a condition that is already true succeeds
    // even with a limit of zero.
    while (!pronto()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
