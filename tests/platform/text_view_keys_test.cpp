// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the text view, as the platform binds them: each row starts from a text and a
// selection, presses keys and checks the bytes, the anchor and the caret. Also runs on the
// X11 platform (xvfb-run -a env QT_QPA_PLATFORM=xcb text_view_keys_tests), where Ctrl+K and
// Ctrl+U are bound.

#include "core/text_encoding.h"
#include "platform/text_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

namespace tagwright {
namespace {

using namespace std::string_literals;

// One key press: a standard key as this platform binds it, a plain key, or text typed.
struct Step {
    // A step is exactly one of three kinds, and press() finds out which by looking at typed first,
    // then standard, then plain. UnknownKey here means that the step is not a standard key.
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination plain{};
    QString typed;
};

Step standardKey(QKeySequence::StandardKey standard)
{
    return {standard, {}, {}};
}
Step plainKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {QKeySequence::UnknownKey, QKeyCombination(modifiers, key), {}};
}
// Takes UTF-8 bytes, so a row can spell a character as it stands in the buffer. The text must not
// be empty, since press() tells a typing step by its having text.
Step typed(const char *utf8)
{
    return {QKeySequence::UnknownKey, {}, QString::fromUtf8(utf8)};
}

// The raw bytes of the whole document, with nothing decoded and no break normalised, so a CR LF
// that turned into an LF shows up as a difference.
std::string bytesOf(const TextView &view)
{
    return view.document().buffer().bytes(0, view.document().buffer().size());
}

class TextViewKeys : public ::testing::Test {
protected:
    // Keys go to a view that is shown, active and focused, so the constructor does all of this
    // before a test body runs. The fixed size decides how many rows are visible, which is the
    // distance the page keys travel.
    TextViewKeys()
    {
        view.resize(500, 300);
        view.show();
        view.activateWindow();
        view.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Puts in a new buffer each time, so a case starts without the edits and undo steps of the one
    // before it. Both positions are byte offsets, and the anchor may lie after the caret.
    void load(const std::string &text, std::size_t anchor, std::size_t caret)
    {
        view.setBuffer(std::make_unique<TextBuffer>(text), TextEncoding::Utf8);
        view.select(anchor, caret);
    }
    // False when the platform binds no key to the standard key.
    bool press(const Step &step)
    {
        if (!step.typed.isEmpty()) {
            // QTest spells out only ASCII; other characters come as an input method's keys.
            for (const QChar c : step.typed) {
                // An ASCII character carries the code of its upper-case key, as Qt names letter
                // keys: "x" goes out as Qt::Key_X with the text "x". A character such as "é" goes
                // out with key code 0, so its text alone says what was typed. The loop sends one
                // event for each UTF-16 unit, so a character outside the BMP would arrive as two
                // halves; the steps here type none.
                QKeyEvent key(QEvent::KeyPress, c.unicode() < 0x80 ? c.toUpper().unicode() : 0,
                              Qt::NoModifier, QString(c));
                QApplication::sendEvent(&view, &key);
            }
            return true;
        }
        QKeyCombination combination = step.plain;
        if (step.standard != QKeySequence::UnknownKey) {
            const QList<QKeySequence> bindings = QKeySequence::keyBindings(step.standard);
            // Returns before any key is sent, so an unbound step leaves the view as it was.
            if (bindings.isEmpty())
                return false;
            // Only the first key of the platform's first binding is pressed; other bindings for
            // the same action are not tried.
            combination = bindings.front()[0];
        }
        QTest::keyClick(&view, combination.key(), combination.keyboardModifiers());
        return true;
    }
    TextView view;
};

// One row of the table. The offsets count bytes, not characters, so a caret after "é" stands at 2.
// The anchor is expected separately from the caret because it tells which way a selection runs:
// selecting from 4 to the document start gives anchor 4 and caret 0.
struct KeyCase {
    const char *name;
    std::string text;
    std::size_t anchor, caret;
    std::vector<Step> steps;
    std::string expected;
    std::size_t expectedAnchor, expectedCaret;
};

// The first row, traced: over "A\r\nBB\nCC\r\n" the keys take the caret to 0, then 3, then select
// to 6 and 7. Deleting to the line end removes the selection and the rest of the caret's line,
// bytes 3 to 8, and leaves "A\r\n\r\n" with the caret at 3. In the row that goes down twice, the
// lines start at 0, 7 and 10: column 5 is cut to the end of the short line, at 9, yet comes back
// on the third line at 15.
TEST_F(TextViewKeys, MovesAndDeletionsKeepEveryOtherByte)
{
    // Deleting to the end must take all 40,012 bytes in one key press and stop at the break, which
    // then stands at offset 0.
    const std::string longLine(40'012, 'x');
    // clang-format off
    const KeyCase cases[] = {
        {"delete to the line end from a selection over mixed breaks",
         "A\r\nBB\nCC\r\n", 5, 5,
         {standardKey(QKeySequence::MoveToStartOfDocument), standardKey(QKeySequence::MoveToNextLine),
          standardKey(QKeySequence::SelectNextLine), standardKey(QKeySequence::SelectNextChar),
          standardKey(QKeySequence::DeleteEndOfLine)},
         "A\r\n\r\n", 3, 3},
        {"delete to the line end takes a whole CR LF at the line end", "ab\r\ncd", 2, 2,
         {standardKey(QKeySequence::DeleteEndOfLine)}, "abcd", 2, 2},
        {"delete to the line end keeps the break", "ab\r\ncd", 1, 1,
         {standardKey(QKeySequence::DeleteEndOfLine)}, "a\r\ncd", 1, 1},
        {"delete to the line end at the end does nothing", "ab", 2, 2,
         {standardKey(QKeySequence::DeleteEndOfLine)}, "ab", 2, 2},
        {"delete to the end of a 40,012-byte line", longLine + "\r\nnext", 0, 0,
         {standardKey(QKeySequence::DeleteEndOfLine)}, "\r\nnext", 0, 0},
        {"delete to the line start", "ab\ncd", 4, 4, {standardKey(QKeySequence::DeleteCompleteLine)},
         "ab\nd", 3, 3},
        {"backspace at a line start takes the whole CR LF", "ab\r\ncd", 4, 4,
         {plainKey(Qt::Key_Backspace)}, "abcd", 2, 2},
        {"delete at a line end takes the whole CR LF", "ab\r\ncd", 2, 2,
         {standardKey(QKeySequence::Delete)}, "abcd", 2, 2},
        {"backspace takes a whole UTF-8 character", "a\xC3\xA9", 3, 3,
         {plainKey(Qt::Key_Backspace)}, "a", 1, 1},
        {"delete takes a character outside the BMP", "\xF0\x9F\x98\x80x", 0, 0,
         {standardKey(QKeySequence::Delete)}, "x", 0, 0},
        {"right steps over a whole character", "\xC3\xA9x", 0, 0,
         {standardKey(QKeySequence::MoveToNextChar)}, "\xC3\xA9x", 2, 2},
        {"right and left step over a CR LF as one", "a\r\nb", 1, 1,
         {standardKey(QKeySequence::MoveToNextChar)}, "a\r\nb", 3, 3},
        {"left from a line start", "a\r\nb", 3, 3, {standardKey(QKeySequence::MoveToPreviousChar)},
         "a\r\nb", 1, 1},
        {"left without shift leaves a selection at its start", "abcd", 1, 3,
         {standardKey(QKeySequence::MoveToPreviousChar)}, "abcd", 1, 1},
        {"shift+left shrinks it", "abcd", 1, 3, {standardKey(QKeySequence::SelectPreviousChar)}, "abcd",
         1, 2},
        {"next word", "one two\r\nthree", 0, 0, {standardKey(QKeySequence::MoveToNextWord)},
         "one two\r\nthree", 4, 4},
        {"next word to the line end, then over the break", "one two\r\nthree", 4, 4,
         {standardKey(QKeySequence::MoveToNextWord), standardKey(QKeySequence::MoveToNextWord)},
         "one two\r\nthree", 9, 9},
        {"previous word over a break", "one\r\ntwo", 5, 5,
         {standardKey(QKeySequence::MoveToPreviousWord)}, "one\r\ntwo", 3, 3},
        {"delete to the start of a word", "one two", 7, 7,
         {standardKey(QKeySequence::DeleteStartOfWord)}, "one ", 4, 4},
        {"delete to the end of a word", "one two", 0, 0, {standardKey(QKeySequence::DeleteEndOfWord)},
         "two", 0, 0},
        {"down and down again keep the column", "abcdef\nab\nabcdef", 5, 5,
         {standardKey(QKeySequence::MoveToNextLine), standardKey(QKeySequence::MoveToNextLine)},
         "abcdef\nab\nabcdef", 15, 15},
        {"up from the first line stays", "abc\ndef", 1, 1, {standardKey(QKeySequence::MoveToPreviousLine)},
         "abc\ndef", 1, 1},
        {"line start and end", "abc\ndef", 5, 5,
         {standardKey(QKeySequence::MoveToStartOfLine), standardKey(QKeySequence::SelectEndOfLine)}, "abc\ndef",
         4, 7},
        {"select to the document end", "ab\ncd", 1, 1, {standardKey(QKeySequence::SelectEndOfDocument)},
         "ab\ncd", 1, 5},
        {"select to the document start", "ab\ncd", 4, 4,
         {standardKey(QKeySequence::SelectStartOfDocument)}, "ab\ncd", 4, 0},
        {"typing and Enter put in the text's first break", "ab\ncd", 1, 1,
         {typed("X"), plainKey(Qt::Key_Return)}, "aX\nb\ncd", 3, 3},
        {"Enter in a CR LF text", "ab\r\ncd\n", 1, 1, {plainKey(Qt::Key_Return)},
         "a\r\nb\r\ncd\n", 3, 3},
        {"Enter in a CR text", "ab\rcd", 1, 1, {plainKey(Qt::Key_Return)}, "a\rb\rcd", 2, 2},
        {"Shift+Enter too", "ab", 1, 1, {plainKey(Qt::Key_Enter, Qt::ShiftModifier)}, "a\r\nb", 3,
         3},
        {"Tab types a tab", "", 0, 0, {plainKey(Qt::Key_Tab)}, "\t", 1, 1},
        {"overwrite types over the line, never its break", "abc\r\n", 1, 1,
         {plainKey(Qt::Key_Insert), typed("XYZ")}, "aXYZ\r\n", 4, 4},
        {"typing over whole lines keeps the break in front", "x\nab\r\nyz", 2, 7, {typed("q")},
         "x\nqz", 3, 3},
        {"backspace over a selection", "x\nab\r\nyz", 2, 7, {plainKey(Qt::Key_Backspace)},
         "x\nz", 2, 2},
        {"a word typed is one undo step", "ab", 2, 2, {typed("cd"), standardKey(QKeySequence::Undo)},
         "ab", 2, 2},
        {"Ctrl+Y redoes", "ab", 2, 2,
         {typed("cd"), standardKey(QKeySequence::Undo), plainKey(Qt::Key_Y, Qt::ControlModifier)}, "abcd", 4,
         4},
        {"left goes forward in text that reads right to left", "\xD7\x90\xD7\x91", 0, 0,
         {standardKey(QKeySequence::MoveToPreviousChar)}, "\xD7\x90\xD7\x91", 2, 2},
        {"undo brings back a deleted CR LF", "ab\r\ncd", 4, 4,
         {plainKey(Qt::Key_Backspace), standardKey(QKeySequence::Undo)}, "ab\r\ncd", 4, 4},
    };
    // clang-format on
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text, c.anchor, c.caret);
        // Once one step proves unbound, the && keeps the later ones from being pressed. The case
        // is then dropped half done, which does no harm because the next load() replaces the text
        // and the selection.
        bool bound = true;
        for (const Step &step : c.steps)
            bound = bound && press(step);
        if (!bound) {
            // Platforms bind different sets of standard keys, so an unbound one is reported and
            // passed over, not counted as a failure.
            std::cout << "(not bound here) \"" << c.name << "\" on "
                      << QGuiApplication::platformName().toStdString() << "\n";
            continue;
        }
        // Compared inside EXPECT_TRUE, so that a failure prints at most the first 80 bytes and not
        // the whole of a 40,012-byte line.
        EXPECT_TRUE(bytesOf(view) == c.expected)
            << ::testing::PrintToString(bytesOf(view).substr(0, 80));
        EXPECT_EQ(view.anchor(), c.expectedAnchor);
        EXPECT_EQ(view.caret(), c.expectedCaret);
    }
}

TEST_F(TextViewKeys, PageDownMovesTheCaretAndTheViewByAScreen)
{
    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    load(text, 0, 0);
    const int rows = view.visibleRows();
    // With only a few rows a page would be hardly more than a step down, and the numbers below
    // would prove little.
    ASSERT_GT(rows, 3);
    press(standardKey(QKeySequence::MoveToNextPage));
    const std::size_t line = view.document().buffer().lineOf(view.caret());
    EXPECT_EQ(line, static_cast<std::size_t>(rows - 1));
    EXPECT_EQ(view.topPlace().line, static_cast<std::size_t>(rows - 1));
    EXPECT_FALSE(view.cursorRect().isEmpty());
    press(standardKey(QKeySequence::MoveToPreviousPage));
    EXPECT_EQ(view.caret(), 0u);
    EXPECT_EQ(view.topPlace().line, 0u);
    press(standardKey(QKeySequence::MoveToEndOfDocument));
    EXPECT_EQ(view.caret(), text.size());
    EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect().center()));
}

