// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/document_status_bar.h"
#include "platform/text_view.h"
#include "platform/twips.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tagwright {

namespace {

// Where the design puts the window's parts; the View menu's choices, when off, leave them.
struct Layout {
    // Compared against the designed size to show that the status bar does not make the window
    // grow.
    QSize window;
    QSize client;
    // Relative to the editor's parent, whereas the viewport below is relative to the editor
    // itself, so the two rectangles can't be compared by position.
    QRect editingArea;
    QRect text; // the editing area's viewport
    // Compares the four members, so a single EXPECT_EQ on layouts notices a shift of one pixel in
    // any of them.
    bool operator==(const Layout &) const = default;
};

Layout layoutOf(MainWindow &window)
{
    // The initialisers follow the member order of Layout; swapping members of the same type there
    // would still compile and silently mix them up.
    return {window.size(), window.centralWidget()->size(), window.editor().geometry(),
            window.editor().viewport()->geometry()};
}

// The window follows some changes at the next turn of the event loop: waits a little for
// what is expected before comparing.
template<typename Read, typename Value>
void expectSoon(Read read, const Value &expected, const char *what = "")
{
    // qWaitFor runs the event loop while it polls, so pending layout work gets done; it returns as
    // soon as the values match and gives up after 1000 ms.
    if (QTest::qWaitFor([&] { return read() == expected; }, 1000))
        return;
    // Reads once more, so that a failure prints the last value beside the expected one instead of
    // just reporting a timeout.
    EXPECT_EQ(read(), expected) << what;
}

// Runs a scripted program with its main window shown for each test. The settings passed in stand
// for what an earlier run stored; the default is a first start.
class ViewMenuTest : public ::testing::Test {
public:
    // The settings go to the program before its window is loaded and shown, so the tests see them
    // applied from the start. EXPECT is used since ASSERT returns from the function, which a
    // constructor does not allow.
    explicit ViewMenuTest(const ViewSettings &earlier = {})
        : run(earlier)
    {
        window.load({});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void trigger(Command command) { window.action(command)->trigger(); }
    // Finds the gutter by its object name, so the string has to match the name the editor gives
    // that widget.
    QWidget &gutter() { return *window.editor().findChild<QWidget *>("lineNumbers"); }
    // The viewport's margin on the left, which the gutter fills.
    int gutterWidth()
    {
        // contentsRect leaves out the editor's frame, so the result is 0 without a gutter,
        // whatever the frame's width.
        const TextView &view = window.editor();
        return view.viewport()->geometry().left() - view.contentsRect().left();
    }

    // Has to be declared before window, which is bound to a member of it: members are initialised
    // in the order of their declaration.
    ScriptedProgram run;
    MainWindow &window = run.main;
};

// A later run over what this one left in its settings.
struct NextRun : ViewMenuTest {
    using ViewMenuTest::ViewMenuTest;
    // Test declares TestBody pure virtual. The empty body makes the fixture a concrete class that
    // a test can create as a local object, beside its own window.
    void TestBody() override {}
};

TEST_F(ViewMenuTest, BothAreOffAtTheFirstStartAndOffAgainLeaveTheWindowAsDesigned)
{
    // The starting state is checked before the layout is taken, since that layout serves as the
    // designed one below.
    EXPECT_FALSE(window.action(Command::LineNumbers)->isChecked());
    EXPECT_FALSE(window.action(Command::StatusBar)->isChecked());
    EXPECT_FALSE(window.documentStatusBar().isVisible());
    EXPECT_FALSE(gutter().isVisible());
    const Layout designed = layoutOf(window);
    EXPECT_EQ(designed.client, toPixels(TwipsSize{9090, 7020}));
    // The editing area is smaller than the client by fixed amounts: 9090 - 450 = 8640 twips wide
    // and 7020 - 420 = 6600 high.
    EXPECT_EQ(designed.editingArea.size(), toPixels(TwipsSize{9090 - 450, 7020 - 420}));
    EXPECT_EQ(gutterWidth(), 0);

    trigger(Command::LineNumbers);
    trigger(Command::StatusBar);
    // Without this check the comparison after switching both off again would also pass if the
    // commands had no effect on the layout.
    EXPECT_NE(layoutOf(window), designed);
    trigger(Command::LineNumbers);
    trigger(Command::StatusBar);
    expectSoon([this] { return layoutOf(window); }, designed);
    EXPECT_FALSE(run.viewSettings.stored.lineNumbers);
    EXPECT_FALSE(run.viewSettings.stored.statusBar);
}

TEST_F(ViewMenuTest, TheStatusBarTakesItsHeightFromTheEditingAreaNotTheWindow)
{
    const Layout designed = layoutOf(window);
    trigger(Command::StatusBar);
    EXPECT_TRUE(window.action(Command::StatusBar)->isChecked());
    const DocumentStatusBar &bar = window.documentStatusBar();
    // The bar's height goes into the sums below, so it must be shown and have a height first.
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.isVisible() && bar.height() > 0; }));
    // Once the central widget has given up the bar's height, the layout has settled and the
    // snapshot below can be compared without waiting.
    expectSoon([this] { return window.centralWidget()->height(); },
               designed.client.height() - bar.height());
    const Layout shown = layoutOf(window);
    EXPECT_EQ(shown.window, designed.window);
    EXPECT_EQ(shown.editingArea.topLeft(), designed.editingArea.topLeft());
    EXPECT_EQ(shown.editingArea.width(), designed.editingArea.width());
    EXPECT_EQ(shown.editingArea.height(), designed.editingArea.height() - bar.height());
    // QRect's bottom is the last row inside it, so a widget with top 0 and height 100 has bottom
    // 99; the bar begins one pixel further, with neither gap nor overlap.
    EXPECT_EQ(bar.geometry().top(), window.centralWidget()->geometry().bottom() + 1);
}

