// SPDX-License-Identifier: GPL-3.0-or-later
// Random fields through the element builders of the dialogs: every result has its builder's
// shape, read from its start: the tag, then each filled field verbatim with its attribute,
// in the builder's order, then the end. A list's option count is checked against a reading
// of the Columns text written here from the C library's own number parser.
//
// An input is one byte choosing the builder (and, above the builders' count, its flags),
// then the fields, each ended by byte 0x1F; missing fields are empty.

#include "core/elements.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tagwright {

namespace {

enum Builder : unsigned char {
    LinkBuilder,
    ImageBuilder,
    EmbedBuilder,
    RuleBuilder,
    BodyBuilder,
    ColorBuilder,
    InputBuilder,
    SelectBuilder,
    FormBuilder,
    BuilderCount
};

// Walks a built element from its start; every step must match.
class Shape {
public:
    explicit Shape(std::string element)
        : m_element(std::move(element))
        , m_rest(m_element)
    {}
    Shape(const Shape &) = delete;
    Shape &operator=(const Shape &) = delete;

    void is(std::string_view piece) { FUZZ_CHECK(maybe(piece)); }
    // Takes the piece when it comes next.
    bool maybe(std::string_view piece)
    {
        if (!m_rest.starts_with(piece))
            return false;
        m_rest.remove_prefix(piece.size());
        return true;
    }
    // attribute + value, only when the value is filled.
    void bare(std::string_view attribute, std::string_view value)
    {
        if (value.empty())
            return;
        is(attribute);
        is(value);
    }
    // attribute + quoted value, only when the value is filled.
    void quoted(std::string_view attribute, std::string_view value)
    {
        if (value.empty())
            return;
        is(attribute);
        is("\"");
        is(value);
        is("\"");
    }
    void ends(std::string_view last)
    {
        is(last);
        FUZZ_CHECK(m_rest.empty());
    }

private:
    const std::string m_element;
    std::string_view m_rest;
};

// What the list builder must make of a Columns text: the option count, refused (nullopt)
// or, for a number the parser finds out of its range, anything but a crash (`unsure`).
std::optional<int> expectedOptions(std::string_view columns, bool &unsure)
{
    unsure = false;
    if (columns.empty())
        return 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!columns.empty() && blank(columns.front()))
        columns.remove_prefix(1);
    while (!columns.empty() && blank(columns.back()))
        columns.remove_suffix(1);
    bool negative = false;
    if (!columns.empty() && (columns.front() == '+' || columns.front() == '-')) {
        negative = columns.front() == '-';
        columns.remove_prefix(1);
    }
    // Plain decimals only: no second sign, hexadecimal, infinity or not-a-number, all of
    // which strtod would take.
    if (columns.empty() ||
        !((columns.front() >= '0' && columns.front() <= '9') || columns.front() == '.'))
        return std::nullopt;
    if (columns.find_first_of("xXiInNpP") != std::string_view::npos ||
        columns.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string text(columns);
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    if (errno == ERANGE) {
        unsure = true;
        return std::nullopt;
    }
    // The default rounding takes a half to the even neighbour.
    const double rounded = std::nearbyint(negative ? -value : value);
    if (rounded < kMinimumListCount || rounded > kMaximumListCount)
        return std::nullopt;
    return std::max(1, static_cast<int>(rounded));
}

void checkSelectList(const std::string &name, const std::string &columns)
{
    const std::optional<std::string> list = selectList(name, columns);
    bool unsure = false;
    const std::optional<int> expected = expectedOptions(columns, unsure);
    if (!unsure)
        FUZZ_CHECK(list.has_value() == expected.has_value());
    if (!list)
        return;
    Shape shape(*list);
    shape.is("<SELECT NAME=\"");
    shape.is(name);
    shape.is("\">");
    // Counted, not taken from the model, for the inputs where the model is unsure.
    std::size_t options = 0;
    while (shape.maybe("\r\n<OPTION>"))
        ++options;
    shape.ends("\r\n</SELECT>");
    FUZZ_CHECK(options <= static_cast<std::size_t>(kMaximumListCount));
    FUZZ_CHECK(columns.empty() ? options == 0 : options >= 1);
    if (expected)
        FUZZ_CHECK(options == static_cast<std::size_t>(*expected));
}

void checkColor(const std::string &bytes)
{
    std::uint32_t color = 0;
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        color |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    const std::string html = toHtmlColor(color);
    FUZZ_CHECK(html.size() == 6);
    for (const char c : html)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    // Red, green, blue from the value's lowest, middle and highest byte.
    const unsigned long read = std::strtoul(html.c_str(), nullptr, 16);
    FUZZ_CHECK(read == (((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF)));
}

} // namespace

} // namespace tagwright

