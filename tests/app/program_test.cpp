// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"
#include "core/clipboard.h"
#include "core/document_state.h"
#include "mainwindow/main_window.h"
#include "notice/notice_dialog.h"
#include "platform/text_view.h"
#include "platform/twips.h"
#include "platform/window_frame.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/memory_recent_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_program.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/shown_program.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using namespace std::string_literals;

// Drives a whole program through its real window, with files, prompts, choosers, printer and
// clipboard held in memory. A test first puts files and scripted answers in place, then clicks,
// types or triggers a command, and then reads the window, the stored files and the list of
// questions asked. Answers and choices must be queued before the step that asks for them, since
// that step runs to its end before the test goes on.
class ProgramTest : public ShownProgramTest {
protected:
    // The toolbar images are labels, found here by object name, so the name must match in case
    // too, as in "imgOpen" and "ImgSave". A failed ASSERT leaves this helper but not the test that
    // called it, which is why the failure prints the name.
    void click(const char *image)
    {
        auto *label = window.findChild<QLabel *>(QLatin1String(image));
        ASSERT_NE(label, nullptr) << image;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // Another name for the base fixture's window, not a second one.
    MainWindow &window = main;
};

// The rows and the steps after them share one open document, so each starts from the text and the
// file that the step before has left.
TEST_F(ProgramTest, ComingBackToTheWindowOffersToReadAChangedFileAgainOnce)
{
    files.files["/docs/a.htm"] = "mine\n";
    chooser.chooseFile("/docs/a.htm");
    click("imgOpen");
    // A second top-level window, there to take the activation away so that the program's window
    // can get it back.
    QWidget elsewhere;
    // Waits for both changes of activation, as the window system may deliver them late; without
    // the first wait the program's window might not lose the activation at all. The ASSERTs leave
    // the lambda, not the test.
    const auto comeBack = [&] {
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    };
    const std::string question = "\"/docs/a.htm\" has been changed by another program. Read it "
                                 "again? The text here is replaced by the file's.";
    struct Row {
        const char *what;
        std::string onDisk;           // nothing: the file is left as it is
        std::optional<Answer> answer; // nullopt: nothing is asked
        std::string text;             // in the window afterwards
    };
    // The order matters. After "changed, kept" the file still says "theirs" while the window says
    // "mine", and the third row comes back in just that state to show that the refused change is
    // not offered again. The fourth writes a new change, which is.
    const Row rows[] = {
        {"unchanged", "", std::nullopt, "mine"},
        {"changed, kept", "theirs\n", Answer::No, "mine"},
        {"asked once for one change", "", std::nullopt, "mine"},
        {"changed again, read", "theirs again\n", Answer::Yes, "theirs again"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.onDisk.empty())
            files.files["/docs/a.htm"] = row.onDisk;
        prompts.asked.clear();
        if (row.answer)
            prompts.answers.push_back(*row.answer);
        comeBack();
        // The offer comes just after the activation; a question that is not to come is
        // given the same time to show that it does not.
        const std::size_t expected = row.answer ? 1u : 0u;
        // Waits for one question too many, so running out the 100 ms is the good outcome. With an
        // answer scripted a second question would fail the row; with none, the first would.
        EXPECT_FALSE(QTest::qWaitFor([&] { return prompts.asked.size() > expected; }, 100));
        // Has to stop the test on a wrong count, because asked[0] is read next.
        ASSERT_EQ(prompts.asked.size(), expected);
        if (row.answer) {
            EXPECT_EQ(prompts.asked[0],
                      (ScriptedPrompts::Asked{"ask", question, "Reload", QuestionButtons::YesNo}));
        }
        // The window shows the text without the file's final break: "theirs again\n" on disk is
        // "theirs again" here.
        EXPECT_EQ(window.area().text(), row.text);
    }
    // What was read again is what Save writes over without a question.
    QTest::keyClicks(&window.editor(), "X");
    prompts.asked.clear();
    click("ImgSave");
    EXPECT_TRUE(prompts.asked.empty());
    // The X lands at the start, where the caret was, and the final break that the window does not
    // show is written back.
    EXPECT_EQ(files.files["/docs/a.htm"], "Xtheirs again\n");

    // Read again, the text keeps its caret where it was, as far as the new text reaches.
    for (const auto &[onDisk, caret] :
         {std::pair<std::string, std::size_t>{"theirs, longer\n", 5}, {"ab\n", 2}}) {
        SCOPED_TRACE(onDisk);
        // Both rounds start with the caret at 5. "theirs, longer" has 14 characters, so the caret
        // stays at 5; "ab" has 2, so it can go no further than 2.
        window.editor().select(5, 5);
        files.files["/docs/a.htm"] = onDisk;
        prompts.answers.push_back(Answer::Yes);
        comeBack();
        // The question may come after comeBack has returned. Its scripted answer being used up is
        // the sign that it was asked, and the text is compared after that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.answers.empty(); }, 2000));
        EXPECT_EQ(window.area().text() + "\n", onDisk);
        EXPECT_EQ(window.editor().caret(), caret);
    }
}

// A file that comes slowly, a piece of 1 KB each 5 ms, as from a slow disk: 1.5 s in all.
std::string slowFile(MemoryFileStore &files, const std::string &path)
{
    std::string text;
    // Numbered lines make the text differ from place to place, so a lost or repeated piece would
    // show in a comparison. The loop stops at 307200 bytes or just over, which at 1024 a piece is
    // about 300 pieces.
    for (int line = 0; text.size() < 300 * 1024; ++line)
        text += "<P>line " + std::to_string(line) + "</P>\r\n";
    // The last line already ends in a break, so this one leaves an empty line at the end. The
    // final CR LF is what the window leaves out, and the one before it stays in the text.
    files.files[path] = text + "\r\n";
    // The pace is set for the whole store, not for this path, so a file opened later in the same
    // test comes slowly too. A file that should open quickly must be opened before this call.
    files.pieceSize = 1024;
    files.pieceDelay = std::chrono::milliseconds(5);
    return text + "\r\n";
}

// Open does not return until the file is in, yet it keeps events running meanwhile. The two timers
// are therefore set before the command, and what they saw is checked after it.
TEST_F(ProgramTest, OpenShowsTheFirstScreenAtOnceAndTakesNoInputWhileTheFileComes)
{
    const std::string text = slowFile(files, "/docs/slow.htm");
    chooser.chooseFile("/docs/slow.htm");
    bool previewed = false;
    bool progressShown = false;
    // At 200 ms of some 1500 the first pieces are there and most of the file is not. The checks in
    // here look at that halfway state, which is gone once Open returns.
    QTimer::singleShot(200, &window, [&] {
        TextView &view = window.editor();
        // Compares the first 40 bytes, which lie well within the first piece of 1024, so the check
        // does not depend on how much more has come.
        previewed = view.document().isReadOnly() &&
                    view.document().buffer().bytes(0, 40) == text.substr(0, 40);
        // These keys must be dropped, not kept for later: the comparison with the whole file after
        // Open would find them in the text.
        QTest::keyClicks(&view, "typed");
        // The title still names no document while the file is coming; the new path appears when
        // Open is done.
        EXPECT_EQ(window.windowTitle(), "Tagwright ");
    });
    // Late enough for the progress window to have come up, and still well before the 1.5 s are
    // over.
    QTimer::singleShot(900, &window, [&] {
        const auto *progress = window.findChild<QProgressDialog *>();
        progressShown = progress && progress->isVisible();
    });
    trigger(Command::Open);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(progressShown);
    // The 2 bytes taken off are the final CR LF, which the window does not show as text.
    EXPECT_EQ(window.area().text(), text.substr(0, text.size() - 2));
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/slow.htm");
    EXPECT_FALSE(window.area().isModified());
    EXPECT_FALSE(window.editor().isReadOnly());
    EXPECT_TRUE(prompts.asked.empty());
    // Saved back byte for byte, its final break and all.
    QTest::keyClicks(&window.editor(), "X");
    click("ImgSave");
    EXPECT_EQ(files.files["/docs/slow.htm"], "X" + text);
}

// The first document is opened before the store is slowed, and is then edited, so that the stopped
// Open has a text, a changed mark, a title and a history to leave alone.
TEST_F(ProgramTest, EscapeStopsAnOpenAndLeavesTheEditorAsItWas)
{
    files.files["/docs/mine.htm"] = "mine\n";
    chooser.chooseFile("/docs/mine.htm");
    trigger(Command::Open);
    QTest::keyClicks(&window.editor(), "edited ");
    slowFile(files, "/docs/slow.htm");
    prompts.answers.push_back(Answer::No); // not to save first
    chooser.chooseFile("/docs/slow.htm");
    // Escape has to be sent from a timer, since Open holds the test until it ends. 200 ms falls
    // inside the 1.5 s that the file takes.
    QTimer::singleShot(200, &window, [&] { QTest::keyClick(&window.editor(), Qt::Key_Escape); });
    trigger(Command::Open);
    EXPECT_EQ(window.area().text(), "edited mine");
    EXPECT_TRUE(window.area().isModified());
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/mine.htm");
    EXPECT_FALSE(window.editor().isReadOnly());
    ASSERT_EQ(prompts.asked.size(), 1u); // the question before, and no message after
    // The text kept its history, and Save still writes where it came from.
    window.editor().undo();
    // One undo takes back all of "edited ", and what is left is the text as it was opened.
    EXPECT_EQ(window.area().text(), "mine");
    QTest::keyClicks(&window.editor(), "again ");
    click("ImgSave");
    // The file also gets back its own final break, "\n", not the CR LF of the file whose opening
    // was stopped.
    EXPECT_EQ(files.files["/docs/mine.htm"], "again mine\n");
}

// Mixed line breaks, bytes that are not valid text, byte order marks, a very long line and an
// empty file must each come out of Save exactly as they went in.
TEST_F(ProgramTest, FilesComeBackByteForByteThroughOpenAnEditAndSave)
{
    // The s suffix keeps the strings that hold NUL bytes whole; without it they would end at the
    // first NUL. The literal with the mark is split in two because a hex escape goes on as long as
    // hex digits follow, and would take in the "a" of "a mark".
    const std::string awkward[] = {
        "a\r\nb\nc\rd",
        "ends in CR LF\r\n",
        "\r\n\n\r",
        "Latin-1: caf\xE9 \x80\xFF\r\n",
        "nul\0 and \x1A bytes\n"s,
        "\xEF\xBB\xBF"
        "a mark, and another: \xEF\xBB\xBF\r\n",
        "\xFF\xFE<\0P\0>\0\xE9\0=\xD8\0\xDE\r\0\n\0"s, // UTF-16 LE ending in CR LF
        "\xFE\xFF\0<\0P\0>\0\r\0\n\0\n"s,              // UTF-16 BE, two breaks
        "\xFF\xFE\0\xD8\r\0\n\0"s,                     // not UTF-16 after all
        std::string(200'000, 'w') + " a long line\n",
        "",
    };
    // The first Open replaces the untouched template and asks nothing. From the second on, a
    // titled document is in the way and a question comes, even though it has just been saved.
    bool titled = false;
    for (const std::string &file : awkward) {
        // Names the failing case by its first 40 bytes, printed with escapes, which keeps the line
        // of 200000 letters out of the output.
        SCOPED_TRACE(::testing::PrintToString(file.substr(0, 40)));
        files.files["/docs/round.htm"] = file;
        if (titled)
            prompts.answers.push_back(Answer::No); // not to save the one before
        titled = true;
        chooser.chooseFile("/docs/round.htm");
        trigger(Command::Open);
        // The X and the Backspace send the text through a real edit that leaves it as it was, so
        // any difference in the saved file comes from reading, editing or writing and not from the
        // test.
        QTest::keyClicks(&window.editor(), "X");
        QTest::keyClick(&window.editor(), Qt::Key_Backspace);
        click("ImgSave");
        EXPECT_EQ(files.files["/docs/round.htm"], file);
    }
}

// One document is carried through Open, Save, Save As, Print and New, by image in some steps and
// by command in others.
TEST_F(ProgramTest, MenusAndToolbarRunTheFileCommands)
{
    files.files["/docs/a.htm"] = "hello\n";
    chooser.chooseFile("/docs/a.htm");
    click("imgOpen"); // the untouched template goes without a question
    EXPECT_EQ(window.area().text(), "hello");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/a.htm");

    QTest::keyClicks(&window.editor(), "X");
    click("ImgSave");
    EXPECT_EQ(files.files["/docs/a.htm"], "Xhello\n");

    chooser.chooseFile("/docs/b.htm");
    trigger(Command::SaveAs);
    EXPECT_EQ(files.files["/docs/b.htm"], "Xhello\n");
    // After Save As the window belongs to the new path. Both files now hold the same bytes, final
    // break included.
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/b.htm");

    click("imgPrint");
    trigger(Command::Print);
    // The printer gets the text as the window holds it, without the final break, and the image and
    // the command each print it once.
    EXPECT_EQ(printer.printed, (std::vector<std::string>{"Xhello", "Xhello"}));

    // The answers are taken in order. Cancel meets the click on imgNew and leaves the text
    // standing; No meets the Template command, which then replaces it unsaved.
    prompts.answers = {Answer::Cancel, Answer::No};
    click("imgNew");
    EXPECT_EQ(window.area().text(), "Xhello");
    trigger(Command::Template);
    EXPECT_EQ(window.area().text(), kDefaultTemplate);
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].title, "Save?");
    EXPECT_FALSE(ended);
}

