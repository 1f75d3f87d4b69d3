// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_scanner.h"

#include <array>
#include <cstdint>

namespace tagwright {

// A colour of the sRGB screen.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb &) const = default;
};

// The WCAG contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(Rgb first, Rgb second);

// The least contrast every part's colour keeps against the background: that of body text.
inline constexpr double kLeastHighlightContrast = 4.5;

// A colour for each part of HTML (indexed by HtmlPart; Text keeps the text colour), each a
// hue of its own drawn towards the text colour, comments between the text and the background,
// and each taken towards black or white until it keeps kLeastHighlightContrast against the
// background, light or dark.
std::array<Rgb, kHtmlPartCount> highlightColours(Rgb text, Rgb background);

} // namespace tagwright
