#include "InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool lockByte(int fd, short type, int cmd)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1; // past the end of the one-byte file, as the program has always done
    fl.l_len = 1;
    fl.l_pid = 0;   // required for open-file-description locks
    return ::fcntl(fd, cmd, &fl) == 0;
}
} // namespace

TravaInstancia::~TravaInstancia()
{
    Destravar();
}

QString TravaInstancia::CaminhoPadrao()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo dir(exeDir);
    if (!exeDir.isEmpty() && dir.isDir() && dir.isWritable())
        return QDir(exeDir).filePath(QStringLiteral("lck.dat"));
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString folder = base + QStringLiteral("/Dornvell/iNUSKKelvano");
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("lck.dat"));
}

TravaInstancia::Resultado TravaInstancia::Travar(const QString& path, Modo modo)
{
    Destravar();
    const QByteArray native = QFile::encodeName(path);
    if (!QFileInfo::exists(path)) {
        // O_EXCL: of two processes creating it at once, one writes it and the other opens it.
        const int nova = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (nova >= 0) {
            const bool escrito = ::write(nova, "a", 1) == 1;
            if (::close(nova) != 0 || !escrito) {
                ::unlink(native.constData());
                return Resultado::ErroCriar;
            }
        } else if (errno != EEXIST) {
            return Resultado::ErroCriar;
        }
    }
    // A shared lock needs only read access, an exclusive one a writable descriptor.
    const bool exclusivo = modo == Modo::Exclusivo;
    const int fd = ::open(native.constData(), (exclusivo ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return Resultado::ErroAbrir;
    if (!lockByte(fd, exclusivo ? F_WRLCK : F_RDLCK, F_OFD_SETLK)) {
        ::close(fd);
        return Resultado::JaEmUso;
    }
    m_fd = fd;
    return Resultado::Travado;
}

void TravaInstancia::Destravar()
{
    if (m_fd < 0)
        return;
    lockByte(m_fd, F_UNLCK, F_OFD_SETLK);
    ::close(m_fd);
    m_fd = -1;
}

bool TravaInstancia::EmUso(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1;
    fl.l_len = 1;
    fl.l_pid = 0;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
