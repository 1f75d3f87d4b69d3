// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_clearance.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagwright {

namespace {

// A view of 30 rows of 16 pixels from y = 100, 600 pixels wide at x = 100.
constexpr int kRowHeight = 16;
constexpr int kRows = 30;

// Gives the rectangle of a match on a view row: row 10 has its top at 100 + 10 * 16 = 260. The
// default span, x 200 to 240, lies within the middle frame's 150 to 450.
ScreenRect rowOf(int row, int left = 200, int width = 40)
{
    return {left, 100 + row * kRowHeight, width, kRowHeight};
}

TEST(WindowClearance, TheMatchScrollsToTheNearestRowNoFrameCovers)
{
    struct Case {
        const char *what;
        std::vector<ScreenRect> frames;
        ScreenRect target;
        // The view row the target's top is on now; row below is the one it should end on, or
        // nullopt when no reachable row is clear.
        int at;
        std::optional<int> row;
        int before = 100; // the rows the text can scroll by each way
        int after = 100;
    };
    const ScreenRect middle{150, 200, 300, 200}; // rows 6 to 18 (y 196 to 404)
    // From row 16 the first clear row below the middle frame is 19, 3 away, and the last above is
    // 5, 11 away, so 19 wins. Moving the match down the view uses up before, so with before at 0
    // the answer turns to 5. With 2 rows each way neither is in reach. A match two rows tall needs
    // both rows free, hence nullopt when only row 29 is.
    const Case cases[] = {
        {"uncovered: stays", {middle}, rowOf(2), 2, 2},
        {"beside the frame: stays", {middle}, rowOf(10, 460), 10, 10},
        {"nearer its bottom: below", {middle}, rowOf(16), 16, 19},
        {"nearer its top: above", {middle}, rowOf(7), 7, 5},
        {"two rows tall: both clear", {middle}, {200, 100 + 17 * kRowHeight, 40, 32}, 17, 19},
        {"frames over all the view but its last row",
         {{0, 0, 800, 100 + 29 * kRowHeight}},
         rowOf(3),
         3,
         29},
        {"between two frames", {{0, 0, 800, 180}, {0, 196, 800, 600}}, rowOf(20), 20, 5},
        {"the view's whole height covered", {{0, 0, 800, 900}}, rowOf(10), 10, std::nullopt},
        {"two rows where only one is free",
         {{0, 0, 800, 100 + 29 * kRowHeight}},
         {200, 100 + 3 * kRowHeight, 40, 32},
         3,
         std::nullopt},
        {"nearer its bottom, at the text's start: above", {middle}, rowOf(16), 16, 5, 0},
        {"nearer its top, at the text's end: below", {middle}, rowOf(7), 7, 19, 100, 0},
        {"the text can scroll only so far", {middle}, rowOf(16), 16, std::nullopt, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The view's top is not passed on its own: it follows from the target, as c.target.top -
        // c.at * kRowHeight gives 100.
        EXPECT_EQ(rowClearOf(c.frames, c.target, c.at, {kRowHeight, kRows, c.before, c.after}),
                  c.row);
    }
}

TEST(WindowClearance, AFrameMovesTheLeastWayOffTheTargetAndStaysOnTheScreen)
{
    const ScreenRect screen{0, 0, 1200, 720};
    struct Case {
        const char *what;
        ScreenRect frame;
        ScreenRect target;
        std::optional<ScreenRect> placed;
    };
    // In the first case the frame spans x 390 to 690 and the match 350 to 410. Moving right to 410
    // takes 20 pixels, moving left to 50 takes 340, so right wins. Where the nearest side would
    // leave the screen another is used: below a match ending at 716, a frame 70 high would reach
    // 786, past 720, so it goes above at 630.
    const Case cases[] = {
        {"a short overlap at its left: right of the match",
         {390, 0, 300, 720},
         {350, 300, 60, 16},
         ScreenRect{410, 0, 300, 720}},
        {"a short overlap at its right: left of the match",
         {100, 0, 300, 720},
         {380, 300, 60, 16},
         ScreenRect{80, 0, 300, 720}},
        {"a low frame over a wide match: below it",
         {100, 290, 300, 100},
         {0, 300, 1200, 16},
         ScreenRect{100, 316, 300, 100}},
        {"no room below: above it",
         {100, 650, 300, 70},
         {0, 700, 1200, 16},
         ScreenRect{100, 630, 300, 70}},
        {"no room right: left, within the screen",
         {1000, 0, 200, 720},
         {1100, 300, 100, 16},
         ScreenRect{900, 0, 200, 720}},
        {"larger than the screen: nowhere", {0, 0, 1300, 100}, {10, 10, 10, 10}, std::nullopt},
        {"no place left beside or over a match as large as the screen",
         {100, 100, 300, 200},
         {0, 0, 1200, 720},
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ScreenRect> placed = frameAside(c.frame, c.target, screen);
        // Must stop the test on a mismatch, because the expected rectangle is dereferenced further
        // down.
        ASSERT_EQ(placed.has_value(), c.placed.has_value());
        if (!placed)
            continue;
        EXPECT_EQ(*placed, *c.placed);
        // Edges may touch: a frame placed at x 410 starts just where the match ends, and that must
        // not count as an overlap.
        EXPECT_FALSE(placed->intersects(c.target));
        EXPECT_GE(placed->left, screen.left);
        EXPECT_GE(placed->top, screen.top);
        EXPECT_LE(placed->right(), screen.right());
        EXPECT_LE(placed->bottom(), screen.bottom());
    }
}

} // namespace

} // namespace tagwright
