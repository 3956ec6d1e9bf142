#pragma once
// Permission tests need a user whom permissions bind, and root passes over them. These helpers
// run part of a test, or a program, as the user "nobody" when the tests run as root, and as the
// current user otherwise.
#include <QFile>
#include <QProcess>
#include <QString>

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

} // namespace UsuarioComum
