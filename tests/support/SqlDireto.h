#pragma once
// Changes or reads a database folder's file with plain SQL, as another tool (the sqlite3 shell)
// would, behind the datasets' back, or holds a lock on it as another workstation would. A failing
// statement fails the test.
#include "Database.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void SqlDireto(const QString& pasta, const QString& texto)
{
    sqlite3* db = nullptr;
    const QByteArray arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName()).toUtf8();
    if (sqlite3_open_v2(arquivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << arquivo.constData();
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, &erro);
    EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "") << "\n" << texto.toStdString();
    sqlite3_free(erro);
    sqlite3_close(db);
}

// Runs a query on a database folder's file on a connection of its own, opened as asked, and hands
// each row to porLinha. A failing query fails the test.
template<typename F> void ConsultaDireta(const QString& pasta, const QString& consulta, int abertura, F&& porLinha)
{
    sqlite3* db = nullptr;
    const QByteArray arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName()).toUtf8();
    if (sqlite3_open_v2(arquivo.constData(), &db, abertura, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << arquivo.constData();
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, consulta.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << consulta.toStdString();
        sqlite3_close(db);
        return;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        porLinha(st);
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << consulta.toStdString();
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The rows of a query on a database folder's file, read with plain SQL: one text per row, its
// columns joined by "|". A failing query fails the test.
inline QStringList SqlConsulta(const QString& pasta, const QString& texto)
{
    QStringList out;
    ConsultaDireta(pasta, texto, SQLITE_OPEN_READONLY, [&out](sqlite3_stmt* st) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        out << cols.join(QLatin1Char('|'));
    });
    return out;
}

// Another workstation's lock on a database folder's file, taken with plain SQL ("BEGIN
// IMMEDIATE", "BEGIN EXCLUSIVE", or "BEGIN; SELECT ..." for a reader) and held until Solta()
// or the end of the scope.
class TravaDireta
{
public:
    TravaDireta(const QString& pasta, const char* comeco)
    {
        const QByteArray arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName()).toUtf8();
        if (sqlite3_open_v2(arquivo.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << arquivo.constData();
            return;
        }
        EXPECT_EQ(sqlite3_exec(m_db, comeco, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db) << "\n" << comeco;
    }
    ~TravaDireta() { Solta(); }
    TravaDireta(const TravaDireta&) = delete;
    TravaDireta& operator=(const TravaDireta&) = delete;

    void Solta()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};


// Reads a database folder's file with plain SQL, on a connection of its own: every row a query
// returns, as the texts of its columns (null as "NULL", blobs in hex). Opened for writing, as any
// tool opens it, so that it rolls back what a killed program left half done.
inline QList<QStringList> RegistrosDiretos(const QString& pasta, const QString& consulta)
{
    QList<QStringList> registros;
    ConsultaDireta(pasta, consulta, SQLITE_OPEN_READWRITE, [&registros](sqlite3_stmt* st) {
        QStringList colunas;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: colunas << QStringLiteral("NULL"); break;
            case SQLITE_BLOB:
                colunas << QString::fromLatin1(
                    QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)).toHex());
                break;
            default: colunas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); break;
            }
        }
        registros << colunas;
    });
    return registros;
}

// The same, one line a row, its columns joined by " | ".
inline QStringList LinhasDiretas(const QString& pasta, const QString& consulta)
{
    QStringList linhas;
    for (const QStringList& r : RegistrosDiretos(pasta, consulta))
        linhas << r.join(QStringLiteral(" | "));
    return linhas;
}

// The first column of the first row ("NULL" for null, "" when there is no row).
inline QString ValorDireto(const QString& pasta, const QString& consulta)
{
    const QList<QStringList> registros = RegistrosDiretos(pasta, consulta);
    return registros.isEmpty() || registros.first().isEmpty() ? QString() : registros.first().first();
}
