// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// How a document's bytes map to characters.
enum class TextEncoding {
    Utf8,
    Latin1,  // one character per byte, for files that are not valid UTF-8 or UTF-16
    Utf16Le, // UTF-16 after its byte order mark FF FE, which is not part of the text
    Utf16Be, // likewise after FE FF
    // UTF-8 after its byte order mark EF BB BF, which is not part of the text
    Utf8WithMark,
    // One byte per character; 0x80 to 0x9F are the code page's characters (0x80 the euro
    // sign), and the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
    // the control characters U+0081, U+008D, U+008F, U+0090 and U+009D, so that every byte
    // reads as a character and is written back as the same byte.
    Windows1252,
};

bool isUtf16(TextEncoding encoding);
// How a text read in the file encoding is stored: one byte per character for Latin-1, UTF-8
// for every other.
TextEncoding storedEncodingOf(TextEncoding file);
// The bytes a file in the encoding starts with, not part of its text; empty for none.
std::string_view byteOrderMark(TextEncoding encoding);

// The ways a line can end. Qt's own text boxes (the dialogs' fields of several lines) and the
// printer's text document keep only "a line ends here", so the kind of every break is
// recorded beside them and written back unchanged.
enum class BreakKind : std::uint8_t {
    CrLf,
    Lf,
    Cr,
    ParagraphSeparator, // U+2029
    FrameStart,         // U+FDD0, which Qt's text boxes also take as a line end
    FrameEnd,           // U+FDD1, likewise
};

// The bytes of a break, in UTF-8.
std::string_view breakBytes(BreakKind kind);

// No byte from 0x80 on: the same characters in UTF-8, Latin-1 and Windows-1252.
bool isAscii(std::string_view bytes);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// How many bytes from the start are strict UTF-8 in whole characters: bytes.size() when all.
std::size_t validUtf8Length(std::string_view bytes);

// The encoding a file's bytes are read in: UTF-16 when they start with its byte order mark
// and are whole, valid UTF-16 after it; else UTF-8 when valid (with its mark when they start
// with one); else Latin-1.
TextEncoding detectEncoding(std::string_view bytes);

// The byte order mark a UTF-16 file starts with.
std::string_view utf16Mark(TextEncoding encoding);
// UTF-16 bytes (without the mark) as UTF-8; nullopt for an odd count or a lone surrogate.
std::optional<std::string> utf16ToUtf8(std::string_view utf16, TextEncoding encoding);
// How many bytes at the end of `bytes` start a UTF-8 character that they do not finish: what a
// reader of pieces carries over to the next piece.
std::size_t unfinishedUtf8Tail(std::string_view bytes);
// Appends valid UTF-8 to out as UTF-16 in the encoding's byte order, without the mark.
void appendUtf16(std::string &out, std::string_view utf8, TextEncoding encoding);

// The line break a file's bytes end with (CR LF, LF, CR or none; in UTF-16 for a UTF-16 file)
// and the text in front of it.
struct SplitFile {
    std::string_view text;
    std::string_view finalBreak;
};
SplitFile splitFinalBreak(std::string_view bytes);

// Latin-1 bytes as UTF-8.
std::string latin1ToUtf8(std::string_view latin1);
// Valid UTF-8 as Latin-1 bytes; nullopt when it holds a character above U+00FF.
std::optional<std::string> utf8ToLatin1(std::string_view utf8);
// Windows-1252 bytes as UTF-8, and valid UTF-8 back; nullopt for a character it has no byte
// for.
std::string windows1252ToUtf8(std::string_view windows1252);
// windows1252ToUtf8() appended to out, for a reader of pieces that reuses its room.
void appendWindows1252AsUtf8(std::string &out, std::string_view windows1252);
std::optional<std::string> utf8ToWindows1252(std::string_view utf8);

// A character of UTF-8 text that an encoding has no bytes for.
struct Unencodable {
    std::string character; // its UTF-8
    std::uint32_t codePoint = 0;
    std::size_t line = 1; // from 1; CR LF, LF and a lone CR end lines
};
// The first character of valid UTF-8 text that `encoding` cannot store; nullopt when it can
// store them all. One pass, copying nothing.
std::optional<Unencodable> firstUnencodable(std::string_view utf8, TextEncoding encoding);
// "U+00E9" for 0xE9.
std::string codePointName(std::uint32_t codePoint);

// A file's bytes read in a given encoding, as a document stores them.
struct DecodedFile {
    std::string text;                         // without the mark and the final break
    TextEncoding stored = TextEncoding::Utf8; // storedEncodingOf() the encoding
    std::string finalBreak;                   // as the file holds it, in the encoding
    bool markMissing = false;                 // the encoding has a mark the bytes lack
    std::size_t undecodableLine = 0;          // from 1, the first line that does not
                                              // decode; 0 when all did (the text is then
                                              // empty)
};
// Reads the bytes in `encoding`: a mark at their start is taken off, then the final break;
// the rest is decoded as the document stores it. Writing the text back in the encoding,
// with the mark and the final break, gives the bytes again unless markMissing.
DecodedFile decodeFile(std::string_view bytes, TextEncoding encoding);
// Text stored in `stored` as bytes of the file encoding, without its mark; nullopt when a
// character does not fit it.
std::optional<std::string> encodeText(std::string_view text, TextEncoding stored,
                                      TextEncoding file);
// A line break's bytes (CR LF, LF, CR or none) from one file encoding in another.
std::string convertedBreak(std::string_view lineBreak, TextEncoding from, TextEncoding to);

// Walks the lines of `text`: calls onLine(line) for each line and onBreak(kind) for each
// break between two lines, in order. A text with n breaks has n + 1 lines, the last one
// possibly empty. In Latin-1 text only CR and LF end lines.
template<typename OnLine, typename OnBreak>
void forEachLine(std::string_view text, TextEncoding encoding, OnLine &&onLine, OnBreak &&onBreak)
{
    std::size_t lineStart = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t breakLength = 0;
        BreakKind kind = BreakKind::CrLf;
        if (c == '\r') {
            const bool pair = i + 1 < size && text[i + 1] == '\n';
            kind = pair ? BreakKind::CrLf : BreakKind::Cr;
            breakLength = pair ? 2 : 1;
        } else if (c == '\n') {
            kind = BreakKind::Lf;
            breakLength = 1;
        } else if (encoding == TextEncoding::Utf8 && (c == 0xE2 || c == 0xEF) && i + 2 < size) {
            const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
            const unsigned char c2 = static_cast<unsigned char>(text[i + 2]);
            if (c == 0xE2 && c1 == 0x80 && c2 == 0xA9) {
                kind = BreakKind::ParagraphSeparator;
                breakLength = 3;
            } else if (c == 0xEF && c1 == 0xB7 && (c2 == 0x90 || c2 == 0x91)) {
                kind = c2 == 0x90 ? BreakKind::FrameStart : BreakKind::FrameEnd;
                breakLength = 3;
            }
        }
        if (breakLength == 0) {
            ++i;
            continue;
        }
        onLine(text.substr(lineStart, i - lineStart));
        onBreak(kind);
        i += breakLength;
        lineStart = i;
    }
    onLine(text.substr(lineStart));
}

} // namespace tagwright
