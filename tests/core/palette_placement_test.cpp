// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/palette_placement.h"

#include <gtest/gtest.h>

namespace tagwright {

namespace {

struct PlacementCase {
    const char *name;
    TwipsSize screen;
    TwipsSize mainWindow;
    PaletteHeights heights; // Headings, Link, Format
    int left;
    int headingsTop;
    int linkTop;
    int formatTop;
};

const PlacementCase kCases[] = {
    {"EvenSizes", {12000, 9000}, {9090, 7800}, {765, 345, 1155}, 10545, 600, 1365, 1710},
    // The halving drops the odd twip, so the palettes stand one twip inside the right edge
    // (6000 - 4545 + 9091 = 10546).
    {"OddMainWidth", {12000, 9000}, {9091, 7801}, {765, 345, 1155}, 10545, 600, 1365, 1710},
    {"OddScreen", {12001, 9001}, {9090, 7800}, {765, 345, 1155}, 10545, 600, 1365, 1710},
    {"FramedHeights", {19200, 14400}, {9360, 7770}, {1095, 675, 1485}, 14280, 3315, 4410, 5085},
    // A main window taller than the screen is centred above its top edge.
    {"MainTallerThanScreen",
     {12000, 9000},
     {15000, 10000},
     {765, 345, 1155},
     13500,
     -500,
     265,
     610},
};

class PlacePaletteTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacePaletteTest, StacksThePalettesDownTheCentredRightEdge)
{
    const PlacementCase &c = GetParam();
    EXPECT_EQ(placePalette(Palette::Headings, c.screen, c.mainWindow, c.heights),
              (TwipsPoint{c.left, c.headingsTop}));
    EXPECT_EQ(placePalette(Palette::Link, c.screen, c.mainWindow, c.heights),
              (TwipsPoint{c.left, c.linkTop}));
    EXPECT_EQ(placePalette(Palette::Format, c.screen, c.mainWindow, c.heights),
              (TwipsPoint{c.left, c.formatTop}));

    // The same rule seen from the centred main window: its top, and its right edge.
    const TwipsPoint centred = centeredOrigin(c.screen, c.mainWindow);
    EXPECT_EQ(c.headingsTop, centred.top);
    EXPECT_EQ(c.left, centred.left + c.mainWindow.width - c.mainWindow.width % 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacePaletteTest, ::testing::ValuesIn(kCases),
                         [](const auto &test) { return std::string(test.param.name); });

TEST(PlacePalette, TheLowestPaletteHeightMovesNothing)
{
    const TwipsSize screen{12000, 9000};
    const TwipsSize main{9090, 7800};
    for (const Palette palette : {Palette::Headings, Palette::Link, Palette::Format}) {
        EXPECT_EQ(placePalette(palette, screen, main, {765, 345, 1155}),
                  placePalette(palette, screen, main, {765, 345, 99999}));
    }
}

} // namespace

} // namespace tagwright
