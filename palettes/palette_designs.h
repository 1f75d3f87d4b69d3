// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/palette_placement.h"
#include "platform/controls.h"

#include <span>
#include <string_view>

namespace tagwright {

// A palette button and the command it runs.
struct PaletteButton {
    ControlDesign control;
    Command command;
};

struct PaletteDesign {
    std::string_view name; // the window's objectName
    std::string_view title;
    TwipsSize client;
    std::span<const PaletteButton> buttons;
    Command toggle; // the Window-menu item that shows and hides it
};

const PaletteDesign &designOf(Palette palette);

} // namespace tagwright