TEST_F(ProgramTest, ClosingTheWindowRunsExitWhichMayStay)
{
    // The first close is told Yes, to save, but the document has no name and the chooser for one
    // is cancelled, so nothing is saved and the window stays. The second is told No and the
    // program ends.
    prompts.answers = {Answer::Yes, Answer::No};
    chooser.cancel();
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.area().text(), kDefaultTemplate);

    window.close();
    EXPECT_TRUE(ended);
    EXPECT_EQ(window.area().text(), "");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0], (ScriptedPrompts::Asked{"ask", "Do you want to save?", "Save?",
                                                        QuestionButtons::YesNo}));
}

// The two clipboards hold different texts from the start, so a key or an image that reached the
// wrong one would show at once.
TEST_F(ProgramTest, EditKeysAndImagesRunTheEditCommandsOnTheProgramsClipboard)
{
    // The widget's own paste would take the system's text; the commands take ours.
    QApplication::clipboard()->setText(QStringLiteral("system"));
    clipboard.setText("ours");
    EditingArea &area = window.area();
    TextView &box = window.editor();
    area.setText("one two three");

    // The area's select takes a start and a length: 4 and 3 pick "two" out of "one two three".
    area.select(4, 3);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "one ours three");

    area.select(0, 3);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "one");
    // Cut works on the same "one" that Copy has just taken, so this also needs Copy to leave the
    // selection in place.
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(area.text(), " ours three");

    area.select(1, 4);
    click("imgCut");
    EXPECT_EQ(clipboard.text(), "ours");
    click("imgPaste");
    // The caret stands after what was pasted, so the second paste follows the first: a space,
    // "ours", "ours", " three".
    click("imgPaste");
    EXPECT_EQ(area.text(), " oursours three");
    // Copy with nothing selected is not ignored: it replaces the "ours" on the clipboard with an
    // empty text.
    area.select(0, 0);
    click("imgCopy");
    EXPECT_EQ(clipboard.text(), "");
    // Selects the 8 characters of "oursours". Pasting from the emptied clipboard still replaces
    // them, with nothing, which leaves the two spaces before "three".
    area.select(1, 8);
    clipboard.clear();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "  three");
    EXPECT_EQ(QApplication::clipboard()->text(), "system");
}

