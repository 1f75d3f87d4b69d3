// SPDX-License-Identifier: GPL-3.0-or-later
// The document's own line break and the indentation, through the real window: Enter, the
// markup, the form template and Document > Line Breaks in CR LF, LF and CR documents, and
// Edit > Auto Indent with Tab and Shift+Tab on the selected lines.

#include "core/recovery_journal.h"
#include "mainwindow/document_status_bar.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

constexpr auto kPage = "/docs/page.htm";

// Replaces every '|' in pattern by lineBreak.
std::string withBreaks(std::string pattern, std::string_view lineBreak)
{
    // The search resumes after the inserted break, not at it, so what was just put in is not
    // scanned again. With an empty lineBreak it resumes at the same index, where the character
    // after the removed '|' now stands.
    for (std::size_t at = pattern.find('|'); at != std::string::npos;
         at = pattern.find('|', at + lineBreak.size()))
        pattern.replace(at, 1, lineBreak);
    return pattern;
}

// Holds one shown program for each test. The references are bound in declaration order, so run has
// to stay above window, and window above view.
class LineBreaksTest : public ::testing::Test {
protected:
    // The settings go in before the window loads, which lets a derived fixture start the program
    // as an earlier run left it.
    explicit LineBreaksTest(const ViewSettings &earlier = {})
        : run(earlier)
    {
        window.load({});
        window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and a
        // constructor cannot hold one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Opens the file into a new document, so that Open asks nothing.
    void open(const std::string &bytes)
    {
        // Drops the text and the undo history of the previous row as well, on which the later
        // canUndo() checks depend.
        window.document().resetDocument();
        run.files.files[kPage] = bytes;
        run.chooser.chooseFile(kPage);
        trigger(Command::Open);
        ASSERT_EQ(window.windowTitle(), QStringLiteral("Tagwright /docs/page.htm"));
    }
    // What Save writes: the document's bytes as its file holds them.
    std::string saved()
    {
        // Saving leaves the undo history alone, so tests call this between a command and its undo.
        trigger(Command::Save);
        return run.files.files[kPage];
    }
    void trigger(Command command) { window.action(command)->trigger(); }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view, pressed, modifiers);
    }
    void undo() { trigger(Command::Undo); }
    // The Line Breaks choice that is checked, by its objectName; empty when none is.
    QString checkedLineBreaks() const
    {
        // Names are appended, not returned at the first hit: if two choices were checked at once,
        // the joined string would equal no expected name.
        QString checked;
        for (const Command command :
             {Command::LineBreaksWindows, Command::LineBreaksUnix, Command::LineBreaksMac}) {
            if (window.action(command)->isChecked())
                checked += window.action(command)->objectName();
        }
        return checked;
    }

    ScriptedProgram run;
    MainWindow &window = run.main;
    TextView &view = window.editor();
};

// fileBreak and own are separate because a file without a break still needs one for new lines.
struct DocumentCase {
    const char *name;
    std::string file; // '|' is the file's break
    std::string fileBreak;
    std::string own; // the document's own break
};

// The last row has nothing to take a break from, so its own break is the default, CR LF. The row
// before it has a single break, at the very end, and that alone decides for LF.
const DocumentCase kDocuments[] = {
    {"CR LF", "<P>one</P>|<P>two</P>|", "\r\n", "\r\n"},
    {"LF", "<P>one</P>|<P>two</P>|", "\n", "\n"},
    {"CR", "<P>one</P>|<P>two</P>|", "\r", "\r"},
    {"one line ending in LF", "<P>one</P>|", "\n", "\n"},
    {"no break at all", "<P>one</P>", "", "\r\n"},
};

TEST_F(LineBreaksTest, EnterTheMarkupAndTheFormTemplatePutInTheDocumentsOwnBreak)
{
    for (const DocumentCase &document : kDocuments) {
        SCOPED_TRACE(document.name);
        const std::string file = withBreaks(document.file, document.fileBreak);
        // In place of `removed` bytes after "<P>".
        const auto expectAt = [&](const std::string &inserted, std::size_t removed = 0) {
            // Offset 3 is just after "<P>". In the CR LF row, "|" gives "<P>\r\none</P>" and so
            // on, while the list markup replaces the three bytes of "one".
            std::string expected = file;
            expected.replace(3, removed, withBreaks(inserted, document.own));
            EXPECT_EQ(saved(), expected);
            // Each insertion has to go back in one undo step, which also restores the offsets the
            // next one selects by.
            undo();
            EXPECT_EQ(saved(), file);
        };
        open(file);
        view.setFocus();

        view.select(3, 3);
        key(Qt::Key_Return);
        expectAt("|");

        view.select(3, 6);
        ASSERT_TRUE(run.program.commands().run(Command::UnorderedList)); // the Lists palette's
        expectAt("<UL>|<LI>one|</UL>", 3);

        view.select(3, 3);
        trigger(Command::Form);
        QWidget *dialog = nullptr;
        // The form dialog is a window of its own, so it is looked for among the top-level widgets;
        // hidden ones with the same name do not count.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("frmForm") && top->isVisible())
                dialog = top;
        }
        ASSERT_NE(dialog, nullptr);
        // The answer is queued before the click, since the prompt for the action is answered while
        // the click is being handled.
        run.prompts.inputs.push_back("cgi/post");
        QTest::mouseClick(dialog->findChild<QAbstractButton *>("ssAnyForm"), Qt::LeftButton);
        expectAt("<FORM METHOD=POST ACTION=\"cgi/post\">|</FORM>");
    }
}

