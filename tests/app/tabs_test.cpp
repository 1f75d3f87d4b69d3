// SPDX-License-Identifier: GPL-3.0-or-later
// Documents in tabs through the real window: when the tabs show, what each tab keeps of its
// own, and the questions Close Tab and Exit ask with one document and with several.

#include "app/program.h"
#include "core/document_state.h"
#include "core/text_document.h"
#include "platform/text_view.h"
#include "tests/support/shown_program.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright {

namespace {

class TabsTest : public ShownProgramTest {
protected:
    QTabBar &tabs() { return *window.findChild<QTabBar *>(QStringLiteral("tabDocuments")); }
    // The labels once the window has shown the last change in them.
    QStringList labels()
    {
        QCoreApplication::processEvents();
        return window.tabLabels();
    }
    void type(const char *text) { QTest::keyClicks(&window.editor(), QLatin1String(text)); }

    MainWindow &window = main;
};

TEST_F(TabsTest, TheTabsShowFromTheSecondDocumentOnAndTheEditingAreaMakesRoomForThem)
{
    const QRect alone = window.editor().geometry();
    EXPECT_FALSE(tabs().isVisible());

    trigger(Command::NewTab);
    EXPECT_EQ(window.documentCount(), 2u);
    EXPECT_EQ(window.area().text(), kDefaultTemplate);
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_TRUE(tabs().isVisible());
    EXPECT_EQ(tabs().geometry().topLeft(), alone.topLeft());
    EXPECT_EQ(tabs().width(), alone.width());
    EXPECT_EQ(window.editor().geometry().top(), tabs().geometry().bottom() + 1);
    EXPECT_EQ(window.editor().geometry().bottom(), alone.bottom());
    EXPECT_EQ(labels(), QStringList({"Untitled", "Untitled"}));

    // Unchanged, it closes without a question, and the window is as it was.
    trigger(Command::CloseTab);
    EXPECT_EQ(window.documentCount(), 1u);
    EXPECT_FALSE(tabs().isVisible());
    EXPECT_EQ(window.editor().geometry(), alone);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(TabsTest, EachTabKeepsItsOwnTextUndoHistorySelectionTitleAndMark)
{
    files.files["/docs/R&D.htm"] = "first line\r\nsecond\r\n";
    chooser.chooseFile("/docs/R&D.htm");
    trigger(Command::Open);
    TextView &editor = window.editor();
    editor.select(0, 5);
    type("1st");
    editor.select(4, 8);

    trigger(Command::NewTab);
    type("new ");
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    EXPECT_EQ(labels(), QStringList({"*R&&D.htm", "*Untitled"}));
    EXPECT_EQ(window.tabTips(), QStringList({"/docs/R&D.htm", ""}));
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), kDefaultTemplate);
    EXPECT_EQ(labels(), QStringList({"*R&&D.htm", "Untitled"}));

    // The key goes to the window from the editing area; the first tab comes back as it was.
    QTest::keyClick(&editor, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window.currentDocument(), 0u);
    EXPECT_EQ(tabs().currentIndex(), 0);
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/R&D.htm");
    EXPECT_EQ(window.area().text(), "1st line\r\nsecond");
    EXPECT_EQ(editor.anchor(), 4u);
    EXPECT_EQ(editor.caret(), 8u);
    EXPECT_TRUE(window.action(Command::Undo)->isEnabled());
    trigger(Command::Undo);
    EXPECT_EQ(window.area().text(), "first line\r\nsecond");
    EXPECT_EQ(labels(), QStringList({"R&&D.htm", "Untitled"}));

    // The Window menu lists them in tab order, the one shown checked.
    const auto entry = [this](const char *name) {
        return window.findChild<QAction *>(QLatin1String(name));
    };
    EXPECT_EQ(entry("mnuDocument1")->text(), "&1 R&&D.htm");
    EXPECT_TRUE(entry("mnuDocument1")->isChecked());
    EXPECT_EQ(entry("mnuDocument2")->text(), "&2 Untitled");
    EXPECT_FALSE(entry("mnuDocument3")->isVisible());
    entry("mnuDocument2")->trigger();
    EXPECT_EQ(window.currentDocument(), 1u);
    QTest::keyClick(&editor, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window.currentDocument(), 0u) << "round the end";
}