TEST_F(ProgramTest, FontAndColoursRestyleTheWholeEditingArea)
{
    TextView &box = window.editor();
    const QFont designed = box.font();
    // A cancelled chooser must leave the font untouched; the values it was opened with are checked
    // all the same, as they come from the font in use.
    chooser.cancel();
    trigger(Command::Font);
    EXPECT_EQ(chooser.shown.at(0).values.fontName,
              "Liberation Sans"); // what "MS Sans Serif" is here
    EXPECT_FLOAT_EQ(chooser.shown.at(0).values.fontSize, 9.75f);
    EXPECT_EQ(box.font(), designed);

    chooser.choices.emplace_back([](ChooserValues &values) {
        values.fontName = "Liberation Serif";
        values.fontSize = 14;
        values.fontBold = true;
        values.fontUnderline = true;
    });
    // Taken by the second Font command. A size of 0 must not reach the editor, and the checks
    // below still find 14 points and the rest of the first choice.
    chooser.choices.emplace_back([](ChooserValues &values) { values.fontSize = 0; });
    trigger(Command::Font);
    trigger(Command::Font);
    EXPECT_EQ(box.font().family(), "Liberation Serif");
    EXPECT_EQ(box.font().pointSizeF(), 14);
    EXPECT_TRUE(box.font().bold());
    EXPECT_TRUE(box.font().underline());
    EXPECT_FALSE(box.font().italic());

    // The chooser's colours hold red in the lowest byte and blue in the third, so 0x000000FF is
    // red and 0x00FF0000 is blue, the reverse of the usual RGB order.
    chooser.chooseColor(0x000000FF);
    trigger(Command::TextColor);
    chooser.chooseColor(0x00FF0000);
    trigger(Command::TextBackground);
    chooser.cancel();
    trigger(Command::TextBackground);
    // Qt keeps separate colours for an active and an inactive window. Both are checked, or the
    // text could change colour when another window is used. The base is still blue although the
    // last chooser was cancelled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(box.palette().color(group, QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(box.palette().color(group, QPalette::Base), QColor(Qt::blue));
    }
}