TEST_F(ViewMenuTest, LineNumbersTakeTheirWidthFromTheTextNotTheEditingArea)
{
    const Layout designed = layoutOf(window);
    trigger(Command::LineNumbers);
    EXPECT_TRUE(window.action(Command::LineNumbers)->isChecked());
    EXPECT_TRUE(gutter().isVisible());
    // Taken without waiting: the gutter's margin has to be in place by the time the command
    // returns.
    const Layout shown = layoutOf(window);
    EXPECT_EQ(shown.editingArea, designed.editingArea);
    EXPECT_GT(gutterWidth(), 0);
    // What the gutter gains the viewport loses, so no pixels of the editing area are left over or
    // used twice.
    EXPECT_EQ(shown.text.width(), designed.text.width() - gutterWidth());
    // As with bottom, QRect's right is the last column inside, so the text begins at the very next
    // pixel.
    EXPECT_EQ(gutter().geometry().right() + 1, shown.text.left());
    EXPECT_EQ(gutter().geometry().top(), shown.text.top());
    EXPECT_EQ(gutter().height(), shown.text.height());
}

TEST_F(ViewMenuTest, TheGutterGrowsAndShrinksWithTheDigitsOfTheLineCount)
{
    trigger(Command::LineNumbers);
    // Gives the gutter's width for a text of that many lines. The loop adds one break fewer than
    // there are lines, since what follows the last break counts as a line too: 9 lines are 8 times
    // "x" with its break, then an empty line.
    const auto widthFor = [this](std::size_t lines) {
        std::string text;
        for (std::size_t line = 1; line < lines; ++line)
            text += "x\r\n";
        window.area().setText(text);
        return gutterWidth();
    };
    const int nine = widthFor(9);
    const int ten = widthFor(10);
    const int hundred = widthFor(100);
    EXPECT_GT(ten, nine);
    EXPECT_GT(hundred, ten);
    // From 9 to 10 lines the numbers gain their second digit, from 10 to 100 their third.
    EXPECT_EQ(hundred - ten, ten - nine); // a digit's width each
    // Comes after 100 lines, so this also shows the gutter shrinking from three digits back to
    // two.
    EXPECT_EQ(widthFor(99), ten);
    // Typing the tenth line widens it, taking it away narrows it again.
    widthFor(9);
    // A break put in at the very start turns nine lines into ten; the undo below makes them nine
    // again. Both go through the editor's own edits rather than setText, so the width must follow
    // these as well.
    window.editor().select(0, 0);
    window.editor().replaceSelection("\r\n");
    EXPECT_EQ(gutterWidth(), ten);
    window.editor().undo();
    EXPECT_EQ(gutterWidth(), nine);
}

