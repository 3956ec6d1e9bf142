#include "Salvage.h"

#include "PrivateFolder.h"

#include <QFile>
#include <QtEndian>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace sql {

bool IsDamage(const EDBEngineError& e)
{
    return e.Code() == DbiErr::Corrupt || e.Code() == DbiErr::NotADatabase;
}

namespace {
constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
constexpr qint64 kLast = std::numeric_limits<qint64>::max();
} // namespace

namespace {

// The file format's pieces that a first page made anew needs: b-tree page kinds, the header's
// magic text, and the records of the table list ("type, name, tbl_name, rootpage, sql").
constexpr uchar kInteriorTable = 0x05;
constexpr uchar kLeafTable = 0x0D;
const QByteArray kMagic("SQLite format 3\0", 16);

bool btreePageKind(uchar k)
{
    return k == 0x02 || k == kInteriorTable || k == 0x0A || k == kLeafTable;
}

// A varint of the file format; nullopt when it runs past end.
std::optional<quint64> varint(const uchar*& p, const uchar* end)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i, ++p) {
        if (p >= end)
            return std::nullopt;
        if (i == 8) {
            v = (v << 8) | *p++;
            return v;
        }
        v = (v << 7) | (*p & 0x7F);
        if (!(*p & 0x80)) {
            ++p;
            return v;
        }
    }
    return v;
}

// Whether the page at `page` looks like a b-tree page of a file of `pages` pages of `size` bytes
// (the first page's header excluded).
bool looksLikeBtreePage(const uchar* page, qint64 size, qint64 pages)
{
    const uchar kind = page[0];
    if (!btreePageKind(kind))
        return false;
    const bool leaf = kind == kLeafTable || kind == 0x0A;
    const qint64 cells = qFromBigEndian<quint16>(page + 3);
    qint64 content = qFromBigEndian<quint16>(page + 5);
    if (content == 0)
        content = 65536;
    const qint64 header = leaf ? 8 : 12;
    if (header + 2 * cells > content || content > size)
        return false;
    return leaf || (qFromBigEndian<quint32>(page + 8) >= 2 && qFromBigEndian<quint32>(page + 8) <= pages);
}

// The page size of a file whose header is gone: the smallest size at which nearly as many pages
// look like b-tree pages as at the best one (a multiple of the true size samples its pages too).
qint64 guessPageSize(const uchar* file, qint64 length)
{
    struct Score
    {
        qint64 size;
        double share;
    };
    QList<Score> scores;
    double best = 0;
    for (qint64 size = 512; size <= 65536; size *= 2) {
        if (length % size != 0 || length < 2 * size)
            continue;
        const qint64 pages = length / size;
        qint64 good = 0;
        for (qint64 p = 1; p < pages; ++p)
            good += looksLikeBtreePage(file + p * size, size, pages) ? 1 : 0;
        const double share = double(good) / double(pages - 1);
        scores.append({size, share});
        best = std::max(best, share);
    }
    for (const Score& s : scores)
        if (best > 0 && s.share >= 0.9 * best)
            return s.size;
    return 0;
}

// The rowids of a leaf page of the table list; nullopt when any of its cells is something else.
std::optional<QList<qint64>> schemaLeafRowIds(const uchar* page, qint64 size)
{
    if (page[0] != kLeafTable)
        return std::nullopt;
    const int cells = qFromBigEndian<quint16>(page + 3);
    if (cells == 0 || 8 + 2 * qint64(cells) > size)
        return std::nullopt;
    const uchar* end = page + size;
    QList<qint64> rowIds;
    for (int i = 0; i < cells; ++i) {
        const qint64 offset = qFromBigEndian<quint16>(page + 8 + 2 * i);
        if (offset < 8 + 2 * cells || offset >= size)
            return std::nullopt;
        const uchar* p = page + offset;
        const std::optional<quint64> payload = varint(p, end);
        const std::optional<quint64> rowId = varint(p, end);
        const uchar* record = p;
        const std::optional<quint64> headerSize = varint(p, end);
        if (!payload || !rowId || !headerSize || *headerSize > *payload || record + *headerSize > end)
            return std::nullopt;
        const uchar* headerEnd = record + *headerSize;
        QList<quint64> types;
        while (p < headerEnd) {
            const std::optional<quint64> t = varint(p, headerEnd);
            if (!t)
                return std::nullopt;
            types.append(*t);
        }
        auto text = [](quint64 t) { return t >= 13 && t % 2 == 1; };
        auto integerOrNull = [](quint64 t) { return t <= 6 || t == 8 || t == 9; };
        if (types.size() != 5 || !text(types[0]) || !text(types[1]) || !text(types[2]) || !integerOrNull(types[3])
            || !(text(types[4]) || types[4] == 0))
            return std::nullopt;
        const qint64 typeLength = qint64(types[0] - 13) / 2;
        if (headerEnd + typeLength > end)
            return std::nullopt;
        const QByteArray type(reinterpret_cast<const char*>(headerEnd), typeLength);
        if (type != "table" && type != "index" && type != "view" && type != "trigger")
            return std::nullopt;
        rowIds.append(qint64(*rowId));
    }
    return rowIds;
}