TEST_F(ProgramTest, HeadingButtonsWrapTheSelection)
{
    for (int level = 1; level <= 6; ++level) {
        // Set afresh for each level, so that the tags of one button are not in the next one's
        // text. Start 2 and length 5 select "title".
        window.area().setText("a title b");
        window.area().select(2, 5);
        const std::string name = "sscmdH" + std::to_string(level);
        auto &button = *window.findChild<QPushButton *>(QString::fromStdString(name));
        EXPECT_EQ(button.text().toStdString(), "H" + std::to_string(level));
        // The buttons stand in a column, 420 twips from one to the next and 405 high, which leaves
        // a gap of 15. H3, for example, starts at 420 * 2 = 840.
        EXPECT_EQ(button.geometry(), toPixels(TwipsRect{0, 420 * (level - 1), 405, 405}));
        QTest::mouseClick(&button, Qt::LeftButton);
        const std::string tag = "H" + std::to_string(level);
        EXPECT_EQ(window.area().text(), "a <" + tag + ">title</" + tag + "> b");
        // Wrapping also leaves the selected text, without its tags, on the program's clipboard.
        EXPECT_EQ(clipboard.text(), "title");
    }
}

TEST_F(ProgramTest, EditMenuUndoesRedoesAndSelectsAllGreyedWhenThereIsNothingToDo)
{
    // Reads the captions in menu order with "-" for a separator, so a moved item or a lost
    // separator fails as well as a changed name.
    QStringList edit;
    for (QAction *item : window.findChild<QMenu *>("mnuEdit")->actions())
        edit << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(edit,
              QStringList({"&Cut", "&Copy", "&Paste", "-", "&Undo", "&Redo", "Select &All", "-",
                           "Auto &Indent", "C&lose Tags", "Insert &End Tags", "Complete &Names"}));
    QAction &undo = *window.action(Command::Undo);
    QAction &redo = *window.action(Command::Redo);
    EXPECT_EQ(undo.shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo.shortcut(), QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(window.action(Command::SelectAll)->shortcut(), QKeySequence("Ctrl+A"));

    // Text set from the program starts with an empty history: neither Undo nor Redo has anything
    // to do until the Bold command below.
    window.area().setText("a word b");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
    window.area().select(2, 4);
    program.commands().run(Command::Bold);
    const std::string bold = "a <B>word</B> b";
    EXPECT_EQ(window.area().text(), bold);
    EXPECT_TRUE(undo.isEnabled());
    // One undo must take away both tags, which makes the wrapping a single step in the history.
    undo.trigger();
    EXPECT_EQ(window.area().text(), "a word b");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());
    redo.trigger();
    EXPECT_EQ(window.area().text(), bold);
    EXPECT_FALSE(redo.isEnabled());
    // The widget's own Ctrl+Y still redoes.
    undo.trigger();
    window.editor().setFocus();
    // Ctrl+Y is not the menu's key for Redo, which is Ctrl+Shift+Z, so this goes through the
    // editor itself and must use the same history.
    QTest::keyClick(&window.editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.area().text(), bold);

    window.action(Command::SelectAll)->trigger();
    EXPECT_EQ(window.area().selectionStart(), 0u);
    EXPECT_EQ(window.area().selectionLength(), bold.size());
}

