#pragma once
// The ordered lists of the settings (the chosen perimeters, the joints): a table shown on its
// index on Ordem, whose rows keep the positions 1 to n in Ordem, with OrdemAux as the scratch
// column of a reordering. Each operation runs in one transaction on the rows as stored at that
// moment (another workstation's changes included): all of it or nothing. Rows are named by the
// value of a key column that no reordering changes.
#include "Table.h"

#include <QVariant>
#include <functional>

// Inserts an empty row at position Posicao (below 1: 1; beyond the end: after the last row),
// shifting the rows from there down by one, and leaves the new row current in edit mode. Returns
// the position given.
int InsereItemNaLista(TTable* Tabela, int Posicao);

// Deletes the rows of the given keys and closes the gap. Returns the position of the row that
// took the place of the first row deleted (the last row when none did), or 0 when nothing was
// deleted; the table is left there.
int ExcluiItensDaLista(TTable* Tabela, const QString& Chave, const QVariantList& Chaves);

// Moves the rows of the given keys, as one block in their order, to follow the row at position
// Posicao (0: to the top); the other rows keep their order. Nothing happens for a position below
// 0 or beyond the last row. Returns the new position of the block's first row (0 when nothing
// moved); the table is left on it.
int MoveItensNaLista(TTable* Tabela, const QString& Chave, const QVariantList& Chaves, int Posicao);

// The keys of the rows in list order, as stored now.
QVariantList ChavesDaLista(TTable* Tabela, const QString& Chave);

// Runs Corpo in one transaction that also covers the table's rows (all of it or nothing); after a
// failure, raised again, the table shows its rows as stored.
void NaTransacao(TTable* Tabela, const std::function<void()>& Corpo);