TEST_F(TextViewKeys, TheWindowsClipboardShortcutsComeFirst)
{
    // The view claims its editing keys before any shortcut, but leaves cut, copy and paste
    // to the window's menu when it has them.
    for (const auto standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                QKeySequence::Undo, QKeySequence::MoveToNextChar}) {
        // The first binding is taken without the check for an empty list that press() makes, so a
        // key added to this list must be bound on each platform the test runs on.
        const QKeyCombination key = QKeySequence::keyBindings(standard).front()[0];
        // Qt sends ShortcutOverride before it looks for a shortcut. A widget that accepts it gets
        // the key as an ordinary key press, and one that ignores it lets the shortcut run. Sending
        // the event by itself shows the view's choice without any shortcut being set up.
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(&view, &override);
        const bool clipboard = standard == QKeySequence::Copy || standard == QKeySequence::Cut ||
                               standard == QKeySequence::Paste;
        EXPECT_EQ(override.isAccepted(), !clipboard) << standard;
    }
    // A letter is the view's to type, but with Alt it is a menu's mnemonic.
    for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier}) {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_W, modifiers, QStringLiteral("w"));
        QApplication::sendEvent(&view, &override);
        EXPECT_EQ(override.isAccepted(), modifiers != Qt::AltModifier) << modifiers;
    }
}

