#pragma once
// One service for every message box and question of the programs. Tests install a responder
// that records each message and answers it, so no modal box ever blocks a headless run.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QDialog;

// Button sets and icons, with the Windows message-box flag values the program has always used.
enum MessageFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// Modal results; the numbers are the ones the forms have always returned.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrYes = 6,
    mrNo = 7,
    mrRetry = 4,
    mrComentarios = -1,
    mrVoltar = 100,
};

struct MessageRecord
{
    QString caption;
    QString text;
    unsigned flags = 0;     // MessageFlags; 0 for a dialog shown through exec()
    QString dialogName;     // objectName of a dialog shown through exec(), else empty
    QDialog* dialog = nullptr; // the dialog itself, for a responder that fills its controls
    QStringList buttons;       // a message box's buttons as they read, in their order
};

class MessageService
{
public:
    using Responder = std::function<int(const MessageRecord&)>;

    // Shows a message box (or asks the responder) and returns the modal result of the button
    // chosen: mrOk, mrCancel, mrYes or mrNo. The close box counts as Cancel (No in a Yes/No box).
    // Without a parent, the box belongs to the modal window open at the time, if any.
    static int Show(const QString& text, const QString& caption, unsigned flags, QWidget* parent = nullptr);
    // The same with the buttons' own texts, in their order, for a question asked in a language
    // other than the program's (before the language is settled).
    static int Show(const QString& text, const QString& caption, unsigned flags, QWidget* parent,
                    const QStringList& buttonTexts);

    // Shows a form modally (or asks the responder, which may set the form's controls through
    // dialog->findChild before it answers) and returns its modal result.
    // Without a responder the dialog's own exec() decides; with one, the dialog is not shown
    // and the responder's answer becomes the dialog's result (QDialog::setResult).
    static int Exec(QDialog* dialog);

    // Test hook. With a responder installed nothing is shown; each message is passed to it.
    static void SetResponder(Responder responder);
    static void ClearResponder();
    static bool HasResponder();

    // For unattended runs of a program (scripts, tests): with KELVANO_UNATTENDED set, every
    // question is answered with its first button (Yes, OK) and printed to standard error.
    static void AnswerWhenUnattended();
};
