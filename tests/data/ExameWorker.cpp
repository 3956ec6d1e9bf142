// One more workstation for ExameTest: opens the data module on the database folder it is given,
// says "ready", waits for a line on its input, then creates the requested number of exams for
// the first person and prints the number of each, one a line, then "walked <n>": how many
// times a number was found taken and walked past (never, while the counter is kept under the
// lock).
//
//   ExameWorker <database folder> <number of exams>
//
// A try that finds the counter locked for too long is tried again, as the user would; any
// other failure ends the program with a non-zero code and the reason on standard error.
#include "Application.h"
#include "DataModuleKelvanu.h"
#include "MessageService.h"

#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ExameWorker <database folder> <number of exams>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = false;
    const int wanted = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    if (!ok || wanted < 0) {
        std::fprintf(stderr, "not a number of exams: %s\n", argv[2]);
        return 2;
    }

    int locked = 0;
    MessageService::SetResponder([&locked](const MessageRecord& r) {
        ++locked;
        std::fprintf(stderr, "message: %s\n", qUtf8Printable(r.text));
        return int(mrOk);
    });
    try {
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        pDataModule = new TpDataModule();
        pDataModule->AbreTabelas();
        if (!pDataModule->pDatabaseKelvano->Connected() || pDataModule->pTableAvaliados->IsEmpty()) {
            std::fprintf(stderr, "no database or no person in %s\n", argv[1]);
            return 3;
        }
        pDataModule->pTableAvaliados->First();
        int walked = 0;
        auto walk = pDataModule->pTableExames->OnPostError;
        pDataModule->pTableExames->OnPostError = [&walked, walk](TDataSet* ds, EDatabaseError& e, TDataAction& action) {
            if (walk)
                walk(ds, e, action);
            if (action == TDataAction::daRetry)
                ++walked;
        };
        std::printf("ready\n");
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);

        int made = 0;
        int tries = 0;
        while (made < wanted) {
            if (++tries > wanted * 10) {
                std::fprintf(stderr, "gave up after %d tries (%d locked)\n", tries, locked);
                return 4;
            }
            // A moment between two exams, as between two users' clicks: back to back, one copy
            // would leave the lock free only for instants and the other could wait its whole
            // allowance without noticing one.
            QThread::msleep(10);
            if (!CriaExame())
                continue;
            std::printf("%d\n", pDataModule->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger());
            ++made;
        }
        std::printf("walked %d\n", walked);
        std::fflush(stdout);
        if (locked)
            std::fprintf(stderr, "%d tries found the counter locked\n", locked);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(e.ClassName()), qUtf8Printable(e.Message()));
        return 5;
    }
    delete pDataModule;
    pDataModule = nullptr;
    return 0;
}
