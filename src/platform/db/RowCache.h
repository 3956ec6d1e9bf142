#pragma once
// The values of rows a dataset has read: the last run of rows read together (a scan, a grid's
// page) and a bounded set of rows read or written one at a time. A row written or read alone
// wins over the run that held it.
#include "SqlStore.h"

#include <QCache>
#include <QHash>

class TRowCache
{
public:
    TRowCache() { m_single.setMaxCost(4096); }

    // The row's values when known; an empty record means it was looked for and is gone.
    const TRecord* find(qint64 id) const;
    bool knows(qint64 id) const { return find(id) != nullptr; }

    void insert(qint64 id, const TRecord& values);
    void remove(qint64 id);
    void clear();

    // A run read together, replacing the one before: every row asked for, with its values, or
    // an empty record when it is gone.
    void setRun(QHash<qint64, TRecord> rows);

private:
    mutable QCache<qint64, TRecord> m_single;
    QHash<qint64, TRecord> m_run;
};
