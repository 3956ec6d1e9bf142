#pragma once
// Whether a table may hold rows that a filter accepts, asked on a connection and in a thread of
// its own, so that the asking runs beside other reading on the program's connection (a filter
// that no index answers scans the whole table). Only "none" is certain: rows that SQL lets
// through (another tool's values among them) and any failure answer "perhaps", and the caller
// then reads the rows itself.
#include <QString>
#include <QVariantList>

#include <atomic>
#include <thread>

class TDatabase;

class TRowProbe
{
public:
    // Starts at once, on db's file. A table, a field or a filter it cannot make out: perhaps.
    TRowProbe(TDatabase* db, const QString& tableName, const QString& filter);
    // Stops the asking when it still runs, and waits for its thread.
    ~TRowProbe();
    TRowProbe(const TRowProbe&) = delete;
    TRowProbe& operator=(const TRowProbe&) = delete;

    // Waits for the answer: true only when the table surely holds no row that the filter accepts.
    bool SurelyNone();

private:
    void ask(const QString& file, const QString& sqlText, const QVariantList& binds);

    std::atomic<bool> m_stop{false};
    bool m_none = false; // written by the thread, read once it has ended
    std::thread m_thread;
};
