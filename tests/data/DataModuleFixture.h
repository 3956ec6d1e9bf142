#pragma once
// A data module on a fresh installation database in a temporary folder, for the tests of the
// data module's rules. Every message is answered by the test's own recorder.
#include "ModuloDeDados.h"

class DataModuleFixture : public ModuloDeDados
{
protected:
    // The data module opened on the folder (the tables of AbreTabelas open).
    void abre();
    // A fresh data module on the same folder, tables open.
    void reabre();
    // One person (ID 1, sex given) with one evaluation (exam 1) and its composition row, written
    // as another workstation would, then the tables opened on them.
    void abreComUmaAvaliacao(const QString& sexo = QStringLiteral("Masculino"));
    // Plain SQL on the folder's file, as another tool would.
    void sql(const QString& texto);
    // The first column of the first row a query returns, read with plain SQLite; invalid when
    // there is no row.
    QVariant valor(const QString& consulta);
};
