/*
 * Builds and inspects the fixtures for the backup tests. It installs a database in a folder,
 * writes zip archives with libzip and patches their raw bytes, reads archives back with libzip,
 * and takes snapshots of folders. Byte patches go through reescreve, which reads the whole file,
 * lets a callback change it and writes it back from the start; cadaRegistro finds the records to
 * change. Each reader opens the archive read-only with consistency checks and discards it
 * afterwards. A reader returns empty, or -1, when the archive or member is missing.
 */
#include "BackupFixture.h"

#include "DataModuleKelvanu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <QtEndian>
#include <zip.h>

#include <functional>
#include <utility>

namespace fixture {

void Pastas::SetUp()
{
    base = dir.file(QStringLiteral("base"));
    destino = dir.file(QStringLiteral("destino"));
    // Only base gets a database; destino stays an empty target folder.
    QDir().mkpath(destino);
    InstalaBase(base);
}

void InstalaBase(const QString& pasta)
{
    // mkpath creates missing parents and succeeds when the folder already exists.
    QDir().mkpath(pasta);
    InstalaBaseDeDados(pasta);
}

QString ArquivoDaBase(const QString& pasta)
{
    return QDir(pasta).filePath(TDatabase::DatabaseFileName());
}

namespace {
// A name with a NUL goes to the library with 0xFF in its place, put back in the file afterwards.
QByteArray semNul(const QByteArray& nome)
{
    QByteArray out = nome;
    out.replace('\0', '\xFF');
    return out;
}

// Calls muda(record, position of the name) for each local header and central directory entry
// of the archive's bytes whose name is nome.
template<typename F>
void cadaRegistro(QByteArray& bytes, const QByteArray& nome, F muda)
{
    // A local header stores its name at offset 30 with the length at 26; a central entry stores
    // its name at 46 with the length at 28. The second value also flags central records.
    for (const auto& [assinatura, nomeEm] : {std::pair<QByteArray, int>{QByteArray("PK\x03\x04", 4), 30},
                                            std::pair<QByteArray, int>{QByteArray("PK\x01\x02", 4), 46}}) {
        // This is a raw signature scan, so a match inside member data is only kept if the name
        // bytes at that offset equal nome.
        for (qsizetype p = bytes.indexOf(assinatura); p >= 0; p = bytes.indexOf(assinatura, p + 1)) {
            const int tamanhoDoNome = qFromLittleEndian<quint16>(bytes.constData() + p + (nomeEm == 30 ? 26 : 28));
            if (bytes.mid(p + nomeEm, tamanhoDoNome) == nome)
                muda(p, nomeEm == 46);
        }
    }
}

void reescreve(const QString& arquivo, const std::function<void(QByteArray&)>& muda)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    muda(bytes);
    f.seek(0);
    // Every change made here keeps the byte count, so writing from offset 0 covers the whole old
    // file and leaves no stale tail.
    ASSERT_EQ(f.write(bytes), bytes.size());
}
} // namespace

void DeclaraTamanho(const QString& arquivo, const QByteArray& membro, quint32 tamanho)
{
    int mudados = 0;
    reescreve(arquivo, [&](QByteArray& bytes) {
        cadaRegistro(bytes, membro, [&](qsizetype p, bool central) {
            // The uncompressed size field sits at offset 22 in a local header and at 24 in a
            // central entry.
            qToLittleEndian<quint32>(tamanho, bytes.data() + p + (central ? 24 : 22));
            ++mudados;
        });
    });
    // Expects exactly one local header plus one central entry; a repeated or unmatched name fails
    // here.
    ASSERT_EQ(mudados, 2) << membro.constData();
}

