/*
 * Checks that text loaded into a Qt plain-text widget comes back byte for byte, apart from the
 * edit a test makes. Bytes go in through the area, are changed by a markup command on the target
 * or by keys, undo and paste on the widget itself, and are read back through the area and
 * compared. The area works on the box it is given, so both see the same document. Offsets passed
 * to the area count bytes of its UTF-8 text, where CR LF is two, whereas Qt counts UTF-16 units
 * and one position for each block boundary. Lines longer than kLongLinePiece are spread over
 * several blocks, and those extra boundaries must not show in the bytes.
 */
#include "core/fixed_commands.h"
#include "platform/block_text.h"
#include "platform/text_box.h"
#include "platform/text_box_area.h"
#include "tests/support/editing_area_contract.h"
#include "tests/support/memory_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace tagwright {

namespace {

using namespace std::string_literals;

// The box is declared first because the area is bound to it, and so it also outlives the area.
struct TextBoxFixture {
    TextBox box;
    TextBoxArea area{box};
};

} // namespace

// Runs the shared typed suite with this fixture as its type. The first argument only prefixes the
// names of the tests.
INSTANTIATE_TYPED_TEST_SUITE_P(TextBox, EditingAreaContract, TextBoxFixture);

namespace {

using namespace std::string_literals;

// GoogleTest builds a new object for each test, so no text, undo history or clipboard content
// carries over. The members are declared in the order they depend on each other: the area needs
// the box, and the target needs the area and the clipboard.
class TextBoxAreaTest : public ::testing::Test {
protected:
    TextBox box;
    TextBoxArea area{box};
    MemoryClipboard clipboard;
    MarkupTarget target{area, clipboard};
};

// All 256 byte values in order, twice over, 512 bytes in all. The second round puts 0x00 right
// after 0xFF, a pair that one round would not hold. The counter is an int because an unsigned char
// could never reach 256 to end the loop.
std::string allBytes()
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
        "HERE" + allBytes(),
    };
    for (const std::string &file : files) {
        area.setContents(file);
        ASSERT_EQ(area.contents(), file) << ::testing::PrintToString(file);
        // A byte offset into the file, which select() accepts as it stands. In the file with a
        // byte order mark it is 3, so the mark counts as part of the text.
        const std::size_t here = file.find("HERE");
        area.select(here, 4);
        runFixedCommand(target, Command::Bold);
        std::string expected = file;
        expected.replace(here, 4, "<B>HERE</B>");
        EXPECT_EQ(area.contents(), expected) << ::testing::PrintToString(file);
    }
}

