// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace tagwright {

// Twips to device-independent pixels and back: 1440 twips to the screen's logical inch, so
// 15 to a pixel at 96 dpi. The only place where twips become pixels.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect toPixels(const TwipsRect &rect);
QSize toPixels(const TwipsSize &size);
TwipsSize toTwips(const QSize &size);

// The primary screen's size in twips.
TwipsSize screenSizeInTwips();
// A window's outer size (with its frame, once the window system has given it one).
TwipsSize outerSizeInTwips(const QWidget &window);

// Moves a top-level window so that its outer frame stands in the middle of the screen, and
// again by its real outer size when a window system that frames windows only on showing them
// frames it.
void centerOnScreen(QWidget &window);

} // namespace tagwright
