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

// Each byte once, in order.
std::string everyByte()
{
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

TEST(Latin1, RoundTripsEveryByte)
{
    const std::string bytes = everyByte();
    const std::string utf8 = latin1ToUtf8(bytes);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToLatin1(utf8), bytes);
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
    const Case cases[] = {
        {"\xFF\xFE"s, Utf16Le},
        {"\xFF\xFEH\0i\0"s, Utf16Le},
        {"\xFE\xFF\0H\0i"s, Utf16Be},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, Utf16Le}, // U+1F600 as a surrogate pair
        {"\xFF\xFE\x3D\xD8"s, Latin1},          // the pair cut short
        {"\xFF\xFE\x00\xDE"s, Latin1},          // a low surrogate alone
        {"\xFF\xFEH"s, Latin1},                 // an odd count
        {"H\0i\0"s, Utf8},                      // no mark: UTF-8, NULs and all
        {"\xEF\xBB\xBFhi", Utf8WithMark},
        {"\xEF\xBB\xBF\xE9", Latin1}, // a mark before bytes that are not UTF-8
        {"hi\xEF\xBB\xBF", Utf8},     // a mark that does not lead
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

TEST(Windows1252, RoundTripsEveryByteTheFiveUndefinedOnesIncluded)
{
    const std::string bytes = everyByte();
    const std::string utf8 = windows1252ToUtf8(bytes);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToWindows1252(utf8), bytes);
    struct Case {
        std::string byte;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x80", "\xE2\x82\xAC"}, // the euro sign
        {"\x81", "\xC2\x81"},     // undefined: the control of the same number
        {"\x8D", "\xC2\x8D"},     {"\x8F", "\xC2\x8F"}, {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},     {"\x9F", "\xC5\xB8"}, // Y with diaeresis
        {"\xA0", "\xC2\xA0"},     {"\xFF", "\xC3\xBF"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(windows1252ToUtf8(c.byte), c.utf8) << ::testing::PrintToString(c.byte);
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.byte) << ::testing::PrintToString(c.byte);
    }
    // The controls the code page's characters stand in place of have no byte.
    EXPECT_EQ(utf8ToWindows1252("\xC2\x80"), std::nullopt);
    EXPECT_EQ(utf8ToWindows1252("\xC4\x80"), std::nullopt);
}

// The ASCII runs are skipped a word at a time: a byte from 0x80 on is found wherever it
// falls in a word or after one (by isAscii() too), and what is appended keeps what out held.
TEST(Windows1252, AppendsEachHighByteWhereverItFallsInTheRun)
{
    struct Case {
        char byte;
        std::string utf8;
    };
    const Case cases[] = {{'\x80', "\xE2\x82\xAC"}, {'\xE9', "\xC3\xA9"}, {'\xFF', "\xC3\xBF"}};
    const std::string ascii = "<P>the page source";
    for (const Case &c : cases) {
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            std::string bytes = ascii;
            bytes.insert(at, 1, c.byte);
            std::string expected = ascii;
            expected.insert(at, c.utf8);
            std::string out = "kept";
            appendWindows1252AsUtf8(out, bytes);
            EXPECT_EQ(out, "kept" + expected) << ::testing::PrintToString(bytes);
            EXPECT_EQ(windows1252ToUtf8(bytes), expected);
            EXPECT_FALSE(isAscii(bytes));
        }
    }
    EXPECT_TRUE(isAscii(ascii));
    EXPECT_TRUE(isAscii(""));
}