TEST_F(ProgramTest, EveryCommandHasItsHandlerAndEachKindOfControlRunsItsOwn)
{
    EXPECT_EQ(program.commands().missing(), std::vector<Command>{});
    // A menu item, a toolbar image, a heading button and a palette button each run their own
    // command: one recording handler in place of every one shows which control ran which.
    std::vector<Command> ran;
    // The command is copied into each handler, as row refers to the table entry of the current
    // turn; ran is shared by reference. With these handlers in place no command does its real
    // work, so none opens a chooser or asks anything.
    for (const CommandRow &row : commandRows())
        program.commands().set(row.command,
                               [&ran, command = row.command] { ran.push_back(command); });
    window.action(Command::Save)->trigger();
    click("imgCut");
    QTest::mouseClick(window.findChild<QPushButton *>("sscmdH3"), Qt::LeftButton);
    // Shown directly, since the commands by now do nothing but record themselves.
    program.palettes().show(Palette::Format);
    QTest::mouseClick(
        program.palettes().window(Palette::Format)->findChild<QPushButton *>("SScmdOL"),
        Qt::LeftButton);
    EXPECT_EQ(ran, (std::vector<Command>{Command::Save, Command::Cut, Command::Heading3,
                                         Command::OrderedList}));
}

// Lists what a user would see of a menu: hidden items are left out and a separator is "-". The
// recent files menu needs this, as its unused entries are present but hidden.
QStringList captions(const QMenu &menu)
{
    QStringList items;
    for (QAction *item : menu.actions()) {
        if (item->isVisible())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return items;
}

// The file replaces the untouched template without a question and goes into the recent files, just
// as one chosen in Open does.
TEST_F(ProgramTest, AFileGivenOnTheCommandLineOpensAsOpenWould)
{
    files.files["/docs/given.htm"] = "<P>given</P>\r\n";
    program.openGivenFile("/docs/given.htm");
    EXPECT_EQ(window.area().text(), "<P>given</P>");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/given.htm");
    EXPECT_EQ(recentFiles.stored, std::vector<std::string>{"/docs/given.htm"});
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(ProgramTest, AGivenFileThatCannotBeReadIsToldAndTheTemplateStays)
{
    // Two ways to fail: this path is made to fail with its own message, while the other is simply
    // not in the store.
    files.failures["/docs/locked.htm"] = "Permission denied";
    for (const char *path : {"/docs/missing.htm", "/docs/locked.htm"})
        program.openGivenFile(path);
    EXPECT_EQ(prompts.asked,
              (std::vector<ScriptedPrompts::Asked>{
                  {"tell", "Cannot open \"/docs/missing.htm\": No such file or directory", "Open"},
                  {"tell", "Cannot open \"/docs/locked.htm\": Permission denied", "Open"}}));
    EXPECT_EQ(window.area().text(), kDefaultTemplate);
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    // A failed open must leave no trace on disk: no empty file under the missing name, nothing
    // written, and no entry in the recent files.
    EXPECT_TRUE(files.files.empty());
    EXPECT_TRUE(files.written.empty());
    EXPECT_TRUE(recentFiles.stored.empty());
}

// Drops as a file manager makes them: onto a widget, with the URLs and the names as text.
void drop(QWidget &target, const QList<QUrl> &urls, const QString &text = {})
{
    QMimeData data;
    data.setUrls(urls);
    // A text given by the caller wins; otherwise the first address serves as the text, as long as
    // there is one.
    data.setText(text.isEmpty() && !urls.isEmpty() ? urls.front().toString() : text);
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    // The entering event comes before the drop, as in a real drag. sendEvent returns after the
    // event has been handled, so data and both events can live on the stack.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    // Lets anything the drop has left in the event queue run before the caller looks at the
    // window.
    QCoreApplication::processEvents();
}

TEST_F(ProgramTest, AFileDroppedOnTheWindowOpensAsOpenWouldAndDroppedTextIsTyped)
{
    files.files["/docs/one.htm"] = "one\r\n";
    files.files["/docs/\xff two.htm"] = "two\n";
    TextView &area = window.editor();
    // A scrolling widget gets its mouse and drop events on the viewport, so that is the target for
    // the text area.
    drop(*area.viewport(), {QUrl::fromLocalFile("/docs/one.htm")});
    EXPECT_EQ(window.area().text(), "one");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/one.htm");
    EXPECT_TRUE(prompts.asked.empty()) << "the untouched template is not asked about";

    // Onto the heading bar, beside a titled document, the file opens in a tab of its own,
    // asking nothing; the name's byte that is not UTF-8 still finds its file.
    drop(*window.findChild<QWidget *>("Picture2"),
         {QUrl(QStringLiteral("file:///docs/%FF%20two.htm")), QUrl("https://example.org/")});
    EXPECT_EQ(window.area().text(), "two");
    EXPECT_EQ(recentFiles.stored.front(), "/docs/\xff two.htm");
    EXPECT_TRUE(prompts.asked.empty());
    // Two documents for two files: the web address dropped along with the second file has opened
    // nothing.
    ASSERT_EQ(window.documentCount(), 2u);
    EXPECT_EQ(window.documentAt(0).path(), "/docs/one.htm");

    // A file that is open already brings its tab forward.
    drop(*area.viewport(), {QUrl::fromLocalFile("/docs/one.htm")});
    EXPECT_EQ(window.documentCount(), 2u);
    EXPECT_EQ(window.area().text(), "one");
    // Brings the other tab forward again, so that the text dropped next goes into "two" and not
    // into "one".
    drop(*area.viewport(), {QUrl(QStringLiteral("file:///docs/%FF%20two.htm"))});

    // A web address is no file: its text goes in where it falls, as any dropped text.
    drop(*area.viewport(), {QUrl("https://example.org/")}, "<A>");
    // The drop falls at the middle of the view, well past the short text, and so the "<A>" goes in
    // at its end.
    EXPECT_EQ(window.area().text(), "two<A>");
    EXPECT_EQ(recentFiles.stored.front(), "/docs/\xff two.htm");
}

TEST_F(ProgramTest, OpenRecentListsTheFilesOpenedAndSavedLatestFirstAndOpensThem)
{
    const QMenu &recent = *window.findChild<QMenu *>("mnuRecent");
    // With no files the list still shows its fixed items, and the leading separator is what
    // follows the hidden entries.
    EXPECT_EQ(captions(recent), QStringList({"-", "&Clear List", "-", "Reopen Last &Session"}));
    EXPECT_FALSE(window.action(Command::ClearRecent)->isEnabled());

    files.files["/docs/a.htm"] = "a\r\n";
    files.files["/docs/R&D.htm"] = "rd\r\n";
    chooser.chooseFile("/docs/a.htm");
    trigger(Command::Open);
    chooser.chooseFile("/docs/R&D.htm");
    prompts.answers = {Answer::No}; // a titled document is asked about
    trigger(Command::Open);
    chooser.chooseFile("/docs/b.htm");
    // Save As turns the open R&D.htm into b.htm, which puts b.htm at the head of the list and
    // leaves R&D.htm in it, though no longer open.
    trigger(Command::SaveAs);
    // The "&" in the file's name is doubled, or the menu would take it for the mark of a shortcut
    // key and not show it.
    EXPECT_EQ(captions(recent),
              QStringList({"&1 /docs/b.htm", "&2 /docs/R&&D.htm", "&3 /docs/a.htm", "-",
                           "&Clear List", "-", "Reopen Last &Session"}));
    EXPECT_TRUE(window.action(Command::ClearRecent)->isEnabled());

    // Choosing an entry opens that file in a tab of its own beside the titled document,
    // asking nothing more.
    window.findChild<QAction *>("mnuRecent3")->trigger();
    EXPECT_EQ(window.area().text(), "a");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/a.htm");
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(window.documentCount(), 2u);
    // Opening a.htm from third place moves it to the front and keeps the order of the other two.
    const std::vector<std::string> order{"/docs/a.htm", "/docs/b.htm", "/docs/R&D.htm"};
    EXPECT_EQ(recentFiles.stored, order);

    // An entry whose file is open brings its tab forward, reading nothing again.
    window.findChild<QAction *>("mnuRecent2")->trigger();
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/b.htm");
    EXPECT_EQ(window.documentCount(), 2u);
    // Bringing an open tab forward does not count as opening: b.htm stays second.
    EXPECT_EQ(recentFiles.stored, order);

    window.action(Command::ClearRecent)->trigger();
    EXPECT_EQ(captions(recent), QStringList({"-", "&Clear List", "-", "Reopen Last &Session"}));
    EXPECT_TRUE(recentFiles.stored.empty());
}

TEST_F(ProgramTest, ARecentFileThatIsGoneIsToldAndLeavesTheList)
{
    files.files["/docs/a.htm"] = "a";
    files.files["/docs/gone.htm"] = "gone";
    // Opened first, so that after a.htm it is the second entry, which is the one triggered below.
    program.openGivenFile("/docs/gone.htm");
    // Open takes the tab's place, so that the file that goes is no longer open.
    chooser.chooseFile("/docs/a.htm");
    prompts.answers = {Answer::No};
    trigger(Command::Open);
    prompts.asked.clear();
    files.files.erase("/docs/gone.htm");

    window.findChild<QAction *>("mnuRecent2")->trigger(); // asks nothing: nothing to open
    // The message is the whole exchange: no question about the titled document comes before it,
    // and both that document and its title stay.
    EXPECT_EQ(prompts.asked,
              (std::vector<ScriptedPrompts::Asked>{
                  {"tell",
                   "Cannot open \"/docs/gone.htm\": the file is no longer there. It leaves the "
                   "recent files.",
                   "Open Recent"}}));
    EXPECT_EQ(window.area().text(), "a");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/a.htm");
    EXPECT_EQ(recentFiles.stored, std::vector<std::string>{"/docs/a.htm"});
    EXPECT_EQ(captions(*window.findChild<QMenu *>("mnuRecent")),
              QStringList({"&1 /docs/a.htm", "-", "&Clear List", "-", "Reopen Last &Session"}));
}

TEST_F(ProgramTest, TheTenthRecentFileAnswersZeroAndTheEleventhDropsOff)
{
    // Eleven files, /f0 to /f10, for a list of ten. The latest comes first, so entry 0 is /f10,
    // entry 8 is /f2, entry 9 is /f1, and /f0 has dropped off.
    for (int i = 0; i <= 10; ++i) {
        const std::string path = "/f" + std::to_string(i);
        files.files[path] = "x";
        program.openGivenFile(path);
    }
    const QStringList entries = captions(*window.findChild<QMenu *>("mnuRecent"));
    // Ten files, a separator, Clear List, another separator and Reopen Last Session make 14.
    ASSERT_EQ(entries.size(), 14);
    EXPECT_EQ(entries[0], "&1 /f10");
    EXPECT_EQ(entries[8], "&9 /f2");
    EXPECT_EQ(entries[9], "1&0 /f1");
    EXPECT_EQ(recentFiles.stored.size(), 10u);
}

TEST(ProgramRecentFiles, TheListOfAnEarlierRunIsThereAtTheStart)
{
    // Built by hand because the stored list must be filled before the program is constructed.
    // Members are made in the order written and destroyed in reverse, so program has to stay last:
    // it comes after all that it is given and goes before it.
    struct NextRun {
        MemoryClipboard clipboard;
        ScriptedPrompts prompts;
        ScriptedChooser chooser;
        MemoryFileStore files;
        RecordingPrinter printer;
        MemoryRecentFileStore recentFiles{{"/docs/last.htm", "/docs/before.htm"}};
        RecordingBrowser browser;
        TidyChecker htmlChecker;
        MemoryViewSettingsStore viewSettings;
        Program program{{clipboard, prompts, chooser, files, printer, recentFiles, browser,
                         htmlChecker, viewSettings},
                        [] {}};
    } run;
    EXPECT_EQ(captions(*run.program.mainWindow().findChild<QMenu *>("mnuRecent")),
              QStringList({"&1 /docs/last.htm", "&2 /docs/before.htm", "-", "&Clear List", "-",
                           "Reopen Last &Session"}));
}

TEST(ProgramView, HighlightHtmlIsOffAtTheFirstStartAndTheNextRunStartsAsTheLastLeftIt)
{
    const auto itemOf = [](ScriptedProgram &run) {
        return run.main.findChild<QAction *>("mnuHighlight");
    };
    // Carries the stored settings from the first run to the second. The first program is destroyed
    // at the end of its block, so the two are never alive together.
    ViewSettings left;
    {
        ScriptedProgram first;
        QStringList bar;
        for (QAction *menu : first.main.menuBar()->actions())
            bar << menu->objectName();
        EXPECT_EQ(bar.indexOf("mnuViewAction"), bar.indexOf("mnuWindowAction") + 1);
        EXPECT_EQ(bar.constLast(), "mnuHelpAction");
        QAction *item = itemOf(first);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->parent(), first.main.findChild<QMenu *>("mnuView"));
        EXPECT_EQ(item->text(), "&Highlight HTML");
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(first.main.editor().highlightsHtml());

        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(first.main.editor().highlightsHtml());
        // The setting is stored as soon as the item is used, not when the program ends.
        EXPECT_TRUE(first.viewSettings.stored.highlightHtml);
        left = first.viewSettings.stored;
    }
    ScriptedProgram next(left);
    QAction *item = itemOf(next);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(next.main.editor().highlightsHtml());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(next.main.editor().highlightsHtml());
    EXPECT_FALSE(next.viewSettings.stored.highlightHtml);
}

// Finds a window by object name among the top-level ones, or gives null. Closed windows may still
// exist, hence the check for visibility, and a window of that name but of another type also comes
// back as null.
template<typename Window>
Window *shownWindow(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return qobject_cast<Window *>(window);
    }
    return nullptr;
}

