// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"
#include "core/command_registry.h"
#include "dialogs/body_dialog.h"
#include "dialogs/form_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/rule_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/toolbar_faces.h"
#include "notice/notice_dialog.h"
#include "palettes/palettes.h"
#include "platform/text_view.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_program.h"
#include "tests/support/scripted_prompts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tagwright {

namespace {

// Drives real windows through Qt's accessibility interface and simulated keys, checking names,
// focus order, default buttons, access keys and caption widths. The walk function turns a window's
// accessible objects into an AccessibleTree, taken once by the main window fixture and afresh for
// each window in the round test. Opened starts a program and brings its windows to the front, and
// the table of window cases pairs a way to open each with what is expected of it. Key presses go
// by the application's focus, so a window has to be active before they are sent.
struct Named {
    QAccessible::Role role;
    std::string name;
    bool operator==(const Named &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, in place of
// a dump of the object's bytes.
void PrintTo(const Named &named, std::ostream *out)
{
    *out << "role " << named.role << " \"" << named.name << '"';
}

// What assistive technology sees of the window: the objects that are shown, by objectName.
struct AccessibleTree {
    // Filled with emplace, so when two objects share a name the one met first, nearer the start of
    // the walk, is kept.
    std::map<std::string, Named> byObjectName;
    std::vector<std::string> unnamed; // controls a screen reader would announce without a name
};

// Goes depth first and adds to the tree it is given. An invisible node ends its branch, so its
// children are not looked at either; a window must therefore be shown before it is walked.
void walk(QAccessibleInterface *node, AccessibleTree &tree)
{
    if (!node || node->state().invisible)
        return;
    const Named named{node->role(), node->text(QAccessible::Name).toStdString()};
    // An accessible node need not have a QObject behind it. Such a node, like one whose object has
    // no name, stays out of byObjectName but can still be reported as unnamed, by its role alone.
    const std::string objectName = node->object() ? node->object()->objectName().toStdString() : "";
    static const QAccessible::Role kControls[] = {
        QAccessible::Button,   QAccessible::EditableText, QAccessible::StaticText,
        QAccessible::Graphic,  QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox, QAccessible::MenuItem,     QAccessible::PageTab,
    };
    // A label without a caption shows nothing, so there is nothing to announce.
    const bool blank = named.role == QAccessible::StaticText;
    if (std::find(std::begin(kControls), std::end(kControls), named.role) != std::end(kControls) &&
        named.name.empty() && !blank)
        tree.unnamed.push_back(objectName + " (role " + std::to_string(named.role) + ")");
    if (!objectName.empty())
        tree.byObjectName.emplace(objectName, named);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), tree);
}

class MainWindowAccessibilityTest : public ::testing::Test {
protected:
    // The window is exposed before the walk because hidden nodes are skipped. The tree is a
    // snapshot from this moment: later changes to the window do not reach it.
    MainWindowAccessibilityTest()
    {
        window.load({});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        walk(QAccessible::queryAccessibleInterface(&window), tree);
    }

    // The clipboard and the registry come before the window, which is built from references to
    // them and has to be destroyed first. Reordering these members would break that.
    MemoryClipboard clipboard;
    CommandRegistry commands;
    MainWindow window{clipboard, commands};
    AccessibleTree tree;
};

TEST_F(MainWindowAccessibilityTest, EveryControlHasAName)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // controls that lack a name.
    EXPECT_EQ(tree.unnamed, std::vector<std::string>{});

