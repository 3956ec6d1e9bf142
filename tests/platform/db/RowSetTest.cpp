// The ordered rows of a dataset and their sort keys, against a plain sorted list, and the keys
// against the order SQLite gives the same values.
#include "RowSet.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

QByteArray keyOf(const QVariantList& values)
{
    QByteArray k;
    for (const QVariant& v : values)
        sortkey::Append(&k, v);
    return k;
}

// Many inserts, moves and removals, in random order: the positions, ids and searches always
// agree with a list sorted by (key, id).
TEST(RowSet, AgreesWithASortedListThroughManyChanges)
{
    std::mt19937 random(3);
    TRowSet rows;
    std::map<qint64, QByteArray> model;
    auto sorted = [&model] {
        std::vector<std::pair<QByteArray, qint64>> v;
        for (const auto& [id, key] : model)
            v.emplace_back(key, id);
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return TRowSet::less(a.first, a.second, b.first, b.second); });
        return v;
    };
    for (int step = 0; step < 6000; ++step) {
        const qint64 id = qint64(random() % 1500) - 300; // stored rows and rows new in a cache
        if (id == 0)
            continue;
        if (random() % 4 == 0) {
            rows.remove(id);
            model.erase(id);
        } else {
            const QByteArray key = keyOf({qlonglong(random() % 50), QStringLiteral("n%1").arg(random() % 7)});
            rows.insert(id, key);
            model[id] = key;
        }
        if (step % 500 == 0 || step == 5999) {
            const auto want = sorted();
            ASSERT_EQ(rows.size(), int(want.size()));
            for (int i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows.idAt(i), want[size_t(i)].second) << "at " << i;
                ASSERT_EQ(rows.keyAt(i), want[size_t(i)].first) << "at " << i;
                ASSERT_EQ(rows.indexOf(want[size_t(i)].second), i);
            }
            const QByteArray probe = keyOf({qlonglong(25)});
            const auto first = std::find_if(want.begin(), want.end(), [&](const auto& e) { return sortkey::Compare(e.first, probe) >= 0; });
            EXPECT_EQ(rows.lowerBound(probe), int(first - want.begin()));
        }
    }
    EXPECT_EQ(rows.indexOf(100000), -1);
    EXPECT_EQ(rows.idAt(rows.size()), 0);
}

TEST(RowSet, BulkBuiltRowsTakeChangesLikeAnyOther)
{
    std::vector<TRowSet::Entry> entries;
    for (qint64 id = 1; id <= 2000; ++id)
        entries.push_back({keyOf({qlonglong(id * 2)}), id});
    TRowSet rows;
    rows.assignSorted(std::move(entries));
    for (qint64 id = 1; id <= 2000; ++id)
        ASSERT_EQ(rows.keyAt(rows.indexOf(id)), keyOf({qlonglong(id * 2)})) << id;
    EXPECT_EQ(rows.insert(5000, keyOf({qlonglong(7)})), 3); // between 6 and 8
    EXPECT_EQ(rows.remove(1), 0);
    EXPECT_EQ(rows.indexOf(5000), 2);
    EXPECT_EQ(rows.insert(2, keyOf({qlonglong(100000)})), rows.size() - 1); // a row that moves to the end
    EXPECT_EQ(rows.idAt(0), 3);
    EXPECT_EQ(rows.lowerBound(keyOf({qlonglong(4001)})), rows.size() - 1);
    // Equal keys: stored rows by id, then rows new in a cache, oldest (-1) first.
    rows.insert(-2, keyOf({qlonglong(10)}));
    rows.insert(-1, keyOf({qlonglong(10)}));
    rows.insert(4000, keyOf({qlonglong(10)}));
    const int at = rows.indexOf(5); // key 10
    EXPECT_EQ(rows.idAt(at + 1), 4000);
    EXPECT_EQ(rows.idAt(at + 2), -1);
    EXPECT_EQ(rows.idAt(at + 3), -2);
}

