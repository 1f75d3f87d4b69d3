// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace tagwright {

bool windowHasShortcutFor(const QWidget &widget, const QKeyEvent &key)
{
    // The shortcut map matches a key of the number pad as the same key off it.
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    const QList<QAction *> actions = widget.window()->findChildren<QAction *>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction *action) {
        return action->isEnabled() && action->isVisible() && action->shortcuts().contains(pressed);
    });
}

} // namespace tagwright
