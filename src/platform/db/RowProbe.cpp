#include "RowProbe.h"

#include "Database.h"
#include "FilterExpression.h"
#include "SqlStore.h"

#include <QDir>
#include <QScopeGuard>
#include <sqlite3.h>

#include <system_error>

TRowProbe::TRowProbe(TDatabase* db, const QString& tableName, const QString& filter)
{
    // What the thread needs is made here, on the connection's thread.
    QVariantList binds;
    QString condition;
    try {
        const TTableDef stored = db->StoredTableDef(tableName);
        condition = FilterExpression::Parse(filter).SqlCondition(
            [&stored](const QString& field, QString* column, TFieldType* type) {
                const TFieldDef* f = stored.Field(field);
                if (!f)
                    return false;
                *column = sql::Quote(f->Name);
                *type = f->DataType;
                return true;
            },
            &binds);
    } catch (const EDatabaseError&) {
        return; // perhaps: the caller reads the rows and meets the fault itself
    }
    if (condition.isEmpty())
        return; // SQL cannot narrow the rows down: every row is a perhaps
    const QString sqlText = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                .arg(sql::Quote(TTableDef::SqlNameOf(tableName)), condition);
    const QString file = QDir(db->Directory()).filePath(TDatabase::DatabaseFileName());
    try {
        m_thread = std::thread(&TRowProbe::ask, this, file, sqlText, binds);
    } catch (const std::system_error&) {
        // No thread to be had: perhaps.
    }
}

TRowProbe::~TRowProbe()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool TRowProbe::SurelyNone()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_none;
}

void TRowProbe::ask(const QString& file, const QString& sqlText, const QVariantList& binds)
{
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&db] { sqlite3_close_v2(db); });
    try {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            return;
        // A probe no longer waited for stops at its next steps.
        sqlite3_progress_handler(
            db, 1000, [](void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }, &m_stop);
        sql::Statement st(db, sqlText);
        for (int i = 0; i < binds.size(); ++i)
            st.Bind(i + 1, binds[i]);
        m_none = !st.Step();
    } catch (...) {
        // Busy, damaged, stopped: perhaps. Nothing may leave a thread.
    }
}
