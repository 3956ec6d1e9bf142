/*
 * Filters the keys typed into measure cells: for the named fields only, the grid wrapper builds
 * the text the key will leave and passes it to the rule.
 */
#include "FiltroDeMedidas.h"
#include "DBGridZAV.h"
#include "Field.h"
#include "Formats.h"

#include <QLineEdit>

QChar FiltraTeclaDeMedida(QChar Tecla, const QString& Restante, QChar Separador)
{
    if (Tecla == QLatin1Char('-'))
        return {};
    if (Tecla == QLatin1Char(',') || Tecla == QLatin1Char('.')) {
        if (Restante.contains(Separador))
            return {};
        return Separador;
    }
    return Tecla;
}

void FiltraTeclaNaGrade(TDBGridZAV* Grade, const QStringList& Campos, QChar& Tecla)
{
    const TField* campo = Grade->CampoDaColuna(Grade->currentIndex().column());
    if (!campo || !Campos.contains(campo->FieldName(), Qt::CaseInsensitive))
        return;
    QString restante;
    // With the cell at "1,5", separator ',' and ",5" selected, the rest is "1", so a typed "."
    // becomes ','.
    if (const QLineEdit* e = Grade->Editor()) {
        restante = e->text();
        if (e->hasSelectedText())
            restante.remove(e->selectionStart(), e->selectedText().size());
    }
    Tecla = FiltraTeclaDeMedida(Tecla, restante, FormatSettings::Current().DecimalSeparator);
}
