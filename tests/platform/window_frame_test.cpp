// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/topmost.h"
#include "platform/window_frame.h"

#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace tagwright;

// How far a window has come when it is moved: the offscreen platform frames windows with 2
// pixels on each side and tells so once their native window exists.
enum class Stage { NotCreated, CreatedHidden, Shown };

class MoveFrameToTest : public ::testing::TestWithParam<Stage> {};

// Runs once for each Stage, since a move can come before the native window exists, before it is
// visible, or after it is already on screen, and all three must end at the same place.
TEST_P(MoveFrameToTest, PutsTheFramesCornerAtThePlace)
{
    QWidget window;
    window.resize(200, 100);
    // winId() makes the native window without showing it, so Shown also passes through here before
    // show().
    if (GetParam() != Stage::NotCreated)
        window.winId();
    if (GetParam() == Stage::Shown) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The place is for the frame's corner, not the content's: with 2 pixels a side the content
    // starts at 120 + 2, 80 + 2, and the frame measures 200 + 4 by 100 + 4.
    moveFrameTo(window, {120, 80});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Polls instead of comparing at once, because the frame may reach its place only after the
    // window is exposed.
    EXPECT_TRUE(
        QTest::qWaitFor([&window] { return window.frameGeometry().topLeft() == QPoint(120, 80); }));
    EXPECT_EQ(window.frameGeometry(), QRect(120, 80, 204, 104));
    EXPECT_EQ(window.geometry(), QRect(122, 82, 200, 100));
}

INSTANTIATE_TEST_SUITE_P(Stages, MoveFrameToTest,
                         ::testing::Values(Stage::NotCreated, Stage::CreatedHidden, Stage::Shown));

TEST(WhenFramed, RunsOnceForAFramedWindowAndNeverForAFramelessOne)
{
    QWidget framed;
    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    int framedRuns = 0;
    int framelessRuns = 0;
    whenFramed(framed, [&framedRuns] { ++framedRuns; });
    whenFramed(frameless, [&framelessRuns] { ++framelessRuns; });
    EXPECT_EQ(frameMargins(framed), QMargins()); // no native window yet
    for (QWidget *window : {&framed, &frameless}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    EXPECT_TRUE(QTest::qWaitFor([&framedRuns] { return framedRuns > 0; }));
    framed.move(10, 10);
    framed.resize(300, 200);
    // That something does not happen cannot be waited for, so the pause gives a second run, set
    // off by the move or resize, time to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(framedRuns, 1);
    EXPECT_EQ(frameMargins(framed), QMargins(2, 2, 2, 2));
    EXPECT_EQ(framelessRuns, 0);
}

TEST(KeepAboveTopmost, StaysOnTopAndBelongsToTheWholeProgram)
{
    QWidget main;
    main.winId();
    QDialog box(&main);
    keepAboveTopmost(box);
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    // The box is never shown here, so keepAboveTopmost() itself must leave it with a native
    // window; the assertion also guards the dereference that follows.
    ASSERT_NE(box.windowHandle(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(box.parentWidget(), &main); // still owned and placed by it
}

} // namespace
