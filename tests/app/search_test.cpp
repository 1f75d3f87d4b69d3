// SPDX-License-Identifier: GPL-3.0-or-later
// The Search menu through the real program: its items, its windows and what they do to the text.
#include "app/program.h"
#include "mainwindow/main_window.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tagwright {

namespace {

using Selection = std::pair<std::size_t, std::size_t>;

class SearchTest : public ::testing::Test, public ScriptedProgram {
protected:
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
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == QLatin1String(focused);
        })) << name
            << " without the focus in " << focused;
        return *dialog;
    }

    template<typename Control = QWidget>
    static Control &control(QDialog &dialog, const char *name)
    {
        auto *found = dialog.findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    static QString note(QDialog &dialog) { return control<QLabel>(dialog, "lblNote").text(); }

    Selection selection() const { return {view.selectionStart(), view.selectionEnd()}; }

    MainWindow &window = main;
    TextView &view = main.editor();
};

TEST_F(SearchTest, FindSelectsEachMatchInTurnAndSaysWhatItFoundInItsWindow)
{
    window.area().setText("one two one\r\ntwo ONE");
    // Find Next before any search opens Find.
    trigger(Command::FindNext);
    QDialog &find = shown("frmFind", "txtFind");
    EXPECT_EQ(QApplication::activeWindow(), &find);
    QTest::keyClicks(&control(find, "txtFind"), "one");

    struct Step {
        const char *what;
        std::function<void()> act;
        Selection selected;
        const char *note;
    };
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
             control<QCheckBox>(find, "chkMatchCase").setChecked(true);
             control<QPushButton>(find, "cmdFindNext").click();
         },
         {0, 3},
         "Passed the end; went on from the start."},
        {"not found",
         [&] {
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
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    control<QLineEdit>(find, "txtFind").setText("(one");
    control<QCheckBox>(find, "chkRegularExpression").setChecked(true);
    enter();
    EXPECT_EQ(selection(), (Selection{0, 3}));
    EXPECT_TRUE(note(find).startsWith("Not a valid regular expression: "));

    // With the window closed, the menu repeats the last search that ran and says it in a tip.
    control<QPushButton>(find, "cmdClose").click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QDialog *>("frmFind"); }));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    trigger(Command::FindNext);
    EXPECT_EQ(QToolTip::text(), "\"three\" was not found.");
    EXPECT_EQ(window.area().text(), "one two one\r\ntwo ONE");
    EXPECT_FALSE(window.area().isModified());
}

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

TEST_F(SearchTest, FindTakesASelectionWithinOneLine)
{
    window.area().setText("one two\r\nthree");
    window.area().select(4, 3);
    trigger(Command::Find);
    QDialog &find = shown("frmFind", "txtFind");
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").text(), "two");
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").selectedText(), "two");

    // Over a line break it is no search: the field keeps what it had.
    window.area().select(4, 7);
    trigger(Command::Find);
    EXPECT_EQ(control<QLineEdit>(find, "txtFind").text(), "two");
}

TEST_F(SearchTest, ReplaceAllIsOneUndoStepAndReplaceGoesMatchByMatch)
{
    const std::string text = "<b>a</b>\r\n<B>b</B>\n<i>c</i>\r";
    window.area().setText(text);
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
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
    auto &replaceOne = control<QPushButton>(replace, "cmdReplace");
    replaceOne.click();
    EXPECT_EQ(window.area().text(), text);
    EXPECT_EQ(selection(), (Selection{0, 8}));
    replaceOne.click();
    EXPECT_EQ(window.area().text(), "<strong>a</strong>\r\n<B>b</B>\n<i>c</i>\r");
    EXPECT_EQ(selection(), (Selection{20, 28}));
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), text);
}

TEST_F(SearchTest, ReplaceAllPutsACharacterALatin1FileLacksAndFindsNothingToReplace)
{
    window.area().setContents("caf\xE9 CAF\xC9\r\n");
    ASSERT_EQ(window.area().encoding(), TextEncoding::Latin1);
    trigger(Command::Replace);
    QDialog &replace = shown("frmReplace", "txtFind");
    control<QLineEdit>(replace, "txtFind").setText(QStringLiteral("\u00E9"));
    control<QLineEdit>(replace, "txtReplace").setText(QStringLiteral("\u20AC"));
    control<QPushButton>(replace, "cmdReplaceAll").click();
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
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += std::string(static_cast<std::size_t>(run), 'a') + "! ab\r\n";
    text.resize(text.size() - 2);
    return text;
}

TEST_F(SearchTest, APatternTooComplexToSearchIsSaidSoNeverNotFound)
{
    constexpr const char *kTooComplex = "The regular expression is too complex to search.";
    struct Row {
        const char *what;
        std::string text;
        const char *pattern;
        bool regularExpression;
        Command command; // Replace for Replace All
        Selection selected;
        const char *note;
    };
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return note(replace) == row.note; }, 10'000))
            << note(replace).toStdString();
        EXPECT_EQ(selection(), row.selected);
        EXPECT_EQ(window.area().text(), row.text);
        EXPECT_FALSE(window.area().isModified());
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
    const std::function<void()> commands[] = {
        [&] { control<QPushButton>(replace, "cmdFindNext").click(); },
        [&] { control<QPushButton>(replace, "cmdReplaceAll").click(); },
    };
    for (const auto &command : commands) {
        window.area().select(3, 2);
        command();
        // The windows take input again before the search ends; its progress window, modal,
        // shows after half a second.
        QDialog *progress = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            progress = window.findChild<QDialog *>("frmSearching");
            return progress && progress->isVisible();
        }));
        EXPECT_EQ(QApplication::activeModalWidget(), progress);
        EXPECT_EQ(note(replace), "");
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
    control<QPushButton>(replace, "cmdFindNext").click();
    window.area().select(text.size(), text.size());
    window.area().setSelectedText("<P>");
    EXPECT_EQ(note(replace), "The search was stopped.");
    QTest::qWait(200);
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
    const QString replaced = QString::fromUtf8(text).replace(
        QRegularExpression("<b>(\\w+)</b>", QRegularExpression::CaseInsensitiveOption),
        "<strong>\\1</strong>");
    std::vector<TextChange> changes;
    std::size_t removed = 0;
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
    EXPECT_EQ(removed, matched);
    // The caret after the last replacement, before the last line's CR LF.
    const std::size_t lastEnd = view.document().buffer().size() - 2;
    EXPECT_EQ(selection(), (Selection{lastEnd, lastEnd}));

    changes.clear();
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), text);
    EXPECT_FALSE(window.area().isModified());
    EXPECT_FALSE(view.document().buffer().canUndo());
    EXPECT_EQ(changes.size(), 2000u);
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
    QTest::keyClick(&line, Qt::Key_Backspace);
    QTest::keyClicks(&line, "3");
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(selection(), (Selection{14, 14}));
    EXPECT_FALSE(goTo.isVisible());
}

} // namespace

} // namespace tagwright
