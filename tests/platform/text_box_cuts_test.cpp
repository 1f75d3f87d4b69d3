// The cuts in very long lines, as the keys see them: not at all.

#include "platform/block_text.h"
#include "platform/text_box.h"
#include "platform/text_box_area.h"

#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tagwright {

namespace {

// The offsets are bytes in kLine. The 16380 x's and " ab " fill exactly 16384 bytes, so the bytes
// just before this cut are "ab " and the byte after it is the c of "cd".
constexpr std::size_t kFirstCut = 16384;  // after "ab ", before "cd"
constexpr std::size_t kSecondCut = 32768; // inside a long word, after an emoji
const std::string kEmoji = "\xF0\x9F\x98\x80";

// One line of three pieces. The first cut falls after a space, the second, with no space or
// tag near it, at a character boundary inside a word; the first piece ends "x ab " and the
// second starts "cd ef " and ends with the emoji.
std::string threePieceLine()
{
    // Each part is sized to put the next on a fixed offset, so a change to one string moves the
    // words that the key table counts on.
    std::string line(kFirstCut - 4, 'x');
    line += " ab ";
    line += "cd ef ";
    // The size is read before anything is appended: 32768 - 4 - 16390 gives 16374 y's, so the four
    // emoji bytes end exactly at the second cut. The 3000 y's after it continue the same word.
    line += std::string(kSecondCut - kEmoji.size() - line.size(), 'y');
    line += kEmoji;
    line += std::string(3000, 'y');
    line += " end";
    return line;
}

// Built during static initialisation from kEmoji, so it must stay below that string. kEnd and the
// key table depend on this one in turn and have to follow it. The finished line is 35772 bytes
// long.
const std::string kLine = threePieceLine();
// 16384 plus the six bytes of "cd ef " is 16390. The word runs from there over the second cut,
// with an emoji in its middle, up to the space before "end" at 35769.
const std::size_t kWordStart = kFirstCut + 6; // the long word of y's
const std::size_t kEnd = kLine.size() - 3;    // "end"

// A cut adds no byte to the text but is a block boundary in the document, so one byte offset has
// two caret positions there. A key has to give the same result from both.
enum class Side { Near, Far }; // the end of the piece before a cut, or the start of the next

struct KeyAtCut {
    const char *what;
    std::size_t caret; // byte offset before the key
    Side side;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Caret and anchor are byte offsets after the key. They are equal unless Shift is held, in
    // which case the anchor stays where the caret was before the key.
    std::size_t expectedCaret;
    std::size_t expectedAnchor;
    // Offset in the line before the key. Rows that only move the caret leave both fields at zero,
    // and erasing zero bytes at offset 0 leaves the expected text whole.
    std::size_t erasedFrom = 0; // the bytes the key deletes, if any
    std::size_t erasedLength = 0;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kControl = Qt::ControlModifier;
const Qt::KeyboardModifiers kControlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Words are counted with the space after them. Ctrl+Right from 16381, the a of "ab ", lands on
// 16384, and from there passes "cd " to reach 16387. The last row deletes 16374 y's, the emoji,
// 3000 y's and one space, 19379 bytes in all, although a cut lies inside them. Far is used only in
// rows whose caret is at a cut, since the side means nothing elsewhere.
const KeyAtCut kKeysAtCuts[] = {
    {"Right from the near side", kFirstCut, Side::Near, Qt::Key_Right, kNone, kFirstCut + 1,
     kFirstCut + 1},
    {"Right from the far side", kFirstCut, Side::Far, Qt::Key_Right, kNone, kFirstCut + 1,
     kFirstCut + 1},
    {"Left from the far side", kFirstCut, Side::Far, Qt::Key_Left, kNone, kFirstCut - 1,
     kFirstCut - 1},
    {"Left from the near side", kFirstCut, Side::Near, Qt::Key_Left, kNone, kFirstCut - 1,
     kFirstCut - 1},
    {"Right up to a cut", kFirstCut - 1, Side::Near, Qt::Key_Right, kNone, kFirstCut, kFirstCut},
    {"Left up to a cut", kFirstCut + 1, Side::Near, Qt::Key_Left, kNone, kFirstCut, kFirstCut},
    {"Right over an emoji to a cut", kSecondCut - 4, Side::Near, Qt::Key_Right, kNone, kSecondCut,
     kSecondCut},
    {"Left over an emoji before a cut", kSecondCut, Side::Far, Qt::Key_Left, kNone, kSecondCut - 4,
     kSecondCut - 4},
    {"Shift+Right", kFirstCut, Side::Near, Qt::Key_Right, kShift, kFirstCut + 1, kFirstCut},
    {"Shift+Left", kFirstCut, Side::Far, Qt::Key_Left, kShift, kFirstCut - 1, kFirstCut},
    {"Ctrl+Right up to a cut between words", kFirstCut - 3, Side::Near, Qt::Key_Right, kControl,
     kFirstCut, kFirstCut},
    {"Ctrl+Right from a cut", kFirstCut, Side::Near, Qt::Key_Right, kControl, kFirstCut + 3,
     kFirstCut + 3},
    {"Ctrl+Left from a cut", kFirstCut, Side::Far, Qt::Key_Left, kControl, kFirstCut - 3,
     kFirstCut - 3},
    {"Ctrl+Left up to a cut between words", kFirstCut + 2, Side::Near, Qt::Key_Left, kControl,
     kFirstCut, kFirstCut},
    {"Ctrl+Right over a cut inside a word", kWordStart, Side::Near, Qt::Key_Right, kControl, kEnd,
     kEnd},
    {"Ctrl+Left over a cut inside a word", kEnd, Side::Near, Qt::Key_Left, kControl, kWordStart,
     kWordStart},
    {"Ctrl+Shift+Right from a cut", kFirstCut, Side::Near, Qt::Key_Right, kControlShift,
     kFirstCut + 3, kFirstCut},
    {"Ctrl+Shift+Left from a cut", kFirstCut, Side::Far, Qt::Key_Left, kControlShift, kFirstCut - 3,
     kFirstCut},
    {"Backspace from the far side", kFirstCut, Side::Far, Qt::Key_Backspace, kNone, kFirstCut - 1,
     kFirstCut - 1, kFirstCut - 1, 1},
    {"Backspace from the near side", kFirstCut, Side::Near, Qt::Key_Backspace, kNone, kFirstCut - 1,
     kFirstCut - 1, kFirstCut - 1, 1},
    {"Backspace after an emoji", kSecondCut, Side::Far, Qt::Key_Backspace, kNone, kSecondCut - 4,
     kSecondCut - 4, kSecondCut - 4, 4},
    {"Delete from the near side", kFirstCut, Side::Near, Qt::Key_Delete, kNone, kFirstCut,
     kFirstCut, kFirstCut, 1},
    {"Delete from the far side", kFirstCut, Side::Far, Qt::Key_Delete, kNone, kFirstCut, kFirstCut,
     kFirstCut, 1},
    {"Ctrl+Backspace", kFirstCut, Side::Far, Qt::Key_Backspace, kControl, kFirstCut - 3,
     kFirstCut - 3, kFirstCut - 3, 3},
    {"Ctrl+Delete", kFirstCut, Side::Near, Qt::Key_Delete, kControl, kFirstCut, kFirstCut,
     kFirstCut, 3},
    {"Ctrl+Delete of a word with a cut inside", kWordStart, Side::Near, Qt::Key_Delete, kControl,
     kWordStart, kWordStart, kWordStart, kEnd - kWordStart},
};

class TextBoxCutsTest : public ::testing::TestWithParam<KeyAtCut> {
protected:
    // Declared before the area, which is constructed from it and so has to be destroyed first.
    TextBox box;
    TextBoxArea area{box};

