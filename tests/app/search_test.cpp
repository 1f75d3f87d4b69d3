// SPDX-License-Identifier: GPL-3.0-or-later
// The Search menu through the real program: its items, its windows and what they do to the text.
#include "app/program.h"
#include "core/highlight_colours.h"
#include "mainwindow/main_window.h"
#include "platform/display_values.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tagwright {

namespace {

using Selection = std::pair<std::size_t, std::size_t>;
using Place = TextView::Place;

// Base of the Search menu tests. It is itself a ScriptedProgram, so a test gets a whole program of
// its own and drives it through menu actions, keys and buttons, then reads the outcome from three
// places: the selection, the text and the note in the search window.
class SearchTest : public ::testing::Test, public ScriptedProgram {
protected:
    // The window must be active before a test starts, since the tests check which widget has the
    // focus and which window is active. The check is an EXPECT because the fatal ASSERT macros
    // return from the function, which a constructor does not allow.
    SearchTest()
    {
        window.load({});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void trigger(Command command) { window.action(command)->trigger(); }

    // The window shown by the object name, once it has the focus in the field named.
    QDialog &shown(const char *name, const char *focused)
    {
        auto *dialog = window.findChild<QDialog *>(QLatin1String(name));
        EXPECT_TRUE(dialog && dialog->isVisible()) << name;
        // Showing a window and giving it the focus are separate events of the window system, so
        // the focus is polled for and not read once. Tests type into the field as soon as this
        // returns.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == QLatin1String(focused);
        })) << name
            << " without the focus in " << focused;
        return *dialog;
    }

    // Finds a child of the dialog by object name. The default QWidget is enough to send keys to;
    // name the real class, such as QLineEdit, where the test needs that class's own members. A
    // name that belongs to another class is not found.
    template<typename Control = QWidget>
    static Control &control(QDialog &dialog, const char *name)
    {
        auto *found = dialog.findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // The text of the label in which a search window tells its result. Find and Replace both name
    // it lblNote, so one helper serves the two.
    static QString note(QDialog &dialog) { return control<QLabel>(dialog, "lblNote").text(); }

    // Start and end of the selection as byte offsets into the text, the end exclusive. Equal
    // values mean a bare caret: {14, 14} is the caret before byte 14.
    Selection selection() const { return {view.selectionStart(), view.selectionEnd()}; }

    // Short names for what the base class owns. The base is built before these members and these
    // before the constructor's body, so both references are bound by the time the body uses them.
    MainWindow &window = main;
    TextView &view = main.editor();
};