    const std::map<std::string, Named> expected = {
        {"txtinput", {QAccessible::EditableText, "Document text"}},
        {"sscmdH1", {QAccessible::Button, "H1"}},
        {"sscmdH2", {QAccessible::Button, "H2"}},
        {"sscmdH3", {QAccessible::Button, "H3"}},
        {"sscmdH4", {QAccessible::Button, "H4"}},
        {"sscmdH5", {QAccessible::Button, "H5"}},
        {"sscmdH6", {QAccessible::Button, "H6"}},
        {"imgNew", {QAccessible::Button, "New"}},
        {"imgOpen", {QAccessible::Button, "Open"}},
        {"ImgSave", {QAccessible::Button, "Save"}},
        {"imgPrint", {QAccessible::Button, "Print"}},
        {"imgCut", {QAccessible::Button, "Cut"}},
        {"imgCopy", {QAccessible::Button, "Copy"}},
        {"imgPaste", {QAccessible::Button, "Paste"}},
    };
    for (const auto &[objectName, named] : expected) {
        // Stops the test before at() would throw on a missing name.
        ASSERT_TRUE(tree.byObjectName.contains(objectName)) << objectName;
        EXPECT_EQ(tree.byObjectName.at(objectName), named) << objectName;
    }
    // A missing entry is created here with an empty name, so it fails the comparison instead of
    // throwing.
    EXPECT_EQ(tree.byObjectName["Picture1"].name, "Toolbar");
    EXPECT_EQ(tree.byObjectName["Picture2"].name, "Headings");
    // The faces held for the toolbar images are never shown, so never announced.
    EXPECT_FALSE(tree.byObjectName.contains("imgSaveDn"));
    EXPECT_FALSE(tree.byObjectName.contains("imgSaveUp"));
}

TEST_F(MainWindowAccessibilityTest, MenusAreNamedWithoutTheirAccessKeyMarks)
{
    // Starts at the menu bar itself, so its children are the top-level menus, and their order is
    // checked along with their names.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(window.menuBar());
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < bar->childCount(); ++i)
        names.push_back(bar->child(i)->text(QAccessible::Name).toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"File", "Edit", "Search", "Formatting", "Document",
                                               "Window", "View", "Help"}));
}

TEST_F(MainWindowAccessibilityTest, AToolbarImageCanBePressedByAssistiveTechnology)
{
    int saves = 0;
    // Set after the window was built, so the press has to reach a handler that was registered
    // late.
    commands.set(Command::Save, [&saves] { ++saves; });
    QAccessibleInterface *save =
        QAccessible::queryAccessibleInterface(window.findChild<QWidget *>("ImgSave"));
    ASSERT_NE(save, nullptr);
    QAccessibleActionInterface *actions = save->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Press must be the one action on offer; an extra action such as setting focus would fail
    // here.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Read straight after doAction with no events processed in between, so the command has to run
    // within the call.
    EXPECT_EQ(saves, 1);
}

TEST(AppIconTest, CarriesTheRenderedSizes)
{
    const QIcon icon = appIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Asks for sizes the icon itself holds, since a pixmap scaled from another size would hide a
    // missing one.
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    // The blue square, with the yellow slash across its middle.
    const QImage picture = icon.pixmap(QSize(32, 32)).toImage();
    EXPECT_EQ(picture.pixelColor(4, 28), QColor(0x2E, 0x5C, 0xA8));
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(0xFF, 0xD0, 0x40));
}

// The program's windows, each opened as the user meets it: the main window and its palettes
// as after start-up, the notice and the dialogs over them.
struct Opened : ScriptedProgram {
    Opened()
    {
        // The palettes are opened by a callback given to load, not by a direct call, so the order
        // of start-up is the main window's own.
        main.load({{}, [this] { palettes.showAtStartup(); }});
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    // Makes the window the active one, where the keyboard acts.
    static QWidget &activate(QWidget &window)
    {
        window.show();
        window.raise();
        window.activateWindow();
        // Activation is settled by the window system some time after the request, and until then
        // the application's focus may be elsewhere. Returning sooner would send keys to the wrong
        // widget.
        EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }))
            << window.objectName().toStdString();
        return window;
    }
    QWidget &palette(Palette which) { return activate(*palettes.window(which)); }
    // A window the Search menu opens, the main window active first as for the menu.
    QWidget &bySearchMenu(Command command, const char *name)
    {
        activate(main);
        // The triggered action has to return with its window already made as a child of the main
        // window, because the result of findChild is dereferenced at once.
        main.action(command)->trigger();
        return activate(*main.findChild<QWidget *>(QLatin1String(name)));
    }
    // Builds a dialog from the given arguments and keeps it open until the fixture ends, so
    // dialogs opened earlier stay behind the later ones.
    template<typename Window, typename... Arguments>
    QWidget &open(Arguments &&...arguments)
    {
        windows.push_back(std::make_unique<Window>(std::forward<Arguments>(arguments)...));
        return activate(*windows.back());
    }

    // Owns the dialogs. As a member of the derived struct it is destroyed before the
    // ScriptedProgram base, so the dialogs go while the main window, chooser and prompts they were
    // given still exist.
    std::vector<std::unique_ptr<QWidget>> windows;
};

