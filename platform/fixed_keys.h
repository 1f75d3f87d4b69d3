// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <span>
#include <string_view>

namespace tagwright {

// A key that the editing area or the windows handle themselves, not through a menu item.
struct FixedKey {
    std::string_view keys; // in QKeySequence's portable form
    std::string_view does; // marked for translation
};

// F6 and Shift+F6 go round the main window and the open palettes.
inline constexpr FixedKey kNextWindowKey{
    "F6", QT_TRANSLATE_NOOP("Tagwright", "Go to the next palette or the main window")};
inline constexpr FixedKey kPreviousWindowKey{
    "Shift+F6", QT_TRANSLATE_NOOP("Tagwright", "Go to the previous palette or the main window")};

// The editing area's keys besides typing, moving the caret and the menus' shortcuts, then
// the windows' own.
std::span<const FixedKey> fixedKeys();

} // namespace tagwright
