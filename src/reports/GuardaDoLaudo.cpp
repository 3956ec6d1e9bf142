#include "GuardaDoLaudo.h"

#include "DataModuleKelvanu.h"
#include "DbErrors.h"
#include "Exceptions.h"
#include "MessageService.h"

namespace {

bool alteradaPorOutraEstacao(const EDatabaseError& e)
{
    const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
    return motor && (motor->Code() == DbiErr::RecordChanged || motor->Code() == DbiErr::RecordDeleted);
}

void tentaDesfazer(const std::function<void()>& desfaz)
{
    if (!desfaz)
        return;
    try {
        desfaz();
    } catch (const Exception&) {
        // The failure being told is the one that matters.
    }
}

} // namespace

bool GuardaLaudo(QObject* tabela, const QString& unidade, int linha, const std::function<void()>& operacao,
                 const std::function<void()>& desfaz)
{
    try {
        operacao();
        return true;
    } catch (const EAbort&) {
        tentaDesfazer(desfaz);
    } catch (const EDatabaseError& e) {
        tentaDesfazer(desfaz);
        if (alteradaPorOutraEstacao(e)) {
            MessageService::Show(Traduz(QStringLiteral("Outra estação de trabalho alterou estes dados depois que foram lidos aqui.\n"
                                                       "Nada foi gravado. Confira os dados e repita a operação.")),
                                 QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONWARNING);
            return false;
        }
        // The report ends here: the callers stop on false, and a report that ends the program
        // has already asked it to.
        try {
            if (pDataModule)
                pDataModule->MostraErroBanco(e, tabela, unidade, linha);
        } catch (const EAbort&) {
        }
    }
    return false;
}
