// The joint-angle query of the open evaluation: opened with it, closed with it, and saved in a
// transaction of its own.
#include "DataModuleKelvanu.h"
#include "MessageService.h"
#include "TransacaoPropria.h"

void TpDataModule::AbreConsultaFlex()
{
    try {
        pQueryFlex->Params(0).SetAsInteger(pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger());
        pQueryFlex->Open(); // an open query keeps its rows; the number counts at the next opening
    } catch (const EDatabaseError& e) {
        MostraErroBanco(e, pQueryFlex, QStringLiteral(__FILE__), __LINE__);
    }
}

void TpDataModule::FechaConsultaFlex()
{
    try {
        if (pQueryFlex->Active())
            pQueryFlex->Close(); // changes not saved are dropped
    } catch (const EDatabaseError& e) {
        MostraErroBanco(e, pQueryFlex, QStringLiteral(__FILE__), __LINE__);
    }
}

void TpDataModule::GravaConsultaFlex()
{
    if (!pQueryFlex->Active() || !pQueryFlex->UpdatesPending())
        return;
    // The cache is cleared once the changes are committed: inside a caller's transaction that
    // commit is still to come, and a rollback would lose them.
    if (pDatabaseKelvano->InTransaction())
        DatabaseError(QStringLiteral("A transaction is already active."));
    try {
        TransacaoPropria transacao(pDatabaseKelvano);
        pQueryFlex->ApplyUpdates();
        transacao.Confirma();
    } catch (const Exception& e) {
        // The rows stay as they were before the save and the cache keeps the changes: it is
        // cleared only after a commit.
        if (!dynamic_cast<const EAbort*>(&e))
            MessageService::Show(e.Message(), QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
        throw;
    }
    pQueryFlex->CommitUpdates();
}
