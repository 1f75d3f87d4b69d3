// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the markup commands and the buttons' tips, through the real program. Runs on
// the offscreen platform and again under Xvfb on the X11 platform
// (xvfb-run -a env QT_QPA_PLATFORM=xcb command_keys_tests), where the editing area has X11
// bindings of its own, Ctrl+U among them.
#include "app/program.h"
#include "core/fixed_commands.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "platform/command_tips.h"
#include "tests/support/scripted_program.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tagwright {

namespace {

// Keys that are no command's but are taken, which the README lists too: the Edit menu's
// Ctrl+Y, the editing area's Tab, Shift+Tab and Ctrl+Tab and the moves between windows.
constexpr const char *kOtherKeys[] = {"Ctrl+Y",         "Tab", "Shift+Tab", "Ctrl+Tab",
                                      "Ctrl+Shift+Tab", "F6",  "Shift+F6"};

// Every "&" goes, so a caption "&Paste" becomes "Paste", the form that the README's rows are
// searched for.
QString captionWithoutAccessKey(std::string_view caption)
{
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
        .remove(QLatin1Char('&'));
}

// The size is passed along because a string_view need not end in a null character.
QString portable(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Every key of the program: the menu items' shortcuts and the command keys, by their text.
std::map<QString, QString> commandKeysAndMenuShortcuts()
{
    // The keys are unique here: emplace keeps the first entry and drops a later one with the same
    // text. Two items on one key would therefore go unnoticed, which is why NoTwoKeysCollide
    // gathers its keys in a vector instead.
    std::map<QString, QString> keys; // key -> what it runs, for messages
    for (const MenuRow &row : mainMenuRows()) {
        if (!row.shortcut.empty())
            keys.emplace(portable(row.shortcut), captionWithoutAccessKey(row.caption));
        // Alternates are matched by the row's name, outside the test for a shortcut, so a row
        // without a shortcut of its own still contributes its alternate keys.
        for (const MenuAlternateKey &alternate : menuAlternateKeys()) {
            if (alternate.name == row.name)
                keys.emplace(portable(alternate.shortcut), captionWithoutAccessKey(row.caption));
        }
    }
    for (const CommandKey &key : commandKeys())
        keys.emplace(portable(key.key), portable(rowOf(key.command).name));
    return keys;
}

TEST(CommandKeys, NoTwoKeysCollide)
{
    // Holds every key with its duplicates, from four sources: the menu shortcuts, their
    // alternates, the command keys and kOtherKeys. A new source of keys has to be added here and
    // in commandKeysAndMenuShortcuts().
    std::vector<QString> all;
    for (const MenuRow &row : mainMenuRows()) {
        if (!row.shortcut.empty())
            all.push_back(portable(row.shortcut));
    }
    for (const MenuAlternateKey &alternate : menuAlternateKeys())
        all.push_back(portable(alternate.shortcut));
    for (const CommandKey &key : commandKeys()) {
        all.push_back(portable(key.key));
        // A command key may only run fixed markup. The fixture's tests rely on that, as they
        // expect the result as soon as the key is pressed, with no dialog or question between.
        EXPECT_EQ(rowOf(key.command).kind, CommandKind::FixedMarkup) << key.key;
    }
    for (const char *key : kOtherKeys)
        all.push_back(QLatin1String(key));

    // Ordered by the parsed key and not by its text, so two spellings of one key would still meet.
    std::map<QKeySequence, QString> seen;
    for (const QString &text : all) {
        const QKeySequence key(text);
        // A misspelt key would parse to something else, or to nothing.
        EXPECT_EQ(key.count(), 1) << text.toStdString();
        // The text must be the very one Qt writes for the key. The README comparison works on
        // plain strings, so "Shift+Ctrl+L" for "Ctrl+Shift+L" would fail there.
        EXPECT_EQ(key.toString(QKeySequence::PortableText), text) << text.toStdString();
        // When the key is already present, emplace changes nothing and "at" points to the earlier
        // entry, so the message names both texts.
        const auto [at, fresh] = seen.emplace(key, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " collides with " << at->second.toStdString();
    }
}

// The README's table of keys: the first cell of each row under its "Keyboard shortcuts"
// heading, without backticks, mapped to the second.
std::map<QString, QString> readmeKeys()
{
    // TAGWRIGHT_README has to expand to a string literal, since QStringLiteral accepts nothing
    // else. Text mode turns CRLF into LF, so a row ends in the same way on every checkout.
    QFile readme(QStringLiteral(TAGWRIGHT_README));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QLatin1String("### Keyboard shortcuts"));
    EXPECT_GE(section, 0);
    std::map<QString, QString> rows;
    // A row such as "| `Ctrl+B` | Bold |" gives "`Ctrl+B`" and "Bold", with the padding left out.
    // The first cell stops at the first bar, while the second runs on to the bar that ends the
    // line.
    static const QRegularExpression kRow(QStringLiteral("^\\| *([^|]+?) *\\| *(.+?) *\\|$"),
                                         QRegularExpression::MultilineOption);
    // The section ends before the next line that starts with "#", whatever the heading's level.
    // Without such a line, the length of -1 makes mid() take the rest of the file.
    const qsizetype end = text.indexOf(QLatin1String("\n#"), section + 1);
    const QString table = text.mid(section, end < 0 ? -1 : end - section);
    for (auto match = kRow.globalMatch(table); match.hasNext();) {
        const QRegularExpressionMatch row = match.next();
        const QString key = row.captured(1).remove(QLatin1Char('`'));
        // Leaves out the table's heading row and the line of dashes below it, which match the
        // pattern too.
        if (key == QLatin1String("Key") || key.startsWith(QLatin1Char('-')))
            continue;
        rows.emplace(key, row.captured(2).remove(QLatin1Char('`')));
    }
    return rows;
}

// Compares the two sets of keys in both directions, so a key added to the program fails until the
// README has it, and a README row fails once its key is gone.
TEST(CommandKeys, TheReadmeListsEveryKey)
{
    const std::map<QString, QString> readme = readmeKeys();
    std::map<QString, QString> expected = commandKeysAndMenuShortcuts();
    // Only the key counts in the two loops below, so these entries need no text.
    for (const char *key : kOtherKeys)
        expected.emplace(QLatin1String(key), QString());
    for (const auto &[key, runs] : expected)
        EXPECT_TRUE(readme.contains(key)) << "missing: " << key.toStdString();
    for (const auto &[key, says] : readme)
        EXPECT_TRUE(expected.contains(key)) << "not a key of the program: " << key.toStdString();

    // What a markup key's row says is its buttons' tip, and a menu key's row names its item.
    for (const CommandKey &key : commandKeys()) {
        const QString tip = commandTip(key.command);
        // Cuts the key off the tip: "Bold: <B>…</B> (Ctrl+B)" leaves "Bold: <B>…</B>". Searching
        // from the end keeps an earlier parenthesis in the tip intact.
        const QString markup = tip.left(tip.lastIndexOf(QLatin1String(" (")));
        EXPECT_EQ(readme.find(portable(key.key))->second, markup) << key.key;
    }
    for (const MenuRow &row : mainMenuRows()) {
        if (row.shortcut.empty())
            continue;
        // The row has only to contain the caption, so the README may say more about a menu item. A
        // markup key's row must equal its tip exactly.
        EXPECT_TRUE(readme.find(portable(row.shortcut))
                        ->second.contains(captionWithoutAccessKey(row.caption)))
            << row.shortcut;
    }
}

// Googletest builds a new fixture for each test, so each one starts with its own program, windows
// and scripted clipboard.
class CommandKeysTest : public ::testing::Test, public ScriptedProgram {
protected:
    CommandKeysTest()
    {
        window.load({});
        window.show();
        activate(window);
    }

    // Activation is only a request that the window system answers later, so this waits until Qt
    // reports the window as active. A key pressed earlier could go to the window active before.
    // The ASSERT ends this function alone: the failure is recorded and the caller goes on.
    static void activate(QWidget &active)
    {
        active.raise();
        active.activateWindow();
        // A palette counts as active already while the main window is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &active; }));
    }

    // Presses the key where the keyboard is.
    static void press(QKeyCombination key)
    {
        // An active window may have no widget with the focus. The key then goes to the window
        // itself, where shortcuts are still looked up.
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            focus = QApplication::activeWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }

    // Bound to the base class's member, which is built before this class's members and constructor
    // body.
    MainWindow &window = main;
};

// One row: the text, the selection made in it, the key, and what the area and the clipboard must
// hold afterwards. CR and LF count as one position each, so "a\r\nb" has length 4.
struct KeyCase {
    QKeyCombination key;
    const char *text;
    std::size_t start;
    std::size_t length;
    const char *result;
    const char *clipboard;
    std::size_t caret; // the selection is empty after each command
};

// The caret ends behind all that was inserted or enclosed. In "a <B>word</B> here" that is 2 + 3 +
// 4 + 4 = 13. With nothing selected it stands behind the closing tag, as in "one<U></U>" at 10,
// and not between the tags.
const KeyCase kCases[] = {
    {Qt::CTRL | Qt::Key_B, "a word here", 2, 4, "a <B>word</B> here", "word", 13},
    {Qt::CTRL | Qt::Key_I, "a word here", 2, 4, "a <I>word</I> here", "word", 13},
    // The editing area's own X11 binding deletes the line on Ctrl+U.
    {Qt::CTRL | Qt::Key_U, "a word here", 2, 4, "a <U>word</U> here", "word", 13},
    {Qt::CTRL | Qt::Key_U, "one\r\ntwo", 3, 0, "one<U></U>\r\ntwo", "", 10},
    {Qt::CTRL | Qt::Key_1, "title", 0, 5, "<H1>title</H1>", "title", 14},
    {Qt::CTRL | Qt::Key_2, "title", 0, 5, "<H2>title</H2>", "title", 14},
    {Qt::CTRL | Qt::Key_3, "title", 0, 5, "<H3>title</H3>", "title", 14},
    {Qt::CTRL | Qt::Key_4, "title", 0, 5, "<H4>title</H4>", "title", 14},
    {Qt::CTRL | Qt::Key_5, "title", 0, 5, "<H5>title</H5>", "title", 14},
    {Qt::CTRL | Qt::Key_6, "a\r\nb", 0, 4, "<H6>a\r\nb</H6>", "a\r\nb", 13},
    // Only the prefix: no line break goes in, unlike Return.
    {Qt::CTRL | Qt::Key_Return, "line", 4, 0, "line<BR>", "", 8},
    {Qt::CTRL | Qt::Key_Return, "a <b> c", 2, 3, "a <BR><b> c", "<b>", 9},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_L, "item", 0, 4, "<LI>item", "item", 8},
};

TEST_F(CommandKeysTest, EachKeyRunsItsCommandInOneUndoStep)
{
    for (const KeyCase &c : kCases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() + " on " + c.text);
        window.area().setText(c.text);
        window.area().select(c.start, c.length);
        // A known content shows that the command writes the clipboard even with an empty
        // selection: those rows expect "" and not "before".
        clipboard.setText("before");
        press(c.key);
        EXPECT_EQ(window.area().text(), c.result);
        EXPECT_EQ(clipboard.text(), c.clipboard);
        EXPECT_EQ(window.area().selectionStart(), c.caret);
        EXPECT_EQ(window.area().selectionLength(), 0U);
        // A single undo must restore the whole text. If the opening and closing tags were separate
        // steps, one of them would remain.
        window.action(Command::Undo)->trigger();
        EXPECT_EQ(window.area().text(), c.text);
    }
}

