// Runs one scenario of the application object and prints what happened, one fact a line,
// for ApplicationTest to compare.
#include "Application.h"
#include "MessageService.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

// Flushes every line at once, so whatever was printed before the process ends is already in the
// pipe the test reads.
void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// An object whose event handler raises, as a form's handler may.
class Raiser : public QObject
{
public:
    using QObject::QObject;
    // A user event type, so it cannot clash with Qt's own types; only this type raises, and every
    // other event goes on to QObject::event.
    static constexpr QEvent::Type kRaise = QEvent::Type(QEvent::User + 1);

protected:
    bool event(QEvent* e) override
    {
        // Raised during event dispatch, so the expected report names this object (pEditIdade) as
        // the sender and EConvertError as the class.
        if (e->type() == kRaise)
            throw EConvertError(QStringLiteral("'x' is not a valid integer value"), EConvertError::Kind::Number);
        return QObject::event(e);
    }
};

void recordMessages()
{
    // Each message becomes a line "message caption|text|0xflags", with the flags in hex, and the
    // call returns mrOk without showing anything.
    MessageService::SetResponder([](const MessageRecord& r) {
        say(QStringLiteral("message %1|%2|0x%3").arg(r.caption, r.text, QString::number(r.flags, 16)));
        return int(mrOk);
    });
}

// Raises from a queued slot, a posted event and a timer, then ends the loop.
void raiseEverywhere(TApplication& app, QObject& target, Raiser& raiser)
{
    // The queued calls and the posted event run in the order they were issued once the loop
    // starts, and the expected lists depend on that order. For the calls queued on target, target
    // is the sender the tests expect.
    QMetaObject::invokeMethod(&target, [] { throw Exception(QStringLiteral("Falha na gravação")); },
                              Qt::QueuedConnection);
    QMetaObject::invokeMethod(&target, [] { Abort(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&target, [] { throw std::runtime_error("std failure"); }, Qt::QueuedConnection);
    QCoreApplication::postEvent(&raiser, new QEvent(Raiser::kRaise));
    QMetaObject::invokeMethod(&target, [] { throw 42; }, Qt::QueuedConnection);
    // Queued last, so the loop ends only after every earlier raise has been delivered.
    QMetaObject::invokeMethod(&app, [&app] { app.Terminate(); }, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // With no argument the scenario is empty, which reaches "unknown scenario" and exit code 2.
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    say(QStringLiteral("application %1").arg(Application() == &app ? "yes" : "no"));
    // This title is the caption the default error boxes are expected to show.
    app.SetTitle(QStringLiteral("iNUSK Kelvano"));
    QObject target;
    target.setObjectName(QStringLiteral("pBotaoOk"));
    Raiser raiser;
    raiser.setObjectName(QStringLiteral("pEditIdade"));

    if (scenario == QLatin1String("handler")) {
        recordMessages();
        // Prints the sender's object name, or <null> when there is none, with the exception's
        // class name and message.
        app.SetOnException([](QObject* sender, const Exception& e) {
            say(QStringLiteral("handled %1|%2|%3").arg(sender ? sender->objectName() : QStringLiteral("<null>"),
                                                      e.ClassName(), e.Message()));
        });
        raiseEverywhere(app, target, raiser);
        say(QStringLiteral("run %1").arg(TApplication::Run()));
    } else if (scenario == QLatin1String("default-display")) {
        recordMessages();
        raiseEverywhere(app, target, raiser);
        say(QStringLiteral("run %1").arg(TApplication::Run()));
    } else if (scenario == QLatin1String("handler-raises")) {
        recordMessages();
        // Raises again from inside the handler. The test expects a single "handling" line, so the
        // second exception does not come back to the handler, and the loop still reaches
        // Terminate.
        app.SetOnException([](QObject*, const Exception& e) {
            say(QStringLiteral("handling %1").arg(e.Message()));
            throw Exception(QStringLiteral("again"));
        });
        QMetaObject::invokeMethod(&target, [] { throw Exception(QStringLiteral("first")); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&app, [&app] { app.Terminate(); }, Qt::QueuedConnection);
        say(QStringLiteral("run %1").arg(TApplication::Run()));
    } else if (scenario == QLatin1String("terminate-before-run")) {
        // Asked before Run and before processEvents; Run must still end at once and return 0.
        app.Terminate();
        say(QStringLiteral("terminated %1").arg(app.Terminated() ? "yes" : "no"));
        // Start-up code may pump events before the loop; the request must survive that.
        QCoreApplication::processEvents();
        say(QStringLiteral("run %1").arg(TApplication::Run()));
    } else if (scenario == QLatin1String("terminate-in-loop")) {
        // Fires once the loop is running. The line printed after Terminate shows that the handler
        // runs to its end.
        QTimer::singleShot(0, &app, [&app] {
            say(QStringLiteral("in loop"));
            app.Terminate();
            say(QStringLiteral("handler finished"));
        });
        say(QStringLiteral("run %1").arg(TApplication::Run()));
    } else if (scenario == QLatin1String("exe")) {
        say(QStringLiteral("exe %1").arg(TApplication::ExeName()));
        say(QStringLiteral("dir %1").arg(TApplication::ExeDir()));
    } else {
        say(QStringLiteral("unknown scenario"));
        // A non-zero exit code makes runProbe's exit check fail.
        return 2;
    }
    return 0;
}
