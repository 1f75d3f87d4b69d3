#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tagwright {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double LogicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int TwipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * LogicalDpi() / kTwipsPerInch));
}

int PixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / LogicalDpi()));
}

QRect ToPixels(const TwipsRect &rect)
{
    return {TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
            TwipsToPixels(rect.height)};
}

QSize ToPixels(const TwipsSize &size)
{
    return {TwipsToPixels(size.width), TwipsToPixels(size.height)};
}

TwipsSize ToTwips(const QSize &size)
{
    return {PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

TwipsSize ScreenSizeInTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? ToTwips(screen->geometry().size()) : TwipsSize{};
}

TwipsSize OuterSizeInTwips(const QWidget &window)
{
    // Before a window is first shown the window system has not told us its frame yet; the
    // inner size is the best guess then.
    const QSize outer = window.frameGeometry().size();
    return ToTwips(outer.isValid() ? outer.expandedTo(window.size()) : window.size());
}

void CenterOnScreen(QWidget &window)
{
    const auto centre = [&window] {
        const TwipsPoint origin = CenteredOrigin(ScreenSizeInTwips(), OuterSizeInTwips(window));
        window.move(TwipsToPixels(origin.left), TwipsToPixels(origin.top));
    };
    centre();
    // Some window systems tell a window's frame as soon as it is created, others only once
    // it is on screen. Creating it after the move keeps the move placing the frame; a frame
    // told now is then taken into the centring.
    const TwipsSize before = OuterSizeInTwips(window);
    window.winId();
    if (OuterSizeInTwips(window) != before)
        centre();
}

} // namespace tagwright
