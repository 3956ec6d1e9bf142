#pragma once
// Files that hold health data as the program writes them and as the user picks them.
//
// A file written is readable by its owner only and takes its name only when whole: it is written
// beside the name and renamed over it, so a failure, a crash or a killed program leaves the old
// file as it was. A name held by a symbolic link or by anything but a regular file is refused,
// never written through.
//
// A picked file is read only when it is a regular file (its links followed) no larger than a
// limit, so that a pipe or a device can neither block the program nor fill its memory.
#include <QByteArray>
#include <QString>

enum class TFalhaDeArquivo
{
    Nenhuma,
    DestinoNaoComum, // the name to write is a symbolic link or no regular file
    NaoComum,        // the file to read is no regular file (a folder, a pipe, a device)
    GrandeDemais,    // the file to read is larger than its limit
    Incompleto,      // what was written is not whole
    Sistema,         // refused by the system (no folder, no permission, no space)
};

struct TErroDeArquivo
{
    TFalhaDeArquivo Falha = TFalhaDeArquivo::Nenhuma;
    QString Motivo;    // the system's words, with Sistema
    qint64 Limite = 0; // in bytes, with GrandeDemais
    explicit operator bool() const { return Falha != TFalhaDeArquivo::Nenhuma; }
};

// What the user is told: the file's name and why it was refused, in the words of the program's
// dictionary (its Traduz).
QString DescricaoDaFalha(const QString& arquivo, const TErroDeArquivo& erro, QString (*traduz)(const QString&));

// A file that replaces Destino whole: Abre makes a new file beside it, Grava (or a writer that
// opens NomeParaEscrita) fills it, and Conclui puts it in place. Until then, and whenever a step
// fails, Destino stays as it was; a file never put in place is removed.
class TArquivoNovo
{
public:
    explicit TArquivoNovo(const QString& destino);
    ~TArquivoNovo();
    TArquivoNovo(const TArquivoNovo&) = delete;
    TArquivoNovo& operator=(const TArquivoNovo&) = delete;

    bool Abre();
    bool Grava(const QByteArray& dados);
    // A name that reaches the new file and nothing else, whatever happens to the folder meanwhile.
    QString NomeParaEscrita() const;
    int Descritor() const { return m_fd; }
    bool Conclui();
    void Descarta();
    const TErroDeArquivo& Erro() const { return m_erro; }

private:
    bool falha(TFalhaDeArquivo falha);
    bool destinoAceito();

    QString m_destino;
    QByteArray m_temporario;
    int m_fd = -1;
    TErroDeArquivo m_erro;
};

// Writes all the bytes to an open file, going on after interrupted or partial writes; false,
// with errno telling why, when the system refuses.
bool EscreveTudo(int fd, const char* dados, qint64 tamanho);

// Replaces destino with dados whole; false, with the reason in erro, when it cannot.
bool GravaArquivo(const QString& destino, const QByteArray& dados, TErroDeArquivo* erro = nullptr);

// The largest picture file a user may pick.
constexpr qint64 kMaiorFiguraEscolhida = 100LL * 1024 * 1024;

// Opens the file the user picked for reading when it is a regular file of at most limite bytes,
// never waiting for a pipe or a device: its descriptor, which the caller closes; -1, with the
// reason in erro, otherwise.
int AbreArquivoEscolhido(const QString& caminho, qint64 limite, TErroDeArquivo* erro = nullptr);

// Reads the whole file the user picked when it is a regular file of at most limite bytes; false,
// with the reason in erro, otherwise. It never waits for a pipe or a device.
bool LeArquivoEscolhido(const QString& caminho, qint64 limite, QByteArray* dados, TErroDeArquivo* erro = nullptr);
