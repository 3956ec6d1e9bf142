/*
 * Runs a colour dialog through the message service and writes back only an accepted, valid colour.
 */
#include "DialogoDeCor.h"

#include "DialogoDeArquivo.h"
#include "MessageService.h"

#include <QColorDialog>

bool EscolheCor(QColorDialog* Dialogo, QColor* Cor)
{
    // Custom colours go to the file dialogs' settings file.
    ConfiguracaoDosDialogosPrivada();
    // *Cor is written only after both checks below pass.
    Dialogo->setCurrentColor(*Cor);
    if (MessageService::Exec(Dialogo) != mrOk)
        return false;
    const QColor escolhida = Dialogo->currentColor();
    if (!escolhida.isValid())
        return false;
    *Cor = escolhida;
    return true;
}
