#pragma once
// Checks a database against the declared schema: every table there, with its fields (name, type,
// size, in order) and its indexes. The same declarations create the installation database.
#include <QString>
#include <QStringList>

class TDatabase;
struct TTableDef;

// One text per difference of one table ("" when it matches). Not exact: only what the
// declaration needs, every declared field and index with its storage; fields the table has
// beyond them, and whether an index folds case, are not compared.
QStringList DiferencasDaTabela(TDatabase* db, const TTableDef& declarada, bool exata = true);
// Every difference of every installation table; empty when the database matches.
QStringList VerificaEstrutura(TDatabase* db);
