// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_encoding.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace tagwright {

namespace {

// Turns a file's bytes into the text a document stores, and that text back into bytes.
// detectEncoding() chooses how to read the bytes, decodeFile() takes off the mark and the final
// break and decodes the rest, and encodeText() goes the other way, leaving mark and break to its
// caller. UTF-8 is the form in between: the UTF-16 and Windows-1252 paths go through it. Strict
// checking happens in validUtf8Length() and forEachUtf16CodePoint(); the helpers that take UTF-8
// apart rely on valid input and only guard against reading past its end. The functions share no
// state but constant tables.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The characters of Windows-1252's bytes 0x80 to 0x9F. The five the code page leaves out
// keep their own code points, the C1 controls of the same number: a file holding them reads
// and writes back unchanged, where a decoder that refuses them would lose the file.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a character; nullopt when it has none.
std::optional<unsigned char> windows1252Byte(char32_t c)
{
    // These ranges have the same number as byte and as character. U+0080 to U+009F do not, so they
    // go through the table below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // The index in the table is the byte less 0x80: U+2019 stands at index 18 and gives 0x92. A C1
    // control missing from the table, such as U+0080, has no byte.
    for (std::size_t i = 0; i < std::size(kWindows1252High); ++i) {
        if (kWindows1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Where the ASCII run from p ends, found eight bytes at a time while no high bit is set: most
// of a page is ASCII, and a byte at a time made a re-read of a large file slower than its load.
const unsigned char *asciiRunEnd(const unsigned char *p, const unsigned char *end)
{
    // Comparing the distance left, not p + 8, keeps the pointer from being formed past the end.
    while (end - p >= 8) {
        std::uint64_t word;
        // Copying the bytes allows any alignment of p. Their order within the word does not
        // matter, since the mask tests the high bit of all eight.
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    // Finds the exact byte within the word that stopped the loop above, or walks the last bytes
    // when fewer than eight are left.
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

} // namespace

std::string_view breakBytes(BreakKind kind)
{
    switch (kind) {
    case BreakKind::CrLf:
        return "\r\n";
    case BreakKind::Lf:
        return "\n";
    case BreakKind::Cr:
        return "\r";
    case BreakKind::ParagraphSeparator:
        return "\xE2\x80\xA9";
    case BreakKind::FrameStart:
        return "\xEF\xB7\x90";
    case BreakKind::FrameEnd:
        return "\xEF\xB7\x91";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so a
    // compiler can warn about a kind added without a case.
    return "\r\n";
}

bool isAscii(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    return asciiRunEnd(p, p + bytes.size()) == p + bytes.size();
}

bool isValidUtf8(std::string_view bytes)
{
    return validUtf8Length(bytes) == bytes.size();
}

// Skips ASCII runs, then checks one longer character at a time. The lead byte sets the length and
// narrows the range of the second byte, which is enough to refuse overlong forms, surrogates and
// values past the last code point.
std::size_t validUtf8Length(std::string_view bytes)
{
    const auto *start = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *p = start;
    const auto *end = p + bytes.size();
    // p moves only past whole, checked characters, so on a failure this is the offset of the first
    // bad character's lead byte, not of the byte that failed.
    const auto invalid = [&] { return static_cast<std::size_t>(p - start); };
    while (p < end) {
        p = asciiRunEnd(p, end);
        if (p == end)
            break;
        const unsigned char c = *p;
        std::size_t length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. They, stray
        // continuation bytes and F5 upwards end in the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return invalid();
        }
        // Must come before p[1] and later bytes are read. A character cut off by the end counts as
        // invalid, which matters to a caller that passes a piece of a longer text.
        if (static_cast<std::size_t>(end - p) < length)
            return invalid();
        // With E0 80 80, low is 0xA0, so the second byte 0x80 is refused here as overlong.
        if (p[1] < low || p[1] > high)
            return invalid();
        for (std::size_t k = 2; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return invalid();
        }
        p += length;
    }
    return bytes.size();
}

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

TextEncoding storedEncodingOf(TextEncoding file)
{
    // Windows-1252 cannot be stored as its own bytes: a one-byte text is read as Latin-1, where
    // 0x80 is U+0080 and not the euro sign.
    return file == TextEncoding::Latin1 ? TextEncoding::Latin1 : TextEncoding::Utf8;
}

std::string_view byteOrderMark(TextEncoding encoding)
{
    if (isUtf16(encoding))
        return utf16Mark(encoding);
    // The empty view matters to decodeFile(): any bytes start with it, so an encoding without a
    // mark never sets markMissing.
    return encoding == TextEncoding::Utf8WithMark ? kUtf8Mark : std::string_view();
}

std::string_view utf16Mark(TextEncoding encoding)
{
    // Any encoding but Utf16Be gets the little-endian mark, so callers ask only for UTF-16.
    return encoding == TextEncoding::Utf16Be ? std::string_view("\xFE\xFF")
                                             : std::string_view("\xFF\xFE");
}

namespace {

// Calls onCodePoint for each character of valid UTF-16; false at an odd count or a lone
// surrogate.
template<typename OnCodePoint>
bool forEachUtf16CodePoint(std::string_view utf16, TextEncoding encoding, OnCodePoint &&onCodePoint)
{
    // An even size is also what lets unit() read i + 1 without a check of its own. A failure found
    // later comes after onCodePoint has had the characters in front of it, so a caller must drop
    // what it gathered.
    if (utf16.size() % 2 != 0)
        return false;
    const bool big = encoding == TextEncoding::Utf16Be;
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(utf16[i]);
        const auto second = static_cast<unsigned char>(utf16[i + 1]);
        return static_cast<char32_t>(big ? (first << 8) | second : (second << 8) | first);
    };
    for (std::size_t i = 0; i < utf16.size(); i += 2) {
        const char32_t high = unit(i);
        // A low surrogate is valid only straight after a high one, and those are consumed in pairs
        // below.
        if (high >= 0xDC00 && high <= 0xDFFF)
            return false;
        if (high < 0xD800 || high > 0xDBFF) {
            onCodePoint(high);
            continue;
        }
        if (i + 2 >= utf16.size())
            return false;
        const char32_t low = unit(i + 2);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        onCodePoint(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low surrogate; the loop's own step skips the high one.
        i += 2;
    }
    return true;
}

// Takes the shortest form for the value, six bits to each continuation byte: U+00E9 becomes C3 A9,
// U+20AC becomes E2 82 AC. Surrogates are not refused here; the UTF-16 walk has already done so.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::optional<TextEncoding> utf16MarkOf(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return TextEncoding::Utf16Le;
    if (bytes.starts_with("\xFE\xFF"))
        return TextEncoding::Utf16Be;
    return std::nullopt;
}

} // namespace

TextEncoding detectEncoding(std::string_view bytes)
{
    // The empty callback makes this a check alone, building no text. A mark with nothing after it
    // passes. When the rest is not valid UTF-16, the bytes end up as Latin-1, since FF and FE
    // never occur in UTF-8.
    if (const std::optional<TextEncoding> utf16 = utf16MarkOf(bytes);
        utf16 && forEachUtf16CodePoint(bytes.substr(2), *utf16, [](char32_t) {}))
        return *utf16;
    if (!isValidUtf8(bytes))
        return TextEncoding::Latin1;
    // The mark is itself a valid UTF-8 character, so it passes the check above. Windows-1252 is
    // never returned: its bytes cannot be told from Latin-1 here, so a caller has to name it.
    return bytes.starts_with(kUtf8Mark) ? TextEncoding::Utf8WithMark : TextEncoding::Utf8;
}

std::optional<std::string> utf16ToUtf8(std::string_view utf16, TextEncoding encoding)
{
    std::string utf8;
    // Exact for ASCII, one byte from each two; other text may make the string grow.
    utf8.reserve(utf16.size() / 2);
    if (!forEachUtf16CodePoint(utf16, encoding, [&utf8](char32_t c) { appendUtf8(utf8, c); }))
        return std::nullopt;
    return utf8;
}

std::size_t unfinishedUtf8Tail(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    // Three bytes back suffice, since the longest character has four and an unfinished one lacks
    // at least one. With E2 82 at the end, 82 is passed over, E2 promises three bytes and only two
    // are there, so the result is 2.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    // No lead byte within reach: nothing is held back, and the stray bytes are left for a validity
    // check to find.
    return 0;
}

void appendUtf16(std::string &out, std::string_view utf8, TextEncoding encoding)
{
    const bool big = encoding == TextEncoding::Utf16Be;
    const auto appendUnit = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        out.push_back(big ? high : low);
        out.push_back(big ? low : high);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (c < 0x10000) {
            appendUnit(c);
        } else {
            // Splits the value above 0xFFFF into two halves of ten bits: U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            appendUnit(0xD800 + ((c - 0x10000) >> 10));
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

// Splits off one break at most, so text ending in two line feeds keeps the first. Both parts are
// views into `bytes`, which must outlive them, and a mark at the start stays in the text part.
SplitFile splitFinalBreak(std::string_view bytes)
{
    // A UTF-16 file's break is in UTF-16 too, and is written back in it. (Only bytes with
    // the mark are worth the look: a UTF-8 check of a whole file here would cost a pass.)
    const TextEncoding encoding = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")
                                      ? detectEncoding(bytes)
                                      : TextEncoding::Utf8;
    if (isUtf16(encoding)) {
        std::string crLf, lf, cr;
        appendUtf16(crLf, "\r\n", encoding);
        appendUtf16(lf, "\n", encoding);
        appendUtf16(cr, "\r", encoding);
        const std::string_view text = bytes.substr(2);
        std::size_t length = 0;
        // CR LF goes first: such a text ends with LF too, and taking only that would leave the CR
        // in the text.
        if (text.ends_with(crLf))
            length = 4;
        else if (text.ends_with(lf) || text.ends_with(cr))
            length = 2;
        return {bytes.substr(0, bytes.size() - length), bytes.substr(bytes.size() - length)};
    }
    std::size_t breakLength = 0;
    if (bytes.ends_with("\r\n"))
        breakLength = 2;
    else if (bytes.ends_with('\n') || bytes.ends_with('\r'))
        breakLength = 1;
    const std::size_t textLength = bytes.size() - breakLength;
    return {bytes.substr(0, textLength), bytes.substr(textLength)};
}

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            utf8.push_back(ch);
        } else {
            // The lead is C2 or C3, as no byte exceeds 0xFF: E9 becomes C3 A9.
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

std::optional<std::string> utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1.push_back(utf8[i]);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            // The lead's low two bits become the byte's top two: C3 A9 gives 0xC0 | 0x29 = 0xE9.
            latin1.push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return latin1;
}

std::string windows1252ToUtf8(std::string_view windows1252)
{
    std::string utf8;
    utf8.reserve(windows1252.size() + windows1252.size() / 8);
    appendWindows1252AsUtf8(utf8, windows1252);
    return utf8;
}

void appendWindows1252AsUtf8(std::string &out, std::string_view windows1252)
{
    const auto *p = reinterpret_cast<const unsigned char *>(windows1252.data());
    const auto *const end = p + windows1252.size();
    // Copies each ASCII run in one piece, then converts the single high byte that ended it.
    while (p < end) {
        const unsigned char *run = asciiRunEnd(p, end);
        out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(run - p));
        if (run == end)
            break;
        // Byte 0x80 takes table entry 0, U+20AC, and adds E2 82 AC; from 0xA0 on the byte is its
        // own code point.
        appendUtf8(out, *run < 0xA0 ? kWindows1252High[*run - 0x80] : *run);
        p = run + 1;
    }
}

namespace {

// The code point of the valid UTF-8 sequence at `at`, and its length.
std::pair<char32_t, std::size_t> codePointAt(std::string_view utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length && at + k < utf8.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    // Cut to what is left, so a caller adding it to its position never passes the end of the text,
    // and at least 1, so its loop moves on.
    return {c, std::min(length, utf8.size() - at)};
}

bool fits(char32_t c, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return c <= 0xFF;
    case TextEncoding::Windows1252:
        return windows1252Byte(c).has_value();
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        break;
    }
    return true;
}

// The line of `offset` in text whose lines end at CR LF, LF or a lone CR, from 1.
std::size_t lineAt(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        // A CR before LF is not counted, its LF is, so the pair ends one line. The look at the
        // next byte may pass `offset`: an offset between CR and LF is still on the line they end.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

} // namespace

std::optional<std::string> utf8ToWindows1252(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [c, length] = codePointAt(utf8, i);
        const std::optional<unsigned char> byte = windows1252Byte(c);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
        i += length;
    }
    return bytes;
}

std::optional<Unencodable> firstUnencodable(std::string_view utf8, TextEncoding encoding)
{
    // The highest code point fits only the encodings that hold them all, so for UTF-8 and UTF-16
    // the text is not scanned.
    if (fits(0x10FFFF, encoding))
        return std::nullopt;
    for (std::size_t i = 0; i < utf8.size();) {
        // ASCII fits every encoding.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto [c, length] = codePointAt(utf8, i);
        // The line is counted only once a character has failed, which spares the scan from keeping
        // count.
        if (!fits(c, encoding))
            return Unencodable{std::string(utf8.substr(i, length)), static_cast<std::uint32_t>(c),
                               lineAt(utf8, i)};
        i += length;
    }
    return std::nullopt;
}

std::string codePointName(std::uint32_t codePoint)
{
    // Room for the prefix, the eight hex digits a 32-bit value can need and the final zero. Four
    // digits are a minimum: 0x1F600 gives U+1F600.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

DecodedFile decodeFile(std::string_view bytes, TextEncoding encoding)
{
    DecodedFile file;
    file.stored = storedEncodingOf(encoding);
    const std::string_view mark = byteOrderMark(encoding);
    // The mark must go before the break is looked for and the text decoded, or it would become a
    // character of the text. A missing mark is only noted, and decoding goes on in the encoding
    // asked for.
    if (bytes.starts_with(mark))
        bytes.remove_prefix(mark.size());
    else
        file.markMissing = true;
    // The final break is split off in the encoding's own units.
    std::size_t breakLength = 0;
    if (isUtf16(encoding)) {
        std::string crLf, lf, cr;
        appendUtf16(crLf, "\r\n", encoding);
        appendUtf16(lf, "\n", encoding);
        appendUtf16(cr, "\r", encoding);
        if (bytes.size() % 2 == 0)
            breakLength = bytes.ends_with(crLf)                        ? 4
                          : bytes.ends_with(lf) || bytes.ends_with(cr) ? 2
                                                                       : 0;
    } else {
        breakLength = bytes.ends_with("\r\n")                          ? 2
                      : bytes.ends_with('\n') || bytes.ends_with('\r') ? 1
                                                                       : 0;
    }
    // Copied into the result, which therefore does not depend on `bytes` afterwards. It is set
    // even when the text fails to decode.
    file.finalBreak = bytes.substr(bytes.size() - breakLength);
    const std::string_view text = bytes.substr(0, bytes.size() - breakLength);
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
        if (const std::size_t valid = validUtf8Length(text); valid < text.size()) {
            file.undecodableLine = lineAt(text, valid);
            return file;
        }
        file.text = text;
        break;
    case TextEncoding::Latin1:
        file.text = text;
        break;
    case TextEncoding::Windows1252:
        file.text = windows1252ToUtf8(text);
        break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        std::size_t line = 1;
        char32_t previous = 0;
        file.text.reserve(text.size() / 2);
        const bool whole = forEachUtf16CodePoint(text, encoding, [&](char32_t c) {
            // Counts a CR at once and an LF only when no CR came before it, so CR LF adds one
            // line. Looking back rather than ahead suits a walk that sees one character at a time.
            if (c == '\n' ? previous != '\r' : c == '\r')
                ++line;
            previous = c;
            appendUtf8(file.text, c);
        });
        if (!whole) {
            // The characters in front of the fault have already been appended, while a failed
            // decoding promises an empty text.
            file.text.clear();
            file.undecodableLine = line;
        }
        break;
    }
    }
    return file;
}

std::optional<std::string> encodeText(std::string_view text, TextEncoding stored, TextEncoding file)
{
    // Declared out here because `utf8` may view it until the end of the function.
    std::string utf8Copy;
    std::string_view utf8 = text;
    if (stored == TextEncoding::Latin1) {
        if (file == TextEncoding::Latin1)
            return std::string(text);
        utf8Copy = latin1ToUtf8(text);
        utf8 = utf8Copy;
    }
    switch (file) {
    case TextEncoding::Latin1:
        return utf8ToLatin1(utf8);
    case TextEncoding::Windows1252:
        return utf8ToWindows1252(utf8);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        std::string utf16;
        // Enough for any text: a UTF-8 character of one to three bytes takes two bytes in UTF-16,
        // and one of four takes four.
        utf16.reserve(utf8.size() * 2);
        appendUtf16(utf16, utf8, file);
        return utf16;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
        break;
    }
    return std::string(utf8);
}

std::string convertedBreak(std::string_view lineBreak, TextEncoding from, TextEncoding to)
{
    // Bytes that are not whole UTF-16 count as no break. The other encodings share the ASCII bytes
    // of CR and LF, so between them the break stays as it is; CR LF in Utf16Le becomes 0D 00 0A
    // 00.
    const std::string utf8 = isUtf16(from) ? utf16ToUtf8(lineBreak, from).value_or(std::string())
                                           : std::string(lineBreak);
    if (!isUtf16(to))
        return utf8;
    std::string utf16;
    appendUtf16(utf16, utf8, to);
    return utf16;
}

} // namespace tagwright