// The control that holds the focus (an editable combo box hands it to its unnamed line edit).
QWidget *focusedControl()
{
    // Climbs from the focused widget to the nearest one with an objectName; gives null when
    // nothing has the focus or no ancestor is named.
    QWidget *widget = QApplication::focusWidget();
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget;
}

// The controls that the keyboard visits, from the one with the focus, once round: Tab, or
// Ctrl+Tab out of the editing area, which types Tab into the text; Shift goes backwards.
std::vector<QWidget *> focusRound(bool forward)
{
    std::vector<QWidget *> round;
    QWidget *first = focusedControl();
    // The round ends when the first control comes up again, which also leaves the focus there for
    // a second round to start from. The limit of 40, well above the longest expected round of 17,
    // ends the loop if the focus gets stuck or circles without meeting the first control.
    for (QWidget *control = first; control && round.size() < 40;) {
        round.push_back(control);
        QWidget *focus = QApplication::focusWidget();
        Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
        // Looks at the widget that really has the focus, not the named control found above it,
        // since that is where the key is sent.
        if (qobject_cast<TextView *>(focus))
            modifiers |= Qt::ControlModifier;
        // Qt reports Shift+Tab as Key_Backtab, so going backwards needs that key as well as the
        // Shift modifier.
        QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
        control = focusedControl();
        if (control == first)
            break;
    }
    return round;
}

// Gives an empty string when the widget has no accessible interface, which then differs from the
// expected name.
std::string accessibleName(QWidget *widget)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    return node ? node->text(QAccessible::Name).toStdString() : std::string();
}

using Stop = std::pair<std::string, std::string>; // objectName, accessible name

struct WindowCase {
    const char *title; // for the trace: the window, and what was done in it
    // Must leave the window active with the focus on the first stop of the round, as the tests
    // press keys right after it returns.
    std::function<QWidget &(Opened &)> open;
    std::vector<Stop> round;   // from the control that has the focus
    const char *defaultButton; // the button Enter presses; nullptr for none
    std::vector<std::pair<Qt::Key, const char *>> accessKeys; // Alt+key clicks the button
};

