#pragma once
// The use lock of a database folder, a file beside the database that any workstation sharing the
// folder can see: every running main program holds it shared; a restore or a repair takes it
// alone, so neither starts while the database is in use, and no main program starts meanwhile.
#include "InstanceLock.h"

#include <QString>

// The lock file of a database folder.
QString ArquivoDeTravaDeUso(const QString& pasta);

// Takes the folder's use lock without waiting. The folder must exist.
TravaInstancia::Resultado TravaUsoDaBase(TravaInstancia& trava, const QString& pasta, TravaInstancia::Modo modo);
