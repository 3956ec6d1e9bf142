/*
 * Creates each missing folder of a path with owner-only permissions, parents first, and narrows an
 * existing file to owner read and write, both through direct POSIX calls.
 */
#include "PastaPrivada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool CriaPastaPrivada(const QString& path, QString* erro)
{
    const QString clean = QDir::cleanPath(QDir::isRelativePath(path) ? QDir::current().absoluteFilePath(path) : path);
    QStringList missing;
    QString p = clean;
    // Collects the missing folders from the deepest upward, prepending each one, so for /a/b/c
    // with only /a present the list is /a/b, /a/b/c; a root is its own parent, which stops the
    // walk.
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
                *erro = QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // A umask that takes the owner's own bits away does not make it less usable.
        ::chmod(nativo.constData(), S_IRWXU);
    }
    // An existing path that is a file lands here and reports ENOTDIR.
    if (!QFileInfo(clean).isDir()) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(clean, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        return false;
    }
    return true;
}

bool TornaArquivoPrivado(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}