TEST_F(LineBreaksTest, TheDocumentsOwnBreakIsCheckedAndNamedInTheStatusBar)
{
    trigger(Command::StatusBar);
    EXPECT_EQ(checkedLineBreaks(), "mnuLineBreaksWindows"); // the template
    // The first break in the file decides, not the last or the commonest: "a\nb\r\n" counts as LF
    // although it ends in CR LF. A file with no break gets CR LF.
    const struct {
        std::string file;
        QString checked;
        QString named;
    } cases[] = {
        {"a\nb\r\n", "mnuLineBreaksUnix", "Line breaks: LF"},
        {"a\rb\n", "mnuLineBreaksMac", "Line breaks: CR"},
        {"a", "mnuLineBreaksWindows", "Line breaks: CR LF"},
    };
    for (const auto &[file, checked, named] : cases) {
        open(file);
        EXPECT_EQ(checkedLineBreaks(), checked);
        // Retried, because the status bar may catch up only after the event loop has turned.
        QTRY_COMPARE(window.documentStatusBar().texts().constLast(), named);
    }
}

TEST_F(LineBreaksTest, ConvertingWritesEveryBreakAsOneUndoStepAndKeepsTheCaretsLine)
{
    // The first break is CR LF, so this document already counts as Windows; converting it to CR LF
    // still has to rewrite the LF and the CR further on.
    const std::string mixed = "<P>a</P>\r\n<P>b</P>\n<P>c</P>\r<P>d</P>\r\n";
    const struct {
        std::string file;
        Command command;
        std::string converted;
        QString checked;
    } cases[] = {
        {mixed, Command::LineBreaksUnix, "<P>a</P>\n<P>b</P>\n<P>c</P>\n<P>d</P>\n",
         "mnuLineBreaksUnix"},
        {mixed, Command::LineBreaksMac, "<P>a</P>\r<P>b</P>\r<P>c</P>\r<P>d</P>\r",
         "mnuLineBreaksMac"},
        {mixed, Command::LineBreaksWindows, "<P>a</P>\r\n<P>b</P>\r\n<P>c</P>\r\n<P>d</P>\r\n",
         "mnuLineBreaksWindows"},
        {"a\nb", Command::LineBreaksMac, "a\rb", "mnuLineBreaksMac"},
        // Only the break the file ends with changes.
        {"one line\n", Command::LineBreaksWindows, "one line\r\n", "mnuLineBreaksWindows"},
        // A CR that ends one line and the LF that starts the next are two breaks.
        {"a\n\rb\r\r\n", Command::LineBreaksUnix, "a\n\nb\n\n", "mnuLineBreaksUnix"},
    };
    for (const auto &[file, command, converted, checked] : cases) {
        SCOPED_TRACE(file);
        open(file);
        // The first character of the last line that has one.
        const TextBuffer &buffer = view.document().buffer();
        std::size_t line = buffer.lineCount() - 1;
        while (line > 0 && buffer.lineLength(line) == 0)
            --line;
        view.select(buffer.lineStart(line), buffer.lineStart(line) + 1);
        const std::string selected = view.selectedBytes();
        const QString before = checkedLineBreaks();
        trigger(command);
        EXPECT_EQ(checkedLineBreaks(), checked);
        EXPECT_EQ(buffer.lineOf(view.caret()), line);
        EXPECT_EQ(view.selectedBytes(), selected);
        EXPECT_EQ(saved(), converted);
        undo();
        EXPECT_EQ(saved(), file);
        EXPECT_EQ(checkedLineBreaks(), before);
        // Nothing is left to undo, so the conversion was one step however many breaks it changed.
        EXPECT_FALSE(view.document().canUndo());
        trigger(Command::Redo);
        EXPECT_EQ(saved(), converted);
    }
}

