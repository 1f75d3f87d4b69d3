// SPDX-License-Identifier: GPL-3.0-or-later
// Document > Check HTML and View > Preview in Browser through the real program, with the real
// HTML check.
#include "core/document_state.h"
#include "core/text_buffer.h"
#include "core/text_encoding.h"
#include "dialogs/html_check_window.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tagwright {

namespace {

using namespace std::string_literals;

// An unknown attribute after a two-byte character and a tab, and an unknown element after
// two tabs, among line breaks of every kind.
const std::string kFaultyPage = "<!DOCTYPE html>\r\n"
                                "<html><head><title>t</title></head><body>\r\n"
                                "<p>a\xC3\xA9\t<b foo=\"1\">x</b>\r\n"
                                "<p>b\r"
                                "\t\t<zork>\n"
                                "</body></html>\r\n";

class CheckAndPreviewTest : public ::testing::Test, public ScriptedProgram {
protected:
    CheckAndPreviewTest()
    {
        window.load({});
        window.show();
        window.activateWindow();
        // The tests type keys and look at which window is active, so none starts before this one
        // is. EXPECT, because a fatal assertion cannot return out of a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // An answer still queued fails the test, so queuing one also checks that its question came.
    void TearDown() override { EXPECT_TRUE(prompts.answers.empty()) << "questions not asked"; }

    // Goes the way a user does, by the Open action and the file chooser. A failed ASSERT here
    // leaves only this helper; the test itself runs on.
    void open(const std::string &path, const std::string &bytes)
    {
        files.files[path] = bytes;
        chooser.chooseFile(path);
        window.action(Command::Open)->trigger();
        ASSERT_EQ(window.document().documentPath(), path);
    }
    // Runs Check HTML and waits for its end; the window, or nullptr when it never ended.
    HtmlCheckWindow *check()
    {
        window.action(Command::CheckHtml)->trigger();
        auto *checkWindow = window.findChild<HtmlCheckWindow *>("frmCheckHtml");
        if (!checkWindow)
            return nullptr;
        // The Stop button hides when the check is over, which serves as the sign of its end.
        // isHidden() tells of the button itself, whereas isVisible() would also be false if the
        // window around it were not shown.
        const auto &stop = *checkWindow->findChild<QPushButton *>("cmdStopCheck");
        EXPECT_TRUE(QTest::qWaitFor([&] { return stop.isHidden(); }, 10'000));
        return stop.isHidden() ? checkWindow : nullptr;
    }
    static QString state(const HtmlCheckWindow &checkWindow)
    {
        return checkWindow.findChild<QLabel *>("lblCheckState")->text();
    }
    static QStringList row(const HtmlCheckWindow &checkWindow, int index)
    {
        const QAbstractItemModel &model =
            *checkWindow.findChild<QTreeView *>("lstFindings")->model();
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(index, column).data().toString();
        return cells;
    }
    // Enter on the finding's row of the list.
    void activate(HtmlCheckWindow &checkWindow, int index)
    {
        auto &list = *checkWindow.findChild<QTreeView *>("lstFindings");
        // The findings window has to be active first, or a later look at the active window would
        // not prove that Return brought the main window back.
        checkWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&checkWindow));
        list.setFocus();
        list.setCurrentIndex(list.model()->index(index, 0));
        QTest::keyClick(&list, Qt::Key_Return);
    }

    // Short names for parts of the base class, which is built before them; they are bound before
    // the constructor's body runs, so it can use them already.
    MainWindow &window = main;
    TextView &view = main.editor();
};

TEST_F(CheckAndPreviewTest, TheItemsStandAfterTheChoicesInTheDocumentAndViewMenusWithTheirKeys)
{
    // Encoding and Line Breaks came after them.
    const QList<QAction *> document = window.findChild<QMenu *>("mnuDoc")->actions();
    // Fatal, since the lines below index the list by position.
    ASSERT_EQ(document.size(), 4);
    EXPECT_EQ(document[0]->text(), "&Body and Text Colors");
    EXPECT_EQ(document[1], window.action(Command::CheckHtml));
    EXPECT_EQ(document[2]->text(), "&Encoding");
    EXPECT_EQ(document[3]->text(), "&Line Breaks");
    const QList<QAction *> viewItems = window.findChild<QMenu *>("mnuView")->actions();
    // Below the View menu's first choices, apart from them; Word Wrap and the zoom follow.
    const qsizetype preview = viewItems.indexOf(window.action(Command::PreviewInBrowser));
    // indexOf() gives -1 for an action not in the menu; this stops there and keeps both lookups
    // below in range.
    ASSERT_GE(preview, 2);
    EXPECT_TRUE(viewItems[preview - 1]->isSeparator());
    EXPECT_EQ(viewItems[preview - 2], window.action(Command::HighlightHtml));

    for (const auto &[command, name, caption, key] :
         {std::tuple(Command::CheckHtml, "mnuCheckHtml", "&Check HTML", "F9"),
          std::tuple(Command::PreviewInBrowser, "mnuPreview", "&Preview in Browser", "F12")}) {
        const QAction &item = *window.action(command);
        EXPECT_EQ(item.objectName(), name);
        EXPECT_EQ(item.text(), caption);
        EXPECT_EQ(item.shortcut(), QKeySequence(QLatin1String(key)));
    }
}

TEST_F(CheckAndPreviewTest, CheckHtmlListsTheFaultsAndChangesNothing)
{
    open("/docs/page.htm", kFaultyPage);
    // Two different ends, so that the checks below would notice a moved anchor, a moved caret or a
    // dropped selection.
    view.select(5, 9);
    const std::string before = view.document().buffer().bytes(0, view.document().buffer().size());

    HtmlCheckWindow *checkWindow = check();
    ASSERT_NE(checkWindow, nullptr);
    EXPECT_TRUE(checkWindow->isVisible());
    EXPECT_EQ(state(*checkWindow), "3 findings.");
    EXPECT_EQ(row(*checkWindow, 0),
              QStringList({"3", "7", "Warning", "<b> proprietary attribute \"foo\""}));
    EXPECT_EQ(row(*checkWindow, 1), QStringList({"5", "3", "Error", "<zork> is not recognized!"}));

    EXPECT_EQ(view.document().buffer().bytes(0, view.document().buffer().size()), before);
    EXPECT_FALSE(view.document().isModified());
    // Equal bytes alone would not rule out an edit that was made and taken back; the undo history
    // does.
    EXPECT_FALSE(view.document().buffer().canUndo());
    EXPECT_EQ(view.anchor(), 5u);
    EXPECT_EQ(view.caret(), 9u);
    EXPECT_FALSE(checkWindow->findChild<QLabel *>("lblTextChanged")->isVisibleTo(checkWindow));
}

// Columns count characters, so a multibyte character or a tab before a fault is one column;
// the check reads the bytes in the encoding the text is stored in.
TEST_F(CheckAndPreviewTest, AFindingPutsTheCaretAtItsPlaceInTheMainWindow)
{
    const std::size_t accent = kFaultyPage.find("\xC3\xA9");
    // One byte takes the place of the two of UTF-8, so all that follows lies one byte earlier: <b
    // foo at offset 66 instead of 67, <zork> at 91 instead of 92. The caret is checked against
    // these stored offsets.
    const std::string latin1 =
        kFaultyPage.substr(0, accent) + '\xE9' + kFaultyPage.substr(accent + 2);
    // The file is UTF-16 with its mark, but the buffer holds it as UTF-8, so the offsets expected
    // are those of the UTF-8 page.
    std::string utf16(utf16Mark(TextEncoding::Utf16Le));
    appendUtf16(utf16, kFaultyPage, TextEncoding::Utf16Le);
    struct File {
        const char *name;
        std::string bytes;
        std::string stored; // the buffer's bytes
    };
    const File pages[] = {
        {"UTF-8", kFaultyPage, kFaultyPage},
        {"UTF-16", utf16, kFaultyPage},
        {"Latin-1", latin1, latin1},
    };
    bool first = true;
    for (const File &page : pages) {
        SCOPED_TRACE(page.name);
        // Queued from the second file on; one queued for the first as well would be left over and
        // fail TearDown().
        if (!first)
            prompts.answers.push_back(Answer::No); // Open's question about the one before
        first = false;
        open("/docs/page.htm", page.bytes);
        // The final break stands apart from the buffer.
        ASSERT_EQ(view.document().buffer().bytes(0, view.document().buffer().size()) + "\r\n",
                  page.stored);
        HtmlCheckWindow *checkWindow = check();
        ASSERT_NE(checkWindow, nullptr);
        EXPECT_EQ(state(*checkWindow), "3 findings.");

        activate(*checkWindow, 0);
        EXPECT_EQ(view.caret(), page.stored.find("<b foo"));
        EXPECT_FALSE(view.hasSelection());
        // The window system switches the active window in its own time, so this waits instead of
        // looking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
        activate(*checkWindow, 1);
        EXPECT_EQ(view.caret(), page.stored.find("<zork>"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    }
}

TEST_F(CheckAndPreviewTest, TheListSaysWhenThereIsNothingAndWhenTheTextChangedSince)
{
    open("/docs/clean.htm", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                            "<body><p>Fine</p></body></html>\n");
    HtmlCheckWindow *checkWindow = check();
    ASSERT_NE(checkWindow, nullptr);
    EXPECT_EQ(state(*checkWindow), "Nothing to report: the check found no errors or warnings.");
    const QLabel &changed = *checkWindow->findChild<QLabel *>("lblTextChanged");
    EXPECT_FALSE(changed.isVisibleTo(checkWindow));

    view.replaceSelection("x");
    EXPECT_TRUE(changed.isVisibleTo(checkWindow));
    // A second check reuses the same window, which also keeps the reference to its label good for
    // the next line.
    ASSERT_EQ(check(), checkWindow);
    EXPECT_FALSE(changed.isVisibleTo(checkWindow));
}

TEST_F(CheckAndPreviewTest, StopEndsALongCheckWithNothingListed)
{
    // At 53 bytes a line this makes over 300,000 lines, to keep the check busy until the click on
    // Stop arrives.
    std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    while (page.size() < 16 * 1024 * 1024)
        page += "<p>some text <b>bold</b> and <zork> <i>more</i> text\n";
    window.area().setContents(page);
    // Not by check(), which would wait for the end before Stop could be clicked.
    window.action(Command::CheckHtml)->trigger();
    auto *checkWindow = window.findChild<HtmlCheckWindow *>("frmCheckHtml");
    ASSERT_NE(checkWindow, nullptr);
    QTest::mouseClick(checkWindow->findChild<QPushButton *>("cmdStopCheck"), Qt::LeftButton);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return state(*checkWindow) == "The check was stopped."; }, 10'000));
    EXPECT_EQ(checkWindow->findChild<QTreeView *>("lstFindings")->model()->rowCount(), 0);
}

TEST_F(CheckAndPreviewTest, PreviewAsksOnlyAfterAnEditSinceTheFileWasReadOrSaved)
{
    open("/docs/page.htm", "<p>page\r\n");
    window.action(Command::PreviewInBrowser)->trigger();
    EXPECT_TRUE(prompts.asked.empty());

    QTest::keyClicks(&view, "X");
    // No declines the question, yet the preview still goes ahead: the browser has been shown the
    // page three times by the end.
    prompts.answers.push_back(Answer::No);
    window.action(Command::PreviewInBrowser)->trigger();
    EXPECT_EQ(prompts.asked.size(), 1u);

    window.action(Command::Save)->trigger();
    window.action(Command::PreviewInBrowser)->trigger();
    // The count runs over the whole test, so still 1 means that saving made the question needless
    // again.
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(browser.shown, std::vector<std::string>(3, "/docs/page.htm"));
    // The X stands in front because the caret is at the start of a newly opened file, and the
    // final line break comes back on saving.
    EXPECT_EQ(files.files["/docs/page.htm"], "X<p>page\r\n");
}

} // namespace

} // namespace tagwright
