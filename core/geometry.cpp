#include "core/geometry.h"

namespace tagwright {

TwipsPoint CenteredOrigin(TwipsSize screen, TwipsSize window)
{
    return {HalfTwips(screen.width) - HalfTwips(window.width),
            HalfTwips(screen.height) - HalfTwips(window.height)};
}

} // namespace tagwright
