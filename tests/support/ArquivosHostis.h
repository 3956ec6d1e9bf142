#pragma once
// Hostile files for the tests of what the program writes and reads: a named pipe that cannot
// hang a test, links, the permission bits of a file, and a umask that takes nothing away.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

// A file with these bytes, made or replaced.
inline void EscreveArquivo(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size());
}

// A file of this size that takes no disk (sparse): larger than any picture at no cost.
inline void EscreveArquivoEsparso(const QString& caminho, qint64 tamanho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_TRUE(f.resize(tamanho));
}

// The bytes of a file; "(nada)" when there is none to read.
inline QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nada)");
}

// The permission bits of the name itself (a link is not followed); -1 when there is nothing.
inline int ModoDe(const QString& caminho)
{
    struct stat st;
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

inline bool CriaLink(const QString& alvo, const QString& link)
{
    return ::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(link).constData()) == 0;
}

inline bool EhLink(const QString& caminho)
{
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The umask 000, as long as the object lives.
class UmaskZero
{
public:
    UmaskZero() : m_antes(::umask(0)) {}
    ~UmaskZero() { ::umask(m_antes); }
    UmaskZero(const UmaskZero&) = delete;
    UmaskZero& operator=(const UmaskZero&) = delete;

private:
    mode_t m_antes;
};

// A named pipe. Whoever opens it to read is let go at once (it reads an empty file) instead of
// waiting for ever, and Aberto tells that it was opened: code that must never open it fails its
// test rather than hang it.
class CanalDeTeste
{
public:
    explicit CanalDeTeste(const QString& caminho) : m_caminho(QFile::encodeName(caminho))
    {
        m_criado = ::mkfifo(m_caminho.constData(), 0600) == 0;
        EXPECT_TRUE(m_criado) << m_caminho.constData();
        m_vigia = std::thread([this] {
            while (!m_parar) {
                // Opening without waiting succeeds only while a reader is there.
                const int fd = ::open(m_caminho.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_aberto = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~CanalDeTeste()
    {
        m_parar = true;
        m_vigia.join();
    }
    CanalDeTeste(const CanalDeTeste&) = delete;
    CanalDeTeste& operator=(const CanalDeTeste&) = delete;

    QString Caminho() const { return QFile::decodeName(m_caminho); }
    bool Aberto() const { return m_aberto; }

private:
    QByteArray m_caminho;
    bool m_criado = false;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_aberto{false};
    std::thread m_vigia;
};
