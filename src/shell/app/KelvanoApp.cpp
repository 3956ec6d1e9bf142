// The main program.
#include "Application.h"
#include "Kelvano.h"
#include "MessageService.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Unattended runs (scripts, tests) answer every question with its first button and print it.
    if (qEnvironmentVariableIsSet("KELVANO_UNATTENDED")) {
        MessageService::SetResponder([](const MessageRecord& m) {
            std::fprintf(stderr, "[%s] %s\n", qPrintable(m.dialogName.isEmpty() ? m.caption : m.dialogName), qPrintable(m.text));
            return m.dialogName.isEmpty() ? ((m.flags & 0xf) == MB_YESNO || (m.flags & 0xf) == MB_YESNOCANCEL ? mrYes : mrOk)
                                          : mrOk;
        });
    }
    return KelvanoMain(app);
}
