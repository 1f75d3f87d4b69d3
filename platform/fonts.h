// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace tagwright {

// Maps the designed faces, which Linux does not have, to free faces of the same metrics,
// so that captions fit their buttons. Call once, after the application object exists.
void installFontSubstitutes();

// Loads the system's font configuration on a thread of its own; the first widget with text
// would otherwise wait for it. Call before the application object is made, so that the
// loading overlaps the connection to the display, and join before the first window.
[[nodiscard]] std::jthread preloadFontConfiguration();

} // namespace tagwright
