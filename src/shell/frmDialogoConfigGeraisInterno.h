#pragma once
// Helpers shared by the units of the settings dialog; not for use elsewhere.
#include "GuardaDeTabela.h"
#include <QAbstractItemView>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QFileDialog;
class TDataSet;

namespace configgerais {

// A message box of the application (a test's recorder when one is installed).
int Mensagem(const QString& texto, const QString& titulo, unsigned estilo);
// The translated caption "Atenção!".
QString Atencao();
// Runs a database operation of the dialog; false when it failed. A refusal of a table rule was
// already told by the rule; a row changed by another workstation is told and shown again as
// stored; any other database failure goes to the data module's report, naming the table.
bool Guarda(QObject* tabela, int linha, const std::function<void()>& operacao);
// The bytes of the picture file chosen in the dialog; empty when nothing was chosen, the file is
// no regular file or larger than the limit (the user is told: MensagemDeGrande, or the common
// text when it is empty) or it does not read whole as a picture.
QByteArray FiguraEscolhida(QFileDialog* Dialogo, qint64 Limite, const QString& MensagemDeGrande = {});
// The edit triggers of the grids that edit in place: a typed key, a click or F2 opens the cell,
// but a row that becomes current because the table moved (a rule going to the last stage, a
// list rewritten) does not, since opening a cell puts its row into edit mode.
constexpr auto kEdicaoNaGrade = QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers) & ~QAbstractItemView::CurrentChanged;

} // namespace configgerais