TEST(FirstUnencodable, NamesTheFirstCharacterWithoutBytesAndItsLine)
{
    using enum TextEncoding;
    struct Case {
        std::string utf8;
        TextEncoding encoding;
        std::optional<std::uint32_t> codePoint;
        std::size_t line;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", Utf8, std::nullopt, 0},
        {"caf\xC3\xA9 \xE2\x82\xAC", Utf16Be, std::nullopt, 0},
        {"caf\xC3\xA9\r\n\r\n\xE2\x82\xAC\xC4\x80", Latin1, 0x20AC, 3},
        {"caf\xC3\xA9\r\n\n\r\xE2\x82\xAC\xC4\x80", Windows1252, 0x100, 4},
        {"\xC2\x81 \xC2\x80", Windows1252, 0x80, 1},
        {"\xF0\x9F\x98\x80", Latin1, 0x1F600, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        const std::optional<Unencodable> found = firstUnencodable(c.utf8, c.encoding);
        ASSERT_EQ(found.has_value(), c.codePoint.has_value());
        if (!found)
            continue;
        EXPECT_EQ(found->codePoint, *c.codePoint);
        EXPECT_EQ(found->line, c.line);
        EXPECT_EQ(encodeText(c.utf8, Utf8, c.encoding), std::nullopt);
    }
    EXPECT_EQ(codePointName(0xE9), "U+00E9");
    EXPECT_EQ(codePointName(0x1F600), "U+1F600");
}

// A file read in each encoding and written back, mark and final break included: the same
// bytes, or a refusal that names the first line that does not decode.
TEST(DecodeFile, WritesBackTheBytesItReadOrNamesTheLineThatDoesNotDecode)
{
    using enum TextEncoding;
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::size_t undecodableLine;
        bool markMissing;
    };
    const Case cases[] = {
        {"caf\xC3\xA9\r\n", Utf8, 0, false},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         Utf8, 0, false}, // the mark as a character
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         Utf8WithMark, 0, false},
        {"caf\xC3\xA9", Utf8WithMark, 0, true},
        {"a\r\nb\rc\n\xE9\r\n", Utf8, 4, false},
        {"a\r\n\xEF\xBB\xBF\xC0\xAF", Utf8WithMark, 2, true}, // a mark that does not lead
        {"caf\xE9\x80\x81\x8D\x8F\x90\x9D\r", Latin1, 0, false},
        {"caf\xE9\x80\x81\x8D\x8F\x90\x9D\r", Windows1252, 0, false},
        {"\xFF\xFEH\0\xE9\0\r\0\n\0"s, Utf16Le, 0, false},
        {"\xFE\xFF\0H\0\xE9\0\n"s, Utf16Be, 0, false},
        {"\xFE\xFF\0H\0\n\0\n\xDC\x00"s, Utf16Be, 3, false}, // a lone low surrogate
        {"H\0\n\0"s, Utf16Le, 0, true},
        {"\xFF\xFEH\0\n"s, Utf16Le, 1, false}, // an odd count
        {"", Utf8, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        DecodedFile file = decodeFile(c.bytes, c.encoding);
        ASSERT_EQ(file.undecodableLine, c.undecodableLine);
        if (file.undecodableLine != 0)
            continue;
        EXPECT_EQ(file.markMissing, c.markMissing);
        EXPECT_EQ(file.stored, storedEncodingOf(c.encoding));
        const std::optional<std::string> text = encodeText(file.text, file.stored, c.encoding);
        ASSERT_TRUE(text.has_value());
        const std::string back = std::string(byteOrderMark(c.encoding)) + *text + file.finalBreak;
        if (c.markMissing)
            EXPECT_EQ(back, std::string(byteOrderMark(c.encoding)) + c.bytes);
        else
            EXPECT_EQ(back, c.bytes);
    }
}

TEST(ConvertedBreak, CarriesABreakBetweenOneByteAndUtf16Files)
{
    using enum TextEncoding;
    EXPECT_EQ(convertedBreak("\r\n", Utf8, Utf16Le), "\r\0\n\0"s);
    EXPECT_EQ(convertedBreak("\0\n"s, Utf16Be, Utf16Le), "\n\0"s);
    EXPECT_EQ(convertedBreak("\r\0"s, Utf16Le, Windows1252), "\r");
    EXPECT_EQ(convertedBreak("", Utf16Le, Utf16Be), "");
    EXPECT_EQ(convertedBreak("\n", Latin1, Utf8WithMark), "\n");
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
