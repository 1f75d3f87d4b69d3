#pragma once

#include "core/geometry.h"

#include <QRect>
#include <QSize>

class QWidget;

// Twips to device-independent pixels and back: 1440 twips to the screen's logical inch, so
// 15 to a pixel at 96 dpi. The only place where twips become pixels.
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);
QRect ToPixels(const TwipsRect &rect);
QSize ToPixels(const TwipsSize &size);
TwipsSize ToTwips(const QSize &size);

// The primary screen's size in twips.
TwipsSize ScreenSizeInTwips();
// A window's outer size (with its frame, once the window system has given it one).
TwipsSize OuterSizeInTwips(const QWidget &window);

// Moves a top-level window so that its outer frame stands in the middle of the screen, and
// again by its real outer size when a window system that frames windows only on showing them
// frames it.
void CenterOnScreen(QWidget &window);
