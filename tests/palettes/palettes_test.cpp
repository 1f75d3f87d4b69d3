// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"
#include "core/clipboard.h"
#include "mainwindow/main_window.h"
#include "palettes/palettes.h"
#include "platform/text_view.h"
#include "platform/twips.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_program.h"
#include "tests/support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright {

namespace {

// Runs the main window with its three palettes as a started program and checks where the palettes
// stand, how they open and close, and what their buttons do to the text. A menu item and its
// palette are kept in step: closing either way clears the check mark and leaves no window to look
// up, and triggering the item again brings the palette back in its computed place. A markup button
// takes the main window's selection, leaves it on the clipboard and puts the wrapped text in its
// place. Prompts are answered from a script, so an answer has to be queued before the click that
// asks for it.
constexpr Palette kAll[] = {Palette::Headings, Palette::Link, Palette::Format};

// A started program: the main window with its palettes, as after the notice.
class Started : public ScriptedProgram {
public:
    Started()
    {
        // A main window of 9000 x 6750 twips, still without a frame when the palettes load.
        main.resize(toPixels(TwipsSize{9000, 6750}));
        // The palettes are placed by the main window's size, so the resize has to come before the
        // callback that shows them.
        main.load({{}, [this] { palettes.showAtStartup(); }});
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    // Looks up a palette that is already open and opens nothing itself. A closed palette has no
    // window, so a test that expects one to be closed asks palettes.window() instead.
    PaletteWindow &open(Palette palette)
    {
        PaletteWindow *window = palettes.window(palette);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Finds the menu item through the command that the palette's design names as its toggle.
    QAction &item(Palette palette) { return *main.action(designOf(palette).toggle); }
    // The corner of the frame, not of the client area, since palettes are stacked by their outer
    // sizes.
    QPoint placeOf(Palette palette) { return open(palette).frameGeometry().topLeft(); }
};

// gtest builds a new fixture for each test, so every test starts with a fresh program and all
// palettes open.
class PalettesTest : public ::testing::Test, public Started {};

QPoint pixels(int leftTwips, int topTwips)
{
    // Each coordinate is rounded by itself: 10530 and 2595 twips become 702 and 173 pixels.
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips)};
}

// The offscreen screen is 800 x 800 pixels, 12000 x 12000 twips, and frames every window
// with 2 pixels (30 twips) on each side. The main window's outer size is 9060 x 6810, so its
// centred right edge is at 6000 + 4530 and its top at 6000 - 3405; the palettes' outer heights
// are 765, 345 and 1155 plus 60.
TEST_F(PalettesTest, StartUpStacksThemDownTheCentredMainWindowsRightEdge)
{
    // The figures below hold only on a screen of this size, so the test stops here on another one.
    ASSERT_EQ(screenSizeInTwips(), (TwipsSize{12000, 12000}));
    EXPECT_EQ(placeOf(Palette::Headings), pixels(10530, 2595));
    // The Headings palette above takes 765 + 60 = 825.
    EXPECT_EQ(placeOf(Palette::Link), pixels(10530, 2595 + 825));
    // The Link palette adds 345 + 60 = 405, so this one's top is at 3825 twips, or 255 pixels.
    EXPECT_EQ(placeOf(Palette::Format), pixels(10530, 2595 + 825 + 405));

    // Edge to edge in outer sizes, along the main window's right edge from its top.
    const QRect mainFrame = main.frameGeometry();
    // QRect's right and bottom name the last pixel inside the rectangle, so its neighbour starts
    // one further on.
    EXPECT_EQ(open(Palette::Headings).frameGeometry().topLeft(),
              mainFrame.topRight() + QPoint(1, 0));
    EXPECT_EQ(open(Palette::Link).frameGeometry().top(),
              open(Palette::Headings).frameGeometry().bottom() + 1);
    EXPECT_EQ(open(Palette::Format).frameGeometry().top(),
              open(Palette::Link).frameGeometry().bottom() + 1);

    for (const Palette palette : kAll)
        EXPECT_TRUE(item(palette).isChecked()) << item(palette).objectName().toStdString();
}

TEST_F(PalettesTest, AreFixedSizeToolWindowsAboveTheOthers)
{
    struct Expected {
        Palette palette;
        const char *name;
        const char *title;
        TwipsSize client;
    };
    const Expected expected[] = {
        {Palette::Headings, "frmHeadings", "Formating", {3120, 765}},
        {Palette::Link, "frmLink", "Links", {2475, 345}},
        {Palette::Format, "frmFormat", "Lists", {2250, 1155}},
    };
    for (const Expected &e : expected) {
        PaletteWindow &window = open(e.palette);
        EXPECT_EQ(window.objectName(), e.name);
        EXPECT_EQ(window.windowTitle(), e.title);
        EXPECT_EQ(window.size(), toPixels(e.client));
        // Equal limits are what keep the user from resizing the window.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        // The window type is a value of several bits that other types share, so it is masked out
        // and compared whole; testing for single bits could match another type.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << e.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint)) << e.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << e.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << e.name;
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << e.name;
    }
}

TEST_F(PalettesTest, AReopenedPaletteIsPlacedAfreshLeavingRoomForClosedOnes)
{
    main.action(Command::ShowHeadings)->trigger(); // stays closed throughout
    open(Palette::Link).move(10, 10);              // the user drags it away
    main.move(0, 0);                               // and the main window too
    open(Palette::Link).close();
    // Were the palette still there, the trigger below would close it instead of opening it.
    ASSERT_EQ(palettes.window(Palette::Link), nullptr);

    main.action(Command::ShowLinks)->trigger();
    // Where it stood at start-up, whatever the main window's place: the closed Formatting
    // palette still takes its 825.
    EXPECT_EQ(placeOf(Palette::Link), pixels(10530, 2595 + 825));
    EXPECT_TRUE(open(Palette::Link).isVisible());
    EXPECT_EQ(palettes.window(Palette::Headings), nullptr);

    // A resized main window counts with its new size: outer 7560 x 6060.
    main.resize(toPixels(TwipsSize{7500, 6000}));
    // The first trigger closes the palette and the second reopens it, since the new size counts
    // only when a palette is placed again.
    main.action(Command::ShowFormatting)->trigger();
    main.action(Command::ShowFormatting)->trigger();
    // Half of the outer size is 3780 x 3030, which gives 9780 and 4200 twips, or 652 and 280
    // pixels.
    EXPECT_EQ(placeOf(Palette::Format), pixels(6000 + 3780, 6000 - 3030 + 825 + 405));
}

enum class CloseBy { MenuItem, CloseBox };

// One palette with its menu command, the object name and caption expected of the menu item, and
// the way to close it.
struct ToggleCase {
    Palette palette;
    Command command;
    const char *item;
    const char *caption;
    CloseBy closeBy;
};

// TestWithParam is already a gtest Test, so the program comes in as a second base here rather than
// through PalettesTest.
class PaletteToggleTest : public ::testing::TestWithParam<ToggleCase>, public Started {};

TEST_P(PaletteToggleTest, ClosesAndReopensWithTheCheckMarkFollowing)
{
    const ToggleCase &c = GetParam();
    QAction &toggle = *main.action(c.command);
    EXPECT_EQ(toggle.objectName(), c.item);
    EXPECT_EQ(toggle.text(), c.caption);
    ASSERT_TRUE(toggle.isChecked());
    // Noted while the palette still stands where start-up put it, to compare with its place after
    // reopening.
    const QPoint place = placeOf(c.palette);

    if (c.closeBy == CloseBy::MenuItem)
        toggle.trigger();
    else
        open(c.palette).close();
    // Holds for the close box too, where the menu item was not touched and has to learn of the
    // closing from the window.
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(palettes.window(c.palette), nullptr);
    // Closing one palette must leave the other two alone; open() also fails the test if one of
    // them has gone.
    for (const Palette other : kAll) {
        if (other != c.palette) {
            EXPECT_TRUE(open(other).isVisible());
        }
    }

    toggle.trigger();
    EXPECT_TRUE(toggle.isChecked());
    ASSERT_NE(palettes.window(c.palette), nullptr);
    EXPECT_TRUE(open(c.palette).isVisible());
    EXPECT_EQ(placeOf(c.palette), place);
}

const ToggleCase kToggleCases[] = {
    {Palette::Link, Command::ShowLinks, "mnuLinks", "Show &Links", CloseBy::MenuItem},
    {Palette::Link, Command::ShowLinks, "mnuLinks", "Show &Links", CloseBy::CloseBox},
    {Palette::Headings, Command::ShowHeadings, "mnuShowHeadings", "S&how Headings",
     CloseBy::MenuItem},
    {Palette::Headings, Command::ShowHeadings, "mnuShowHeadings", "S&how Headings",
     CloseBy::CloseBox},
    {Palette::Format, Command::ShowFormatting, "mnuShowFormat", "Sho&w Formatting",
     CloseBy::MenuItem},
    {Palette::Format, Command::ShowFormatting, "mnuShowFormat", "Sho&w Formatting",
     CloseBy::CloseBox},
};

INSTANTIATE_TEST_SUITE_P(Toggles, PaletteToggleTest, ::testing::ValuesIn(kToggleCases),
                         [](const auto &test) {
                             // gtest needs a unique name for each case. Each item occurs twice in
                             // the table, so the way of closing is added, as in
                             // mnuLinks_ByCloseBox.
                             return std::string(test.param.item) +
                                    (test.param.closeBy == CloseBy::MenuItem ? "_ByMenuItem"
                                                                             : "_ByCloseBox");
                         });

TEST_F(PalettesTest, FollowTheMainWindowDownAndUpWhileAClosedOneStaysClosed)
{
    // Closed before the main window is minimized, to show that restoring brings back only the
    // palettes that were open.
    open(Palette::Link).close();
    const auto minimized = [this](Palette palette) { return open(palette).isMinimized(); };

    main.showMinimized();
    // Lets the window state change reach the palettes before they are looked at.
    QApplication::processEvents();
    EXPECT_TRUE(minimized(Palette::Headings));
    EXPECT_TRUE(minimized(Palette::Format));
    EXPECT_EQ(palettes.window(Palette::Link), nullptr);

    main.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(minimized(Palette::Headings));
    EXPECT_FALSE(minimized(Palette::Format));
    EXPECT_TRUE(open(Palette::Format).isVisible());
    EXPECT_EQ(palettes.window(Palette::Link), nullptr);
    EXPECT_FALSE(main.action(Command::ShowLinks)->isChecked());

    // Maximizing leaves them as they are; restoring straight to maximized brings them back.
    main.showMaximized();
    QApplication::processEvents();
    // WindowNoState rules out maximized as well as minimized, so the palette has not copied the
    // main window's state.
    EXPECT_EQ(open(Palette::Headings).windowState(), Qt::WindowNoState);
    main.showMinimized();
    QApplication::processEvents();
    // Replaces the minimized state with the maximized one in a single step, so the main window is
    // never in its normal state in between.
    main.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    EXPECT_EQ(open(Palette::Headings).windowState(), Qt::WindowNoState);
    EXPECT_EQ(open(Palette::Format).windowState(), Qt::WindowNoState);
    EXPECT_EQ(palettes.window(Palette::Link), nullptr);
}

struct ButtonCase {
    Palette palette;
    const char *button;
    const char *caption;
    const char *wrapped; // "sel" as the button leaves it
};

// Paired tags enclose the selection, while <BR>, <LI> and <DT> go before it without an end tag.
// The three list buttons also make the selection the first entry and put the list's own tags on
// separate lines, joined by CR LF.
const ButtonCase kButtonCases[] = {
    {Palette::Headings, "cmdBold", "B", "<B>sel</B>"},
    {Palette::Headings, "Command1", "i", "<I>sel</I>"},
    {Palette::Headings, "cmdUnderline", "u", "<U>sel</U>"},
    {Palette::Headings, "SScmdPre", "PRE", "<PRE>sel</PRE>"},
    {Palette::Headings, "SScmdBreak", "Break", "<BR>sel"},
    {Palette::Headings, "SScmdCenter", "Center", "<CENTER>sel</CENTER>"},
    {Palette::Headings, "SScmdBlink", "Blink", "<BLINK>sel</BLINK>"},
    {Palette::Format, "SScmdDL", "Definition List", "<DL>\r\n<DT>sel\r\n</DL>"},
    {Palette::Format, "SScmdUL", "Unordered List", "<UL>\r\n<LI>sel\r\n</UL>"},
    {Palette::Format, "SScmdOL", "Ordered List", "<OL>\r\n<LI>sel\r\n</OL>"},
    {Palette::Format, "SScmdLI", "<LI>", "<LI>sel"},
    {Palette::Format, "SScmdDT", "<DT>", "<DT>sel"},
};

TEST_F(PalettesTest, EveryMarkupButtonWrapsTheMainWindowsSelection)
{
    for (const ButtonCase &c : kButtonCases) {
        SCOPED_TRACE(c.button);
        // One program serves all the cases, so text and selection are set anew; the case before
        // left its markup in the area.
        main.area().setText("a sel b");
        // Starts at offset 2 and takes 3 characters, which is "sel".
        main.area().select(2, 3);
        auto *button = open(c.palette).findChild<QPushButton *>(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        // As a click would, the palette takes the activation first.
        open(c.palette).activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == &open(c.palette); }));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(main.area().text(), std::string("a ") + c.wrapped + " b");
        // The clipboard gets the bare selection, without the markup around it.
        EXPECT_EQ(clipboard.text(), "sel");
        // The keyboard goes back to the editing area, to type on after the inserted markup.
        EXPECT_TRUE(QTest::qWaitFor([this] { return main.editor().hasFocus(); }));
    }
}

