// SPDX-License-Identifier: GPL-3.0-or-later
// Random bytes through the encoding helpers: the strict UTF-8 test agrees with a plain
// decoder written from the standard's table, lines and breaks put back together give the
// bytes again, and Latin-1 conversions are exact inverses.

#include "core/text_encoding.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tagwright {

namespace {

// Decodes one code point at a time, as slowly and plainly as possible; false on any
// ill-formed sequence. *maximum receives the largest code point seen.
bool decodesAsUtf8(std::string_view bytes, char32_t *maximum)
{
    *maximum = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            // 80 to BF only continue a sequence, and F8 to FF match no lead pattern.
            return false;
        }
        // Must come before the loop below, which would otherwise read past the end when the last
        // sequence is cut short.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 is
            // 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, so
        // it is refused as overlong.
        const char32_t shortest = length == 1   ? 0
                                  : length == 2 ? 0x80
                                  : length == 3 ? 0x800
                                                : 0x10000;
        // The bit patterns alone let through F4 90 80 80, which is 0x110000, and ED A0 80, which
        // is the surrogate 0xD800.
        if (point < shortest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        if (point > *maximum)
            *maximum = point;
        i += length;
    }
    return true;
}

bool isBreakByte(char c)
{
    return c == '\r' || c == '\n';
}

// Rebuilds the bytes from what forEachLine hands to the two callbacks, which share lastWasLine to
// prove that lines and breaks take turns. A line comes first and last, empty if need be: "a\n"
// must give "a", a break and an empty line.
void checkLines(std::string_view bytes, TextEncoding encoding)
{
    std::string joined;
    std::size_t lines = 0;
    std::size_t breaks = 0;
    bool lastWasLine = false;
    forEachLine(
        bytes, encoding,
        [&](std::string_view line) {
            FUZZ_CHECK(!lastWasLine); // lines and breaks alternate
            lastWasLine = true;
            ++lines;
            for (const char c : line)
                FUZZ_CHECK(!isBreakByte(c));
            if (encoding == TextEncoding::Utf8) {
                for (std::string_view mark :
                     {breakBytes(BreakKind::ParagraphSeparator), breakBytes(BreakKind::FrameStart),
                      breakBytes(BreakKind::FrameEnd)})
                    FUZZ_CHECK(line.find(mark) == std::string_view::npos);
            }
            joined.append(line);
        },
        [&](BreakKind kind) {
            FUZZ_CHECK(lastWasLine);
            lastWasLine = false;
            ++breaks;
            // The other kinds of break exist only in UTF-8; in Latin-1 their bytes have to stay
            // inside the line.
            if (encoding == TextEncoding::Latin1)
                FUZZ_CHECK(kind == BreakKind::CrLf || kind == BreakKind::Lf ||
                           kind == BreakKind::Cr);
            joined.append(breakBytes(kind));
        });
    // Also fails when no line was reported at all, so empty input must still give one empty line.
    FUZZ_CHECK(lastWasLine);
    FUZZ_CHECK(lines == breaks + 1);
    FUZZ_CHECK(joined == bytes);
}

} // namespace

} // namespace tagwright

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    char32_t maximum = 0;
    const bool valid = isValidUtf8(bytes);
    FUZZ_CHECK(valid == decodesAsUtf8(bytes, &maximum));
    const TextEncoding detected = detectEncoding(bytes);
    if (isUtf16(detected)) {
        // Whole UTF-16 after its mark, and the same bytes again once encoded back.
        FUZZ_CHECK(bytes.substr(0, 2) == utf16Mark(detected));
        const std::optional<std::string> decoded = utf16ToUtf8(bytes.substr(2), detected);
        FUZZ_CHECK(decoded && isValidUtf8(*decoded));
        std::string encoded(utf16Mark(detected));
        appendUtf16(encoded, *decoded, detected);
        FUZZ_CHECK(encoded == bytes);
    } else {
        // A UTF-8 file's mark is kept apart from its text, as the encoding's own.
        const TextEncoding utf8 =
            bytes.starts_with("\xEF\xBB\xBF") ? TextEncoding::Utf8WithMark : TextEncoding::Utf8;
        FUZZ_CHECK(detected == (valid ? utf8 : TextEncoding::Latin1));
    }

    checkLines(bytes, TextEncoding::Latin1);
    checkLines(bytes, TextEncoding::Utf8);

    const std::string utf8 = latin1ToUtf8(bytes);
    FUZZ_CHECK(isValidUtf8(utf8));
    FUZZ_CHECK(utf8ToLatin1(utf8) == bytes);

    if (valid) {
        const auto latin1 = utf8ToLatin1(bytes);
        FUZZ_CHECK(latin1.has_value() == (maximum <= 0xFF));
        if (latin1)
            FUZZ_CHECK(latin1ToUtf8(*latin1) == bytes);
    }
    return 0;
}
