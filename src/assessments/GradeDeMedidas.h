#pragma once
// What the measure grids of the assessment modules share: the columns (the name, three measures
// and their mean), the keys a measure takes (only non-negative decimal numbers: "-" is dropped,
// "," and "." are typed as the decimal separator of the numbers, the system's, and a second
// separator is refused), and the measuring picture of the current row's parameter.
#include <QChar>
#include <QString>
#include <QStringList>

class TDBGridZAV;
class TDBImage;

// The character a key types into a measure cell whose text, apart from what the key replaces
// (the selection), is restante; a null character when the key is dropped.
QChar FiltraTeclaDeMedida(QChar Tecla, const QString& Restante, QChar Separador);

// The rule applied to a key typed into the grid's cell editor, in the columns of the fields
// named (others take any key).
void FiltraTeclaNaGrade(TDBGridZAV* Grade, const QStringList& Campos, QChar& Tecla);

// The name (read-only, titled as given), "Medida 1" to "Medida 3" and "Média" (read-only), with
// their widths at 96 pixels per inch scaled to the screen, the measures' at least as wide as
// their values need.
void ColunasDeMedidas(TDBGridZAV* Grade, const QString& TituloDoNome, int LarguraDoNome, int LarguraDaMedida);

// Makes the grid at least as wide as its row titles, its columns and its vertical scroll bar,
// so that no column of the form's grid hides behind a horizontal scroll bar.
void MostraTodasAsColunas(TDBGridZAV* Grade);

// The picture of the formula parameter of that code (the parameters table is positioned on it),
// or no picture when there is none of that code. A failed lookup only shows no picture.
void MostraFotoDoParametro(TDBImage* Foto, const QString& Codigo);
