// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document_state.h"
#include "core/fixed_commands.h"
#include "core/markup.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/editing_area_contract.h"
#include "tests/support/memory_clipboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tagwright {
namespace {

// Tests a text view through the area that wraps it: bytes go in by setContents(), are selected and
// edited by way of the area, and are read back as text, as contents or as a streamed save. The
// fixtures pair one view with the area built on it, so an edit made through the area can be undone
// on the view. Offsets given to the area count bytes of its UTF-8 text, which in a Latin-1 file
// differ from the view's own offsets. The shared editing contract runs over the same pair.
struct TextViewFixture {
    TextView view;
    // Built from the view, so the view has to be declared first: members are made in this order
    // and destroyed in the reverse one.
    TextViewArea area{view};
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(TextView, EditingAreaContract, TextViewFixture);

namespace {

using namespace std::string_literals;

class TextViewAreaTest : public ::testing::Test {
protected:
    TextView view;
    TextViewArea area{view};
    MemoryClipboard clipboard;
    MarkupTarget target{area, clipboard};
};

std::string allBytes()
{
    std::string bytes;
    // The second round puts 0xFF directly before 0x00, a pair that a single run through the values
    // does not have.
    for (int round = 0; round < 2; ++round) {
        for (int c = 0; c < 256; ++c)
            bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

// The file's path and identity are the document's, as its text is: another document shown
// in the view has its own, and the first keeps its.
TEST_F(TextViewAreaTest, TheFilesPathAndIdentityAreTheDocuments)
{
    DocumentState state(area);
    const FileIdentity identity{1, 2, 3, 4};
    state.setDocumentFile("/site/a.htm");
    state.setFileIdentity(identity);
    TextDocument &first = view.document();
    EXPECT_EQ(first.path(), "/site/a.htm");
    EXPECT_EQ(first.fileIdentity(), identity);

    TextDocument other;
    view.setDocument(other);
    EXPECT_EQ(other.path(), "");
    EXPECT_EQ(other.fileIdentity(), std::nullopt);
    view.releaseDocument();
    EXPECT_EQ(state.documentPath(), "/site/a.htm");
    EXPECT_EQ(state.fileIdentity(), identity);
}

TEST_F(TextViewAreaTest, FilesRoundTripByteForByteAroundACommandElsewhere)
{
    // Each file holds the marker word "HERE"; a wrap goes around it and the rest of the file
    // must come back exactly. The wrap's break is the file's first one.
    const struct {
        std::string file;
        std::string lineBreak;
        // Where the caret stands before the end of the wrap: a CR put in before an LF makes
        // one break with it, and the caret never stands inside a break.
        std::size_t caretBack = 0;
    } files[] = {
        {"HERE", "\r\n"},
        {"HERE\r\nsecond\nthird\rfourth\r\r\n\n\r", "\r\n"},
        {"HERE nul\0 eof\x1A nbsp\xC2\xA0 ls\xE2\x80\xA8 ps\xE2\x80\xA9 "
         "fs\xEF\xB7\x90 fe\xEF\xB7\x91 emoji\xF0\x9F\x98\x80\n"s,
         "\n"},
        {"\xEF\xBB\xBFHERE with a byte order mark\r\n", "\r\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\r\nHERE after two byte order marks", "\r\n"},
        {"HERE latin-1 \xE9\xE8\xA0\r\n\x80\x81\xFF\n", "\r\n"},
        {"HERE overlong \xC0\xAF and surrogate \xED\xA0\x80\r\n", "\r\n"},
        {"HERE" + allBytes(), "\n"},
        {"CR LF cut apart\r"
         "HERE\n",
         "\r", 1},
    };
    for (const auto &[file, lineBreak, caretBack] : files) {
        area.setContents(file);
        ASSERT_EQ(area.contents(), file) << ::testing::PrintToString(file);
        const std::size_t here = area.text().find("HERE");
        area.select(here, 4);
        wrapSelection(target, "<B>", "</B>\r\n");
        EXPECT_EQ(clipboard.text(), "HERE");
        std::string expected = file;
        expected.replace(file.find("HERE"), 4, "<B>HERE</B>" + lineBreak);
        EXPECT_EQ(area.contents(), expected) << ::testing::PrintToString(file);
        EXPECT_EQ(area.selectionStart(), here + 11 + lineBreak.size() - caretBack);
        view.undo();
        EXPECT_EQ(area.contents(), file) << ::testing::PrintToString(file);
        EXPECT_FALSE(area.isModified());
    }
}

// UTF-8 text as UTF-16 bytes with the byte order mark, little-endian or big-endian.
std::string utf16File(std::string_view utf8, bool big)
{
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    appendUtf16(bytes, utf8, big ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
    return bytes;
}

// What a save writes: writeContents()'s pieces, joined.
std::string streamed(const EditingArea &area)
{
    std::string bytes;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns a string. Each piece is copied within its call, so nothing depends on it
    // afterwards.
    EXPECT_TRUE(area.writeContents([&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    }));
    return bytes;
}

TEST_F(TextViewAreaTest, ASaveStreamsExactlyTheFileItRead)
{
    // Megabytes, so that the stretches a save reads end everywhere: inside lines, at every
    // kind of break, next to surrogate pairs, in leaves of the buffer.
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
    // With eight entries, adding 7 steps back by one, and i / 5 makes every fifth step repeat an
    // entry: 0, 7, 6, 5, 4, 4, 3, 2, 1, 0, 0. So an entry also meets itself, not just the one
    // before it.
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
    // 0xE9 would open a three-byte UTF-8 sequence that CR cannot continue, so the file is not
    // UTF-8 and the byte must come back as it was, not as C3 A9.
    area.setContents("caf\xE9\r\n"); // one character per byte
    EXPECT_EQ(streamed(area), "caf\xE9\r\n");
    area.setContents("");
    EXPECT_EQ(streamed(area), "");
}

// Counts the paints a widget gets.
struct PaintCounter final : QObject {
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    // Adds 1 for a paint and 0 for any other event, and returns false so that the widget still
    // handles the event itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

TEST_F(TextViewAreaTest, ASlowSaveShowsItsProgressAndKeepsTheWindowPainting)
{
    std::string file;
    while (file.size() < (2u << 20))
        file += "<P>a line of the page</P>\r\n";
    area.setContents(file);
    view.show();
    PaintCounter paints(*view.viewport());
    bool boxShown = false;
    std::string written;
    // A disk that takes its time: about a second and a half for the whole file.
    const bool ok = area.writeContents([&](std::string_view piece) {
        written.append(piece);
        // This only asks for a paint. Nothing in the test processes events, so a paint counted
        // here comes from writeContents() letting them run.
        view.viewport()->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The list holds hidden windows too, hence the visibility check. The flag stays set once
        // the box has been seen, as the box may be gone when the save returns.
        for (QWidget *window : QApplication::topLevelWidgets())
            boxShown = boxShown || (qobject_cast<QProgressDialog *>(window) && window->isVisible());
        return true;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(written, file);
    EXPECT_TRUE(boxShown);
    EXPECT_GT(paints.count, 0);
    EXPECT_FALSE(area.isModified());
}

TEST_F(TextViewAreaTest, Utf16FilesAreTextAndComeBackByteForByte)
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
            SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)) + (big ? " BE" : " LE"));
            const std::string file = utf16File(text, big);
            area.setContents(file);
            EXPECT_EQ(area.encoding(), big ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
            EXPECT_EQ(area.text(), text);
            ASSERT_EQ(area.contents(), file);
            // Only the empty text lacks the marker; its file is the byte order mark alone, and it
            // is checked for reading but not edited.
            if (text.find("HERE") == std::string::npos)
                continue;
            // A command, and a character typed as the user types it.
            area.select(text.find("HERE"), 4);
            runFixedCommand(target, Command::Bold);
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier,
                            QStringLiteral("\u00E9"));
            QApplication::sendEvent(&view, &typed);
            std::string edited = text;
            // The typed character lands behind the closing tag, where the command leaves the
            // caret. It is C3 A9 in the text but one 16-bit unit in the file, E9 00 in
            // little-endian order.
            edited.replace(text.find("HERE"), 4, "<B>HERE</B>\xC3\xA9");
            EXPECT_EQ(area.contents(), utf16File(edited, big));
        }
    }
}

TEST_F(TextViewAreaTest, BrokenUtf16IsKeptAsOneCharacterPerByte)
{
    // The s suffix keeps the zero bytes: a plain literal would end at the first of them.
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

TEST_F(TextViewAreaTest, AMarkupCommandIsOneUndoStep)
{
    const std::string text = "one\ntwo\rthree\r\nfour";
    area.setText(text);
    area.select(2, 10); // "e\ntwo\rthre"
    runFixedCommand(target, Command::UnorderedList);
    // The list's own breaks are the text's first one, LF.
    const std::string wrapped = "on<UL>\n<LI>e\ntwo\rthre\n</UL>e\r\nfour";
    EXPECT_EQ(area.text(), wrapped);
    view.undo();
    EXPECT_EQ(area.text(), text);
    view.redo();
    EXPECT_EQ(area.text(), wrapped);
    view.undo();
    EXPECT_FALSE(area.isModified());
}

TEST_F(TextViewAreaTest, ACharacterALatin1FileCannotHoldIsKeptAndCanBeUndone)
{
    area.setContents("caf\xE9");
    // Held as its own bytes, every character fits: a save streams it unchecked.
    EXPECT_FALSE(area.mayHoldUnstorable());
    // The four bytes of the file are five in the text, as 0xE9 becomes C3 A9, so 5 is the end. The
    // euro sign adds three more, which gives the 8 below.
    area.select(5, 0);
    area.setSelectedText("\xE2\x82\xAC"); // the euro sign is beyond one byte per character
    EXPECT_EQ(area.text(), "caf\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(area.encoding(), TextEncoding::Latin1);
    EXPECT_TRUE(area.mayHoldUnstorable());
    // There is no value at all rather than bytes with a substitute for the euro sign.
    EXPECT_EQ(area.contents(), std::nullopt);
    EXPECT_TRUE(area.isModified());
    EXPECT_EQ(area.selectionStart(), 8u);
    view.undo();
    EXPECT_EQ(area.contents(), "caf\xE9");
    EXPECT_FALSE(area.isModified());
}

// Storing the text anew as UTF-8 is part of the edit that needed it: undo goes back through
// it to the one-byte text and on to every step before.
TEST_F(TextViewAreaTest, StoringALatin1TextAsUtf8KeepsTheStepsBeforeIt)
{
    area.setContents("caf\xE9\r\nr\xE9sum\xE9");
    area.select(0, 5);
    area.setSelectedText("<H1>caf\xC3\xA9</H1>");
    area.select(area.text().size(), 0);
    area.setSelectedText("\xE2\x82\xAC");
    QTest::keyClicks(&view, "!");
    EXPECT_EQ(area.text(), "<H1>caf\xC3\xA9</H1>\r\nr\xC3\xA9sum\xC3\xA9\xE2\x82\xAC!");
    EXPECT_EQ(area.selectionStart(), area.text().size());

    const std::string steps[] = {
        "<H1>caf\xC3\xA9</H1>\r\nr\xC3\xA9sum\xC3\xA9\xE2\x82\xAC",
        "<H1>caf\xC3\xA9</H1>\r\nr\xC3\xA9sum\xC3\xA9",
        "caf\xC3\xA9\r\nr\xC3\xA9sum\xC3\xA9",
    };
    for (const std::string &text : steps) {
        view.undo();
        EXPECT_EQ(area.text(), text);
    }
    EXPECT_EQ(area.contents(), "caf\xE9\r\nr\xE9sum\xE9");
    EXPECT_FALSE(area.mayHoldUnstorable());
    EXPECT_FALSE(area.isModified());
    for (int i = 0; i < 3; ++i)
        view.redo();
    EXPECT_EQ(area.text(), "<H1>caf\xC3\xA9</H1>\r\nr\xC3\xA9sum\xC3\xA9\xE2\x82\xAC!");
    EXPECT_EQ(area.contents(), std::nullopt);
}

TEST_F(TextViewAreaTest, OffsetsOfALatin1FileCountUtf8Bytes)
{
    area.setContents("\xE9t\xE9\r\n\xFF!");
    area.select(3, 6); // "\xC3\xA9\r\n\xC3\xBF"
    EXPECT_EQ(area.selectedText(), "\xC3\xA9\r\n\xC3\xBF");
    EXPECT_EQ(area.selectionStart(), 3u);
    EXPECT_EQ(area.selectionLength(), 6u);
    // The view counts the file's own bytes: E9 and "t" come before the selection, and E9, CR, LF
    // and FF are in it, so 2 to 6 stands for the area's 3 to 9.
    EXPECT_EQ(view.selectionStart(), 2u);
    EXPECT_EQ(view.selectionEnd(), 6u);
}

TEST_F(TextViewAreaTest, TheEmptinessTestNeedsNoCopyOfTheText)
{
    for (const auto &[text, holds] : {std::pair("", false), {"\r\n", true}, {" ", true}}) {
        area.setText(text);
        EXPECT_EQ(area.holdsText(), holds) << text;
    }
}

} // namespace
} // namespace tagwright
