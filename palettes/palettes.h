// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/palette_placement.h"
#include "palettes/palette_designs.h"
#include "palettes/palette_host.h"
#include "palettes/palette_window.h"

#include <QObject>
#include <QPointer>

#include <array>

namespace tagwright {

// The three palettes of the main window: loads each one when it is shown and unloads it when
// it is closed, keeps the Window menu's check marks on what is open, and carries the open
// ones along when the main window is minimized and restored (followMainWindow()). A button
// runs its command through `commands`, then gives the main window the activation back. F6 and
// Shift+F6 go round the main window and the open palettes, so that their buttons can be reached
// from the keyboard.
class Palettes : public QObject {
    Q_OBJECT
public:
    Palettes(PaletteHost &host, CommandRunner &commands);
    ~Palettes() override;

    // The start-up step: shows frmLink, frmFormat and frmHeadings, in that order.
    void showAtStartup();
    // Shows the palette and checks its item; a closed one is loaded first, which places it
    // afresh beside the main window.
    void show(Palette palette);
    // Unloads the palette, forgetting where it stood, and clears its item's check mark.
    void close(Palette palette);
    // What the palette's Window-menu item does: closes it when open, shows it otherwise.
    void toggle(Palette palette);
    // Minimizes the open palettes with the main window and restores them with it; called
    // after every change of the main window's state.
    void followMainWindow(Qt::WindowStates state);
    // The palette's window while it is open; nullptr while it is closed.
    PaletteWindow *window(Palette palette) const;

private:
    // What a palette was placed by: the sizes when it loaded (the main window's outer size
    // as it became once framed), and the palettes' frame height, in twips.
    struct Placement {
        TwipsSize screen;
        TwipsSize mainWindow;
        int frameHeight = 0;
    };

    void load(Palette palette);
    void place(Palette palette);
    void mainWindowFramed();
    void learnFrame(const QWidget &palette);
    void forget(Palette palette);
    void run(const PaletteButton &button);
    void activateNext(bool forward);

    PaletteHost &m_host;
    QWidget &m_main;
    CommandRunner &m_commands;
    std::array<QPointer<PaletteWindow>, kPaletteCount> m_windows;
    std::array<Placement, kPaletteCount> m_placements{};
    // The height of a palette's frame in twips, once the window system has told it; none
    // until then.
    int m_frameHeight = 0;
};

} // namespace tagwright
