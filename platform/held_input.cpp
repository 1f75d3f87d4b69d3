// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/held_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tagwright {

// Takes input events away from the application while the object lives: the constructor puts the
// filter on qApp and the destructor removes it. Returning true ends an event here, false lets it
// go on to its receiver. Both ShortcutOverride and KeyPress call m_stop, so the callback must bear
// repeats.
HeldInput::HeldInput(QWidget *window, std::function<void()> stop)
    : m_window(window)
    , m_stop(std::move(stop))
{
    qApp->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    qApp->removeEventFilter(this);
}

bool HeldInput::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && m_box && (widget == m_box || m_box->isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: // which may be all a key press comes to
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_stop();
        return true;
    case QEvent::Close:
        if (widget != m_window)
            return false;
        m_stop();
        // Returning true alone would leave the event accepted, and the window would close.
        event->ignore();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace tagwright
