#include "platform/twips.h"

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
    // Before a window is first shown the window system has not told us its frame yet; the
    // inner size is the best guess then.
    const QSize outer = window.frameGeometry().size();
    return toTwips(outer.isValid() ? outer.expandedTo(window.size()) : window.size());
}

void CenterOnScreen(QWidget &window)
{
    const auto centre = [&window] {
        const TwipsPoint origin = centeredOrigin(screenSizeInTwips(), outerSizeInTwips(window));
        window.move(twipsToPixels(origin.left), twipsToPixels(origin.top));
    };
    centre();
    // Some window systems tell a window's frame as soon as it is created, others only once
    // it is on screen. Creating it after the move keeps the move placing the frame; a frame
    // told now is then taken into the centring.
    const TwipsSize before = outerSizeInTwips(window);
    window.winId();
    if (outerSizeInTwips(window) != before)
        centre();
}

} // namespace tagwright
