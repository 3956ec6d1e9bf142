#include "VerificaEstrutura.h"
#include "Database.h"
#include "Schema.h"

namespace {
// Case matters only to text: a case-insensitive index over numbers is stored as a plain one.
TIndexDef comoGuardado(TIndexDef idx, const TTableDef& def)
{
    bool texto = false;
    for (const QString& f : idx.Fields)
        if (const TFieldDef* fd = def.Field(f))
            texto = texto || IsTextType(fd->DataType);
    idx.CaseInsensitive = idx.CaseInsensitive && texto;
    return idx;
}

// The declaration with the stored index's case folding, for a comparison that leaves it out.
TIndexDef comCaixaDe(TIndexDef idx, const TIndexDef& guardado)
{
    idx.CaseInsensitive = guardado.CaseInsensitive;
    return idx;
}
} // namespace

QStringList DiferencasDaTabela(TDatabase* db, const TTableDef& declarada, bool exata)
{
    QStringList out;
    const QString t = declarada.TableName;
    if (!db->TableExists(t))
        return {QStringLiteral("%1: the table is missing").arg(t)};
    db->ForgetStructure(t);
    const TTableDef stored = db->StoredTableDef(t);
    for (int i = 0; i < declarada.Fields.size(); ++i) {
        const TFieldDef& want = declarada.Fields[i];
        const TFieldDef* have = stored.Field(want.Name);
        if (!have) {
            out << QStringLiteral("%1: field %2 is missing").arg(t, want.Name);
            continue;
        }
        if (!have->sameStorage(want))
            out << QStringLiteral("%1: field %2 is %3, declared %4")
                       .arg(t, want.Name, FieldTypeCode(have->DataType, have->Size), FieldTypeCode(want.DataType, want.Size));
        else if (exata && (i >= stored.Fields.size() || stored.Fields[i].Name.compare(want.Name, Qt::CaseInsensitive) != 0))
            out << QStringLiteral("%1: field %2 is out of its place").arg(t, want.Name);
    }
    for (const TFieldDef& f : stored.Fields)
        if (exata && !declarada.Field(f.Name))
            out << QStringLiteral("%1: field %2 is not declared").arg(t, f.Name);
    for (const TIndexDef& want : declarada.Indexes) {
        const TIndexDef* have = stored.Index(want.Name);
        const QString name = want.Primary ? QStringLiteral("primary key") : QStringLiteral("index %1").arg(want.Name);
        if (!have || have->Primary != want.Primary)
            out << QStringLiteral("%1: %2 is missing").arg(t, name);
        else if (!have->sameAs(exata ? comoGuardado(want, declarada) : comCaixaDe(want, *have)))
            out << QStringLiteral("%1: %2 differs from its declaration").arg(t, name);
    }
    for (const TIndexDef& have : stored.Indexes)
        if (exata && !have.Primary && !declarada.Index(have.Name))
            out << QStringLiteral("%1: index %2 is not declared").arg(t, have.Name);
    return out;
}

QStringList VerificaEstrutura(TDatabase* db)
{
    QStringList out;
    for (const TTableDef& def : KelvanoTables())
        out << DiferencasDaTabela(db, def);
    return out;
}
