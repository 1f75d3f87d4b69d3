// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwright {

// What a stretch of HTML source is, for colouring it. Text has no colour of its own. The
// style sheets and scripts inside a page take the parts of HTML that play the same role in
// them, so that a page reads in one set of colours.
enum class HtmlPart : std::uint8_t {
    Text,
    Tag,               // "<", "</", the element's name, "/" and ">"; a CSS selector
    AttributeName,     // with its "="; a CSS property's name
    AttributeValue,    // with its quotes; a CSS property's value, an at-rule's prelude
    Comment,           // "<!-- ... -->", "<!...>" and "<?...>" that are no DOCTYPE; CSS and
                       // JavaScript comments
    Entity,            // "&amp;", "&#38;", "&#x26;"
    Doctype,           // and a CSS at-rule's name, "@media"
    Keyword,           // of JavaScript
    String,            // of CSS or JavaScript, with its quotes; a template string
    Number,            // of JavaScript
    RegularExpression, // of JavaScript, with its slashes and flags
};
inline constexpr std::size_t kHtmlPartCount = 11;

// Where the scanner stands between two bytes of the document. Scanning is a pure function of
// the bytes and this state, so a text scanned in any number of pieces ends in the same state
// as scanned whole: what lets a view scan only the lines it shows.
enum class HtmlContext : std::uint8_t {
    Text,
    LessThan, // after "<" or "</": the next byte tells whether a tag opens
    TagName,
    InTag, // between the attributes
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

// Where the lexer of a style sheet or a script stands: inside <style> or <script>, or inside
// a style or on... attribute's value.
enum class CodeContext : std::uint8_t {
    None,
    CssSelector,
    CssAtRule,  // its name, after "@"
    CssPrelude, // after the at-rule's name, up to its "{" or ";"
    CssProperty,
    CssValue,
    CssComment,
    CssString,
    Script,
    ScriptLineComment,
    ScriptBlockComment,
    ScriptString,
    ScriptTemplate,
    ScriptRegularExpression,
    ScriptRegularExpressionFlags,
};

struct CodeState {
    static constexpr std::size_t kWordBytes = 10; // the longest keyword told apart
    static constexpr std::size_t kTemplateLevels = 4;
    CodeContext context = CodeContext::None;
    // Where a comment or string returns to.
    CodeContext resume = CodeContext::None;
    std::uint8_t flags = 0; // the kCode... bits of html_scanner.cpp
    // CSS: the blocks open, and one bit a block, set for a block of declarations.
    std::uint8_t depth = 0;
    std::uint8_t declarationBlocks = 0;
    // JavaScript: the "${" open in template strings, and the braces open in each.
    std::uint8_t templates = 0;
    std::array<std::uint8_t, kTemplateLevels> braces{};
    // The word being read (a keyword, a number, an at-rule's name): its length and first
    // bytes, so that a word cut between two scans is still known for what it is.
    std::uint8_t wordLength = 0;
    std::array<char, kWordBytes> word{};
    bool operator==(const CodeState &) const = default;
};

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
    // AttributeName: the bits of the names it may still be. After it: the language of its
    // value (1 CSS, 2 JavaScript), 0 for none.
    std::uint8_t attribute = 0;
    // Inside a style sheet or a script.
    CodeState code;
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
// an entity is coloured only when its ";" is in the text. Inside <style> and <script> and the
// values of style and on... attributes the bytes are coloured as CSS and JavaScript; an end
// tag of the element ends it whatever the lexer's state, as in a browser.
HtmlScanState scanHtml(std::string_view bytes, HtmlScanState state,
                       std::vector<HtmlSpan> *spans = nullptr);

} // namespace tagwright
