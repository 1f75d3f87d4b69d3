// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files through the editing widget: each one is set in, edited with a markup command
// away from its awkward bytes or right over them, and taken out again. Every byte that the
// command did not change must come back as it was.

#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_editing_area.h"
#include "tests/support/reference_edit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using namespace std::string_literals;

// The bytes are a std::string, not a C string, so that NUL bytes count as content; the name only
// labels failures.
struct HostileFile {
    const char *name;
    std::string bytes;
};

// Linux links /proc/self/exe to the running program, which gives a real binary file without a
// fixture on disk. If it cannot be opened, the result is an empty string.
std::string ownExecutable()
{
    std::ifstream file("/proc/self/exe", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Literals are split after some escapes because a hex escape takes in every hex digit that
// follows: \x1A directly before "after" would swallow the "af". The NUL case needs the s suffix,
// since a plain literal converted to std::string ends at its first NUL.
std::vector<HostileFile> hostileFiles()
{
    return {
        {"empty", ""},
        {"one byte", "<"},
        {"one byte not UTF-8", "\xE9"},
        {"only CR LF", "\r\n\r\n\r\n"},
        {"only lone CR", "\r\r\r"},
        {"mixed line ends", "<P>\r\none\ntwo\rthree\r\r\n\n\r</P>\n\r"},
        {"NUL bytes", "\0<P>\0\0a\0</P>\0"s},
        {"byte 26", "<P>before\x1A"
                    "after</P>\x1A"},
        {"invalid UTF-8",
         "lone \x80 continuation, cut \xE2\x82, \xFF\xFE, bad \xC3\x28 second byte"},
        {"overlong sequences", "overlong / \xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF, NUL \xC0\x80"},
        {"surrogates and beyond", "surrogate \xED\xA0\x80\xED\xB0\x80, high \xF4\x90\x80\x80"},
        {"UTF-8 BOM", "\xEF\xBB\xBF<HTML>\r\n</HTML>\r\n"},
        {"UTF-8 BOM alone", "\xEF\xBB\xBF"},
        {"two UTF-8 BOMs", "\xEF\xBB\xBF\xEF\xBB\xBF<HTML>\r\n\xEF\xBB\xBF\xEF\xBB\xBF</HTML>"},
        {"BOM in a file that is not UTF-8", "\xEF\xBB\xBF"
                                            "caf\xE9\r\n"},
        {"line ends the widget knows", "a\xE2\x80\xA9"
                                       "b\xEF\xB7\x90"
                                       "c\xEF\xB7\x91"
                                       "d\xE2\x80\xA8"
                                       "e\xC2\x85"
                                       "f\r\n"},
        {"its own executable", ownExecutable()},
    };
}

// The area is built on the box, so the box must be declared first. Both tests reuse one pair for
// their whole loop, so each file also replaces the one before it.
struct HostileFileTest : ::testing::Test {
    TextView box;
    TextViewArea area{box};
};

TEST_F(HostileFileTest, EveryFileComesBackByteForByte)
{
    for (const HostileFile &file : hostileFiles()) {
        SCOPED_TRACE(file.name);
        area.setContents(file.bytes);
        // An assertion, since the later comparisons mean nothing once the plain round trip fails;
        // it ends the test at that file.
        ASSERT_EQ(area.contents(), file.bytes);

        MemoryClipboard clipboard;
        // Offsets count bytes of the UTF-8 text, not of the file: the lone byte E9 is one byte in
        // the file but two in the text. With length 0 this is a caret at the very end, so Bold
        // adds an empty pair of tags.
        area.select(area.text().size(), 0);
        runFixedCommand({area, clipboard}, Command::Bold);
        EXPECT_EQ(area.contents(), file.bytes + "<B></B>");
        // One undo must take back the whole command, both tags together.
        box.undo();
        EXPECT_EQ(area.contents(), file.bytes);
    }
}

TEST_F(HostileFileTest, ACommandOverAwkwardBytesChangesOnlyTheSelection)
{
    // The middle third of each file, wrapped in a list; the in-memory reference says what
    // the result must be.
    for (const HostileFile &file : hostileFiles()) {
        SCOPED_TRACE(file.name);
        MemoryEditingArea reference;
        reference.setContents(file.bytes);
        const std::string text = reference.text();
        // A third can fall inside a character or a CR LF, so both ends move back to a selectable
        // offset. For the single byte E9 the text has 2 bytes: the start is 0, and the end 4 / 3 =
        // 1 lies inside the character and becomes 0. The end never drops below the start, so the
        // subtraction below cannot wrap.
        const std::size_t start = selectableOffset(text, text.size() / 3);
        const std::size_t end = selectableOffset(text, text.size() * 2 / 3);
        const EditOutcome expected =
            editFile(reference, file.bytes, start, end - start, Command::UnorderedList);
        const EditOutcome outcome =
            editFile(area, file.bytes, start, end - start, Command::UnorderedList);
        EXPECT_EQ(outcome.contents, expected.contents);
        EXPECT_EQ(outcome.clipboard, expected.clipboard);
        EXPECT_EQ(outcome.caret, expected.caret);
        box.undo();
        EXPECT_EQ(area.contents(), file.bytes);
    }
}

} // namespace

} // namespace tagwright
