/*
 * Checks MessageService, which either hands each message box or dialog to one process-wide
 * responder or, with none set, shows a real QMessageBox or runs the dialog modally. A responder
 * receives a MessageRecord with caption, text, flags and, for dialogs, the dialog and its object
 * name, and its int return becomes the result. MessageRecorder installs such a responder for its
 * own lifetime. Tests that need real windows assert that no responder is left, so every test that
 * sets one must clear it before it ends. Real boxes block inside Show, so they are inspected and
 * answered from a zero-interval timer that polls the active modal widget.
 */
#include "Exceptions.h"
#include "MessageRecorder.h"
#include "MessageService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

TEST(MessageServiceTest, TheResponderSeesEveryMessageAndAnswersIt)
{
    struct Case
    {
        unsigned flags;
        int answer;
    };
    // The last row answers mrYes to an OK/Cancel box: Show returns the responder's value as is,
    // without checking it against the buttons the flags ask for.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, mrOk},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mrNo},
        {MB_YESNOCANCEL | MB_ICONWARNING, mrCancel},
        {MB_OKCANCEL | MB_ICONERROR, mrYes},
    };
    for (const Case& c : cases) {
        MessageRecord seen;
        // Each SetResponder replaces the one before; the lambda captures seen and c by reference,
        // which is why the responder must be cleared once the loop's locals are gone.
        MessageService::SetResponder([&](const MessageRecord& r) {
            seen = r;
            return c.answer;
        });
        EXPECT_TRUE(MessageService::HasResponder());
        EXPECT_EQ(MessageService::Show(QStringLiteral("Deseja salvar a avaliação?"), QStringLiteral("Atenção"), c.flags),
                  c.answer);
        EXPECT_EQ(seen.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(seen.text, QStringLiteral("Deseja salvar a avaliação?"));
        EXPECT_EQ(seen.flags, c.flags);
        // A plain message carries no dialog, so the name stays empty and the pointer null.
        EXPECT_TRUE(seen.dialogName.isEmpty());
        EXPECT_EQ(seen.dialog, nullptr);
    }
    MessageService::ClearResponder();
    EXPECT_FALSE(MessageService::HasResponder());
}

TEST(MessageServiceTest, ExecWithAResponderFillsTheFormWithoutShowingIt)
{
    // With a responder, Exec passes the dialog itself, its object name as dialogName, its window
    // title as caption and flags 0; the answer is returned by Exec and also becomes the dialog's
    // result.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TpFrmPrimeiraExecucao"));
    dialog.setWindowTitle(QStringLiteral("Primeira execução"));
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("pEditNome"));
    auto* english = new QCheckBox(&dialog);
    english->setObjectName(QStringLiteral("pCheckIngles"));

    // Starts true, so the visibility check below fails if the responder never runs.
    bool shown = true;
    MessageRecorder messages;
    messages.answer([&](const MessageRecord& r) {
        // Read inside the responder: the form must still be hidden while it is being filled in.
        shown = r.dialog->isVisible();
        r.dialog->findChild<QLineEdit*>(QStringLiteral("pEditNome"))->setText(QStringLiteral("José"));
        r.dialog->findChild<QCheckBox*>(QStringLiteral("pCheckIngles"))->setChecked(true);
        return int(mrVoltar);
    });

    EXPECT_EQ(MessageService::Exec(&dialog), mrVoltar);
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialog.result(), mrVoltar);
    EXPECT_EQ(name->text(), QStringLiteral("José"));
    EXPECT_TRUE(english->isChecked());
    // One record per Exec call.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, QStringLiteral("TpFrmPrimeiraExecucao"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Primeira execução"));
    EXPECT_EQ(messages.last().flags, 0u);
    EXPECT_EQ(messages.last().dialog, &dialog);
}

TEST(MessageServiceTest, RecorderAnswersInOrderThenOkAndRemovesItself)
{
    {
        // The queued answers are used in order; once they run out, every message gets mrOk, even
        // the Yes/No/Cancel one. The block's end destroys the recorder, and the check after it
        // shows that this removes the responder.
        MessageRecorder messages({mrYes, mrNo});
        EXPECT_EQ(MessageService::Show(QStringLiteral("1"), QStringLiteral("A"), MB_YESNO), mrYes);
        EXPECT_EQ(MessageService::Show(QStringLiteral("2"), QStringLiteral("B"), MB_YESNO), mrNo);
        EXPECT_EQ(MessageService::Show(QStringLiteral("3"), QStringLiteral("C"), MB_YESNOCANCEL), mrOk);
        EXPECT_EQ(messages.pendingAnswers(), 0);
        ASSERT_EQ(messages.count(), 3);
        EXPECT_EQ(messages.records()[1].text, QStringLiteral("2"));
        EXPECT_EQ(messages.last().caption, QStringLiteral("C"));
        // clear drops the records; last() on an empty recorder throws std::logic_error rather than
        // returning a blank record.
        messages.clear();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_THROW(messages.last(), std::logic_error);
    }
    EXPECT_FALSE(MessageService::HasResponder());
}

