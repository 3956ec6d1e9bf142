#include "Application.h"
#include "DialogPlacement.h"
#include "MessageService.h"

#include "KelvanoVersion.h"

#include <QFileInfo>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      // The class library's default title is the executable's name.
      m_title(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{
    // What the version label shows: the version set once in CMake, the same for every program.
    setApplicationVersion(QStringLiteral(KELVANO_VERSION_TEXT));
    // Every dialog opens in one foreseeable place: centred over the window that opened it.
    DialogPlacement::Install();
}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt cannot unwind through its event loop, so everything an event handler raises ends here.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        HandleException(receiver, e);
    } catch (const std::exception& e) {
        HandleException(receiver, Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        HandleException(receiver, Exception(QStringLiteral("Unknown exception")));
    }
    return false;
}

QString TApplication::Title() const
{
    return m_title;
}

void TApplication::SetTitle(const QString& title)
{
    m_title = title;
}

void TApplication::SetOnException(ExceptionHandler handler)
{
    m_onException = std::move(handler);
}

TApplication::ExceptionHandler TApplication::OnException() const
{
    return m_onException;
}

void TApplication::HandleException(QObject* sender, const Exception& e)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    // A handler that raises in turn must not take the event loop down with it.
    try {
        if (m_onException)
            m_onException(sender, e);
        else
            ShowException(e);
    } catch (const EAbort&) {
    } catch (const std::exception& inner) {
        qCritical("Exception raised while handling an exception: %s", inner.what());
    } catch (...) {
        qCritical("Unknown exception raised while handling an exception");
    }
}

void TApplication::ShowException(const Exception& e)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    MessageBox(e.Message(), Title(), MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    return MessageService::Show(text, caption, flags, QApplication::activeWindow());
}

void TApplication::Terminate()
{
    m_terminated = true;
    // Queued, so the handler that asked finishes first; Run() covers a loop not yet started.
    QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TApplication::Terminated() const
{
    return m_terminated;
}

int TApplication::Run()
{
    if (TApplication* app = Application(); app && app->Terminated())
        return 0;
    return QApplication::exec();
}

QString TApplication::ExeName()
{
    return QCoreApplication::applicationFilePath();
}

QString TApplication::ExeDir()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/');
}

TApplication* Application()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}