// UTF-8 text as UTF-16 bytes with the byte order mark, little-endian or big-endian.
std::string utf16File(std::string_view utf8, bool big)
{
    // Neither mark contains a zero byte, so a plain literal holds it whole. The encoded text is
    // added after it.
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    appendUtf16(bytes, utf8, big ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
    return bytes;
}

// What a save writes: writeContents()'s pieces, joined.
std::string streamed(const EditingArea &area)
{
    // Each piece is only a view, so its bytes are copied before the callback returns. Returning
    // true tells the writer to go on. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::string bytes;
    EXPECT_TRUE(area.writeContents([&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    }));
    return bytes;
}

// One literal below is split between \x90 and "fe" because f and e are hex digits and would
// otherwise be read as part of the escape.
TEST_F(TextBoxAreaTest, ASaveStreamsExactlyTheFileItRead)
{
    // Megabytes, so that the stretches a save reads end everywhere: inside lines, at every
    // kind of break, next to surrogate pairs, in long lines held in pieces.
    const std::string lines[] = {
        "<P>caf\xC3\xA9 nbsp\xC2\xA0 ls\xE2\x80\xA8 \xF0\x9F\x98\x80\xF0\x9F\x98\x80</P>\r\n",
        "plain\n",
        "\r",
        "ps\xE2\x80\xA9",
        "fs\xEF\xB7\x90"
        "fe\xEF\xB7\x91",
        "\r\n",
        std::string(40000, 'w') + "\n",
        "\xF0\x9F\x98\x80"};
    std::string file;
    // Multiplying by 7 steps back by one through the eight lines, and i / 5 makes every fifth step
    // stay where it is. The indexes begin 0, 7, 6, 5, 4, 4, 3, 2, 1, 0, 0, so lines meet
    // themselves as well as their neighbours.
    for (int i = 0; file.size() < (3u << 20); ++i)
        file += lines[static_cast<std::size_t>(i * 7 + i / 5) % std::size(lines)];
    area.setContents(file);
    ASSERT_EQ(area.contents(), file);
    EXPECT_EQ(streamed(area), file);
    for (const bool big : {false, true}) {
        const std::string utf16 = utf16File(file, big);
        area.setContents(utf16);
        EXPECT_EQ(streamed(area), utf16) << (big ? "BE" : "LE");
    }
    area.setContents("caf\xE9\r\n"); // one character per byte
    EXPECT_EQ(streamed(area), "caf\xE9\r\n");
    // An empty text must still be reported as a successful write, with no bytes passed on.
    area.setContents("");
    EXPECT_EQ(streamed(area), "");
}

TEST_F(TextBoxAreaTest, Utf16FilesAreTextAndComeBackByteForByte)
{
    const std::string texts[] = {
        "",
        "HERE",
        "<P>HERE caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</P>\r\nsecond\nthird\rend\r\n",
        "HERE nul\0 ps\xE2\x80\xA9 fs\xEF\xB7\x90 ls\xE2\x80\xA8"s,
        std::string(40000, 'x') + " HERE " + std::string(40000, 'y'), // a line held in pieces
    };
    for (const bool big : {false, true}) {
        for (const std::string &text : texts) {
            // Cut to 40 bytes so that a failure in the line of 80,000 characters does not flood
            // the log.
            SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)) + (big ? " BE" : " LE"));
            const std::string file = utf16File(text, big);
            area.setContents(file);
            EXPECT_EQ(area.encoding(), big ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
            // text() is UTF-8 without the byte order mark, while contents() is the file with its
            // mark and byte order. For the empty text the file is the mark alone, and the encoding
            // must still be recognised from it.
            EXPECT_EQ(area.text(), text);
            ASSERT_EQ(area.contents(), file);
            if (text.find("HERE") == std::string::npos)
                continue;
            // A command, and a character typed as the user types it.
            area.select(text.find("HERE"), 4);
            runFixedCommand(target, Command::Bold);
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier,
                            QStringLiteral("\u00E9"));
            // The expected result shows where Bold leaves the caret: after the end tag with
            // nothing selected, so the typed character follows "</B>". It is two bytes in the
            // UTF-8 text but one two-byte unit in the file.
            QApplication::sendEvent(&box, &typed);
            std::string edited = text;
            edited.replace(text.find("HERE"), 4, "<B>HERE</B>\xC3\xA9");
            EXPECT_EQ(area.contents(), utf16File(edited, big));
        }
    }
}

// A byte order mark is not enough to make a file UTF-16. In the first file the last two bytes, 00
// D8, are the unit D800, which has no partner and so could not be relied on to survive conversion.
// The whole file, mark included, is then held as Latin-1.
TEST_F(TextBoxAreaTest, BrokenUtf16IsKeptAsOneCharacterPerByte)
{
    const std::string files[] = {
        "\xFF\xFEH\0\0\xD8"s, // a high surrogate alone at the end
        "\xFF\xFE\0\xDCH\0"s, // a low surrogate alone
        "\xFE\xFF\xD8\0\0H"s, // a high surrogate before a plain unit
        "\xFF\xFEH\0o"s,      // an odd count of bytes
    };
    for (const std::string &file : files) {
        SCOPED_TRACE(::testing::PrintToString(file));
        area.setContents(file);
        EXPECT_EQ(area.encoding(), TextEncoding::Latin1);
        EXPECT_EQ(area.contents(), file);
    }
}

TEST_F(TextBoxAreaTest, AMarkupCommandIsOneUndoStep)
{
    const std::string text = "one\ntwo\rthree\r\nfour";
    area.setText(text);
    // Offset 2 is the "e" of "one", and ten bytes on is the last "e" of "three". The selection
    // therefore spans an LF and a CR, both of which must stay as they are beside the CR LFs that
    // the command adds.
    area.select(2, 10); // "e\ntwo\rthre"
    runFixedCommand(target, Command::UnorderedList);
    EXPECT_EQ(area.text(), "on<UL>\r\n<LI>e\ntwo\rthre\r\n</UL>e\r\nfour");

    // The undo goes to the widget, not the area, so the kind of each line break has to be restored
    // along with the characters. One step must take out both tags.
    box.undo();
    EXPECT_EQ(area.text(), text);
    box.redo();
    EXPECT_EQ(area.text(), "on<UL>\r\n<LI>e\ntwo\rthre\r\n</UL>e\r\nfour");
    box.undo();
    EXPECT_EQ(area.text(), text);
    // Undoing back to the text as it was set also clears the modified state.
    EXPECT_FALSE(area.isModified());
}

