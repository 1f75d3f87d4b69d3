// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright {

namespace {

using namespace std::string_literals;

// Checks UTF-8 validation, line splitting, encoding detection and the Latin-1 and UTF-16
// conversions on byte strings written as escapes, and the integer arithmetic of centeredOrigin.
// The tests share no state and can run in any order. The conversions are checked by going there
// and back, with a few fixed results beside them for what a round trip can't show.
TEST(IsValidUtf8, AcceptsOnlyStrictUtf8)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The string with a NUL needs its explicit length of 10, or it would end after "nul". The byte
    // order mark is a separate literal because the b of "bom" is a hex digit and would be read as
    // part of the escape.
    const Case cases[] = {
        {"", true},
        {"plain ASCII text that is longer than eight bytes", true},
        {std::string("nul\0inside", 10), true},
        {"\xC2\xA0 \xDF\xBF", true},                 // two-byte forms
        {"\xE0\xA0\x80 \xEF\xBF\xBF", true},         // three-byte forms
        {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true}, // four-byte forms up to U+10FFFF
        {"\xEF\xBB\xBF"
         "bom",
         true},
        {"\xC0\x80", false},         // overlong NUL
        {"\xC1\xBF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong slash
        {"\xF0\x80\x80\xAF", false}, // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},         // lone continuation byte
        {"caf\xE9", false},      // Latin-1
        {"abcdefgh\xC3", false}, // cut short after the fast path
        {"\xE2\x82", false},
        {"\xC3\x28", false}, // bad continuation
    };
    for (const Case &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

// Lines and breaks are gathered apart. Each break ends a line and the rest after the last break is
// a line too, even when empty, so there is one line more than there are breaks.
struct Split {
    std::vector<std::string> lines;
    std::vector<BreakKind> breaks;
};

Split splitLines(std::string_view text, TextEncoding encoding)
{
    Split split;
    forEachLine(
        text, encoding, [&](std::string_view line) { split.lines.emplace_back(line); },
        [&](BreakKind kind) { split.breaks.push_back(kind); });
    return split;
}

TEST(ForEachLine, FindsEveryKindOfBreak)
{
    using enum BreakKind;
    // After d, the first CR stands alone and the second pairs with the LF, leaving an empty line
    // between them. U+2029, U+FDD0 and U+FDD1 break lines in UTF-8, while U+2028 stays in the last
    // line as text.
    const Split utf8 = splitLines("a\r\nb\nc\rd\r\r\n\xE2\x80\xA9"
                                  "e\xEF\xB7\x90\xEF\xB7\x91"
                                  "\xE2\x80\xA8",
                                  TextEncoding::Utf8);
    EXPECT_EQ(utf8.lines,
              (std::vector<std::string>{"a", "b", "c", "d", "", "", "e", "", "\xE2\x80\xA8"}));
    EXPECT_EQ(utf8.breaks, (std::vector<BreakKind>{CrLf, Lf, Cr, Cr, CrLf, ParagraphSeparator,
                                                   FrameStart, FrameEnd}));

    // The same bytes read one character per byte hold only CR and LF breaks.
    const Split latin1 = splitLines("x\xE2\x80\xA9y\n", TextEncoding::Latin1);
    EXPECT_EQ(latin1.lines, (std::vector<std::string>{"x\xE2\x80\xA9y", ""}));
    EXPECT_EQ(latin1.breaks, (std::vector<BreakKind>{Lf}));

    const Split empty = splitLines("", TextEncoding::Utf8);
    EXPECT_EQ(empty.lines, (std::vector<std::string>{""}));
    EXPECT_TRUE(empty.breaks.empty());
}

TEST(Latin1, RoundTripsEveryByte)
{
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    // Bytes from 80 up take two bytes in UTF-8, so the 256 bytes become 384.
    const std::string utf8 = latin1ToUtf8(bytes);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToLatin1(utf8), bytes);
    // A character above U+00FF has no Latin-1 byte, and the conversion then gives no result
    // instead of a substitute.
    EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(utf8ToLatin1("\xC4\x80"), std::nullopt); // U+0100
}

TEST(DetectEncoding, TakesUtf16OnlyWithItsMarkAndWhole)
{
    using enum TextEncoding;
    struct Case {
        std::string bytes;
        TextEncoding encoding;
    };
    // The s suffix keeps the NULs inside the literals. Text with a UTF-16 mark but malformed units
    // falls to Latin-1, since FF and FE can't occur in UTF-8 either.
    const Case cases[] = {
        {"\xFF\xFE"s, Utf16Le},
        {"\xFF\xFEH\0i\0"s, Utf16Le},
        {"\xFE\xFF\0H\0i"s, Utf16Be},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, Utf16Le}, // U+1F600 as a surrogate pair
        {"\xFF\xFE\x3D\xD8"s, Latin1},          // the pair cut short
        {"\xFF\xFE\x00\xDE"s, Latin1},          // a low surrogate alone
        {"\xFF\xFEH"s, Latin1},                 // an odd count
        {"H\0i\0"s, Utf8},                      // no mark: UTF-8, NULs and all
        {"\xEF\xBB\xBFhi", Utf8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectEncoding(c.bytes), c.encoding) << ::testing::PrintToString(c.bytes);
}

TEST(Utf16, RoundTripsEveryKindOfCharacter)
{
    // Holds characters at the edges of each UTF-8 length, from U+007F and U+0080 to U+10FFFF. The
    // final U+FEFF must survive as an ordinary character.
    const std::string utf8 = "A\0\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80"
                             "\xF4\x8F\xBF\xBF\xEF\xBB\xBF"s;
    for (const TextEncoding encoding : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        std::string utf16;
        appendUtf16(utf16, utf8, encoding);
        // Eight single units and two pairs make 12 units of two bytes. The exact size also shows
        // that no byte order mark is added.
        EXPECT_EQ(utf16.size(), 2u * 12); // ten characters, two of them pairs
        EXPECT_EQ(utf16ToUtf8(utf16, encoding), utf8);
    }
    std::string big;
    // A round trip would pass even if both directions swapped the bytes, so this fixes them.
    // U+1F600 less 10000 hex is F600, which splits into D83D and DE00, high byte first.
    appendUtf16(big, "\xF0\x9F\x98\x80", TextEncoding::Utf16Be);
    EXPECT_EQ(big, "\xD8\x3D\xDE\x00"s);
}

TEST(CenteredOrigin, HalvesEachSizeDroppingTheRemainder)
{
    // Horizontally, 9600 - 4545 = 5055, and the odd sizes of the next case halve to the same
    // numbers. An inner size larger than the outer gives a negative origin: 500 - 1500 = -1000.
    EXPECT_EQ(centeredOrigin({19200, 14400}, {9090, 7020}), (TwipsPoint{5055, 3690}));
    EXPECT_EQ(centeredOrigin({19201, 14401}, {9091, 7021}), (TwipsPoint{5055, 3690}));
    EXPECT_EQ(centeredOrigin({1000, 1000}, {3001, 3001}), (TwipsPoint{-1000, -1000}));
}

} // namespace

} // namespace tagwright