TEST_F(LineBreaksTest, ConvertingToTheBreakADocumentHasChangesNothing)
{
    // In these rows every break is already the wanted one, or there is none, so no undo step may
    // appear and the document must not count as modified. The empty document has CR LF by default.
    for (const auto &[file, command] :
         {std::pair<std::string, Command>{"a\r\nb\r\n", Command::LineBreaksWindows},
          {"a\nb", Command::LineBreaksUnix},
          {"", Command::LineBreaksWindows}}) {
        open(file);
        trigger(command);
        EXPECT_FALSE(view.document().canUndo()) << file;
        EXPECT_FALSE(view.document().isModified()) << file;
        EXPECT_EQ(saved(), file);
    }
}

TEST_F(LineBreaksTest, AUtf16FileConvertsItsFinalBreakInUtf16)
{
    // The literal is split after \xfe because a hex escape would take the following "a" as another
    // digit. The length is given because the text holds zero bytes: 2 for the byte order mark and
    // 4 units of 2 make 10. With two CRs added it is 6 units, so 14.
    const std::string file("\xff\xfe"
                           "a\0\n\0b\0\n\0",
                           10);
    open(file);
    trigger(Command::LineBreaksWindows);
    EXPECT_EQ(saved(), std::string("\xff\xfe"
                                   "a\0\r\0\n\0b\0\r\0\n\0",
                                   14));
    undo();
    EXPECT_EQ(saved(), file);
}

TEST(LineBreaksRecovery, TheJournalRecoversAConvertedTextAndItsUndoExactly)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    // Declared before the program that uses it, so that it is destroyed after it.
    RecoverySession recovery(folder);
    ScriptedProgram run(recovery);
    run.main.load({});
    run.main.show();
    const std::string file = "<P>a</P>\n<P>b</P>\r\n";
    run.files.files[kPage] = file;
    run.chooser.chooseFile(kPage);
    run.main.action(Command::Open)->trigger();
    const auto recovered = [&] {
        // Pending changes are written out first; otherwise the file on disk could lag behind the
        // command just run.
        recovery.guard().flushAll();
        const QDir state(QString::fromStdString(folder));
        const QStringList journals = state.entryList({QStringLiteral("*.journal")}, QDir::Files);
        EXPECT_EQ(journals.size(), 1);
        QFile journal(state.filePath(journals.value(0)));
        EXPECT_TRUE(journal.open(QIODevice::ReadOnly));
        const QByteArray bytes = journal.readAll();
        const std::optional<RecoveredText> text =
            replayJournal(std::string_view(bytes.constData(), bytes.size()));
        return text ? text->bytes : std::string("(none)");
    };
    // A change first, so that undoing the conversion leaves a text to recover.
    run.main.editor().select(0, 0);
    QTest::keyClicks(&run.main.editor(), "x");
    run.main.action(Command::LineBreaksMac)->trigger();
    EXPECT_EQ(recovered(), "x<P>a</P>\r<P>b</P>\r");
    run.main.action(Command::Undo)->trigger();
    // One undo takes back the conversion alone: the typed "x" stays, and the mixed breaks, LF and
    // then CR LF, come back as they were.
    EXPECT_EQ(recovered(), "x" + file);
    run.main.action(Command::Redo)->trigger();
    EXPECT_EQ(recovered(), "x<P>a</P>\r<P>b</P>\r");
}

class AutoIndentTest : public LineBreaksTest {
protected:
    explicit AutoIndentTest(const ViewSettings &earlier = {})
        : LineBreaksTest(earlier)
    {}
    // Sets the text without going through a file. Offsets count bytes, and an anchor beyond the
    // caret makes a backward selection.
    void load(const std::string &text, std::size_t anchor, std::size_t caret)
    {
        window.area().setText(text);
        view.setFocus();
        view.select(anchor, caret);
    }
    std::string text() const { return window.area().text(); }
};

TEST_F(AutoIndentTest, EnterStartsTheNewLineWithTheBlanksTheLineStartsWith)
{
    // The caret ends after the new break and the copied blanks. For the tabs row that is 5 + 2 for
    // CR LF + 2 tabs = 9. Over a selection it counts from the selection's start: 3 + 1 + 2 = 6.
    const struct {
        const char *name;
        std::string text;
        std::size_t anchor;
        std::size_t caret;
        std::string expected;
        std::size_t expectedCaret;
    } cases[] = {
        {"spaces", "<UL>\n    <LI>a\n</UL>", 14, 14, "<UL>\n    <LI>a\n    \n</UL>", 19},
        {"tabs, in a CR LF text", "\t\t<P>\r\n", 5, 5, "\t\t<P>\r\n\t\t\r\n", 9},
        {"spaces and tabs mixed", " \t x", 4, 4, " \t x\r\n \t ", 9},
        {"an empty line", "a\n\nb", 2, 2, "a\n\n\nb", 3},
        {"a line of blanks only", "a\n  \nb", 4, 4, "a\n  \n  \nb", 7},
        {"inside the indentation: only the blanks before the caret", "    a\n", 2, 2, "  \n    a\n",
         5},
        {"at the line's start", "  a\n", 0, 0, "\n  a\n", 1},
        {"over a selection, from the line its start is on", "  ab\n  cd\n", 3, 8, "  a\n  d\n", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text, c.anchor, c.caret);
        key(Qt::Key_Return);
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(view.caret(), c.expectedCaret);
        // A single undo must take back the break, the blanks and any replaced selection together.
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(), c.text);
    }
}

