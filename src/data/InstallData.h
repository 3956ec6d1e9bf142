#pragma once
// The rows an installation lays into a new database so that the program can run: the exam
// counter, the posture template, the usual circumference sites with their names, the formula
// parameters of the circumferences, of the somatotype and of the body-composition formulas,
// those formulas, the classification levels and joints with their norms, and the factory
// exercise-test protocols with their stages.
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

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

// Whether a field of the installation rows names something for the user: its text is written in
// the language chosen at the first start, where the dictionary has it (the other texts are
// values the program compares, and stay as they are).
bool CampoNaLinguaDoUsuario(const QString& tableName, const QString& fieldName);
// Whether the table holds reference rows (an empty one is filled when brought up to date).
bool IsReferenceTable(const QString& tableName);
bool HasInstallRows(const QString& tableName);
// Appends every installation row of the table, in list order, through the dataset layer of db
// (inside the caller's transaction); texto, when given, gives the text a named field is stored
// with.
void AppendInstallRows(TDatabase* db, const QString& tableName,
                       const std::function<QString(const QString& field, const QString& text)>& texto = {});
