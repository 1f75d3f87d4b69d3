// SPDX-License-Identifier: GPL-3.0-or-later
// The tags are read afresh from a window of bytes around the offset asked about, rather than
// from the highlighting scanner's kept states: those are kept only while the highlighting is
// on, and a jump to the end of a large document would have them scan everything before it.
// A window's read starts as if in text, which is right unless it starts inside a comment or
// script longer than the window.
#include "core/html_tags.h"

#include "core/html_elements.h"
#include "core/html_names.h"
#include "core/text_buffer.h"

#include <algorithm>
#include <vector>

namespace tagwright {

namespace {

// How far back from the caret a tag's "<" is looked for before the window is read: a caret
// move elsewhere costs only this.
constexpr std::size_t kTagReach = 4096;

constexpr std::string_view kBrackets = "()[]{}";

bool isRawTextElement(std::string_view name)
{
    return sameHtmlName(name, "script") || sameHtmlName(name, "style");
}

// A tag as read: offsets into the document, its name a view of the window read.
struct ReadTag {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view name;
    bool endTag = false;
    bool selfClosing = false; // ends in "/>"
};

// The bytes of a window of the document and the offset they start at.
struct Window {
    std::string bytes;
    std::size_t base = 0;

    Window(const TextBuffer &buffer, std::size_t from, std::size_t to)
        : bytes(buffer.bytes(from, to - from))
        , base(from)
    {}
};

// The first "</name" at or after `from` (any case), or npos.
std::size_t findEndTag(std::string_view bytes, std::size_t from, std::string_view name)
{
    for (std::size_t at = bytes.find("</", from); at != std::string_view::npos;
         at = bytes.find("</", at + 1)) {
        if (sameHtmlName(bytes.substr(at + 2, name.size()), name))
            return at;
    }
    return std::string_view::npos;
}

// Reads the window's tags in order, calling onTag with each, and gives the place at its end.
// The text of each script or style goes to rawRuns, when given, the last one up to the end
// when its end tag is not there.
template<typename OnTag>
MarkupContext readTags(const Window &window, OnTag &&onTag,
                       std::vector<MarkupRange> *rawRuns = nullptr)
{
    const std::string_view b = window.bytes;
    const std::size_t n = b.size();
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t at = 0;
    while (true) {
        const std::size_t lt = b.find('<', at);
        if (lt == npos || lt + 1 == n)
            return {};
        std::size_t next = lt + 1;
        if (b[next] == '!' || b[next] == '?') {
            const bool comment = b.compare(next, 3, "!--") == 0;
            const std::size_t close = comment ? b.find("-->", lt + 2) : b.find('>', next);
            if (close == npos)
                return {MarkupPlace::Comment, {}, window.base + lt};
            at = close + (comment ? 3 : 1);
            continue;
        }
        const bool endTag = b[next] == '/';
        if (endTag && ++next == n)
            return {MarkupPlace::EndTag, {}, window.base + lt};
        if (!isAsciiLetter(b[next])) {
            at = next;
            continue;
        }
        std::size_t pos = next;
        while (pos < n && !isHtmlSpace(b[pos]) && b[pos] != '/' && b[pos] != '>')
            ++pos;
        const std::string_view name = b.substr(next, pos - next);
        const MarkupPlace inTag = endTag ? MarkupPlace::EndTag : MarkupPlace::StartTag;
        bool afterEquals = false;
        while (pos < n && b[pos] != '>') {
            const char c = b[pos];
            if ((c == '"' || c == '\'') && afterEquals) {
                const std::size_t close = b.find(c, pos + 1);
                if (close == npos)
                    return {MarkupPlace::AttributeValue, std::string(name), window.base + lt};
                pos = close + 1;
                afterEquals = false;
                continue;
            }
            if (c == '=')
                afterEquals = true;
            else if (!isHtmlSpace(c))
                afterEquals = false;
            ++pos;
        }
        if (pos == n)
            return {inTag, std::string(name), window.base + lt};
        onTag(ReadTag{window.base + lt, window.base + pos + 1, name, endTag, b[pos - 1] == '/'});
        at = pos + 1;
        if (endTag || !isRawTextElement(name))
            continue;
        const std::size_t close = findEndTag(b, at, name);
        if (rawRuns)
            rawRuns->push_back({window.base + at, window.base + std::min(close, n)});
        if (close == npos)
            return {MarkupPlace::RawText, std::string(name), window.base + lt};
        at = close;
    }
}

std::size_t windowStart(std::size_t offset)
{
    return offset > kTagWindow ? offset - kTagWindow : 0;
}

// The start tags left open at the window's end, innermost last: an end tag closes the
// innermost element of its name and those inside it, and one with no such element open
// closes nothing.
struct OpenElements {
    std::vector<std::string_view> names;