// One press of a button that asks for a value first: the answer to give, the text selected, the
// prompt and title expected, and the markup that results.
struct PromptCase {
    const char *name;
    Palette palette;
    const char *button;
    const char *answer; // "" is what a cancelled box gives
    const char *selection;
    const char *prompt;
    const char *title;
    const char *wrapped;
};

// A cancelled box does not stop the button: the markup still goes in, with nothing between the
// quotes.
const PromptCase kPromptCases[] = {
    {"FontSize", Palette::Headings, "SScmdFontSize", "3", "big", "Input Font Size:", "Font Size",
     "<FONT SIZE=\"3\">big</FONT>"},
    {"FontSizeCancelled", Palette::Headings, "SScmdFontSize", "", "big",
     "Input Font Size:", "Font Size", "<FONT SIZE=\"\">big</FONT>"},
    {"Anchor", Palette::Link, "SScmdAnchor", "top", "Top", "Enter An Anchor Name", "Anchor",
     "<A NAME= \"top\">Top</A>"},
    {"AnchorCancelled", Palette::Link, "SScmdAnchor", "", "", "Enter An Anchor Name", "Anchor",
     "<A NAME= \"\"></A>"},
};

TEST_F(PalettesTest, PromptedButtonsWrapTheSelectionWithTheAnswerQuoted)
{
    for (const PromptCase &c : kPromptCases) {
        SCOPED_TRACE(c.name);
        const std::string selection = c.selection;
        main.area().setText("x" + selection + "y");
        // Selects just what lies between x and y: for "xbigy", 3 characters from offset 1. The x
        // and y show afterwards that the text around the selection was left alone.
        main.area().select(1, selection.size());
        // Drops the prompts of earlier cases, so that the comparison below also proves that this
        // button asked exactly once.
        prompts.asked.clear();
        // Queued before the click, because the button asks while the click is being handled.
        prompts.inputs.push_back(c.answer);
        QTest::mouseClick(open(c.palette).findChild<QPushButton *>(c.button), Qt::LeftButton);
        EXPECT_EQ(prompts.asked,
                  (std::vector<ScriptedPrompts::Asked>{{"input", c.prompt, c.title}}));
        EXPECT_EQ(main.area().text(), std::string("x") + c.wrapped + "y");
        EXPECT_EQ(clipboard.text(), selection);
    }
}

TEST_F(PalettesTest, DialogButtonsRunTheirCommandAndLeaveTheTextToIt)
{
    struct DialogCase {
        Palette palette;
        const char *button;
        Command command;
    };
    const DialogCase cases[] = {
        {Palette::Link, "SScmdLink", Command::LinkDialog},
        {Palette::Link, "SScmdImage", Command::ImageDialog},
        {Palette::Headings, "SScmdHR", Command::RuleDialog},
    };
    main.area().setText("a sel b");
    main.area().select(2, 3);
    for (const DialogCase &c : cases) {
        SCOPED_TRACE(c.button);
        auto *button = open(c.palette).findChild<QPushButton *>(c.button);
        ASSERT_NE(button, nullptr);
        int shown = 0;
        // A counter takes the place of the command's handler, so no real dialog opens and the test
        // sees only whether the button ran the command.
        program.commands().set(c.command, [&shown] { ++shown; });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shown, 1);
        // The button itself must not touch the text, which is why one text and selection can serve
        // all three cases.
        EXPECT_EQ(main.area().text(), "a sel b");
    }
    // These buttons leave all questions to their dialog, so no input box may have come up.
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace

} // namespace tagwright
