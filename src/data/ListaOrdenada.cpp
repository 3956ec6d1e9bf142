/*
 * Keeps each ordered settings list numbered 1 to n in Ordem. Every public operation runs inside
 * dm::TudoOuNada on the table's database and rereads the rows first. It then builds the wanted key
 * order from the table's record order with chaves and rewrites Ordem and OrdemAux, either through
 * numera or through a shifting loop. The cursor is placed with vaiParaPosicao only after the
 * transaction body has returned.
 */
#include "ListaOrdenada.h"

#include "DataModuleInterno.h"

namespace {

const QString kOrdem = QStringLiteral("Ordem");
const QString kOrdemAux = QStringLiteral("OrdemAux");

// Reads the key of every row by record number, so the list follows the order the table presents
// its rows in; an empty table gives an empty list.
QVariantList chaves(TTable* t, const QString& chave)
{
    QVariantList r;
    TField* f = t->FieldByName(chave);
    for (int i = 0; i < t->RecordCount(); ++i)
        r << t->RowFieldValue(i, f);
    return r;
}

// Gives the rows of ordem the positions 1, 2, ... in that order, writing both columns of every
// row from position desde on and of any row before it whose Ordem is not its position.
void numera(TTable* t, const QString& chave, const QVariantList& ordem, int desde)
{
    for (int i = 0; i < ordem.size(); ++i) {
        const int posicao = i + 1;
        if (!t->Locate(chave, {ordem[i]}))
            continue;
        TField* o = t->FieldByName(kOrdem);
        TField* aux = t->FieldByName(kOrdemAux);
        const bool mudaOrdem = o->IsNull() || o->AsInteger() != posicao;
        const bool mudaAux = posicao >= desde && (aux->IsNull() || aux->AsInteger() != posicao);
        if (!mudaOrdem && !mudaAux)
            continue;
        t->Edit();
        if (posicao >= desde)
            aux->SetAsInteger(posicao);
        o->SetAsInteger(posicao);
        t->Post();
    }
}

// The rows as stored now: the transaction holds the write lock, so nobody changes them meanwhile.
void releLinhas(TTable* t)
{
    t->Refresh();
}

// Clamps into the rows there are: position 7 in a five-row table lands on row 5, and position 0
// lands on row 1; an empty table leaves the cursor where it is.
void vaiParaPosicao(TTable* t, int posicao)
{
    if (t->IsEmpty())
        return;
    t->SetRecNo(std::clamp(posicao, 1, t->RecordCount()));
}

} // namespace

void NaTransacao(TTable* Tabela, const std::function<void()>& Corpo)
{
    dm::TudoOuNada(Tabela->Database(), {Tabela}, Corpo);
}

QVariantList ChavesDaLista(TTable* Tabela, const QString& Chave)
{
    return chaves(Tabela, Chave);
}

int InsereItemNaLista(TTable* Tabela, int Posicao)
{
    TBookmark nova = 0;
    int posicao = 0;
    dm::TudoOuNada(Tabela->Database(), {Tabela}, [&] {
        Tabela->CheckBrowseMode();
        releLinhas(Tabela);
        const int n = Tabela->RecordCount();
        // Out-of-range positions are pulled in: with n = 5, Posicao 0 becomes 1 and Posicao 9
        // becomes 6, an append after the last row, so the shift loop below runs zero times.
        posicao = std::clamp(Posicao, 1, n + 1);
        // The rows from the position on move one down, the last first, so that no two rows
        // share a position at any moment.
        for (int linha = n; linha >= posicao; --linha) {
            Tabela->SetRecNo(linha);
            Tabela->Edit();
            Tabela->FieldByName(kOrdemAux)->SetAsInteger(linha + 1);
            Tabela->FieldByName(kOrdem)->SetAsInteger(linha + 1);
            Tabela->Post();
        }
        Tabela->Append();
        Tabela->FieldByName(kOrdem)->SetAsInteger(posicao);
        Tabela->FieldByName(kOrdemAux)->SetAsInteger(posicao);
        Tabela->Post();
        nova = Tabela->GetBookmark();
    });
    // The bookmark taken inside the transaction finds the new row again; when it cannot, the
    // cursor falls back to the row at the inserted position.
    if (!Tabela->GotoRow(nova))
        vaiParaPosicao(Tabela, posicao);
    Tabela->Edit();
    return posicao;
}

int ExcluiItensDaLista(TTable* Tabela, const QString& Chave, const QVariantList& Chaves)
{
    int k = 0;
    dm::TudoOuNada(Tabela->Database(), {Tabela}, [&] {
        Tabela->CheckBrowseMode();
        releLinhas(Tabela);
        const QVariantList antes = chaves(Tabela, Chave);
        QVariantList restantes;
        for (int i = 0; i < antes.size(); ++i) {
            if (Chaves.contains(antes[i])) {
                // k counts the rows kept before the first deleted one, plus one. For keys A, B, C,
                // D with B and D deleted, restantes holds only A when B is met, so k is 2 and C
                // moves up to position 2.
                if (k == 0)
                    k = int(restantes.size()) + 1;
                continue;
            }
            restantes << antes[i];
        }
        if (k == 0)
            return;
        for (const QVariant& c : Chaves) {
            if (Tabela->Locate(Chave, {c}))
                Tabela->Delete();
        }
        numera(Tabela, Chave, restantes, k);
    });
    if (k > 0)
        vaiParaPosicao(Tabela, k);
    return k;
}

int MoveItensNaLista(TTable* Tabela, const QString& Chave, const QVariantList& Chaves, int Posicao)
{
    int alvo = 0;
    dm::TudoOuNada(Tabela->Database(), {Tabela}, [&] {
        Tabela->CheckBrowseMode();
        releLinhas(Tabela);
        const QVariantList antes = chaves(Tabela, Chave);
        if (Posicao < 0 || Posicao > antes.size())
            return;
        QVariantList bloco, outras;
        int acima = 0; // rows of the block at or above the position
        for (int i = 0; i < antes.size(); ++i) {
            if (Chaves.contains(antes[i])) {
                bloco << antes[i];
                if (i + 1 <= Posicao)
                    ++acima;
            } else {
                outras << antes[i];
            }
        }
        if (bloco.isEmpty())
            return;
        // Example: for rows A to E, moving B to follow position 4 gives acima 1, because B lies
        // within the first four rows, so alvo is 4; ordem becomes A, C, D, then B, then E, which
        // puts B right after D.
        alvo = Posicao + 1 - acima;
        QVariantList ordem = outras.mid(0, alvo - 1);
        ordem << bloco << outras.mid(alvo - 1);
        numera(Tabela, Chave, ordem, 1);
    });
    if (alvo > 0)
        vaiParaPosicao(Tabela, alvo);
    return alvo;
}