TEST_F(SearchTest, FindSelectsEachMatchInTurnAndSaysWhatItFoundInItsWindow)
{
    // The offsets expected below count CR and LF as a byte each: "one" stands at 0 and 8, the line
    // break takes 11 and 12, "two" follows at 13 and "ONE" at 17.
    window.area().setText("one two one\r\ntwo ONE");
    // Find Next before any search opens Find.
    trigger(Command::FindNext);
    QDialog &find = shown("frmFind", "txtFind");
    EXPECT_EQ(QApplication::activeWindow(), &find);
    QTest::keyClicks(&control(find, "txtFind"), "one");

    // One action and what must hold after it. The steps form a chain, not separate cases: each
    // starts from the selection and the options the step before it left, so moving or removing one
    // changes what the later ones should expect.
    struct Step {
        const char *what;
        std::function<void()> act;
        Selection selected;
        const char *note;
    };
    // Sends Return to the field and not to a button, so it also covers the way a user searches
    // straight after typing. It is used again after the table, for the expression that is not
    // valid.
    const auto enter = [&] { QTest::keyClick(&control(find, "txtFind"), Qt::Key_Return); };
    const Step steps[] = {
        {"Enter", enter, {0, 3}, ""},
        {"Enter again", enter, {8, 11}, ""},
        {"the last line, case folded", enter, {17, 20}, ""},
        {"round the end", enter, {0, 3}, "Passed the end; went on from the start."},
        {"Find Next from the menu", [&] { trigger(Command::FindNext); }, {8, 11}, ""},
        {"Find Previous from the menu", [&] { trigger(Command::FindPrevious); }, {0, 3}, ""},
        {"F3 in the Find window", [&] { QTest::keyClick(&find, Qt::Key_F3); }, {8, 11}, ""},
        {"Shift+F3 in the Find window",
         [&] { QTest::keyClick(&find, Qt::Key_F3, Qt::ShiftModifier); },
         {0, 3},
         ""},
        {"Find Previous round the start",
         [&] { trigger(Command::FindPrevious); },
         {17, 20},
         "Passed the start; went on from the end."},
        {"matching case",
         [&] {
             // The step before left the selection on "ONE", at 17. With case matched that word no
             // longer counts, and nothing follows it, so the search must go round the end to reach
             // "one" at 0.
             control<QCheckBox>(find, "chkMatchCase").setChecked(true);
             control<QPushButton>(find, "cmdFindNext").click();
         },
         {0, 3},
         "Passed the end; went on from the start."},
        {"not found",
         [&] {
             // setText replaces the whole pattern, where keyClicks would add to the "one" already
             // there. The failed search must leave the selection of the step before, {0, 3}, as it
             // was.
             control<QLineEdit>(find, "txtFind").setText("three");
             enter();
         },
         {0, 3},
         "\"three\" was not found."},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(selection(), step.selected);
        EXPECT_EQ(note(find), QLatin1String(step.note));
        // The result belongs in the note: a message box here would be modal and hold up the next
        // step.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The open bracket is a plain character in a text search and an error in a regular expression,
    // so the box has to be ticked before Enter. Just the beginning of the message is compared, as
    // the reason after it depends on the pattern.
    control<QLineEdit>(find, "txtFind").setText("(one");
    control<QCheckBox>(find, "chkRegularExpression").setChecked(true);
    enter();
    EXPECT_EQ(selection(), (Selection{0, 3}));
    EXPECT_TRUE(note(find).startsWith("Not a valid regular expression: "));

    // With the window closed, the menu repeats the last search that ran and says it in a tip.
    control<QPushButton>(find, "cmdClose").click();
    // The closed dialog has gone once findChild no longer finds it, which can take a turn of the
    // event loop. Triggering Find Next while it still existed would test the open window again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QDialog *>("frmFind"); }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    trigger(Command::FindNext);
    // The tip names "three" and not "(one": the expression that was not valid never ran, so it did
    // not replace the pattern to be repeated.
    EXPECT_EQ(QToolTip::text(), "\"three\" was not found.");
    EXPECT_EQ(window.area().text(), "one two one\r\ntwo ONE");
    EXPECT_FALSE(window.area().isModified());
}

// Of 500 lines, the one searched for lies far below the first screen, so the match can be seen
// only if Find scrolls to it.
TEST_F(SearchTest, AMatchOffTheScreenIsScrolledIntoView)
{
    std::string text;
    for (int line = 0; line < 500; ++line)
        text += "<P>line " + std::to_string(line) + "</P>\r\n";
    window.area().setText(text);
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    QTest::keyClicks(&control(find, "txtFind"), "line 400<");
    QTest::keyClick(&control(find, "txtFind"), Qt::Key_Return);
    EXPECT_EQ(view.document().buffer().lineOf(view.selectionStart()), 400u);
    EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect()));
}

// The field shows a pattern of thirty characters of average width whole, in both windows,
// whatever the size of the font.
TEST_F(SearchTest, TheFindFieldHoldsThirtyAverageCharacters)
{
    // The application's font is shared by the whole process, so it is kept here and put back at
    // the end; otherwise the tests that follow would run at 20 points.
    const QFont usual = QApplication::font();
    // 0 stands for the font as it was, with no size set.
    for (const int points : {0, 14, 20}) {
        QFont font = usual;
        if (points > 0)
            font.setPointSize(points);
        QApplication::setFont(font);
        for (const Command command : {Command::Find, Command::Replace}) {
            const char *name = command == Command::Find ? "frmFind" : "frmReplace";
            SCOPED_TRACE(testing::Message() << name << " at " << points << " points");
            trigger(command);
            QDialog &search = shown(name, "txtFind");
            const auto &field = control<QLineEdit>(search, "txtFind");
            // Measured in the field's own font, so the width asked for grows with the size being
            // tried.
            EXPECT_GE(field.width(), 30 * QFontMetrics(field.font()).averageCharWidth());
            control<QPushButton>(search, "cmdClose").click();
            // The window has to be gone before the next round, or the search by name could find
            // this one, laid out for the font before.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QDialog *>(name); }));
        }
    }
    QApplication::setFont(usual);
}

