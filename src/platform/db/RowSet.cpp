/*
 * Encodes a row's order values as byte keys that sort by plain memcmp, and keeps a dataset's (key,
 * id) entries in order in chunks of at most kChunk entries. Bulk reads go through appendSorted,
 * which fills chunks half full without comparing. Single changes go through insert and remove,
 * which binary-search first over each chunk's last entry, then within one chunk. Two structures
 * derived from the chunks are rebuilt lazily: m_starts, the position of each chunk's first entry,
 * and m_chunkOf, the chunk that holds each id. Every change to the entries must either mark them
 * stale or keep them current.
 */
#include "RowSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sortkey {

namespace {
// The tag values set the order between kinds: any null sorts before any number, numbers before
// texts, and texts before blobs, whatever follows.
enum Tag : char { Null = 1, Number = 2, Text = 3, Bytes = 4 };

// Room for n more bytes at the end of the key. A key is built for every row a dataset reads, in
// one array whose capacity stays: writing in place spares QByteArray's checks on every append.
char* grow(QByteArray* key, qsizetype n)
{
    const qsizetype at = key->size();
    key->resize(at + n);
    return key->data() + at;
}

// The tag, then the bytes with 0x00 escaped as 0x00 0xFF and ended by 0x00 0x00: the end sorts
// below any content, so "ab" < "ab\0" < "abc" holds for the encoded forms too.
void appendTagged(QByteArray* key, Tag tag, const char* bytes, qsizetype size)
{
    // Zero bytes are counted first so that the key grows only once; each zero takes two bytes in
    // the output.
    qsizetype zeros = 0;
    const char* const end = bytes + size;
    for (const char* p = bytes; p < end && (p = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)))); ++p)
        ++zeros;
    // Room for the tag, the content, one escape byte per zero and the two-byte end. Example: "a\0"
    // takes 1 + 2 + 1 + 2 = 6 bytes: tag, 'a', 00 FF, 00 00.
    char* out = grow(key, 1 + size + zeros + 2);
    *out++ = tag;
    if (zeros == 0) {
        if (size > 0)
            std::memcpy(out, bytes, size_t(size));
        out += size;
    } else {
        for (const char* p = bytes; p < end; ++p) {
            *out++ = *p;
            if (*p == '\0')
                *out++ = '\xff';
        }
    }
    out[0] = '\0';
    out[1] = '\0';
}
} // namespace

void AppendNull(QByteArray* key)
{
    *grow(key, 1) = char(Null);
}

void AppendNumber(QByteArray* key, double d)
{
    // d == 0 also holds for -0, so both end up with the bits of +0.
    if (d == 0)
        d = 0; // -0 and 0 are one value
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    // A negative has every bit flipped, so a larger magnitude sorts lower; a non-negative gets its
    // sign bit set, so it sorts above every negative. Example: 1.0 (0x3FF0...) becomes 0xBFF0...,
    // and -1.0 (0xBFF0...) becomes 0x400F..., which sorts below it.
    bits = (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    char* out = grow(key, 9);
    out[0] = char(Number);
    // The most significant byte is written first, so memcmp's byte order matches the numeric
    // order.
    for (int k = 0; k < 8; ++k)
        out[1 + k] = char((bits >> (56 - 8 * k)) & 0xff);
}

void AppendText(QByteArray* key, const char* utf8, qsizetype size)
{
    appendTagged(key, Text, utf8, size);
}

void AppendBytes(QByteArray* key, const char* bytes, qsizetype size)
{
    appendTagged(key, Bytes, bytes, size);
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
    // Every integer, bool and float goes through double, so integers beyond 2^53 may share one
    // key.
    case QMetaType::Float: AppendNumber(key, v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        AppendBytes(key, b.constData(), b.size());
        return;
    }
    // Any other type is encoded as the UTF-8 form of QVariant::toString().
    default: {
        const QByteArray u = v.toString().toUtf8();
        AppendText(key, u.constData(), u.size());
        return;
    }
    }
}

bool Decode(const QByteArray& key, QVariantList* values)
{
    // The list is emptied first, so a false return leaves in it the values that were decoded
    // before the fault.
    values->clear();
    qsizetype i = 0;
    auto unescape = [&](QByteArray* out) {
        // Reads until the 00 00 end; two bytes must remain at each step, because a zero is always
        // followed by its escape byte or end byte. Running out of key returns false.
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
            // Undoes the encoding: a set high bit means the value was not negative, so only that
            // bit is cleared; otherwise every bit is flipped back.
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
        // An unknown tag, such as a zero where a value should start, makes the key malformed.
        default: return false;
        }
    }
    return true;
}

