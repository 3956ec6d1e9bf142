#pragma once
// How the module forms run a table operation and tell its failure: a table rule's refusal was
// told by the rule; a row another workstation wrote meanwhile gets the program's notice (nothing
// was written), after which aoConflito may put the rows on screen as stored; a value its field
// refuses goes to the application's handler; any other database failure is the data module's
// report. False when the operation failed.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "DbErrors.h"
#include "Exceptions.h"

#include <functional>
#include <utility>

template<typename F>
bool GuardaDoModulo(QObject* dono, TDataSet* tabela, const QString& unidade, int linha, F&& operacao,
                    const std::function<void()>& aoConflito = {})
{
    try {
        std::forward<F>(operacao)();
        return true;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
        if (motor && motor->Code() == DbiErr::RecordChanged) {
            if (TApplication* app = Application())
                app->HandleException(dono, e);
            if (aoConflito)
                aoConflito();
        } else if (pDataModule) {
            try {
                pDataModule->MostraErroBanco(e, tabela, unidade, linha);
            } catch (const EAbort&) {
            }
        }
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->HandleException(dono, e);
    }
    return false;
}