// Where the match the search selected stands on the screen.
QRect globalRectOf(TextView &view, Selection selected)
{
    // rectOf answers in the viewport's coordinates, while a window's frame is given in the
    // screen's, and the two can be compared only in one system. Moving the corner is enough, as
    // the size stays the same.
    const QRect rect = view.rectOf(selected.first, selected.second);
    return QRect(view.viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// Unwrapped, a match far along a long line is scrolled into view across, clear of the window.
TEST_F(SearchTest, AMatchFarAlongAnUnwrappedLineIsScrolledIntoViewAcross)
{
    // Each piece is 12 bytes, so the loop stops after 1667 of them, at 20,004. With the 5 bytes of
    // "top" and its break before it, "needle" starts at 20,009, far beyond the right edge.
    std::string line;
    while (line.size() < 20'000)
        line += "<P>word</P> ";
    const std::string text = "top\r\n" + line + "needle\r\nlast";
    window.area().setText(text);
    view.setWrapsLines(false);
    window.area().select(0, 0);
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    QTest::keyClicks(&control(find, "txtFind"), "needle");
    QTest::keyClick(&control(find, "txtFind"), Qt::Key_Return);
    // Fatal, because the checks after it measure the selection: with another match selected they
    // would say nothing about this one.
    ASSERT_EQ(selection().first, text.find("needle"));
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    const QRect match = view.rectOf(selection().first, selection().second);
    EXPECT_TRUE(view.viewport()->rect().contains(match)) << match.x() << "," << match.y();
    // The frame takes in the title bar and borders, so a match hidden behind those counts as
    // covered too.
    EXPECT_FALSE(find.frameGeometry().intersects(globalRectOf(view, selection())));
}

// Waits until a window manager has placed and sized the window: its frame the same for a
// tenth of a second. At once offscreen, where nothing moves a window but the program.
void awaitSettled(const QWidget &widget)
{
    // Each change of the frame starts the tenth of a second again: a window that moves 80 ms in
    // and then rests is settled after about 180 ms. The wait gives up after three seconds and its
    // result is dropped, so a caller that depends on the place must check it itself.
    QRect last = widget.frameGeometry();
    QElapsedTimer still;
    still.start();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            if (widget.frameGeometry() != last) {
                last = widget.frameGeometry();
                still.restart();
            }
            return still.elapsed() >= 100;
        },
        3000));
}

// The search windows are centred on the screen, over the middle of the main window's text,
// where a match already on screen stays when it is selected.
TEST_F(SearchTest, TheSearchWindowsNeverCoverTheMatchTheyFound)
{
    std::string text;
    for (int line = 0; line < 500; ++line)
        text += "<P>line " + std::to_string(line) + "</P>\r\n";
    // The two ways of uncovering a match. With room in the view the text scrolls and the search
    // window stays; in a main window too low for that the text stays and the search window moves.
    // A case names the one it expects in scrolls.
    struct Case {
        const char *what;
        Command command;
        int line;
        int windowHeight; // 0: as it opens
        bool scrolls;     // else the window moves aside
    };
    const Case cases[] = {
        {"Find, a line in the middle of the view", Command::Find, 15, 0, true},
        {"Replace, a line in the middle of the view", Command::Replace, 14, 0, true},
        {"Find over the whole height of a low main window", Command::Find, 2, 150, false},
        {"Replace over the whole height of a low main window", Command::Replace, 1, 150, false},
    };
    // Kept before the cases resize the window, so that a case with a height of 0 gets the opening
    // size back after a low one.
    const QSize usual = window.size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.resize(usual.width(), c.windowHeight > 0 ? c.windowHeight : usual.height());
        // Its text in the middle of the screen, as the search windows are.
        const QRect screen = window.screen()->availableGeometry();
        // Puts the middle of the frame on the middle of the screen. With the centre at 400 and a
        // frame 600 high, the top goes to 400 - 300 = 100.
        window.move(window.x(), screen.center().y() - window.frameGeometry().height() / 2);
        // The search window and the rectangles below are placed relative to the main window, so it
        // must have come to rest first.
        awaitSettled(window);
        window.area().setText(text);
        window.area().select(0, 0);
        trigger(c.command);
        const char *name = c.command == Command::Find ? "frmFind" : "frmReplace";
        QDialog &search = shown(name, "txtFind");
        awaitSettled(search);
        const std::string pattern = "line " + std::to_string(c.line) + "<";
        control<QLineEdit>(search, "txtFind").setText(QString::fromStdString(pattern));
        // On a loaded machine a window manager may place either window later than a tenth of
        // a second of stillness tells.
        QRect placed;
        // The case means something only if the search window covers the match before the search,
        // so that is required first. The frame is read afresh at each poll, which leaves in placed
        // the position that was seen to cover the line; the comparison after the search relies on
        // it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                placed = search.frameGeometry();
                return placed.intersects(
                    globalRectOf(view, {text.find(pattern), text.find(pattern) + 9}));
            },
            3000))
            << "the case shows nothing: the window at " << placed.x() << "," << placed.y() << " "
            << placed.width() << "x" << placed.height() << ", the line at "
            << globalRectOf(view, {text.find(pattern), text.find(pattern) + 9}).y()
            << ", the main window at " << window.frameGeometry().y() << " "
            << window.frameGeometry().height() << " high";
        // Taken just before Enter, so that a difference afterwards comes from the search and not
        // from setting the case up.
        const Place top = view.topPlace();
        QTest::keyClick(&control(search, "txtFind"), Qt::Key_Return);

        ASSERT_EQ(selection().first, text.find(pattern));
        // An empty rectangle would not intersect the frame, and the next check would pass although
        // the match could not be seen.
        ASSERT_FALSE(globalRectOf(view, selection()).isEmpty()) << "the match is off the screen";
        // The window system moves a window when it gets to it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !search.frameGeometry().intersects(globalRectOf(view, selection())); },
            2000))
            << "the frame, at " << search.frameGeometry().x() << "," << search.frameGeometry().y()
            << ", covers the match";
        // Moving aside must not push part of the window off the screen or under a panel, which
        // availableGeometry leaves out.
        EXPECT_TRUE(search.screen()->availableGeometry().contains(search.frameGeometry()));
        // Exactly one of the two may have happened: where scrolls is true the top line changed and
        // the frame is where it was; where it is false the reverse holds.
        EXPECT_EQ(view.topPlace() != top, c.scrolls);
        EXPECT_EQ(search.frameGeometry() == placed, c.scrolls);
        control<QPushButton>(search, "cmdClose").click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QDialog *>(name); }));
    }
}