int Compare(const QByteArray& a, const QByteArray& b)
{
    // Bytes compare as unsigned, as in memcmp; when one key is a prefix of the other, the shorter
    // sorts first, so a key of fewer order values sorts before the keys it starts.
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
    // Positive ids keep their value; zero and negative ids map above 2^62, -1 to 2^62 + 1 and -2
    // to 2^62 + 2, so -1 sorts before -2.
    return id > 0 ? quint64(id) : (quint64(1) << 62) + quint64(-id);
}

// The order of sortkey::Compare, applied to a key inside a chunk's buffer without copying it out.
int compareBytes(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    const qsizetype n = std::min(na, nb);
    if (const int c = n ? std::memcmp(a, b, size_t(n)) : 0)
        return c;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}
} // namespace

struct TRowSet::Chunk
{
    std::vector<qint64> ids;
    std::vector<quint32> ends; // where each key ends in keys
    QByteArray keys;
    int index = 0; // its place among the chunks

    int size() const { return int(ids.size()); }
    // ends[i] is the offset just past key i, so key i starts at ends[i - 1], or at 0 for the
    // first. Example: keys "ab" and "cde" give the buffer "abcde" and ends {2, 5}; key 1 starts at
    // 2 and takes 3 bytes.
    const char* keyData(int i) const { return keys.constData() + (i ? ends[size_t(i) - 1] : 0); }
    qsizetype keySize(int i) const { return qsizetype(ends[size_t(i)] - (i ? ends[size_t(i) - 1] : 0)); }
    QByteArray key(int i) const { return QByteArray(keyData(i), keySize(i)); }
    int compareKey(int i, const QByteArray& k) const { return compareBytes(keyData(i), keySize(i), k.constData(), k.size()); }
    // Entry i against (k, id) in the rows' order.
    bool lessThan(int i, const QByteArray& k, qint64 id) const
    {
        const int c = compareKey(i, k);
        // Equal keys fall back to tie(), so an entry has one place even among rows whose values
        // encode the same.
        return c != 0 ? c < 0 : tie(ids[size_t(i)]) < tie(id);
    }
    void append(qint64 id, const char* key, qsizetype n)
    {
        ids.push_back(id);
        keys.append(key, n);
        ends.push_back(quint32(keys.size()));
    }
    void insertAt(int i, qint64 id, const QByteArray& key)
    {
        const quint32 begin = i ? ends[size_t(i) - 1] : 0;
        ids.insert(ids.begin() + i, id);
        keys.insert(qsizetype(begin), key);
        ends.insert(ends.begin() + i, begin + quint32(key.size()));
        // Each later end moves forward by the new key's length, since its bytes now sit further
        // on.
        for (size_t k = size_t(i) + 1; k < ends.size(); ++k)
            ends[k] += quint32(key.size());
    }
    void eraseAt(int i)
    {
        const quint32 begin = i ? ends[size_t(i) - 1] : 0;
        const quint32 n = ends[size_t(i)] - begin;
        ids.erase(ids.begin() + i);
        keys.remove(qsizetype(begin), qsizetype(n));
        ends.erase(ends.begin() + i);
        // Each later end moves back by the length of the erased key.
        for (size_t k = size_t(i); k < ends.size(); ++k)
            ends[k] -= n;
    }
    // The entries from `from` on, moved out into a new chunk.
    std::unique_ptr<Chunk> splitAt(int from)
    {
        auto tail = std::make_unique<Chunk>();
        const quint32 begin = from ? ends[size_t(from) - 1] : 0;
        tail->ids.assign(ids.begin() + from, ids.end());
        tail->keys = keys.mid(qsizetype(begin));
        tail->ends.reserve(ends.size() - size_t(from));
        // The tail's ends are rebased to its own buffer by subtracting where entry `from` began.
        for (size_t k = size_t(from); k < ends.size(); ++k)
            tail->ends.push_back(ends[k] - begin);
        ids.resize(size_t(from));
        ends.resize(size_t(from));
        keys.truncate(qsizetype(begin));
        return tail;
    }
    int find(qint64 id) const
    {
        // A linear search, bounded by the chunk's size.
        const auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : int(it - ids.begin());
    }
};

TRowSet::TRowSet() = default;
TRowSet::~TRowSet() = default;
TRowSet::TRowSet(TRowSet&&) noexcept = default;
TRowSet& TRowSet::operator=(TRowSet&&) noexcept = default;

bool TRowSet::less(const QByteArray& ka, qint64 a, const QByteArray& kb, qint64 b)
{
    const int c = sortkey::Compare(ka, kb);
    return c != 0 ? c < 0 : tie(a) < tie(b);
}

