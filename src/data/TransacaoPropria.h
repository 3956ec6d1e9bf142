#pragma once
// A unit of work on the database in a transaction of the caller's own, unless one is open
// already: then the work joins the open transaction and its owner ends it. Confirma commits a
// transaction of its own; unconfirmed, it is rolled back when the object goes (or by Desfaz).
// Undoing raises nothing: the failure that led there is the one to report.
#include "Database.h"

class TransacaoPropria
{
public:
    explicit TransacaoPropria(TDatabase* db);
    ~TransacaoPropria();
    TransacaoPropria(const TransacaoPropria&) = delete;
    TransacaoPropria& operator=(const TransacaoPropria&) = delete;

    TDatabase* Base() const { return m_db; }
    // Whether this object began the transaction (false: it joined the caller's).
    bool Propria() const { return m_propria; }

    // Commits a transaction of its own; a joined one is left to its owner. A commit that fails
    // leaves the transaction to be rolled back.
    void Confirma();
    // Rolls back a transaction of its own that is still open; true when it did (and every
    // dataset of the connection shows the rows as stored again).
    bool Desfaz() noexcept;

private:
    // Rolls back db's open transaction. A rollback that fails raises nothing: the engine may
    // have ended the transaction itself (a full disk, an I/O error), or a dataset could not read
    // its rows back; every dataset reads its rows again either way.
    static void Reverte(TDatabase* db) noexcept;

    TDatabase* m_db;
    bool m_propria;
    bool m_aberta;       // begun here, neither committed nor rolled back yet
    quint64 m_numero = 0; // which transaction of the connection is this one's
};
