#pragma once

#include "mainwindow/commands.h"

#include <span>
#include <string_view>

class QMenuBar;

namespace tagwright {

enum class MenuRowKind { Menu, Item, CheckItem, Separator };

// One row of the menu bar: a menu, or an entry of the menu named by `parent`. A menu whose
// parent is another menu is a submenu. Rows stand in their order on screen.
struct MenuRow {
    MenuRowKind kind;
    std::string_view name; // objectName of the QMenu or QAction
    std::string_view caption;
    std::string_view shortcut;
    Command command;
    std::string_view parent; // empty for the menus of the menu bar
};

std::span<const MenuRow> MainMenuRows();

// Fills the menu bar from MainMenuRows(); each action carries its Command in data().
void BuildMenus(QMenuBar &menuBar);

} // namespace tagwright
