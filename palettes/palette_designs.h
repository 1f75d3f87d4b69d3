#pragma once

#include "core/palette_placement.h"
#include "core/prompted_commands.h"
#include "mainwindow/commands.h"
#include "platform/controls.h"

#include <span>
#include <string_view>
#include <variant>

namespace tagwright {

// The dialogs that palette buttons open; shown by handlers set from outside.
enum class PaletteDialog {
    Link,  // frmLinks
    Image, // frmGraphicLink
    Rule,  // frmHRInput
};
inline constexpr std::size_t kPaletteDialogCount = 3;

// A button that runs its row of the fixed-command table, found by window and button name.
struct FixedCommandButton {};

using ButtonRun = std::variant<FixedCommandButton, PromptedCommand, PaletteDialog>;

struct PaletteButton {
    ControlSpec control;
    ButtonRun run;
};

struct PaletteDesign {
    std::string_view name; // the window's objectName
    std::string_view title;
    TwipsSize client;
    std::span<const PaletteButton> buttons;
    Command toggle; // the Window-menu item that shows and hides it
};

const PaletteDesign &DesignOf(Palette palette);

} // namespace tagwright