// Every match of the pattern on the lines on screen, as the marks should show them.
std::vector<TextMatch> matchesOnScreen(TextView &view, const QRegularExpression &pattern)
{
    // Works the matches out from the text alone, so the marks are checked against a second
    // reckoning. It goes line by line, so a match across a line break is not seen. QString
    // positions are added to byte offsets, which agree only while the text is ASCII, as it is in
    // the test that calls this.
    const TextBuffer &buffer = view.document().buffer();
    const QRect inside = view.viewport()->rect();
    const std::size_t first = buffer.lineOf(view.offsetAt(inside.topLeft()));
    const std::size_t last = buffer.lineOf(view.offsetAt(inside.bottomRight()));
    std::vector<TextMatch> matches;
    // The last line is included, since the bottom of the viewport may show just part of it.
    for (std::size_t line = first; line <= last; ++line) {
        const std::size_t start = buffer.lineStart(line);
        const QString text = QString::fromStdString(buffer.bytes(start, buffer.lineLength(line)));
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            matches.push_back({start + static_cast<std::size_t>(match.capturedStart()),
                               static_cast<std::size_t>(match.capturedLength())});
    }
    return matches;
}

// While a search window is open, every match of its pattern on screen is marked, whatever
// scrolls into view or is typed; with the window closed, none is.
TEST_F(SearchTest, EveryMatchOnScreenIsMarkedWhileASearchWindowIsOpen)
{
    std::string text;
    for (int line = 0; line < 400; ++line) {
        text += "<P>" + std::to_string(line) + (line % 3 == 0 ? " a cat, a Cat" : " no") +
                (line % 5 == 0 ? " concatenated" : "") + "</P>\r\n";
    }
    window.area().setText(text);
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    auto &pattern = control<QLineEdit>(find, "txtFind");
    auto &matchCase = control<QCheckBox>(find, "chkMatchCase");
    auto &wholeWords = control<QCheckBox>(find, "chkWholeWords");
    auto &expression = control<QCheckBox>(find, "chkRegularExpression");
    const auto caseless = QRegularExpression::CaseInsensitiveOption;
    // Steps build on one another: a box ticked in one stays ticked until a later step clears it.
    // The pattern in marked is therefore written for the options in force by then.
    struct Step {
        const char *what;
        std::function<void()> act;
        QRegularExpression marked; // empty: none
    };
    const Step steps[] = {
        {"typed", [&] { QTest::keyClicks(&pattern, "cat"); }, QRegularExpression("cat", caseless)},
        {"matching case", [&] { matchCase.setChecked(true); }, QRegularExpression("cat")},
        {"whole words", [&] { wholeWords.setChecked(true); }, QRegularExpression("\\bcat\\b")},
        {"a page down",
         [&] { view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); },
         QRegularExpression("\\bcat\\b")},
        {"an edit that makes a match",
         [&] {
             // Both arguments are ends of the selection, so this is a bare caret in the middle of
             // the view, where the new match is sure to be on screen. The spaces around "cat" make
             // it a whole word wherever it lands.
             const std::size_t at = view.offsetAt(view.viewport()->rect().center());
             view.select(at, at);
             view.replaceSelection(" cat ");
         },
         QRegularExpression("\\bcat\\b")},
        {"a regular expression",
         [&] {
             // The two boxes from the earlier steps are cleared first, or the pattern would be
             // held to whole words and case, which the expected expression does not ask for.
             wholeWords.setChecked(false);
             matchCase.setChecked(false);
             expression.setChecked(true);
             pattern.setText("c[a-z]t");
         },
         QRegularExpression("c[a-z]t", caseless)},
        {"not a valid one", [&] { pattern.setText("c[a-z"); }, QRegularExpression()},
        {"valid again, from the menu's Find Next",
         [&] {
             pattern.setText("a c");
             trigger(Command::FindNext);
         },
         QRegularExpression("a c", caseless)},
        {"the window closed",
         [&] {
             control<QPushButton>(find, "cmdClose").click();
             // Lets the event loop run, so that what the closing leaves for later is done before
             // the marks are read.
             QTest::qWait(10);
         },
         QRegularExpression()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Repaints at once, so the view has drawn what the step did. The expected matches are
        // worked out after the action for the same reason: scrolling and editing change which ones
        // are on screen.
        view.viewport()->repaint();
        const std::vector<TextMatch> expected = step.marked.pattern().isEmpty()
                                                    ? std::vector<TextMatch>{}
                                                    : matchesOnScreen(view, step.marked);
        // The vectors are compared in order, so the marks must come sorted by their place in the
        // text, with none twice.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.markedMatches() == expected; }, 2000))
            << view.markedMatches().size() << " marked of " << expected.size();
        if (!step.marked.pattern().isEmpty()) {
            // Guards the comparison itself: two empty lists would be equal too.
            EXPECT_GT(expected.size(), 3u);
        }
    }
}

