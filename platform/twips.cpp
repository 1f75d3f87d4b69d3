#include "platform/twips.h"

#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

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
    // Before the window system has framed a window the inner size is the best guess.
    const QMargins frame = tagwright::FrameMargins(window);
    return ToTwips(window.size().grownBy(frame));
}

void CenterOnScreen(QWidget &window)
{
    // Returns the outer size it centred by.
    const auto centre = [&window] {
        const TwipsSize outer = OuterSizeInTwips(window);
        const TwipsPoint origin = CenteredOrigin(ScreenSizeInTwips(), outer);
        tagwright::MoveFrameTo(window, {TwipsToPixels(origin.left), TwipsToPixels(origin.top)});
        return outer;
    };
    TwipsSize centredBy = centre();
    // Some window systems tell a window's frame as soon as it is created, others only once
    // it is on screen. A frame told on creating it is taken into the centring at once; one
    // told on showing it, as soon as it is told.
    window.winId();
    if (OuterSizeInTwips(window) != centredBy)
        centredBy = centre();
    tagwright::WhenFramed(window, [&window, centre, centredBy] {
        if (OuterSizeInTwips(window) != centredBy)
            centre();
    });
}
