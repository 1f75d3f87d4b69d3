// SPDX-License-Identifier: GPL-3.0-or-later
// The text view's mouse, clipboard, input methods, drops, menu, scrolling and look: each
// way of changing the text keeps every byte it did not replace.

#include "core/edit_commands.h"
#include "core/markup.h"
#include "platform/qt_clipboard.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "platform/text_view_look.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tagwright {
namespace {

// A selection from the start of a line into the next, over breaks of two kinds.
constexpr std::string_view kText = "x\nab\r\nyz";

// What an input method asks the focused widget.
QVariant inputMethodQuery(QWidget &widget, Qt::InputMethodQuery query)
{
    // The widget writes its answer into the event while handling it, and sendEvent returns only
    // after that, so the value can be read straight away.
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(&widget, &event);
    return event.value(query);
}

// Each test gets a shown, focused view of its own. The tests mostly set and read text through the
// area, and drive the view itself with events or its own calls, so both sides must agree on byte
// offsets.
class TextViewTest : public ::testing::Test {
protected:
    TextViewTest()
    {
        view.resize(400, 300);
        view.show();
        view.setFocus();
        // The tests turn offsets into points and compare against the viewport's size, so the
        // window has to be on screen before any of them begins.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    std::string bytes() const { return view.document().buffer().bytes(0, view.document().buffer().size()); }
    // The point is in the viewport's coordinates, which is why the mouse and drop events below go
    // to the viewport and not to the view.
    QPoint pointAt(std::size_t offset) const { return view.rectAt(offset).center(); }

    // The events a drag of `data` brings, from entering the view to the drop at `at`.
    void drop(const QMimeData &data, Qt::DropAction action, std::size_t at)
    {
        // Taken once, before any event is sent, so that entering, moving and dropping all happen
        // at the same place.
        const QPoint point = pointAt(at);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QDropEvent event(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Every drop offers both copy and move, so this line alone decides which one the view is
        // asked for. Without it the event would keep the default that Qt picks from the offer and
        // the modifiers.
        event.setDropAction(action);
        QApplication::sendEvent(view.viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    TextView view;
    // Holds on to the view, so it is declared after it: members are built in this order and
    // destroyed in reverse.
    TextViewArea area{view};
};

TEST_F(TextViewTest, TheMouseSelectsCharactersWordsAndLines)
{
    area.setText("one two\r\nthree\nfour");
    QWidget *viewport = view.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(5));
    EXPECT_EQ(view.caret(), 5u);
    EXPECT_FALSE(view.hasSelection());
    // Shift moves only the caret. The anchor stays at 5 and the selection runs to 12, across the
    // CR LF at 7 and 8.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, pointAt(12));
    EXPECT_EQ(view.anchor(), 5u);
    EXPECT_EQ(view.caret(), 12u);

    // Clicks that follow each other within the double-click interval add up, so the press after
    // this double click counts as the third.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointAt(1));
    EXPECT_EQ(area.selectedText(), "one");
    // The third click selects the whole line with its break.
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(1));
    EXPECT_EQ(area.selectedText(), "one two\r\n");

    // Waits out the double-click interval. Otherwise the next press would still belong to the
    // clicks above and would not start a plain drag by characters.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(10));
    QTest::mouseMove(viewport, pointAt(16));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(16));
    // Offsets 10 to 16: "three" starts at 9, its LF is at 14 and the "f" at 15, so the drag takes
    // "hree", the break and one letter.
    EXPECT_EQ(area.selectedText(), "hree\nf");
}

TEST_F(TextViewTest, DraggingBelowTheViewScrollsAndSelects)
{
    std::string text;
    for (int line = 0; line < 200; ++line)
        text += "line\r\n";
    area.setText(text);
    QWidget *viewport = view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(0));
    // A move names no button that changed, but its state holds the left one, which makes it a
    // drag. The point lies 30 pixels below the viewport.
    QMouseEvent below(QEvent::MouseMove, QPointF(1, viewport->height() + 30),
                      viewport->mapToGlobal(QPointF(1, viewport->height() + 30)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &below);
    // No further move is sent, so any scrolling from here on has to come from the view itself
    // while the event loop runs.
    QTRY_VERIFY(view.topPlace().line > 3);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(1, viewport->height() - 5));
    EXPECT_EQ(view.anchor(), 0u);
    // Each line is 6 bytes with its break, so this puts the caret beyond the start of the line
    // with index 10. A caret between CR and LF would leave a remainder of 5 in the next check.
    EXPECT_GT(view.caret(), 6u * 10);
    EXPECT_EQ(view.caret() % 6, 0u) << "on a line start, never inside a CR LF";
}

TEST_F(TextViewTest, TheClipboardCarriesTheBytes)
{
    // All three kinds of break in one text, so that turning any of them into another on the way to
    // the clipboard or back would show.
    area.setText("a\nb\r\nc\rd");
    // The second argument is a length, not an end: 7 bytes from 0, everything but the "d".
    area.select(0, 7);
    view.copy();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "a\nb\r\nc\r");
    area.select(8, 0);
    view.paste();
    EXPECT_EQ(area.text(), "a\nb\r\nc\rda\nb\r\nc\r");
    // The bytes 2 to 5, "b" with its CR LF. The cut has to take both bytes of the break and leave
    // the LF before and the lone CR after as they are.
    area.select(2, 3);
    view.cut();
    EXPECT_EQ(area.text(), "a\nc\rda\nb\r\nc\r");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "b\r\n");

    // With no text on the clipboard, pasting leaves the selection alone.
    QApplication::clipboard()->setMimeData(new QMimeData);
    area.select(0, 2);
    view.paste();
    EXPECT_EQ(area.selectedText(), "a\n");
}

