#include "Salvage.h"

#include <limits>

namespace sql {

bool IsDamage(const EDBEngineError& e)
{
    return e.Code() == DbiErr::Corrupt || e.Code() == DbiErr::NotADatabase;
}

namespace {
constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
constexpr qint64 kLast = std::numeric_limits<qint64>::max();
} // namespace

SalvageReader::SalvageReader(sqlite3* db, const QString& sqlTable, const QStringList& columns, const QString& schema)
    : m_db(db), m_table(Quote(schema) + QLatin1Char('.') + Quote(sqlTable)), m_plainTable(sqlTable), m_from(kFirst)
{
    for (const QString& c : columns)
        m_columns << Quote(c);
}

SalvageReader::~SalvageReader() = default;

SalvageReader::Probe SalvageReader::probe(qint64 from, qint64* rowId)
{
    // The rowid alone: it reads the table's tree without the rows' values.
    try {
        Statement st(m_db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(m_table),
                     m_plainTable);
        st.Bind(1, from);
        if (!st.Step())
            return Probe::End;
        *rowId = st.Int64(0);
        return Probe::Row;
    } catch (const EDBEngineError& e) {
        if (!IsDamage(e))
            throw;
        return Probe::Unreadable;
    }
}

bool SalvageReader::readAlone(qint64 rowId)
{
    // The row is there but reading it whole failed: each value on its own, the unreadable ones
    // left empty.
    m_rowId = rowId;
    m_values = TRecord(m_columns.size());
    m_damaged = false;
    for (int i = 0; i < m_columns.size(); ++i) {
        try {
            Statement st(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(m_columns[i], m_table), m_plainTable);
            st.Bind(1, rowId);
            if (st.Step())
                m_values[i] = st.Value(0);
            else
                m_damaged = true;
        } catch (const EDBEngineError& e) {
            if (!IsDamage(e))
                throw;
            m_damaged = true;
        }
    }
    // A rowid that reads with every value is not damaged after all (the scan failed elsewhere).
    if (m_damaged)
        ++m_damagedRows;
    m_from = rowId == kLast ? kLast : rowId + 1;
    m_atEnd = rowId == kLast;
    return true;
}

bool SalvageReader::skipDamage()
{
    // The rows from m_from on cannot be reached: find the first rowid past the damaged pages.
    // Whether a seek succeeds changes once, at the end of the damage, so doubling steps find a
    // readable point and halving finds the first one.
    qint64 lo = m_from;
    qint64 hi = 0;
    bool found = false;
    for (qint64 step = 1;; step = step > kLast / 2 ? kLast : step * 2) {
        if (lo == kLast)
            break;
        const qint64 candidate = lo > kLast - step ? kLast : lo + step;
        qint64 id = 0;
        if (probe(candidate, &id) != Probe::Unreadable) {
            hi = candidate;
            found = true;
            break;
        }
        lo = candidate;
    }
    ++m_lostStretches;
    if (!found)
        return false;
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        qint64 id = 0;
        if (probe(mid, &id) == Probe::Unreadable)
            lo = mid;
        else
            hi = mid;
    }
    m_from = hi;
    return true;
}

bool SalvageReader::Next()
{
    m_damaged = false;
    while (!m_atEnd) {
        if (!m_scan) {
            m_scan = std::make_unique<Statement>(
                m_db,
                QStringLiteral("SELECT rowid%1%2 FROM %3 WHERE rowid >= ?1 ORDER BY rowid")
                    .arg(m_columns.isEmpty() ? QString() : QStringLiteral(", "), m_columns.join(QStringLiteral(", ")), m_table),
                m_plainTable);
            m_scan->Bind(1, m_from);
        }
        try {
            if (!m_scan->Step()) {
                m_atEnd = true;
                break;
            }
        } catch (const EDBEngineError& e) {
            if (!IsDamage(e))
                throw;
            m_scan.reset();
            qint64 id = 0;
            switch (probe(m_from, &id)) {
            case Probe::End: m_atEnd = true; break;
            case Probe::Row: return readAlone(id);
            case Probe::Unreadable:
                if (!skipDamage())
                    m_atEnd = true;
                break;
            }
            continue;
        }
        m_rowId = m_scan->Int64(0);
        m_values = TRecord(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            m_values[i] = m_scan->Value(i + 1);
        if (m_rowId == kLast)
            m_atEnd = true;
        else
            m_from = m_rowId + 1;
        return true;
    }
    m_scan.reset();
    return false;
}

} // namespace sql