using namespace tagwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Builder builder = static_cast<Builder>(data[0] % BuilderCount);
    const unsigned flags = data[0] / BuilderCount;
    std::vector<std::string> fields(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0x1F)
            fields.emplace_back();
        else
            fields.back().push_back(static_cast<char>(data[i]));
    }
    fields.resize(std::max<std::size_t>(fields.size(), 9));
    const auto &f = fields;

    switch (builder) {
    case LinkBuilder: {
        Shape shape(linkStartTag({f[0], f[1]}));
        shape.is("<A HREF=\"");
        shape.is(f[0]);
        shape.bare("#", f[1]);
        shape.ends("\">");
        break;
    }
    case ImageBuilder: {
        const ImageFields image{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
        Shape shape(imageElement(image));
        shape.is("<IMG ");
        shape.quoted(" ALT=", image.alternateText);
        shape.bare(" WIDTH=", image.width);
        shape.bare(" HEIGHT=", image.height);
        shape.bare(" HSPACE=", image.hSpace);
        shape.bare(" VSPACE=", image.vSpace);
        shape.bare(" BORDER=", image.border);
        shape.quoted(" LOWSRC=", image.lowSource);
        shape.quoted(" ALIGN=", image.align);
        shape.is(" SRC=\"");
        shape.is(image.source);
        shape.ends("\">");
        break;
    }
    case EmbedBuilder: {
        Shape shape(embedElement(f[0]));
        shape.is("<EMBED SRC=\"");
        shape.is(f[0]);
        shape.ends("\">");
        break;
    }
    case RuleBuilder: {
        const RuleFields rule{f[0], (flags & 1) != 0, f[1], f[2], (flags & 2) != 0};
        Shape shape(ruleTag(rule));
        shape.is("<HR");
        if (!rule.width.empty()) {
            shape.bare(" WIDTH=", rule.width);
            if (rule.percent)
                shape.is("%");
        }
        shape.bare(" SIZE=", rule.thickness);
        shape.bare(" ALIGN=", rule.align);
        if (rule.noShade)
            shape.is(" NOSHADE");
        shape.ends(">");
        break;
    }
    case BodyBuilder: {
        const BodyFields body{f[0], f[1], f[2], f[3], f[4], f[5]};
        Shape shape(bodyTag(body));
        shape.is("<BODY");
        shape.quoted(" BGCOLOR=", body.bgColor);
        shape.quoted(" TEXT=", body.text);
        shape.quoted(" LINK=", body.link);
        shape.quoted(" VLINK=", body.vLink);
        shape.quoted(" ALINK=", body.aLink);
        shape.quoted(" BACKGROUND=", body.background);
        shape.ends(">");
        break;
    }
    case ColorBuilder:
        checkColor(f[0]);
        break;
    case InputBuilder: {
        const FormFields form{f[1], f[2], f[3], f[4], f[5]};
        Shape shape(inputElement(f[0], form));
        shape.is("<INPUT TYPE=\"");
        shape.is(f[0]);
        shape.is("\"");
        shape.quoted(" NAME=", form.name);
        shape.quoted(" VALUE=", form.value);
        shape.quoted(" SIZE=", form.maxLength);
        shape.quoted(" ROWS=", form.rows);
        shape.quoted(" COLS=", form.columns);
        shape.ends(">");
        break;
    }
    case SelectBuilder:
        checkSelectList(f[0], f[1]);
        break;
    case FormBuilder: {
        Shape shape(formTemplate(f[0]));
        shape.is("<FORM METHOD=POST ACTION=\"");
        shape.is(f[0]);
        shape.ends("\">\r\n</FORM>");
        break;
    }
    case BuilderCount:
        break;
    }
    return 0;
}
