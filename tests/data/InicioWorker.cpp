// One more workstation for DataModuleTest: says "ready", waits for a line on its input, then
// starts on the database folder it is given as the program does: the data module (which
// installs the database in a folder that has none) and the opening of every table. Prints
// "started" and ends with 0 when every table is open and no message was shown; any message goes
// to standard error and gives a non-zero code.
//
//   InicioWorker <database folder>
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageService.h"
#include "frmMensagemErro.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: InicioWorker <database folder>\n");
        return 2;
    }
    int shown = 0;
    MessageService::SetResponder([&shown](const MessageRecord& r) {
        ++shown;
        const auto* relato = qobject_cast<const TpFrmMensagemErro*>(r.dialog);
        std::fprintf(stderr, "message [%s] %s\n", qUtf8Printable(r.dialogName),
                     qUtf8Printable(relato ? relato->Linhas().join(QLatin1Char('\n')) : r.text));
        return int(mrOk);
    });
    TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString::fromLocal8Bit(argv[1]));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    try {
        pDataModule = new TpDataModule();
        pDataModule->AbreTabelas();
        for (TTable* t : pDataModule->TabelasNaOrdemDeAbertura()) {
            if (!t->Active()) {
                std::fprintf(stderr, "%s did not open\n", qUtf8Printable(t->objectName()));
                return 4;
            }
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(e.ClassName()), qUtf8Printable(e.Message()));
        return 5;
    }
    delete pDataModule;
    pDataModule = nullptr;
    if (shown)
        return 3;
    std::printf("started\n");
    std::fflush(stdout);
    return 0;
}
