#pragma once
// Table operations of the comments editor and the phrase editor: one way to run them and to
// tell their failures.
#include <QString>

#include <functional>

class QObject;

// Runs a table operation; false when it failed, and the failure was told. A refusal of a table
// rule was already told by the rule. A row that another workstation changed or deleted since it
// was read here is told as such (nothing was written). Any other database failure goes to the
// data module's report with the table, the unit and the line (a busy database is told as
// busy there, and the operation can be repeated). desfaz, when given, runs first
// after any failure, to put the table back as the file holds it.
bool GuardaLaudo(QObject* tabela, const QString& unidade, int linha, const std::function<void()>& operacao,
                 const std::function<void()>& desfaz = {});
