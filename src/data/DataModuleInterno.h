#pragma once
// Helpers shared by the units of the data module; not for use outside src/data.
#include "Application.h"
#include "DataSet.h"
#include "MessageService.h"

#include <functional>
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
