/*
 * Creates owner-only folders and files through POSIX calls and fsyncs a folder so its renames
 * last; TrocaDeArquivos records each successful rename's native paths so Desfaz can reverse them,
 * newest first.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads errno at call time, so it must run before any other call that could change errno.
QString motivo(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

bool CriaPastaPrivada(const QString& path, QString* erro)
{
    const QString clean = QDir::cleanPath(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path);
    QStringList missing;
    QString p = clean;
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    for (const QString& dir : missing) {
        const QByteArray nativo = QFile::encodeName(dir);
        if (::mkdir(nativo.constData(), S_IRWXU) != 0) {
            if (errno == EEXIST && QFileInfo(dir).isDir())
                continue; // made meanwhile by another process
            if (erro)
                *erro = motivo(dir);
            return false;
        }
        // A umask that takes the owner's own bits away does not make it less usable.
        ::chmod(nativo.constData(), S_IRWXU);
    }
    if (!QFileInfo(clean).isDir()) {
        // Set by hand because no failed call left an error here, and motivo reads errno.
        errno = ENOTDIR;
        if (erro)
            *erro = motivo(clean);
        return false;
    }
    return true;
}

bool CriaArquivoPrivado(const QString& path, QString* erro)
{
    // O_EXCL makes an existing file a failure and O_NOFOLLOW refuses a symbolic link at path; the
    // mode is still narrowed by the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (erro)
            *erro = motivo(path);
        return false;
    }
    ::close(fd);
    return true;
}

bool TornaArquivoPrivado(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

void SincronizaPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool TrocaDeArquivos::Move(const QString& de, const QString& para, QString* erro)
{
    const Troca t{QFile::encodeName(de), QFile::encodeName(para)};
    if (::rename(t.de.constData(), t.para.constData()) != 0) {
        if (erro)
            *erro = QStringLiteral("%1 -> %2: %3").arg(de, para, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Only renames that succeeded are recorded, so Desfaz never tries to undo a failed one.
    m_feitas.append(t);
    return true;
}

void TrocaDeArquivos::Desfaz()
{
    // Reverse order matters when moves chain: after a to b then b to c, c goes back to b before b
    // goes back to a.
    for (auto it = m_feitas.crbegin(); it != m_feitas.crend(); ++it)
        ::rename(it->para.constData(), it->de.constData());
    m_feitas.clear();
}