TEST_F(CommandKeysTest, KeysWorkWhileAPaletteIsActive)
{
    palettes.showAtStartup();
    for (const Palette palette : {Palette::Headings, Palette::Link, Palette::Format}) {
        SCOPED_TRACE(static_cast<int>(palette));
        window.area().setText("a word");
        window.area().select(2, 4);
        // Moves the keyboard away from the editing area, so the keys below have to reach the main
        // window's text from the palette.
        activate(*palettes.window(palette));
        press(Qt::CTRL | Qt::Key_U);
        EXPECT_EQ(window.area().text(), "a <U>word</U>");
        EXPECT_EQ(clipboard.text(), "word");
        press(Qt::CTRL | Qt::Key_3);
        // Ctrl+U left the caret at 13, the end of the text, with nothing selected. The heading's
        // empty pair therefore goes in there, and the clipboard becomes empty.
        EXPECT_EQ(window.area().text(), "a <U>word</U><H3></H3>");
        EXPECT_EQ(clipboard.text(), "");
        // The keyboard stays on the palette.
        EXPECT_EQ(QApplication::activeWindow(), palettes.window(palette));
        activate(window);
    }
}

TEST_F(CommandKeysTest, AKeyAndItsButtonDoTheSame)
{
    palettes.showAtStartup();
    for (const CommandKey &key : commandKeys()) {
        SCOPED_TRACE(key.key);
        // Sets up the same text and selection for both ways, so that only the trigger differs.
        // Five positions from 1 cover " <y>" and the CR, so the selection asked for ends between
        // CR and LF.
        auto pressedBy = [&](const std::function<void()> &start) {
            window.area().setText("x <y>\r\nz");
            window.area().select(1, 5);
            start();
            return std::pair(window.area().text(), clipboard.text());
        };
        const auto byKey = pressedBy([&] {
            const QKeySequence sequence(portable(key.key));
            // The first combination is the whole key, as NoTwoKeysCollide requires each key to
            // have exactly one.
            press(sequence[0]);
        });
        QPushButton *button = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QPushButton *candidate : top->findChildren<QPushButton *>()) {
                // The button is found by its tip, which ties it to the command without a table of
                // object names. This needs each command's tip to be unique among the buttons.
                if (candidate->accessibleDescription() == commandTip(key.command))
                    button = candidate;
            }
        }
        ASSERT_NE(button, nullptr);
        const auto byButton = pressedBy([&] { QTest::mouseClick(button, Qt::LeftButton); });
        EXPECT_EQ(byKey, byButton);
        // The next key must start from the main window, whatever the click did to the activation.
        activate(window);
    }
}

