#pragma once
// The data module of the repair program: its connection to the database, its dictionary, the
// report of a database error into the message memo, and its stored definitions of the tables
// it knows, taken from the one declaration of the schema.
#include "Database.h"
#include "FieldDefs.h"

#include <QObject>
#include <QStringList>

class TIvDictionary;

namespace reparo {

// The tables the program knows, in the order of its list and of every operation over all of
// them. They are the main program's declarations with the program's own differences: no field
// required, no SuporteDasMaos in VO2ResEstagios.db, and NomeDataNasc of Avaliados.db unique but
// not case-insensitive. The parameter, joint and sensor tables close the list.
const QList<TTableDef>& TabelasDoReparo();

// The layout a table is written in by a repair or a re-creation: the main program's declaration
// of it, so that the main program opens what the repair leaves, with the fields the stored
// table has beyond it kept at the end.
TTableDef DefinicaoDeEscrita(const TTableDef& definicao, const TTableDef* guardada);

class TpDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TpDataModule(QObject* owner = nullptr);
    ~TpDataModule() override;

    TDatabase* pDatabaseKelvano;
    TIvDictionary* pDicionario;

    // The memo lines of an error: for an engine error, each entry's message and "Codigo : "
    // with its code in hexadecimal, then "Tabela : " and the table's name when one is given;
    // for any other error its message alone.
    static QStringList LinhasDoErro(const Exception& e, const QString& tabela);
    // Writes them into the main form's memo.
    void ReportaErroBanco(const Exception& e, const QString& tabela = {});
};

extern TpDataModule* pDataModule;

// Translates a Portuguese source text with the program's dictionary.
QString Traduz(const QString& text);

} // namespace reparo
