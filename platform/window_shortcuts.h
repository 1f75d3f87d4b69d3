// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QWidget;

namespace tagwright {

// True when an enabled action of the widget's window has the pressed key as its shortcut.
// A text widget leaves such a key to the window, even one it would otherwise edit by.
bool windowHasShortcutFor(const QWidget &widget, const QKeyEvent &key);

// Runs the enabled action of the widget's window whose shortcut is a symbol's key pressed
// with Shift, named without it (Ctrl++, reached as Ctrl+Shift and =); false when there is
// none. The shortcut map finds these itself only where the platform reports how the
// keyboard makes the symbol.
bool runShortcutOfShiftedSymbol(const QWidget &widget, const QKeyEvent &key);

} // namespace tagwright
