#include "ArquivoSeguro.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString erroDoSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString DescricaoDaFalha(const QString& arquivo, const TErroDeArquivo& erro, QString (*traduz)(const QString&))
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    switch (erro.Falha) {
    case TFalhaDeArquivo::Nenhuma:
        return {};
    case TFalhaDeArquivo::DestinoNaoComum:
        return traduz(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "\"%1\" é um link simbólico ou não é um arquivo comum: nada foi gravado.")))
            .arg(nome);
    case TFalhaDeArquivo::NaoComum:
        return traduz(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo.")))
            .arg(nome);
    case TFalhaDeArquivo::GrandeDemais:
        return traduz(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "\"%1\" é grande demais: o limite é de %2 MB.")))
            .arg(nome)
            .arg((erro.Limite + 1024 * 1024 - 1) / (1024 * 1024));
    case TFalhaDeArquivo::Incompleto:
        return traduz(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "\"%1\" não pôde ser gravado por inteiro: nada foi substituído.")))
            .arg(nome);
    case TFalhaDeArquivo::Sistema:
        break;
    }
    return QStringLiteral("\"%1\": %2").arg(nome, erro.Motivo);
}

// ---------------------------------------------------------------------------------------------
// Writing

TArquivoNovo::TArquivoNovo(const QString& destino)
    : m_destino(QFileInfo(destino).absoluteFilePath())
{
}

TArquivoNovo::~TArquivoNovo()
{
    Descarta();
}

bool TArquivoNovo::falha(TFalhaDeArquivo falha)
{
    m_erro.Falha = falha;
    m_erro.Motivo = falha == TFalhaDeArquivo::Sistema ? erroDoSistema() : QString();
    return false;
}

// The name may be free or hold a regular file; a link, even one that leads nowhere, is refused.
bool TArquivoNovo::destinoAceito()
{
    struct stat st;
    if (::lstat(QFile::encodeName(m_destino).constData(), &st) == 0)
        return S_ISREG(st.st_mode) || falha(TFalhaDeArquivo::DestinoNaoComum);
    return errno == ENOENT || falha(TFalhaDeArquivo::Sistema);
}

bool TArquivoNovo::Abre()
{
    if (m_fd >= 0)
        return false;
    m_erro = {};
    if (!destinoAceito())
        return false;
    // In the same folder, so that the rename that puts it in place never copies; made afresh
    // (never an existing name, never through a link) and its owner's only, whatever the umask.
    QByteArray modelo = QFile::encodeName(QFileInfo(m_destino).path() + QStringLiteral("/.kelvano-XXXXXX"));
    m_fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (m_fd < 0)
        return falha(TFalhaDeArquivo::Sistema);
    m_temporario = modelo;
    ::fchmod(m_fd, S_IRUSR | S_IWUSR);
    return true;
}

bool EscreveTudo(int fd, const char* dados, qint64 tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

bool TArquivoNovo::Grava(const QByteArray& dados)
{
    if (m_fd < 0)
        return false;
    return EscreveTudo(m_fd, dados.constData(), dados.size()) || falha(TFalhaDeArquivo::Sistema);
}

QString TArquivoNovo::NomeParaEscrita() const
{
    // The descriptor's own entry opens the very file made by Abre, even if its name in the
    // folder has been replaced by a link meanwhile.
    return m_fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

bool TArquivoNovo::Conclui()
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return falha(TFalhaDeArquivo::Sistema);
    // The name renamed must still be the file written, not something put there meanwhile.
    struct stat escrito, nome;
    if (::fstat(m_fd, &escrito) != 0 || ::lstat(m_temporario.constData(), &nome) != 0 || escrito.st_dev != nome.st_dev
        || escrito.st_ino != nome.st_ino)
        return falha(TFalhaDeArquivo::Incompleto);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return falha(TFalhaDeArquivo::Sistema);
    if (!destinoAceito())
        return false;
    // A rename replaces the name itself: it never writes through whatever held the name.
    if (::rename(m_temporario.constData(), QFile::encodeName(m_destino).constData()) != 0)
        return falha(TFalhaDeArquivo::Sistema);
    m_temporario.clear();
    SincronizaPasta(QFileInfo(m_destino).path());
    return true;
}

void TArquivoNovo::Descarta()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
    m_temporario.clear();
}

bool GravaArquivo(const QString& destino, const QByteArray& dados, TErroDeArquivo* erro)
{
    TArquivoNovo arquivo(destino);
    const bool ok = arquivo.Abre() && arquivo.Grava(dados) && arquivo.Conclui();
    if (erro)
        *erro = arquivo.Erro();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Tells why a picked file is not read: false, with erro filled when given.
bool falhaDeLeitura(TFalhaDeArquivo falha, qint64 limite, TErroDeArquivo* erro)
{
    if (!erro)
        return false;
    *erro = {};
    erro->Falha = falha;
    if (falha == TFalhaDeArquivo::Sistema)
        erro->Motivo = erroDoSistema();
    if (falha == TFalhaDeArquivo::GrandeDemais)
        erro->Limite = limite;
    return false;
}

} // namespace

int AbreArquivoEscolhido(const QString& caminho, qint64 limite, TErroDeArquivo* erro)
{
    // Whether it may be read; the reason goes to erro when not.
    const auto aceito = [&](const struct stat& st) {
        if (!S_ISREG(st.st_mode))
            return falhaDeLeitura(TFalhaDeArquivo::NaoComum, limite, erro);
        return st.st_size <= limite || falhaDeLeitura(TFalhaDeArquivo::GrandeDemais, limite, erro);
    };
    const auto recusa = [&](int fd) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    };

    // Looked at before it is opened: opening a pipe would wait for a writer.
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st;
    if (::stat(nome.constData(), &st) != 0) {
        falhaDeLeitura(TFalhaDeArquivo::Sistema, limite, erro);
        return -1;
    }
    if (!aceito(st))
        return -1;
    // Without waiting even if it was swapped for a pipe since; what was opened is looked at again.
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        falhaDeLeitura(TFalhaDeArquivo::Sistema, limite, erro);
        return recusa(fd);
    }
    if (!aceito(st))
        return recusa(fd);
    if (erro)
        *erro = {};
    return fd;
}

bool LeArquivoEscolhido(const QString& caminho, qint64 limite, QByteArray* dados, TErroDeArquivo* erro)
{
    dados->clear();
    const auto falha = [&](TFalhaDeArquivo f) {
        falhaDeLeitura(f, limite, erro);
        dados->clear();
        return false;
    };
    const int fd = AbreArquivoEscolhido(caminho, limite, erro);
    if (fd < 0)
        return false;
    struct Fecha
    {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return falha(TFalhaDeArquivo::Sistema);

    // One byte past the limit tells a file that grew while it was read.
    dados->resize(qsizetype(std::min<qint64>(st.st_size, limite) + 1));
    qint64 lidos = 0;
    for (;;) {
        if (lidos == dados->size())
            break;
        const ssize_t n = ::read(fd, dados->data() + lidos, size_t(dados->size() - lidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return falha(TFalhaDeArquivo::Sistema);
        if (n == 0)
            break;
        lidos += n;
        if (lidos == dados->size() && lidos <= limite)
            dados->resize(qsizetype(std::min<qint64>(lidos * 2, limite + 1)));
    }
    if (lidos > limite)
        return falha(TFalhaDeArquivo::GrandeDemais);
    dados->resize(qsizetype(lidos));
    if (erro)
        *erro = {};
    return true;
}
