#include "RowSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sortkey {

namespace {
enum Tag : char { Null = 1, Number = 2, Text = 3, Bytes = 4 };

// Bytes with 0x00 escaped as 0x00 0xFF and ended by 0x00 0x00: the end sorts below any content,
// so "ab" < "ab\0" < "abc" holds for the encoded forms too.
void appendEscaped(QByteArray* key, const char* bytes, qsizetype size)
{
    key->reserve(key->size() + size + 3);
    const char* p = bytes;
    const char* const end = bytes + size;
    while (p < end) {
        const auto* zero = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)));
        if (!zero) {
            key->append(p, end - p);
            break;
        }
        key->append(p, zero - p + 1);
        key->append('\xff');
        p = zero + 1;
    }
    key->append("\0\0", 2);
}
} // namespace

void AppendNull(QByteArray* key)
{
    key->append(char(Null));
}

void AppendNumber(QByteArray* key, double d)
{
    if (d == 0)
        d = 0; // -0 and 0 are one value
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    char out[9] = {char(Number)};
    for (int k = 0; k < 8; ++k)
        out[1 + k] = char((bits >> (56 - 8 * k)) & 0xff);
    key->append(out, 9);
}

void AppendText(QByteArray* key, const char* utf8, qsizetype size)
{
    key->append(char(Text));
    appendEscaped(key, utf8, size);
}

void AppendBytes(QByteArray* key, const char* bytes, qsizetype size)
{
    key->append(char(Bytes));
    appendEscaped(key, bytes, size);
}

void Append(QByteArray* key, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        AppendNull(key);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float: AppendNumber(key, v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        AppendBytes(key, b.constData(), b.size());
        return;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        AppendText(key, u.constData(), u.size());
        return;
    }
    }
}

bool Decode(const QByteArray& key, QVariantList* values)
{
    values->clear();
    qsizetype i = 0;
    auto unescape = [&](QByteArray* out) {
        while (i + 1 < key.size()) {
            const char c = key[i++];
            if (c != '\0') {
                out->append(c);
                continue;
            }
            const char next = key[i++];
            if (next == '\0')
                return true; // the end
            out->append('\0');
        }
        return false;
    };
    while (i < key.size()) {
        switch (key[i++]) {
        case Null: values->append(QVariant()); break;
        case Number: {
            if (i + 8 > key.size())
                return false;
            quint64 bits = 0;
            for (int k = 0; k < 8; ++k)
                bits = bits << 8 | quint8(key[i++]);
            bits = (bits & (quint64(1) << 63)) ? bits & ~(quint64(1) << 63) : ~bits;
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            values->append(d);
            break;
        }
        case Text:
        case Bytes: {
            const bool text = key[i - 1] == Text;
            QByteArray raw;
            if (!unescape(&raw))
                return false;
            values->append(text ? QVariant(QString::fromUtf8(raw)) : QVariant(raw));
            break;
        }
        default: return false;
        }
    }
    return true;
}

int Compare(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (const int c = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace sortkey

namespace {
// Stored rows first by id; rows new in a cache after them, oldest first.
quint64 tie(qint64 id)
{
    return id > 0 ? quint64(id) : (quint64(1) << 62) + quint64(-id);
}
} // namespace

bool TRowSet::less(const QByteArray& ka, qint64 a, const QByteArray& kb, qint64 b)
{
    const int c = sortkey::Compare(ka, kb);
    return c != 0 ? c < 0 : tie(a) < tie(b);
}

void TRowSet::refreshStarts() const
{
    if (m_startsValid)
        return;
    m_starts.resize(m_chunks.size());
    int pos = 0;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        m_starts[i] = pos;
        pos += int(m_chunks[i].size());
    }
    m_startsValid = true;
}

int TRowSet::startOf(int chunk) const
{
    refreshStarts();
    return m_starts[size_t(chunk)];
}

qint64 TRowSet::idAt(int pos) const
{
    if (pos < 0 || pos >= m_size)
        return 0;
    refreshStarts();
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    const size_t chunk = size_t(it - m_starts.begin()) - 1;
    return m_chunks[chunk][size_t(pos - m_starts[chunk])].id;
}

QByteArray TRowSet::keyAt(int pos) const
{
    if (pos < 0 || pos >= m_size)
        return {};
    refreshStarts();
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    const size_t chunk = size_t(it - m_starts.begin()) - 1;
    return m_chunks[chunk][size_t(pos - m_starts[chunk])].key;
}

const QHash<qint64, QByteArray>& TRowSet::keys() const
{
    if (!m_keysBuilt) {
        m_keys.reserve(m_size);
        for (const auto& c : m_chunks)
            for (const Entry& e : c)
                m_keys.insert(e.id, e.key);
        m_keysBuilt = true;
    }
    return m_keys;
}

TRowSet::Where TRowSet::locate(const QByteArray& key, qint64 id) const
{
    auto entryLess = [](const Entry& e, const std::pair<const QByteArray*, qint64>& k) {
        return less(e.key, e.id, *k.first, k.second);
    };
    const std::pair<const QByteArray*, qint64> k{&key, id};
    // The first chunk whose last entry is not below the key holds it (or the last chunk).
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (entryLess(m_chunks[size_t(mid)].back(), k))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_chunks.size())) {
        if (m_chunks.empty())
            return {0, 0};
        --lo;
        return {lo, int(m_chunks[size_t(lo)].size())};
    }
    const auto& c = m_chunks[size_t(lo)];
    return {lo, int(std::lower_bound(c.begin(), c.end(), k, entryLess) - c.begin())};
}

