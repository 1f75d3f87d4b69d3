// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <array>
#include <cstddef>

namespace tagwright {

// The three palettes, in their order from the top down the main window's right edge.
enum class Palette {
    Headings, // frmHeadings, titled "Formating"
    Link,     // frmLink, titled "Links"
    Format,   // frmFormat, titled "Lists"
};
inline constexpr std::size_t kPaletteCount = 3;

// Outer heights in twips, indexed by Palette.
using PaletteHeights = std::array<int, kPaletteCount>;

// Where a palette's outer frame goes: against the right edge of a main window of outer size
// mainWindow as centring on the screen placed it (one twip left of it for an odd width), below
// the palettes above it. Only the sizes count, never where the main window stands now.
TwipsPoint placePalette(Palette palette, TwipsSize screen, TwipsSize mainWindow,
                        const PaletteHeights &outerHeights);

} // namespace tagwright
