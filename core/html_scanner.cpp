// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_scanner.h"

#include <algorithm>
#include <array>

namespace tagwright {

namespace {

constexpr std::uint8_t kMaximumCount = 255;
constexpr std::size_t kLongestEntity = 32;

// The raw-text elements, each a bit of HtmlScanState::element while a name is read.
constexpr std::array<std::string_view, 2> kRawTextNames{"script", "style"};
constexpr std::string_view kDoctype = "doctype";

// The bits of CodeState::flags.
constexpr std::uint8_t kCodeEscaped = 1;        // after a backslash
constexpr std::uint8_t kCodeSlash = 2;          // after a "/" that the next byte decides
constexpr std::uint8_t kCodeStar = 4;           // in a comment, after a "*"
constexpr std::uint8_t kCodeRegexAllowed = 8;   // a "/" here starts a regular expression
constexpr std::uint8_t kCodeDoubleQuote = 16;   // the string is in double quotes
constexpr std::uint8_t kCodeInClass = 32;       // in a regular expression's "[...]"
constexpr std::uint8_t kCodeRuleList = 64;      // CSS: the at-rule's block holds rules
constexpr std::uint8_t kCodeDollar = 64;        // JavaScript: in a template, after a "$"
constexpr std::uint8_t kCodeDeclarations = 128; // a style attribute: declarations only

// The bits of HtmlScanState::attribute while a name is read: what it may still be.
constexpr std::uint8_t kMayBeStyle = 1;
constexpr std::uint8_t kMayBeEvent = 2;
constexpr std::uint8_t kCssValue = 1;
constexpr std::uint8_t kScriptValue = 2;

constexpr std::string_view kKeywords[] = {
    "async",    "await",      "break",   "case",   "catch",    "class", "const",
    "continue", "debugger",   "default", "delete", "do",       "else",  "export",
    "extends",  "false",      "finally", "for",    "function", "if",    "import",
    "in",       "instanceof", "let",     "new",    "null",     "of",    "return",
    "static",   "super",      "switch",  "this",   "throw",    "true",  "try",
    "typeof",   "undefined",  "var",     "void",   "while",    "with",  "yield",
};
// After these a "/" starts a regular expression; after any other word it divides.
constexpr std::string_view kBeforeExpression[] = {
    "await", "case", "delete", "do",    "else",   "in",   "instanceof",
    "new",   "of",   "return", "throw", "typeof", "void", "yield",
};
// The at-rules whose block holds rules rather than declarations.
constexpr std::string_view kRuleListAtRules[] = {
    "container", "document", "layer", "media", "scope", "supports",
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAlphanumeric(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9');
}

// The first byte from `from` on that `stops` takes, or the end. (find_first_of looks each
// byte up in its set with a call of its own, which made it most of a scan's time.)
template<typename Stops>
std::size_t findFirst(std::string_view bytes, std::size_t from, Stops stops)
{
    while (from < bytes.size() && !stops(bytes[from]))
        ++from;
    return from;
}

// The first `c` from `from` on, or the end.
std::size_t findByte(std::string_view bytes, std::size_t from, char c)
{
    return std::min(bytes.find(c, from), bytes.size());
}

bool endsTagName(char c)
{
    return isSpace(c) || c == '/' || c == '>';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// A byte of a JavaScript name, or of a number; any non-ASCII byte counts, as it belongs
// to a letter.
bool isWordByte(char c)
{
    return isAlphanumeric(c) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool isCssNameByte(char c)
{
    return isAlphanumeric(c) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

template<std::size_t N>
bool isOneOf(std::string_view word, const std::string_view (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// The byte that makes a CSS run end: what changes the lexer's context.
bool endsCssRun(char c)
{
    return isSpace(c) || c == '/' || c == '"' || c == '\'' || c == '{' || c == '}' || c == ';' ||
           c == ':' || c == '@';
}

HtmlPart cssPart(CodeContext context)
{
    switch (context) {
    case CodeContext::CssSelector:
        return HtmlPart::Tag;
    case CodeContext::CssProperty:
        return HtmlPart::AttributeName;
    case CodeContext::CssAtRule:
        return HtmlPart::Doctype;
    default:
        return HtmlPart::AttributeValue;
    }
}

bool isCss(CodeContext context)
{
    return context >= CodeContext::CssSelector && context <= CodeContext::CssString;
}

CodeState startOfCode(CodeContext context, std::uint8_t flags)
{
    CodeState code;
    code.context = context;
    code.flags = flags;
    return code;
}

// One pass over the bytes. Bytes whose part is not known yet (a "<" before the byte that
// tells whether a tag opens) are marked only once it is known, so marks never go back
// before the last one.
class Scanner {
public:
    Scanner(std::string_view bytes, HtmlScanState state, std::vector<HtmlSpan> *spans)
        : m_bytes(bytes)
        , m_state(state)
        , m_spans(spans)
    {}

    HtmlScanState run()
    {
        while (m_at < m_bytes.size())
            step();
        // Undecided at the end: "<!" is most likely a comment's start.
        if (m_state.context == HtmlContext::Declaration)
            mark(m_pending, m_bytes.size(), HtmlPart::Comment);
        // A word at the end is most likely whole: a line's last word ends with its line.
        if (m_state.code.context == CodeContext::Script && m_state.code.wordLength > 0)
            markWord(m_bytes.size());
        return m_state;
    }

private:
    void step()
    {
        const char c = m_bytes[m_at];
        switch (m_state.context) {
        case HtmlContext::Text:
            text();
            return;
        case HtmlContext::LessThan:
            lessThan(c);
            return;
        case HtmlContext::TagName:
            tagName(c);
            return;
        case HtmlContext::InTag:
        case HtmlContext::AfterAttributeName:
            betweenAttributes(c);
            return;
        case HtmlContext::AttributeName:
            attributeName(c);
            return;
        case HtmlContext::BeforeValue:
            beforeValue(c);
            return;
        case HtmlContext::UnquotedValue:
            unquotedValue(c);
            return;
        case HtmlContext::DoubleQuotedValue:
            quotedValue('"');
            return;
        case HtmlContext::SingleQuotedValue:
            quotedValue('\'');
            return;
        case HtmlContext::Declaration:
            declaration(c);
            return;
        case HtmlContext::Comment:
            comment();
            return;
        case HtmlContext::Doctype:
            untilGreaterThan(HtmlPart::Doctype);
            return;
        case HtmlContext::BogusComment:
            untilGreaterThan(HtmlPart::Comment);
            return;
        case HtmlContext::RawText:
            rawText(c);
            return;
        }
    }

    void mark(std::size_t from, std::size_t to, HtmlPart part)
    {
        if (!m_spans)
            return;
        // What a piece decided late (a "/" before a comment) never goes back over a mark.
        if (!m_spans->empty())
            from = std::max(from, m_spans->back().start + m_spans->back().length);
        if (from >= to)
            return;
        if (!m_spans->empty()) {
            HtmlSpan &last = m_spans->back();
            if (last.part == part && last.start + last.length == from) {
                last.length = to - last.start;
                return;
            }
        }
        m_spans->push_back({from, to - from, part});
    }
    // Takes back the marks from `from` on.
    void cutSpansFrom(std::size_t from)
    {
        if (!m_spans)
            return;
        while (!m_spans->empty() && m_spans->back().start >= from)
            m_spans->pop_back();
        if (!m_spans->empty()) {
            HtmlSpan &last = m_spans->back();
            last.length = std::min(last.length, from - last.start);
        }
    }
    void markByte(HtmlPart part)
    {
        mark(m_at, m_at + 1, part);
        ++m_at;
    }
    void enter(HtmlContext context, std::uint8_t count = 0)
    {
        m_state.context = context;
        m_state.count = count;
    }

    // An entity at m_at ("&" then letters, digits or "#", then ";"): marked and passed over.
    bool entity()
    {
        if (!m_spans)
            return false;
        const std::size_t end = std::min(m_bytes.size(), m_at + kLongestEntity);
        std::size_t at = m_at + 1;
        while (at < end && (isAlphanumeric(m_bytes[at]) || m_bytes[at] == '#'))
            ++at;
        if (at == m_at + 1 || at >= end || m_bytes[at] != ';')
            return false;
        mark(m_at, at + 1, HtmlPart::Entity);
        m_at = at + 1;
        return true;
    }

    void text()
    {
        m_at = m_spans ? findFirst(m_bytes, m_at, [](char c) { return c == '<' || c == '&'; })
                       : findByte(m_bytes, m_at, '<');
        if (m_at == m_bytes.size())
            return;
        if (m_bytes[m_at] == '&') {
            if (!entity())
                ++m_at;
            return;
        }
        m_pending = m_at++;
        enter(HtmlContext::LessThan);
        m_state.endTag = false;
    }

    void lessThan(char c)
    {
        if (isLetter(c)) {
            mark(m_pending, m_at, HtmlPart::Tag);
            m_state.element = m_state.endTag ? 0 : (1u << kRawTextNames.size()) - 1;
            enter(HtmlContext::TagName);
            tagName(c);
        } else if (c == '/' && !m_state.endTag) {
            m_state.endTag = true;
            ++m_at;
        } else if (c == '!' && !m_state.endTag) {
            ++m_at;
            m_state.element = 0;
            enter(HtmlContext::Declaration);
        } else if (c == '?' && !m_state.endTag) {
            mark(m_pending, m_at, HtmlPart::Comment);
            enter(HtmlContext::BogusComment);
        } else {
            // "<" before a space, a digit or another "<" is text; the byte is read again as
            // text.
            m_state.endTag = false;
            enter(HtmlContext::Text);
        }
    }

    void tagName(char c)
    {
        if (endsTagName(c)) {
            endName();
            betweenAttributes(c);
            return;
        }
        if (m_state.element == 0) {
            // No raw-text element's name: the rest of the name at once.
            const std::size_t end = findFirst(m_bytes, m_at, endsTagName);
            m_state.count = static_cast<std::uint8_t>(
                std::min<std::size_t>(m_state.count + (end - m_at), kMaximumCount));
            mark(m_at, end, HtmlPart::Tag);
            m_at = end;
            return;
        }
        for (std::size_t i = 0; i < kRawTextNames.size(); ++i) {
            const std::string_view name = kRawTextNames[i];
            if (m_state.count >= name.size() || lower(c) != name[m_state.count])
                m_state.element &= static_cast<std::uint8_t>(~(1u << i));
        }
        m_state.count = std::min<std::uint8_t>(m_state.count + 1, kMaximumCount);
        markByte(HtmlPart::Tag);
    }

    // Settles which raw-text element, if any, the name just read opens.
    void endName()
    {
        RawTextElement element = RawTextElement::None;
        for (std::size_t i = 0; i < kRawTextNames.size(); ++i) {
            if ((m_state.element & (1u << i)) && m_state.count == kRawTextNames[i].size())
                element = static_cast<RawTextElement>(i + 1);
        }
        m_state.element = static_cast<std::uint8_t>(element);
        enter(HtmlContext::InTag);
    }

    void closeTag()
    {
        markByte(HtmlPart::Tag);
        const bool raw = !m_state.endTag && m_state.element != 0;
        m_state.endTag = false;
        m_state.attribute = 0;
        enter(raw ? HtmlContext::RawText : HtmlContext::Text);
        if (!raw)
            m_state.element = 0;
        else if (m_state.element == static_cast<std::uint8_t>(RawTextElement::Style))
            m_state.code = startOfCode(CodeContext::CssSelector, 0);
        else
            m_state.code = startOfCode(CodeContext::Script, kCodeRegexAllowed);
    }

    // The name's bytes [from, to): what the attribute may still be.
    void readName(std::size_t from, std::size_t to)
    {
        constexpr std::string_view style = "style";
        constexpr std::string_view event = "on";
        for (std::size_t at = from; at < to && m_state.count + (at - from) < style.size(); ++at) {
            const std::size_t index = m_state.count + (at - from);
            const char c = lower(m_bytes[at]);
            if (c != style[index])
                m_state.attribute &= static_cast<std::uint8_t>(~kMayBeStyle);
            if (index < event.size() && c != event[index])
                m_state.attribute &= static_cast<std::uint8_t>(~kMayBeEvent);
        }
        m_state.count = static_cast<std::uint8_t>(
            std::min<std::size_t>(m_state.count + (to - from), kMaximumCount));
        if (m_state.count > style.size())
            m_state.attribute &= static_cast<std::uint8_t>(~kMayBeStyle);
    }
    // The name read: the language of its value, if any.
    void settleName()
    {
        const std::uint8_t may = m_state.attribute;
        m_state.attribute = (may & kMayBeStyle) && m_state.count == 5  ? kCssValue
                            : (may & kMayBeEvent) && m_state.count > 2 ? kScriptValue
                                                                       : 0;
    }
    void startValue()
    {
        if (m_state.attribute == kCssValue)
            m_state.code = startOfCode(CodeContext::CssProperty, kCodeDeclarations);
        else if (m_state.attribute == kScriptValue)
            m_state.code = startOfCode(CodeContext::Script, kCodeRegexAllowed);
    }
    void endValue()
    {
        if (m_state.code.context == CodeContext::Script && m_state.code.wordLength > 0)
            markWord(m_at);
        m_state.attribute = 0;
        m_state.code = {};
    }
    // The byte at m_at of a style or script value, or the entity it starts. The browser
    // decodes the entity before the code is read, so the lexer reads its bytes as they
    // stand; the entity's colour goes over theirs.
    void codeInValue(char c)
    {
        const std::size_t from = m_at;
        if (c == '&' && entity()) {
            const std::size_t to = m_at;
            cutSpansFrom(from);
            lex(from, to);
            cutSpansFrom(from);
            mark(from, to, HtmlPart::Entity);
            return;
        }
        lex(from, from + 1);
        m_at = from + 1;
    }

    // A space in a tag takes the colour of what it follows: one run of colour fewer to draw.
    void spaceInTag()
    {
        if (m_spans && !m_spans->empty()) {
            HtmlSpan &last = m_spans->back();
            if (last.start + last.length == m_at)
                ++last.length;
        }
        ++m_at;
    }

    void betweenAttributes(char c)
    {
        if (isSpace(c)) {
            spaceInTag();
        } else if (c == '>') {
            closeTag();
        } else if (c == '/') {
            enter(HtmlContext::InTag);
            m_state.attribute = 0;
            markByte(HtmlPart::Tag);
        } else if (c == '=' && m_state.context == HtmlContext::AfterAttributeName) {
            enter(HtmlContext::BeforeValue);
            markByte(HtmlPart::AttributeName);
        } else {
            enter(HtmlContext::AttributeName);
            m_state.attribute = kMayBeStyle | kMayBeEvent;
            readName(m_at, m_at + 1);
            markByte(HtmlPart::AttributeName);
        }
    }

    void attributeName(char c)
    {
        if (isSpace(c)) {
            settleName();
            enter(HtmlContext::AfterAttributeName);
            spaceInTag();
        } else if (c == '=') {
            settleName();
            enter(HtmlContext::BeforeValue);
            markByte(HtmlPart::AttributeName);
        } else if (c == '/' || c == '>') {
            betweenAttributes(c);
        } else {
            const std::size_t end =
                findFirst(m_bytes, m_at, [](char b) { return endsTagName(b) || b == '='; });
            readName(m_at, end);
            mark(m_at, end, HtmlPart::AttributeName);
            m_at = end;
        }
    }

    void beforeValue(char c)
    {
        if (isSpace(c)) {
            spaceInTag();
        } else if (c == '>') {
            closeTag();
        } else if (c == '"' || c == '\'') {
            enter(c == '"' ? HtmlContext::DoubleQuotedValue : HtmlContext::SingleQuotedValue);
            startValue();
            markByte(HtmlPart::AttributeValue);
        } else {
            enter(HtmlContext::UnquotedValue);
            startValue();
            unquotedValue(c);
        }
    }

    void unquotedValue(char c)
    {
        if (isSpace(c)) {
            endValue();
            enter(HtmlContext::InTag);
            spaceInTag();
        } else if (c == '>') {
            endValue();
            closeTag();
        } else if (m_state.attribute != 0) {
            codeInValue(c);
        } else if (c != '&' || !entity()) {
            markByte(HtmlPart::AttributeValue);
        }
    }

    void quotedValue(char quote)
    {
        const std::size_t end =
            m_spans ? findFirst(m_bytes, m_at, [quote](char c) { return c == quote || c == '&'; })
                    : findByte(m_bytes, m_at, quote);
        if (m_state.attribute != 0)
            lex(m_at, end);
        else
            mark(m_at, end, HtmlPart::AttributeValue);
        m_at = end;
        if (end == m_bytes.size())
            return;
        if (m_bytes[m_at] == quote) {
            endValue();
            enter(HtmlContext::InTag);
            markByte(HtmlPart::AttributeValue);
        } else if (m_state.attribute != 0) {
            codeInValue(m_bytes[m_at]);
        } else if (!entity()) {
            markByte(HtmlPart::AttributeValue);
        }
    }

    void declaration(char c)
    {
        // element: 0 before the first byte, 1 matching "--", 2 matching "DOCTYPE".
        if (m_state.count == 0 && c == '-') {
            m_state.element = 1;
        } else if (m_state.count == 0 && lower(c) == kDoctype[0]) {
            m_state.element = 2;
        } else if (m_state.element == 1 && c == '-') {
            mark(m_pending, m_at + 1, HtmlPart::Comment);
            ++m_at;
            m_state.element = 0;
            // The dashes of "<!--" count towards its end, as "<!-->" is an empty comment.
            enter(HtmlContext::Comment, 2);
            return;
        } else if (m_state.element == 2 && m_state.count < kDoctype.size() &&
                   lower(c) == kDoctype[m_state.count]) {
            if (m_state.count + 1u == kDoctype.size()) {
                mark(m_pending, m_at + 1, HtmlPart::Doctype);
                ++m_at;
                m_state.element = 0;
                enter(HtmlContext::Doctype);
                return;
            }
        } else {
            // Any other "<!" runs to the next ">" as a comment; the byte is read again there.
            mark(m_pending, m_at, HtmlPart::Comment);
            m_state.element = 0;
            enter(HtmlContext::BogusComment);
            return;
        }
        ++m_state.count;
        ++m_at;
    }

    void comment()
    {
        const std::size_t found = m_bytes.find('>', m_at);
        const std::size_t end = found == std::string_view::npos ? m_bytes.size() : found;
        // The dashes just before end, with those before this text when all of it is dashes.
        std::size_t dashes = 0;
        while (dashes < 2 && end - dashes > m_at && m_bytes[end - dashes - 1] == '-')
            ++dashes;
        if (dashes < 2 && end - dashes == m_at)
            dashes = std::min<std::size_t>(2, dashes + m_state.count);
        const std::size_t to = found == std::string_view::npos ? end : end + 1;
        mark(m_at, to, HtmlPart::Comment);
        m_at = to;
        if (found == std::string_view::npos)
            m_state.count = static_cast<std::uint8_t>(dashes);
        else if (dashes >= 2)
            enter(HtmlContext::Text);
        else
            m_state.count = 0;
    }

    void untilGreaterThan(HtmlPart part)
    {
        const std::size_t found = m_bytes.find('>', m_at);
        const std::size_t to = found == std::string_view::npos ? m_bytes.size() : found + 1;
        mark(m_at, to, part);
        m_at = to;
        if (found != std::string_view::npos)
            enter(HtmlContext::Text);
    }

    void rawText(char c)
    {
        const std::string_view name = kRawTextNames.at(m_state.element - 1u);
        // "</" and the element's name end it; the count is of those bytes matched so far.
        const auto expected = [name](std::size_t index) {
            return index == 0 ? '<' : index == 1 ? '/' : name[index - 2];
        };
        // The code is lexed byte for byte alongside, "</" and all, so that a "</" that turns
        // out to be no end tag was read as code.
        if (m_state.count == 0) {
            const std::size_t found = findByte(m_bytes, m_at, '<');
            lex(m_at, found);
            m_at = found;
            if (found == m_bytes.size())
                return;
            m_pending = found;
            lex(found, found + 1);
            m_at = found + 1;
            m_state.count = 1;
            return;
        }
        if (lower(c) != expected(m_state.count)) {
            m_state.count = 0;
            return; // read again: it may be the "<" of the end tag
        }
        lex(m_at, m_at + 1);
        ++m_at;
        if (++m_state.count < name.size() + 2)
            return;
        // The end tag ends the code whatever it was in the middle of: a string, a comment.
        cutSpansFrom(m_pending);
        mark(m_pending, m_at, HtmlPart::Tag);
        m_state.code = {};
        m_state.element = 0;
        m_state.endTag = true;
        enter(HtmlContext::InTag);
    }

    // The lexer of style sheets and scripts, reading [m_codeAt, m_codeEnd).
    CodeState &code() { return m_state.code; }
    bool has(std::uint8_t flag) const { return (m_state.code.flags & flag) != 0; }
    void set(std::uint8_t flag, bool on)
    {
        if (on)
            code().flags |= flag;
        else
            code().flags &= static_cast<std::uint8_t>(~flag);
    }

    void lex(std::size_t from, std::size_t to)
    {
        m_codeAt = from;
        m_codeEnd = to;
        while (m_codeAt < m_codeEnd)
            lexStep();
    }

    void lexStep()
    {
        const char c = m_bytes[m_codeAt];
        if (has(kCodeSlash)) {
            afterSlash(c);
            return;
        }
        switch (code().context) {
        case CodeContext::None:
            m_codeAt = m_codeEnd;
            return;
        case CodeContext::CssSelector:
        case CodeContext::CssPrelude:
        case CodeContext::CssProperty:
        case CodeContext::CssValue:
            css(c);
            return;
        case CodeContext::CssAtRule:
            atRule(c);
            return;
        case CodeContext::CssComment:
        case CodeContext::ScriptBlockComment:
            blockComment();
            return;
        case CodeContext::CssString:
        case CodeContext::ScriptString:
            codeString();
            return;
        case CodeContext::Script:
            script(c);
            return;
        case CodeContext::ScriptLineComment:
            lineComment();
            return;
        case CodeContext::ScriptTemplate:
            templateString(c);
            return;
        case CodeContext::ScriptRegularExpression:
            regularExpression(c);
            return;
        case CodeContext::ScriptRegularExpressionFlags:
            regularExpressionFlags(c);
            return;
        }
    }

    void slash()
    {
        set(kCodeSlash, true);
        m_slashAt = m_codeAt++;
    }

    // The byte after a "/" tells a comment, a regular expression or a division.
    void afterSlash(char c)
    {
        set(kCodeSlash, false);
        const bool script = !isCss(code().context);
        if (c == '*') {
            mark(m_slashAt, m_codeAt + 1, HtmlPart::Comment);
            ++m_codeAt;
            code().resume = code().context;
            code().context = script ? CodeContext::ScriptBlockComment : CodeContext::CssComment;
        } else if (script && c == '/') {
            mark(m_slashAt, m_codeAt + 1, HtmlPart::Comment);
            ++m_codeAt;
            code().context = CodeContext::ScriptLineComment;
        } else if (script && has(kCodeRegexAllowed)) {
            mark(m_slashAt, m_codeAt, HtmlPart::RegularExpression);
            code().context = CodeContext::ScriptRegularExpression;
        } else if (script) {
            set(kCodeRegexAllowed, true); // a division: an operand follows
        } else {
            mark(m_slashAt, m_codeAt, cssPart(code().context));
        }
    }

    std::string_view wordOf() const
    {
        const CodeState &state = m_state.code;
        return state.wordLength <= CodeState::kWordBytes
                   ? std::string_view(state.word.data(), state.wordLength)
                   : std::string_view();
    }
    void appendWord(std::size_t from, std::size_t to, bool lowerCase)
    {
        CodeState &state = code();
        for (std::size_t at = from; at < to && state.wordLength + (at - from) < state.word.size();
             ++at)
            state.word[state.wordLength + (at - from)] =
                lowerCase ? lower(m_bytes[at]) : m_bytes[at];
        state.wordLength = static_cast<std::uint8_t>(
            std::min<std::size_t>(state.wordLength + (to - from), kMaximumCount));
    }
    void clearWord()
    {
        code().wordLength = 0;
        code().word = {};
    }

    // The block of rules or of declarations that the lexer is in.
    bool inDeclarations() const
    {
        const CodeState &state = m_state.code;
        if (state.depth == 0)
            return has(kCodeDeclarations);
        return state.depth > 8 || (state.declarationBlocks & (1u << (state.depth - 1))) != 0;
    }
    CodeContext blockContext() const
    {
        return inDeclarations() ? CodeContext::CssProperty : CodeContext::CssSelector;
    }

    void css(char c)
    {
        CodeState &state = code();
        const std::size_t at = m_codeAt;
        if (isSpace(c)) {
            ++m_codeAt;
            return;
        }
        if (c == '/') {
            slash();
        } else if (c == '"' || c == '\'') {
            startString(c);
        } else if (c == '{') {
            const bool rules = state.context == CodeContext::CssPrelude && has(kCodeRuleList);
            set(kCodeRuleList, false);
            if (state.depth < 8) {
                const auto bit = static_cast<std::uint8_t>(1u << state.depth);
                state.declarationBlocks =
                    rules ? state.declarationBlocks & ~bit : state.declarationBlocks | bit;
            }
            state.depth = static_cast<std::uint8_t>(std::min<int>(state.depth + 1, kMaximumCount));
            state.context = rules ? CodeContext::CssSelector : CodeContext::CssProperty;
            ++m_codeAt;
        } else if (c == '}') {
            if (state.depth > 0)
                --state.depth;
            state.context = blockContext();
            ++m_codeAt;
        } else if (c == ';') {
            state.context = blockContext();
            ++m_codeAt;
        } else if (c == ':' && state.context == CodeContext::CssProperty) {
            state.context = CodeContext::CssValue;
            ++m_codeAt;
        } else if (c == '@' && (state.context == CodeContext::CssSelector ||
                                state.context == CodeContext::CssProperty)) {
            state.context = CodeContext::CssAtRule;
            mark(at, at + 1, HtmlPart::Doctype);
            ++m_codeAt;
        } else {
            std::size_t end = at + 1;
            while (end < m_codeEnd && !endsCssRun(m_bytes[end]))
                ++end;
            mark(at, end, cssPart(state.context));
            m_codeAt = end;
        }
    }

    void atRule(char c)
    {
        if (isCssNameByte(c)) {
            std::size_t end = m_codeAt;
            while (end < m_codeEnd && isCssNameByte(m_bytes[end]))
                ++end;
            appendWord(m_codeAt, end, true);
            mark(m_codeAt, end, HtmlPart::Doctype);
            m_codeAt = end;
            return;
        }
        set(kCodeRuleList, isOneOf(wordOf(), kRuleListAtRules));
        clearWord();
        code().context = CodeContext::CssPrelude; // the byte is read again there
    }

    void startString(char quote)
    {
        code().resume = code().context;
        code().context = isCss(code().context) ? CodeContext::CssString : CodeContext::ScriptString;
        set(kCodeDoubleQuote, quote == '"');
        mark(m_codeAt, m_codeAt + 1, HtmlPart::String);
        ++m_codeAt;
    }
    void endString()
    {
        code().context = code().resume;
        code().resume = CodeContext::None;
        set(kCodeDoubleQuote, false);
        set(kCodeRegexAllowed, false);
    }

    void codeString()
    {
        if (has(kCodeEscaped)) {
            // The LF of a CR LF after a backslash is escaped with it.
            set(kCodeEscaped, m_bytes[m_codeAt] == '\r');
            mark(m_codeAt, m_codeAt + 1, HtmlPart::String);
            ++m_codeAt;
            return;
        }
        const char quote = has(kCodeDoubleQuote) ? '"' : '\'';
        std::size_t end = m_codeAt;
        while (end < m_codeEnd && m_bytes[end] != quote && m_bytes[end] != '\\' &&
               !isLineBreak(m_bytes[end]))
            ++end;
        mark(m_codeAt, end, HtmlPart::String);
        m_codeAt = end;
        if (end == m_codeEnd)
            return;
        const char c = m_bytes[end];
        if (isLineBreak(c)) {
            endString(); // a string left open ends with its line; the break is read again
            return;
        }
        mark(end, end + 1, HtmlPart::String);
        ++m_codeAt;
        if (c == '\\')
            set(kCodeEscaped, true);
        else
            endString();
    }

    void script(char c)
    {
        CodeState &state = code();
        if (state.wordLength > 0 || isWordByte(c)) {
            word(c);
            return;
        }
        switch (c) {
        case '"':
        case '\'':
            startString(c);
            return;
        case '/':
            slash();
            return;
        default:
            break;
        }
        ++m_codeAt;
        if (isSpace(c))
            return;
        const std::size_t level = state.templates > 0 ? state.templates - 1u : 0;
        if (c == '`') {
            mark(m_codeAt - 1, m_codeAt, HtmlPart::String);
            state.context = CodeContext::ScriptTemplate;
        } else if (c == '{' && state.templates > 0) {
            state.braces.at(level) =
                static_cast<std::uint8_t>(std::min<int>(state.braces.at(level) + 1, kMaximumCount));
            set(kCodeRegexAllowed, true);
        } else if (c == '}' && state.templates > 0 && state.braces.at(level) == 0) {
            // The end of a template's "${...}": back in its text.
            --state.templates;
            mark(m_codeAt - 1, m_codeAt, HtmlPart::String);
            state.context = CodeContext::ScriptTemplate;
        } else if (c == '}' && state.templates > 0) {
            --state.braces.at(level);
            set(kCodeRegexAllowed, true);
        } else {
            // After a closing bracket comes an operator; after any other sign an operand.
            set(kCodeRegexAllowed, c != ')' && c != ']');
        }
    }

    void word(char c)
    {
        CodeState &state = code();
        const bool number = isDigit(state.wordLength > 0 ? state.word[0] : c);
        const auto inWord = [number](char b) { return isWordByte(b) || (number && b == '.'); };
        if (!inWord(c)) {
            endWord(); // the byte is read again
            return;
        }
        if (state.wordLength == 0)
            m_wordStart = m_codeAt;
        std::size_t end = m_codeAt;
        while (end < m_codeEnd && inWord(m_bytes[end]))
            ++end;
        appendWord(m_codeAt, end, false);
        m_codeAt = end;
        if (end < m_codeEnd)
            endWord();
    }
    HtmlPart partOfWord() const
    {
        if (isDigit(m_state.code.word[0]))
            return HtmlPart::Number;
        return isOneOf(wordOf(), kKeywords) ? HtmlPart::Keyword : HtmlPart::Text;
    }
    void markWord(std::size_t end)
    {
        const HtmlPart part = partOfWord();
        if (part != HtmlPart::Text)
            mark(m_wordStart, end, part);
    }
    void endWord()
    {
        markWord(m_codeAt);
        set(kCodeRegexAllowed,
            partOfWord() == HtmlPart::Keyword && isOneOf(wordOf(), kBeforeExpression));
        clearWord();
    }

    void lineComment()
    {
        std::size_t end = m_codeAt;
        while (end < m_codeEnd && !isLineBreak(m_bytes[end]))
            ++end;
        mark(m_codeAt, end, HtmlPart::Comment);
        m_codeAt = end;
        if (end < m_codeEnd)
            code().context = CodeContext::Script;
    }

    void blockComment()
    {
        std::size_t at = m_codeAt;
        if (!has(kCodeStar) || m_bytes[at] != '/') {
            while (at < m_codeEnd &&
                   !(m_bytes[at] == '*' && at + 1 < m_codeEnd && m_bytes[at + 1] == '/'))
                ++at;
            if (at == m_codeEnd) {
                mark(m_codeAt, m_codeEnd, HtmlPart::Comment);
                set(kCodeStar, m_bytes[m_codeEnd - 1] == '*');
                m_codeAt = m_codeEnd;
                return;
            }
            ++at;
        }
        mark(m_codeAt, at + 1, HtmlPart::Comment);
        m_codeAt = at + 1;
        set(kCodeStar, false);
        code().context = code().resume;
        code().resume = CodeContext::None;
    }

    void templateString(char c)
    {
        CodeState &state = code();
        if (has(kCodeEscaped)) {
            set(kCodeEscaped, false);
            mark(m_codeAt, m_codeAt + 1, HtmlPart::String);
            ++m_codeAt;
            return;
        }
        if (has(kCodeDollar)) {
            set(kCodeDollar, false);
            if (c == '{' && state.templates < CodeState::kTemplateLevels) {
                mark(m_codeAt, m_codeAt + 1, HtmlPart::String);
                ++m_codeAt;
                state.braces.at(state.templates) = 0;
                ++state.templates;
                state.context = CodeContext::Script;
                set(kCodeRegexAllowed, true);
                return;
            }
        }
        std::size_t end = m_codeAt;
        while (end < m_codeEnd && m_bytes[end] != '`' && m_bytes[end] != '\\' &&
               m_bytes[end] != '$')
            ++end;
        if (end == m_codeEnd) {
            mark(m_codeAt, end, HtmlPart::String);
            m_codeAt = end;
            return;
        }
        const char stop = m_bytes[end];
        mark(m_codeAt, end + 1, HtmlPart::String);
        m_codeAt = end + 1;
        if (stop == '`') {
            state.context = CodeContext::Script;
            set(kCodeRegexAllowed, false);
        } else {
            set(stop == '\\' ? kCodeEscaped : kCodeDollar, true);
        }
    }

    void regularExpression(char c)
    {
        if (isLineBreak(c)) {
            // Left open: it ends with its line.
            set(kCodeEscaped, false);
            set(kCodeInClass, false);
            set(kCodeRegexAllowed, false);
            code().context = CodeContext::Script;
            return;
        }
        mark(m_codeAt, m_codeAt + 1, HtmlPart::RegularExpression);
        ++m_codeAt;
        if (has(kCodeEscaped))
            set(kCodeEscaped, false);
        else if (c == '\\')
            set(kCodeEscaped, true);
        else if (c == '[')
            set(kCodeInClass, true);
        else if (c == ']')
            set(kCodeInClass, false);
        else if (c == '/' && !has(kCodeInClass))
            code().context = CodeContext::ScriptRegularExpressionFlags;
    }

    void regularExpressionFlags(char c)
    {
        if (isLetter(c)) {
            mark(m_codeAt, m_codeAt + 1, HtmlPart::RegularExpression);
            ++m_codeAt;
            return;
        }
        code().context = CodeContext::Script;
        set(kCodeRegexAllowed, false);
    }

    std::string_view m_bytes;
    HtmlScanState m_state;
    std::vector<HtmlSpan> *m_spans;
    std::size_t m_at = 0;
    // Where the construct being decided started; 0 when it started before these bytes.
    std::size_t m_pending = 0;
    // The lexer's range, and where its pending "/" and its word started (0 likewise).
    std::size_t m_codeAt = 0;
    std::size_t m_codeEnd = 0;
    std::size_t m_slashAt = 0;
    std::size_t m_wordStart = 0;
};

} // namespace

HtmlScanState scanHtml(std::string_view bytes, HtmlScanState state, std::vector<HtmlSpan> *spans)
{
    return Scanner(bytes, state, spans).run();
}

} // namespace tagwright