    // Turns a document position back into a byte offset. Both positions at a cut give the same
    // offset, so the test compares places in the text and not the side on which the caret ended
    // up.
    std::size_t offset(int position) const
    {
        return utf8OffsetOfPosition(*box.document(), position);
    }
    // Puts the caret at a byte offset; at a cut, on the given side of it.
    void placeCaret(std::size_t offset, Side side)
    {
        const QTextDocument &document = *box.document();
        // At a cut this gives the position at the end of the earlier piece, the near side. The far
        // side is reached by moving on past the cut from there.
        int position = positionOfUtf8Offset(document, offset);
        if (side == Side::Far)
            position = pastCuts(document, position, true);
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        box.setTextCursor(cursor);
    }
};

// Checks the premise of the key table. If the cuts fell elsewhere, the rows would still run but
// would no longer press their keys at a cut.
TEST(TextBoxCuts, TheLineIsCutWhereTheTableExpects)
{
    TextBox box;
    TextBoxArea area(box);
    area.setContents(kLine);
    const QTextDocument &document = *box.document();
    // Fatal, because the lines below look up blocks 1 and 2 by number.
    ASSERT_EQ(document.blockCount(), 3);
    // A block's first position is the far side of the cut in front of it, and it must map to the
    // same byte offset as the near side, which the atCut check below uses.
    EXPECT_EQ(utf8OffsetOfPosition(document, document.findBlockByNumber(1).position()), kFirstCut);
    EXPECT_EQ(utf8OffsetOfPosition(document, document.findBlockByNumber(2).position()), kSecondCut);
    EXPECT_TRUE(atCut(document, positionOfUtf8Offset(document, kFirstCut)));
    EXPECT_FALSE(atCut(document, positionOfUtf8Offset(document, kFirstCut - 1)));
}

// Runs once for each row of the table. The expected text is worked out on the plain string, where
// no cuts exist, so a difference means that a cut showed through.
TEST_P(TextBoxCutsTest, AKeyActsAsIfTheLineWereWhole)
{
    const KeyAtCut &row = GetParam();
    area.setContents(kLine);
    placeCaret(row.caret, row.side);
    QTest::keyClick(&box, row.key, row.modifiers);

    std::string expected = kLine;
    expected.erase(row.erasedFrom, row.erasedLength);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings of some 35 KB on a
    // failure.
    EXPECT_TRUE(area.text() == expected);
    const QTextCursor cursor = box.textCursor();
    EXPECT_EQ(offset(cursor.position()), row.expectedCaret);
    EXPECT_EQ(offset(cursor.anchor()), row.expectedAnchor);
    EXPECT_TRUE(area.contents() == expected);
    if (row.erasedLength > 0) {
        // A single undo has to bring back all the erased bytes, also for the row whose deletion
        // spans two pieces.
        box.undo();
        EXPECT_TRUE(area.contents() == kLine) << "one key, one undo step";
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique. "Ctrl+Left from a cut" becomes "CtrlLeftfromacut", so two descriptions must not differ
// in spaces or signs alone.
INSTANTIATE_TEST_SUITE_P(KeysAtCuts, TextBoxCutsTest, ::testing::ValuesIn(kKeysAtCuts),
                         [](const ::testing::TestParamInfo<KeyAtCut> &test) {
                             std::string name;
                             for (const char c : std::string(test.param.what)) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             }
                             return name;
                         });

TEST(TextBoxCuts, WalkingOverACutTakesOneKeyACharacter)
{
    TextBox box;
    TextBoxArea area(box);
    area.setContents(kLine);
    for (const Qt::KeyboardModifiers modifiers : {kNone, kShift}) {
        // Starts at 16381 with nothing selected. Six presses of Right reach 16387, over the cut at
        // 16384, and six of Left return. All the characters on the way are single bytes, so each
        // press must change the offset by exactly one.
        area.select(kFirstCut - 3, 0);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            const int step = key == Qt::Key_Right ? 1 : -1;
            std::size_t expected =
                utf8OffsetOfPosition(*box.document(), box.textCursor().position());
            for (int press = 0; press < 6; ++press) {
                QTest::keyClick(&box, key, modifiers);
                // For Left, the -1 is converted to the unsigned type and wraps round, which
                // amounts to subtracting one.
                expected += step;
                EXPECT_EQ(utf8OffsetOfPosition(*box.document(), box.textCursor().position()),
                          expected)
                    << "press " << press << " of " << (step > 0 ? "Right" : "Left");
            }
        }
        // Back where it started, so a selection made on the way has shrunk to nothing.
        EXPECT_EQ(area.selectionLength(), 0u);
        EXPECT_EQ(area.selectionStart(), kFirstCut - 3);
    }
}

// Measures the blocks in UTF-8 bytes, the unit of the limit, and not in QString's 16-bit units. A
// block of exactly the limit passes.
void expectNoOverlongBlock(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_LE(utf8Length(block.text()), kLongBlockLimit) << "block " << block.blockNumber();
}

TEST(TextBoxCuts, APieceGrownByCommandsOrTypingIsCutAgain)
{
    TextBox box;
    TextBoxArea area(box);
    area.setContents(kLine);
    const std::string chunk(kLongLinePiece - 400, 'z');
    std::string expected = kLine;

    // The first insertion leaves the piece under the limit, the second takes it over.
    for (int round = 0; round < 2; ++round) {
        area.select(100, 0);
        area.setSelectedText(chunk);
        expected.insert(100, chunk);
        EXPECT_TRUE(area.contents() == expected);
        expectNoOverlongBlock(*box.document());
    }
    // The line began as three pieces, so five or more show that the insertions led to new cuts.
    EXPECT_GT(box.document()->blockCount(), 4);
    box.undo();
    // Both insertions put the same bytes at offset 100, so taking out one chunk's length there
    // leaves the text as it was after the first round.
    expected.erase(100, chunk.size());
    EXPECT_TRUE(area.contents() == expected) << "the cut belongs to the command's undo step";

    // Typing into a piece five bytes short of the limit.
    const std::size_t piece = utf8Length(box.document()->begin().text());
    // The subtraction is unsigned, so the first piece must be at least five bytes below the limit
    // here. The undo above sees to that by taking back the insertion that went over it.
    const std::string filler(kLongBlockLimit - 5 - piece, 'z');
    area.select(100, 0);
    area.setSelectedText(filler);
    expected.insert(100, filler);
    // Also shows that inserting the filler caused no cut, since that would have left the first
    // block shorter.
    ASSERT_EQ(utf8Length(box.document()->begin().text()), kLongBlockLimit - 5);
    const std::string beforeTyping = expected;
    const std::string typed(10, 'q');
    area.select(200, 0);
    // The characters arrive as separate key events. The fifth fills the piece to the limit and the
    // sixth goes over it, so the cut has to happen in the middle of the typing.
    QTest::keyClicks(&box, QString::fromStdString(typed));
    expected.insert(200, typed);
    EXPECT_TRUE(area.contents() == expected);
    expectNoOverlongBlock(*box.document());

    // No undo step is only a cut, which would look like nothing happening.
    std::string shown = area.text();
    // How many steps the typing makes is left open. Each undo must change the visible text until
    // the ten q's are gone, and if the history runs out sooner the check after the loop fails.
    while (shown != beforeTyping && box.document()->isUndoAvailable()) {
        box.undo();
        const std::string now = area.text();
        EXPECT_TRUE(now != shown);
        shown = now;
    }
    EXPECT_TRUE(shown == beforeTyping);
}

} // namespace

} // namespace tagwright
