#pragma once
// Classification of a measured value in an age-band norm laid out as a string grid: row 0 holds
// the age bands "a - b" from column 1 on, column 0 the class names from row 1 on, and the other
// cells the intervals of each class ("<= n" or "< n" from 0 to n, ">= n" or "> n" from n to
// 1000, "a - b" from a to b, both ends included). Plain values in and out, so that the forms
// (through the data module's ClassificaPorIdade), the main window and the report classify alike.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

// The grid cell a value falls in; -1 and -1 when it falls in none.
struct TCelulaDaNorma
{
    int Coluna = -1;
    int Linha = -1;
    bool Classificada() const { return Coluna >= 0 && Linha >= 0; }
};

// The text of the cell at (linha, coluna) of a grid of linhas rows by colunas columns.
using TLeCelula = std::function<QString(int Linha, int Coluna)>;

// The column of the age (the first band takes every age up to its end, the last every age from
// its start, a band in between its own ages, and the last band any age no band holds), then the
// first row of that column whose interval holds the value. A value of -1 (nothing measured), or
// one that no interval of the column holds, falls in no cell.
TCelulaDaNorma ClassificaNaNormaPorIdade(const TLeCelula& Celula, int Linhas, int Colunas, int Idade, int Valor);

// The tag that names a classified cell: the whole number written "9", the column, the row
// (column 2, row 3: 923); -9 for no cell.
int TagDaCelula(int Coluna, int Linha);

// The six interval texts of a joint for one sex, from its stored field of six slots of 10
// characters, one per classification level: each slot trimmed. A field shorter than the six
// slots (null included) gives the slots it holds and empty texts after them.
std::array<QString, 6> IntervalosDaArticulacao(const QByteArray& Campo);
