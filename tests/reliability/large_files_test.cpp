// SPDX-License-Identifier: GPL-3.0-or-later
// Files far larger than any page: the widget takes them whole and gives back every byte
// after a command elsewhere. A file of 500 MB takes about 2 GB of memory and a few seconds.

#include "core/fixed_commands.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/memory_clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

std::string repeated(std::string_view piece, std::size_t size)
{
    std::string bytes;
    bytes.reserve(size + piece.size());
    while (bytes.size() < size)
        bytes.append(piece);
    return bytes;
}

struct LargeFileTest : ::testing::Test {
    TextView box;
    TextViewArea area{box};
    MemoryClipboard clipboard;

    // Sets the file in, puts Bold around the word at `at` (ASCII, so the text's offsets are
    // the file's), and checks the file that comes out.
    void boldWordAndCompare(std::string file, std::size_t at, std::size_t length)
    {
        area.setContents(file);
        ASSERT_EQ(area.contents(), file);
        area.select(at, length);
        runFixedCommand({area, clipboard}, Command::Bold);
        EXPECT_EQ(clipboard.text(), file.substr(at, length));
        file.insert(at + length, "</B>");
        file.insert(at, "<B>");
        EXPECT_EQ(area.contents(), file);
    }
};

TEST_F(LargeFileTest, TakesASingleLineOf50Megabytes)
{
    constexpr std::string_view kPiece = "<P>A page that never breaks its line.</P>";
    const std::string file = repeated(kPiece, 50 * kMegabyte);
    // "A page" of the piece in the middle.
    boldWordAndCompare(file, file.size() / 2 / kPiece.size() * kPiece.size() + 3, 6);
}

TEST_F(LargeFileTest, TakesAFileOf500Megabytes)
{
    const std::string file =
        repeated("<P>An ordinary line of a page, with a <A HREF=\"x.htm\">link</A>.</P>\r\n",
                 500 * kMegabyte);
    boldWordAndCompare(file, 6, 8); // "ordinary" on the first line
}

} // namespace

} // namespace tagwright
