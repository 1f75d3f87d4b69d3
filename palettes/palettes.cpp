#include "palettes/palettes.h"

#include "platform/block_text.h"
#include "platform/fixed_keys.h"
#include "platform/twips.h"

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
    connect(loaded, &PaletteWindow::moved, this, [this, palette] { refit(palette); });
    m_windows.at(index(palette)) = loaded;
    m_placements.at(index(palette)) = {screenSizeInTwips(), centredMainWindowSize(), {}};
    place(palette);
    // As with the main window: placed before its native window exists, so that the place is
    // its frame's, and placed again if creating that window told its frame.
    const int assumed = m_frameHeight;
    loaded->winId();
    learnFrame(*loaded);
    if (m_frameHeight != assumed)
        place(palette);
}

void Palettes::place(Palette palette)
{
    // Every palette's height counts, open or closed, so the stack leaves room for all three.
    PaletteHeights heights{};
    for (std::size_t i = 0; i < kPaletteCount; ++i)
        heights[i] = designOf(static_cast<Palette>(i)).client.height + m_frameHeight;
    Placement &placement = m_placements.at(index(palette));
    const TwipsPoint place = PlacePalette(palette, placement.screen, placement.mainWindow, heights);
    placement.at = QPoint(twipsToPixels(place.left), twipsToPixels(place.top));
    placement.frameHeight = m_frameHeight;
    window(palette)->move(placement.at);
}

TwipsSize Palettes::centredMainWindowSize()
{
    // A window system that frames the main window only once it is on screen centred it
    // without its frame; while it keeps that size, the palettes go by the size it was centred
    // with, so that a reopened one lines up with the others.
    if (m_main.size() != m_centred.inner)
        m_centred = {m_main.size(), outerSizeInTwips(m_main)};
    return m_centred.outer;
}

void Palettes::refit(Palette palette)
{
    // Some window systems frame a window only once it is on screen, after its place was
    // computed without that frame. Every palette placed by the old guess of the frame's
    // height moves to make room for it, and a palette placed before its own frame existed
    // is placed once more, since such a window system may have put its inside, not its
    // frame, at the place. Both happen before a user can drag it.
    if (!window(palette))
        return; // closed, and told only on its way out
    learnFrame(*window(palette));
    for (std::size_t i = 0; i < kPaletteCount; ++i) {
        const auto other = static_cast<Palette>(i);
        if (window(other) && m_placements.at(i).frameHeight != m_frameHeight)
            place(other);
    }
    PaletteWindow &moved = *window(palette);
    Placement &placement = m_placements.at(index(palette));
    if (!placement.framed && moved.frameGeometry() != moved.geometry()) {
        placement.framed = true;
        if (moved.pos() != placement.at)
            place(palette);
    }
}

void Palettes::forget(Palette palette)
{
    // By now the window system has framed it, even where it only does so on showing.
    learnFrame(*window(palette));
    m_windows.at(index(palette)) = nullptr;
    m_host.checkWindowItem(designOf(palette).toggle, false);
}

void Palettes::learnFrame(const QWidget &palette)
{
    // The inner sizes are fixed by the designs; the frame is the same on all three.
    const int frame = outerSizeInTwips(palette).height - toTwips(palette.size()).height;
    if (frame > 0)
        m_frameHeight = frame;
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
