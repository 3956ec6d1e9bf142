// One more workstation for CicloDaAvaliacaoTest: opens person 1's evaluation on the database
// folder it is given, says "ready", then edits every part of it to one generation number and
// saves, over and over with the next number, printing "saved <g>" after each save, until it is
// killed.
//
//   CicloWorker <database folder> <exam number> <first generation>
//
// Any failure ends the program with a non-zero code and the reason on standard error.
#include "Estacao.h"
#include "MessageService.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: CicloWorker <database folder> <exam number> <first generation>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int exame = QString::fromLocal8Bit(argv[2]).toInt();
    int g = QString::fromLocal8Bit(argv[3]).toInt();
    // Nothing may ask the user here: any message is a failure.
    bool falhou = false;
    MessageService::SetResponder([&falhou](const MessageRecord& r) {
        falhou = true;
        std::fprintf(stderr, "message: %s %s\n", qUtf8Printable(r.dialogName), qUtf8Printable(r.text));
        return int(mrOk);
    });
    qApp->setQuitOnLastWindowClosed(false);
    try {
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        estacao::Estacao estacao;
        estacao.Abre(exame);
        if (falhou || estacao.janela->Estado != 20)
            return 3;
        std::printf("ready\n");
        std::fflush(stdout);
        for (;; ++g) {
            estacao::EditaTudo(estacao.dm, g);
            estacao.janela->pTollbarButtonSalvarClick();
            if (falhou)
                return 4;
            std::printf("saved %d\n", g);
            std::fflush(stdout);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Message()));
        return 1;
    }
}
