// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/document_status_bar.h"
#include "platform/text_view.h"
#include "platform/twips.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tagwright {

namespace {

// Where the design puts the window's parts; the View menu's choices, when off, leave them.
struct Layout {
    QSize window;
    QSize client;
    QRect editingArea;
    QRect text; // the editing area's viewport
    bool operator==(const Layout &) const = default;
};

Layout layoutOf(MainWindow &window)
{
    return {window.size(), window.centralWidget()->size(), window.editor().geometry(),
            window.editor().viewport()->geometry()};
}

// The window follows some changes at the next turn of the event loop: waits a little for
// what is expected before comparing.
template<typename Read, typename Value>
void expectSoon(Read read, const Value &expected, const char *what = "")
{
    if (QTest::qWaitFor([&] { return read() == expected; }, 1000))
        return;
    EXPECT_EQ(read(), expected) << what;
}

class ViewMenuTest : public ::testing::Test {
public:
    explicit ViewMenuTest(const ViewSettings &earlier = {})
        : run(earlier)
    {
        window.load({});
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void trigger(Command command) { window.action(command)->trigger(); }
    QWidget &gutter() { return *window.editor().findChild<QWidget *>("lineNumbers"); }
    // The viewport's margin on the left, which the gutter fills.
    int gutterWidth()
    {
        const TextView &view = window.editor();
        return view.viewport()->geometry().left() - view.contentsRect().left();
    }

    ScriptedProgram run;
    MainWindow &window = run.main;
};

TEST_F(ViewMenuTest, BothAreOffAtTheFirstStartAndOffAgainLeaveTheWindowAsDesigned)
{
    EXPECT_FALSE(window.action(Command::LineNumbers)->isChecked());
    EXPECT_FALSE(window.action(Command::StatusBar)->isChecked());
    EXPECT_FALSE(window.documentStatusBar().isVisible());
    EXPECT_FALSE(gutter().isVisible());
    const Layout designed = layoutOf(window);
    EXPECT_EQ(designed.client, toPixels(TwipsSize{9090, 7020}));
    EXPECT_EQ(designed.editingArea.size(), toPixels(TwipsSize{9090 - 450, 7020 - 420}));
    EXPECT_EQ(gutterWidth(), 0);

    trigger(Command::LineNumbers);
    trigger(Command::StatusBar);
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
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.isVisible() && bar.height() > 0; }));
    expectSoon([this] { return window.centralWidget()->height(); },
               designed.client.height() - bar.height());
    const Layout shown = layoutOf(window);
    EXPECT_EQ(shown.window, designed.window);
    EXPECT_EQ(shown.editingArea.topLeft(), designed.editingArea.topLeft());
    EXPECT_EQ(shown.editingArea.width(), designed.editingArea.width());
    EXPECT_EQ(shown.editingArea.height(), designed.editingArea.height() - bar.height());
    EXPECT_EQ(bar.geometry().top(), window.centralWidget()->geometry().bottom() + 1);
}

TEST_F(ViewMenuTest, LineNumbersTakeTheirWidthFromTheTextNotTheEditingArea)
{
    const Layout designed = layoutOf(window);
    trigger(Command::LineNumbers);
    EXPECT_TRUE(window.action(Command::LineNumbers)->isChecked());
    EXPECT_TRUE(gutter().isVisible());
    const Layout shown = layoutOf(window);
    EXPECT_EQ(shown.editingArea, designed.editingArea);
    EXPECT_GT(gutterWidth(), 0);
    EXPECT_EQ(shown.text.width(), designed.text.width() - gutterWidth());
    EXPECT_EQ(gutter().geometry().right() + 1, shown.text.left());
    EXPECT_EQ(gutter().geometry().top(), shown.text.top());
    EXPECT_EQ(gutter().height(), shown.text.height());
}

TEST_F(ViewMenuTest, TheGutterGrowsAndShrinksWithTheDigitsOfTheLineCount)
{
    trigger(Command::LineNumbers);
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
    EXPECT_EQ(hundred - ten, ten - nine); // a digit's width each
    EXPECT_EQ(widthFor(99), ten);
    // Typing the tenth line widens it, taking it away narrows it again.
    widthFor(9);
    window.editor().select(0, 0);
    window.editor().replaceSelection("\r\n");
    EXPECT_EQ(gutterWidth(), ten);
    window.editor().undo();
    EXPECT_EQ(gutterWidth(), nine);
}

TEST_F(ViewMenuTest, AClickBesideARowSelectsItsLineWithItsBreak)
{
    trigger(Command::LineNumbers);
    window.area().setText("first\r\nsecond\nthird");
    const int rowHeight = window.editor().fontMetrics().lineSpacing();
    // The second row's middle, below the margin above the first.
    QTest::mouseClick(&gutter(), Qt::LeftButton, {}, QPoint(2, 4 + rowHeight + rowHeight / 2));
    EXPECT_EQ(window.editor().selectionStart(), 7u);
    EXPECT_EQ(window.editor().selectionEnd(), 14u);
    EXPECT_EQ(window.editor().selectedBytes(), "second\n");
}

TEST_F(ViewMenuTest, EachChoiceIsKeptForTheNextRun)
{
    trigger(Command::StatusBar);
    EXPECT_EQ(run.viewSettings.stored, (ViewSettings{false, true}));
    trigger(Command::LineNumbers);
    EXPECT_EQ(run.viewSettings.stored, (ViewSettings{true, true}));

    struct NextRun : ViewMenuTest {
        using ViewMenuTest::ViewMenuTest;
        void TestBody() override {}
    } next(run.viewSettings.stored);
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

class StatusBarTest : public ViewMenuTest {
protected:
    StatusBarTest()
        : ViewMenuTest(ViewSettings{false, true})
    {}
    // Opens the file into a new document, so that Open asks nothing.
    void open(const std::string &bytes)
    {
        window.document().resetDocument();
        run.files.files["/docs/page.htm"] = bytes;
        run.chooser.chooseFile("/docs/page.htm");
        trigger(Command::Open);
    }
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
        expectSoon([this] { return texts(); }, row.shown, row.name);
    }
}

TEST_F(StatusBarTest, TellsAChangeUntilTheTextIsSavedOrMadeNew)
{
    open("<P>one</P>\r\n");
    expectSoon([this] { return modified(); }, std::string("Unchanged"));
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
    const std::string before = "Line 2, Column 1 | Unchanged | UTF-8 | CR LF | Line breaks: CR LF";
    expectSoon([this] { return texts(); }, before);

    // 100 KB in pieces of 1 KB, 2 ms apart.
    std::string slow;
    while (slow.size() < 100 * 1024)
        slow += "<P>line</P>\n";
    run.files.files["/docs/slow.htm"] = slow;
    run.files.pieceSize = 1024;
    run.files.pieceDelay = std::chrono::milliseconds(2);
    run.chooser.chooseFile("/docs/slow.htm");
    std::string whileLoading;
    QTimer::singleShot(60, &window, [&] {
        if (window.editor().document().isReadOnly())
            whileLoading = texts();
    });
    trigger(Command::Open);
    EXPECT_EQ(whileLoading, before);
    expectSoon([this] { return texts(); },
               std::string("Line 1, Column 1 | Unchanged | UTF-8 | LF | Line breaks: LF"));
}

} // namespace

} // namespace tagwright
