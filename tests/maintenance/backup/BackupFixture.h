#pragma once
// Database folders, archives and snapshots for the backup tests: an installed database in a
// temporary folder, zip archives written member by member (names, kinds and comments of any
// sort), and a picture of a folder to tell that nothing in it changed.
#include "Database.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace fixture {

// An installed database in the folder "base" and an empty folder "destino", in a temporary folder.
class Pastas : public ::testing::Test
{
protected:
    void SetUp() override;

    TempDir dir;
    QString base;
    QString destino;
};

// The installation database in folder (created when missing).
void InstalaBase(const QString& pasta);
QString ArquivoDaBase(const QString& pasta);


struct Membro
{
    QByteArray nome;
    QByteArray dados;
    quint32 modoUnix = 0100600; // a plain file; 0120777 makes a symbolic link
};
// Writes an archive with these members, names byte for byte (a NUL included); the comment is
// left out when comentario is null.
void CriaZip(const QString& arquivo, const QList<Membro>& membros, const QByteArray* comentario);
// Makes a member of an archive declare another uncompressed size, in its local header and in
// the central directory alike (its data and checksum stay as they were).
void DeclaraTamanho(const QString& arquivo, const QByteArray& membro, quint32 tamanho);
// The members' names of an archive and its comment.
QStringList Membros(const QString& arquivo);
QByteArray Comentario(const QString& arquivo);
QByteArray Conteudo(const QString& arquivo, const QString& membro);
int Compressao(const QString& arquivo, const QString& membro); // ZIP_CM_*

// Every file and folder below pasta (relative name -> content; folders and links marked), lock
// files left out.
QMap<QString, QByteArray> Retrato(const QString& pasta);
// Permission bits of a file.
int Permissoes(const QString& caminho);

} // namespace fixture