TEST_F(ProgramTest, HelpListsEveryKeyOfTheMenusAndTheWindows)
{
    EXPECT_EQ(window.menuBar()->actions().constLast()->text(), "&Help");
    EXPECT_EQ(captions(*window.findChild<QMenu *>("mnuHelp")),
              QStringList({"&Keyboard Shortcuts", "&About Tagwright"}));

    trigger(Command::KeyboardShortcuts);
    auto *shortcuts = shownWindow<QDialog>("frmShortcuts");
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_EQ(shortcuts->windowTitle(), "Keyboard Shortcuts");
    const auto &list = *shortcuts->findChild<QTableWidget *>("lstShortcuts");
    QStringList keys;
    for (int row = 0; row < list.rowCount(); ++row)
        keys << list.item(row, 0)->text();
    // Every shortcut of the real menus, found by walking them, not their table.
    QStringList menuKeys;
    // A std::function, so that the lambda can call itself for submenus. An item with a submenu is
    // walked into, and of the others those with a shortcut are noted, written in the same native
    // form as the table is compared in.
    const std::function<void(const QMenu &)> walk = [&](const QMenu &menu) {
        for (QAction *item : menu.actions()) {
            if (item->menu())
                walk(*item->menu());
            else if (!item->shortcut().isEmpty())
                menuKeys << item->shortcut().toString(QKeySequence::NativeText);
        }
    };
    for (QAction *menu : window.menuBar()->actions())
        walk(*menu->menu());
    // Guards the loop that follows: if the walk found nothing, the loop would have nothing to
    // check and would pass.
    EXPECT_GE(menuKeys.size(), 10);
    for (const QString &key : menuKeys)
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    for (const char *key : {"F6", "Shift+F6", "Ctrl+Tab", "Ctrl+Y"})
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
    const int open = static_cast<int>(keys.indexOf(QLatin1String("Ctrl+O")));
    // A missing key gives -1, which must not be used as a row.
    ASSERT_GE(open, 0);
    EXPECT_EQ(list.item(open, 1)->text(), "File > Open");
    const int font = static_cast<int>(keys.indexOf(QLatin1String("Ctrl+F")));
    ASSERT_GE(font, 0);
    // A command in a submenu is named by its full path through the menus.
    EXPECT_EQ(list.item(font, 1)->text(), "Window > Font Options > Font");

    // A second use brings the same window forward.
    trigger(Command::KeyboardShortcuts);
    EXPECT_EQ(shownWindow<QDialog>("frmShortcuts"), shortcuts);
    shortcuts->close();
}

