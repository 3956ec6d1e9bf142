#pragma once
// Permission tests need a user whom permissions bind, and root passes over them. These helpers
// run part of a test, or a program, as the user "nobody" when the tests run as root, and as the
// current user otherwise.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace UsuarioComum {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

inline bool SouRoot()
{
    return ::geteuid() == 0;
}

// In a child about to run the code under test: drops root.
inline void Assume()
{
    if (!SouRoot())
        return;
    (void)!::setgroups(0, nullptr);
    (void)!::setgid(kNogroup);
    (void)!::setuid(kNobody);
}

// Hands a file or folder the test made to that user.
inline void Entrega(const QString& path)
{
    if (SouRoot())
        (void)!::chown(QFile::encodeName(path).constData(), kNobody, kNogroup);
}

// Runs fn in a child process as that user: its result, or -1 when the child did not end normally.
inline int Executa(const std::function<int()>& fn)
{
    const pid_t filho = ::fork();
    if (filho < 0)
        return -1;
    if (filho == 0) {
        Assume();
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(filho, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program started by p runs as that user, with the given umask.
inline void Prepara(QProcess& p, mode_t mascara)
{
    p.setChildProcessModifier([mascara] {
        ::umask(mascara);
        Assume();
    });
}

// Whether that user may run the file at path (every folder above it entered).
inline bool PodeExecutar(const QString& path)
{
    const QByteArray nativo = QFile::encodeName(path);
    return Executa([&] { return ::access(nativo.constData(), X_OK) == 0 ? 0 : 1; }) == 0;
}

// The program at path as that user can run it: where it lies, or else a copy in a folder of its
// own that the user may enter (the build tree may lie where only root goes, a home of mode
// 0700). Empty, with the reason in motivo, when neither can be run.
inline QString ProgramaAlcancavel(const QString& path, QString* motivo)
{
    if (PodeExecutar(path))
        return path;
    // One copy for the run of the test program, removed when it ends.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/kelvano-programa-XXXXXX"));
    const QString copia = QDir(pasta.path()).filePath(QFileInfo(path).fileName());
    if (pasta.isValid() && !QFileInfo::exists(copia)) {
        const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QFile::setPermissions(pasta.path(), todos);
        if (QFile::copy(path, copia))
            QFile::setPermissions(copia, todos);
    }
    if (pasta.isValid() && PodeExecutar(copia))
        return copia;
    if (motivo)
        *motivo = QStringLiteral("the user that permissions bind can run neither %1 nor a copy in %2")
                      .arg(path, pasta.isValid() ? pasta.path() : QDir::tempPath());
    return {};
}

} // namespace UsuarioComum
