#include "ArquivoDeBackup.h"

#include "ArquivoSeguro.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "PrivateFolder.h"
#include "VerificaEstrutura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace backup {

namespace {

const QString kBase = TDatabase::DatabaseFileName();

QString erroDoSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void falha(const QString& detalhe)
{
    throw EBackup(EBackup::Tipo::Falhou, detalhe);
}

bool cancelado(const Progresso& p)
{
    return p.Cancelado && p.Cancelado();
}

bool presente(const QString& caminho)
{
    const QFileInfo fi(caminho);
    return fi.exists() || fi.isSymLink();
}

// A folder of work beside the target, readable by its owner only, removed with what it holds.
std::unique_ptr<QTemporaryDir> pastaDeTrabalho(const QString& junto, const QString& prefixo)
{
    auto dir = std::make_unique<QTemporaryDir>(QDir(junto).filePath(prefixo + QStringLiteral("XXXXXX")));
    if (!dir->isValid())
        falha(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(junto), dir->errorString()));
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// Closes an archive that was only read, or drops the changes of one that failed.
struct Zip
{
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
};

QString erroDoZip(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

// One file of the folder as a member: read as the archive is written, telling the progress.
struct Fonte
{
    QString caminho;
    QString nome;
    quint64 tamanho = 0;
    time_t modificado = 0;
    const Progresso* progresso = nullptr;
    bool* cancelou = nullptr;
    int fd = -1;
    quint64 lidos = 0;
    zip_error_t erro;
};

zip_int64_t leFonte(void* dados, void* buffer, zip_uint64_t tamanho, zip_source_cmd_t comando)
{
    auto* f = static_cast<Fonte*>(dados);
    switch (comando) {
    case ZIP_SOURCE_OPEN:
        f->fd = ::open(QFile::encodeName(f->caminho).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (f->fd < 0) {
            zip_error_set(&f->erro, ZIP_ER_OPEN, errno);
            return -1;
        }
        f->lidos = 0;
        if (f->progresso->NovoArquivo)
            f->progresso->NovoArquivo(f->nome, f->tamanho);
        return 0;
    case ZIP_SOURCE_READ: {
        if (cancelado(*f->progresso)) {
            *f->cancelou = true;
            zip_error_set(&f->erro, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        // No more than the size the member was announced with: a log that grows meanwhile is
        // taken as it was when the backup began.
        const zip_uint64_t resta = f->tamanho - f->lidos;
        const ssize_t n = ::read(f->fd, buffer, size_t(std::min<zip_uint64_t>(tamanho, resta)));
        if (n < 0) {
            zip_error_set(&f->erro, ZIP_ER_READ, errno);
            return -1;
        }
        f->lidos += quint64(n);
        if (n > 0 && f->progresso->Parte)
            f->progresso->Parte(quint64(n));
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (f->fd >= 0)
            ::close(f->fd);
        f->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(buffer);
        zip_stat_init(st);
        st->size = f->tamanho;
        st->mtime = f->modificado;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&f->erro, buffer, tamanho);
    case ZIP_SOURCE_FREE:
        if (f->fd >= 0)
            ::close(f->fd);
        zip_error_fini(&f->erro);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&f->erro, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The names the folder's own machinery uses: never archived, never restored.
bool arquivoDaMaquinaria(const QString& nome)
{
    if (nome.endsWith(QLatin1String(".lck"), Qt::CaseInsensitive))
        return true;
    for (const QString& j : dbfile::JournalFiles(kBase))
        if (nome.compare(j, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Control characters (NUL, the C0 and C1 sets) and format characters (direction marks and
// overrides, invisible joiners): a name holding one shows as another name, or not at all.
bool invisivel(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Other_Control || k == QChar::Other_Format;
}

bool temInvisivel(const QString& nome)
{
    const QList<uint> letras = nome.toUcs4();
    return std::any_of(letras.cbegin(), letras.cend(), [](uint c) { return invisivel(char32_t(c)); });
}

// The name bytes as text when they are UTF-8.
std::optional<QString> comoUtf8(const QByteArray& cru)
{
    // A byte-order mark at the start is a character of the name, not to be skipped.
    QStringDecoder decodifica(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString texto = decodifica(cru);
    if (decodifica.hasError())
        return std::nullopt;
    return texto;
}

// A member's name as the archive stores it. Any byte of the C0 set or DEL is refused whatever
// the encoding; a UTF-8 name is read as such; another is read by the archive library as CP437,
// whose upper half holds no control or format character.
bool nomeCruValido(const QByteArray& cru)
{
    if (std::any_of(cru.cbegin(), cru.cend(), [](char b) { return uchar(b) < 0x20 || uchar(b) == 0x7F; }))
        return false;
    const std::optional<QString> texto = comoUtf8(cru);
    return !texto || !temInvisivel(*texto);
}

std::function<quint64(const QString&)>& medidaDoEspaco()
{
    static std::function<quint64(const QString&)> medida;
    return medida;
}

} // namespace

QString NomeVisivel(const QByteArray& nomeCru)
{
    // "\x1B" for a byte or a character of one byte, "\u202E" for a wider character.
    auto escape = [](uint c) {
        const bool byte = c < 0x100;
        return (byte ? QStringLiteral("\\x") : QStringLiteral("\\u"))
            + QString::number(c, 16).toUpper().rightJustified(byte ? 2 : 4, QLatin1Char('0'));
    };
    QString out;
    const std::optional<QString> texto = comoUtf8(nomeCru);
    if (!texto) {
        for (char b : nomeCru)
            out += uchar(b) < 0x20 || uchar(b) >= 0x7F ? escape(uchar(b)) : QString(QLatin1Char(b));
        return out;
    }
    for (uint c : texto->toUcs4())
        out += invisivel(char32_t(c)) ? escape(c) : QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    return out;
}

quint64 EspacoLivre(const QString& pasta)
{
    if (medidaDoEspaco())
        return medidaDoEspaco()(pasta);
    struct statvfs st{};
    if (::statvfs(QFile::encodeName(pasta).constData(), &st) != 0)
        return 0;
    return quint64(st.f_bavail) * quint64(st.f_frsize);
}

void AjustarEspacoLivre(std::function<quint64(const QString&)> medida)
{
    medidaDoEspaco() = std::move(medida);
}

QString FormataTamanho(quint64 n)
{
    if (n < 1024)
        return QStringLiteral("%1 B").arg(n);
    quint64 unidade = quint64(1) << 10;
    QString nome = QStringLiteral("KB");
    if (n >= (quint64(1) << 30)) {
        unidade = quint64(1) << 30;
        nome = QStringLiteral("GB");
    } else if (n >= (quint64(1) << 20)) {
        unidade = quint64(1) << 20;
        nome = QStringLiteral("MB");
    }
    // The hundredths from the remainder, so a count near the top of 64 bits never overflows.
    const quint64 inteiro = n / unidade;
    const quint64 centesimos = (n % unidade) * 100 / unidade;
    return QStringLiteral("%1,%2 %3").arg(inteiro).arg(centesimos, 2, 10, QLatin1Char(' ')).arg(nome);
}

int Porcentagem(quint64 feito, quint64 total)
{
    if (total == 0)
        return 100;
    if (feito >= total)
        return 100;
    // feito x 100 passes 64 bits long before the counts do.
    return int((unsigned __int128)feito * 100 / total);
}

QString NomePadrao(const QDate& data)
{
    return QStringLiteral("iNUSKKelvano") + data.toString(QStringLiteral("dd_MM_yy"));
}

bool NomeDeArquivoValido(const QString& nome)
{
    if (nome.trimmed().isEmpty() || nome.startsWith(QLatin1Char('.')))
        return false;
    for (QChar c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool GuardadoSemCompressao(const QString& membro)
{
    static const QStringList sufixos = {QStringLiteral("GIF"), QStringLiteral("PNG"), QStringLiteral("Z"),
                                        QStringLiteral("ZIP"), QStringLiteral("ZOO"), QStringLiteral("ARC"),
                                        QStringLiteral("LZH"), QStringLiteral("ARJ"), QStringLiteral("TAZ"),
                                        QStringLiteral("TGZ"), QStringLiteral("LHA")};
    const qsizetype ponto = membro.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return false;
    return sufixos.contains(membro.mid(ponto + 1), Qt::CaseInsensitive);
}

bool NomeDeMembroValido(const QString& nome)
{
    return NomeDeArquivoValido(nome) && !temInvisivel(nome) && nome != QLatin1String("..") && !arquivoDaMaquinaria(nome);
}

namespace {
// The folder's plain, visible files but its machinery, split by whether a restore takes the name.
QStringList arquivosDaPasta(const QString& pastaDaBase, bool restauraveis)
{
    QStringList out;
    const QDir pasta(pastaDaBase);
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        if (arquivoDaMaquinaria(nome) || NomeDeMembroValido(nome) != restauraveis)
            continue;
        out << (restauraveis ? nome : NomeVisivel(QFile::encodeName(nome)));
    }
    return out;
}
} // namespace

QStringList ArquivosDaPasta(const QString& pastaDaBase)
{
    return arquivosDaPasta(pastaDaBase, true);
}

QStringList ArquivosDeixados(const QString& pastaDaBase)
{
    return arquivosDaPasta(pastaDaBase, false);
}

void CriaBackup(const QString& pastaDaBase, const QString& arquivo, const Progresso& progresso)
{
    if (pastaDaBase.isEmpty() || !QFileInfo(pastaDaBase).isDir() || !TDatabase::DatabaseExists(pastaDaBase))
        throw EBackup(EBackup::Tipo::SemBase, QDir::toNativeSeparators(pastaDaBase));
    const QString destino = QFileInfo(arquivo).absolutePath();
    if (!QFileInfo(destino).isDir())
        falha(QStringLiteral("%1: the folder does not exist").arg(QDir::toNativeSeparators(destino)));
    auto trabalho = pastaDeTrabalho(destino, QStringLiteral(".backup-"));

    // The database as one committed state, copied through the database itself.
    const QString copia = QDir(trabalho->path()).filePath(kBase);
    try {
        dbfile::CopyLive(QDir(pastaDaBase).filePath(kBase), copia, [&](qint64, qint64) { return !cancelado(progresso); });
    } catch (const EAbort&) {
        throw EBackup(EBackup::Tipo::Cancelado);
    } catch (const EDatabaseError& e) {
        falha(e.Message());
    }

    struct Membro
    {
        QString nome, caminho;
        quint64 tamanho;
        time_t modificado;
    };
    QList<Membro> membros;
    quint64 total = 0;
    auto acrescenta = [&](const QString& nome, const QString& caminho) {
        const QFileInfo fi(caminho);
        membros.append({nome, caminho, quint64(fi.size()), time_t(fi.lastModified().toSecsSinceEpoch())});
        total += quint64(fi.size());
    };
    acrescenta(kBase, copia);
    for (const QString& nome : ArquivosDaPasta(pastaDaBase))
        if (nome != kBase)
            acrescenta(nome, QDir(pastaDaBase).filePath(nome));
    if (progresso.TotalDeArquivos)
        progresso.TotalDeArquivos(int(membros.size()));
    if (progresso.TotalDeBytes)
        progresso.TotalDeBytes(total);

    const QString parcial = QDir(trabalho->path()).filePath(QStringLiteral("arquivo.zip"));
    QString erro;
    if (!CriaArquivoPrivado(parcial, &erro))
        falha(erro);
    Zip zip;
    int codigo = 0;
    zip.z = zip_open(QFile::encodeName(parcial).constData(), ZIP_TRUNCATE, &codigo);
    if (!zip.z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString texto = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        falha(texto);
    }
    bool cancelou = false;
    for (const Membro& m : membros) {
        auto* f = new Fonte{m.caminho, m.nome, m.tamanho, m.modificado, &progresso, &cancelou, -1, 0, {}};
        zip_error_init(&f->erro);
        zip_source_t* fonte = zip_source_function(zip.z, leFonte, f);
        if (!fonte) {
            zip_error_fini(&f->erro);
            delete f;
            falha(erroDoZip(zip.z));
        }
        const zip_int64_t i = zip_file_add(zip.z, m.nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(fonte);
            falha(erroDoZip(zip.z));
        }
        const bool guardado = GuardadoSemCompressao(m.nome);
        if (zip_set_file_compression(zip.z, zip_uint64_t(i), guardado ? ZIP_CM_STORE : ZIP_CM_DEFLATE, guardado ? 0 : 9) != 0)
            falha(erroDoZip(zip.z));
    }
    if (zip_set_archive_comment(zip.z, kComentario.constData(), zip_uint16_t(kComentario.size())) != 0)
        falha(erroDoZip(zip.z));
    if (zip_close(zip.z) != 0) {
        if (cancelou)
            throw EBackup(EBackup::Tipo::Cancelado);
        falha(erroDoZip(zip.z));
    }
    zip.z = nullptr;

    // Only a complete archive with its mark takes the name.
    {
        Zip lido;
        lido.z = zip_open(QFile::encodeName(parcial).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
        int tamanho = 0;
        const char* comentario = lido.z ? zip_get_archive_comment(lido.z, &tamanho, ZIP_FL_ENC_RAW) : nullptr;
        if (!lido.z || zip_get_num_entries(lido.z, 0) != membros.size() || !comentario
            || QByteArray(comentario, tamanho) != kComentario)
            falha(QStringLiteral("%1: the archive written is not complete").arg(QDir::toNativeSeparators(arquivo)));
    }
    QFile::setPermissions(parcial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivo).constData()) != 0)
        falha(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(arquivo), erroDoSistema()));
    SincronizaPasta(destino);
}

namespace {

struct Entrada
{
    zip_uint64_t indice;
    QString nome;
    quint64 tamanho;
};

template<typename T>
T le(const QByteArray& b, qint64 pos)
{
    return qFromLittleEndian<T>(b.constData() + pos);
}

// The members' names exactly as the archive stores them, in the order of its central directory
// (the archive library's order). The library hands names out through its encoding guess, which
// makes control bytes printable, and even raw with any NUL turned into a blank; so the
// directory is read here, from the archive's open file. Nothing when it does not read.
std::optional<QList<QByteArray>> nomesCrus(int fd)
{
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    const qint64 tamanho = f.size();
    // The end record: its signature, 22 bytes and the archive comment close the file.
    const qint64 cauda = qMin<qint64>(tamanho, 22 + 0xFFFF);
    if (cauda < 22 || !f.seek(tamanho - cauda))
        return std::nullopt;
    const QByteArray fim = f.read(cauda);
    qint64 pos = fim.size() - 22;
    while (pos >= 0 && !(le<quint32>(fim, pos) == 0x06054b50 && pos + 22 + le<quint16>(fim, pos + 20) == fim.size()))
        --pos;
    if (pos < 0)
        return std::nullopt;
    quint64 total = le<quint16>(fim, pos + 10);
    quint64 tamanhoDir = le<quint32>(fim, pos + 12);
    quint64 inicio = le<quint32>(fim, pos + 16);
    if (total == 0xFFFF || tamanhoDir == 0xFFFFFFFF || inicio == 0xFFFFFFFF) {
        // Zip64: the locator just before the end record tells where its own end record is.
        if (pos < 20 || le<quint32>(fim, pos - 20) != 0x07064b50 || !f.seek(qint64(le<quint64>(fim, pos - 12))))
            return std::nullopt;
        const QByteArray fim64 = f.read(56);
        if (fim64.size() < 56 || le<quint32>(fim64, 0) != 0x06064b50)
            return std::nullopt;
        total = le<quint64>(fim64, 32);
        tamanhoDir = le<quint64>(fim64, 40);
        inicio = le<quint64>(fim64, 48);
    }
    if (inicio > quint64(tamanho) || tamanhoDir > quint64(tamanho) - inicio || !f.seek(qint64(inicio)))
        return std::nullopt;
    const QByteArray dir = f.read(qint64(tamanhoDir));
    QList<QByteArray> nomes;
    qint64 p = 0;
    for (quint64 i = 0; i < total; ++i) {
        if (p + 46 > dir.size() || le<quint32>(dir, p) != 0x02014b50)
            return std::nullopt;
        const qint64 nome = le<quint16>(dir, p + 28);
        const qint64 resto = qint64(le<quint16>(dir, p + 30)) + le<quint16>(dir, p + 32);
        if (p + 46 + nome + resto > dir.size())
            return std::nullopt;
        nomes << dir.mid(p + 46, nome);
        p += 46 + nome + resto;
    }
    return nomes;
}

// Opens an archive for a restore and checks it whole before anything is written.
QList<Entrada> verifica(zip_t** z, const QString& arquivo, const QString& pastaDaBase)
{
    // Read through one descriptor of a regular file, opened without waiting: a pipe or a device
    // picked would otherwise hold the program for ever.
    TErroDeArquivo erro;
    const int fd = AbreArquivoEscolhido(arquivo, std::numeric_limits<qint64>::max(), &erro);
    if (fd < 0)
        throw EBackup(erro.Falha == TFalhaDeArquivo::NaoComum ? EBackup::Tipo::NaoComum : EBackup::Tipo::Invalido,
                      QDir::toNativeSeparators(arquivo));
    const std::optional<QList<QByteArray>> crus = nomesCrus(fd);
    int codigo = 0;
    // The library reads from where the file stands; once open, it owns the descriptor.
    *z = ::lseek(fd, 0, SEEK_SET) == 0 ? zip_fdopen(fd, ZIP_CHECKCONS, &codigo) : nullptr;
    if (!*z) {
        ::close(fd);
        throw EBackup(EBackup::Tipo::Invalido, QDir::toNativeSeparators(arquivo));
    }
    int tamanho = 0;
    const char* comentario = zip_get_archive_comment(*z, &tamanho, ZIP_FL_ENC_RAW);
    if (!comentario || QByteArray(comentario, tamanho) != kComentario)
        throw EBackup(EBackup::Tipo::Invalido, QDir::toNativeSeparators(arquivo));

    QList<Entrada> entradas;
    QSet<QString> vistos;
    // The names read here must be the ones the library read.
    const zip_int64_t n = zip_get_num_entries(*z, 0);
    if (!crus || crus->size() != n)
        throw EBackup(EBackup::Tipo::Invalido, QDir::toNativeSeparators(arquivo));
    quint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(*z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)
            || !(st.valid & ZIP_STAT_COMP_SIZE))
            throw EBackup(EBackup::Tipo::Invalido, QDir::toNativeSeparators(arquivo));
        const QByteArray& cru = (*crus)[i];
        const QString nome = QString::fromUtf8(st.name);
        if (!nomeCruValido(cru) || !NomeDeMembroValido(nome) || vistos.contains(nome.toLower()))
            throw EBackup(EBackup::Tipo::MembroInvalido, NomeVisivel(cru));
        // A few kilobytes that claim to be a gigabyte are no backup of this program.
        if (st.size / kExpansaoMaxima >= qMax<quint64>(st.comp_size, 1))
            throw EBackup(EBackup::Tipo::TamanhoInvalido, nome);
        total = st.size > std::numeric_limits<quint64>::max() - total ? std::numeric_limits<quint64>::max() : total + st.size;
        // A link, a folder or a device is no file to restore, whatever its name.
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        if (zip_file_get_external_attributes(*z, zip_uint64_t(i), 0, &sistema, &atributos) != 0)
            throw EBackup(EBackup::Tipo::Invalido, QDir::toNativeSeparators(arquivo));
        const mode_t modo = mode_t(atributos >> 16);
        if (sistema == ZIP_OPSYS_UNIX && (modo & S_IFMT) != 0 && !S_ISREG(modo))
            throw EBackup(EBackup::Tipo::MembroInvalido, nome);
        // Whatever holds the name in the folder is replaced only when it is a plain file.
        const QString alvo = QDir(pastaDaBase).filePath(nome);
        if (presente(alvo) && (!QFileInfo(alvo).isFile() || QFileInfo(alvo).isSymLink()))
            throw EBackup(EBackup::Tipo::MembroInvalido, nome);
        vistos.insert(nome.toLower());
        entradas.append({zip_uint64_t(i), nome, quint64(st.size)});
    }
    if (!std::any_of(entradas.cbegin(), entradas.cend(), [](const Entrada& e) { return e.nome == kBase; }))
        throw EBackup(EBackup::Tipo::SemBaseNoArquivo, QDir::toNativeSeparators(arquivo));
    // Every member is written beside the files it replaces before those go.
    const quint64 livre = EspacoLivre(pastaDaBase);
    if (total > livre || livre - total < kReservaDeEspaco)
        throw EBackup::SemEspaco(total > std::numeric_limits<quint64>::max() - kReservaDeEspaco ? total : total + kReservaDeEspaco,
                                 livre);
    return entradas;
}

void extrai(zip_t* z, const Entrada& e, const QString& para, const Progresso& progresso)
{
    QString erro;
    if (!CriaArquivoPrivado(para, &erro))
        falha(erro);
    const int fd = ::open(QFile::encodeName(para).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        falha(QStringLiteral("%1: %2").arg(para, erroDoSistema()));
    struct Fecha
    {
        int fd;
        zip_file_t* f = nullptr;
        ~Fecha()
        {
            if (f)
                zip_fclose(f);
            ::close(fd);
        }
    } fecha{fd};
    fecha.f = zip_fopen_index(z, e.indice, 0);
    if (!fecha.f)
        falha(QStringLiteral("%1: %2").arg(e.nome, erroDoZip(z)));
    if (progresso.NovoArquivo)
        progresso.NovoArquivo(e.nome, e.tamanho);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    quint64 lidos = 0;
    for (;;) {
        if (cancelado(progresso))
            throw EBackup(EBackup::Tipo::Cancelado);
        // The data is checked against its CRC as it is read: a damaged member fails here.
        const zip_int64_t n = zip_fread(fecha.f, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            falha(QStringLiteral("%1: %2").arg(e.nome, QString::fromLocal8Bit(zip_file_strerror(fecha.f))));
        if (n == 0)
            break;
        // What comes past the declared size is never written.
        if (quint64(n) > e.tamanho - lidos)
            throw EBackup(EBackup::Tipo::TamanhoInvalido, e.nome);
        if (!EscreveTudo(fd, buffer.constData(), n))
            falha(QStringLiteral("%1: %2").arg(para, erroDoSistema()));
        lidos += quint64(n);
        if (progresso.Parte)
            progresso.Parte(quint64(n));
    }
    if (lidos != e.tamanho)
        falha(QStringLiteral("%1: the member is not complete").arg(e.nome));
    if (::fsync(fd) != 0)
        falha(QStringLiteral("%1: %2").arg(para, erroDoSistema()));
}

} // namespace

QStringList VerificaBackup(const QString& arquivo, const QString& pastaDaBase)
{
    Zip zip;
    QStringList nomes;
    for (const Entrada& e : verifica(&zip.z, arquivo, pastaDaBase))
        nomes << e.nome;
    return nomes;
}

void RestauraBackup(const QString& arquivo, const QString& pastaDaBase, const Progresso& progresso)
{
    if (pastaDaBase.isEmpty() || !QFileInfo(pastaDaBase).isDir())
        throw EBackup(EBackup::Tipo::SemBase, QDir::toNativeSeparators(pastaDaBase));
    Zip zip;
    const QList<Entrada> entradas = verifica(&zip.z, arquivo, pastaDaBase);

    quint64 total = 0;
    for (const Entrada& e : entradas)
        total += e.tamanho;
    if (progresso.TotalDeArquivos)
        progresso.TotalDeArquivos(int(entradas.size()));
    if (progresso.TotalDeBytes)
        progresso.TotalDeBytes(total);

    // Everything is extracted aside, in the folder itself so that it moves in by renaming.
    auto trabalho = pastaDeTrabalho(pastaDaBase, QStringLiteral(".restauracao-"));
    const QDir novos(trabalho->path());
    for (const Entrada& e : entradas)
        extrai(zip.z, e, novos.filePath(e.nome), progresso);

    // The database it holds must be whole and of this program before it replaces anything.
    const QStringList problemas = dbfile::CheckFile(novos.filePath(kBase));
    if (!problemas.isEmpty())
        throw EBackup(EBackup::Tipo::BaseDanificada, problemas.join(QLatin1Char('\n')));
    try {
        TDatabase base;
        base.SetDirectory(novos.path());
        base.Open();
        const QStringList diferencas = VerificaEstrutura(&base);
        base.Close();
        if (!diferencas.isEmpty())
            throw EBackup(EBackup::Tipo::BaseDanificada, diferencas.join(QLatin1Char('\n')));
    } catch (const EDatabaseError& e) {
        throw EBackup(EBackup::Tipo::BaseDanificada, e.Message());
    }
    if (cancelado(progresso))
        throw EBackup(EBackup::Tipo::Cancelado);

    // The files the archive replaces are kept aside until every one is in place.
    const QDir antigos(novos.filePath(QStringLiteral(".anteriores")));
    if (!CriaPastaPrivada(antigos.path()))
        falha(QStringLiteral("%1: %2").arg(antigos.path(), erroDoSistema()));
    TrocaDeArquivos trocas;
    auto move = [&](const QString& de, const QString& para) {
        QString motivo;
        if (!trocas.Move(de, para, &motivo)) {
            trocas.Desfaz();
            falha(motivo);
        }
    };
    const QDir pasta(pastaDaBase);
    for (const Entrada& e : entradas) {
        if (e.nome == kBase)
            continue;
        if (presente(pasta.filePath(e.nome)))
            move(pasta.filePath(e.nome), antigos.filePath(e.nome));
        move(novos.filePath(e.nome), pasta.filePath(e.nome));
    }
    try {
        dbfile::ReplaceFile(pastaDaBase, novos.filePath(kBase), antigos.filePath(kBase));
    } catch (const EDatabaseError& e) {
        trocas.Desfaz();
        falha(e.Message());
    }
    SincronizaPasta(pastaDaBase);
}

} // namespace backup