TEST_F(TextBoxAreaTest, EnterPutsInCrLfAndKeepsTheBreakThatFollowed)
{
    area.setText("ab\ncd");
    area.select(1, 0);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(area.text(), "a\r\nb\ncd");
    // Shift+Enter must act like Enter. By default Qt puts in a line separator character for it,
    // which would end up in the file.
    QTest::keyClick(&box, Qt::Key_Enter, Qt::ShiftModifier);
    EXPECT_EQ(area.text(), "a\r\n\r\nb\ncd");
    // Each Enter is an undo step of its own, so two undos are needed here, and the single redo
    // below brings back just the first break.
    box.undo();
    box.undo();
    EXPECT_EQ(area.text(), "ab\ncd");
    // Redo by Ctrl+Y as well as by the platform's own key.
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(area.text(), "a\r\nb\ncd");
}

TEST(TextBoxKeys, TabIsTypedAndCtrlTabMovesTheFocusEitherWay)
{
    QWidget window;
    auto *box = new TextBox(&window);
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    window.show();
    window.activateWindow();
    // A widget gets the keyboard focus only once its window is active, so the focus checks below
    // would be unreliable without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TextBoxArea area(*box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(area.text(), "\t");
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(after->hasFocus());
    box->setFocus();
    // Qt reports Shift+Tab as Key_Backtab. The window has two widgets that take the focus, so
    // going backwards from the box wraps round to the same button as going forwards.
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(after->hasFocus());
    // Still the one tab from the plain key: neither focus key typed anything.
    EXPECT_EQ(area.text(), "\t");
}

TEST_F(TextBoxAreaTest, TypingAndDeletingAcrossBreaksKeepsTheOthers)
{
    area.setText("ab\ncd\ref");
    area.select(3, 0);                        // start of "cd"
    QTest::keyClick(&box, Qt::Key_Backspace); // joins "ab" and "cd"
    EXPECT_EQ(area.text(), "abcd\ref");
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(area.text(), "abXcd\ref");
    // "abXcd" is five bytes, so the caret stands at the end of that line, just before the CR that
    // Delete must remove.
    area.select(5, 0);
    QTest::keyClick(&box, Qt::Key_Delete); // joins "abXcd" and "ef"
    EXPECT_EQ(area.text(), "abXcdef");
}

// The selection starts at the beginning of a line and ends inside a later one. The LF in front of
// it lies outside and must survive, not be exchanged for the CR LF that is deleted.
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
        // Bytes 2 to 6 are "ab", CR LF and "y", which leaves "x", its LF and "z".
        area.select(2, 5);
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(area.text(), c.expected) << c.key;
        box.undo();
        EXPECT_EQ(area.text(), "x\nab\r\nyz") << c.key;
    }
    // The clipboard holds what the last case cut, so the Ctrl+X case has to stay at the end of the
    // table.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "ab\r\ny");
}

// This goes through the system clipboard and the widget's own copy and paste, not the fixture's
// MemoryClipboard. Qt's plain text has LF for every break, so the CR LF and the lone CR would be
// lost if the box did not put in the real bytes.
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

// A lone line break or a single space already counts as text: nothing is trimmed before the test.
TEST_F(TextBoxAreaTest, TheEmptinessTestNeedsNoCopyOfTheText)
{
    area.setText("");
    EXPECT_FALSE(area.holdsText());
    area.setText("\r\n");
    EXPECT_TRUE(area.holdsText());
    area.setText(" ");
    EXPECT_TRUE(area.holdsText());
}

// A minified page: one line a few pieces long. Without spaces or tags every cut must fall
// back to a character boundary, so the runs hold characters of every UTF-8 length.
std::string longLine(bool withTags)
{
    const std::string run =
        withTags ? "<P>one <B>two</B> three\xC3\xA9 " : "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::string line;
    // Whole runs are added until the length reaches the limit, so no character is split at the
    // end. More than three pieces' worth means at least four blocks for each such line.
    while (line.size() < 3 * kLongLinePiece + 100)
        line += run;
    return line;
}

// Where the second block of the document starts in its bytes.
std::size_t secondBlockOffset(QPlainTextEdit &box)
{
    // The document must have at least two blocks. Where the first boundary is a cut, it takes up a
    // position in the document but no bytes, so the result is the byte length of the first piece.
    const QTextBlock second = box.document()->begin().next();
    return utf8OffsetOfPosition(*box.document(), second.position());
}

