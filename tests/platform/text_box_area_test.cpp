#include "core/clipboard.h"
#include "core/fixed_commands.h"
#include "platform/text_box.h"
#include "platform/text_box_area.h"
#include "tests/support/editing_area_contract.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

namespace {

struct TextBoxFixture {
    TextBox box;
    TextBoxArea area{box};
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(TextBox, EditingAreaContract, TextBoxFixture);

namespace {

using namespace std::string_literals;

class TextBoxAreaTest : public ::testing::Test {
protected:
    TextBox box;
    TextBoxArea area{box};
    MemoryClipboard clipboard;
    MarkupTarget target{area, clipboard};
};

std::string AllBytes()
{
    std::string bytes;
    for (int round = 0; round < 2; ++round) {
        for (int c = 0; c < 256; ++c)
            bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

TEST_F(TextBoxAreaTest, FilesRoundTripByteForByteAroundACommandElsewhere)
{
    // Each file holds the marker word "HERE"; Bold goes around it and the rest of the file
    // must come back exactly.
    const std::string files[] = {
        "HERE",
        "HERE\r\nsecond\nthird\rfourth\r\r\n\n\r",
        "HERE nul\0 eof\x1A nbsp\xC2\xA0 ls\xE2\x80\xA8 ps\xE2\x80\xA9 "
        "fs\xEF\xB7\x90 fe\xEF\xB7\x91 emoji\xF0\x9F\x98\x80\n"s,
        "\xEF\xBB\xBFHERE with a byte order mark\r\n",
        "HERE latin-1 \xE9\xE8\xA0\r\n\x80\x81\xFF\n",
        "HERE overlong \xC0\xAF and surrogate \xED\xA0\x80\r\n",
        "HERE" + AllBytes(),
    };
    for (const std::string &file : files) {
        area.setContents(file);
        ASSERT_EQ(area.contents(), file) << ::testing::PrintToString(file);
        const std::size_t here = file.find("HERE");
        area.select(here, 4);
        RunFixedCommand(target, FixedCommand::Bold);
        std::string expected = file;
        expected.replace(here, 4, "<B>HERE</B>");
        EXPECT_EQ(area.contents(), expected) << ::testing::PrintToString(file);
    }
}

TEST_F(TextBoxAreaTest, AMarkupCommandIsOneUndoStep)
{
    const std::string text = "one\ntwo\rthree\r\nfour";
    area.setText(text);
    area.select(2, 10); // "e\ntwo\rthre"
    RunFixedCommand(target, FixedCommand::UnorderedList);
    EXPECT_EQ(area.text(), "on<UL>\r\n<LI>e\ntwo\rthre\r\n</UL>e\r\nfour");

    box.undo();
    EXPECT_EQ(area.text(), text);
    box.redo();
    EXPECT_EQ(area.text(), "on<UL>\r\n<LI>e\ntwo\rthre\r\n</UL>e\r\nfour");
    box.undo();
    EXPECT_EQ(area.text(), text);
    EXPECT_FALSE(area.isModified());
}

TEST_F(TextBoxAreaTest, EnterPutsInCrLfAndKeepsTheBreakThatFollowed)
{
    area.setText("ab\ncd");
    area.select(1, 0);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(area.text(), "a\r\nb\ncd");
    QTest::keyClick(&box, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(area.text(), "a\r\n\r\nb\ncd");
    box.undo();
    box.undo();
    EXPECT_EQ(area.text(), "ab\ncd");
    // Redo by Ctrl+Y as well as by the platform's own key.
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "a\r\nb\ncd");
}

TEST_F(TextBoxAreaTest, TypingAndDeletingAcrossBreaksKeepsTheOthers)
{
    area.setText("ab\ncd\ref");
    area.select(3, 0);                        // start of "cd"
    QTest::keyClick(&box, Qt::Key_Backspace); // joins "ab" and "cd"
    EXPECT_EQ(area.text(), "abcd\ref");
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(area.text(), "abXcd\ref");
    area.select(5, 0);
    QTest::keyClick(&box, Qt::Key_Delete); // joins "abXcd" and "ef"
    EXPECT_EQ(area.text(), "abXcdef");
}

TEST_F(TextBoxAreaTest, TypingOverOrDeletingWholeLinesKeepsTheBreakInFrontOfThem)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string expected;
    };
    const Case cases[] = {
        {Qt::Key_Q, Qt::NoModifier, "x\nqz"}, // typed over
        {Qt::Key_Backspace, Qt::NoModifier, "x\nz"},
        {Qt::Key_Delete, Qt::NoModifier, "x\nz"},
        {Qt::Key_Backspace, Qt::ControlModifier, "x\nz"}, // delete to the start of a word
        {Qt::Key_X, Qt::ControlModifier, "x\nz"},         // cut
    };
    for (const Case &c : cases) {
        area.setText("x\nab\r\nyz");
        area.select(2, 5);
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(area.text(), c.expected) << c.key;
        box.undo();
        EXPECT_EQ(area.text(), "x\nab\r\nyz") << c.key;
    }
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "ab\r\ny");
}

TEST_F(TextBoxAreaTest, CopyAndPasteThroughTheWidgetKeepTheBytes)
{
    area.setText("a\nb\r\nc\rd");
    area.select(0, 7);
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "a\nb\r\nc\r");
    area.select(8, 0);
    box.paste();
    EXPECT_EQ(area.text(), "a\nb\r\nc\rda\nb\r\nc\r");
}

TEST_F(TextBoxAreaTest, TheEmptinessTestNeedsNoCopyOfTheText)
{
    area.setText("");
    EXPECT_FALSE(area.holdsText());
    area.setText("\r\n");
    EXPECT_TRUE(area.holdsText());
    area.setText(" ");
    EXPECT_TRUE(area.holdsText());
}

TEST_F(TextBoxAreaTest, KeepsTheSelectionShownWithoutTheFocus)
{
    const QPalette colours = box.palette();
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
              colours.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
