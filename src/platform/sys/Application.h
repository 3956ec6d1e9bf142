#pragma once
// The application object of each program: a QApplication that routes exceptions escaping
// event handlers to one handler (Qt cannot carry exceptions through its event loop), and the
// few members of the class library's application object that the programs use.
#include "Exceptions.h"
#include <QApplication>
#include <functional>

class TApplication : public QApplication
{
    Q_OBJECT
public:
    // sender: the object whose event handler raised, or nullptr.
    using ExceptionHandler = std::function<void(QObject* sender, const Exception& e)>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    QString Title() const;
    void SetTitle(const QString& title);

    // The handler installed by the data module; without one ShowException is used.
    void SetOnException(ExceptionHandler handler);
    ExceptionHandler OnException() const;

    // Routes an exception as if it had escaped an event handler of sender: EAbort is dropped
    // silently, anything else goes to OnException or ShowException.
    void HandleException(QObject* sender, const Exception& e);

    // The class library's default display: the message in an error box titled with Title().
    void ShowException(const Exception& e);

    int MessageBox(const QString& text, const QString& caption, unsigned flags);

    // Asks the message loop to end once control returns to it.
    void Terminate();
    bool Terminated() const;

    // Runs the message loop, or returns at once when Terminate was called before it started.
    static int Run();

    // Full path of the running program and its folder (with trailing slash).
    static QString ExeName();
    static QString ExeDir();

private:
    ExceptionHandler m_onException;
    bool m_terminated = false;
    QString m_title;
};

// The single application object, or nullptr when the running QApplication is not a TApplication.
TApplication* Application();
