#pragma once
// A fresh database in a temporary folder for every test, with helpers to declare small tables,
// fill them through the dataset layer and read them back behind its back (plain SQL).
#include "BatchMove.h"
#include "DataSource.h"
#include "Database.h"
#include "Query.h"
#include "SqlStore.h"
#include "Table.h"

#include <QTemporaryDir>
#include <QVariantList>
#include "Caught.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <ostream>
#include <thread>
#include <optional>
#include <utility>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using FieldValues = QList<std::pair<QString, QVariant>>;

// Another workstation holding the database's lock for a while, on a thread of its own: begin is
// "BEGIN IMMEDIATE" (a writer) or "BEGIN EXCLUSIVE" (no reader either). A negative time holds
// the lock until the holder is destroyed.
class LockHolder
{
public:
    LockHolder(const QString& databaseFile, const char* begin, int milliseconds);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return m_held; } // the lock was taken before the constructor returned

private:
    std::promise<void> m_release;
    std::thread m_thread;
    bool m_held = false;
};

// The statements a connection runs while the log lives, as run (parameters filled in).
class StatementLog
{
public:
    explicit StatementLog(TDatabase& db);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;
    const QStringList& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    sqlite3* m_db;
    QStringList m_texts;
};

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_dir.path(); }
    QString databaseFile() const;
    TDatabase& db() { return *m_db; }

    void createTable(const QString& name, const QList<TFieldDef>& fields, const QList<TIndexDef>& indexes = {});

    // Pessoas.DB: Codigo I (primary), Nome A20 (case-insensitive index "ByNome", unique when asked),
    // Idade I (index "ByIdade"), Peso N, Nascimento D.
    void createPessoas(bool uniqueNome = false);
    // Codigo 1..5: Carlos 40, ana 25, Bruno null age, Éder 31, Débora 25.
    void fillPessoas();

    // Exame.DB (master: NumExame I primary, Avaliado A20) and Medida.DB (detail: NumExame I,
    // Ordem I, Valor N; primary NumExame;Ordem). Exams 1..3; exam 1 has 3 rows, exam 2 has 2,
    // exam 3 none.
    void createMasterDetail();

    // Datasets and data sources owned by the test; closed on creation.
    TTable* table(const QString& name);
    TTable* openTable(const QString& name, const QString& indexName = {});
    TQuery* query(const QString& sqlText);
    TDataSource* source(TDataSet* ds);

    // Appends and posts one row.
    void appendRow(TDataSet* ds, const FieldValues& values);
    // One field's AsString over every row shown, first to last; the cursor ends on the last row.
    QStringList column(TDataSet* ds, const QString& field);

    // Plain SQL over the connection, bypassing the datasets.
    QVariant scalar(const QString& sqlText);
    int rowCount(const QString& sqlTable);

    // Another workstation: a second connection on the same folder.
    std::unique_ptr<TDatabase> otherWorkstation();
    // A table of another workstation (one connection for the test, made on first use), open.
    TTable* otherTable(const QString& name);
    // Another tool (the sqlite3 shell): plain SQL on a connection of its own; SQLite's result.
    int otherTool(const QString& sqlText, QString* error = nullptr);

    QTemporaryDir m_dir;
    std::unique_ptr<TDatabase> m_db;
    std::unique_ptr<TDatabase> m_other;
    std::unique_ptr<QObject> m_owner;
};
