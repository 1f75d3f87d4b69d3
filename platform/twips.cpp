// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"

#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tagwright {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * logicalDpi() / kTwipsPerInch));
}

int pixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / logicalDpi()));
}

QRect toPixels(const TwipsRect &rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

QSize toPixels(const TwipsSize &size)
{
    return {twipsToPixels(size.width), twipsToPixels(size.height)};
}

TwipsSize toTwips(const QSize &size)
{
    return {pixelsToTwips(size.width()), pixelsToTwips(size.height())};
}

TwipsSize screenSizeInTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? toTwips(screen->geometry().size()) : TwipsSize{};
}

TwipsSize outerSizeInTwips(const QWidget &window)
{
    // Before the window system has framed a window the inner size is the best guess.
    const QMargins frame = frameMargins(window);
    return toTwips(window.size().grownBy(frame));
}

void centerOnScreen(QWidget &window)
{
    // Returns the outer size it centred by.
    const auto centre = [&window] {
        const TwipsSize outer = outerSizeInTwips(window);
        const TwipsPoint origin = centeredOrigin(screenSizeInTwips(), outer);
        moveFrameTo(window, {twipsToPixels(origin.left), twipsToPixels(origin.top)});
        return outer;
    };
    TwipsSize centredBy = centre();
    // Some window systems tell a window's frame as soon as it is created, others only once
    // it is on screen. A frame told on creating it is taken into the centring at once; one
    // told on showing it, as soon as it is told.
    window.winId();
    if (outerSizeInTwips(window) != centredBy)
        centredBy = centre();
    whenFramed(window, [&window, centre, centredBy] {
        if (outerSizeInTwips(window) != centredBy)
            centre();
    });
}

} // namespace tagwright
