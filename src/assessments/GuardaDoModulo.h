#pragma once
// How the module forms run an operation on the open evaluation's rows: a value the field refuses
// or a row another workstation changed since it was read here is the user's to see (the
// application's message; nothing was written and the form keeps what was typed), after which
// aoConflito may put the rows on screen as stored; any other database failure is the data
// module's report. False when the operation failed.
#include "GuardaDeTabela.h"

#include <functional>

inline bool GuardaDoModulo(QObject* dono, QObject* tabela, const QString& unidade, int linha,
                           const std::function<void()>& operacao,
                           const std::function<void()>& aoConflito = {})
{
    return GuardaOperacao(dono, operacao, [&](const EDatabaseError& e) {
        const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
        if (motor && motor->Code() == DbiErr::RecordChanged) {
            if (TApplication* app = Application())
                app->HandleException(dono, e);
            if (aoConflito)
                aoConflito();
            return;
        }
        RelataErroBanco(e, tabela, unidade, linha);
    });
}
