#include "app/program.h"
#include "core/clipboard.h"
#include "core/document_state.h"
#include "mainwindow/frm_test.h"
#include "notice/frm_ad.h"
#include "platform/text_box.h"
#include "platform/twips.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_program.h"
#include "tests/support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

class ProgramTest : public ::testing::Test, public ScriptedProgram {
protected:
    ProgramTest()
    {
        window.load({});
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompts.answers.empty()) << "questions not asked";
        EXPECT_TRUE(chooser.choices.empty()) << "choosers not shown";
    }
    void click(const char *image)
    {
        auto *label = window.findChild<QLabel *>(QLatin1String(image));
        ASSERT_NE(label, nullptr) << image;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    void trigger(Command command) { window.action(command)->trigger(); }

    FrmTest &window = main;
};

TEST_F(ProgramTest, ComingBackToTheWindowOffersToReadAChangedFileAgainOnce)
{
    files.files["/docs/a.htm"] = "mine\n";
    chooser.chooseFile("/docs/a.htm");
    click("imgOpen");
    QWidget elsewhere;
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
        EXPECT_FALSE(QTest::qWaitFor([&] { return prompts.asked.size() > expected; }, 100));
        ASSERT_EQ(prompts.asked.size(), expected);
        if (row.answer) {
            EXPECT_EQ(prompts.asked[0],
                      (ScriptedPrompts::Asked{"ask", question, "Reload", QuestionButtons::YesNo}));
        }
        EXPECT_EQ(window.area().text(), row.text);
    }
    // What was read again is what Save writes over without a question.
    QTest::keyClicks(&window.txtinput(), "X");
    prompts.asked.clear();
    click("ImgSave");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(files.files["/docs/a.htm"], "Xtheirs again\n");
}

TEST_F(ProgramTest, MenusAndToolbarRunTheFileCommands)
{
    files.files["/docs/a.htm"] = "hello\n";
    chooser.chooseFile("/docs/a.htm");
    click("imgOpen"); // the untouched template goes without a question
    EXPECT_EQ(window.area().text(), "hello");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/a.htm");

    QTest::keyClicks(&window.txtinput(), "X");
    click("ImgSave");
    EXPECT_EQ(files.files["/docs/a.htm"], "Xhello\n");

    chooser.chooseFile("/docs/b.htm");
    trigger(Command::SaveAs);
    EXPECT_EQ(files.files["/docs/b.htm"], "Xhello\n");
    EXPECT_EQ(window.windowTitle(), "Tagwright /docs/b.htm");

    click("imgPrint");
    trigger(Command::Print);
    EXPECT_EQ(printer.printed, (std::vector<std::string>{"Xhello", "Xhello"}));

    prompts.answers = {Answer::Cancel, Answer::No};
    click("imgNew");
    EXPECT_EQ(window.area().text(), "Xhello");
    trigger(Command::Template);
    EXPECT_EQ(window.area().text(), DefaultTemplate);
    EXPECT_EQ(window.windowTitle(), "Tagwright ");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].title, "Save?");
    EXPECT_FALSE(ended);
}

TEST_F(ProgramTest, ClosingTheWindowRunsExitWhichMayStay)
{
    prompts.answers = {Answer::Yes, Answer::No};
    chooser.cancel();
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.area().text(), DefaultTemplate);

    window.close();
    EXPECT_TRUE(ended);
    EXPECT_EQ(window.area().text(), "");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0], (ScriptedPrompts::Asked{"ask", "Do you want to save?", "Save?",
                                                        QuestionButtons::YesNo}));
}

TEST_F(ProgramTest, EditKeysAndImagesRunTheEditCommandsOnTheProgramsClipboard)
{
    // The widget's own paste would take the system's text; the commands take ours.
    QApplication::clipboard()->setText(QStringLiteral("system"));
    clipboard.setText("ours");
    EditingArea &area = window.area();
    TextBox &box = window.txtinput();
    area.setText("one two three");

    area.select(4, 3);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "one ours three");

    area.select(0, 3);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), "one");
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(area.text(), " ours three");

    area.select(1, 4);
    click("imgCut");
    EXPECT_EQ(clipboard.text(), "ours");
    click("imgPaste");
    click("imgPaste");
    EXPECT_EQ(area.text(), " oursours three");
    area.select(0, 0);
    click("imgCopy");
    EXPECT_EQ(clipboard.text(), "");
    area.select(1, 8);
    clipboard.clear();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "  three");
    EXPECT_EQ(QApplication::clipboard()->text(), "system");
}