TEST(MessageServiceTest, ExecWithoutAResponderRunsTheForm)
{
    QDialog dialog;
    // Without a responder, Exec enters the dialog's own loop; the zero-delay timer fires only once
    // that loop runs, and done() ends it with the code Exec must return.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(mrComentarios); });
    EXPECT_EQ(MessageService::Exec(&dialog), mrComentarios);
    // Exec raises Exception for a null dialog, even with no responder set.
    EXPECT_THROW(MessageService::Exec(nullptr), Exception);
}

// What a real message box showed, and what one user action on it returned.
struct BoxSeen
{
    QList<int> buttons; // QMessageBox::StandardButton values, sorted
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int defaultButton = QMessageBox::NoButton;
    QString caption;
    QString text;
    int result = -1;
};

// Show blocks in the box's modal loop, so everything is done from a timer that checks the active
// modal widget on each event-loop turn and acts once a visible QMessageBox appears. The timer
// lives on this frame, so it outlasts the whole Show call.
BoxSeen showAndAct(unsigned flags, const std::function<void(QMessageBox*)>& act)
{
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Early ticks can come before the box exists or is shown; they just wait for the next
        // turn.
        if (!box || !box->isVisible())
            return;
        // Stopped first, so the inspection and act run exactly once, even while the box is
        // closing.
        poll.stop();
        for (QAbstractButton* b : box->buttons())
            seen.buttons.append(box->standardButton(b));
        // Sorted, so the list compares equal whatever order the platform lays the buttons out in.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        seen.icon = box->icon();
        // NoButton when the box has no default button.
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        act(box);
    });
    poll.start();
    seen.result = MessageService::Show(QStringLiteral("Texto"), QStringLiteral("Título"), flags);
    return seen;
}

std::function<void(QMessageBox*)> press(Qt::Key key)
{
    return [key](QMessageBox* box) { QTest::keyClick(box, key); };
}

std::function<void(QMessageBox*)> click(QMessageBox::StandardButton button)
{
    // The button must be one the flags put on the box.
    return [button](QMessageBox* box) { box->button(button)->click(); };
}

