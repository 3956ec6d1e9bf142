/*
 * Builds a throwaway database folder for the benchmarks: the installation database is created in a
 * temporary directory set as the alias's path, then persons and, if asked, evaluations are added
 * through the SQLite C API in one transaction. The folder lasts as long as the object, since
 * QTemporaryDir removes it when it goes.
 */
#pragma once
// A database folder with a large register for the benchmarks: the installation database plus
// 100,000 persons (or as many as asked) and, when asked, evaluations, written with plain SQL in
// one step.
#include "DataModuleKelvanu.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <sqlite3.h>

struct BigRegister
{
    QTemporaryDir dir;
    QString folder;

    explicit BigRegister(int evaluations = 0, int persons = 100000)
    {
        // Points the XDG configuration directory inside the temporary folder, so settings stored
        // under that standard stay out of the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        InstalaBaseDeDados(folder);
        sqlite3* db = nullptr;
        sqlite3_open(QDir(folder).filePath(TDatabase::DatabaseFileName()).toUtf8().constData(), &db);
        // One transaction for every insert, so SQLite commits once instead of once per row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        static const char* first[] = {"José", "Maria", "João", "Ana", "Antônio", "Luíza", "Carlos", "Beatriz", "Paulo", "Júlia"};
        static const char* last[] = {"Silva", "Santos", "Oliveira", "Souza", "Conceição", "Pereira", "Ferreira", "Araújo"};
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (?,?,?,?)", -1, &p, nullptr);
        for (int i = 1; i <= persons; ++i) {
            // Example: i = 23 takes first[3] and last[(23 / 10) % 8] = last[2], giving "Ana
            // Oliveira 23"; the trailing number makes every name unique.
            const QString nome = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(first[i % 10]), QString::fromUtf8(last[(i / 10) % 8])).arg(i);
            const QByteArray n = nome.toUtf8();
            const QByteArray d = QDate(1950, 1, 1).addDays(i % 20000).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(p, 1, i);
            // TRANSIENT makes SQLite copy the bytes, which is needed because n and d are rebuilt
            // on each pass; the literals can stay STATIC.
            sqlite3_bind_text(p, 2, n.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, d.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 4, i % 2 ? "Masculino" : "Feminino", -1, SQLITE_STATIC);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_prepare_v2(db, "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) VALUES (?,?,?,?,?)", -1, &p, nullptr);
        const QByteArray tipo = QStringLiteral("Avaliação Física").toUtf8();
        for (int i = 1; i <= evaluations; ++i) {
            sqlite3_bind_int(p, 1, i);
            sqlite3_bind_text(p, 2, tipo.constData(), -1, SQLITE_STATIC);
            // Keeps the person id within 1..persons: with 100,000 persons, evaluation 100,000 goes
            // to person 1.
            sqlite3_bind_int(p, 3, 1 + (i % persons));
            sqlite3_bind_text(p, 4, "2024-05-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(p, 5, "10:00:00", -1, SQLITE_STATIC);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};
