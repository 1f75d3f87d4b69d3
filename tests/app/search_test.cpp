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
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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
