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
        if (!m_spans || from >= to)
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
        enter(raw ? HtmlContext::RawText : HtmlContext::Text);
        if (!raw)
            m_state.element = 0;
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
            markByte(HtmlPart::Tag);
        } else if (c == '=' && m_state.context == HtmlContext::AfterAttributeName) {
            enter(HtmlContext::BeforeValue);
            markByte(HtmlPart::AttributeName);
        } else {
            enter(HtmlContext::AttributeName);
            markByte(HtmlPart::AttributeName);
        }
    }

    void attributeName(char c)
    {
        if (isSpace(c)) {
            enter(HtmlContext::AfterAttributeName);
            spaceInTag();
        } else if (c == '=') {
            enter(HtmlContext::BeforeValue);
            markByte(HtmlPart::AttributeName);
        } else if (c == '/' || c == '>') {
            betweenAttributes(c);
        } else {
            const std::size_t end =
                findFirst(m_bytes, m_at, [](char b) { return endsTagName(b) || b == '='; });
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
            markByte(HtmlPart::AttributeValue);
        } else {
            enter(HtmlContext::UnquotedValue);
            unquotedValue(c);
        }
    }

    void unquotedValue(char c)
    {
        if (isSpace(c)) {
            enter(HtmlContext::InTag);
            spaceInTag();
        } else if (c == '>') {
            closeTag();
        } else if (c != '&' || !entity()) {
            markByte(HtmlPart::AttributeValue);
        }
    }

    void quotedValue(char quote)
    {
        const std::size_t end =
            m_spans ? findFirst(m_bytes, m_at, [quote](char c) { return c == quote || c == '&'; })
                    : findByte(m_bytes, m_at, quote);
        mark(m_at, end, HtmlPart::AttributeValue);
        m_at = end;
        if (end == m_bytes.size())
            return;
        if (m_bytes[m_at] == quote) {
            enter(HtmlContext::InTag);
            markByte(HtmlPart::AttributeValue);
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
        if (m_state.count == 0) {
            const std::size_t found = m_bytes.find('<', m_at);
            if (found == std::string_view::npos) {
                m_at = m_bytes.size();
                return;
            }
            m_pending = found;
            m_at = found + 1;
            m_state.count = 1;
            return;
        }
        if (lower(c) != expected(m_state.count)) {
            m_state.count = 0;
            return; // read again: it may be the "<" of the end tag
        }
        ++m_at;
        if (++m_state.count < name.size() + 2)
            return;
        mark(m_pending, m_at, HtmlPart::Tag);
        m_state.element = 0;
        m_state.endTag = true;
        enter(HtmlContext::InTag);
    }

    std::string_view m_bytes;
    HtmlScanState m_state;
    std::vector<HtmlSpan> *m_spans;
    std::size_t m_at = 0;
    // Where the construct being decided started; 0 when it started before these bytes.
    std::size_t m_pending = 0;
};

} // namespace

HtmlScanState scanHtml(std::string_view bytes, HtmlScanState state, std::vector<HtmlSpan> *spans)
{
    return Scanner(bytes, state, spans).run();
}

} // namespace tagwright