void putVarint(QByteArray& out, quint64 v)
{
    if (v > (quint64(1) << 56) - 1) {
        // Nine bytes: eight of seven bits, the last of eight.
        QByteArray b(9, '\0');
        b[8] = char(v & 0xFF);
        v >>= 8;
        for (int i = 7; i >= 0; --i, v >>= 7)
            b[i] = char((v & 0x7F) | 0x80);
        out += b;
        return;
    }
    QByteArray b;
    do {
        b.prepend(char((v & 0x7F) | (b.isEmpty() ? 0 : 0x80)));
        v >>= 7;
    } while (v != 0);
    out += b;
}

} // namespace

bool RebuildFirstPage(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = in.size();
    if (length < 1024)
        return false;
    const uchar* file = in.map(0, length);
    if (!file)
        return false;
    const bool headerReads = QByteArray(reinterpret_cast<const char*>(file), 16) == kMagic;
    qint64 size = 0;
    if (headerReads) {
        size = qFromBigEndian<quint16>(file + 16);
        if (size == 1)
            size = 65536;
        if (size < 512 || size > 65536 || (size & (size - 1)) != 0 || length < size + 100)
            return false;
        if (btreePageKind(file[100]))
            return false; // the first page reads: nothing to make anew
    } else {
        size = guessPageSize(file, length);
    }
    if (size == 0)
        return false;
    const qint64 pages = length / size;

    // The leaves of the table list, in the order of their rowids; a leaf whose rows overlap
    // those of another is left out, as the tree could not hold both.
    struct Leaf
    {
        quint32 page;
        qint64 first, last;
    };
    QList<Leaf> leaves;
    for (qint64 p = 1; p < pages; ++p) {
        if (const auto ids = schemaLeafRowIds(file + p * size, size))
            leaves.append({quint32(p + 1), *std::min_element(ids->cbegin(), ids->cend()),
                           *std::max_element(ids->cbegin(), ids->cend())});
    }
    std::sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return a.first < b.first; });
    QList<Leaf> tree;
    for (const Leaf& l : leaves)
        if (tree.isEmpty() || l.first > tree.last().last)
            tree.append(l);
    if (tree.isEmpty())
        return false;

    // The new first page: the header, then an interior page of the table list over the leaves.
    QByteArray first(size, '\0');
    auto put16 = [&](qint64 at, quint16 v) { qToBigEndian(v, first.data() + at); };
    auto put32 = [&](qint64 at, quint32 v) { qToBigEndian(v, first.data() + at); };
    if (headerReads) {
        first.replace(0, 100, QByteArray(reinterpret_cast<const char*>(file), 100));
    } else {
        first.replace(0, 16, kMagic);
        put16(16, size == 65536 ? 1 : quint16(size));
        first[18] = 1; // rollback journal, as written and read
        first[19] = 1;
        first[21] = 64; // payload fractions
        first[22] = 32;
        first[23] = 32;
        put32(40, 1); // schema cookie
        put32(44, 4); // schema format
        put32(56, 1); // UTF-8
    }
    put32(24, 1);              // change counter
    put32(28, quint32(pages)); // size in pages, valid with the counter at 92
    put32(92, 1);
    put32(96, quint32(SQLITE_VERSION_NUMBER));
    QList<QByteArray> cells;
    qint64 cellBytes = 0;
    for (int i = 0; i + 1 < tree.size(); ++i) {
        QByteArray cell(4, '\0');
        qToBigEndian(tree[i].page, cell.data());
        putVarint(cell, quint64(tree[i].last));
        cells.append(cell);
        cellBytes += cell.size();
    }
    const qint64 header = 100 + 12;
    if (header + 2 * cells.size() + cellBytes > size)
        return false;
    qint64 content = size;
    for (int i = 0; i < cells.size(); ++i) {
        content -= cells[i].size();
        first.replace(content, cells[i].size(), cells[i]);
        put16(header + 2 * i, quint16(content));
    }
    first[100] = char(kInteriorTable);
    put16(103, quint16(cells.size()));
    put16(105, quint16(content == 65536 ? 0 : content));
    put32(108, tree.last().page);

    QString why;
    if (!CriaArquivoPrivado(dest, &why))
        throw EDBEngineError(DbiErr::CannotOpen, QStringLiteral("Cannot create the file %1").arg(why));
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly) || out.write(first) != first.size()
        || out.write(reinterpret_cast<const char*>(file + size), length - size) != length - size || !out.flush()) {
        out.close();
        QFile::remove(dest);
        throw EDBEngineError(DbiErr::IoError, QStringLiteral("Cannot write the file %1").arg(dest));
    }
    return true;
}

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
