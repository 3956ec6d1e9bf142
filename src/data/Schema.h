#pragma once
// The database schema of the main program, declared once: every table with its fields in
// physical order, its keys and the settings of the field objects built on it. Creating the
// installation database, checking and upgrading stored tables, the datasets of the data module
// and the repair program all read these declarations.
#include "FieldDefs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The field objects that one table component of the data module declares, in their declared
// order. Several components may share a table (Somatotipo.db), and a component may declare
// only some of the table's fields. An empty FieldOrder means the component declares no field
// objects at all, so its dataset takes every field of the stored table as it finds it.
struct TComponentFields
{
    QString Component;     // "pTableAvaliados"
    QString TableName;     // "Avaliados.DB"
    QStringList FieldOrder;
};

// The tables that make up the installation database, in a fixed order.
const QList<TTableDef>& KelvanoTables();

// The working tables that module forms create for themselves ("CaloriasGal.DB",
// "ZonasPadrao.db", "VO2ResEstagiosTmp", "FlexTmp"); not part of the installation database.
const QList<TTableDef>& KelvanoWorkingTables();

// A table of either list by its file name, compared without regard to case; a name given
// without extension also finds the table of that base name. nullptr when there is none.
const TTableDef* KelvanoTable(const QString& tableName);

// Every table component of the data module with its table and declared field objects.
const QList<TComponentFields>& KelvanoComponentFields();

// The entry of one component (any case); nullptr when there is none.
const TComponentFields* KelvanoComponent(const QString& component);
