// The backup program.
#include "Application.h"
#include "MessageService.h"
#include "UBackup.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Backup"));
    // Set before BackupMain builds the form, so it already applies to the form's first message.
    MessageService::AnswerWhenUnattended();
    return BackupMain();
}