TEST_F(AutoIndentTest, TheEditMenusCheckItemTurnsItOffAndTheNextRunKeepsThat)
{
    QAction &item = *window.action(Command::AutoIndent);
    EXPECT_EQ(item.objectName(), "mnuAutoIndent");
    EXPECT_EQ(item.text(), "Auto &Indent");
    EXPECT_TRUE(item.isCheckable());
    EXPECT_TRUE(item.isChecked());
    item.trigger();
    EXPECT_FALSE(item.isChecked());
    // The setting is stored as soon as the item is triggered, not when the program closes.
    EXPECT_FALSE(run.viewSettings.stored.autoIndent);
    load("  a", 3, 3);
    key(Qt::Key_Return);
    EXPECT_EQ(text(), "  a\r\n");
}

// Starts the program with the setting already off, which covers the reading side of what the test
// above sees being stored.
class AutoIndentOffTest : public AutoIndentTest {
protected:
    AutoIndentOffTest()
        : AutoIndentTest(ViewSettings{.autoIndent = false})
    {}
};

TEST_F(AutoIndentOffTest, StartsOffWhenTheLastRunLeftItOff)
{
    EXPECT_FALSE(window.action(Command::AutoIndent)->isChecked());
    load("\ta\n", 2, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(text(), "\ta\n\n");
}

TEST_F(AutoIndentTest, TabAndShiftTabIndentAndUnindentTheSelectedLinesAsOneStep)
{
    // The unit is found from the text itself: a tab here, and two spaces in the next text, whose
    // lines step from 0 to 2 to 4.
    const std::string tabbed = "<UL>\n\t<LI>a\n\n\t<LI>b\n</UL>\n";
    const std::string spaced = "<UL>\n  <LI>a\n    <I>b</I>\n  <LI>c\n</UL>";
    const struct {
        const char *name;
        std::string text;
        std::size_t anchor;
        std::size_t caret;
        bool unindent;
        std::string expected;
        std::size_t selectedFrom;
        std::size_t selectedTo;
    } cases[] = {
        {"a tab, the file's unit; empty lines left", tabbed, 7, 16, false,
         "<UL>\n\t\t<LI>a\n\n\t\t<LI>b\n</UL>\n", 5, 21},
        {"backwards, the caret before the anchor", tabbed, 16, 7, false,
         "<UL>\n\t\t<LI>a\n\n\t\t<LI>b\n</UL>\n", 5, 21},
        {"the commonest step of spaces", spaced, 0, 30, false,
         "  <UL>\n    <LI>a\n      <I>b</I>\n    <LI>c\n</UL>", 0, 41},
        {"a selection ending at a line's start leaves that line", spaced, 5, 13, false,
         "<UL>\n    <LI>a\n    <I>b</I>\n  <LI>c\n</UL>", 5, 14},
        {"no indentation in the file: a tab", "a\nb\n", 0, 3, false, "\ta\n\tb\n", 0, 5},
        {"unindent by the unit", spaced, 6, 33, true, "<UL>\n<LI>a\n  <I>b</I>\n<LI>c\n</UL>", 5,
         27},
        {"unindent takes a tab, or the spaces there are", "\t\ta\n b\nc\n", 0, 7, true,
         "\ta\nb\nc\n", 0, 4},
        {"unindent with a tab unit takes up to eight spaces", "\tx\n          a\n\tb", 3, 17, true,
         "\tx\n  a\nb", 3, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.text, c.anchor, c.caret);
        if (c.unindent)
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            key(Qt::Key_Tab);
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(view.selectionStart(), c.selectedFrom);
        EXPECT_EQ(view.selectionEnd(), c.selectedTo);
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(), c.text);
        EXPECT_FALSE(view.document().canUndo());
    }
}

// Lines are indented only when the selection reaches over a break. Within one line Tab replaces
// the selection with a tab character, and Shift+Tab leaves this unindented line unchanged.
TEST_F(AutoIndentTest, TabWithinOneLineTypesATabAsBefore)
{
    load("ab\ncd", 0, 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), "\tb\ncd");
    load("ab\ncd", 4, 4);
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), "ab\nc\td");
    load("ab\ncd", 0, 2);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text(), "ab\ncd");
}

} // namespace

} // namespace tagwright