TEST_F(TabsTest, ATabDraggedElsewhereTakesItsDocumentAlongAndAMiddleClickClosesIt)
{
    files.files["/docs/a.htm"] = "a";
    files.files["/docs/b.htm"] = "b";
    program.openGivenFile("/docs/a.htm");
    program.openGivenFile("/docs/b.htm");
    EXPECT_EQ(labels(), QStringList({"a.htm", "b.htm"}));
    tabs().moveTab(1, 0);
    EXPECT_EQ(labels(), QStringList({"b.htm", "a.htm"}));
    EXPECT_EQ(window.currentDocument(), 0u);
    EXPECT_EQ(window.documentAt(0).path(), "/docs/b.htm");
    EXPECT_EQ(window.findChild<QAction *>("mnuDocument1")->text(), "&1 b.htm");

    QTest::mouseClick(&tabs(), Qt::MiddleButton, {}, tabs().tabRect(1).center());
    EXPECT_EQ(window.documentCount(), 1u);
    EXPECT_EQ(window.area().text(), "b");
}

// A question as Close Tab and Exit ask it.
ScriptedPrompts::Asked saveQuestion(QuestionButtons buttons)
{
    return {"ask", "Do you want to save?", "Save?", buttons};
}

// Saved, a document is unchanged again: its mark goes and closing it asks nothing, until an
// edit, or an undo back past the save, changes it again.
TEST_F(TabsTest, ASavedDocumentIsUnchangedUntilItChangesAgain)
{
    files.files["/docs/a.htm"] = "a\r\n";
    program.openGivenFile("/docs/a.htm");
    trigger(Command::NewTab);
    type("new");
    chooser.chooseFile("/docs/new.htm");
    trigger(Command::Save); // Save As, for an untitled document
    window.showDocument(0);
    type("x");
    EXPECT_EQ(labels(), QStringList({"*a.htm", "new.htm"}));
    trigger(Command::Save);
    EXPECT_EQ(files.files["/docs/a.htm"], "xa\r\n");
    EXPECT_EQ(labels(), QStringList({"a.htm", "new.htm"}));

    trigger(Command::Undo); // the text is no longer the file's
    EXPECT_EQ(labels(), QStringList({"*a.htm", "new.htm"}));
    trigger(Command::Redo);
    EXPECT_EQ(labels(), QStringList({"a.htm", "new.htm"}));
    // Closing either asks nothing now; nor does Exit with the one left.
    trigger(Command::CloseTab);
    trigger(Command::CloseTab);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(window.documentCount(), 1u);
}

