// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

class QAction;
class QMenuBar;

namespace tagwright {

// The radio items of one menu are one group: checking one unchecks the others.
enum class MenuRowKind { Menu, Item, CheckItem, RadioItem, Separator };

// One row of the menu bar: a menu, or an entry of the menu named by `parent`. A menu whose
// parent is another menu is a submenu. Rows stand in their order on screen.
struct MenuRow {
    MenuRowKind kind;
    std::string_view name; // objectName of the QMenu or QAction
    std::string_view caption;
    std::string_view shortcut;
    std::optional<Command> command; // what an item runs; none on menus and separators
    std::string_view parent;        // empty for the menus of the menu bar
};

std::span<const MenuRow> mainMenuRows();
// The shortcut of the menu item that runs the command; empty when none has one.
std::string_view menuShortcutOf(Command command);

// The item of each command; nullptr for the commands that have none.
using MenuItems = std::array<QAction *, kCommandCount>;

// Fills the menu bar from mainMenuRows().
MenuItems buildMenus(QMenuBar &menuBar);

} // namespace tagwright