    void take(const ReadTag &tag)
    {
        if (!tag.endTag) {
            if (!tag.selfClosing && !isVoidElement(tag.name))
                names.push_back(tag.name);
            return;
        }
        const auto open = std::find_if(names.rbegin(), names.rend(), [&tag](std::string_view n) {
            return sameHtmlName(n, tag.name);
        });
        if (open != names.rend())
            names.erase(std::next(open).base(), names.end());
    }
};

// The case the name is written in: lower, upper, or neither (mixed, or no letters).
std::optional<bool> lowerCaseOf(std::string_view name)
{
    const bool anyUpper =
        std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool anyLower =
        std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (anyUpper == anyLower)
        return std::nullopt;
    return anyLower;
}

std::optional<MarkupRange> partnerTag(const std::vector<ReadTag> &tags, std::size_t index)
{
    const ReadTag &tag = tags[index];
    if (!tag.endTag && (tag.selfClosing || isVoidElement(tag.name)))
        return std::nullopt;
    int depth = 0;
    const auto visit = [&](const ReadTag &other) {
        if (!sameHtmlName(other.name, tag.name) || (other.selfClosing && !other.endTag))
            return false;
        if (other.endTag == tag.endTag) {
            ++depth;
            return false;
        }
        return depth-- == 0;
    };
    if (!tag.endTag) {
        for (std::size_t i = index + 1; i < tags.size(); ++i) {
            if (visit(tags[i]))
                return MarkupRange{tags[i].start, tags[i].end};
        }
    } else {
        for (std::size_t i = index; i-- > 0;) {
            if (visit(tags[i]))
                return MarkupRange{tags[i].start, tags[i].end};
        }
    }
    return std::nullopt;
}

// The partner of the bracket at `at` within a script's or style's text, counting only
// brackets of its own kind.
std::optional<MarkupRange> partnerBracket(const Window &window, const MarkupRange &run,
                                          std::size_t at)
{
    const std::string_view b = window.bytes;
    const std::size_t kind = kBrackets.find(b[at - window.base]);
    if (kind == std::string_view::npos)
        return std::nullopt;
    const bool opens = kind % 2 == 0;
    const char self = kBrackets[kind];
    const char partner = kBrackets[opens ? kind + 1 : kind - 1];
    int depth = 0;
    if (opens) {
        for (std::size_t i = at + 1; i < run.end; ++i) {
            const char c = b[i - window.base];
            if (c == self)
                ++depth;
            else if (c == partner && depth-- == 0)
                return MarkupRange{i, i + 1};
        }
    } else {
        for (std::size_t i = at; i-- > run.start;) {
            const char c = b[i - window.base];
            if (c == self)
                ++depth;
            else if (c == partner && depth-- == 0)
                return MarkupRange{i, i + 1};
        }
    }
    return std::nullopt;
}

bool isBracket(char c)
{
    return kBrackets.find(c) != std::string_view::npos;
}

} // namespace

bool mayBeInTag(const TextBuffer &buffer, std::size_t offset)
{
    const std::size_t from = offset > kTagReach ? offset - kTagReach : 0;
    const std::string before = buffer.bytes(from, offset - from);
    const std::size_t last = before.find_last_of("<>");
    return last != std::string::npos && before[last] == '<';
}

MarkupContext markupContextAt(const TextBuffer &buffer, std::size_t offset)
{
    const Window window(buffer, windowStart(offset), offset);
    return readTags(window, [](const ReadTag &) {});
}

std::optional<std::string> openElementBefore(const TextBuffer &buffer, std::size_t offset)
{
    const Window window(buffer, windowStart(offset), offset);
    OpenElements open;
    const MarkupContext context = readTags(window, [&open](const ReadTag &tag) { open.take(tag); });
    if (context.place == MarkupPlace::RawText)
        return context.element;
    if (context.place != MarkupPlace::Text || open.names.empty())
        return std::nullopt;
    return std::string(open.names.back());
}

bool tagsAreLowerCase(const TextBuffer &buffer, std::size_t offset)
{
    std::optional<bool> lowerCase;
    const auto last = [&lowerCase](const ReadTag &tag) {
        if (const std::optional<bool> found = lowerCaseOf(tag.name))
            lowerCase = found;
    };
    readTags(Window(buffer, windowStart(offset), offset), last);
    if (lowerCase)
        return *lowerCase;
    const auto first = [&lowerCase](const ReadTag &tag) {
        if (!lowerCase)
            lowerCase = lowerCaseOf(tag.name);
    };
    readTags(Window(buffer, 0, std::min(buffer.size(), kTagWindow)), first);
    return lowerCase.value_or(false);
}

std::optional<MarkupRange> partnerAt(const TextBuffer &buffer, std::size_t caret)
{
    const std::size_t size = buffer.size();
    caret = std::min(caret, size);
    // Most caret moves end here, having read a few bytes.
    const char atCaret = caret < size ? buffer.bytes(caret, 1).front() : '\0';
    const char beforeCaret = caret > 0 ? buffer.bytes(caret - 1, 1).front() : '\0';
    const bool inTag = atCaret == '<' || mayBeInTag(buffer, caret);
    const bool atBracket = isBracket(atCaret) || isBracket(beforeCaret);
    if (!inTag && !atBracket)
        return std::nullopt;

    const Window window(buffer, windowStart(caret), std::min(size, caret + kTagWindow));
    std::vector<ReadTag> tags;
    std::vector<MarkupRange> rawRuns;
    readTags(
        window, [&tags](const ReadTag &tag) { tags.push_back(tag); }, &rawRuns);
    const auto holding = std::find_if(tags.begin(), tags.end(), [caret](const ReadTag &tag) {
        return tag.start <= caret && caret < tag.end;
    });
    if (holding != tags.end())
        return partnerTag(tags, static_cast<std::size_t>(holding - tags.begin()));
    const auto run = std::find_if(rawRuns.begin(), rawRuns.end(), [caret](const MarkupRange &r) {
        return r.start <= caret && caret <= r.end;
    });
    if (run == rawRuns.end())
        return std::nullopt;
    const auto byteAt = [&window](std::size_t offset) {
        return window.bytes[offset - window.base];
    };
    if (caret < run->end && isBracket(byteAt(caret)))
        return partnerBracket(window, *run, caret);
    if (caret > run->start && isBracket(byteAt(caret - 1)))
        return partnerBracket(window, *run, caret - 1);
    return std::nullopt;
}

} // namespace tagwright