TEST_F(ProgramTest, AboutTellsTheVersionTheNoticeAndTheLicence)
{
    trigger(Command::About);
    auto *about = shownWindow<QDialog>("frmAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About Tagwright");
    const QString text = about->findChild<QLabel *>("lblAbout")->text();
    EXPECT_TRUE(text.startsWith("Tagwright 1.3\n\nTagwright Beta v1.3\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Updates available at:")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("GNU General Public License, version 3 or later "
                              "(GPL-3.0-or-later)"))
        << text.toStdString();
    about->close();
}

// Sorted, because Qt promises no order for its top-level widgets; the lists compared with this
// must be in alphabetical order.
std::vector<std::string> visibleWindows()
{
    std::vector<std::string> names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names.push_back(window->objectName().toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Startup, ShowsTheNoticeAloneThenThePalettesBeforeTheMainWindow)
{
    ScriptedProgram started;
    MainWindow &main = started.main;

    std::vector<std::string> whileNoticeOpen;
    bool modal = false;
    // Looks every 10 ms until the notice is up, notes what is on screen and then presses Return.
    // It calls itself by reference, so it and the variables it fills must outlive start().
    std::function<void()> pressOkOnceShown = [&] {
        auto *notice = qobject_cast<NoticeDialog *>(QApplication::activeModalWidget());
        if (!notice || !notice->isVisible()) {
            QTimer::singleShot(10, pressOkOnceShown);
            return;
        }
        whileNoticeOpen = visibleWindows();
        modal = notice->isModal();
        QTest::keyClick(notice->focusWidget(), Qt::Key_Return);
    };
    // Queued before start(), which does not return while the notice is open; without the key press
    // the test would hang there.
    QTimer::singleShot(0, pressOkOnceShown);

    started.program.start();
    EXPECT_EQ(whileNoticeOpen, std::vector<std::string>{"frmAd"});
    EXPECT_TRUE(modal);
    EXPECT_EQ(visibleWindows(), (std::vector<std::string>{"frmFormat", "frmHeadings", "frmLink"}));
    // start() stops short of showing the main window and leaves that to its caller, so the
    // palettes are on screen first.
    EXPECT_FALSE(main.isVisible());

    main.show();
    EXPECT_EQ(visibleWindows(),
              (std::vector<std::string>{"frmFormat", "frmHeadings", "frmLink", "frmTest"}));
}

TEST(Startup, ANoticeShownFirstIsAloneOnScreenWhileTheProgramIsBuiltBehindIt)
{
    NoticeDialog notice;
    // The notice is shown here without exec(), which would have made it modal by itself, so it is
    // set by hand, and before showing, as Qt does not apply it to a window already visible.
    notice.setWindowModality(Qt::ApplicationModal);
    showPainted(notice);
    EXPECT_EQ(visibleWindows(), std::vector<std::string>{"frmAd"});

    ScriptedProgram started;
    // Building the program must put no window of its own on screen.
    EXPECT_EQ(visibleWindows(), std::vector<std::string>{"frmAd"});
    std::vector<std::string> whileNoticeOpen;
    // A single shot is enough here, with no repeated looking, since the notice is already visible
    // when its exec() starts to run events.
    QTimer::singleShot(0, [&] {
        whileNoticeOpen = visibleWindows();
        EXPECT_EQ(QApplication::activeModalWidget(), &notice);
        QTest::keyClick(notice.focusWidget(), Qt::Key_Return);
    });
    // The function passed in takes care of the notice: it runs the one already on screen until
    // Return closes it, and the palettes come after that.
    started.program.start([&notice] { notice.exec(); });
    EXPECT_EQ(whileNoticeOpen, std::vector<std::string>{"frmAd"});
    EXPECT_EQ(visibleWindows(), (std::vector<std::string>{"frmFormat", "frmHeadings", "frmLink"}));
    EXPECT_FALSE(started.main.isVisible());
}

} // namespace

} // namespace tagwright