// Shared by three tests, each of which goes through it in this order within a single program. The
// openers capture nothing and get the program as an argument, so the table can be a constant used
// by a fresh fixture each time.
const WindowCase kWindows[] = {
    {"frmTest",
     [](Opened &program) -> QWidget & { return Opened::activate(program.main); },
     {{"txtinput", "Document text"},
      {"sscmdH1", "H1"},
      {"sscmdH2", "H2"},
      {"sscmdH3", "H3"},
      {"sscmdH4", "H4"},
      {"sscmdH5", "H5"},
      {"sscmdH6", "H6"}},
     nullptr,
     {}},
    {"frmHeadings",
     [](Opened &program) -> QWidget & { return program.palette(Palette::Headings); },
     {{"cmdBold", "B"},
      {"Command1", "i"},
      {"cmdUnderline", "u"},
      {"SScmdPre", "PRE"},
      {"SScmdBreak", "Break"},
      {"SScmdCenter", "Center"},
      {"SScmdFontSize", "Font Size"},
      {"SScmdHR", "HR"},
      {"SScmdBlink", "Blink"}},
     nullptr,
     {}},
    {"frmLink",
     [](Opened &program) -> QWidget & { return program.palette(Palette::Link); },
     {{"SScmdLink", "Link"}, {"SScmdImage", "Image"}, {"SScmdAnchor", "Anchor"}},
     nullptr,
     {}},
    {"frmFormat",
     [](Opened &program) -> QWidget & { return program.palette(Palette::Format); },
     {{"SScmdDL", "Definition List"},
      {"SScmdUL", "Unordered List"},
      {"SScmdOL", "Ordered List"},
      {"SScmdLI", "<LI>"},
      {"SScmdDT", "<DT>"}},
     nullptr,
     {}},
    {"frmAd",
     [](Opened &program) -> QWidget & { return program.open<NoticeDialog>(); },
     {{"ssOK", "OK"}},
     "ssOK",
     {{Qt::Key_O, "ssOK"}}},
    {"frmLinks",
     [](Opened &program) -> QWidget & {
         return program.open<LinkDialog>(program.main.markupTarget(), program.chooser);
     },
     {{"txtURL", "URL OR FILE"},
      {"txtAnchor", "Anchor"},
      {"cmdOK", "OK"},
      {"cmdCancel", "Cancel"},
      {"picOpen", "Find File"}},
     "cmdOK",
     {}},
    {"frmGraphicLink",
     [](Opened &program) -> QWidget & {
         return program.open<ImageDialog>(program.main.markupTarget(), program.chooser);
     },
     {{"txtURL", "Graphic File"},
      {"txtLowSRC", "Low Source"},
      {"txtALT", "Alternate Text"},
      {"txtWidth", "Width"},
      {"txtHeight", "Height"},
      {"txtHSpace", "HSpace"},
      {"txtVSpace", "VSpace"},
      {"txtBorder", "Border"},
      {"cboAlign", "Align"},
      {"cmdOK", "OK"},
      {"cmdCancel", "Cancel"},
      {"picOpen", "Find File"},
      {"PicOpen2", "Find File"}},
     "cmdOK",
     {}},
    {"frmHRInput",
     [](Opened &program) -> QWidget & {
         return program.open<RuleDialog>(program.main.markupTarget());
     },
     {{"txtWidthInput", "Width"},
      {"optPercent", "Percent"},
      {"OptPixel", "Pixels"},
      {"chkNoShade", "No Shade"},
      {"txtThickInput", "Thickness"},
      {"cboAlign", "Align"},
      {"cmdOK", "OK"},
      {"cmdCancel", "Cancel"}},
     nullptr,
     {}},
    {"frmBody",
     [](Opened &program) -> QWidget & {
         return program.open<BodyDialog>(program.main.markupTarget(), program.chooser);
     },
     {{"txtLink", "Link"},
      {"txtVlink", "V Link"},
      {"txtAlink", "A Link"},
      {"txtText", "Text"},
      {"txtBackground", "Background Graphic"},
      {"PicOpen2", "Find File"},
      {"txtBG", "Background Color"},
      {"cmdOK", "OK"},
      {"cmdCancel", "Cancel"},
      {"cmdShow", "Choose Color"}},
     "cmdOK",
     {{Qt::Key_H, "cmdShow"}, {Qt::Key_O, "cmdOK"}, {Qt::Key_C, "cmdCancel"}}},
    {"frmForm",
     [](Opened &program) -> QWidget & {
         return program.open<FormDialog>(program.main.markupTarget(), program.prompts);
     },
     {{"txtName", "Name"},
      {"txtValue", "Value"},
      {"txtMaxLength", "Max Length"},
      {"txtRows", "Rows"},
      {"txtColumn", "Columns"},
      {"ssAnyForm", "Form Template"},
      {"ssText", "Text Box"},
      {"ssTextArea", "Text Area"},
      {"ssRadio", "Radio Button"},
      {"ssCheck", "Check Box"},
      {"ssHidden", "Hidden Box"},
      {"ssReset", "Reset Button"},
      {"ssSubmit", "Submit Button"},
      {"ssListBox", "List Box"},
      {"ssPassword", "Password Box"},
      {"ssOK", "OK"},
      {"ssCancel", "Cancel"}},
     nullptr,
     {{Qt::Key_O, "ssOK"}, {Qt::Key_C, "ssCancel"}}},
    // The fields a kind does not use drop out of the round with their labels.
    {"frmForm, Hidden Box chosen with the space bar",
     [](Opened &program) -> QWidget & {
         QWidget &window = program.open<FormDialog>(program.main.markupTarget(), program.prompts);
         auto *hidden = window.findChild<QWidget *>(QStringLiteral("ssHidden"));
         // The focus is moved by hand so that Space chooses this kind. The expected round
         // therefore starts at ssHidden and wraps past ssCancel to txtName. Max Length, Rows and
         // Columns are gone from it, which leaves 14 of the 17 stops.
         hidden->setFocus();
         QTest::keyClick(hidden, Qt::Key_Space);
         return window;
     },
     {{"ssHidden", "Hidden Box"},
      {"ssReset", "Reset Button"},
      {"ssSubmit", "Submit Button"},
      {"ssListBox", "List Box"},
      {"ssPassword", "Password Box"},
      {"ssOK", "OK"},
      {"ssCancel", "Cancel"},
      {"txtName", "Name"},
      {"txtValue", "Value"},
      {"ssAnyForm", "Form Template"},
      {"ssText", "Text Box"},
      {"ssTextArea", "Text Area"},
      {"ssRadio", "Radio Button"},
      {"ssCheck", "Check Box"}},
     nullptr,
     {}},
    {"frmFind",
     [](Opened &program) -> QWidget & { return program.bySearchMenu(Command::Find, "frmFind"); },
     {{"txtFind", "Find what"},
      {"chkMatchCase", "Match case"},
      {"chkWholeWords", "Whole words"},
      {"chkRegularExpression", "Regular expression"},
      {"cmdFindNext", "Find Next"},
      {"cmdFindPrevious", "Find Previous"},
      {"cmdClose", "Close"}},
     "cmdFindNext",
     {{Qt::Key_N, "cmdFindNext"}, {Qt::Key_P, "cmdFindPrevious"}}},
    {"frmReplace",
     [](Opened &program) -> QWidget & {
         return program.bySearchMenu(Command::Replace, "frmReplace");
     },
     {{"txtFind", "Find what"},
      {"txtReplace", "Replace with"},
      {"chkMatchCase", "Match case"},
      {"chkWholeWords", "Whole words"},
      {"chkRegularExpression", "Regular expression"},
      {"cmdFindNext", "Find Next"},
      {"cmdReplace", "Replace"},
      {"cmdReplaceAll", "Replace All"},
      {"cmdClose", "Close"}},
     "cmdFindNext",
     {{Qt::Key_N, "cmdFindNext"}, {Qt::Key_R, "cmdReplace"}, {Qt::Key_A, "cmdReplaceAll"}}},
    {"frmGoToLine",
     [](Opened &program) -> QWidget & {
         return program.bySearchMenu(Command::GoToLine, "frmGoToLine");
     },
     {{"txtLine", "Line number"}, {"cmdOK", "OK"}, {"cmdCancel", "Cancel"}},
     "cmdOK",
     {}},
};