// A key the window has a shortcut for runs the shortcut, even where the view binds the key
// itself (Ctrl+U deletes the line on X11, Ctrl+Z undoes, Ctrl+1 types a 1 where the platform
// gives the key its text).
TEST(WindowShortcuts, WinOverTheEditingWidgetsOwnKeys)
{
    // The editor is a child of a window here, not the fixture's lone view, because the shortcuts
    // belong to the window. The window also owns the editor and deletes it.
    QWidget window;
    auto *editor = new TextView(&window);
    auto text = [&] { return bytesOf(*editor); };
    // The caret goes to the end of "ab", so a key that deletes back to the line start or types a
    // character would visibly change the text.
    auto reset = [&] {
        editor->setBuffer(std::make_unique<TextBuffer>("ab"), TextEncoding::Utf8);
        editor->select(2, 2);
    };
    editor->resize(300, 200);
    window.show();
    window.activateWindow();
    editor->setFocus();
    // A window's shortcuts fire only while it is active, so keys pressed earlier could miss them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const QKeyCombination key :
         {Qt::CTRL | Qt::Key_U, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_1,
          Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::SHIFT | Qt::Key_L}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        reset();
        // The action lives for one turn of the loop. Its destruction takes it off the window, so
        // no shortcut from an earlier key is left when the next one is tried.
        QAction shortcut(&window);
        shortcut.setShortcut(QKeySequence(key));
        window.addAction(&shortcut);
        int triggered = 0;
        QObject::connect(&shortcut, &QAction::triggered, [&triggered] { ++triggered; });
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        // Both checks are needed: the shortcut must run exactly once, and the editor must not act
        // on the same key as well.
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(text(), "ab");
        // Disabled, the shortcut leaves the key to the widget again.
        shortcut.setEnabled(false);
        // Only the count is checked this time, since what the key now does to the text depends on
        // the platform's bindings.
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        EXPECT_EQ(triggered, 1);
    }
}