void CriaZip(const QString& arquivo, const QList<Membro>& membros, const QByteArray* comentario)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr) << erro;
    for (const Membro& m : membros) {
        zip_source_t* s = zip_source_buffer(z, m.dados.constData(), zip_uint64_t(m.dados.size()), 0);
        // libzip takes the name as a C string, so a NUL would cut it short. The 0xFF copy keeps
        // the full length, and RAW stores the bytes unconverted.
        const zip_int64_t i = zip_file_add(z, semNul(m.nome).constData(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(i, 0) << zip_strerror(z);
        // The Unix mode lives in the high 16 bits of the external attributes, e.g. 0100600 << 16.
        ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, m.modoUnix << 16), 0);
    }
    if (comentario) {
        ASSERT_EQ(zip_set_archive_comment(z, comentario->constData(), zip_uint16_t(comentario->size())), 0);
    }
    ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
    // After closing, each name with a NUL is written back over its 0xFF form at the same length.
    // For example, "a\xFFb" becomes "a\0b" in both records.
    for (const Membro& m : membros) {
        if (!m.nome.contains('\0'))
            continue;
        reescreve(arquivo, [&](QByteArray& bytes) {
            cadaRegistro(bytes, semNul(m.nome), [&](qsizetype p, bool central) {
                bytes.replace(p + (central ? 46 : 30), m.nome.size(), m.nome);
            });
        });
    }
}

namespace {
zip_t* abre(const QString& arquivo)
{
    int erro = 0;
    // CHECKCONS makes an inconsistent archive fail to open. The EXPECT records that failure, and
    // callers then return their empty default.
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    EXPECT_NE(z, nullptr) << arquivo.toStdString() << ": " << erro;
    return z;
}
} // namespace

QStringList Membros(const QString& arquivo)
{
    QStringList out;
    if (zip_t* z = abre(arquivo)) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_discard(z);
    }
    return out;
}

QByteArray Comentario(const QString& arquivo)
{
    QByteArray out;
    if (zip_t* z = abre(arquivo)) {
        int n = 0;
        if (const char* c = zip_get_archive_comment(z, &n, ZIP_FL_ENC_RAW))
            out = QByteArray(c, n);
        zip_discard(z);
    }
    return out;
}

QByteArray Conteudo(const QString& arquivo, const QString& membro)
{
    QByteArray out;
    if (zip_t* z = abre(arquivo)) {
        zip_stat_t st;
        if (zip_stat(z, membro.toUtf8().constData(), 0, &st) == 0) {
            // The buffer is sized by the declared size, so the read must fill it exactly.
            out.resize(qsizetype(st.size));
            zip_file_t* f = zip_fopen(z, membro.toUtf8().constData(), 0);
            EXPECT_EQ(zip_fread(f, out.data(), st.size), zip_int64_t(st.size));
            zip_fclose(f);
        }
        zip_discard(z);
    }
    return out;
}

int Compressao(const QString& arquivo, const QString& membro)
{
    int out = -1;
    if (zip_t* z = abre(arquivo)) {
        zip_stat_t st;
        if (zip_stat(z, membro.toUtf8().constData(), 0, &st) == 0)
            out = st.comp_method;
        zip_discard(z);
    }
    return out;
}

QMap<QString, QByteArray> Retrato(const QString& pasta)
{
    QMap<QString, QByteArray> out;
    // Hidden and System include dotfiles and special entries; the iterator recurses into
    // subfolders.
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(pasta);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi(p);
        const QString nome = base.relativeFilePath(p);
        // Lock files come into being when a lock is first taken; they hold nothing.
        if (fi.fileName().endsWith(QLatin1String(".lck")) || fi.fileName() == QLatin1String("lck.dat"))
            continue;
        // The link check comes before isDir because a link to a folder is both. Links are compared
        // by target, not by the content they lead to.
        if (fi.isSymLink())
            out[nome] = "<link>" + QFile::encodeName(fi.symLinkTarget());
        else if (fi.isDir())
            out[nome] = "<dir>";
        else {
            QFile f(p);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
            out[nome] = f.readAll();
        }
    }
    return out;
}

int Permissoes(const QString& caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    // Drops the file-type bits but keeps setuid, setgid and sticky; e.g. 040700 gives 0700.
    return int(st.st_mode & 07777);
}

} // namespace fixture