// Deriving from Opened gives each test its own started program, with main, palettes, chooser and
// prompts as members, and lets the test pass itself to the openers.
class WindowsTest : public ::testing::Test, public Opened {};

TEST_F(WindowsTest, TheKeyboardGoesRoundEveryWindowThroughNamedShownControls)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.title);
        QWidget &window = c.open(*this);
        // Taken before anything else touches the window, as it starts from the focus that opening
        // left behind.
        const std::vector<QWidget *> round = focusRound(true);
        std::vector<Stop> stops;
        for (QWidget *control : round) {
            stops.emplace_back(control->objectName().toStdString(), accessibleName(control));
            EXPECT_TRUE(control->isVisible()) << stops.back().first;
        }
        EXPECT_EQ(stops, c.round);

        // Shift goes the same round the other way.
        std::vector<QWidget *> backwards(round.rbegin(), round.rend() - 1);
        // The reversed copy leaves out the first control, which is then put back in front. A round
        // of a, b, c, d becomes d, c, b and then a, d, c, b: both directions start at the same
        // control.
        backwards.insert(backwards.begin(), round.front());
        // Relies on the forward round having brought the focus back to its first control.
        EXPECT_EQ(focusRound(false), backwards);

        AccessibleTree tree;
        walk(QAccessible::queryAccessibleInterface(&window), tree);
        EXPECT_EQ(tree.unnamed, std::vector<std::string>{});

        for (const QPushButton *button : window.findChildren<QPushButton *>()) {
            const std::string name = button->objectName().toStdString();
            // Checks both ways: the named button is the default and the others are not. Where no
            // default is expected, the null test comes first, so no string is compared with
            // nullptr, and a default button would fail.
            EXPECT_EQ(button->isDefault(), c.defaultButton && name == c.defaultButton) << name;
        }
    }
}

