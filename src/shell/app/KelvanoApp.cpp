// The main program.
#include "Application.h"
#include "Kelvano.h"
#include "MessageService.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Unattended runs (scripts, tests) answer every question with its first button and print it.
    MessageService::AnswerWhenUnattended();
    return KelvanoMain(app);
}
