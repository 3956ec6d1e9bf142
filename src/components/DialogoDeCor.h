#pragma once
// Choosing a colour in a form's colour dialog (Qt's own, answerable by tests through the
// message service).
#include <QColor>

class QColorDialog;

// Shows the dialog on *Cor. True with *Cor the colour chosen; false, and *Cor as it was, when
// the user cancels or the dialog gives no valid colour.
bool EscolheCor(QColorDialog* Dialogo, QColor* Cor);
