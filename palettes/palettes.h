#pragma once

#include "core/palette_placement.h"
#include "palettes/palette_designs.h"
#include "palettes/palette_host.h"
#include "palettes/palette_window.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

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
    // What a palette was placed by when it loaded, and where that put it.
    struct Placement {
        TwipsSize screen;
        TwipsSize mainWindow;
        QPoint at;
        int frameHeight = 0; // the frame height, in twips, the place was computed with
        bool framed = false; // whether its own frame was known when it was last placed
    };
    // The main window's inner size when the palettes were first placed beside it, and the
    // outer size they were placed by.
    struct CentredSize {
        QSize inner;
        TwipsSize outer;
    };

    void load(Palette palette);
    void place(Palette palette);
    void refit(Palette palette);
    TwipsSize centredMainWindowSize();
    void learnFrame(const QWidget &palette);
    void forget(Palette palette);
    void run(const PaletteButton &button);
    void activateNext(bool forward);

    PaletteHost &m_host;
    QWidget &m_main;
    CommandRunner &m_commands;
    std::array<QPointer<PaletteWindow>, kPaletteCount> m_windows;
    std::array<Placement, kPaletteCount> m_placements{};
    CentredSize m_centred;
    // The height of a palette's frame in twips, once the window system has told it; none
    // until then.
    int m_frameHeight = 0;
};

} // namespace tagwright