void TRowSet::refreshStarts() const
{
    // The starts are prefix sums of the chunk sizes, recomputed only after a change has marked
    // them stale.
    if (m_startsValid)
        return;
    m_starts.resize(m_chunks.size());
    int pos = 0;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        m_starts[i] = pos;
        pos += m_chunks[i]->size();
    }
    m_startsValid = true;
}

int TRowSet::startOf(int chunk) const
{
    refreshStarts();
    return m_starts[size_t(chunk)];
}

TRowSet::Where TRowSet::at(int pos) const
{
    refreshStarts();
    // The last chunk whose start is not above pos holds it. Example: with starts {0, 256, 512} and
    // pos 300, upper_bound points at 512, which gives chunk 1, offset 44.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    const int chunk = int(it - m_starts.begin()) - 1;
    return {chunk, pos - m_starts[size_t(chunk)]};
}

void TRowSet::renumberFrom(int chunk)
{
    // A chunk's index is its position in m_chunks, so the index is redone for every chunk from the
    // first one that moved, and the starts become stale.
    for (size_t i = size_t(std::max(chunk, 0)); i < m_chunks.size(); ++i)
        m_chunks[i]->index = int(i);
    m_startsValid = false;
}

qint64 TRowSet::idAt(int pos) const
{
    if (pos < 0 || pos >= m_size)
        return 0;
    const Where w = at(pos);
    return m_chunks[size_t(w.chunk)]->ids[size_t(w.offset)];
}

QByteArray TRowSet::keyAt(int pos) const
{
    if (pos < 0 || pos >= m_size)
        return {};
    const Where w = at(pos);
    return m_chunks[size_t(w.chunk)]->key(w.offset);
}

const QHash<qint64, TRowSet::Chunk*>& TRowSet::chunks() const
{
    // Built from every chunk the first time it is needed after appendSorted dropped it; insert and
    // remove keep it current from then on.
    if (!m_chunkOfBuilt) {
        m_chunkOf.reserve(m_size);
        for (const auto& c : m_chunks)
            for (qint64 id : c->ids)
                m_chunkOf.insert(id, c.get());
        m_chunkOfBuilt = true;
    }
    return m_chunkOf;
}

TRowSet::Chunk* TRowSet::chunkOf(qint64 id) const
{
    return chunks().value(id, nullptr);
}

TRowSet::Where TRowSet::locate(const QByteArray& key, qint64 id) const
{
    // The first chunk whose last entry is not below the key holds it (or the last chunk).
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const Chunk& c = *m_chunks[size_t(mid)];
        // The chunks are in order, so "last entry below (key, id)" turns false from some chunk on;
        // the search finds the first chunk where it is false.
        if (c.lessThan(c.size() - 1, key, id))
            lo = mid + 1;
        else
            hi = mid;
    }
    // When (key, id) is above every entry, its place is the end of the last chunk.
    if (lo == int(m_chunks.size())) {
        if (m_chunks.empty())
            return {0, 0};
        --lo;
        return {lo, m_chunks[size_t(lo)]->size()};
    }
    const Chunk& c = *m_chunks[size_t(lo)];
    int a = 0, b = c.size();
    while (a < b) {
        const int mid = (a + b) / 2;
        if (c.lessThan(mid, key, id))
            a = mid + 1;
        else
            b = mid;
    }
    return {lo, a};
}

// Where the row is, found by its id: never another row's entry, even among rows SQLite
// ordered by values their keys cannot tell apart (integers beyond a double's precision),
// which may stand in another order than their ids give.
TRowSet::Where TRowSet::find(qint64 id) const
{
    // The chunk is found through the id map rather than the key, then the entry by a linear search
    // within that chunk.
    const Chunk* c = chunkOf(id);
    if (!c)
        return {-1, -1};
    return {c->index, c->find(id)};
}

int TRowSet::indexOf(qint64 id) const
{
    const Where w = find(id);
    return w.chunk < 0 ? -1 : startOf(w.chunk) + w.offset;
}

