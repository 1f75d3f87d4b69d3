// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tagwright {

// A font: its face, its size in points and its styles. The windows' designs name their
// faces with literals (FontDesign, usable in compile-time tables); the font chooser and the
// editing area report any face (FontSetting).
template<typename Name>
struct BasicFont {
    Name name;
    float size = 0; // points; 0 when it has none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    friend bool operator==(const BasicFont &, const BasicFont &) = default;
};

using FontSetting = BasicFont<std::string>;
using FontDesign = BasicFont<std::string_view>;

} // namespace tagwright