// A mark shows in its own colour, and apart from the selection's: the current match stands out.
TEST_F(SearchTest, AMarkIsDrawnInAQuieterColourThanTheSelection)
{
    // "find" stands at 3, 12 and 32: the first line with its break is 25 bytes, and "<P>and "
    // takes 7 more. The search selects the first, which leaves the other two as plain marks.
    window.area().setText("<P>find me, find me</P>\r\n<P>and find me</P>\r\n");
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    QTest::keyClicks(&control(find, "txtFind"), "find");
    QTest::keyClick(&control(find, "txtFind"), Qt::Key_Return);
    ASSERT_EQ(selection(), (Selection{3, 7}));
    // Drawn over the glyphs of coloured markup as over plain text.
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "HTML highlighted" : "plain");
        view.setHighlightsHtml(highlighted);
        // Twice: a coloured piece drawn again comes from its kept picture.
        view.viewport()->repaint();
        const QImage picture = view.viewport()->grab().toImage();
        const QColor selected = view.palette().color(QPalette::Active, QPalette::Highlight);
        const QColor base = view.palette().color(QPalette::Base);
        // How much of a match's rectangle is of the colour given.
        const auto share = [&](Selection match, QColor colour) {
            // Cut to the picture, as a pixel outside it cannot be read. The same is why the
            // divisor is at least 1: a rectangle wholly outside has no area.
            const QRect rect = view.rectOf(match.first, match.second) & picture.rect();
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x < rect.right(); ++x)
                    count += picture.pixel(x, y) == colour.rgb();
            return double(count) / std::max(1, rect.width() * rect.height());
        };
        const Selection current{3, 7};
        const Selection others[] = {{12, 16}, {32, 36}};
        // The glyphs and their smoothed edges take up the rest of the rectangle, so the fill is
        // asked for as a share and not as the whole.
        EXPECT_GT(share(current, selected), 0.3);
        QColor mark;
        for (const Selection &other : others) {
            // Its fill: the colour most of it has, between the glyphs.
            const QRect rect = view.rectOf(other.first, other.second) & picture.rect();
            // The mark's colour is not written down here but found: the pixels are counted by
            // colour and the most frequent one is taken as the fill. The share checked below then
            // shows that it really fills the match.
            std::map<QRgb, int> counts;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x < rect.right(); ++x)
                    ++counts[picture.pixel(x, y)];
            mark = QColor::fromRgb(
                std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first);
            EXPECT_NE(mark, base);
            EXPECT_NE(mark, selected);
            EXPECT_GT(share(other, mark), 0.3);
            EXPECT_EQ(share(other, selected), 0.0);
        }
        // Quieter is taken as less contrast with the background. Measuring both colours against
        // the same base keeps the check true for whatever palette is in use.
        const auto contrast = [&](QColor colour) {
            return contrastRatio(toRgb(colour), toRgb(base));
        };
        EXPECT_LT(contrast(mark), contrast(selected));
    }
}

