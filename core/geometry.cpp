// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geometry.h"

namespace tagwright {

// Halves each size before subtracting: screen 100 and window 51 give 50 - 25 = 25.
TwipsPoint centeredOrigin(TwipsSize screen, TwipsSize window)
{
    return {halfTwips(screen.width) - halfTwips(window.width),
            halfTwips(screen.height) - halfTwips(window.height)};
}

} // namespace tagwright
