// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace tagwright {

namespace {

QAction *windowActionFor(const QWidget &widget, const QKeySequence &pressed)
{
    const QList<QAction *> actions = widget.window()->findChildren<QAction *>();
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&pressed](const QAction *action) {
            return action->isEnabled() && action->isVisible() &&
                   action->shortcuts().contains(pressed);
        });
    return found == actions.end() ? nullptr : *found;
}

} // namespace

bool windowHasShortcutFor(const QWidget &widget, const QKeyEvent &key)
{
    // The shortcut map matches a key of the number pad as the same key off it.
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    return windowActionFor(widget, pressed) != nullptr;
}

bool runShortcutOfShiftedSymbol(const QWidget &widget, const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // Shift changes a letter's case only, so a letter's shortcut with Shift is its own.
    const bool symbol = key.key() < Qt::Key_A || (key.key() > Qt::Key_Z && key.key() < 0x100);
    if (!modifiers.testFlag(Qt::ShiftModifier) || !symbol)
        return false;
    QAction *action = windowActionFor(
        widget, QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, Qt::Key(key.key()))));
    if (!action)
        return false;
    action->trigger();
    return true;
}

} // namespace tagwright
