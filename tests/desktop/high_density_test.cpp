#include "core/command_registry.h"
#include "dialogs/frm_links.h"
#include "mainwindow/frm_test.h"
#include "palettes/palette_window.h"
#include "platform/text_box.h"
#include "platform/text_box_area.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/scripted_chooser.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tagwright {

// ctest runs these with QT_FONT_DPI at 96 and at 192. In device pixels every place and size
// is its twips / 15 at 96 dpi, and exactly twice that at 192 dpi.
namespace {

double DensityScale()
{
    return qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0;
}

int DevicePixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0 * DensityScale()));
}

QRect ExpectedRect(int left, int top, int width, int height)
{
    return {DevicePixels(left), DevicePixels(top), DevicePixels(width), DevicePixels(height)};
}

// A widget's place within `client` and its size, in device pixels.
QRect DeviceRect(const QWidget &widget, const QWidget &client)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint place = widget.mapTo(&client, QPoint(0, 0));
    return {static_cast<int>(std::lround(place.x() * ratio)),
            static_cast<int>(std::lround(place.y() * ratio)),
            static_cast<int>(std::lround(widget.width() * ratio)),
            static_cast<int>(std::lround(widget.height() * ratio))};
}

// The named child's place within `window` and its size, in device pixels.
QRect DeviceRectOf(const QWidget &window, const char *name)
{
    const auto *widget = window.findChild<QWidget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget ? DeviceRect(*widget, window) : QRect();
}

TEST(HighDensityTest, MainWindowScalesWithTheScreen)
{
    ASSERT_GT(DensityScale(), 0) << "run with QT_FONT_DPI set";
    MemoryClipboard clipboard;
    CommandRegistry commands;
    FrmTest window(clipboard, commands);
    window.Load({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The density must have reached the screen, whichever way Qt hands it on.
    const QScreen &screen = *window.screen();
    EXPECT_DOUBLE_EQ(screen.logicalDotsPerInch() * screen.devicePixelRatio() / 96.0,
                     DensityScale());

    const QWidget &client = *window.centralWidget();
    EXPECT_EQ(DeviceRect(client, client), ExpectedRect(0, 0, 9090, 7020));
    const auto rectOf = [&client](const char *name) { return DeviceRectOf(client, name); };
    EXPECT_EQ(rectOf("txtinput"), ExpectedRect(450, 420, 9090 - 450, 7020 - 420));
    EXPECT_EQ(rectOf("sscmdH3"), ExpectedRect(0, 435 + 840, 405, 405));
    EXPECT_EQ(rectOf("imgOpen"), ExpectedRect(420, 30, 360, 330));

    // The toolbar faces are drawn for the screen's pixels, not scaled up from small ones.
    const QPixmap face = window.findChild<QLabel *>(QStringLiteral("imgOpen"))->pixmap();
    EXPECT_EQ(face.size(), QSize(DevicePixels(360), DevicePixels(330)));
}

TEST(HighDensityTest, APaletteAndADialogScaleWithTheScreen)
{
    PaletteWindow palette(DesignOf(Palette::Headings), {}, nullptr);
    TextBox box;
    TextBoxArea area(box);
    MemoryClipboard clipboard;
    ScriptedChooser chooser;
    FrmLinks dialog({area, clipboard}, chooser);
    for (QWidget *window : {static_cast<QWidget *>(&palette), static_cast<QWidget *>(&dialog)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    EXPECT_EQ(DeviceRect(palette, palette), ExpectedRect(0, 0, 3120, 765));
    EXPECT_EQ(DeviceRectOf(palette, "cmdBold"), ExpectedRect(30, 30, 375, 345));
    EXPECT_EQ(DeviceRectOf(palette, "SScmdFontSize"), ExpectedRect(840, 420, 975, 345));

    EXPECT_EQ(DeviceRect(dialog, dialog), ExpectedRect(0, 0, 6810, 1395));
    EXPECT_EQ(DeviceRectOf(dialog, "txtURL"), ExpectedRect(210, 270, 5385, 345));
    EXPECT_EQ(DeviceRectOf(dialog, "picOpen"), ExpectedRect(5640, 270, 375, 345));
    EXPECT_EQ(DeviceRectOf(dialog, "cmdCancel"), ExpectedRect(4380, 870, 1245, 345));
}

} // namespace

} // namespace tagwright
