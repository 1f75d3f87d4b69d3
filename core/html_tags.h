// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

class TextBuffer;

// What the typing help reads of the markup around the caret: the tags, where they stand and
// whether an element is left open. Every question reads at most kTagWindow bytes on either
// side of its offset, never the document from its start, so it costs the same at the end of
// 100 MB or of a single 5 MB line as at the start. The price of that bound: a tag's partner
// further away is not found, and a comment or script that starts before the window is read
// as markup.
inline constexpr std::size_t kTagWindow = 128 * 1024;

// Where an offset stands in the markup.
enum class MarkupPlace {
    Text,
    StartTag,       // in a start tag, between its "<" and its ">" and outside its values
    EndTag,         // in an end tag
    AttributeValue, // in a quoted or unquoted value of a start tag
    Comment,        // in a comment, a declaration or a processing instruction
    RawText,        // in the text of a script or style element
};

struct MarkupContext {
    MarkupPlace place = MarkupPlace::Text;
    // StartTag, EndTag and AttributeValue: the tag's name as typed (empty while only its
    // "<" is there). RawText: the name of the element as its start tag has it.
    std::string element;
    std::size_t tagStart = 0; // its "<", for a place in a tag
};

// False when `offset` is surely outside every tag: a ">", or nothing, comes after the last
// "<" before it, looking back a few kilobytes. Cheap enough for every key.
bool mayBeInTag(const TextBuffer &buffer, std::size_t offset);

// Where `offset` stands, read from at most kTagWindow bytes before it.
MarkupContext markupContextAt(const TextBuffer &buffer, std::size_t offset);

// The element left open innermost before `offset`, its name as its start tag has it:
// what "</" there closes. None when every element before it is closed (or has no end tag).
std::optional<std::string> openElementBefore(const TextBuffer &buffer, std::size_t offset);

// True when the tag names before `offset` are written in lower case (the last one in one
// case decides), or, with none before it, the first from the document's start: the case a
// name offered for completion takes. False (upper case) when the document has none.
bool tagsAreLowerCase(const TextBuffer &buffer, std::size_t offset);

// A stretch of the document: a tag from its "<" to after its ">", or one bracket.
struct MarkupRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const MarkupRange &) const = default;
};

// With `caret` in a start or end tag (from its "<" up to its ">"), the partner tag; with it
// before or after a bracket of a script or style, the partner bracket (the one after the
// caret first). None when there is no partner within reach: an element without an end tag,
// unbalanced markup, a caret elsewhere.
std::optional<MarkupRange> partnerAt(const TextBuffer &buffer, std::size_t caret);

} // namespace tagwright