struct TipCase {
    const char *control;
    const char *tip;
};

// The key in parentheses appears only for a command that has one, and a command that asks for
// something says so instead. Control names are compared with their case, which varies among them.
const TipCase kTips[] = {
    {"sscmdH1", "Heading 1: <H1>…</H1> (Ctrl+1)"},
    {"sscmdH6", "Heading 6: <H6>…</H6> (Ctrl+6)"},
    {"cmdBold", "Bold: <B>…</B> (Ctrl+B)"},
    {"cmdUnderline", "Underline: <U>…</U> (Ctrl+U)"},
    {"SScmdPre", "Preformatted: <PRE>…</PRE>"},
    {"SScmdBreak", "Line break: <BR> (Ctrl+Return)"},
    {"SScmdCenter", "Center: <CENTER>…</CENTER>"},
    {"SScmdFontSize", "Font Size: <FONT SIZE=\"size\">…</FONT>, asking for the size"},
    {"SScmdAnchor", "Anchor: <A NAME= \"name\">…</A>, asking for the name"},
    {"SScmdLink", "Link: <A HREF=\"address\">…</A>, asking for the address in a dialog"},
    {"SScmdImage",
     "Image: <IMG  SRC=\"picture\"> in place of the selection, asking for the picture in a dialog"},
    {"SScmdHR", "Horizontal rule: <HR>, asking for its width, size and alignment in a dialog"},
    {"SScmdLI", "List item: <LI> (Ctrl+Shift+L)"},
    {"SScmdDT", "Definition term: <DT>"},
    {"SScmdOL", "Ordered list: <OL>\n<LI>…\n</OL>"},
    {"SScmdDL", "Definition list: <DL>\n<DT>…\n</DL>"},
    {"ImgSave", "Save (Ctrl+S)"},
    {"imgPrint", "Print"},
    {"imgPaste", "Paste (Ctrl+V)"},
};

