#include "VerificaEstrutura.h"
#include "Database.h"
#include "InstallData.h"
#include "Restructure.h"
#include "Schema.h"
#include "Table.h"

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
// The stored index stands for the declared one; a key or unique index that lost its uniqueness
// (a clash found when an older layout was converted) does not.
bool mesmoIndice(const TIndexDef* guardado, const TIndexDef& declarado)
{
    return guardado && guardado->Primary == declarado.Primary && guardado->sameAs(declarado) &&
        guardado->Unique == (declarado.Primary || declarado.Unique);
}

// What brings one stored table to its declaration.
struct Plano
{
    bool criar = false;
    bool reestruturar = false;
    QList<TFieldDef> campos;
    QList<TIndexDef> indices;
    QList<TIndexDef> novosIndices; // without a restructure: indexes to add (after dropping their old form)
    bool preencher = false; // the installation rows go in (a new table, or an empty reference table)
    bool mudaAlgo() const { return criar || reestruturar || !novosIndices.isEmpty() || preencher; }
};

Plano planeja(TDatabase* db, const TTableDef& declarada)
{
    Plano plano;
    const QString t = declarada.TableName;
    if (!db->TableExists(t)) {
        plano.criar = true;
        plano.preencher = HasInstallRows(t);
        return plano;
    }
    if (IsReferenceTable(t)) {
        // An older database has the table empty: its rows came with a later installation.
        TTable leitura;
        leitura.SetDatabase(db);
        leitura.SetTableName(t);
        leitura.SetReadOnly(true);
        leitura.Open();
        plano.preencher = leitura.IsEmpty();
        leitura.Close();
    }
    db->ForgetStructure(t);
    const TTableDef guardada = db->StoredTableDef(t);

    // The declared fields in their order, then those the declaration does not know, kept.
    plano.campos = declarada.Fields;
    for (const TFieldDef& f : guardada.Fields)
        if (!declarada.Field(f.Name))
            plano.campos << f;
    bool camposDiferem = guardada.Fields.size() != plano.campos.size();
    for (qsizetype i = 0; !camposDiferem && i < plano.campos.size(); ++i)
        camposDiferem = !guardada.Fields[i].sameStorage(plano.campos[i]);

    bool chaveNova = false;
    for (const TIndexDef& declarado : declarada.Indexes) {
        const TIndexDef quer = comoGuardado(declarado, declarada);
        plano.indices << quer;
        const TIndexDef* tem = quer.Primary ? guardada.PrimaryIndex() : guardada.Index(quer.Name);
        if (mesmoIndice(tem, quer))
            continue;
        // A new key or unique index may find rows that clash: only a restructure keeps them.
        if (quer.Primary || quer.Unique || (tem && tem->Primary != quer.Primary))
            chaveNova = true;
        plano.novosIndices << quer;
    }
    for (const TIndexDef& tem : guardada.Indexes)
        if (tem.Primary ? !declarada.PrimaryIndex() : !declarada.Index(tem.Name))
            plano.indices << tem;
    plano.reestruturar = camposDiferem || chaveNova;
    if (plano.reestruturar)
        plano.novosIndices.clear();
    return plano;
}

void executa(TDatabase* db, const TTableDef& declarada, const Plano& plano)
{
    const QString t = declarada.TableName;
    if (plano.criar) {
        db->CreateTable(declarada);
    } else if (plano.reestruturar) {
        RestructureTable(db, t, plano.campos, QStringLiteral("TabelaProblema%1.db").arg(declarada.SqlName()), &plano.indices);
    } else {
        for (const TIndexDef& idx : plano.novosIndices) {
            db->DeleteIndex(t, idx.Name);
            db->AddIndex(t, idx);
        }
    }
    db->ForgetStructure(t);
    if (plano.preencher)
        AppendInstallRows(db, t);
}

} // namespace

bool AtualizaTabela(TDatabase* db, const TTableDef& declarada, const std::function<void(bool)>& mostraConversao)
{
    // Read first: a table that is up to date is not locked for writing.
    if (!planeja(db, declarada).mudaAlgo())
        return false;
    if (mostraConversao)
        mostraConversao(true);
    bool mudou = false;
    try {
        db->Atomically([&] {
            // Under the write lock, as stored now: another workstation may have been first.
            const Plano plano = planeja(db, declarada);
            mudou = plano.mudaAlgo();
            if (mudou)
                executa(db, declarada, plano);
        });
    } catch (...) {
        // What was read inside the transaction is gone with it.
        db->ForgetStructure(declarada.TableName);
        if (mostraConversao)
            mostraConversao(false);
        throw;
    }
    if (mostraConversao)
        mostraConversao(false);
    return mudou;
}

QStringList AtualizaEstrutura(TDatabase* db, const std::function<void(bool)>& mostraConversao)
{
    QStringList mudadas;
    for (const TTableDef& def : KelvanoTables())
        if (AtualizaTabela(db, def, mostraConversao))
            mudadas << def.TableName;
    return mudadas;
}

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
