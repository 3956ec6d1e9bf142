/*
 * Looks a row up among rows cached one at a time, then in the last run; insert fills only the
 * single set, while remove and clear empty both.
 */
#include "RowCache.h"

const TRecord* TRowCache::find(qint64 id) const
{
    if (const TRecord* r = m_single.object(id))
        return r;
    const auto it = m_run.constFind(id);
    return it == m_run.constEnd() ? nullptr : &*it;
}

void TRowCache::insert(qint64 id, const TRecord& values)
{
    m_single.insert(id, new TRecord(values));
}

void TRowCache::remove(qint64 id)
{
    m_single.remove(id);
    m_run.remove(id);
}

void TRowCache::clear()
{
    m_single.clear();
    m_run.clear();
}

void TRowCache::setRun(QHash<qint64, TRecord> rows)
{
    m_run = std::move(rows);
}
