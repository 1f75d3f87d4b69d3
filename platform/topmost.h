// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tagwright {

// Makes a top-level window a tool window that stays above all other windows and out of the
// task bar, with a title bar carrying only a close box, fixed at its current size. The
// window keeps its place; call before it is first shown.
void makeTopmost(QWidget &window);

// Keeps a window the program opens (a dialog, chooser or message box) above the topmost
// windows, the palettes among them, as long as it is open. Call before it is first shown.
void keepAboveTopmost(QWidget &window);

} // namespace tagwright