// The files open at Exit come back in the next run: in tab order, each at its caret, the one
// shown shown again and the untouched template making way for the first. A file that went
// is named once; one open already keeps its own caret.
TEST_F(TabsTest, ReopenLastSessionBringsBackTheFilesOfTheLastExit)
{
    const std::string odd = "/site/\xff b.htm"; // a name that is not UTF-8
    files.files["/site/a.htm"] = "<P>a</P>\r\n";
    files.files[odd] = "<P>b</P>\r\n<P>\xc3\xa9</P>\r\n";
    files.files["/site/gone.htm"] = "gone";
    files.files["/site/c.htm"] = "<P>ccc</P>";
    EXPECT_FALSE(window.action(Command::ReopenSession)->isEnabled());
    program.openGivenFiles({"/site/a.htm", odd, "/site/gone.htm"});
    trigger(Command::NewTab); // untitled: nothing to come back to
    type("new");
    program.openGivenFile("/site/c.htm");
    window.editor().select(2, 9);
    window.showDocument(1);
    window.editor().select(1, 15); // after the "é"
    // Cancel at Exit leaves the session of the run before.
    prompts.answers = {Answer::Cancel};
    trigger(Command::Exit);
    EXPECT_FALSE(ended);
    EXPECT_EQ(recentFiles.storedSession, Session{});
    // The session keeps the tab the user had, not the one Exit asked about.
    window.showDocument(1);
    prompts.answers = {Answer::No};
    trigger(Command::Exit);
    ASSERT_TRUE(ended);
    const Session left{{{"/site/a.htm", 0}, {odd, 15}, {"/site/gone.htm", 0}, {"/site/c.htm", 9}},
                       1};
    EXPECT_EQ(recentFiles.storedSession, left);

    ScriptedProgram next(left);
    next.files.files = files.files;
    next.files.files.erase("/site/gone.htm");
    next.files.files["/site/c.htm"] = "<P>"; // shorter now than its caret
    MainWindow &again = next.main;
    again.load({});
    QAction &reopen = *again.action(Command::ReopenSession);
    EXPECT_EQ(reopen.parent(), again.findChild<QMenu *>(QStringLiteral("mnuRecent")));
    ASSERT_TRUE(reopen.isEnabled());
    reopen.trigger();
    ASSERT_EQ(again.documentCount(), 3u);
    const std::vector<std::pair<std::string, std::size_t>> expected{
        {"/site/a.htm", 0}, {odd, 15}, {"/site/c.htm", 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(again.documentAt(i).path(), expected[i].first) << i;
        EXPECT_EQ(again.caretOf(i), expected[i].second) << i;
    }
    EXPECT_EQ(again.currentDocument(), 1u);
    EXPECT_EQ(again.area().text(), "<P>b</P>\r\n<P>\xc3\xa9</P>");
    const ScriptedPrompts::Asked gone{"tell",
                                      "These files of the last session are no longer there and "
                                      "were not opened:\n\n/site/gone.htm",
                                      "Reopen Last Session"};
    EXPECT_EQ(next.prompts.asked, std::vector<ScriptedPrompts::Asked>{gone});

    // Again, with the files open: nothing opens twice, and the carets stay where they are.
    again.editor().select(4, 4);
    again.showDocument(0);
    reopen.trigger();
    EXPECT_EQ(again.documentCount(), 3u);
    EXPECT_EQ(again.caretOf(1), 4u);
    EXPECT_EQ(again.currentDocument(), 1u);
    EXPECT_EQ(next.prompts.asked, (std::vector<ScriptedPrompts::Asked>{gone, gone}));
}

struct QuestionCase {
    const char *name;
    std::vector<bool> changed; // one document a flag, in tab order
    Command command;
    std::vector<Answer> answers;
    std::vector<ScriptedPrompts::Asked> asked;
    bool ended;
    std::size_t documentsLeft;
    std::size_t shownLast; // the document shown when it is over
    std::vector<std::string> written;
};

const auto kYesNo = saveQuestion(QuestionButtons::YesNo);
const auto kYesNoCancel = saveQuestion(QuestionButtons::YesNoCancel);

const QuestionCase kQuestionCases[] = {
    {"CloseUnchanged", {false, false}, Command::CloseTab, {}, {}, false, 1, 0, {}},
    {"CloseChangedNo",
     {false, true},
     Command::CloseTab,
     {Answer::No},
     {kYesNoCancel},
     false,
     1,
     0,
     {}},
    {"CloseChangedCancelKeepsIt",
     {false, true},
     Command::CloseTab,
     {Answer::Cancel},
     {kYesNoCancel},
     false,
     2,
     1,
     {}},
    {"CloseChangedYesSavesFirst",
     {false, true},
     Command::CloseTab,
     {Answer::Yes},
     {kYesNoCancel},
     false,
     1,
     0,
     {"/docs/kept.htm"}},
    {"CloseTheLastChangedNo",
     {true},
     Command::CloseTab,
     {Answer::No},
     {kYesNoCancel},
     false,
     1,
     0,
     {}},
    // With one document, Exit asks as it always did: whenever there is text, without Cancel.
    {"ExitOneUnchanged", {false}, Command::Exit, {Answer::No}, {kYesNo}, true, 1, 0, {}},
    {"ExitSeveralUnchangedAsksNothing", {false, false}, Command::Exit, {}, {}, true, 2, 1, {}},
    {"ExitSeveralAsksTheChangedInTabOrder",
     {true, false, true},
     Command::Exit,
     {Answer::No, Answer::No},
     {kYesNoCancel, kYesNoCancel},
     true,
     3,
     2,
     {}},
    {"ExitSeveralCancelStaysOnTheTabAsked",
     {true, true, false},
     Command::Exit,
     {Answer::No, Answer::Cancel},
     {kYesNoCancel, kYesNoCancel},
     false,
     3,
     1,
     {}},
};

class TabQuestions : public TabsTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(TabQuestions, AskAboutEachChangedDocumentAndLoseNothingKept)
{
    const QuestionCase &c = GetParam();
    for (std::size_t i = 0; i < c.changed.size(); ++i) {
        if (i > 0)
            trigger(Command::NewTab);
        if (c.changed[i])
            type("typed ");
    }
    prompts.answers.assign(c.answers.begin(), c.answers.end());
    for (const std::string &path : c.written)
        chooser.chooseFile(path);
    trigger(c.command);

    EXPECT_EQ(prompts.asked, c.asked);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(window.documentCount(), c.documentsLeft);
    EXPECT_EQ(window.currentDocument(), c.shownLast);
    std::vector<std::string> written;
    for (const auto &[path, bytes] : files.files)
        written.push_back(path);
    EXPECT_EQ(written, c.written);
    for (const std::string &path : c.written)
        EXPECT_EQ(files.files[path].substr(0, 6), "typed ");
    // A Cancel keeps the text asked about; any other end of a close leaves the template,
    // the last one's or the neighbour's.
    const bool cancelled = !c.answers.empty() && c.answers.back() == Answer::Cancel;
    if (cancelled) {
        EXPECT_EQ(window.area().text().substr(0, 6), "typed ");
    } else if (!c.ended) {
        EXPECT_EQ(window.area().text(), kDefaultTemplate);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TabQuestions, ::testing::ValuesIn(kQuestionCases),
                         [](const auto &tested) { return std::string(tested.param.name); });

} // namespace

} // namespace tagwright