TEST_F(ViewMenuTest, AClickBesideARowSelectsItsLineWithItsBreak)
{
    trigger(Command::LineNumbers);
    // The lines end in different breaks, so that the offsets below depend on the real length of
    // each one.
    window.area().setText("first\r\nsecond\nthird");
    // Rows are one line spacing high and begin 4 pixels down. With a spacing of 16 the second row
    // covers 20 to 35, and the click lands at 4 + 16 + 8 = 28.
    const int rowHeight = window.editor().fontMetrics().lineSpacing();
    // The second row's middle, below the margin above the first.
    QTest::mouseClick(&gutter(), Qt::LeftButton, {}, QPoint(2, 4 + rowHeight + rowHeight / 2));
    // "first" with its CR LF takes bytes 0 to 6, so the second line starts at 7; "second" with its
    // LF is 7 bytes more, which ends the selection at 14.
    EXPECT_EQ(window.editor().selectionStart(), 7u);
    EXPECT_EQ(window.editor().selectionEnd(), 14u);
    EXPECT_EQ(window.editor().selectedBytes(), "second\n");
}

TEST_F(ViewMenuTest, EachChoiceIsKeptForTheNextRun)
{
    trigger(Command::StatusBar);
    // The first value is the line numbers, the second the status bar; members not named keep their
    // defaults.
    EXPECT_EQ(run.viewSettings.stored, (ViewSettings{false, true}));
    trigger(Command::LineNumbers);
    EXPECT_EQ(run.viewSettings.stored, (ViewSettings{true, true}));

    // Starts a second program from what the first one stored, while the first window is still
    // open. Each has its own settings, so the change made through next below is looked up in
    // next.run.
    NextRun next(run.viewSettings.stored);
    EXPECT_TRUE(next.window.action(Command::LineNumbers)->isChecked());
    EXPECT_TRUE(next.window.action(Command::StatusBar)->isChecked());
    EXPECT_TRUE(next.window.documentStatusBar().isVisible());
    EXPECT_TRUE(next.gutter().isVisible());
    EXPECT_GT(next.gutterWidth(), 0);
    next.trigger(Command::LineNumbers);
    EXPECT_EQ(next.run.viewSettings.stored, (ViewSettings{false, true}));
    EXPECT_FALSE(next.gutter().isVisible());
    EXPECT_EQ(next.gutterWidth(), 0);
}

// The size as drawn, with the zoom added. The editor's font() stays at the chosen size, and the
// zoom tests rely on that difference.
qreal shownSize(MainWindow &window)
{
    return window.editor().shownFont().pointSizeF();
}

// The keys as X11 reports them on a US layout too: Ctrl++ comes as Ctrl+Shift and the plus.
struct ZoomKey {
    QKeyCombination key;
    int zoom; // after the key, from a zoom of 2
};
// From a zoom of 2 the three outcomes, 3, 1 and 0, differ from one another and from the start, so
// a key that does nothing or does the wrong thing shows up.
const ZoomKey kZoomKeys[] = {
    {Qt::CTRL | Qt::Key_Plus, 3},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, 3},
    {Qt::CTRL | Qt::Key_Equal, 3},
    {Qt::CTRL | Qt::Key_Minus, 1},
    {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus), 3},
    {Qt::CTRL | Qt::Key_0, 0},
};

