// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/translation.h"
#include "platform/twips.h"
#include "tests/support/bracketing_translator.h"

#include <QCoreApplication>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace tagwright {

namespace {

// Checks how designs measured in twips become Qt widgets: the unit conversion, the widget class
// made for each kind of control, its name, place, font and caption, and the centring of a window.
// There are 1440 twips to an inch, so a pixel is 15 of them at 96 dpi. The first test asserts that
// resolution, and the pixel figures in the later ones depend on it. Captions are followed through
// translation and through the narrowing that fits them into a label.
TEST(Twips, FifteenToAPixelAtNinetySixDpi)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    EXPECT_EQ(twipsToPixels(9090), 606);
    // 7/15 is under half a pixel and 8/15 is over it, so the conversion rounds to the nearest
    // pixel instead of cutting off.
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(pixelsToTwips(30), 450);
    EXPECT_EQ(toPixels(TwipsRect{450, 420, 1245, 345}), QRect(30, 28, 83, 23));
}

TEST(BuildControl, ShowsCaptionsTranslatedAndKeepsThemExactWithoutATranslation)
{
    // With no translator installed the text comes back as it was: the two UTF-8 bytes make one é,
    // and "&" and "<B>" are not taken for markup.
    EXPECT_EQ(translated("Caf\xC3\xA9 & <B>"), QString::fromUtf8("Caf\xC3\xA9 & <B>"));
    QWidget window;
    BracketingTranslator translator;
    // Installed only while the button is built. The caption is translated at that moment and keeps
    // its brackets after the translator is removed.
    QCoreApplication::installTranslator(&translator);
    QWidget *button = buildControl(&window, {"cmdOK", ControlKind::CommandButton, "&OK", {}});
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(static_cast<QPushButton *>(button)->text(), "[&OK]");
    EXPECT_EQ(button->objectName(), "cmdOK");
}

// BuiltControls hands each control out as WidgetOf its kind, unchecked: it must be one.
template<ControlKind Kind>
void expectBuiltAsItsClass(QWidget &window)
{
    QWidget *widget = buildControl(&window, {"control", Kind, "caption", {0, 0, 300, 300}});
    // dynamic_cast gives null when the widget is of another class, and the kind's number in the
    // message tells which one failed.
    EXPECT_NE(dynamic_cast<WidgetOf<Kind> *>(widget), nullptr) << static_cast<int>(Kind);
}

TEST(BuildControl, MakesEveryKindAsTheClassItIsHandedOutAs)
{
    QWidget window;
    using enum ControlKind;
    // The kind is a template argument and has to be known at compile time, so each one gets its
    // own line and a new kind needs another.
    expectBuiltAsItsClass<Label>(window);
    expectBuiltAsItsClass<TextBox>(window);
    expectBuiltAsItsClass<MultiLineTextBox>(window);
    expectBuiltAsItsClass<CommandButton>(window);
    expectBuiltAsItsClass<PictureBox>(window);
    expectBuiltAsItsClass<Image>(window);
    expectBuiltAsItsClass<ComboBox>(window);
    expectBuiltAsItsClass<DropDownList>(window);
    expectBuiltAsItsClass<OptionButton>(window);
    expectBuiltAsItsClass<CheckBox>(window);
}

TEST(BuildControl, NamesPlacesAndCaptionsTheControl)
{
    QWidget window;
    // The first design names a font and the second leaves it out, so the text box shows the
    // default: 8.25 points, not bold.
    const ControlDesign designs[] = {
        {"cmdOK", ControlKind::CommandButton, "&OK", {3000, 870, 1245, 345}, kLargeBoldFont},
        {"txtURL", ControlKind::TextBox, "http://", {210, 270, 5385, 345}},
    };
    buildControls(&window, designs);

    auto *ok = window.findChild<QPushButton *>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    // The "&" marks the access key and must not reach a screen reader.
    EXPECT_EQ(ok->accessibleName(), "OK");
    // 3000, 870, 1245 and 345 twips, each divided by 15.
    EXPECT_EQ(ok->geometry(), QRect(200, 58, 83, 23));
    EXPECT_EQ(ok->font().family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(ok->font().pointSizeF(), 9.75);
    EXPECT_TRUE(ok->font().bold());

    auto *url = window.findChild<QLineEdit *>("txtURL");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->text(), "http://");
    EXPECT_DOUBLE_EQ(url->font().pointSizeF(), 8.25);
    EXPECT_FALSE(url->font().bold());
}

// A one-line label's caption a little too wide for its box is narrowed to fit, but no
// further than kNarrowestStretch; a label of several lines wraps it instead.
TEST(FittedCaption, NarrowsAOneLineCaptionOnlyAsFarAsItMay)
{
    const QString caption = QStringLiteral("Background Color:");
    const QFont font = toQFont(kDefaultFont);
    const QFontMetricsF metrics(font);
    enum Fit { AsItIs, NarrowedToFit, NarrowedAsFarAsItMay };
    const struct {
        qreal share; // of the caption's width that the box has
        int lines;
        Fit fit;
    } cases[] = {
        {1.1, 1, AsItIs},
        {0.95, 1, NarrowedToFit},
        {0.6, 1, NarrowedAsFarAsItMay},
        {0.6, 2, AsItIs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.share);
        QLabel label;
        label.setWordWrap(true);
        label.setFont(font);
        // A share of 0.95 makes the box 95% as wide as the caption. The extra pixel of height
        // makes up for the fraction that the cast cuts off, so the stated number of lines fits.
        label.resize(static_cast<int>(c.share * metrics.horizontalAdvance(caption)),
                     static_cast<int>(c.lines * metrics.lineSpacing()) + 1);
        setFittedCaption(label, caption);
        EXPECT_EQ(label.text(), caption);
        const int stretch = label.font().stretch();
        // Word wrap was switched on above. It has to go off for a narrowed caption, which could
        // otherwise still break onto a second line.
        EXPECT_EQ(label.wordWrap(), c.fit == AsItIs);
        if (c.fit == AsItIs) {
            EXPECT_EQ(stretch, QFont::Unstretched);
        } else if (c.fit == NarrowedToFit) {
            EXPECT_GT(stretch, kNarrowestStretch);
            EXPECT_LT(stretch, QFont::Unstretched);
            // Measured again with the narrowed font, since a smaller stretch alone does not prove
            // that the caption fits.
            EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(caption), label.width());
        } else {
            // Fitting into 0.6 of the width would take more narrowing than is allowed, so the
            // stretch stops at the limit.
            EXPECT_EQ(stretch, kNarrowestStretch);
        }
    }
}

TEST(CenterOnScreen, PutsTheWindowInTheMiddle)
{
    QWidget window;
    window.resize(twipsToPixels(9090), twipsToPixels(7020));
    centerOnScreen(window);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centred by its outer size: the offscreen platform frames windows with 2 pixels (30
    // twips) on each side, and tells so before they are shown.
    const TwipsPoint expected = centeredOrigin(toTwips(screen), {9090 + 60, 7020 + 60});
    // For a top-level window pos() is the corner of the frame, which matches an origin worked out
    // from the outer size.
    EXPECT_EQ(window.pos(), QPoint(twipsToPixels(expected.left), twipsToPixels(expected.top)));
}

} // namespace

} // namespace tagwright
