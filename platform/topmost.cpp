// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/topmost.h"

#include <QWidget>
#include <QWindow>

namespace tagwright {

void makeTopmost(QWidget &window)
{
    // Tool windows are kept out of the task bar by the window system; the customised hints
    // leave out the minimize and maximize boxes.
    const QPoint place = window.pos();
    window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.move(place);
    window.setFixedSize(window.size());
}

void keepAboveTopmost(QWidget &window)
{
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Our modal boxes block every window of the program, so they are declared modal for all
    // of them (transient for the program) rather than for the one they are over. A window
    // manager keeps such a box above the whole program; one modal for a single window is
    // raised with that window only (openbox does so), which leaves it under a palette, and
    // under the very palette whose button opened it. The parent still owns and places it.
    window.winId();
    if (QWindow *handle = window.windowHandle())
        handle->setTransientParent(nullptr);
}

} // namespace tagwright
