#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

bool seen(const QWidget* w)
{
    return w && w->isVisible() && !w->isMinimized();
}

// The window frame around a window's client area; none before the window manager framed it.
QMargins frameOf(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The frame a dialog has, or the one it will get: the opener's, from the same window manager.
QMargins expectedFrame(const QWidget* dialog, const QWidget* opener)
{
    const QMargins own = frameOf(dialog);
    return own.isNull() ? frameOf(opener) : own;
}

// Only what opens as a dialog window of its own, not a maximised or full-screen one.
bool placed(const QWidget* w)
{
    return w->isWindow() && w->windowType() == Qt::Dialog && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void DialogPlacement::Install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<DialogPlacement*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new DialogPlacement(app));
}

QWidget* DialogPlacement::Opener(const QWidget* dialog)
{
    if (const QWidget* parent = dialog->parentWidget()) {
        if (QWidget* w = parent->window(); seen(w))
            return w;
    }
    // Made without a parent: the window in use when it opens.
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (w && w->window() != dialog && seen(w->window()))
            return w->window();
    }
    return nullptr;
}

QPoint DialogPlacement::CentredFramePosition(const QWidget* dialog, const QWidget* opener)
{
    const QRect over = opener->frameGeometry();
    const QSize size = dialog->size().grownBy(expectedFrame(dialog, opener));
    QRect frame(QPoint(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2), size);
    if (const QScreen* screen = opener->screen()) {
        // Within the screen's free area; one larger than the area keeps its top left corner there.
        const QRect area = screen->availableGeometry();
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    return frame.topLeft();
}

void DialogPlacement::CentreOver(QWidget* dialog, const QWidget* opener)
{
    const QPoint frame = CentredFramePosition(dialog, opener);
    const QMargins expected = expectedFrame(dialog, opener);
    const QPoint client = frame + QPoint(expected.left(), expected.top());
    // move() places a window by the frame it knows now: where none is known yet, the client area
    // goes where the expected frame will leave it.
    dialog->move(client - (dialog->geometry().topLeft() - dialog->pos()));
    // A window placed before it was made counts its first move with the frame once more: what
    // the move did is measured and the rest made up.
    const QPoint rest = client - dialog->geometry().topLeft();
    if (!rest.isNull())
        dialog->move(dialog->pos() + rest);
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || m_delivering.contains(watched))
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !placed(dialog))
        return false;
    // The dialog's own show handling comes first: a message box, for one, takes its final size
    // there. The window appears only after the event, so it appears in its place.
    const QPointer<QDialog> alive(dialog);
    m_delivering.insert(watched);
    QCoreApplication::sendEvent(watched, event);
    m_delivering.remove(watched);
    // Layouts that what the show filled in made grow settle now, not after the window appears.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (alive && placed(alive)) {
        if (const QWidget* opener = Opener(alive))
            CentreOver(alive, opener);
    }
    return true;
}
