// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements.h"

#include "core/markup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tagwright {

namespace {

// Builds the HTML text for the insert dialogs by appending fields to a string. addQuoted() and
// addBare() leave out an attribute whose value is empty, and most of the builders rely on them for
// optional parts. selectList() is the one builder that can fail: it reads its option count through
// readCount(), which rounds with roundHalfToEven() and checks the range. The functions share no
// state, and field texts are copied in unchanged.
void addQuoted(std::string &element, std::string_view attribute, std::string_view value)
{
    if (value.empty())
        return;
    element.append(attribute).append(1, kQuote).append(value).append(1, kQuote);
}

void addBare(std::string &element, std::string_view attribute, std::string_view value)
{
    if (!value.empty())
        element.append(attribute).append(value);
}

// The nearest whole number, a half going to the even neighbour.
double roundHalfToEven(double value)
{
    const double below = std::floor(value);
    // floor() goes down for negative values too, so the rest lies from 0 up to 1 and one rule
    // serves both signs.
    const double rest = value - below;
    if (rest < 0.5)
        return below;
    if (rest > 0.5)
        return below + 1;
    // 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A number as a user types it into a count field: blanks around it, an optional sign,
// decimals and an exponent are accepted; anything else is not a number.
std::optional<int> readCount(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    // Only one sign is taken, and no blank may follow it: "+-3" and "- 3" are refused below, as is
    // a sign alone.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a sign of its own, and words such as "inf"; neither may follow ours.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping before the end means trailing text, as in "12px"; a number too large for a double
    // comes back as an error. "1e3" passes as 1000.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    const double rounded = roundHalfToEven(negative ? -value : value);
    // The range is tested after rounding, so 32767.4 is accepted but 32767.5 rounds to 32768 and
    // is refused. The test must also come before the cast, as converting a double that does not
    // fit an int is undefined.
    if (rounded < kMinimumListCount || rounded > kMaximumListCount)
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace

std::string linkStartTag(const LinkFields &fields)
{
    std::string tag = "<A HREF=";
    tag.append(1, kQuote).append(fields.url);
    // With an empty url and the anchor "top", the value is "#top", a link within the same page.
    if (!fields.anchor.empty())
        tag.append("#").append(fields.anchor);
    tag.append(1, kQuote).append(">");
    return tag;
}

std::string imageElement(const ImageFields &fields)
{
    std::string element = "<IMG ";
    addQuoted(element, " ALT=", fields.alternateText);
    addBare(element, " WIDTH=", fields.width);
    addBare(element, " HEIGHT=", fields.height);
    addBare(element, " HSPACE=", fields.hSpace);
    addBare(element, " VSPACE=", fields.vSpace);
    addBare(element, " BORDER=", fields.border);
    addQuoted(element, " LOWSRC=", fields.lowSource);
    addQuoted(element, " ALIGN=", fields.align);
    // The source is written even when it is empty.
    element.append(" SRC=").append(1, kQuote).append(fields.source).append(1, kQuote);
    element.append(">");
    return element;
}

std::string embedElement(std::string_view fileName)
{
    std::string element = "<EMBED SRC=";
    element.append(1, kQuote).append(fileName).append(1, kQuote).append(">");
    return element;
}

std::string ruleTag(const RuleFields &fields)
{
    std::string tag = "<HR";
    // The percent sign is added only inside this branch, so it cannot appear without a number
    // before it. Width "50" with percent and thickness "2" gives WIDTH=50% SIZE=2.
    if (!fields.width.empty()) {
        tag.append(" WIDTH=").append(fields.width);
        if (fields.percent)
            tag.append("%");
    }
    addBare(tag, " SIZE=", fields.thickness);
    addBare(tag, " ALIGN=", fields.align);
    if (fields.noShade)
        tag.append(" NOSHADE");
    tag.append(">");
    return tag;
}

std::string bodyTag(const BodyFields &fields)
{
    std::string tag = "<BODY";
    addQuoted(tag, " BGCOLOR=", fields.bgColor);
    addQuoted(tag, " TEXT=", fields.text);
    addQuoted(tag, " LINK=", fields.link);
    addQuoted(tag, " VLINK=", fields.vLink);
    addQuoted(tag, " ALINK=", fields.aLink);
    addQuoted(tag, " BACKGROUND=", fields.background);
    tag.append(">");
    return tag;
}

std::string toHtmlColor(std::uint32_t color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string html;
    // Red, green and blue sit in the value's lowest, middle and highest byte.
    for (int shift : {0, 8, 16}) {
        // Taking the lowest byte first puts red in front: 0x00336699 yields 99, then 66, then 33,
        // so the text is "996633".
        const unsigned byte = (color >> shift) & 0xFFu;
        html.append(1, kDigits[byte >> 4]).append(1, kDigits[byte & 0xFu]);
    }
    return html;
}

std::string inputElement(std::string_view type, const FormFields &fields)
{
    std::string element = "<INPUT TYPE=";
    // TYPE is written even when empty, unlike the fields after it.
    element.append(1, kQuote).append(type).append(1, kQuote);
    addQuoted(element, " NAME=", fields.name);
    addQuoted(element, " VALUE=", fields.value);
    addQuoted(element, " SIZE=", fields.maxLength);
    addQuoted(element, " ROWS=", fields.rows);
    addQuoted(element, " COLS=", fields.columns);
    element.append(">");
    return element;
}

std::optional<std::string> selectList(std::string_view name, std::string_view columns)
{
    int options = 0;
    // An empty field and a zero differ: the first gives no option lines, while "0" or "-5" is
    // raised to one. A field holding only blanks is not empty, so it is read as a number and
    // refused.
    if (!columns.empty()) {
        const std::optional<int> count = readCount(columns);
        if (!count)
            return std::nullopt;
        options = std::max(1, *count);
    }
    std::string list = "<SELECT NAME=";
    list.append(1, kQuote).append(name).append(1, kQuote).append(">");
    // Each line brings its break in front, so the list does not end with one. Columns "2.5" rounds
    // to 2 and gives two option lines.
    for (int option = 0; option < options; ++option)
        list.append(kLineBreak).append("<OPTION>");
    list.append(kLineBreak).append("</SELECT>");
    return list;
}

std::string formTemplate(std::string_view action)
{
    std::string block = "<FORM METHOD=POST ACTION=";
    block.append(1, kQuote).append(action).append(1, kQuote).append(">");
    // The end tag follows on the next line, with no break after it.
    block.append(kLineBreak).append("</FORM>");
    return block;
}

} // namespace tagwright
