#pragma once
// Every dialog of a program opens centred over the window that opened it, each time it opens,
// whatever the window manager or an earlier show would have chosen: forms, the message service's
// boxes, file and colour dialogs alike. One filter on the application object does it for all.
#include <QObject>
#include <QPoint>
#include <QSet>

class QWidget;

class DialogPlacement : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the running application (once; later calls do nothing).
    static void Install();

    // The window a dialog opens over: its parent's window, else the modal window open, else the
    // active window; nullptr when there is none to be seen (the dialog keeps its own place).
    static QWidget* Opener(const QWidget* dialog);
    // Where the dialog's frame goes (its top left corner) for its frame to be centred over the
    // opener's, kept within the available area of the opener's screen. A dialog not yet framed
    // by the window manager is taken to get the opener's frame.
    static QPoint CentredFramePosition(const QWidget* dialog, const QWidget* opener);
    // Moves the dialog there.
    static void CentreOver(QWidget* dialog, const QWidget* opener);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogPlacement(QObject* parent) : QObject(parent) {}
    QSet<QObject*> m_delivering; // dialogs whose show event is being handed on
};
