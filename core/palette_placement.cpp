#include "core/palette_placement.h"

namespace tagwright {

TwipsPoint PlacePalette(Palette palette, TwipsSize screen, TwipsSize mainWindow,
                        const PaletteHeights &outerHeights)
{
    int top = HalfTwips(screen.height) - HalfTwips(mainWindow.height);
    for (std::size_t above = 0; above < static_cast<std::size_t>(palette); ++above)
        top += outerHeights[above];
    return {HalfTwips(screen.width) + HalfTwips(mainWindow.width), top};
}

} // namespace tagwright
