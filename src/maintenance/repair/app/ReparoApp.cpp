// The repair program.
#include "Application.h"
#include "MessageService.h"
#include "ReparoTbl.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    MessageService::AnswerWhenUnattended();
    return ReparoMain(app);
}
