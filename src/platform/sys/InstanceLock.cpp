#include "InstanceLock.h"

#include "PrivateFolder.h"
#include "TrancaExclusiva.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A probe of backup or reparo holds the lock for an instant: a start that meets one tries again.
constexpr int kTentativas = 5;
constexpr int kIntervaloMs = 10;

QString pastaDe(const QString& path)
{
    return QFileInfo(path).absolutePath();
}
} // namespace

TravaInstancia::~TravaInstancia()
{
    Destravar();
}

QString TravaInstancia::CaminhoPadrao()
{
    // A test names a lock of its own, so that the copies it starts never meet a user's running
    // program (or another test's) on the one beside the executable.
    const QString daVariavel = qEnvironmentVariable(kVariavelDaTrava);
    if (!daVariavel.isEmpty())
        return daVariavel;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo dir(exeDir);
    if (!exeDir.isEmpty() && dir.isDir() && dir.isWritable())
        return QDir(exeDir).filePath(QStringLiteral("lck.dat"));
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // The folder is made by Travar, its owner's only: it is the default database folder too.
    return QDir(base + QStringLiteral("/Dornvell/iNUSKKelvano")).filePath(QStringLiteral("lck.dat"));
}

TravaInstancia::Resultado TravaInstancia::falha(Resultado r, const QString& caminho, int codigo)
{
    m_caminhoDoErro = caminho;
    m_codigoDoErro = codigo;
    return r;
}

TravaInstancia::Resultado TravaInstancia::Travar(const QString& path, Modo modo)
{
    Destravar();
    m_caminhoDoErro.clear();
    m_codigoDoErro = 0;
    const QByteArray native = QFile::encodeName(path);
    if (!QFileInfo::exists(path)) {
        const QString pasta = pastaDe(path);
        if (!QFileInfo(pasta).isDir() && !CriaPastaPrivada(pasta)) {
            const int codigo = errno;
            // The folder that refused: the nearest one that exists.
            QString existente = pasta;
            while (!QFileInfo::exists(existente) && QFileInfo(existente).path() != existente)
                existente = QFileInfo(existente).path();
            return falha(Resultado::ErroCriar, existente, codigo);
        }
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno != EEXIST) // made meanwhile by another copy: use it
                return falha(Resultado::ErroCriar, path, errno);
        } else {
            const bool escrito = ::write(fd, "a", 1) == 1;
            const int codigo = errno;
            if (::close(fd) != 0 || !escrito) {
                ::unlink(native.constData());
                return falha(Resultado::ErroCriar, path, escrito ? EIO : codigo);
            }
        }
    }
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return falha(Resultado::ErroAbrir, path, errno);
    bool paraEscrita = false;
    for (int tentativa = 1;; ++tentativa) {
        if (modo == Modo::Exclusivo ? TrancaExclusiva(fd) : TrancaCompartilhada(fd)) {
            m_fd = fd;
            return Resultado::Travado;
        }
        if (errno == EWOULDBLOCK) {
            if (tentativa == kTentativas) {
                ::close(fd);
                return Resultado::JaEmUso;
            }
            QThread::msleep(kIntervaloMs);
            continue;
        }
        // Some network file systems lock only descriptors open for writing.
        const int codigo = errno;
        const int escrita = paraEscrita ? -1 : ::open(native.constData(), O_RDWR | O_CLOEXEC);
        if (escrita < 0) {
            ::close(fd);
            return falha(Resultado::ErroAbrir, path, codigo);
        }
        ::close(fd);
        fd = escrita;
        paraEscrita = true;
    }
}

void TravaInstancia::Destravar()
{
    if (m_fd < 0)
        return;
    LiberaTranca(m_fd);
    ::close(m_fd);
    m_fd = -1;
}

bool TravaInstancia::EmUso(const QString& path)
{
    return TrancaOcupada(path);
}
