#pragma once
// Changes a database folder's file with plain SQL, as another tool (the sqlite3 shell) would,
// behind the datasets' back. A failing statement fails the test.
#include "Database.h"

#include <QDir>
#include <QString>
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
