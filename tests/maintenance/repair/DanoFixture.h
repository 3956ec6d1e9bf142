#pragma once
// Damage done to a closed database file as a crash or a failing disk would do it: a torn or
// zeroed page, the pages of an index, the end of the file cut off.
#include <QList>
#include <QString>

namespace dano {

// The pages of a table or an index (leaves first), as the file lays them out now.
QList<int> Paginas(const QString& arquivo, const QString& objeto, const char* tipo = "leaf");
// The first half of a page written over with zeros, as a write cut off halfway leaves it.
void RasgaPagina(const QString& arquivo, int pagina);
// A whole page written over with zeros (the first: the file's header and the root of its table list).
void ZeraPagina(const QString& arquivo, int pagina);
// Every page of an index written over with garbage.
void QuebraIndice(const QString& arquivo, const QString& indice);
// A value of one row changed in place in the table's pages, its indexes left as they were, as a
// flipped bit leaves it: the file still reads, but the row is missing from its index entries.
void TrocaNaTabela(const QString& arquivo, const QString& tabela, const QByteArray& de, const QByteArray& para);
// The last `paginas` pages of the file cut off.
void Trunca(const QString& arquivo, int paginas);

} // namespace dano