int TRowSet::indexOf(qint64 id) const
{
    const auto it = keys().constFind(id);
    return it == m_keys.constEnd() ? -1 : indexOf(id, *it);
}

int TRowSet::indexOf(qint64 id, const QByteArray& key) const
{
    if (m_chunks.empty())
        return -1;
    Where w = locate(key, id);
    if (!holds(w, id) && m_keysBuilt && m_keys.value(id) == key)
        w = find(key, id);
    return holds(w, id) ? startOf(w.chunk) + w.offset : -1;
}

int TRowSet::insert(qint64 id, const QByteArray& key)
{
    remove(id);
    if (m_chunks.empty()) {
        m_chunks.push_back({Entry{key, id}});
        keys().insert(id, key);
        m_size = 1;
        m_startsValid = false;
        return 0;
    }
    const Where w = locate(key, id);
    auto& c = m_chunks[size_t(w.chunk)];
    c.insert(c.begin() + w.offset, Entry{key, id});
    keys().insert(id, key);
    ++m_size;
    int chunk = w.chunk, offset = w.offset;
    if (int(c.size()) > kChunk) {
        // Split in two halves, so that a run of appends at one place stays cheap.
        std::vector<Entry> tail(std::make_move_iterator(c.begin() + kChunk / 2), std::make_move_iterator(c.end()));
        c.erase(c.begin() + kChunk / 2, c.end());
        m_chunks.insert(m_chunks.begin() + w.chunk + 1, std::move(tail));
        if (offset >= kChunk / 2) {
            ++chunk;
            offset -= kChunk / 2;
        }
    }
    m_startsValid = false;
    return startOf(chunk) + offset;
}

int TRowSet::remove(qint64 id)
{
    const auto it = keys().constFind(id);
    if (it == m_keys.constEnd())
        return -1;
    Where w = locate(*it, id);
    if (!holds(w, id))
        w = find(*it, id);
    if (w.chunk < 0)
        return -1;
    const int pos = startOf(w.chunk) + w.offset;
    auto& c = m_chunks[size_t(w.chunk)];
    c.erase(c.begin() + w.offset);
    if (c.empty())
        m_chunks.erase(m_chunks.begin() + w.chunk);
    m_keys.erase(it);
    --m_size;
    m_startsValid = false;
    return pos;
}

bool TRowSet::holds(const Where& w, qint64 id) const
{
    return w.chunk >= 0 && size_t(w.chunk) < m_chunks.size() && w.offset < int(m_chunks[size_t(w.chunk)].size())
        && m_chunks[size_t(w.chunk)][size_t(w.offset)].id == id;
}

// Where the row is when the search by its key did not land on it: rows SQLite ordered by values
// that their keys cannot tell apart (integers beyond a double's precision) may stand in another
// order than their ids give. Looked for among the entries with its key, then everywhere.
TRowSet::Where TRowSet::find(const QByteArray& key, qint64 id) const
{
    auto keyLess = [](const Entry& e, const QByteArray* k) { return sortkey::Compare(e.key, *k) < 0; };
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (keyLess(m_chunks[size_t(mid)].back(), &key))
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int chunk = lo; chunk < int(m_chunks.size()); ++chunk) {
        const auto& c = m_chunks[size_t(chunk)];
        auto it = std::lower_bound(c.begin(), c.end(), &key, keyLess);
        for (; it != c.end() && it->key == key; ++it)
            if (it->id == id)
                return {chunk, int(it - c.begin())};
        if (it != c.end())
            break;
    }
    for (size_t chunk = 0; chunk < m_chunks.size(); ++chunk)
        for (size_t i = 0; i < m_chunks[chunk].size(); ++i)
            if (m_chunks[chunk][i].id == id)
                return {int(chunk), int(i)};
    return {-1, -1};
}

int TRowSet::lowerBound(const QByteArray& keyPrefix) const
{
    auto keyLess = [](const Entry& e, const QByteArray* k) { return sortkey::Compare(e.key, *k) < 0; };
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (keyLess(m_chunks[size_t(mid)].back(), &keyPrefix))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_chunks.size()))
        return m_size;
    const auto& c = m_chunks[size_t(lo)];
    return startOf(lo) + int(std::lower_bound(c.begin(), c.end(), &keyPrefix, keyLess) - c.begin());
}

void TRowSet::clear()
{
    m_chunks.clear();
    m_keys.clear();
    m_keysBuilt = true;
    m_size = 0;
    m_startsValid = false;
}

void TRowSet::assignSorted(std::vector<Entry>&& entries)
{
    clear();
    for (size_t from = 0; from < entries.size(); from += kChunk / 2) {
        const size_t to = std::min(entries.size(), from + kChunk / 2);
        std::vector<Entry> c;
        c.reserve(kChunk);
        for (size_t i = from; i < to; ++i)
            c.push_back(std::move(entries[i]));
        m_chunks.push_back(std::move(c));
    }
    m_size = int(entries.size());
    m_keysBuilt = m_size == 0;
    m_startsValid = false;
}
