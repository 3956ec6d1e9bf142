#pragma once
// The measure grids of the assessment modules take only non-negative decimal numbers: "-" is
// dropped, "," and "." are typed as the decimal separator of the numbers (the system's), and a
// second separator is refused.
#include <QChar>
#include <QString>
#include <QStringList>

class TDBGridZAV;

// The character a key types into a measure cell whose text, apart from what the key replaces
// (the selection), is restante; a null character when the key is dropped.
QChar FiltraTeclaDeMedida(QChar Tecla, const QString& Restante, QChar Separador);

// The rule applied to a key typed into the grid's cell editor, in the columns of the fields
// named (others take any key).
void FiltraTeclaNaGrade(TDBGridZAV* Grade, const QStringList& Campos, QChar& Tecla);