TEST_F(SearchTest, FindTakesASelectionWithinOneLine)
{
    window.area().setText("one two\r\nthree");
    // The editing area's select takes a start and a length, so this is bytes 4 to 7, "two".
    window.area().select(4, 3);
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").text(), "two");
    // The pattern taken over is also selected in the field, so typing at once replaces it.
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").selectedText(), "two");

    // Over a line break it is no search: the field keeps what it had.
    window.area().select(4, 7);
    // Seven bytes from 4 take in "two", the CR LF and "th".
    trigger(Command::Find);
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").text(), "two");
}

TEST_F(SearchTest, ReplaceAllIsOneUndoStepAndReplaceGoesMatchByMatch)
{
    // Three kinds of line break, one of them at the very end, so that a replacement that tidied
    // them would show in the comparison.
    const std::string text = "<b>a</b>\r\n<B>b</B>\n<i>c</i>\r";
    window.area().setText(text);
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    // Case is not matched, so the lower-case pattern also finds "<B>b</B>", which makes two
    // matches. "<i>" is there to be left alone.
    QTest::keyClicks(&control(replace, "txtFind"), "<b>(.)</b>");
    QTest::keyClick(&control(replace, "txtFind"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &control(replace, "txtReplace"));
    QTest::keyClicks(&control(replace, "txtReplace"), "<strong>\\1</strong>");
    control<QCheckBox>(replace, "chkRegularExpression").setChecked(true);

    // Alt+A clicks Replace All a moment later, once the button has shown itself pressed.
    QTest::keyClick(&replace, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note(replace) == "Replaced 2 matches."; }));
    EXPECT_EQ(window.area().text(), "<strong>a</strong>\r\n<strong>b</strong>\n<i>c</i>\r");
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), text);
    EXPECT_FALSE(window.area().isModified());

    // Replace first finds a match, then replaces it and finds the next.
    window.area().select(0, 0);
    // With just a caret at the start there is no match to replace yet, so the first click finds
    // and selects one, and the text must not change.
    auto &replaceOne = control<QPushButton>(replace, "cmdReplace");
    replaceOne.click();
    EXPECT_EQ(window.area().text(), text);
    EXPECT_EQ(selection(), (Selection{0, 8}));
    replaceOne.click();
    EXPECT_EQ(window.area().text(), "<strong>a</strong>\r\n<B>b</B>\n<i>c</i>\r");
    // "<strong>a</strong>" is 18 bytes where the match was 8, so after the CR LF the next match
    // starts at 20, not at 10.
    EXPECT_EQ(selection(), (Selection{20, 28}));
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), text);
}

TEST_F(SearchTest, ReplaceAllPutsACharacterALatin1FileLacksAndFindsNothingToReplace)
{
    // setContents takes the bytes of a file, where setText takes UTF-8. E9 and C9 are not valid
    // UTF-8 where they stand here, so the bytes are read as Latin-1, which the next line makes
    // sure of.
    window.area().setContents("caf\xE9 CAF\xC9\r\n");
    ASSERT_EQ(window.area().encoding(), TextEncoding::Latin1);
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    // With case ignored, U+00E9 must find the capital U+00C9 as well, hence two matches. The euro
    // sign has no place in Latin-1, yet the text must take it; it shows as the three bytes E2 82
    // AC.
    control<QLineEdit>(replace, "txtFind").setText(QStringLiteral("\u00E9"));
    control<QLineEdit>(replace, "txtReplace").setText(QStringLiteral("\u20AC"));
    control<QPushButton>(replace, "cmdReplaceAll").click();
    // Read with no wait in between, so on a text this short the replacing must be done by the time
    // click() returns.
    EXPECT_EQ(window.area().text(), "caf\xE2\x82\xAC CAF\xE2\x82\xAC\r\n");
    EXPECT_EQ(note(replace), "Replaced 2 matches.");

    control<QLineEdit>(replace, "txtFind").setText("x");
    control<QPushButton>(replace, "cmdReplaceAll").click();
    EXPECT_EQ(note(replace), "\"x\" was not found.");
}

// The lines of the outside report: on each, (a+)+b makes PCRE2 try every way of splitting
// the run of a's before it could go on to the "ab" at the end, far past its match limit.
std::string backtrackingLines(int lines, int run)
{
    // With a run of 30, each line is 30 a's and "! ab", which puts the first "ab" at 32. The break
    // after the last line is cut off, so lines must be at least 1 for there to be two bytes to
    // take away.
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += std::string(static_cast<std::size_t>(run), 'a') + "! ab\r\n";
    text.resize(text.size() - 2);
    return text;
}

