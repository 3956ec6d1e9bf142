#pragma once
// Changing the layout of a stored table in place: fields added, retyped, resized or moved,
// with every row carried over by field name. The table keeps its name, its indexes and the
// fold columns of its case-insensitive indexes.
#include "Database.h"

struct TRestructureResult
{
    int Carried = 0;    // rows in the table afterwards
    int Problems = 0;   // rows copied, as they were, into the problem table
    int Dropped = 0;    // of those, rows that could not be carried at all (key violation)
    // Only when a damaged table is repaired: stretches of rows that could not be read at all
    // (lost), and rows carried with values that could not be read (counted in Problems too).
    int LostStretches = 0;
    int DamagedRows = 0;
};

// Gives tableName the layout `fields` (the new field list, in order) in one step: all of it or
// nothing. Each new field takes the values of the old field of the same name (any case); a field
// without one starts empty. Values are converted to the new type; text is cut to the new size.
//
// A row loses something when a text is cut, a number had to be rounded to fit an integer, or a
// value does not convert at all (a text that is no number, a number outside a small integer's
// range, a picture asked to become a number ...): such a value is left empty in the carried row.
// A converted row that clashes with another in a unique index is not carried. Every row that lost
// something is copied as it was, with the old layout, into problemTable (replaced when it exists,
// created only when needed). Without a problem table a restructure that would lose anything
// fails and leaves the table as it was.
//
// The table keeps its indexes, or takes the given ones instead (a key that changes): a row that
// clashes under them is kept in the problem table like any other.
//
// Fails (EDBEngineError) when a dataset of this connection has the table open, when the field
// list is empty or names a field twice, or when an index would lose one of its fields.
TRestructureResult RestructureTable(TDatabase* db, const QString& tableName, const QList<TFieldDef>& fields,
                                    const QString& problemTable = {}, const QList<TIndexDef>* indexes = nullptr);

// Rebuilds a possibly damaged table into the layout `target` (its fields and indexes), in one
// step: all of it or nothing. The rows are read in rowid order past pages that cannot be read;
// each keeps its identity and takes its values by field name, converted as RestructureTable does.
// A row with a value that cannot be read or converted is carried with that value empty and copied
// as it was read into problemTable; a row that clashes with another in a unique index is not
// carried and goes into keyViolTable. Both are replaced when they exist, and created only when
// needed. Damage the rebuild cannot pass (the old table or its indexes cannot be dropped, the
// file cannot take the new pages) fails it with an engine error and leaves the table as it was.
TRestructureResult RepairTable(TDatabase* db, const QString& tableName, const TTableDef& target, const QString& keyViolTable,
                               const QString& problemTable);

// One value converted to another field type and size. Returns false when the value changed on
// the way (cut, rounded) or does not convert (then *out is null). Null converts to null.
bool ConvertFieldValue(const QVariant& value, TFieldType fromType, TFieldType toType, int toSize, QVariant* out);
