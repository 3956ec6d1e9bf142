#include "TransacaoPropria.h"
#include "DataSet.h"

TransacaoPropria::TransacaoPropria(TDatabase* db) : m_db(db), m_propria(!db->InTransaction()), m_aberta(false)
{
    if (!m_propria)
        return;
    m_db->StartTransaction();
    m_aberta = true;
    m_numero = m_db->TransactionId();
}

TransacaoPropria::~TransacaoPropria()
{
    Desfaz();
}

void TransacaoPropria::Confirma()
{
    if (!m_aberta)
        return;
    m_db->Commit();
    m_aberta = false;
}

bool TransacaoPropria::Desfaz() noexcept
{
    if (!m_aberta)
        return false;
    m_aberta = false;
    // A failure report closes the connection, and the transaction with it; a transaction that
    // is not this one's (begun after it ended) is its owner's.
    if (!m_db->Connected() || m_db->TransactionId() != m_numero)
        return false;
    Reverte(m_db);
    return true;
}

void TransacaoPropria::Reverte(TDatabase* db) noexcept
{
    if (!db->Connected() || !db->InTransaction())
        return;
    try {
        db->Rollback();
        return;
    } catch (...) {
    }
    for (TDataSet* ds : db->DataSets()) {
        try {
            ds->TableChanged();
        } catch (...) {
        }
    }
}
