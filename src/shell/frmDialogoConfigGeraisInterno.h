#pragma once
// Helpers shared by the units of the settings dialog; not for use elsewhere.
#include <QObject>
#include <QString>
#include <functional>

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
bool EmEdicao(const TDataSet* t);

} // namespace configgerais
