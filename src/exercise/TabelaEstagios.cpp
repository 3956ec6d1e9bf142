/*
 * Keeps a dataset's rows in memory, in a map keyed by ids that only grow. The base dataset calls
 * the stored* hooks, which read and write that map. sortKey, built on NumeroExame and then
 * NumeroEstagio, both orders the rows and serves as the unique key. doOpen takes the column layout
 * from the table definition named kNome, and doClose drops the rows.
 */
#include "TabelaEstagios.h"

#include "RowSet.h"
#include "Schema.h"

#include <algorithm>

namespace {
const QString kNome = QStringLiteral("VO2ResEstagiosTmp");
}

TTabelaEstagios::TTabelaEstagios(TDatabase* banco, QObject* owner) : TDataSet(owner)
{
    setObjectName(kNome);
    SetDatabase(banco);
}

QList<int> TTabelaEstagios::NumerosDosEstagios()
{
    QList<int> r;
    for (int i = 0; i < rows().size(); ++i)
        r << RowFieldValue(i, FieldByName(QStringLiteral("NumeroEstagio"))).toInt();
    return r;
}

void TTabelaEstagios::doOpen()
{
    const TTableDef* def = KelvanoTable(kNome);
    if (!def)
        DataSetError(this, QStringLiteral("Table does not exist."));
    // The two key columns are found by name once the columns are set; until then the defaults 0
    // and 1 apply.
    m_columns = def->Fields;
    m_colExame = columnIndex(QStringLiteral("NumeroExame"));
    m_colEstagio = columnIndex(QStringLiteral("NumeroEstagio"));
}

void TTabelaEstagios::doClose()
{
    // The rows go with the table, as the file of a temporary table would.
    m_linhas.clear();
}

QByteArray TTabelaEstagios::sortKey(const TRecord& values) const
{
    QByteArray key;
    // Both columns are compared as numbers, so exam 7 stage 3 sorts before exam 7 stage 10; an
    // empty value gets a null marker.
    for (int c : {m_colExame, m_colEstagio}) {
        const QVariant v = values.value(c);
        if (v.isNull() || !v.isValid())
            sortkey::AppendNull(&key);
        else
            sortkey::AppendNumber(&key, v.toDouble());
    }
    return key;
}

void TTabelaEstagios::storedRows(const QVector<int>&, const std::function<void(RowEntry&)>& take)
{
    std::vector<RowEntry> linhas;
    linhas.reserve(m_linhas.size());
    for (const auto& [id, valores] : m_linhas)
        linhas.push_back({id, sortKey(valores), valores});
    // The columns argument is ignored and whole rows are handed over; equal keys are ordered by
    // id.
    std::sort(linhas.begin(), linhas.end(), [](const RowEntry& a, const RowEntry& b) { return TRowSet::less(a.key, a.id, b.key, b.id); });
    for (RowEntry& e : linhas)
        take(e);
}

TRecord TTabelaEstagios::fetchStored(qint64 id)
{
    const auto it = m_linhas.find(id);
    if (it == m_linhas.end())
        throw EDBEngineError(DbiErr::RecordDeleted, QStringLiteral("Record/Key deleted.\nTable: %1").arg(kNome), 0, {}, kNome);
    return it->second;
}

void TTabelaEstagios::checaChave(qint64 id, const TRecord& values) const
{
    // Every write scans all rows, skipping the row's own id; insert passes 0, which no row has
    // because ids start at 1.
    const QByteArray chave = sortKey(values);
    for (const auto& [outro, valores] : m_linhas)
        if (outro != id && sortKey(valores) == chave)
            throw EDBEngineError(DbiErr::KeyViolation, QStringLiteral("Key violation.\nTable: %1").arg(kNome), 0, {}, kNome);
}

qint64 TTabelaEstagios::storedInsert(TRecord& values)
{
    // Short records are padded to the column count before the key check and before they are
    // stored.
    values.resize(m_columns.size());
    checaChave(0, values);
    // m_proximo never goes down, not even in doClose, so an id is never reused.
    const qint64 id = ++m_proximo;
    m_linhas[id] = values;
    return id;
}

void TTabelaEstagios::storedUpdate(qint64 id, const TRecord&, TRecord& values, const QVector<bool>&)
{
    // An unknown id goes through fetchStored, which throws the RecordDeleted error.
    if (!m_linhas.count(id))
        fetchStored(id);
    values.resize(m_columns.size());
    checaChave(id, values);
    m_linhas[id] = values;
}

void TTabelaEstagios::storedDelete(qint64 id, const TRecord&)
{
    if (!m_linhas.erase(id))
        fetchStored(id);
}

// The object's address makes the key differ for each instance.
QString TTabelaEstagios::tableKey() const
{
    // No other dataset reads these rows.
    return QStringLiteral("%1@%2").arg(kNome).arg(quintptr(this));
}