TEST_F(SearchTest, APatternTooComplexToSearchIsSaidSoNeverNotFound)
{
    constexpr const char *kTooComplex = "The regular expression is too complex to search.";
    // A search and its outcome. The text is the same before and after in each row, including those
    // for Replace All: giving up part-way must not leave some of the matches replaced.
    struct Row {
        const char *what;
        std::string text;
        const char *pattern;
        bool regularExpression;
        Command command; // Replace for Replace All
        Selection selected;
        const char *note;
    };
    // One text has many lines and the other a single very long one, so the limit is met both
    // across lines and within one. The simpler patterns find "ab" after the run, "!" and a space:
    // at 30 + 2 and at 5000 + 2.
    const std::string lines = backtrackingLines(3000, 30);
    const std::string line = backtrackingLines(1, 5000);
    const Row rows[] = {
        {"Find Next", lines, "(a+)+b", true, Command::FindNext, {0, 0}, kTooComplex},
        {"Find Previous", lines, "(a+)+b", true, Command::FindPrevious, {0, 0}, kTooComplex},
        {"Replace All", lines, "(a+)+b", true, Command::Replace, {0, 0}, kTooComplex},
        {"one long line", line, "(a+)+b", true, Command::FindNext, {0, 0}, kTooComplex},
        {"one long line, Replace All", line, "(a+)+b", true, Command::Replace, {0, 0}, kTooComplex},
        // Simpler patterns find the "ab" on those lines.
        {"plain text", lines, "ab", false, Command::FindNext, {32, 34}, ""},
        {"a simpler expression", lines, "a+b", true, Command::FindNext, {32, 34}, ""},
        {"a simpler expression on the long line",
         line,
         "a+b",
         true,
         Command::FindNext,
         {5002, 5004},
         ""},
    };
    // The one Replace window serves each row; Find Next and Find Previous come from the menu and
    // must report in it as well.
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        window.area().setText(row.text);
        window.area().select(0, 0);
        control<QLineEdit>(replace, "txtFind").setText(QString::fromUtf8(row.pattern));
        control<QLineEdit>(replace, "txtReplace").setText("x");
        control<QCheckBox>(replace, "chkRegularExpression").setChecked(row.regularExpression);
        replace.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&replace));
        if (row.command == Command::Replace)
            control<QPushButton>(replace, "cmdReplaceAll").click();
        else
            trigger(row.command);
        // Polled for up to ten seconds, since a hard pattern may take a while to reach its limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return note(replace) == row.note; }, 10'000))
            << note(replace).toStdString();
        EXPECT_EQ(selection(), row.selected);
        EXPECT_EQ(window.area().text(), row.text);
        EXPECT_FALSE(window.area().isModified());
        // An unchanged text could also be an edit taken back. An empty undo history shows that no
        // edit was made.
        EXPECT_FALSE(view.document().buffer().canUndo());
    }
}

TEST_F(SearchTest, StopEndsALongSearchAndLeavesTheTextAndSelectionAsTheyWere)
{
    // Each line takes PCRE2 some 10 to 30 ms and holds no match: a minute in all.
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += std::string(21, 'a') + "!b\r\n";
    window.area().setText(text);
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    control<QLineEdit>(replace, "txtFind").setText("(a+)+b");
    control<QCheckBox>(replace, "chkRegularExpression").setChecked(true);
    // Finding and replacing are both stopped in the same way, and neither may leave a trace.
    const std::function<void()> commands[] = {
        [&] { control<QPushButton>(replace, "cmdFindNext").click(); },
        [&] { control<QPushButton>(replace, "cmdReplaceAll").click(); },
    };
    for (const auto &command : commands) {
        // A selection, not a bare caret, from 3 with length 2, so that {3, 5} can be recognised
        // after the stop.
        window.area().select(3, 2);
        command();
        // The windows take input again before the search ends; its progress window, modal,
        // shows after half a second.
        QDialog *progress = nullptr;
        // The progress window does not exist when the search starts, so it is looked up again at
        // each poll.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            progress = window.findChild<QDialog *>("frmSearching");
            return progress && progress->isVisible();
        }));
        EXPECT_EQ(QApplication::activeModalWidget(), progress);
        EXPECT_EQ(note(replace), "");
        // The checks that follow have no wait before them: the window must be hidden and the note
        // written within the click.
        control<QPushButton>(*progress, "cmdStop").click();
        EXPECT_FALSE(progress->isVisible());
        EXPECT_EQ(note(replace), "The search was stopped.");
        // Nothing the search might still find comes later.
        QTest::qWait(200);
        EXPECT_EQ(note(replace), "The search was stopped.");
        EXPECT_EQ(selection(), (Selection{3, 5}));
        EXPECT_EQ(window.area().text(), text);
        EXPECT_FALSE(window.area().isModified());
        EXPECT_FALSE(view.document().buffer().canUndo());
        EXPECT_EQ(window.findChild<QDialog *>("frmSearching"), nullptr);
    }

    // An edit while a search runs stops it too: what it found would no longer be so.
    window.area().select(0, 0);
    // Here the search is still running when the text is edited; no progress window is waited for.
    // The caret goes to the end, away from what the search would select.
    control<QPushButton>(replace, "cmdFindNext").click();
    window.area().select(text.size(), text.size());
    window.area().setSelectedText("<P>");
    EXPECT_EQ(note(replace), "The search was stopped.");
    QTest::qWait(200);
    // The caret stands after the three bytes of "<P>". Had a late result arrived during the wait,
    // the selection would have moved.
    EXPECT_EQ(selection(), (Selection{text.size() + 3, text.size() + 3}));
}

