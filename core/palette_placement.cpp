// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/palette_placement.h"

namespace tagwright {

TwipsPoint placePalette(Palette palette, TwipsSize screen, TwipsSize mainWindow,
                        const PaletteHeights &outerHeights)
{
    // Starts at the top edge of the centred main window: a screen 12000 high and a window 8000
    // high give 6000 - 4000 = 2000.
    int top = halfTwips(screen.height) - halfTwips(mainWindow.height);
    for (std::size_t above = 0; above < static_cast<std::size_t>(palette); ++above)
        top += outerHeights[above];
    return {halfTwips(screen.width) + halfTwips(mainWindow.width), top};
}

} // namespace tagwright
