// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwright {

// What a stretch of HTML source is, for colouring it. Text has no colour of its own.
enum class HtmlPart : std::uint8_t {
    Text,
    Tag,            // "<", "</", the element's name, "/" and ">"
    AttributeName,  // with its "="
    AttributeValue, // with its quotes
    Comment,        // "<!-- ... -->", and "<!...>" and "<?...>" that are no DOCTYPE
    Entity,         // "&amp;", "&#38;", "&#x26;"
    Doctype,
};
inline constexpr std::size_t kHtmlPartCount = 7;

// Where the scanner stands between two bytes of the document. Scanning is a pure function of
// the bytes and this state, so a text scanned in any number of pieces ends in the same state
// as scanned whole: what lets a view scan only the lines it shows.
enum class HtmlContext : std::uint8_t {
    Text,
    LessThan,    // after "<" or "</": the next byte tells whether a tag opens
    TagName,
    InTag,       // between the attributes
    AttributeName,
    AfterAttributeName,
    BeforeValue, // after "="
    UnquotedValue,
    DoubleQuotedValue,
    SingleQuotedValue,
    Declaration, // after "<!", matching "--" or "DOCTYPE"
    Comment,
    Doctype,
    BogusComment,
    RawText, // inside script or style, whose text is no markup, until its end tag
};

// The elements whose text is no markup.
enum class RawTextElement : std::uint8_t { None, Script, Style };

struct HtmlScanState {
    HtmlContext context = HtmlContext::Text;
    // LessThan: 1 after "</". TagName: the name's bytes so far. Declaration: the bytes of
    // "--" or "DOCTYPE" matched. Comment: the dashes just before. RawText: the bytes of its
    // end tag matched.
    std::uint8_t count = 0;
    // In a tag: the raw-text element that the start tag opens. TagName: the candidates left,
    // one bit each. RawText: the element.
    std::uint8_t element = 0;
    bool endTag = false; // the tag read is an end tag
    bool operator==(const HtmlScanState &) const = default;
};

// A stretch of one part, in bytes from the start of the text scanned.
struct HtmlSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    HtmlPart part = HtmlPart::Text;
    bool operator==(const HtmlSpan &) const = default;
};

// Scans bytes (UTF-8 or Latin-1: only ASCII bytes count) from `state` and gives the state at
// their end. When `spans` is given, appends the stretches that are not text, in order, none
// overlapping and none empty; a space in a tag belongs to the stretch before it. A "<" or
// "<!" whose meaning the bytes after the text decide is left as text or taken as a comment;
// an entity is coloured only when its ";" is in the text.
HtmlScanState scanHtml(std::string_view bytes, HtmlScanState state,
                       std::vector<HtmlSpan> *spans = nullptr);

} // namespace tagwright