TEST(MessageServiceTest, RealBoxesFollowTheFlags)
{
    using B = QMessageBox;
    struct Case
    {
        const char* what;
        unsigned flags;
        QList<int> buttons;
        B::Icon icon;
        int defaultButton;
        std::function<void(QMessageBox*)> act;
        int result;
    };
    // Closes the box without pressing any of its buttons.
    const auto closeBox = [](QMessageBox* box) { box->close(); };
    // From the rows: Escape and closing give Cancel when the box has it, otherwise No, otherwise
    // Ok; Return presses the default chosen by MB_DEFBUTTON2 or 3, and a default number beyond the
    // box's buttons falls back to the first button.
    const Case cases[] = {
        {"ok, esc", MB_OK | MB_ICONINFORMATION, {B::Ok}, B::Information, B::Ok, press(Qt::Key_Escape), mrOk},
        {"ok, out-of-range default", MB_OK | MB_DEFBUTTON3, {B::Ok}, B::NoIcon, B::Ok, press(Qt::Key_Return), mrOk},
        {"okcancel, esc", MB_OKCANCEL | MB_ICONWARNING, {B::Ok, B::Cancel}, B::Warning, B::Ok,
         press(Qt::Key_Escape), mrCancel},
        {"okcancel, close box", MB_OKCANCEL, {B::Ok, B::Cancel}, B::NoIcon, B::Ok, closeBox, mrCancel},
        {"okcancel, enter on second", MB_OKCANCEL | MB_DEFBUTTON2, {B::Ok, B::Cancel}, B::NoIcon, B::Cancel,
         press(Qt::Key_Return), mrCancel},
        {"okcancel, click ok", MB_OKCANCEL, {B::Ok, B::Cancel}, B::NoIcon, B::Ok, click(B::Ok), mrOk},
        {"yesno, click yes", MB_YESNO | MB_ICONQUESTION, {B::Yes, B::No}, B::Question, B::Yes, click(B::Yes), mrYes},
        {"yesno, esc", MB_YESNO | MB_ICONQUESTION, {B::Yes, B::No}, B::Question, B::Yes, press(Qt::Key_Escape), mrNo},
        {"yesno, close box", MB_YESNO, {B::Yes, B::No}, B::NoIcon, B::Yes, closeBox, mrNo},
        {"yesno, enter on second", MB_YESNO | MB_DEFBUTTON2, {B::Yes, B::No}, B::NoIcon, B::No,
         press(Qt::Key_Return), mrNo},
        {"yesnocancel, click no", MB_YESNOCANCEL | MB_ICONERROR, {B::Yes, B::No, B::Cancel}, B::Critical, B::Yes,
         click(B::No), mrNo},
        {"yesnocancel, esc", MB_YESNOCANCEL, {B::Yes, B::No, B::Cancel}, B::NoIcon, B::Yes, press(Qt::Key_Escape),
         mrCancel},
        {"yesnocancel, enter on third", MB_YESNOCANCEL | MB_DEFBUTTON3, {B::Yes, B::No, B::Cancel}, B::NoIcon,
         B::Cancel, press(Qt::Key_Return), mrCancel},
        {"yesnocancel, enter on second", MB_YESNOCANCEL | MB_DEFBUTTON2, {B::Yes, B::No, B::Cancel}, B::NoIcon,
         B::No, press(Qt::Key_Return), mrNo},
    };
    // A responder left over from another test would answer without any box, and the poll would
    // never find one.
    ASSERT_FALSE(MessageService::HasResponder());
    for (const Case& c : cases) {
        // Sorted like the buttons collected in showAndAct.
        QList<int> expectedButtons = c.buttons;
        std::sort(expectedButtons.begin(), expectedButtons.end());
        const BoxSeen seen = showAndAct(c.flags, c.act);
        EXPECT_EQ(seen.buttons, expectedButtons) << c.what;
        EXPECT_EQ(seen.icon, c.icon) << c.what;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.what;
        EXPECT_EQ(seen.caption, QStringLiteral("Título")) << c.what;
        EXPECT_EQ(seen.text, QStringLiteral("Texto")) << c.what;
        EXPECT_EQ(seen.result, c.result) << c.what;
    }
}

TEST(MessageServiceTest, NoWindowOfTheProgramStaysAboveAQuestion)
{
    // While a question is out, a frameless stay-on-top window like barra is hidden, but the
    // question's own owner, though also on top, and ordinary windows stay visible.
    QDialog barra(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint); // as the progress bar
    QDialog dono(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);               // a question's own window
    QDialog comum;
    barra.show();
    dono.show();
    comum.show();
    QList<QList<bool>> vistas;
    // Records the three windows' visibility at the moment each question is asked, for Show and
    // Exec alike.
    MessageService::SetResponder([&](const MessageRecord&) {
        vistas << QList<bool>{barra.isVisible(), dono.isVisible(), comum.isVisible()};
        return int(mrOk);
    });
    // The fourth argument names the window the message belongs to.
    MessageService::Show(QStringLiteral("?"), QStringLiteral("Atenção"), MB_OK, &dono);
    QDialog pergunta(&dono);
    MessageService::Exec(&pergunta);
    MessageService::ClearResponder();
    // Both questions saw barra hidden and the other two visible.
    EXPECT_EQ(vistas, (QList<QList<bool>>{{false, true, true}, {false, true, true}}));
    EXPECT_TRUE(barra.isVisible()); // back afterwards
}

// A message told without naming its window, while a modal window that stays on top is open (the
// comments editor), belongs to that window: shown over it, not hidden behind it.
TEST(MessageServiceTest, AMessageWithoutItsWindowBelongsToTheOpenModalWindow)
{
    // Needs the real box, not a responder.
    ASSERT_FALSE(MessageService::HasResponder());
    QDialog editor(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    const QWidget* dono = nullptr; // the box's parent
    // Runs once the editor's modal loop is up: the box is shown with no window named while Exec is
    // active, and done() then ends Exec with mrOk.
    QTimer::singleShot(0, &editor, [&] {
        showAndAct(MB_OK, [&](QMessageBox* box) {
            dono = box->parentWidget();
            box->close();
        });
        editor.done(mrOk);
    });
    EXPECT_EQ(MessageService::Exec(&editor), mrOk);
    // The box's parent is the open modal editor.
    EXPECT_EQ(dono, &editor);
}

} // namespace