// Rows SQLite ordered by values that their keys cannot tell apart (integers beyond a double's
// precision) stand in an order their ids do not give: taking one out, or finding it, reaches
// that row and never its neighbour.
TEST(RowSet, ARowAmongEqualKeysOutOfIdOrderIsTheOneTakenOut)
{
    const QByteArray same = keyOf({qlonglong(9007199254740992)});
    TRowSet rows;
    rows.assignSorted({{keyOf({qlonglong(1)}), 1}, {same, 8}, {same, 7}, {keyOf({1.8e16}), 2}});
    EXPECT_EQ(rows.indexOf(7), 2);
    EXPECT_EQ(rows.indexOf(8), 1);
    EXPECT_EQ(rows.remove(7), 2);
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.idAt(1), 8);
    EXPECT_EQ(rows.idAt(2), 2);
    EXPECT_EQ(rows.remove(8), 1);
    EXPECT_EQ(rows.idAt(1), 2);
    EXPECT_EQ(rows.remove(8), -1);
}

// A key gives back the values it was made of, zero bytes in texts and blobs included: a search
// resumes from a decoded key.
TEST(RowSet, KeysDecodeToTheValuesTheyWereMadeOf)
{
    const QVariantList cases[] = {
        {},
        {QVariant()},
        {2.5, QStringLiteral("Ana"), QVariant()},
        {QStringLiteral(""), QByteArray()},
        {QString(QChar(0)), QByteArray("\0", 1), QByteArray("a\0\0b\0", 5)},
        {QString::fromUtf8("Jo\xc3\xa3o"), -1e300, qlonglong(1) << 40},
    };
    for (const QVariantList& values : cases) {
        QVariantList back;
        ASSERT_TRUE(sortkey::Decode(keyOf(values), &back)) << values.size();
        ASSERT_EQ(back.size(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            if (v.isNull())
                EXPECT_TRUE(back[i].isNull()) << i;
            else if (v.typeId() == QMetaType::QByteArray)
                EXPECT_EQ(back[i].toByteArray(), v.toByteArray()) << i;
            else if (v.typeId() == QMetaType::QString)
                EXPECT_EQ(back[i].toString(), v.toString()) << i;
            else
                EXPECT_EQ(back[i].toDouble(), v.toDouble()) << i;
        }
    }
}

// The keys order values as SQLite's ORDER BY orders them.
TEST(RowSet, KeysOrderValuesAsSqliteDoes)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (a, b);", nullptr, nullptr, nullptr), SQLITE_OK);
    const QVariantList values = {
        QVariant(),  qlonglong(-3), -2.5,        qlonglong(0), -0.0,          0.5,        qlonglong(1), 1.0,
        qlonglong(1) << 40, 1e300, -1e300, QStringLiteral(""), QStringLiteral("a"), QStringLiteral("a b"),
        QStringLiteral("ab"), QString(QChar(0x00E9)), QString::fromUcs4(U"\U0001F600"), QString(QChar(0xFFFD)),
        QByteArray(), QByteArray("\0", 1), QByteArray("a"), QByteArray("a\0b", 3), QByteArray("a\x01", 2),
    };
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (a, b) VALUES (?1, ?2)", -1, &ins, nullptr);
    auto bind = [ins](int i, const QVariant& v) {
        if (v.isNull()) {
            sqlite3_bind_null(ins, i);
        } else if (v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(ins, i, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(ins, i, v.toDouble());
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(ins, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(ins, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    };
    for (int i = 0; i < values.size(); ++i)
        for (int j = 0; j < values.size(); j += 5) {
            bind(1, values[i]);
            bind(2, values[j]);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
    sqlite3_finalize(ins);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT a, b FROM t ORDER BY a, b", -1, &read, nullptr);
    auto value = [read](int i) -> QVariant {
        switch (sqlite3_column_type(read, i)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(read, i));
        case SQLITE_FLOAT: return sqlite3_column_double(read, i);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, i)), sqlite3_column_bytes(read, i));
        default: return QByteArray(static_cast<const char*>(sqlite3_column_blob(read, i)), sqlite3_column_bytes(read, i));
        }
    };
    QByteArray previous;
    int n = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        const QByteArray key = keyOf({value(0), value(1)});
        if (n++) {
            EXPECT_LE(sortkey::Compare(previous, key), 0) << "row " << n;
        }
        previous = key;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    EXPECT_GT(n, 100);
}

} // namespace