TEST_F(TextViewTest, ContextMenuEntriesEditExactly)
{
    for (const char *entry : {"edit-cut", "edit-delete"}) {
        SCOPED_TRACE(entry);
        // A known text that only cutting may replace. Deleting has to leave it there, which is how
        // the two entries are told apart below.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        area.setText(kText);
        area.select(2, 5); // "ab\r\ny"
        // The caller owns the menu, and its actions go with it, so it has to live until the entry
        // has been triggered.
        std::unique_ptr<QMenu> menu(view.createContextMenu());
        // Entries are found by object name, not by their label, so renaming one breaks this
        // lookup.
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(area.text(), "x\nz");
        // The entry is a char pointer. Making one side a string_view compares the characters and
        // not the addresses.
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                  entry == std::string_view("edit-cut") ? "ab\r\ny" : "before");
        // A single undo has to bring back the whole selection, its CR LF included.
        view.undo();
        EXPECT_EQ(area.text(), kText);
    }
    std::unique_ptr<QMenu> menu(view.createContextMenu());
    QStringList names;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            names << action->objectName();
    }
    // Compared as a list, so the order of the entries counts as well as their names. Separators
    // are skipped above and may move freely.
    EXPECT_EQ(names, QStringList({"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste",
                                  "edit-delete", "select-all"}));
}

TEST_F(TextViewTest, AnInputMethodsTextIsShownThenInsertedAsOneStep)
{
    area.setText(kText);
    area.select(2, 5);
    // An event with pre-edit text but no commit string: composing has begun and nothing is final
    // yet.
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(&view, &composing);
    // Composing takes the selection away, as a step of its own; the pre-edit text holds
    // no bytes until it is committed.
    EXPECT_EQ(area.text(), "x\nz");
    const QRect before = view.cursorRect();
    QInputMethodEvent longer(QStringLiteral("e\xCC\x81"), {});
    QApplication::sendEvent(&view, &longer);
    // The new pre-edit text takes the place of the first. The caret may stay where it was or move
    // right, but not left.
    EXPECT_GT(view.cursorRect().x(), before.x() - 1);
    // Only the caret's own line is handed over, without the line before it and without the
    // pre-edit text, which is not part of the document yet.
    EXPECT_EQ(inputMethodQuery(view, Qt::ImSurroundingText).toString(), QStringLiteral("z"));

    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(&view, &committed);
    EXPECT_EQ(area.text(), "x\n\xC3\xA9z");
    // The caret counts bytes: it was at 2 and the committed character takes two in UTF-8. The
    // input method counts UTF-16 units within the line, so the same place is 1 in the next check.
    EXPECT_EQ(view.caret(), 4u);
    EXPECT_EQ(inputMethodQuery(view, Qt::ImCursorPosition).toInt(), 1);
    // The first undo takes back the committed text and the second the removal of the selection, as
    // composing made them two steps.
    view.undo();
    EXPECT_EQ(area.text(), "x\nz");
    view.undo();
    EXPECT_EQ(area.text(), kText);
}

