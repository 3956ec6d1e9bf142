#pragma once
// Table operations of the shell's dialogs: one way to run them and to tell their failures.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "DataSet.h"
#include "DbErrors.h"
#include "Exceptions.h"

#include <QObject>
#include <QString>

#include <utility>

// True while the table holds a row being edited or inserted.
inline bool EmEdicao(const TDataSet* t)
{
    return t && (t->State() == TDataSetState::dsEdit || t->State() == TDataSetState::dsInsert);
}

// Runs a table operation; false when it failed, and the failure was told. A refusal of a table
// rule was already told by the rule; a value its field refuses goes to the application's handler
// (as sent by dono), being the user's to correct; any other database failure goes to relataBanco.
// What relataBanco raises reaches the caller.
template<typename F, typename R> bool GuardaOperacao(QObject* dono, F&& operacao, R&& relataBanco)
{
    try {
        std::forward<F>(operacao)();
        return true;
    } catch (const EAbort&) {
    } catch (const EFieldError& e) {
        if (TApplication* app = Application())
            app->HandleException(dono, e);
    } catch (const EDatabaseError& e) {
        relataBanco(e);
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->HandleException(dono, e);
    }
    return false;
}

// The data module's report of a database failure, for a caller that decides itself whether its
// series of operations goes on: the abort that ends the report stops here.
inline void RelataErroBanco(const EDatabaseError& e, QObject* tabela, const QString& arquivo, int linha)
{
    if (!pDataModule)
        return;
    try {
        pDataModule->MostraErroBanco(e, tabela, arquivo, linha);
    } catch (const EAbort&) {
    }
}