TEST_F(SearchTest, ReplaceAllIsOneEditAMatchUndoneByOneUndo)
{
    std::string text;
    std::size_t matched = 0;
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    for (int line = 999; line >= 0; --line) {
        const std::string first = "<b>" + std::to_string(line) + "</b>";
        text += first + " \xC3\xA9 <B>x</B>" + breaks[line % 3];
        matched += first.size() + std::string("<B>x</B>").size();
    }
    window.area().setText(text);
    // The expected text comes from Qt's own replace over the whole string, apart from the
    // program's search.
    const QString replaced = QString::fromUtf8(text).replace(
        QRegularExpression("<b>(\\w+)</b>", QRegularExpression::CaseInsensitiveOption),
        "<strong>\\1</strong>");
    std::vector<TextChange> changes;
    std::size_t removed = 0;
    // Added after setText, so that filling the text is not counted among the changes.
    view.document().addListener({[&](const DocumentChange &told) {
                                     const TextChange &change = told.text;
                                     changes.push_back(change);
                                     removed += change.removed;
                                 },
                                 {}});
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    control<QLineEdit>(replace, "txtFind").setText("<b>(\\w+)</b>");
    control<QLineEdit>(replace, "txtReplace").setText("<strong>\\1</strong>");
    control<QCheckBox>(replace, "chkRegularExpression").setChecked(true);
    control<QPushButton>(replace, "cmdReplaceAll").click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note(replace) == "Replaced 2000 matches."; }));
    EXPECT_EQ(window.area().text(), replaced.toStdString());
    // One change a match, each of the match alone: the history holds the matches, not the
    // text between them.
    EXPECT_EQ(changes.size(), 2000u);
    // Equal sums show that the text between the matches was not taken out and put back.
    EXPECT_EQ(removed, matched);
    // The caret after the last replacement, before the last line's CR LF.
    const std::size_t lastEnd = view.document().buffer().size() - 2;
    EXPECT_EQ(selection(), (Selection{lastEnd, lastEnd}));

    // Emptied so that the count after Undo is of the undoing alone: one step for the user, though
    // it takes back 2000 changes.
    changes.clear();
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), text);
    EXPECT_FALSE(window.area().isModified());
    EXPECT_FALSE(view.document().buffer().canUndo());
    EXPECT_EQ(changes.size(), 2000u);
    // The last match ended just before the final CR LF in the old text too, so the caret returns
    // to that match's end.
    EXPECT_EQ(selection(), (Selection{text.size() - 2, text.size() - 2}));
}

TEST_F(SearchTest, GoToLinePutsTheCaretAtTheStartOfTheLineChosen)
{
    window.area().setText("first\r\nsecond\nthird");
    window.area().select(8, 0);
    trigger(Command::GoToLine);
    QDialog &goTo = shown("frmGoToLine", "txtLine");
    EXPECT_EQ(control<QLabel>(goTo, "lblLine").text(), "&Line number (1 to 3):");
    auto &line = control<QSpinBox>(goTo, "txtLine");
    EXPECT_EQ(line.value(), 2);
    EXPECT_EQ(line.maximum(), 3);
    QTest::keyClicks(&line, "9"); // beyond the last line: the box refuses it
    EXPECT_EQ(line.value(), 2);
    // Takes away the 2 that the refused 9 left standing, so that the 3 is the whole number.
    QTest::keyClick(&line, Qt::Key_Backspace);
    QTest::keyClicks(&line, "3");
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(selection(), (Selection{14, 14}));
    EXPECT_FALSE(goTo.isVisible());
}

} // namespace

} // namespace tagwright