TEST_F(CommandKeysTest, ButtonsTellWhatTheyInsert)
{
    palettes.showAtStartup();
    std::map<QString, QWidget *> controls;
    for (QWidget *top : {static_cast<QWidget *>(&window),
                         static_cast<QWidget *>(palettes.window(Palette::Headings)),
                         static_cast<QWidget *>(palettes.window(Palette::Link)),
                         static_cast<QWidget *>(palettes.window(Palette::Format))}) {
        for (QPushButton *button : top->findChildren<QPushButton *>())
            controls.emplace(button->objectName(), button);
        // Toolbar images are labels, picked by the start of their names in either case, as in
        // "ImgSave" and "imgPrint". Other labels have no tip to check and stay out.
        for (QLabel *image : top->findChildren<QLabel *>(QRegularExpression("^[iI]mg")))
            controls.emplace(image->objectName(), image);
    }
    for (const TipCase &c : kTips) {
        // Has to stop the test: operator[] below would add a null pointer for an unknown name, and
        // the call through it would crash.
        ASSERT_TRUE(controls.contains(QLatin1String(c.control))) << c.control;
        EXPECT_EQ(controls[QLatin1String(c.control)]->accessibleDescription(),
                  QString::fromUtf8(c.tip))
            << c.control;
    }
    // Every button and toolbar image shows its description, with its tags, as its tooltip.
    for (const auto &[name, control] : controls) {
        // isHidden() is true only for a widget hidden itself, not for one whose parent is not
        // shown, so controls in a closed window would still be checked.
        if (control->isHidden())
            continue; // a toolbar face
        EXPECT_FALSE(control->accessibleDescription().isEmpty()) << name.toStdString();
        // A tooltip that looks like rich text is rendered as such, so "<B>" would vanish into
        // formatting. The conversion escapes the tags, and WhiteSpacePre keeps line breaks such as
        // those in the list tips.
        EXPECT_EQ(control->toolTip(),
                  Qt::convertFromPlainText(control->accessibleDescription(), Qt::WhiteSpacePre))
            << name.toStdString();
    }
}

} // namespace

} // namespace tagwright
