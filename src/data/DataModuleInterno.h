#pragma once
// Helpers shared by the units of the data module; not for use outside src/data.
#include "Application.h"
#include "DataSet.h"
#include "Table.h"
#include "MessageService.h"
#include "TransacaoPropria.h"

#include <functional>
#include <optional>
#include <utility>

namespace dm {

// The application's message box (a test's recorder when one is installed).
inline int Caixa(const QString& texto, const QString& titulo, unsigned estilo)
{
    if (TApplication* app = Application())
        return app->MessageBox(texto, titulo, estilo);
    return MessageService::Show(texto, titulo, estilo);
}

inline const EDBEngineError* ErroDoMotor(const EDatabaseError& e)
{
    return dynamic_cast<const EDBEngineError*>(&e);
}

inline bool ViolacaoDeChave(const EDatabaseError& e)
{
    const EDBEngineError* motor = ErroDoMotor(e);
    return motor && motor->Code() == DbiErr::KeyViolation;
}

// Field objects exist only once their table has been opened (and then outlive reopening), so
// field handlers are attached from AfterOpen, ahead of whatever AfterOpen the table already had.
inline void AoAbrir(TDataSet* ds, std::function<void(TDataSet*)> liga)
{
    auto anterior = ds->AfterOpen;
    ds->AfterOpen = [anterior = std::move(anterior), liga](TDataSet* d) {
        liga(d);
        if (anterior)
            anterior(d);
    };
    if (ds->Active())
        liga(ds);
}

// A table opened in an older layout, before its upgrade, may lack the field: it gets the handler
// when the upgraded table is opened again.
template<typename Handler> void LigaCampo(TDataSet* ds, const QString& name, Handler handler)
{
    if (TField* f = ds->FindField(name))
        handler(f);
}

// Undoes an unfinished unit of work and lets the datasets show the rows as they are again: the
// transaction t began is rolled back; after a savepoint inside the caller's transaction (or when
// t could not begin: null) the tables touched read their rows again. Nothing here may raise: the
// failure that led here is the one to report.
inline void Desfaz(TDatabase* db, TransacaoPropria* t, const QList<TTable*>& tocadas)
{
    if (!db->Connected())
        return; // a report already closed the connection, and with it the transaction
    if (t && t->Desfaz())
        return;
    for (TTable* tabela : tocadas) {
        try {
            db->NotifyTableChanged(tabela->TableName(), nullptr);
        } catch (const Exception&) {
        }
    }
}

// Runs body under the write lock: as the work of t's own transaction, committed at its end, or
// as a savepoint inside the caller's transaction, which holds the lock already.
template<typename F> void SobTrava(TransacaoPropria& t, F&& body)
{
    if (!t.Propria()) {
        t.Base()->Atomically(body);
        return;
    }
    body();
    t.Confirma();
}

// Runs body all or nothing, in a transaction of its own or inside the caller's; after a
// failure, which it raises again, the datasets of the tables touched show the rows as stored.
template<typename F> void TudoOuNada(TDatabase* db, const QList<TTable*>& tocadas, F&& body)
{
    std::optional<TransacaoPropria> transacao;
    try {
        transacao.emplace(db);
        SobTrava(*transacao, body);
    } catch (...) {
        // A row left in edit would be posted again when the rows are read back.
        for (TTable* t : tocadas) {
            try {
                if (t->Active())
                    t->Cancel();
            } catch (...) {
            }
        }
        Desfaz(db, transacao ? &*transacao : nullptr, tocadas);
        throw;
    }
}

// Runs its body when the scope ends, however it ends; a failure of the body itself is dropped,
// since the failure that ended the scope is the one to report.
template<typename F> class NoFim
{
public:
    explicit NoFim(F f) : m_f(std::move(f)) {}
    ~NoFim()
    {
        try {
            m_f();
        } catch (...) {
        }
    }
    NoFim(const NoFim&) = delete;
    NoFim& operator=(const NoFim&) = delete;

private:
    F m_f;
};

} // namespace dm
