// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace tagwright {

namespace {

constexpr const char *kPlacementsProperty = "tagwrightPlacements";

// Watches a window's own events for the first sign of its frame. An X window manager frames a
// window only after it is mapped and says so in a property, which Qt turns into no event of
// its own; the move of the inside into the frame, or the first drawing once mapped, follows.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget &window, std::function<void()> framed)
        : QObject(&window)
        , m_window(window)
        , m_framed(std::move(framed))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
            if (m_window.isVisible() && !frameMargins(m_window).isNull()) {
                m_window.removeEventFilter(this);
                // Not from inside the event (a paint, say): the window may be moved.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_framed();
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget &m_window;
    std::function<void()> m_framed;
};

} // namespace

QMargins frameMargins(const QWidget &window)
{
    // The window's own account, not the widget's copy of it: the copy is refreshed only when
    // the window moves or changes size, which framing need not do.
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

int placements(const QWidget &window)
{
    return window.property(kPlacementsProperty).toInt();
}

void moveFrameTo(QWidget &window, QPoint place)
{
    window.setProperty(kPlacementsProperty, placements(window) + 1);
    QWindow *handle = window.windowHandle();
    if (!handle) {
        // Before its native window exists a move places the frame.
        window.move(place);
        return;
    }
    // Once it exists a widget's move places the inside, by the frame the widget last heard
    // of, which is none until the window system has framed it: the window would stand a frame
    // too high and too far left. The frame's own place leaves the frame to the window system.
    if (!window.isVisible()) {
        // The widget keeps the same place, or showing it would put the inside there.
        window.move(place);
    }
    handle->setFramePosition(place);
}

void whenFramed(QWidget &window, std::function<void()> framed)
{
    new FrameWatch(window, std::move(framed));
}

void showPainted(QWidget &window, int limitMilliseconds)
{
    struct PaintWatch final : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    window.installEventFilter(&watch);
    window.show();
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait up when nothing else does.
    QTimer limit;
    limit.start(limitMilliseconds);
    while (!watch.painted && waited.elapsed() < limitMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    window.removeEventFilter(&watch);
}

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace tagwright
