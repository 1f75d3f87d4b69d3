#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright {
namespace {

std::string Text(const TextBuffer &buffer)
{
    std::string text;
    buffer.forEachPiece([&](std::string_view piece) { text.append(piece); });
    return text;
}

TEST(TextBuffer, IndexesLinesOfEveryBreakKind)
{
    const TextBuffer buffer("a\r\nb\nc\rd");
    EXPECT_EQ(buffer.lineCount(), 4u);
    EXPECT_EQ(buffer.line(0), "a");
    EXPECT_EQ(buffer.lineEnd(0), LineEnd::CrLf);
    EXPECT_EQ(buffer.lineEnd(1), LineEnd::Lf);
    EXPECT_EQ(buffer.lineEnd(2), LineEnd::Cr);
    EXPECT_EQ(buffer.lineEnd(3), LineEnd::None);
    EXPECT_EQ(buffer.lineOf(2), 0u);
    EXPECT_EQ(Text(buffer), "a\r\nb\nc\rd");
}

TEST(TextBuffer, UndoesAnEdit)
{
    TextBuffer buffer("one two");
    buffer.replace(4, 3, "2\r\n");
    EXPECT_EQ(Text(buffer), "one 2\r\n");
    EXPECT_TRUE(buffer.isModified());
    buffer.undo();
    EXPECT_EQ(Text(buffer), "one two");
    EXPECT_FALSE(buffer.isModified());
}

} // namespace
} // namespace tagwright
