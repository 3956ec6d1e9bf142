#pragma once
// The rows a dataset shows, in order: each row's id and its sort key. A change of one row moves
// one entry, so the cost of a post does not grow with the table: entries live in chunks of a
// bounded size, and a row's position is found from its key.
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

// Sort keys: a row's order values encoded so that comparing the bytes orders rows exactly as
// SQLite's ORDER BY orders the stored values: NULL first, then numbers (integers and reals
// compared by value), then texts by their UTF-8 bytes, then blobs by their bytes. A key of the
// first n order values is a prefix of the key of more of them.
namespace sortkey {
// Appends one value in its storage form (null, qlonglong, double, QString, QByteArray).
void Append(QByteArray* key, const QVariant& storageValue);
void AppendNull(QByteArray* key);
void AppendNumber(QByteArray* key, double value);
void AppendText(QByteArray* key, const char* utf8, qsizetype size);
void AppendBytes(QByteArray* key, const char* bytes, qsizetype size);
int Compare(const QByteArray& a, const QByteArray& b);
// The values of a key, in their storage form (every number as a double); false when malformed.
bool Decode(const QByteArray& key, QVariantList* values);
} // namespace sortkey

class TRowSet
{
public:
    struct Entry
    {
        QByteArray key;
        qint64 id;
    };

    TRowSet();
    ~TRowSet();
    TRowSet(TRowSet&&) noexcept;
    TRowSet& operator=(TRowSet&&) noexcept;
    TRowSet(const TRowSet&) = delete;
    TRowSet& operator=(const TRowSet&) = delete;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    qint64 idAt(int pos) const;
    bool contains(qint64 id) const { return chunkOf(id) != nullptr; }
    int indexOf(qint64 id) const; // -1 when absent

    // Places the row at the position its key gives (moving it when already present); returns it.
    int insert(qint64 id, const QByteArray& key);
    // Takes the row out, the entry that is that row's; returns the position it had, or -1.
    int remove(qint64 id);
    // The first position whose key is not below keyPrefix (size() when none).
    int lowerBound(const QByteArray& keyPrefix) const;
    QByteArray keyAt(int pos) const;

    void clear();
    // Entries already in order (as SQL returned them): built without comparing.
    void assignSorted(std::vector<Entry>&& entries);
    // The same, one entry at a time after clear(): how a table's rows are read in.
    void appendSorted(qint64 id, const char* key, qsizetype keySize);
    // Gives back the room the last chunk appended to kept spare.
    void squeeze();

    // Rows with equal keys: stored rows by id, then rows new in a cache (negative ids) in the
    // order they were made.
    static bool less(const QByteArray& ka, qint64 a, const QByteArray& kb, qint64 b);

private:
    // Entries in chunks of a bounded size. A chunk keeps its keys end to end in one buffer:
    // a row costs its id, its key's bytes and the key's end, with no allocation of its own.
    struct Chunk;
    static constexpr int kChunk = 512;
    struct Where
    {
        int chunk;
        int offset;
    };
    Where locate(const QByteArray& key, qint64 id) const; // where (key, id) is or would go
    Where find(qint64 id) const;                           // where the row is; chunk -1 when absent
    void refreshStarts() const;
    int startOf(int chunk) const;
    Where at(int pos) const;
    void renumberFrom(int chunk);

    // The chunk that holds each row, by id, to find a row from its id; built on first need
    // (opening a table and reading it through never needs it).
    Chunk* chunkOf(qint64 id) const;
    const QHash<qint64, Chunk*>& chunks() const;

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    mutable QHash<qint64, Chunk*> m_chunkOf;
    mutable bool m_chunkOfBuilt = true;
    int m_size = 0;
    mutable std::vector<int> m_starts; // position of each chunk's first entry
    mutable bool m_startsValid = true;
};
