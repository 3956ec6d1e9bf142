#include "MessageService.h"
#include "Exceptions.h"

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

MessageService::Responder& responder()
{
    static MessageService::Responder r;
    return r;
}

struct ButtonSet
{
    std::vector<QMessageBox::StandardButton> buttons; // in the order Windows places them
    QMessageBox::StandardButton escape;               // what the close box and Esc mean
};

ButtonSet buttonsFor(unsigned flags)
{
    switch (flags & 0xFu) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MB_YESNO:
        return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::No};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel};
    default:
        return {{QMessageBox::Ok}, QMessageBox::Ok};
    }
}

QMessageBox::Icon iconFor(unsigned flags)
{
    switch (flags & 0xF0u) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons speak the program's language (Portuguese texts through its dictionary), not Qt's.
QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return QCoreApplication::translate("Kelvano", "&Sim");
    case QMessageBox::No: return QCoreApplication::translate("Kelvano", "&Não");
    case QMessageBox::Cancel: return QCoreApplication::translate("Kelvano", "&Cancelar");
    case QMessageBox::Retry: return QCoreApplication::translate("Kelvano", "&Repetir");
    default: return QCoreApplication::translate("Kelvano", "&OK");
    }
}

int resultFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Retry:
        return mrRetry;
    default:
        return mrCancel;
    }
}

// While a question is open, the program's own windows that stay on top of every other (the
// start-up progress bar) are hidden, so that none covers it; they come back afterwards. Modal
// forms are left alone (hiding one would end it), and so are the windows the question belongs to.
class JanelasPorCimaEscondidas
{
public:
    explicit JanelasPorCimaEscondidas(const QWidget* pergunta)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint) || w->isModal())
                continue;
            if (pertence(pergunta, w))
                continue;
            w->hide();
            m_escondidas << w;
        }
    }
    ~JanelasPorCimaEscondidas()
    {
        for (const QPointer<QWidget>& w : m_escondidas)
            if (w)
                w->show();
    }
    JanelasPorCimaEscondidas(const JanelasPorCimaEscondidas&) = delete;
    JanelasPorCimaEscondidas& operator=(const JanelasPorCimaEscondidas&) = delete;

private:
    // Whether the question is the window w or lies in it, across window boundaries.
    static bool pertence(const QWidget* pergunta, const QWidget* w)
    {
        for (const QWidget* p = pergunta; p; p = p->parentWidget())
            if (p == w)
                return true;
        return false;
    }

    QList<QPointer<QWidget>> m_escondidas;
};

} // namespace

int MessageService::Show(const QString& text, const QString& caption, unsigned flags, QWidget* parent)
{
    return Show(text, caption, flags, parent, {});
}

int MessageService::Show(const QString& text, const QString& caption, unsigned flags, QWidget* parent,
                         const QStringList& buttonTexts)
{
    // A message told without its window belongs to the modal window open at the time: shown
    // over it, even when that window stays on top of the others.
    if (!parent)
        parent = QApplication::activeModalWidget();
    const JanelasPorCimaEscondidas porCima(parent);
    const ButtonSet set = buttonsFor(flags);
    QStringList texts;
    for (size_t i = 0; i < set.buttons.size(); ++i)
        texts << (qsizetype(i) < buttonTexts.size() ? buttonTexts[qsizetype(i)] : buttonText(set.buttons[i]));
    // A copy, so that a responder may replace itself while it answers.
    if (const Responder answer = responder())
        return answer(MessageRecord{caption, text, flags, {}, nullptr, texts});

    QMessageBox box(iconFor(flags), caption, text, QMessageBox::NoButton, parent);
    for (size_t i = 0; i < set.buttons.size(); ++i)
        box.addButton(set.buttons[i])->setText(texts[qsizetype(i)]);
    size_t defaultIndex = 0;
    if ((flags & 0xF00u) == MB_DEFBUTTON2)
        defaultIndex = 1;
    else if ((flags & 0xF00u) == MB_DEFBUTTON3)
        defaultIndex = 2;
    if (defaultIndex >= set.buttons.size())
        defaultIndex = 0;
    box.setDefaultButton(set.buttons[defaultIndex]);
    box.setEscapeButton(box.button(set.escape));
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton chosen = clicked ? box.standardButton(clicked) : set.escape;
    return resultFor(chosen == QMessageBox::NoButton ? set.escape : chosen);
}

int MessageService::Exec(QDialog* dialog)
{
    if (!dialog)
        throw Exception(QStringLiteral("No dialog to show"));
    const JanelasPorCimaEscondidas porCima(dialog);
    if (const Responder answer = responder()) {
        const int result = answer(MessageRecord{dialog->windowTitle(), {}, 0, dialog->objectName(), dialog, {}});
        dialog->setResult(result);
        return result;
    }
    return dialog->exec();
}

void MessageService::SetResponder(Responder r)
{
    responder() = std::move(r);
}

void MessageService::ClearResponder()
{
    responder() = nullptr;
}

void MessageService::AnswerWhenUnattended()
{
    if (!qEnvironmentVariableIsSet("KELVANO_UNATTENDED"))
        return;
    SetResponder([](const MessageRecord& m) {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.dialogName.isEmpty() ? m.caption : m.dialogName), qPrintable(m.text));
        return m.dialogName.isEmpty() ? ((m.flags & 0xf) == MB_YESNO || (m.flags & 0xf) == MB_YESNOCANCEL ? mrYes : mrOk)
                                      : mrOk;
    });
}

bool MessageService::HasResponder()
{
    return static_cast<bool>(responder());
}