TEST_F(ViewMenuTest, TheZoomKeysSizeTheTextAndTheLineNumbersAndTypeNothing)
{
    trigger(Command::LineNumbers);
    // Ten lines, so the gutter holds two digits; the last line has no break, and any character
    // typed by a key would change the comparison below.
    window.area().setText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    window.editor().setFocus();
    const qreal designed = shownSize(window);
    const int designedGutter = gutterWidth();
    for (const ZoomKey &c : kZoomKeys) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Brings the zoom back to 2 for each key, whatever the key before it left.
        trigger(Command::ResetZoom);
        trigger(Command::ZoomIn);
        trigger(Command::ZoomIn);
        QTest::keyClick(&window.editor(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(run.viewSettings.stored.zoom, c.zoom);
        // One step of zoom is one point, so the zoom can be added to the designed size directly.
        EXPECT_EQ(shownSize(window), designed + c.zoom);
        // Holds in both directions: at 3 and 1 the gutter must be wider than designed, at 0 it
        // must not be.
        EXPECT_EQ(gutterWidth() > designedGutter, c.zoom > 0);
        EXPECT_EQ(window.area().text(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
    }
    // The chosen font stays as it was: the Font command offers it unzoomed.
    EXPECT_EQ(window.editor().font().pointSizeF(), designed);
}

TEST_F(ViewMenuTest, CtrlAndTheWheelZoomAndTheZoomStaysWithinItsRange)
{
    const qreal designed = shownSize(window);
    QWidget *viewport = window.editor().viewport();
    // Sends a wheel event straight to the viewport. The delta is in eighths of a degree, as Qt
    // reports it, and 120 is one notch of an ordinary wheel; a positive one turns away from the
    // user.
    const auto turn = [viewport](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    turn(120, Qt::ControlModifier);
    EXPECT_EQ(shownSize(window), designed + 1);
    // A touchpad's small turns add up to a notch.
    turn(-60, Qt::ControlModifier);
    // Half a notch changes nothing yet. The next half completes it and returns to the designed
    // size, and the full notch after that goes one point below.
    EXPECT_EQ(shownSize(window), designed + 1);
    turn(-60, Qt::ControlModifier);
    turn(-120, Qt::ControlModifier);
    EXPECT_EQ(shownSize(window), designed - 1);
    EXPECT_EQ(run.viewSettings.stored.zoom, -1);
    // Without Ctrl the wheel scrolls and leaves the size alone.
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(shownSize(window), designed - 1);

    // Many more steps than the range allows, so the size must stop at its upper end.
    for (int step = 0; step < 100; ++step)
        trigger(Command::ZoomIn);
    EXPECT_EQ(shownSize(window), 72);
    // A single step back must show at once. If the zoom went on counting beyond the limit, the
    // steps past 72 would have to be undone first and the size would stay there.
    trigger(Command::ZoomOut);
    EXPECT_LT(shownSize(window), 72);
    for (int step = 0; step < 100; ++step)
        turn(-120, Qt::ControlModifier);
    // The lower end behaves the same way: the size stops at 4, and one step up leaves it again.
    EXPECT_EQ(shownSize(window), 4);
    trigger(Command::ZoomIn);
    EXPECT_GT(shownSize(window), 4);
    trigger(Command::ResetZoom);
    EXPECT_EQ(shownSize(window), designed);
}

TEST_F(ViewMenuTest, TheZoomTheFontAndTheColoursComeBackAtTheNextStart)
{
    const QFont designed = window.editor().font();
    const QPalette designedColours = window.editor().palette();
    {
        // With nothing chosen yet, a next run must come up as designed. The block closes this run
        // before the choices are made.
        NextRun first(run.viewSettings.stored);
        EXPECT_EQ(first.window.editor().font(), designed);
        EXPECT_EQ(first.window.editor().palette().color(QPalette::Base), QColor(Qt::white));
    }
    // The answer is queued before the command that asks for it; the function fills in the
    // chooser's values as a user would.
    run.chooser.choices.emplace_back([](ChooserValues &values) {
        values.fontName = "Liberation Serif";
        values.fontSize = 14;
        values.fontItalic = true;
    });
    trigger(Command::Font);
    // Colours are passed with red in the lowest byte, then green, then blue: 0x00800000 is a blue
    // of 0x80, and 0x0000FFFF below is full red and green, which is yellow.
    run.chooser.chooseColor(0x00800000);
    trigger(Command::TextColor);
    run.chooser.chooseColor(0x0000FFFF);
    trigger(Command::TextBackground);
    trigger(Command::ZoomIn);
    trigger(Command::ZoomIn);
    // A cancelled chooser keeps what was chosen before.
    run.chooser.cancel();
    trigger(Command::Font);

    NextRun next(run.viewSettings.stored);
    TextView &view = next.window.editor();
    EXPECT_EQ(view.font().family(), "Liberation Serif");
    EXPECT_EQ(view.font().pointSizeF(), 14);
    EXPECT_TRUE(view.font().italic());
    // The chosen 14 points plus two steps of zoom; font() above still gives 14, so the two are
    // stored apart.
    EXPECT_EQ(view.shownFont().pointSizeF(), 16);
    EXPECT_EQ(view.palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x00));
    next.trigger(Command::ResetZoom);
    EXPECT_EQ(view.shownFont().pointSizeF(), 14);
    EXPECT_EQ(next.run.viewSettings.stored.zoom, 0);
}

TEST_F(ViewMenuTest, WordWrapOffShowsEachLineAsARowWithTheCaretInView)
{
    EXPECT_TRUE(window.action(Command::WordWrap)->isChecked());
    TextView &view = window.editor();
    const QScrollBar &across = *view.horizontalScrollBar();
    EXPECT_FALSE(across.isVisible());
    std::string line;
    // The piece is 30 bytes long, so the loop stops after 667 of them, at 20,010 bytes: far wider
    // than the window.
    while (line.size() < 20'000)
        line += "<A HREF=\"page.htm\">a link</A> ";
    window.area().setText("first\r\n" + line + "\r\nlast");
    // Tests the middle of the caret rather than its whole rectangle, so a caret cut slightly by
    // the viewport's edge still counts as seen.
    const auto caretSeen = [&view] {
        return view.viewport()->rect().contains(view.cursorRect().center());
    };
    // "first" and its CR LF are 7 bytes, so offset 7 starts the second line, one row below offset
    // 0. Measured while wrapped and used again below with wrapping off.
    const int rowHeight = view.rectAt(7).top() - view.rectAt(0).top();
    // Wrapped, the line's end stands many rows below its start.
    view.select(7 + line.size(), 7 + line.size());
    EXPECT_TRUE(caretSeen());
    // The top of the view is a line and a piece of it. Having scrolled means that one of them is
    // above 0, either past the first line or inside the long one.
    EXPECT_GT(view.topPlace().line + view.topPlace().piece, 0u);

    trigger(Command::WordWrap);
    EXPECT_FALSE(window.action(Command::WordWrap)->isChecked());
    EXPECT_FALSE(run.viewSettings.stored.wordWrap);
    expectSoon([&across] { return across.isVisible(); }, true, "the horizontal scroll bar");
    // Turning the wrapping off moves the caret from many rows down to far right in one row; the
    // view has to follow it there.
    EXPECT_TRUE(caretSeen());
    EXPECT_GT(across.value(), 0);
    // Each line is a row: "last" right below the long line.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_TRUE(caretSeen());
    EXPECT_EQ(across.value(), 0);
    // Home put the caret at 7, so adding the long line and its two-byte break gives the start of
    // "last". One row's distance shows that the long line no longer takes several.
    EXPECT_EQ(view.rectAt(view.caret() + line.size() + 2).top() - view.cursorRect().top(),
              rowHeight);
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.caret(), 7 + line.size());
    EXPECT_TRUE(caretSeen());
    EXPECT_GT(across.value(), 0);

    trigger(Command::WordWrap);
    EXPECT_TRUE(run.viewSettings.stored.wordWrap);
    expectSoon([&across] { return across.isVisible(); }, false, "the horizontal scroll bar");
    EXPECT_TRUE(caretSeen());
    // Leaves wrapping off in the stored settings, which is what the next run below is to start
    // with.
    trigger(Command::WordWrap);

    NextRun next(run.viewSettings.stored);
    EXPECT_FALSE(next.window.action(Command::WordWrap)->isChecked());
    EXPECT_FALSE(next.window.editor().wrapsLines());
    next.trigger(Command::WordWrap);
    EXPECT_TRUE(next.window.editor().wrapsLines());
    EXPECT_TRUE(next.run.viewSettings.stored.wordWrap);
}

// Starts with the status bar already on and the line numbers off, so the tests can read its texts
// without using the View menu.
class StatusBarTest : public ViewMenuTest {
protected:
    StatusBarTest()
        : ViewMenuTest(ViewSettings{false, true})
    {}
    // Opens the file into a new document, so that Open asks nothing.
    void open(const std::string &bytes)
    {
        window.document().resetDocument();
        // The file and the chooser's answer must be in place before Open is triggered, since the
        // command uses both.
        run.files.files["/docs/page.htm"] = bytes;
        run.chooser.chooseFile("/docs/page.htm");
        trigger(Command::Open);
    }
    // The second text tells whether the document was changed; this depends on the order that
    // texts() returns.
    std::string modified() const { return window.documentStatusBar().texts().at(1).toStdString(); }
    // The status bar's texts, in their order, between bars.
    std::string texts() const
    {
        return window.documentStatusBar().texts().join(QLatin1String(" | ")).toStdString();
    }
};

TEST_F(StatusBarTest, ShowsTheCaretsLineColumnEncodingAndLineBreak)
{
    struct Row {
        const char *name;
        std::string file;
        std::size_t caret; // a byte offset into the text as stored
        // Five texts: the caret's line and column, the change, the encoding, the break that ends
        // the caret's line, and the document's break. The last follows the first line's break and
        // is CR LF when there is none.
        std::string shown;
    };
    const Row rows[] = {
        {"CR LF, and the file's final one", "a\r\nbc\r\n", 4,
         "Line 2, Column 2 | Unchanged | UTF-8 | CR LF | Line breaks: CR LF"},
        {"LF", "a\nb", 0, "Line 1, Column 1 | Unchanged | UTF-8 | LF | Line breaks: LF"},
        {"CR", "ab\rc", 2, "Line 1, Column 3 | Unchanged | UTF-8 | CR | Line breaks: CR"},
        {"the caret's line apart from the first", "a\nb\r\nc", 2,
         "Line 2, Column 1 | Unchanged | UTF-8 | CR LF | Line breaks: LF"},
        {"one line, and the file's final break", "abc\r", 0,
         "Line 1, Column 1 | Unchanged | UTF-8 | CR | Line breaks: CR"},
        {"no break at all", "abc", 0,
         "Line 1, Column 1 | Unchanged | UTF-8 | No line break | Line breaks: CR LF"},
        {"last line without a break", "a\r\nbc", 5,
         "Line 2, Column 3 | Unchanged | UTF-8 | No line break | Line breaks: CR LF"},
        {"characters, not bytes; a tab is one", "caf\xc3\xa9\tx\n", 6,
         "Line 1, Column 6 | Unchanged | UTF-8 | LF | Line breaks: LF"},
        {"Latin-1", "x\r\n\xe9t\xe9\r\n", 5,
         "Line 2, Column 3 | Unchanged | Latin-1 | CR LF | Line breaks: CR LF"},
        {"UTF-16, its final break in UTF-16",
         std::string("\xff\xfe"
                     "a\0\t\0b\0\n\0",
                     10),
         2, "Line 1, Column 3 | Unchanged | UTF-16 LE | LF | Line breaks: LF"},
        {"UTF-16 big-endian", std::string("\xfe\xff\0a\0\r\0\n\0b", 10), 3,
         "Line 2, Column 1 | Unchanged | UTF-16 BE | No line break | Line breaks: CR LF"},
    };
    for (const Row &row : rows) {
        open(row.file);
        window.editor().select(row.caret, row.caret);
        // The row's name goes along as the message, so a failure tells which case it was.
        expectSoon([this] { return texts(); }, row.shown, row.name);
    }
}

TEST_F(StatusBarTest, TellsAChangeUntilTheTextIsSavedOrMadeNew)
{
    open("<P>one</P>\r\n");
    expectSoon([this] { return modified(); }, std::string("Unchanged"));
    // Offset 3 is just behind "<P>", so the saved file below reads "<P>xone</P>".
    window.editor().select(3, 3);
    window.editor().replaceSelection("x");
    expectSoon([this] { return modified(); }, std::string("Modified"));
    trigger(Command::Save);
    expectSoon([this] { return modified(); }, std::string("Unchanged"));
    EXPECT_EQ(run.files.files["/docs/page.htm"], "<P>xone</P>\r\n");
    // The file holds the edit now, so taking it back is a change.
    window.editor().undo();
    expectSoon([this] { return modified(); }, std::string("Modified"));
    window.document().loadTemplate();
    expectSoon([this] { return modified(); }, std::string("Unchanged"));
}

TEST_F(StatusBarTest, KeepsItsTextsWhileADocumentLoads)
{
    // The template, untitled and unchanged, which Open replaces without a question.
    window.editor().select(window.editor().document().buffer().lineStart(1),
                           window.editor().document().buffer().lineStart(1));
    // The template's breaks are CR LF and the file's are LF, so the texts before and after the
    // load can't be mistaken for each other.
    const std::string before = "Line 2, Column 1 | Unchanged | UTF-8 | CR LF | Line breaks: CR LF";
    expectSoon([this] { return texts(); }, before);

    // 100 KB in pieces of 1 KB, 2 ms apart.
    std::string slow;
    // 8534 lines of 12 bytes make 102,408 bytes, or 101 pieces. At 2 ms apiece the load takes
    // about 200 ms, so the timer at 60 ms falls well inside it.
    while (slow.size() < 100 * 1024)
        slow += "<P>line</P>\n";
    run.files.files["/docs/slow.htm"] = slow;
    run.files.pieceSize = 1024;
    run.files.pieceDelay = std::chrono::milliseconds(2);
    run.chooser.chooseFile("/docs/slow.htm");
    std::string whileLoading;
    QTimer::singleShot(60, &window, [&] {
        // The document is read-only while it loads. If the timer came too late, the string would
        // stay empty and the comparison below would fail rather than pass by chance.
        if (window.editor().document().isReadOnly())
            whileLoading = texts();
    });
    // The load runs the event loop, so the timer fires before this returns and its result can be
    // checked right after.
    trigger(Command::Open);
    EXPECT_EQ(whileLoading, before);
    expectSoon([this] { return texts(); },
               std::string("Line 1, Column 1 | Unchanged | UTF-8 | LF | Line breaks: LF"));
}

} // namespace

} // namespace tagwright
