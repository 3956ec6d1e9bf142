// Database engine calls that bypass the datasets.
#include "DataModuleKelvanu.h"
#include "Restructure.h"
#include "SaveChanges.h"

namespace {

// Runs one engine operation and turns its outcome into the engine's result code: 0 when done,
// the error's code otherwise (never 0, so that a failure can never read as success).
template<typename F> int engineCall(QString* erro, F&& body)
{
    // The text is cleared first, so after a success *erro never keeps a message from an earlier
    // call.
    if (erro)
        erro->clear();
    try {
        body();
        return 0;
    } catch (const EDBEngineError& e) {
        if (erro)
            *erro = e.Message();
        // An engine error that carries code 0 is reported as DbiErr::Unknown, so a caller that
        // tests the result for 0 still sees the failure.
        return e.Code() != 0 ? e.Code() : int(DbiErr::Unknown);
    } catch (const EDatabaseError& e) {
        if (erro)
            *erro = e.Message();
        // Any other database error has no engine code and comes back as DbiErr::InvalidRequest;
        // exceptions of any other kind are not caught here and reach the caller.
        return DbiErr::InvalidRequest;
    }
}

} // namespace

int TpDataModule::DbiGetFieldDescs(const QString& Tabela, QList<TFieldDef>* Campos, QString* Erro)
{
    return engineCall(Erro, [&] {
        // The cached structure is dropped before the read, so the layout returned is the one
        // stored now and not one remembered from before a restructure.
        pDatabaseKelvano->ForgetStructure(Tabela);
        const TTableDef def = pDatabaseKelvano->StoredTableDef(Tabela);
        if (Campos)
            *Campos = def.Fields;
    });
}

int TpDataModule::DbiDoRestructure(const QString& Tabela, const QList<TFieldDef>& Campos, const QString& TabelaProblema,
                                   int* LinhasComProblema, QString* Erro)
{
    // Zeroed before the call, so a restructure that raises reports no problem rows.
    if (LinhasComProblema)
        *LinhasComProblema = 0;
    return engineCall(Erro, [&] {
        const TRestructureResult r = RestructureTable(pDatabaseKelvano, Tabela, Campos, TabelaProblema);
        if (LinhasComProblema)
            *LinhasComProblema = r.Problems;
    });
}

int TpDataModule::DbiAddIndex(const QString& Tabela, const TIndexDef& Indice, QString* Erro)
{
    return engineCall(Erro, [&] {
        pDatabaseKelvano->AddIndex(Tabela, Indice);
    });
}

int TpDataModule::DbiDeleteIndex(const QString& Tabela, const QString& NomeIndice, QString* Erro)
{
    return engineCall(Erro, [&] {
        // Deleting an index that is not there is a failure, as for the engine.
        pDatabaseKelvano->ForgetStructure(Tabela);
        const TTableDef def = pDatabaseKelvano->StoredTableDef(Tabela);
        // With an empty NomeIndice this checks the primary index, and the message then names it
        // "(primary)".
        if (!def.Index(NomeIndice))
            throw EDBEngineError(DbiErr::IndexNotFound,
                                 QStringLiteral("Index does not exist: %1\nTable: %2")
                                     .arg(NomeIndice.isEmpty() ? QStringLiteral("(primary)") : NomeIndice, Tabela),
                                 0, NomeIndice, Tabela);
        pDatabaseKelvano->DeleteIndex(Tabela, NomeIndice);
    });
}

int TpDataModule::DbiCopyTable(const QString& Origem, const QString& Destino, QString* Erro)
{
    return engineCall(Erro, [&] {
        // Both names are compared through SqlNameOf and without regard to case, so two spellings
        // of one table are refused before the destination is touched.
        if (TTableDef::SqlNameOf(Origem).compare(TTableDef::SqlNameOf(Destino), Qt::CaseInsensitive) == 0)
            throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("A table cannot be copied onto itself: %1").arg(Origem),
                                 0, {}, Origem);
        // One step: the old destination is replaced only by a complete copy.
        pDatabaseKelvano->ForgetStructure(Origem);
        pDatabaseKelvano->Atomically([&] { CopyTable(pDatabaseKelvano, Origem, Destino); });
        // The destination's cached structure is dropped after the copy, so later reads see its new
        // layout.
        pDatabaseKelvano->ForgetStructure(Destino);
    });
}

int TpDataModule::DbiReadBlock(TTable* Tabela, TTableSnapshot* Copia, QString* Erro)
{
    return engineCall(Erro, [&] {
        // Both pointers are checked inside the call, so a missing one comes back as InvalidRequest
        // instead of being dereferenced.
        if (!Tabela || !Copia)
            throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("Read block: no table or no buffer."));
        *Copia = SnapshotTable(Tabela->Database() ? Tabela->Database() : pDatabaseKelvano, Tabela->TableName());
    });
}

int TpDataModule::DbiWriteBlock(TTable* Tabela, const TTableSnapshot& Copia, QString* Erro)
{
    return engineCall(Erro, [&] {
        if (!Tabela)
            throw EDBEngineError(DbiErr::InvalidRequest, QStringLiteral("Write block: no table."));
        // A snapshot goes back only into the table it was read from, with names compared as in
        // DbiCopyTable.
        if (TTableDef::SqlNameOf(Copia.TableName).compare(TTableDef::SqlNameOf(Tabela->TableName()), Qt::CaseInsensitive) != 0)
            throw EDBEngineError(DbiErr::InvalidRequest,
                                 QStringLiteral("Write block: the rows of %1 cannot go into %2.").arg(Copia.TableName, Tabela->TableName()),
                                 0, {}, Tabela->TableName());
        // The table's own connection is used when it has one; otherwise the module's connection is
        // used, as in DbiReadBlock.
        RestoreTable(Tabela->Database() ? Tabela->Database() : pDatabaseKelvano, Copia);
    });
}

int TpDataModule::DbiSaveChanges(TDataSet* DataSet, QString* Erro)
{
    // Whatever SaveChanges raises becomes a result code here, exactly as for the other engine
    // calls.
    return engineCall(Erro, [&] { SaveChanges(DataSet); });
}
