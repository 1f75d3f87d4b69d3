// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_check.h"
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

// Turns a line and column reported for a finding into a byte offset in a TextBuffer and compares
// it with the offset expected. Each row gives a text, its encoding and a place counted from 1, and
// the parameterized test builds a fresh buffer for every row. A separate test puts the place deep
// into one very long line.
struct PlaceRow {
    // Ends the generated test's name, so googletest wants it unique in the table and free of
    // spaces and punctuation.
    const char *name;
    std::string text;
    TextEncoding encoding;
    std::size_t line;
    std::size_t column;
    std::optional<std::size_t> offset;
};

class FindingPlace : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(FindingPlace, IsTheByteOffsetOfItsCharacter)
{
    const PlaceRow &row = GetParam();
    const TextBuffer buffer(row.text);
    EXPECT_EQ(offsetOfFinding(buffer, row.encoding, row.line, row.column), row.offset);
}

// Columns count characters: a multibyte character or a tab before the place is one column.
INSTANTIATE_TEST_SUITE_P(
    Places, FindingPlace,
    ::testing::Values(
        PlaceRow{"FirstColumn", "<p>", TextEncoding::Utf8, 1, 1, 0},
        PlaceRow{"AfterCrLf", "a\r\n<p>x\r<b>", TextEncoding::Utf8, 3, 1, 8},
        PlaceRow{"AfterLf", "a\nbc<b>", TextEncoding::Utf8, 2, 3, 4},
        PlaceRow{"AfterTwoByteCharacters", "\xC3\xA9\xC3\xA9<b>", TextEncoding::Utf8, 1, 3, 4},
        PlaceRow{"AfterFourByteCharacter", "x\n\xF0\x9F\x98\x80<b>", TextEncoding::Utf8, 2, 2, 6},
        PlaceRow{"AfterTabs", "\t\t<zork>", TextEncoding::Utf8, 1, 3, 2},
        PlaceRow{"TabsAndMultibyte", "<p>a\xC3\xA9\t<b>", TextEncoding::Utf8, 1, 7, 7},
        PlaceRow{"Latin1ByteIsACharacter", "\xE9\xE9<b>", TextEncoding::Latin1, 1, 3, 2},
        PlaceRow{"ByteOrderMarkIsNoColumn", "\xEF\xBB\xBF<b>", TextEncoding::Utf8, 1, 1, 3},
        PlaceRow{"ByteOrderMarkOnlyAtTheStart", "a\n\xEF\xBB\xBF<b>", TextEncoding::Utf8, 2, 2, 5},
        PlaceRow{"BeyondTheLineIsItsEnd", "ab\r\ncd", TextEncoding::Utf8, 1, 9, 2},
        PlaceRow{"BeyondTheTextIsItsEnd", "ab\ncd", TextEncoding::Utf8, 7, 1, 5},
        PlaceRow{"NoPlace", "ab", TextEncoding::Utf8, 0, 0, std::nullopt}),
    [](const auto &test) { return std::string(test.param.name); });

// A long line is read only up to the column: enough of it for the widest characters.
TEST(FindingPlace, OnALongLineOfWideCharactersIsExact)
{
    std::string line;
    for (int i = 0; i < 100'000; ++i)
        line += "\xF0\x9F\x98\x80";
    const TextBuffer buffer("\xEF\xBB\xBF" + line);
    // 999 characters of four bytes lie before column 1000, after the three bytes of the byte order
    // mark: 3 + 3996 = 3999.
    EXPECT_EQ(offsetOfFinding(buffer, TextEncoding::Utf8, 1, 1000), 3u + 999 * 4);
    // One column past the last character is the end of the text, 3 + 400'000 bytes.
    EXPECT_EQ(offsetOfFinding(buffer, TextEncoding::Utf8, 1, 100'001), buffer.size());
}

} // namespace

} // namespace tagwright
