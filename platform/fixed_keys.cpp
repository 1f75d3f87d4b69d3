// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fixed_keys.h"

namespace tagwright {

namespace {

// Lists the keys handled outside the menus with what each does, in the order fixedKeys() hands
// them out. The descriptions are only marked for translation and stay as written here, so whoever
// shows them has to translate them.
constexpr FixedKey kKeys[] = {
    {"Return", QT_TRANSLATE_NOOP("Tagwright", "Start a new line with the document's line break")},
    {"Tab", QT_TRANSLATE_NOOP("Tagwright",
                              "Type a tab in the editing area, or indent the selected lines")},
    {"Shift+Tab", QT_TRANSLATE_NOOP("Tagwright", "Unindent the selected lines")},
    {"Ctrl+Tab", QT_TRANSLATE_NOOP("Tagwright", "Move from the editing area to the next control")},
    {"Ctrl+Shift+Tab",
     QT_TRANSLATE_NOOP("Tagwright", "Move from the editing area to the previous control")},
    {"Ctrl+Y", QT_TRANSLATE_NOOP("Tagwright", "Redo, as Ctrl+Shift+Z does")},
    kNextWindowKey,
    kPreviousWindowKey,
    {"Alt",
     QT_TRANSLATE_NOOP("Tagwright", "With an underlined letter: open a menu or press a button")},
};

} // namespace

std::span<const FixedKey> fixedKeys()
{
    // The span points into a constant table that lasts as long as the program.
    return kKeys;
}

} // namespace tagwright
