// SPDX-License-Identifier: GPL-3.0-or-later
#include "palettes/palettes.h"

#include "platform/qt_text.h"
#include "platform/fixed_keys.h"
#include "platform/twips.h"
#include "platform/window_frame.h"

#include <QApplication>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace tagwright {

namespace {

std::size_t index(Palette palette)
{
    return static_cast<std::size_t>(palette);
}

} // namespace

Palettes::Palettes(PaletteHost &host, CommandRunner &commands)
    : m_host(host)
    , m_main(host.mainWindow())
    , m_commands(commands)
{
    whenFramed(m_main, [this] { mainWindowFramed(); });
    // Tool windows are left out of the window system's own round through the windows.
    for (const bool forward : {true, false}) {
        const FixedKey &round = forward ? kNextWindowKey : kPreviousWindowKey;
        auto *key = new QShortcut(QKeySequence(fromUtf8Exact(round.keys)), &m_main, nullptr,
                                  nullptr, Qt::ApplicationShortcut);
        connect(key, &QShortcut::activated, this, [this, forward] { activateNext(forward); });
    }
}

Palettes::~Palettes()
{
    for (QPointer<PaletteWindow> &window : m_windows)
        delete window.data();
}

void Palettes::showAtStartup()
{
    for (const Palette palette : {Palette::Link, Palette::Format, Palette::Headings})
        show(palette);
}

void Palettes::show(Palette palette)
{
    if (!window(palette))
        load(palette);
    window(palette)->show();
    m_host.checkWindowItem(designOf(palette).toggle, true);
}

void Palettes::close(Palette palette)
{
    if (PaletteWindow *open = window(palette))
        open->close();
}

void Palettes::toggle(Palette palette)
{
    // The item has already flipped its own check mark; Show and Close set it from what is
    // open, so it cannot drift from the palette.
    if (window(palette))
        close(palette);
    else
        show(palette);
}

PaletteWindow *Palettes::window(Palette palette) const
{
    return m_windows.at(index(palette));
}

void Palettes::load(Palette palette)
{
    // Over the main window, so that it stays with it and ends with it.
    auto *loaded = new PaletteWindow(
        designOf(palette), [this](const PaletteButton &button) { run(button); }, &m_main);
    connect(loaded, &PaletteWindow::closing, this, [this, palette] { forget(palette); });
    m_windows.at(index(palette)) = loaded;
    m_placements.at(index(palette)) = {screenSizeInTwips(), outerSizeInTwips(m_main)};
    place(palette);
    // Placed again if creating its native window told its frame; a window system that frames
    // it only once it is on screen has it placed again then.
    loaded->winId();
    learnFrame(*loaded);
    whenFramed(*loaded, [this, loaded] { learnFrame(*loaded); });
}

void Palettes::place(Palette palette)
{
    // Every palette's height counts, open or closed, so the stack leaves room for all three.
    PaletteHeights heights{};
    for (std::size_t i = 0; i < kPaletteCount; ++i)
        heights[i] = designOf(static_cast<Palette>(i)).client.height + m_frameHeight;
    Placement &placement = m_placements.at(index(palette));
    const TwipsPoint place = placePalette(palette, placement.screen, placement.mainWindow, heights);
    placement.frameHeight = m_frameHeight;
    moveFrameTo(*window(palette), QPoint(twipsToPixels(place.left), twipsToPixels(place.top)));
}

void Palettes::mainWindowFramed()
{
    // A window system that frames windows only on showing them framed the main window after
    // the palettes stood beside it by its inner size: they move out to its real outer edge.
    const TwipsSize outer = outerSizeInTwips(m_main);
    for (std::size_t i = 0; i < kPaletteCount; ++i) {
        Placement &placement = m_placements.at(i);
        if (window(static_cast<Palette>(i)) && placement.mainWindow != outer) {
            placement.mainWindow = outer;
            place(static_cast<Palette>(i));
        }
    }
}

void Palettes::forget(Palette palette)
{
    m_windows.at(index(palette)) = nullptr;
    m_host.checkWindowItem(designOf(palette).toggle, false);
}

void Palettes::learnFrame(const QWidget &palette)
{
    // The inner sizes are fixed by the designs; the frame is the same on all three. The
    // palettes placed by an older guess of it make room for it.
    const int frame = outerSizeInTwips(palette).height - toTwips(palette.size()).height;
    if (frame <= 0 || frame == m_frameHeight)
        return;
    m_frameHeight = frame;
    for (std::size_t i = 0; i < kPaletteCount; ++i) {
        if (window(static_cast<Palette>(i)) && m_placements.at(i).frameHeight != m_frameHeight)
            place(static_cast<Palette>(i));
    }
}

void Palettes::run(const PaletteButton &button)
{
    m_commands.run(button.command);
    // Typing goes on in the editing area, as after a click on the heading bar.
    m_host.activateMainWindow();
}

void Palettes::followMainWindow(Qt::WindowStates state)
{
    // Each palette is handled on its own, so one that is closed or refuses the change leaves
    // the others following.
    bool restored = false;
    for (const Palette palette : {Palette::Format, Palette::Headings, Palette::Link}) {
        PaletteWindow *open = window(palette);
        if (!open)
            continue;
        if (state.testFlag(Qt::WindowMinimized)) {
            if (!open->isMinimized())
                open->showMinimized();
        } else if (open->isMinimized()) {
            // Restored, or restored straight to maximized: the palettes, having no maximize
            // box, come back at their normal size either way.
            open->showNormal();
            restored = true;
        }
    }
    // A palette coming back takes the activation; the user restored the main window to work
    // in it.
    if (restored)
        m_host.activateMainWindow();
}

void Palettes::activateNext(bool forward)
{
    // Down the screen: the main window, then the palettes as they stand beside it.
    std::vector<QWidget *> round{&m_main};
    for (const Palette palette : {Palette::Headings, Palette::Link, Palette::Format}) {
        if (PaletteWindow *open = window(palette); open && open->isVisible())
            round.push_back(open);
    }
    const auto count = static_cast<std::ptrdiff_t>(round.size());
    const auto current = std::find(round.begin(), round.end(), QApplication::activeWindow());
    // From any other window of the program the round starts at the main window.
    std::ptrdiff_t next = 0;
    if (current != round.end())
        next = (current - round.begin() + (forward ? 1 : count - 1)) % count;
    round[static_cast<std::size_t>(next)]->raise();
    round[static_cast<std::size_t>(next)]->activateWindow();
}

} // namespace tagwright
