// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QWidget;

namespace tagwright {

// True when an enabled action of the widget's window has the pressed key as its shortcut.
// A text widget leaves such a key to the window, even one it would otherwise edit by.
bool windowHasShortcutFor(const QWidget &widget, const QKeyEvent &key);

} // namespace tagwright
