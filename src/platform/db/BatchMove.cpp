/*
 * Execute reads every Source row into records laid out by the destination's stored definition,
 * then writes them with insertRows inside db->Atomically; in batCopy it first recreates the
 * destination from the mapped source fields. SnapshotTable reads a table in rowid order,
 * RestoreTable deletes all rows and reinserts the snapshot's values by column name, and CopyTable
 * combines the two under a new name. Every write goes through insertRows, which prepares one
 * INSERT per table and fills empty autoincrement fields from numbers reserved in one call per
 * field. Execute and RestoreTable announce the change after their atomic step.
 */
#include "BatchMove.h"

namespace {
// Names compare case-insensitively; the first match wins, and -1 means absent.
int fieldPos(const TTableDef& def, const QString& name)
{
    for (int i = 0; i < def.Fields.size(); ++i)
        if (def.Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void insertRows(TDatabase* db, const TTableDef& def, const QVector<TRecord>& rows)
{
    QStringList cols, params;
    for (const TFieldDef& f : def.Fields)
        cols << sql::Quote(f.Name);
    // Parameters ?1..?n follow field order, which matches Bind(i + 1) below.
    for (int i = 0; i < cols.size(); ++i)
        params << QStringLiteral("?%1").arg(i + 1);
    // Kept prepared: a wide table's insert costs more to prepare than to run.
    sql::Statement& st = db->PreparedQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(sql::Quote(def.SqlName()), cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                                           def.TableName);
    // Autoincrement fields left empty draw their numbers as a post would.
    QHash<int, qint64> nextAuto;
    // Each autoincrement field reserves as many numbers as it has empty rows, and the rows take
    // them in order. With two empty rows and a reservation that returns 41, they get 41 and 42.
    for (int i = 0; i < def.Fields.size(); ++i) {
        if (def.Fields[i].DataType != TFieldType::ftAutoInc)
            continue;
        int empty = 0;
        for (const TRecord& r : rows)
            empty += r.value(i).isNull() ? 1 : 0;
        if (empty)
            nextAuto.insert(i, sql::ReserveAutoInc(db->Handle(), def.SqlName(), def.Fields[i].Name, empty));
    }
    // Each row is taken by value, so filling in numbers leaves the caller's rows untouched.
    for (TRecord r : rows) {
        for (auto it = nextAuto.begin(); it != nextAuto.end(); ++it)
            if (!r.value(it.key()).isValid() || r.value(it.key()).isNull())
                r[it.key()] = int(it.value()++);
        // The prepared statement is reused, so it is reset before each row is bound.
        st.Reset();
        for (int i = 0; i < def.Fields.size(); ++i)
            st.Bind(i + 1, sql::ToStorage(r.value(i), def.Fields[i].DataType));
        st.Exec();
    }
}
} // namespace

void TBatchMove::Execute()
{
    // These checks throw before the source is opened or anything is written.
    if (!Source || !Destination)
        throw EDatabaseError(QStringLiteral("Batch move needs a source and a destination"));
    TDatabase* db = Destination->Database();
    if (!db)
        throw EDatabaseError(QStringLiteral("Batch move: the destination has no database"));
    // A source that was closed is opened only for the move and closed again afterwards.
    const bool wasActive = Source->Active();
    if (!wasActive)
        Source->Open();
    // Destination field <- source field.
    QList<QPair<QString, QString>> map;
    if (Mappings.isEmpty()) {
        for (TField* f : Source->Fields())
            map << qMakePair(f->FieldName(), f->FieldName());
    } else {
        for (const QString& m : Mappings) {
            const int eq = m.indexOf(QLatin1Char('='));
            // For "Nome=Name" the destination is Nome and the source is Name; for "Code" both are
            // Code.
            map << (eq < 0 ? qMakePair(m.trimmed(), m.trimmed()) : qMakePair(m.left(eq).trimmed(), m.mid(eq + 1).trimmed()));
        }
    }
    // The count is reset first and set only after the insert succeeds, so a failed move reports 0.
    m_moved = 0;
    db->Atomically([&] {
        // batCopy drops the destination and rebuilds it from the source fields' definitions,
        // renamed to the destination names.
        if (Mode == TBatchMode::batCopy) {
            TTableDef def;
            def.TableName = Destination->TableName();
            for (const auto& [dest, src] : map) {
                TFieldDef f = Source->FieldByName(src)->Def();
                f.Name = dest;
                def.Fields << f;
            }
            if (db->TableExists(def.TableName))
                db->DeleteTable(def.TableName);
            db->CreateTable(def);
        }
        // The definition is read back from storage, so in both modes the records follow the
        // table's real field order.
        const TTableDef def = db->StoredTableDef(Destination->TableName());
        QVector<TRecord> rows;
        const TBookmark here = Source->GetBookmark();
        Source->DisableControls();
        try {
            Source->First();
            while (!Source->Eof()) {
                TRecord r(def.Fields.size());
                for (const auto& [dest, src] : map) {
                    const int pos = fieldPos(def, dest);
                    // A mapped field that is missing throws inside the atomic step, before any row
                    // is inserted.
                    if (pos < 0)
                        throw EDatabaseError(QStringLiteral("Batch move: field '%1' not found in %2").arg(dest, def.TableName));
                    r[pos] = Source->FieldByName(src)->Value();
                }
                rows << r;
                Source->Next();
            }
        } catch (...) {
            Source->EnableControls();
            throw;
        }
        // The cursor goes back to where it was, and the controls are re-enabled, only after every
        // row has been read.
        Source->GotoRow(here);
        Source->EnableControls();
        // Rows are inserted only once the whole source has been read, so a read failure writes
        // nothing.
        insertRows(db, def, rows);
        m_moved = int(rows.size());
    });
    if (!wasActive)
        Source->Close();
    db->NotifyTableChanged(Destination->TableName(), nullptr);
}

TTableSnapshot SnapshotTable(TDatabase* db, const QString& tableName)
{
    TTableSnapshot snap;
    const TTableDef def = db->StoredTableDef(tableName);
    snap.TableName = tableName;
    snap.Columns = def.Fields;
    QStringList cols;
    for (const TFieldDef& f : def.Fields)
        cols << sql::Quote(f.Name);
    sql::Statement st(db->Handle(),
                      QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(QStringLiteral(", ")), sql::Quote(def.SqlName())),
                      tableName);
    while (st.Step()) {
        TRecord r(def.Fields.size());
        for (int i = 0; i < def.Fields.size(); ++i)
            r[i] = st.Value(i, def.Fields[i].DataType);
        snap.Rows << r;
    }
    return snap;
}

void RestoreTable(TDatabase* db, const TTableSnapshot& snap)
{
    const TTableDef def = db->StoredTableDef(snap.TableName);
    // Columns are matched by name, so a snapshot survives a restructure that kept its fields.
    QVector<TRecord> rows;
    rows.reserve(snap.Rows.size());
    for (const TRecord& src : snap.Rows) {
        TRecord r(def.Fields.size());
        // Snapshot columns the table no longer has are dropped, and fields the snapshot lacks stay
        // empty; an empty autoincrement field gets a fresh number in insertRows.
        for (int i = 0; i < snap.Columns.size(); ++i)
            if (const int pos = fieldPos(def, snap.Columns[i].Name); pos >= 0)
                r[pos] = src.value(i);
        rows << r;
    }
    db->Atomically([&] {
        // Deleting and reinserting in one atomic step means the table never stays half restored.
        sql::ExecSql(db->Handle(), QStringLiteral("DELETE FROM %1").arg(sql::Quote(def.SqlName())));
        insertRows(db, def, rows);
    });
    db->NotifyTableChanged(snap.TableName, nullptr);
}

void CopyTable(TDatabase* db, const QString& from, const QString& to)
{
    TTableDef def = db->StoredTableDef(from);
    // The rows are read before the target is replaced.
    const TTableSnapshot snap = SnapshotTable(db, from);
    def.TableName = to;
    db->Atomically([&] {
        if (db->TableExists(to))
            db->DeleteTable(to);
        db->CreateTable(def);
        // The copy carries the target's name, so RestoreTable reads the new table's definition and
        // announces that table's change.
        TTableSnapshot copy = snap;
        copy.TableName = to;
        RestoreTable(db, copy);
    });
}