// Keys pressed at random over awkward text: every character stays whole, the caret never
// stands inside one or inside a CR LF, and undoing everything gives back the very bytes.
TEST_F(TextViewKeys, RandomKeysKeepCharactersWholeAndUndoAllTheWayBack)
{
    std::string lines;
    for (int copy = 0; copy < 20; ++copy)
        lines += "<P>caf\xC3\xA9 </P>\r\n\xF0\x9F\x98\x80 one\ntwo\rthree\r\n\r\n\xE2\x80\xA8x ";
    // And a line laid out in several pieces, with characters of every length at the cuts.
    std::string line = "a\r\n";
    // The repeated unit is 12 bytes long and holds characters of one, two, three and four bytes.
    // The short lines before and after let the keys enter and leave the long line at both ends.
    while (line.size() < 3 * kLayoutPiece + 100)
        line += "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ";
    line += "\nz";
    const Step steps[] = {
        standardKey(QKeySequence::MoveToNextChar),
        standardKey(QKeySequence::MoveToPreviousChar),
        standardKey(QKeySequence::MoveToNextWord),
        standardKey(QKeySequence::MoveToPreviousWord),
        standardKey(QKeySequence::MoveToNextLine),
        standardKey(QKeySequence::MoveToPreviousLine),
        standardKey(QKeySequence::SelectNextChar),
        standardKey(QKeySequence::SelectPreviousWord),
        standardKey(QKeySequence::SelectNextLine),
        standardKey(QKeySequence::MoveToStartOfLine),
        standardKey(QKeySequence::MoveToEndOfLine),
        standardKey(QKeySequence::MoveToNextPage),
        standardKey(QKeySequence::MoveToPreviousPage),
        plainKey(Qt::Key_Backspace),
        standardKey(QKeySequence::Delete),
        standardKey(QKeySequence::DeleteEndOfWord),
        standardKey(QKeySequence::DeleteStartOfWord),
        standardKey(QKeySequence::DeleteEndOfLine),
        standardKey(QKeySequence::DeleteCompleteLine),
        typed("\xC3\xA9"),
        typed("x"),
        plainKey(Qt::Key_Return),
        plainKey(Qt::Key_Tab),
        standardKey(QKeySequence::Undo),
        standardKey(QKeySequence::Redo),
        plainKey(Qt::Key_Insert),
    };
    // Lone halves of a CR LF are among these on purpose: a "\r" put in front of an existing "\n"
    // joins it into one break, which changes where the caret may stand.
    const std::string_view snippets[] = {"\r", "\n", "\r\n", "x\ry", "\xC3\xA9\n", ""};
    for (const std::string &text : {lines, line}) {
        load(text, 0, 0);
        // The seed is fixed and set anew for each text, so the key and step that a failure names
        // come round again on the next run.
        std::mt19937 random(13);
        for (int key = 0; key < 2000; ++key) {
            // Now and then a command's text instead, with breaks that join those around it,
            // a click somewhere, or an input method's composition.
            const std::size_t which = random() % (std::size(steps) + std::size(snippets) + 2);
            // With 26 steps and 6 snippets, which runs from 0 to 33: 0 to 25 press a key, 26 to 31
            // insert snippet 0 to 5, 32 clicks and 33 composes. Below 26 this unsigned subtraction
            // wraps to a huge number, which is harmless because the first branch is taken before
            // snippet is read.
            const std::size_t snippet = which - std::size(steps);
            if (which < std::size(steps)) {
                // The result is ignored: a key this platform does not bind just counts as a turn
                // in which nothing happens.
                press(steps[which]);
            } else if (snippet < std::size(snippets)) {
                view.replaceSelection(snippets[snippet]);
            } else if (snippet == std::size(snippets)) {
                const QRect area = view.viewport()->rect();
                // The point may fall past the end of a line or in the middle of a character's
                // cell; the checks below require the caret to settle on a whole character even so.
                QTest::mouseClick(
                    view.viewport(), Qt::LeftButton, {},
                    QPoint(int(random() % area.width()), int(random() % area.height())));
            } else {
                // The composition shows one character and the commit brings another, so text left
                // over from composing would be seen as a difference between the layout and the
                // buffer below.
                QInputMethodEvent composing(QStringLiteral("e"), {});
                QApplication::sendEvent(&view, &composing);
                QInputMethodEvent committed;
                committed.setCommitString(QString::fromUtf8("\xC3\xA9"));
                QApplication::sendEvent(&view, &committed);
            }
            // Everything is checked after each key and not once at the end, so a failure names the
            // very key that caused it and no later edit can hide it.
            const std::string bytes = bytesOf(view);
            // The starting text is valid UTF-8 and only whole characters are put in, so invalid
            // bytes mean that an edit cut a character apart.
            ASSERT_TRUE(isValidUtf8(bytes)) << "after key " << key << ", step " << which;
            // What the view laid out around the caret is the text there now.
            const TextBuffer &buffer = view.document().buffer();
            const std::size_t caretLine = buffer.lineOf(view.caret());
            // The comparison expects the surrounding text to be the caret's whole line, so lines
            // too long for one layout piece are left out of it.
            if (buffer.lineLength(caretLine) <= kLayoutPiece) {
                QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition);
                QApplication::sendEvent(&view, &query);
                const QString shown = query.value(Qt::ImSurroundingText).toString();
                const int caret = query.value(Qt::ImCursorPosition).toInt();
                const std::size_t start = buffer.lineStart(caretLine);
                ASSERT_EQ(shown, decodeBytes(buffer.line(caretLine), TextEncoding::Utf8))
                    << "after key " << key << ", step " << which;
                // The input method counts the cursor in UTF-16 units and the buffer counts bytes,
                // so the numbers cannot be compared directly. After "é" the cursor is 1 and the
                // byte offset 2; comparing the text to the left of each shows that they mean the
                // same place.
                ASSERT_EQ(shown.left(caret), decodeBytes(buffer.bytes(start, view.caret() - start),
                                                         TextEncoding::Utf8));
            }
            for (const std::size_t at : {view.caret(), view.anchor()}) {
                ASSERT_LE(at, bytes.size());
                // A byte of the form 10xxxxxx continues a UTF-8 character. In "é", C3 A9, an
                // offset at C3 passes and one at A9 fails. At the very end there is no byte to
                // look at, hence the range test first.
                ASSERT_FALSE(at < bytes.size() &&
                             (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80);
                ASSERT_FALSE(at > 0 && at < bytes.size() && bytes[at - 1] == '\r' &&
                             bytes[at] == '\n');
            }
        }
        // The random keys include undo, so the run may stop with steps still to redo. Redoing them
        // first makes last the far end of the history, which the final redo loop can then be held
        // to.
        while (view.document().buffer().canRedo())
            view.redo();
        const std::string last = bytesOf(view);
        while (view.document().buffer().canUndo())
            view.undo();
        EXPECT_TRUE(bytesOf(view) == text);
        while (view.document().buffer().canRedo())
            view.redo();
        EXPECT_TRUE(bytesOf(view) == last);
    }
}

// The third press takes the CR LF as one character, so the selection is the 4 bytes "ab\r\n" with
// the break unchanged. The middle click is at offset 6, the end of the text: the paste goes in
// where the click is and leaves the selected text in place.
TEST_F(TextViewKeys, SelectingOffersThePrimarySelectionAndTheMiddleButtonPastesIt)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "no primary selection on " << QGuiApplication::platformName().toStdString();
    load("ab\r\ncd", 0, 0);
    press(standardKey(QKeySequence::SelectNextChar));
    press(standardKey(QKeySequence::SelectNextChar));
    press(standardKey(QKeySequence::SelectNextChar));
    // The primary selection may be handed over a little later than the key press, so the
    // comparison is retried for a while.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("ab\r\n"));
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, {}, view.rectAt(6).center());
    EXPECT_EQ(bytesOf(view), "ab\r\ncdab\r\n");
}

} // namespace
} // namespace tagwright
