/*
 * Damages a closed SQLite database file in place for the repair tests. Paginas asks SQLite's
 * dbstat table which pages belong to a table or index. The writers overwrite those pages, or cut
 * the file short, at byte offsets worked out from a fixed page size. A failed step fails the
 * running test.
 */
#include "DanoFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace dano {

namespace {
// Offsets assume the database uses this page size: page p starts at (p - 1) * 4096, so page 3
// starts at byte 8192.
constexpr int kPagina = 4096;

// An ASSERT failure here returns only from this helper, not from the test that called it.
void escreve(const QString& arquivo, qint64 posicao, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(posicao));
    ASSERT_EQ(f.write(dados), dados.size());
}
} // namespace

QList<int> Paginas(const QString& arquivo, const QString& objeto, const char* tipo)
{
    QList<int> out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray nome = objeto.toUtf8();
    sqlite3_bind_text(st, 1, nome.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, tipo, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void RasgaPagina(const QString& arquivo, int pagina)
{
    // Zeroes the first 2048 bytes; page 5, for example, loses bytes 16384 to 18431.
    escreve(arquivo, qint64(pagina - 1) * kPagina, QByteArray(kPagina / 2, '\0'));
}

void ZeraPagina(const QString& arquivo, int pagina)
{
    escreve(arquivo, qint64(pagina - 1) * kPagina, QByteArray(kPagina, '\0'));
}

void QuebraIndice(const QString& arquivo, const QString& indice)
{
    QList<int> paginas = Paginas(arquivo, indice, "leaf") + Paginas(arquivo, indice, "internal");
    // An empty list means no index of that name was found.
    ASSERT_FALSE(paginas.isEmpty()) << indice.toStdString();
    for (int p : paginas)
        escreve(arquivo, qint64(p - 1) * kPagina, QByteArray(kPagina, char(0xa5)));
}

void TrocaNaTabela(const QString& arquivo, const QString& tabela, const QByteArray& de, const QByteArray& para)
{
    ASSERT_EQ(de.size(), para.size());
    int achados = 0;
    for (int p : Paginas(arquivo, tabela)) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.seek(qint64(p - 1) * kPagina));
        const QByteArray pagina = f.read(kPagina);
        // Every occurrence is overwritten, but the check below needs exactly one across all pages,
        // so the searched bytes must be unique.
        for (qsizetype i = pagina.indexOf(de); i >= 0; i = pagina.indexOf(de, i + 1)) {
            escreve(arquivo, qint64(p - 1) * kPagina + i, para);
            ++achados;
        }
    }
    ASSERT_EQ(achados, 1) << de.toStdString();
}

void Trunca(const QString& arquivo, int paginas)
{
    QFile f(arquivo);
    // Removes paginas * 4096 bytes from the end; 4 pages remove 16384 bytes.
    ASSERT_TRUE(f.resize(f.size() - qint64(paginas) * kPagina));
}

} // namespace dano
