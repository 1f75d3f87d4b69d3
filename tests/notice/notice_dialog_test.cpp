// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clipboard.h"
#include "notice/notice_dialog.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "tests/support/scripted_prompts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

// Covers the notice shown at start-up: first the banner text on its own, then a real dialog on the
// screen. The helper cuts text at each CR LF, so "a\r\nb" becomes two lines and text without a
// break becomes one; a failed comparison then names the line that differs. The dialog tests share
// a fixture that shows the notice and waits for it to become active, then look its widgets up by
// object name. They check how it looks and where it stands, then close it in three ways, reopening
// it each time.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.emplace_back(text.substr(start, end - start));
    lines.emplace_back(text.substr(start));
    return lines;
}

TEST(BannerText, HoldsTheTenLinesJoinedByCrLf)
{
    EXPECT_EQ(lines(kBannerText), (std::vector<std::string>{
                                      "",
                                      "",
                                      "Tagwright Beta v1.3",
                                      "",
                                      "Updates available at:",
                                      "",
                                      "https://tagwright.example.org",
                                      "",
                                      "",
                                      "Free software, see the licence that came with it.",
                                  }));
}

class NoticeDialogTest : public ::testing::Test {
protected:
    // Keyboard focus and key presses need an active window, so the wait comes before a test's
    // first check. It uses EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    NoticeDialogTest()
    {
        notice.show();
        notice.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&notice));
    }
    template<typename T>
    T &child(const char *name)
    {
        // The search matches class as well as object name, so a widget of the right name but
        // another class counts as missing.
        T *widget = notice.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    NoticeDialog notice;
};

TEST_F(NoticeDialogTest, IsAWhiteNoticeWithoutTitleBarCentredOnTheScreen)
{
    EXPECT_EQ(notice.objectName(), "frmAd");
    EXPECT_TRUE(notice.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(notice.windowTitle().isEmpty());
    EXPECT_TRUE(notice.isModal());
    EXPECT_EQ(notice.palette().color(QPalette::Window), Qt::white);
    // At 15 twips to a pixel this is 396 x 322, and 398 x 324 with the border.
    const QSize client = toPixels(TwipsSize{5940, 4830});
    EXPECT_EQ(notice.size(), client + QSize(2, 2)); // within a one-pixel border
    // Without a frame the notice's own size is also its outer size, so it can be centred from
    // size() alone.
    const TwipsPoint centred = centeredOrigin(screenSizeInTwips(), toTwips(notice.size()));
    EXPECT_EQ(notice.pos(), QPoint(twipsToPixels(centred.left), twipsToPixels(centred.top)));

    auto &banner = child<QPlainTextEdit>("txtAd");
    EXPECT_EQ(plainBoxText(banner), std::string(kBannerText));
    EXPECT_FALSE(banner.isEnabled());
    EXPECT_EQ(banner.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(banner.document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    // The banner is disabled, so the Disabled colour group is what Qt paints it with.
    EXPECT_EQ(banner.palette().color(QPalette::Disabled, QPalette::Text), QColor(0x40, 0, 0x40));
    EXPECT_EQ(banner.palette().color(QPalette::Disabled, QPalette::Base), Qt::white);
    EXPECT_DOUBLE_EQ(banner.font().pointSizeF(), 13.5);
    EXPECT_EQ(banner.geometry(), toPixels(TwipsRect{0, 0, 5955, 4095}));

    auto &ok = child<QPushButton>("ssOK");
    EXPECT_EQ(ok.text(), "&OK");
    EXPECT_TRUE(ok.font().bold());
    EXPECT_DOUBLE_EQ(ok.font().pointSizeF(), 9.75);
    EXPECT_TRUE(ok.hasFocus());
}

TEST_F(NoticeDialogTest, OkClosesItByClickEnterAndAltO)
{
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"click", [this] { QTest::mouseClick(&child<QPushButton>("ssOK"), Qt::LeftButton); }},
        {"Enter", [this] { QTest::keyClick(&notice, Qt::Key_Return); }},
        {"Alt+O", [this] { QTest::keyClick(&notice, Qt::Key_O, Qt::AltModifier); }},
    };
    for (const auto &[name, press] : ways) {
        SCOPED_TRACE(name);
        // The way before has closed the notice, so each one starts by showing it again.
        notice.show();
        notice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&notice));
        press();
        // An access key clicks the button a moment later, as a pressed button shows itself.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !notice.isVisible(); }));
        EXPECT_EQ(notice.result(), QDialog::Accepted);
        // Showing a dialog again does not clear its last result, so without this an Accepted from
        // one way could pass for the next.
        notice.setResult(QDialog::Rejected);
    }
}

} // namespace

} // namespace tagwright