TEST_F(TextBoxAreaTest, AVeryLongLineIsHeldInPiecesAndComesBackWhole)
{
    for (const bool withTags : {true, false}) {
        const std::string line = longLine(withTags);
        const std::string file = line + "\n" + line + "\r\nlast";
        area.setContents(file);
        // Compared inside ASSERT_TRUE so that a failure does not print both of these very long
        // strings.
        ASSERT_TRUE(area.contents() == file);
        // Two long lines of at least four pieces each, and the block for "last".
        EXPECT_GE(box.document()->blockCount(), 9);
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            EXPECT_LE(utf8Length(block.text()), kLongLinePiece);

        // Bold across the first cut, which stands for no bytes at all: from two characters
        // before it to two after.
        const auto isCharacterStart = [&](std::size_t at) {
            // UTF-8 continuation bytes have 10 as their top two bits. In E2 82 AC, the euro sign,
            // 82 and AC give 0x80 under the mask and are passed over, while E2 gives 0xC0 and is a
            // start.
            return (static_cast<unsigned char>(file[at]) & 0xC0) != 0x80;
        };
        std::size_t from = secondBlockOffset(box);
        std::size_t to = from;
        for (int characters = 0; characters < 2; ++characters) {
            do
                --from;
            while (!isCharacterStart(from));
            do
                ++to;
            while (!isCharacterStart(to));
        }
        const std::string selected = file.substr(from, to - from);
        area.select(from, to - from);
        EXPECT_EQ(area.selectedText(), selected);
        runFixedCommand(target, Command::Bold);
        std::string expected = file;
        expected.replace(from, to - from, "<B>" + selected + "</B>");
        EXPECT_TRUE(area.contents() == expected);
        // Bold has also put the selected text on the target's clipboard, and the cut must not
        // appear there as a line break.
        EXPECT_EQ(clipboard.text(), selected);
    }
}

TEST_F(TextBoxAreaTest, ALongLineFromAFileThatIsNotUtf8IsCutToo)
{
    std::string line;
    // 0xFF cannot occur in UTF-8, so the file falls back to Latin-1. Each line is longer than two
    // pieces and so takes at least three blocks, which makes six for the two.
    while (line.size() < 2 * kLongLinePiece + 10)
        line += "caf\xE9\xFF";
    area.setContents(line + "\r\n" + line);
    EXPECT_EQ(area.encoding(), TextEncoding::Latin1);
    EXPECT_GE(box.document()->blockCount(), 6);
    EXPECT_TRUE(area.contents() == line + "\r\n" + line);
}

TEST_F(TextBoxAreaTest, ALongLinePutInIsCutAndUndoneAsOneStep)
{
    const std::string line = longLine(true);
    area.setText("ab");
    area.select(1, 0);
    area.setSelectedText(line);
    EXPECT_TRUE(area.text() == "a" + line + "b");
    EXPECT_GE(box.document()->blockCount(), 4);
    // The caret ends up behind the inserted line, before "b". Its offset counts only the inserted
    // bytes, with nothing added for the cuts.
    EXPECT_EQ(area.selectionStart(), 1 + line.size());
    box.undo();
    EXPECT_EQ(area.text(), "ab");
}

TEST_F(TextBoxAreaTest, TypingAtACutKeepsTheLineWhole)
{
    const std::string line = longLine(true);
    area.setText(line);
    const std::size_t cut = secondBlockOffset(box);
    // The caret is placed through the document because a byte offset cannot tell the two sides of
    // a cut apart: the end of the first piece and the start of the second have the same offset.
    QTextCursor cursor(box.document()->begin().next());
    box.setTextCursor(cursor);
    QTest::keyClick(&box, Qt::Key_Return);
    std::string expected = line;
    expected.insert(cut, "\r\n");
    EXPECT_TRUE(area.text() == expected);
    // Backspace takes out just the CR LF that Return put in. The caret is then back at the cut,
    // which is why the X lands at the same offset.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_TRUE(area.text() == line);
    QTest::keyClicks(&box, "X");
    expected = line;
    expected.insert(cut, "X");
    EXPECT_TRUE(area.text() == expected);
}

TEST_F(TextBoxAreaTest, KeepsTheSelectionShownWithoutTheFocus)
{
    const QPalette colours = box.palette();
    // With equal colours a selection looks the same when another widget has the focus. Wrapping at
    // the widget's width is what makes it possible to do without a horizontal scroll bar.
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
              colours.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace

} // namespace tagwright
