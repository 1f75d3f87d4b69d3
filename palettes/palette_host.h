// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"

class QWidget;

namespace tagwright {

// What the palettes need of the main window they stand beside.
class PaletteHost {
public:
    PaletteHost() = default;
    PaletteHost(const PaletteHost &) = delete;
    PaletteHost &operator=(const PaletteHost &) = delete;
    virtual ~PaletteHost() = default;

    // The main window: the palettes are placed by it, belong to it and go round with it.
    virtual QWidget &mainWindow() = 0;
    // Sets the check mark of a Window-menu item.
    virtual void checkWindowItem(Command toggle, bool checked) = 0;
    // Gives the main window the activation, and with it the keyboard to type on.
    virtual void activateMainWindow() = 0;
};

} // namespace tagwright
