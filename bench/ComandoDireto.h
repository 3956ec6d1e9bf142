#pragma once
// A statement prepared straight against the SQLite C API, for the raw side of the benchmarks.
#include <QString>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

class Stmt
{
public:
    Stmt(sqlite3* db, const QString& text)
    {
        if (sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + text.toStdString());
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    operator sqlite3_stmt*() const { return m_stmt; }

    void text(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // Runs the statement once and makes it ready to run again.
    void step()
    {
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};