int TRowSet::insert(qint64 id, const QByteArray& key)
{
    // Removing first turns insert into a move: the row's old entry never stays beside the new one.
    remove(id);
    // Builds the id map now, so that the updates below land in a complete map.
    chunks(); // kept up to date from here on
    if (m_chunks.empty()) {
        m_chunks.push_back(std::make_unique<Chunk>());
        renumberFrom(0);
    }
    // With no entries, the chunk just made takes the row at 0; locate reads each chunk's last
    // entry, and this chunk has none.
    const Where w = m_size == 0 ? Where{0, 0} : locate(key, id);
    Chunk* c = m_chunks[size_t(w.chunk)].get();
    c->insertAt(w.offset, id, key);
    m_chunkOf.insert(id, c);
    ++m_size;
    int chunk = w.chunk, offset = w.offset;
    // A chunk splits only when it passes kChunk: at 513 entries, the head keeps 256 and the tail
    // takes 257.
    if (c->size() > kChunk) {
        // Split in two halves, so that a run of appends at one place stays cheap.
        std::unique_ptr<Chunk> tail = c->splitAt(kChunk / 2);
        for (qint64 moved : tail->ids)
            m_chunkOf.insert(moved, tail.get());
        m_chunks.insert(m_chunks.begin() + w.chunk + 1, std::move(tail));
        renumberFrom(w.chunk + 1);
        // The new entry follows the moved half when it was among the moved entries. Example:
        // offset 300 becomes chunk + 1, offset 44.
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
    const Where w = find(id);
    if (w.chunk < 0 || w.offset < 0)
        return -1;
    // The position is taken before the erase, while the chunk sizes that startOf reads still
    // include the row.
    const int pos = startOf(w.chunk) + w.offset;
    Chunk& c = *m_chunks[size_t(w.chunk)];
    c.eraseAt(w.offset);
    // An emptied chunk is dropped, which keeps every chunk non-empty for the searches that read
    // each chunk's last entry.
    if (c.ids.empty()) {
        m_chunks.erase(m_chunks.begin() + w.chunk);
        renumberFrom(w.chunk);
    }
    m_chunkOf.remove(id);
    --m_size;
    m_startsValid = false;
    return pos;
}

int TRowSet::lowerBound(const QByteArray& keyPrefix) const
{
    int lo = 0, hi = int(m_chunks.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const Chunk& c = *m_chunks[size_t(mid)];
        // Compares keys alone, without ids, so the result is the first row whose key is at or
        // above keyPrefix; since a prefix sorts before the keys it starts, this is the first row
        // starting with it when such a row exists.
        if (c.compareKey(c.size() - 1, keyPrefix) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == int(m_chunks.size()))
        return m_size;
    const Chunk& c = *m_chunks[size_t(lo)];
    int a = 0, b = c.size();
    while (a < b) {
        const int mid = (a + b) / 2;
        if (c.compareKey(mid, keyPrefix) < 0)
            a = mid + 1;
        else
            b = mid;
    }
    return startOf(lo) + a;
}

void TRowSet::clear()
{
    m_chunks.clear();
    m_chunkOf.clear();
    // An empty map matches the now empty set, so it counts as built.
    m_chunkOfBuilt = true;
    m_size = 0;
    m_startsValid = false;
}

void TRowSet::appendSorted(qint64 id, const char* key, qsizetype keySize)
{
    // Chunks start half full, so that the first inserts among them split none. A chunk's keys
    // take about what the chunk before took.
    if (m_chunks.empty() || m_chunks.back()->size() >= kChunk / 2) {
        // The first chunk sizes its buffer from the first key's length times kChunk/2; each later
        // chunk takes the previous chunk's byte count plus an eighth. Example: 256 keys of 20
        // bytes, 5120 bytes, reserve 5760.
        const qsizetype room = m_chunks.empty() ? keySize * (kChunk / 2) : m_chunks.back()->keys.size() * 9 / 8;
        // The chunk that was last is trimmed before a new one follows it, since appends no longer
        // reach it.
        squeeze();
        m_chunks.push_back(std::make_unique<Chunk>());
        m_chunks.back()->index = int(m_chunks.size()) - 1;
        m_chunks.back()->ids.reserve(kChunk / 2);
        m_chunks.back()->ends.reserve(kChunk / 2);
        m_chunks.back()->keys.reserve(room);
    }
    m_chunks.back()->append(id, key, keySize);
    ++m_size;
    // Entries added here get no map entries, so the map is dropped and rebuilt when next needed.
    if (m_chunkOfBuilt) {
        m_chunkOf.clear();
        m_chunkOfBuilt = false;
    }
    m_startsValid = false;
}

void TRowSet::squeeze()
{
    if (m_chunks.empty())
        return;
    QByteArray& keys = m_chunks.back()->keys;
    // Only spare room above an eighth of the bytes in use is given back. Example: 5120 bytes held
    // in 5760 leave 640 spare, exactly an eighth, so nothing is freed.
    if (keys.capacity() - keys.size() > keys.size() / 8)
        keys.squeeze();
}

void TRowSet::assignSorted(std::vector<Entry>&& entries)
{
    clear();
    // The entries go in as given, with no comparison, so they must already be in the rows' order.
    for (const Entry& e : entries)
        appendSorted(e.id, e.key.constData(), e.key.size());
    squeeze();
}