TEST_F(ProgramTest, FontAndColoursRestyleTheWholeEditingArea)
{
    TextBox &box = window.txtinput();
    const QFont designed = box.font();
    chooser.cancel();
    trigger(Command::Font);
    EXPECT_EQ(chooser.shown.at(0).values.FontName,
              "Liberation Sans"); // what "MS Sans Serif" is here
    EXPECT_FLOAT_EQ(chooser.shown.at(0).values.FontSize, 9.75f);
    EXPECT_EQ(box.font(), designed);

    chooser.choices.emplace_back([](ChooserValues &values) {
        values.FontName = "Liberation Serif";
        values.FontSize = 14;
        values.FontBold = true;
        values.FontUnderline = true;
    });
    chooser.choices.emplace_back([](ChooserValues &values) { values.FontSize = 0; });
    trigger(Command::Font);
    trigger(Command::Font);
    EXPECT_EQ(box.font().family(), "Liberation Serif");
    EXPECT_EQ(box.font().pointSizeF(), 14);
    EXPECT_TRUE(box.font().bold());
    EXPECT_TRUE(box.font().underline());
    EXPECT_FALSE(box.font().italic());

    chooser.chooseColor(0x000000FF);
    trigger(Command::TextColor);
    chooser.chooseColor(0x00FF0000);
    trigger(Command::TextBackground);
    chooser.cancel();
    trigger(Command::TextBackground);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(box.palette().color(group, QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(box.palette().color(group, QPalette::Base), QColor(Qt::blue));
    }
}

TEST_F(ProgramTest, HeadingButtonsWrapTheSelection)
{
    for (int level = 1; level <= 6; ++level) {
        window.area().setText("a title b");
        window.area().select(2, 5);
        const std::string name = "sscmdH" + std::to_string(level);
        auto &button = *window.findChild<QPushButton *>(QString::fromStdString(name));
        EXPECT_EQ(button.text().toStdString(), "H" + std::to_string(level));
        EXPECT_EQ(button.geometry(), toPixels(TwipsRect{0, 420 * (level - 1), 405, 405}));
        QTest::mouseClick(&button, Qt::LeftButton);
        const std::string tag = "H" + std::to_string(level);
        EXPECT_EQ(window.area().text(), "a <" + tag + ">title</" + tag + "> b");
        EXPECT_EQ(clipboard.text(), "title");
    }
}

TEST_F(ProgramTest, EditMenuUndoesRedoesAndSelectsAllGreyedWhenThereIsNothingToDo)
{
    QStringList edit;
    for (QAction *item : window.findChild<QMenu *>("mnuEdit")->actions())
        edit << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(edit, QStringList({"&Cut", "&Copy", "&Paste", "-", "&Undo", "&Redo", "Select &All"}));
    QAction &undo = *window.action(Command::Undo);
    QAction &redo = *window.action(Command::Redo);
    EXPECT_EQ(undo.shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo.shortcut(), QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(window.action(Command::SelectAll)->shortcut(), QKeySequence("Ctrl+A"));

    window.area().setText("a word b");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
    window.area().select(2, 4);
    program.commands().run(Command::Bold);
    const std::string bold = "a <B>word</B> b";
    EXPECT_EQ(window.area().text(), bold);
    EXPECT_TRUE(undo.isEnabled());
    undo.trigger();
    EXPECT_EQ(window.area().text(), "a word b");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());
    redo.trigger();
    EXPECT_EQ(window.area().text(), bold);
    EXPECT_FALSE(redo.isEnabled());
    // The widget's own Ctrl+Y still redoes.
    undo.trigger();
    window.txtinput().setFocus();
    QTest::keyClick(&window.txtinput(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.area().text(), bold);

    window.action(Command::SelectAll)->trigger();
    EXPECT_EQ(window.area().selectionStart(), 0u);
    EXPECT_EQ(window.area().selectionLength(), bold.size());
}

TEST_F(ProgramTest, EveryCommandHasItsHandlerAndEveryControlACommand)
{
    EXPECT_EQ(program.commands().missing(), std::vector<Command>{});
    // Each menu item, toolbar image, heading button and palette button runs its command:
    // one recording handler in place of every one shows which control ran which.
    std::vector<Command> ran;
    for (const CommandRow &row : commandRows())
        program.commands().set(row.command,
                               [&ran, command = row.command] { ran.push_back(command); });
    window.action(Command::Save)->trigger();
    click("imgCut");
    QTest::mouseClick(window.findChild<QPushButton *>("sscmdH3"), Qt::LeftButton);
    program.palettes().show(Palette::Format);
    QTest::mouseClick(
        program.palettes().window(Palette::Format)->findChild<QPushButton *>("SScmdOL"),
        Qt::LeftButton);
    EXPECT_EQ(ran, (std::vector<Command>{Command::Save, Command::Cut, Command::Heading3,
                                         Command::OrderedList}));
}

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
    FrmTest &main = started.main;

    std::vector<std::string> whileNoticeOpen;
    bool modal = false;
    std::function<void()> pressOkOnceShown = [&] {
        auto *notice = qobject_cast<FrmAd *>(QApplication::activeModalWidget());
        if (!notice || !notice->isVisible()) {
            QTimer::singleShot(10, pressOkOnceShown);
            return;
        }
        whileNoticeOpen = visibleWindows();
        modal = notice->isModal();
        QTest::keyClick(notice->focusWidget(), Qt::Key_Return);
    };
    QTimer::singleShot(0, pressOkOnceShown);

    started.program.start();
    EXPECT_EQ(whileNoticeOpen, std::vector<std::string>{"frmAd"});
    EXPECT_TRUE(modal);
    EXPECT_EQ(visibleWindows(), (std::vector<std::string>{"frmFormat", "frmHeadings", "frmLink"}));
    EXPECT_FALSE(main.isVisible());

    main.show();
    EXPECT_EQ(visibleWindows(),
              (std::vector<std::string>{"frmFormat", "frmHeadings", "frmLink", "frmTest"}));
}

} // namespace

} // namespace tagwright
