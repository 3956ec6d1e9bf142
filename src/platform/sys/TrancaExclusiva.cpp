/*
 * Wraps non-blocking flock calls, and probes a path by taking and dropping an exclusive lock on
 * its own fresh descriptor.
 */
#include "TrancaExclusiva.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
bool tranca(int fd, int operacao)
{
    for (;;) {
        if (::flock(fd, operacao | LOCK_NB) == 0)
            return true;
        // Only a signal interruption retries; any other failure, EWOULDBLOCK included, returns
        // false with errno kept for the caller.
        if (errno != EINTR)
            return false;
    }
}
} // namespace

bool TrancaExclusiva(int fd)
{
    return tranca(fd, LOCK_EX);
}

bool TrancaCompartilhada(int fd)
{
    return tranca(fd, LOCK_SH);
}

void LiberaTranca(int fd)
{
    ::flock(fd, LOCK_UN);
}

bool TrancaOcupada(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool livre = TrancaExclusiva(fd);
    const bool ocupada = !livre && errno == EWOULDBLOCK;
    if (livre)
        LiberaTranca(fd);
    ::close(fd);
    return ocupada;
}
