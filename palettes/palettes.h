#pragma once

#include "core/palette_placement.h"
#include "palettes/palette_designs.h"
#include "palettes/palette_window.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class FrmTest;
class Prompts;

// The three palettes of the main window: loads each one when it is shown and unloads it when
// it is closed, keeps the Window menu's check marks on what is open, and carries the open
// ones along when the main window is minimized and restored. F6 and Shift+F6 go round the
// main window and the open palettes, so that their buttons can be reached from the keyboard.
class Palettes : public QObject {
    Q_OBJECT
public:
    // Takes over the main window's three palette toggles.
    Palettes(FrmTest &main, Prompts &prompts);
    ~Palettes() override;

    // The start-up step: shows frmLink, frmFormat and frmHeadings, in that order.
    void ShowAtStartup();
    // Shows the palette and checks its item; a closed one is loaded first, which places it
    // afresh beside the main window.
    void Show(Palette palette);
    // Unloads the palette, forgetting where it stood, and clears its item's check mark.
    void Close(Palette palette);
    // What the palette's Window-menu item does: closes it when open, shows it otherwise.
    void Toggle(Palette palette);
    // The palette's window while it is open; nullptr while it is closed.
    PaletteWindow *window(Palette palette) const;

    // What the "Link", "Image" and "HR" buttons open; a dialog without one does nothing.
    void setDialogHandler(PaletteDialog dialog, std::function<void()> handler);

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
    void run(Palette palette, const PaletteButton &button);
    void follow(Qt::WindowStates state);
    void activateNext(bool forward);

    FrmTest &m_main;
    Prompts &m_prompts;
    std::array<QPointer<PaletteWindow>, kPaletteCount> m_windows;
    std::array<Placement, kPaletteCount> m_placements{};
    // The height of a palette's frame in twips, once the window system has told it; none
    // until then.
    int m_frameHeight = 0;
    std::array<std::function<void()>, kPaletteDialogCount> m_dialogs;
};
