#include "TrancaExclusiva.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool TrancaExclusiva(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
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
