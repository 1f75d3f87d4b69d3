// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>

#include <functional>

class QWidget;

namespace tagwright {

// The frame the window system drew around a top-level window, as it tells it now; empty
// before the window is framed, and where the window system draws none.
QMargins frameMargins(const QWidget &window);

// Puts the top-left corner of a top-level window's outer frame at `place` (device-independent
// pixels), whether or not the window system has framed it yet.
void moveFrameTo(QWidget &window, QPoint place);
// How many times moveFrameTo() has placed the window: a rule that places it again later can
// tell whether something else placed it meanwhile.
int placements(const QWidget &window);

// Runs `framed` once, soon after the window system first tells a frame for the shown window;
// never for a window it does not frame. Forgotten with the window.
void whenFramed(QWidget &window, std::function<void()> framed);

// Shows the window and returns once it has painted its first picture, or after
// `limitMilliseconds` when it paints none. No input is taken meanwhile; it waits for the
// event loop that comes next.
void showPainted(QWidget &window, int limitMilliseconds = 1000);

// Brings the window up from the task bar and to the front, with the focus where the window
// manager allows it.
void bringToFront(QWidget &window);

} // namespace tagwright
