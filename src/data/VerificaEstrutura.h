#pragma once
// Checks a database against the declared schema: every table there, with its fields (name, type,
// size, in order) and its indexes. The same declarations create the installation database.
#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;
struct TTableDef;

// One text per difference of one table ("" when it matches). Not exact: only what the
// declaration needs, every declared field and index with its storage; fields the table has
// beyond them, and whether an index folds case, are not compared.
QStringList DiferencasDaTabela(TDatabase* db, const TTableDef& declarada, bool exata = true);
// Every difference of every installation table; empty when the database matches.
QStringList VerificaEstrutura(TDatabase* db);

// Brings one table of the database to its declared layout in one transaction: nothing changes
// when any of it fails (the failure is raised). A missing table is created; a table with a field
// missing, of another type or size or out of its place, or with an index or a key other than
// declared, gets the declared layout by field name, its rows carried over and a row that would
// lose a value (or clash under a new key) kept, as it was, in the problem table
// "TabelaProblema<table>.db". Fields and indexes the declaration does not know stay. True when
// the table changed; mostraConversao (when given) is told while it changes.
bool AtualizaTabela(TDatabase* db, const TTableDef& declarada, const std::function<void(bool)>& mostraConversao = {});
// Every installation table, one by one; the tables changed.
QStringList AtualizaEstrutura(TDatabase* db, const std::function<void(bool)>& mostraConversao = {});