TEST_F(TextViewTest, AnInputMethodsTextCommittedAtOnceReplacesTheSelectionAsOneStep)
{
    area.setText(kText);
    area.select(2, 5);
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\xC3\xA9"));
    // Nothing was composed first, so removing the selection and inserting the text must form one
    // step. A single undo below restores both, where the test above needs two.
    QApplication::sendEvent(&view, &committed);
    EXPECT_EQ(area.text(), "x\n\xC3\xA9z");
    view.undo();
    EXPECT_EQ(area.text(), kText);
}

TEST_F(TextViewTest, DroppingItsOwnSelectionMovesItExactlyAsOneUndoStep)
{
    const struct {
        const char *name;
        std::size_t start, length;
        Qt::DropAction action;
        // An offset in the text as it was before the drop. In the first case 4 bytes are taken
        // from before offset 8, so they go in at 4 and end at 8.
        std::size_t at;
        std::string_view text;
        // Where the selection starts afterwards. For a move or copy that is the end of the dropped
        // bytes, such as 8 + 4 = 12 for the copy. Dropped onto itself, the selection still starts
        // at 2.
        std::size_t caret;
    } cases[] = {
        {"whole line to the end", 2, 4, Qt::MoveAction, 8, "x\nyzab\r\n", 8},
        {"line and a half to the start", 2, 5, Qt::MoveAction, 0, "ab\r\nyx\nz", 5},
        {"onto itself", 2, 4, Qt::MoveAction, 4, kText, 2},
        {"copied, not moved", 2, 4, Qt::CopyAction, 8, "x\nab\r\nyzab\r\n", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        area.setText(kText);
        area.select(c.start, c.length);
        // Made while the selection still stands, and kept until the drop is over because the
        // events only point to it.
        const std::unique_ptr<QMimeData> dragged(view.createMimeDataFromSelection());
        drop(*dragged, c.action, c.at);
        EXPECT_EQ(area.text(), c.text);
        EXPECT_EQ(area.selectionStart(), c.caret);
        // A drop that changes nothing is not followed by an undo, as there is no step of its own
        // to take back.
        if (c.text != kText) {
            view.undo();
            EXPECT_EQ(area.text(), kText);
        }
    }
}

TEST_F(TextViewTest, DroppedTextIsInsertedAndDroppedFilesAreReported)
{
    area.setText(kText);
    QMimeData foreign;
    // A lone CR and a lone LF from elsewhere have to arrive as they are, not adapted to the breaks
    // already in the text.
    foreign.setText(QStringLiteral("1\r2\n"));
    drop(foreign, Qt::CopyAction, 8);
    EXPECT_EQ(area.text(), "x\nab\r\nyz1\r2\n");

    // Set up before the drop, as a spy records only what is emitted while it exists.
    QSignalSpy files(&view, &TextView::filesDropped);
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/page.htm"))});
    drop(file, Qt::CopyAction, 0);
    // Qt also offers URLs as plain text, so unchanged text shows that the view takes them as files
    // and does not insert them.
    EXPECT_EQ(area.text(), "x\nab\r\nyz1\r2\n");
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.front().front().value<QList<QUrl>>(), file.urls());
}