TEST_F(WindowsTest, NoCaptionIsCutOff)
{
    for (const WindowCase &c : kWindows) {
        SCOPED_TRACE(c.title);
        const QWidget &window = c.open(*this);
        // The search goes through nested containers too, so labels inside frames and groups are
        // measured.
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            // Each label is measured in its own font, as captions need not share one.
            const QFontMetricsF metrics(label->font());
            // Captions of several lines wrap; pictures have none.
            if (label->height() >= 2 * metrics.lineSpacing() || label->text().isEmpty())
                continue;
            // A field's label shows its access key underlined, not its '&'.
            const QString shown =
                label->buddy() ? QString(label->text()).remove(QLatin1Char('&')) : label->text();
            // Measured against the width the label was laid out with, so the result depends on the
            // fonts in use where the test runs.
            EXPECT_LE(metrics.horizontalAdvance(shown), label->width())
                << label->objectName().toStdString();
        }
        for (const QPushButton *button : window.findChildren<QPushButton *>()) {
            QString caption = button->text();
            // A button takes '&' as its access key mark without needing a buddy, so here it is
            // removed unconditionally.
            caption.remove(QLatin1Char('&'));
            EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(caption), button->width())
                << button->objectName().toStdString();
        }
    }
}

TEST_F(WindowsTest, AccessKeysClickTheirButtons)
{
    for (const WindowCase &c : kWindows) {
        // The window is opened anew for each key, because the click before may have closed it, as
        // with OK and Cancel. A case without access keys opens nothing.
        for (const auto &[key, buttonName] : c.accessKeys) {
            SCOPED_TRACE(std::string(c.title) + ", Alt+" +
                         QKeySequence(key).toString().toStdString());
            chooser.cancel(); // for Choose Color
            QWidget &window = c.open(*this);
            auto *button = window.findChild<QPushButton *>(QLatin1String(buttonName));
            ASSERT_NE(button, nullptr);
            // Attached before the key is sent, so that the click cannot be missed.
            QSignalSpy clicks(button, &QPushButton::clicked);
            // Sent to the window and not to the button, so the key has to find its button as a
            // shortcut.
            QTest::keyClick(&window, key, Qt::AltModifier);
            // The button is clicked a moment later, once it has shown itself pressed.
            EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks.count() == 1; }));
        }
    }
}

TEST_F(WindowsTest, F6GoesRoundTheMainWindowAndTheOpenPalettes)
{
    // Gives the presses a known starting point: each expectation below goes on from the window the
    // one before it reached.
    Opened::activate(main);
    // The window that is active once the key has moved the activation on.
    const auto pressF6 = [](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QWidget *before = QApplication::activeWindow();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
        EXPECT_TRUE(
            QTest::qWaitFor([before] { return QApplication::activeWindow() != before; }, 1000));
        const QWidget *active = QApplication::activeWindow();
        // No active window gives an empty string, which fails the comparison instead of
        // dereferencing null.
        return active ? active->objectName().toStdString() : std::string();
    };
    EXPECT_EQ(pressF6(), "frmHeadings");
    EXPECT_EQ(pressF6(), "frmLink");
    EXPECT_EQ(pressF6(), "frmFormat");
    EXPECT_EQ(pressF6(), "frmTest");
    EXPECT_EQ(pressF6(Qt::ShiftModifier), "frmFormat");
    // Closed while Format is active, so the next step back has to skip Link and land on Headings.
    palettes.close(Palette::Link);
    EXPECT_EQ(pressF6(Qt::ShiftModifier), "frmHeadings");
    EXPECT_EQ(pressF6(Qt::ShiftModifier), "frmTest");

    // A palette's button pressed from the keyboard works on the editing area, where the
    // keyboard then goes on.
    main.area().setText("a b c");
    // Position 2, length 1 in "a b c" selects just the b, which Bold should wrap.
    main.area().select(2, 1);
    EXPECT_EQ(pressF6(), "frmHeadings");
    // Space goes to whatever has the focus, so the test stops here unless that is the Bold button.
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), "cmdBold");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Read right after the key, so the edit has to be done within the click. The focus may follow
    // later, which is why only that is waited for.
    EXPECT_EQ(main.area().text(), "a <B>b</B> c");
    EXPECT_TRUE(QTest::qWaitFor([this] { return main.editor().hasFocus(); }));
}

} // namespace

} // namespace tagwright
