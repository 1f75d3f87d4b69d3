// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_registry.h"
#include "core/document_state.h"
#include "mainwindow/main_window.h"
#include "platform/text_view.h"
#include "platform/twips.h"
#include "tests/support/memory_clipboard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace tagwright {

namespace {

// Runs the main window with an in-memory clipboard and an empty command registry, and checks its
// layout, title, toolbar and menus. The fixture loads the window with no startup steps, shows it
// and waits until it is exposed, so that sizes and the native window are there when a test body
// starts. Commands are watched by putting recording functions into the registry the window was
// built with. The startup test at the end stands apart from the fixture because it has to see the
// window before it is shown.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        window.load({});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    template<typename T = QWidget>
    T &child(const char *name)
    {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    // The clipboard and the registry must stay declared before the window: members are built in
    // this order and destroyed in reverse, and the window is constructed from both.
    MemoryClipboard clipboard;
    CommandRegistry commands;
    MainWindow window{clipboard, commands};
};

TEST_F(MainWindowTest, StartsWithTheTemplateUntitled)
{
    // The title is a fixed prefix followed by the path. With no path only the prefix is left,
    // trailing space included.
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    EXPECT_EQ(window.area().text(), kDefaultTemplate);
    EXPECT_FALSE(window.document().isTitled());
    EXPECT_EQ(window.centralWidget()->size(), toPixels(TwipsSize{9090, 7020}));
    const QRect editor = child("txtinput").geometry();
    EXPECT_EQ(editor.topLeft(), QPoint(twipsToPixels(450), twipsToPixels(420)));
    // The editing area takes what is left to the right and below its corner: 8640 by 6600 twips
    // here. The two bars, 435 high and 465 wide, each reach 15 twips past its edge.
    EXPECT_EQ(editor.size(), toPixels(TwipsSize{9090 - 450, 7020 - 420}));
    EXPECT_EQ(child("Picture1").geometry(), toPixels(TwipsRect{0, 0, 9090, 435}));
    EXPECT_EQ(child("Picture2").geometry(), toPixels(TwipsRect{0, 435, 465, 7020 - 435}));
}

TEST_F(MainWindowTest, TheTitleShowsThePathAsItIs)
{
    struct Row {
        std::string path;
        QString shown; // after "Tagwright "
    };
    // Qt reads "[*]" in a window title as the place for the modified mark and drops it from an
    // unmodified window unless it is escaped. The rows have it once, three times in a row and as
    // the whole file name. In the last row \xE9 is followed by a space and so is no valid UTF-8
    // sequence.
    const Row rows[] = {
        {"/docs/a[*]b.htm", QStringLiteral("/docs/a[*]b.htm")},
        {"/docs/[*][*][*].htm", QStringLiteral("/docs/[*][*][*].htm")},
        {"/[*]", QStringLiteral("/[*]")},
        {"/docs/caf\xC3\xA9.htm", QStringLiteral("/docs/caf\u00E9.htm")},
        // Not UTF-8: the byte shows as the replacement character, the rest as it is.
        {"/docs/caf\xE9 [*].htm", QStringLiteral("/docs/caf\uFFFD [*].htm")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        window.document().setDocumentFile(row.path);
        // Asks the native window, because windowTitle() returns the string before Qt has dealt
        // with the placeholder.
        EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Tagwright ") + row.shown);
    }
}

TEST_F(MainWindowTest, ASmallWindowLeavesTheEditingAreaAsItWas)
{
    window.resize(twipsToPixels(3000), twipsToPixels(3000));
    // Lets pending resize and layout events through before the geometry is read.
    QApplication::processEvents();
    const QRect fitted = child("txtinput").geometry();
    // The editing area still reaches the right edge: of 3000 twips, 450 go to the left margin and
    // 2550 remain.
    EXPECT_EQ(fitted.width(), window.centralWidget()->width() - twipsToPixels(450));

    // Wide enough for the menus to stand in one row, and a client area lower than the
    // editing area's top: a client area of no height at all is not laid out, whatever the font.
    const int wide = twipsToPixels(9090);
    // Leaves a client area about 300 twips high, while the editing area starts at 420, so there is
    // no height left to give it.
    window.resize(wide, window.menuBar()->heightForWidth(wide) + twipsToPixels(300));
    QApplication::processEvents();
    // Guards the premise: in a higher client area the check below would say nothing about this
    // case.
    ASSERT_LT(window.centralWidget()->height(), twipsToPixels(420));
    EXPECT_EQ(child("txtinput").geometry(), fitted);
}

TEST_F(MainWindowTest, RightButtonOnTheBareHeadingBarPopsUpTheWindowMenu)
{
    QWidget &bar = child("Picture2");
    const QPoint bare(twipsToPixels(200), twipsToPixels(3000)); // below the last button
    QMenu &menu = window.windowMenu();

    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bare);
    EXPECT_FALSE(menu.isVisible());

    // Qt passes a mouse event that a child ignores on to its parent, so a right click on a heading
    // button could reach the bar; it must not open the menu.
    QTest::mouseRelease(&child("sscmdH1"), Qt::RightButton);
    EXPECT_FALSE(menu.isVisible());

    // The menu has to be opened without blocking, or the next line would not be reached while it
    // is up.
    QTest::mouseRelease(&bar, Qt::RightButton, {}, bare);
    EXPECT_TRUE(menu.isVisible());
    // Closes the popup so that it is not still open when the window is destroyed.
    menu.hide();
}

TEST_F(MainWindowTest, ToolbarImagesShowTheirFacesAndRunTheirCommand)
{
    std::vector<Command> ran;
    // New gets a recorder too although its image is never clicked, so an image wired to it by
    // mistake would show up in the list.
    for (const Command command : {Command::New, Command::Save, Command::Paste})
        commands.set(command, [&ran, command] { ran.push_back(command); });

    auto &image = child<QLabel>("ImgSave");
    // Two further labels hold the pressed and the released face, and ImgSave must show one or the
    // other.
    const QImage pressed = child<QLabel>("imgSaveDn").pixmap().toImage();
    const QImage released = child<QLabel>("imgSaveUp").pixmap().toImage();
    // If both faces were the same picture, the comparisons below would pass whatever the image
    // did.
    ASSERT_NE(pressed, released);
    EXPECT_EQ(image.pixmap().toImage(), released);

    // The right button changes the face like the left one but runs no command.
    QTest::mousePress(&image, Qt::RightButton);
    EXPECT_EQ(image.pixmap().toImage(), pressed);
    QTest::mouseRelease(&image, Qt::RightButton);
    EXPECT_EQ(image.pixmap().toImage(), released);
    EXPECT_TRUE(ran.empty());

    QTest::mouseClick(&image, Qt::LeftButton);
    QTest::mouseClick(&child<QLabel>("imgPaste"), Qt::LeftButton);
    EXPECT_EQ(ran, (std::vector<Command>{Command::Save, Command::Paste}));
}

TEST_F(MainWindowTest, MenusStandInTheirOrderWithCaptionsAndShortcuts)
{
    QStringList bar;
    for (QAction *menu : window.menuBar()->actions())
        bar << menu->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Search", "Form&atting", "&Document", "&Window",
                                "&View", "&Help"}));

    QStringList file;
    for (QAction *item : child<QMenu>("mnufile").actions())
        file << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(file, QStringList({"&New", "&Open", "Open &Recent", "&Save", "Save &As", "-",
                                 "&Print", "Print Pre&view...", "Export as P&DF...", "-", "E&xit",
                                 "-", "New &Tab", "Open in New Ta&b...", "&Close Tab"}));

    // Each entry is its text, a space and its shortcut in Qt's portable form, which reads the same
    // on each platform. An item without a shortcut keeps the trailing space.
    QStringList search;
    for (QAction *item : child<QMenu>("mnuSearch").actions()) {
        search << (item->isSeparator() ? QStringLiteral("-")
                                       : item->text() + QLatin1Char(' ') +
                                             item->shortcut().toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(search, QStringList({"&Find... Ctrl+Shift+F", "Find &Next F3",
                                   "Find &Previous Shift+F3", "&Replace... Ctrl+H", "-",
                                   "&Go to Line... Ctrl+G", "Go to &Matching Tag Ctrl+M"}));

    // The list of the open documents holds one entry a document.
    QStringList windowItems;
    for (QAction *item : window.windowMenu().actions()) {
        // Entries that are hidden are left out, so only the one open document appears, as "&1
        // Untitled ".
        if (item->isVisible()) {
            windowItems << (item->isSeparator()
                                ? QStringLiteral("-")
                                : item->text() + QLatin1Char(' ') +
                                      item->shortcut().toString(QKeySequence::PortableText));
        }
    }
    EXPECT_EQ(windowItems, QStringList({"Fon&t Options ", "Show &Links ", "S&how Headings ",
                                        "Sho&w Formatting ", "-", "&Next Tab Ctrl+PgDown",
                                        "&Previous Tab Ctrl+PgUp", "-", "&1 Untitled "}));

    // The View menu's settings are check items, off until chosen; the preview is a command.
    QStringList viewItems;
    for (QAction *item : child<QMenu>("mnuView").actions()) {
        viewItems << (item->isSeparator() ? QStringLiteral("-") : item->text());
        // Goes by object name, so an item that turns checkable without being one of these four
        // fails the test.
        const bool setting =
            item->objectName() == "mnuLineNumbers" || item->objectName() == "mnuStatusBar" ||
            item->objectName() == "mnuHighlight" || item->objectName() == "mnuWordWrap";
        EXPECT_EQ(item->isCheckable(), setting) << item->text().toStdString();
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    }
    EXPECT_EQ(viewItems, QStringList({"Line &Numbers", "&Status Bar", "&Highlight HTML", "-",
                                      "&Preview in Browser", "-", "&Word Wrap", "-", "Zoom &In",
                                      "Zoom &Out", "&Reset Zoom"}));
    // The order matters here: shortcuts() gives the primary one first, and that is the one a menu
    // displays.
    EXPECT_EQ(window.action(Command::ZoomIn)->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    EXPECT_EQ(window.action(Command::ZoomOut)->shortcut(), QKeySequence("Ctrl+-"));
    EXPECT_EQ(window.action(Command::ResetZoom)->shortcut(), QKeySequence("Ctrl+0"));

    // Find stands at Ctrl+Shift+F. Two enabled actions with the same shortcut in one window are
    // ambiguous in Qt, and neither is triggered.
    EXPECT_EQ(window.action(Command::Font)->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(window.action(Command::Save)->objectName(), "mnuSave1");
    EXPECT_TRUE(window.action(Command::ShowLinks)->isCheckable());

    bool ran = false;
    // Set long after the window was built, so the menu item has to look its command up in the
    // registry when it is triggered.
    commands.set(Command::Form, [&ran] { ran = true; });
    window.action(Command::Form)->trigger();
    EXPECT_TRUE(ran);
}

TEST(MainWindowStartup, RunsTheOtherWindowsStepsInOrderBeforeItIsShown)
{
    MemoryClipboard clipboard;
    CommandRegistry commands;
    MainWindow window(clipboard, commands);
    std::vector<std::string> steps;
    // load runs the steps itself, in list order, before it returns. The first already finds the
    // template in the editing area while the window is still hidden.
    window.load({[&] {
                     steps.push_back("notice");
                     EXPECT_FALSE(window.isVisible());
                     EXPECT_EQ(window.area().text(), kDefaultTemplate);
                 },
                 [&] { steps.push_back("palettes"); }});
    EXPECT_EQ(steps, (std::vector<std::string>{"notice", "palettes"}));
}

} // namespace

} // namespace tagwright
