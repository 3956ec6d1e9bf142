#pragma once
// The rows an installation lays into a new database so that the program can run: the exam
// counter, the posture template, the perimeter names, the formula parameters of the somatotype
// and of the body-composition formulas, those formulas, the classification levels and joints with
// their norms, and the factory exercise-test protocols with their stages.
#include <QList>
#include <QString>
#include <QVariantMap>

// Rows for one table, with where their values come from. A table may appear in several
// entries (one per protocol, for instance); an installer appends the entries in list order.
// Values are QString (A, M), int (I, S, +), double (N), bool (L), QDate (D) and QTime (T);
// a field left out of a row stays empty.
struct TInstallRows
{
    QString TableName;
    QList<QVariantMap> Rows;
    QString Source;
    // Reference data the program only reads: an empty table of an older database gets the rows
    // when the table is brought up to date.
    bool Reference = false;
};

class TDatabase;

const QList<TInstallRows>& KelvanoInstallRows();
// Whether the table holds reference rows (an empty one is filled when brought up to date).
bool IsReferenceTable(const QString& tableName);
// Appends every installation row of the table, in list order, through the dataset layer of db
// (inside the caller's transaction).
void AppendInstallRows(TDatabase* db, const QString& tableName);
bool HasInstallRows(const QString& tableName);
