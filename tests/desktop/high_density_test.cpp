// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_registry.h"
#include "dialogs/link_dialog.h"
#include "mainwindow/main_window.h"
#include "palettes/palette_window.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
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

double densityScale()
{
    return qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0;
}

int devicePixels(int twips)
{
    return static_cast<int>(std::lround(twips / 15.0 * densityScale()));
}

QRect expectedRect(int left, int top, int width, int height)
{
    return {devicePixels(left), devicePixels(top), devicePixels(width), devicePixels(height)};
}

// A widget's place within `client` and its size, in device pixels.
QRect deviceRect(const QWidget &widget, const QWidget &client)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QPoint place = widget.mapTo(&client, QPoint(0, 0));
    return {static_cast<int>(std::lround(place.x() * ratio)),
            static_cast<int>(std::lround(place.y() * ratio)),
            static_cast<int>(std::lround(widget.width() * ratio)),
            static_cast<int>(std::lround(widget.height() * ratio))};
}

// The named child's place within `window` and its size, in device pixels.
QRect deviceRectOf(const QWidget &window, const char *name)
{
    const auto *widget = window.findChild<QWidget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget ? deviceRect(*widget, window) : QRect();
}

TEST(HighDensityTest, MainWindowScalesWithTheScreen)
{
    ASSERT_GT(densityScale(), 0) << "run with QT_FONT_DPI set";
    MemoryClipboard clipboard;
    CommandRegistry commands;
    MainWindow window(clipboard, commands);
    window.load({});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The density must have reached the screen, whichever way Qt hands it on.
    const QScreen &screen = *window.screen();
    EXPECT_DOUBLE_EQ(screen.logicalDotsPerInch() * screen.devicePixelRatio() / 96.0,
                     densityScale());

    const QWidget &client = *window.centralWidget();
    EXPECT_EQ(deviceRect(client, client), expectedRect(0, 0, 9090, 7020));
    const auto rectOf = [&client](const char *name) { return deviceRectOf(client, name); };
    EXPECT_EQ(rectOf("txtinput"), expectedRect(450, 420, 9090 - 450, 7020 - 420));
    EXPECT_EQ(rectOf("sscmdH3"), expectedRect(0, 435 + 840, 405, 405));
    EXPECT_EQ(rectOf("imgOpen"), expectedRect(420, 30, 360, 330));

    // The toolbar faces are drawn for the screen's pixels, not scaled up from small ones.
    const QPixmap face = window.findChild<QLabel *>(QStringLiteral("imgOpen"))->pixmap();
    EXPECT_EQ(face.size(), QSize(devicePixels(360), devicePixels(330)));
}

TEST(HighDensityTest, APaletteAndADialogScaleWithTheScreen)
{
    PaletteWindow palette(designOf(Palette::Headings), {}, nullptr);
    TextView box;
    TextViewArea area(box);
    MemoryClipboard clipboard;
    ScriptedChooser chooser;
    LinkDialog dialog({area, clipboard}, chooser);
    for (QWidget *window : {static_cast<QWidget *>(&palette), static_cast<QWidget *>(&dialog)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    EXPECT_EQ(deviceRect(palette, palette), expectedRect(0, 0, 3120, 765));
    EXPECT_EQ(deviceRectOf(palette, "cmdBold"), expectedRect(30, 30, 375, 345));
    EXPECT_EQ(deviceRectOf(palette, "SScmdFontSize"), expectedRect(840, 420, 975, 345));

    EXPECT_EQ(deviceRect(dialog, dialog), expectedRect(0, 0, 6810, 1395));
    EXPECT_EQ(deviceRectOf(dialog, "txtURL"), expectedRect(210, 270, 5385, 345));
    EXPECT_EQ(deviceRectOf(dialog, "picOpen"), expectedRect(5640, 270, 375, 345));
    EXPECT_EQ(deviceRectOf(dialog, "cmdCancel"), expectedRect(4380, 870, 1245, 345));
}

} // namespace

} // namespace tagwright
