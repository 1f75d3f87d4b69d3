// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// The elements the dialogs insert, built from their fields. Field texts go in exactly as
// typed: nothing is trimmed, checked or escaped, and a field counts as filled when it is not
// the empty string (a single space fills it).

struct LinkFields {
    std::string url = {};
    std::string anchor = {};
};
// "<A HREF="url#anchor">", with "#anchor" only when there is an anchor.
std::string linkStartTag(const LinkFields &fields);
inline constexpr std::string_view kLinkEndTag = "</A>";

struct ImageFields {
    std::string source = {};
    std::string lowSource = {};
    std::string alternateText = {};
    std::string width = {};
    std::string height = {};
    std::string hSpace = {};
    std::string vSpace = {};
    std::string border = {};
    std::string align = {};
};
// "<IMG " then each filled attribute with its leading space, SRC always last, so there are
// two spaces after IMG. ALT, LOWSRC, ALIGN and SRC are quoted; the numbers are bare.
std::string imageElement(const ImageFields &fields);

// "<EMBED SRC="fileName">".
std::string embedElement(std::string_view fileName);

struct RuleFields {
    std::string width = {};
    bool percent = false; // the width is a percentage; meaningless without a width
    std::string thickness = {};
    std::string align = {};
    bool noShade = false;
};
// "<HR WIDTH=w% SIZE=t ALIGN=a NOSHADE>" with only the parts that are given, all bare.
std::string ruleTag(const RuleFields &fields);

struct BodyFields {
    std::string bgColor = {};
    std::string text = {};
    std::string link = {};
    std::string vLink = {};
    std::string aLink = {};
    std::string background = {};
};
// "<BODY" then each filled attribute, quoted, then ">".
std::string bodyTag(const BodyFields &fields);

// A colour value 0x00BBGGRR (red in the lowest byte) as the six capital hexadecimal digits
// RRGGBB; anything above the lowest 24 bits is ignored.
std::string toHtmlColor(std::uint32_t color);

struct FormFields {
    std::string name = {};
    std::string value = {};
    std::string maxLength = {}; // written as SIZE
    std::string rows = {};
    std::string columns = {}; // COLS, or the option count of a list
};
// "<INPUT TYPE="type"" then each filled field as a quoted attribute, then ">".
std::string inputElement(std::string_view type, const FormFields &fields);

// The range a list's option count is read in.
inline constexpr int kMinimumListCount = -32768;
inline constexpr int kMaximumListCount = 32767;
// "<SELECT NAME="name">", the option lines, "</SELECT>", each line after the first starting
// with a line break. An empty `columns` gives no option line; otherwise it is read as a
// number rounded to the nearest whole one (halves to the even one) and gives
// max(1, count) option lines. nullopt when `columns` is filled but is not such a number in
// [kMinimumListCount, kMaximumListCount] after rounding.
std::optional<std::string> selectList(std::string_view name, std::string_view columns);

// An empty form block posting to `action`: the FORM start tag, a line break, "</FORM>".
std::string formTemplate(std::string_view action);

} // namespace tagwright
