// The widget's own ways of changing the text, besides the keys: its context menu, dragging
// and dropping, input methods and the system clipboard with whatever it holds. Each must
// keep every line break's bytes, as the keys do.

#include "core/edit_commands.h"
#include "platform/qt_clipboard.h"
#include "platform/text_box.h"
#include "platform/text_box_area.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tagwright {

namespace {

// A selection from the start of a line into the next: the widget's own removal of it would
// put the CR LF of "ab" in front of what is left of the line, where the LF stood.
constexpr std::string_view kText = "x\nab\r\nyz";

// Reaches the data the box makes from its selection, which is what its drags carry.
class DraggingBox : public TextBox {
public:
    using TextBox::createMimeDataFromSelection;
};

class TextBoxPathsTest : public ::testing::Test {
protected:
    TextBoxPathsTest()
    {
        box.resize(400, 300);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Where the caret stands at a byte offset of the text, in the viewport's coordinates.
    QPoint pointAt(std::size_t offset)
    {
        const std::size_t start = area.selectionStart();
        const std::size_t length = area.selectionLength();
        area.select(offset, 0);
        const QPoint point = box.cursorRect().center();
        area.select(start, length);
        return point;
    }

    // Opens the context menu and clicks the entry that has the given name.
    void chooseFromContextMenu(const char *entry)
    {
        QWidget *viewport = box.viewport();
        const QPoint at = box.cursorRect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        ASSERT_TRUE(action->isEnabled()) << entry;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // The events a drag of `data` brings, from entering the box to the drop at `at`, with
    // the user asking for `action`.
    void drop(const QMimeData &data, Qt::DropAction action, std::size_t at)
    {
        const QPoint point = pointAt(at);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent event(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        event.setDropAction(action);
        QApplication::sendEvent(box.viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    DraggingBox box;
    TextBoxArea area{box};
};

TEST_F(TextBoxPathsTest, ContextMenuCutAndDeleteKeepTheBreakInFrontOfTheSelection)
{
    for (const char *entry : {"edit-cut", "edit-delete"}) {
        SCOPED_TRACE(entry);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        area.setText(kText);
        area.select(2, 5); // "ab\r\ny"
        chooseFromContextMenu(entry);
        EXPECT_EQ(area.text(), "x\nz");
        EXPECT_EQ(area.selectionStart(), 2u);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                  entry == std::string_view("edit-cut") ? "ab\r\ny" : "before");
        box.undo();
        EXPECT_EQ(area.text(), kText);
    }
}

TEST_F(TextBoxPathsTest, DroppingItsOwnSelectionMovesItExactlyAsOneUndoStep)
{
    const struct {
        const char *name;
        std::size_t start, length; // the selection dragged
        Qt::DropAction action;
        std::size_t at; // where it is dropped, in the text before the drop
        std::string_view text;
        std::size_t caret;
    } cases[] = {
        {"whole line to the end", 2, 4, Qt::MoveAction, 8, "x\nyzab\r\n", 8},
        {"line and a half to the start", 2, 5, Qt::MoveAction, 0, "ab\r\nyx\nz", 5},
        {"within one line", 0, 1, Qt::MoveAction, 4, "\nabx\r\nyz", 4},
        {"onto itself", 2, 4, Qt::MoveAction, 4, kText, 2},
        {"copied, not moved", 2, 4, Qt::CopyAction, 8, "x\nab\r\nyzab\r\n", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        area.setText(kText);
        area.select(c.start, c.length);
        const std::unique_ptr<QMimeData> dragged(box.createMimeDataFromSelection());
        drop(*dragged, c.action, c.at);
        EXPECT_EQ(area.text(), c.text);
        EXPECT_EQ(area.selectionStart(), c.caret);
        if (c.text != kText) {
            box.undo();
            EXPECT_EQ(area.text(), kText);
        }
    }
}

TEST_F(TextBoxPathsTest, TextDroppedFromElsewhereIsInsertedExactlyAndTakesNothingAway)
{
    area.setText(kText);
    area.select(2, 5);
    QMimeData foreign;
    foreign.setText(QStringLiteral("1\r2\n"));
    drop(foreign, Qt::MoveAction, 8);
    EXPECT_EQ(area.text(), "x\nab\r\nyz1\r2\n");
    box.undo();
    EXPECT_EQ(area.text(), kText);
}

TEST_F(TextBoxPathsTest, AnInputMethodsTextReplacesTheSelectionExactly)
{
    const QString accented = QString::fromUtf8("\xC3\xA9");
    for (const bool composed : {false, true}) {
        SCOPED_TRACE(composed ? "composed first" : "committed at once");
        area.setText(kText);
        area.select(2, 5);
        if (composed) {
            // Composing takes the selection away, as one undo step of its own.
            QInputMethodEvent composing(QStringLiteral("e"), {});
            QApplication::sendEvent(&box, &composing);
            EXPECT_EQ(area.text(), "x\nz");
        }
        QInputMethodEvent committed;
        committed.setCommitString(accented);
        QApplication::sendEvent(&box, &committed);
        EXPECT_EQ(area.text(), "x\n\xC3\xA9z");
        box.undo();
        if (composed) {
            EXPECT_EQ(area.text(), "x\nz");
            box.undo();
        }
        EXPECT_EQ(area.text(), kText);
    }
}

TEST_F(TextBoxPathsTest, AClipboardWithoutTextPastesNothingOverTheSelection)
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
             data->setData(QStringLiteral("application/octet-stream"), QByteArray("\0\1\2", 3));
             system.setMimeData(data);
         }},
        {"nothing", [](QClipboard &system) { system.clear(); }},
    };
    QtClipboard clipboard;
    const MarkupTarget target{area, clipboard};
    for (const auto &c : clipboards) {
        SCOPED_TRACE(c.name);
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
        box.paste();
        EXPECT_EQ(area.text(), kText);
        EXPECT_EQ(area.selectedText(), "ab\r\ny");
    }
}

} // namespace

} // namespace tagwright
