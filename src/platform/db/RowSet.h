#pragma once
// The rows a dataset shows, in order: each row's id and its sort key. A change of one row moves
// one entry, so the cost of a post does not grow with the table: entries live in chunks of a
// bounded size, and a row's position is found from its key.
#include <QByteArray>
#include <QHash>
#include <QVariant>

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

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    qint64 idAt(int pos) const;
    bool contains(qint64 id) const { return keys().contains(id); }
    int indexOf(qint64 id) const; // -1 when absent
    int indexOf(qint64 id, const QByteArray& key) const; // the same, for a row whose key is known

    // Places the row at the position its key gives (moving it when already present); returns it.
    int insert(qint64 id, const QByteArray& key);
    // Takes the row out; returns the position it had, or -1.
    int remove(qint64 id);
    // The first position whose key is not below keyPrefix (size() when none).
    int lowerBound(const QByteArray& keyPrefix) const;
    QByteArray keyAt(int pos) const;

    void clear();
    // Entries already in order (as SQL returned them): built without comparing.
    void assignSorted(std::vector<Entry>&& entries);

    // Rows with equal keys: stored rows by id, then rows new in a cache (negative ids) in the
    // order they were made.
    static bool less(const QByteArray& ka, qint64 a, const QByteArray& kb, qint64 b);

private:
    static constexpr int kChunk = 512;
    struct Where
    {
        int chunk;
        int offset;
    };
    Where locate(const QByteArray& key, qint64 id) const; // where (key, id) is or would go
    bool holds(const Where& w, qint64 id) const;           // the entry there is the row's
    Where find(const QByteArray& key, qint64 id) const;    // where the row is; chunk -1 when absent
    void refreshStarts() const;
    int startOf(int chunk) const;

    // Each row's key by id, to find a row from its id; built on first need (opening a table and
    // reading it through never needs it).
    const QHash<qint64, QByteArray>& keys() const;
    QHash<qint64, QByteArray>& keys() { return const_cast<QHash<qint64, QByteArray>&>(std::as_const(*this).keys()); }

    std::vector<std::vector<Entry>> m_chunks;
    mutable QHash<qint64, QByteArray> m_keys;
    mutable bool m_keysBuilt = true;
    int m_size = 0;
    mutable std::vector<int> m_starts; // position of each chunk's first entry
    mutable bool m_startsValid = true;
};