TEST_F(TextViewTest, TheScrollBarIsEstimatedWithoutLayingOutTheDocument)
{
    std::string text;
    for (int line = 0; line < 100'000; ++line)
        text += "<P>line " + std::to_string(line) + "</P>\r\n";
    area.setText(text);
    // The maximum is the topmost row of the last page, so adding a page gives the rows of the
    // whole document: 100,000 lines and the empty one after the last break.
    const QScrollBar *bar = view.verticalScrollBar();
    // One row a line, as none of them wraps.
    EXPECT_NEAR(bar->maximum() + bar->pageStep(), 100'001, 2);
    // With one row a line, the bar's value is also the number of the line at the top.
    view.verticalScrollBar()->setValue(50'000);
    EXPECT_NEAR(static_cast<double>(view.topPlace().line), 50'000, 2);
    view.verticalScrollBar()->setValue(bar->maximum());
    // At the very end the count is exact, not estimated: the last page finishes on the last line.
    // One step up then moves by exactly one row.
    EXPECT_EQ(view.topPlace().line + view.visibleRows(), 100'001u);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(view.topPlace().line + view.visibleRows(), 100'000u);

    // A line of many rows counts about a row for each width of characters.
    const std::string line(400'000, 'w');
    area.setText(line);
    // About how many characters fit in a row of the viewport's width less 8 pixels. If that were
    // 50, the 400,000 characters would make 8,000 rows, and the estimate could be off by 800.
    const double perRow =
        (view.viewport()->width() - 8) / QFontMetricsF(view.font()).averageCharWidth();
    EXPECT_NEAR(bar->maximum() + bar->pageStep(), line.size() / perRow, line.size() / perRow / 10);
}

TEST_F(TextViewTest, AVeryLongLineIsLaidOutInPiecesAroundWhatIsShown)
{
    std::string line;
    // Each repeat is 22 bytes but 18 characters, with one of two bytes and one of four, so a
    // boundary set by bytes alone could fall inside a character.
    while (line.size() < 5'000'000)
        line += "<P>one \xC3\xA9 \xF0\x9F\x98\x80 two</P>";
    area.setText(line + "\r\nlast");
    area.select(line.size(), 0);
    // The caret is at the end of a line of 5 million bytes, so the view has to scroll to the right
    // piece and lay it out before this can hold.
    EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect().center()));
    QTest::keyClicks(&view, "X");
    EXPECT_EQ(area.text(), line + "X\r\nlast");
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(area.text(), line + "\r\nlast");
    // Walks back over the piece boundaries a character at a time, never inside one.
    for (int step = 0; step < 5000; ++step)
        QTest::keyClick(&view, Qt::Key_Left);
    const std::size_t caret = view.caret();
    EXPECT_LT(caret, line.size());
    // In UTF-8 every byte of a character after its first has 10 as its top bits. Finding one at
    // the caret would mean that it had stopped inside a character.
    EXPECT_NE(static_cast<unsigned char>(line[caret]) & 0xC0, 0x80u);
}

TEST_F(TextViewTest, TheLookSetsFontAndColours)
{
    TextViewLook look(view);
    // Starting from the present font and changing only the size and weight leaves its other
    // settings as they were.
    FontSetting font = look.font();
    font.size = 20;
    font.bold = true;
    look.setFont(font);
    EXPECT_EQ(look.font().size, 20);
    EXPECT_TRUE(view.font().bold());
    // Red is in the lowest byte and blue in the highest, the reverse of the usual 0xRRGGBB, so
    // 0x0000FF is red.
    look.setTextColor(0x0000FF);
    look.setBackgroundColor(0xFF0000);
    EXPECT_EQ(view.palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(Qt::blue));
    // A selection keeps its colour when the focus goes elsewhere, where Qt styles often give a
    // paler one.
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Highlight),
              view.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(TextViewTest, ScreenReadersReadAndEditTheText)
{
    // Accessible positions are UTF-16 units while the area counts bytes: the emoji is at 6 to 8
    // here but at bytes 7 to 11.
    area.setText("caf\xC3\xA9\r\n\xF0\x9F\x98\x80!");
    // Qt keeps the interface and owns it, so it is not deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 9); // the emoji takes two
    EXPECT_EQ(text->text(3, 6), QString::fromUtf8("\xC3\xA9\r\n"));
    // What a screen reader reads at a caret move: the line, the word, the character.
    const struct {
        int position;
        QAccessible::TextBoundaryType type;
        int step; // -1 before, 0 at, 1 after
        const char *expected;
        int start, end;
    } units[] = {
        {1, QAccessible::LineBoundary, 0, "caf\xC3\xA9\r\n", 0, 6},
        {1, QAccessible::LineBoundary, 1, "\xF0\x9F\x98\x80!", 6, 9},
        {7, QAccessible::LineBoundary, -1, "caf\xC3\xA9\r\n", 0, 6},
        {1, QAccessible::WordBoundary, 0, "caf\xC3\xA9", 0, 4},
        {6, QAccessible::CharBoundary, 0, "\xF0\x9F\x98\x80", 6, 8},
        {6, QAccessible::CharBoundary, 1, "!", 8, 9},
    };
    for (const auto &unit : units) {
        // Starting at -1, which no row expects, so a call that leaves the bounds unset fails.
        int start = -1;
        int end = -1;
        const QString found =
            unit.step < 0   ? text->textBeforeOffset(unit.position, unit.type, &start, &end)
            : unit.step > 0 ? text->textAfterOffset(unit.position, unit.type, &start, &end)
                            : text->textAtOffset(unit.position, unit.type, &start, &end);
        EXPECT_EQ(found, QString::fromUtf8(unit.expected)) << unit.position << " " << unit.type;
        EXPECT_EQ(start, unit.start);
        EXPECT_EQ(end, unit.end);
    }
    // The first argument is the number of the selection and the others its bounds. Units 6 to 9
    // have to become bytes 7 to 12.
    text->setSelection(0, 6, 9);
    EXPECT_EQ(area.selectedText(), "\xF0\x9F\x98\x80!");
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, 3, QStringLiteral("th"));
    EXPECT_EQ(area.text(), "th\xC3\xA9\r\n\xF0\x9F\x98\x80!");
    // Counted again after the replacement, which made the text one unit shorter. The old count
    // would point past the end.
    editable->insertText(text->characterCount(), QStringLiteral("\n"));
    EXPECT_EQ(area.text(), "th\xC3\xA9\r\n\xF0\x9F\x98\x80!\n");
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
}

TEST_F(TextViewTest, SignalsFollowTheState)
{
    QSignalSpy modified(&view, &TextView::modificationChanged);
    QSignalSpy undo(&view, &TextView::undoAvailable);
    QSignalSpy changed(&view, &TextView::textChanged);
    area.setText("ab");
    area.select(1, 0);
    area.setSelectedText("X");
    view.undo();
    // Setting the text reports no change of state. The edit then turns the modified flag on and
    // the undo turns it off.
    ASSERT_EQ(modified.count(), 2);
    EXPECT_TRUE(modified.at(0).front().toBool());
    EXPECT_FALSE(modified.at(1).front().toBool());
    EXPECT_EQ(undo.count(), 2);
    // Setting the text, the edit and the undo each count at least once. More signals are allowed,
    // so only the lower bound is fixed.
    EXPECT_GE(changed.count(), 3);
}

TEST_F(TextViewTest, AClipboardWithoutTextPastesNothingOverTheSelection)
{
    const struct {
        const char *name;
        std::function<void(QClipboard &)> fill;
    } clipboards[] = {
        {"an image",
         [](QClipboard &system) {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::red);
             system.setImage(picture);
         }},
        {"bytes of no known kind",
         [](QClipboard &system) {
             auto *data = new QMimeData;
             // The length is given because the first byte is zero, where a plain C string would
             // end.
             data->setData(QStringLiteral("application/octet-stream"), QByteArray("\0\1\2", 3));
             // The clipboard takes ownership of the data, so nothing deletes it here.
             system.setMimeData(data);
         }},
        {"nothing", [](QClipboard &system) { system.clear(); }},
    };
    QtClipboard clipboard;
    const MarkupTarget target{area, clipboard};
    for (const auto &c : clipboards) {
        SCOPED_TRACE(c.name);
        // Fills the system clipboard, which both the program's clipboard class and the view's own
        // paste read.
        c.fill(*QApplication::clipboard());
        EXPECT_EQ(clipboard.text(), "");
        // The program's Paste puts the clipboard's empty text in place of the selection.
        area.setText(kText);
        area.select(2, 5);
        paste(target);
        EXPECT_EQ(area.text(), "x\nz");
        EXPECT_EQ(area.selectionStart(), 2u);
        // The widget's own paste finds nothing it could insert and leaves the text alone.
        area.setText(kText);
        area.select(2, 5);
        view.paste();
        EXPECT_EQ(area.text(), kText);
        EXPECT_EQ(area.selectedText(), "ab\r\ny");
    }
}

} // namespace
} // namespace tagwright
