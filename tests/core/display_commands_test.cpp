// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display_commands.h"
#include "core/window_chooser.h"
#include "tests/support/scripted_chooser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tagwright {

namespace {

// Stands in for the editing area's look. The font is a single value that can be read back, while
// colours are appended, so a test sees how often a colour was set as well as which one.
class RecordingLook final : public EditingAreaLook {
public:
    FontSetting shown{"MS Sans Serif", 9.75f};
    std::vector<std::uint32_t> textColors;
    std::vector<std::uint32_t> backgrounds;

    FontSetting font() const override { return shown; }
    void setFont(const FontSetting &font) override { shown = font; }
    void setTextColor(std::uint32_t color) override { textColors.push_back(color); }
    void setBackgroundColor(std::uint32_t color) override { backgrounds.push_back(color); }
};

class DisplayCommandsTest : public ::testing::Test {
protected:
    // A scripted step that is left over means that a chooser expected by the test was not shown.
    void TearDown() override { EXPECT_TRUE(chooser.choices.empty()); }
    // Queues a font for the next showing. Inside the tests this member hides the function of the
    // same name, which is why they call that one as tagwright::chooseFont.
    void chooseFont(FontSetting font)
    {
        chooser.choices.emplace_back([font](ChooserValues &values) { offerFont(values, font); });
    }

    ScriptedChooser chooser;
    WindowChooser windowChooser{chooser};
    RecordingLook look;
};

// The chooser must open on the font the look reports, and the choice must come back whole, with
// its four flags.
TEST_F(DisplayCommandsTest, FontOpensOnTheCurrentFontAndAppliesAUsableChoice)
{
    const FontSetting chosen{"Liberation Serif", 14, true, true, true, true};
    chooseFont(chosen);
    tagwright::chooseFont(windowChooser, look);
    ASSERT_EQ(chooser.shown.size(), 1u);
    const ChooserValues &offered = chooser.shown[0].values;
    EXPECT_EQ(chooser.shown[0].action, ChooserAction::Font);
    EXPECT_EQ(offered.flags, 1u);
    EXPECT_EQ(offered.fontName, "MS Sans Serif");
    EXPECT_FLOAT_EQ(offered.fontSize, 9.75f);
    EXPECT_EQ(look.shown, chosen);

    // A cancel, or a font without a name or a size, leaves the font as it was.
    chooser.cancel();
    chooseFont({"", 12});
    chooseFont({"Liberation Sans", 0});
    chooseFont({"Liberation Sans", -3});
    // Every ordered comparison with a NaN is false, so a check written as "size <= 0" would let
    // this one through. The size has to be shown to be above zero instead.
    chooseFont({"Liberation Sans", std::nanf("")});
    // Five showings use up the cancel and the four unusable fonts queued above.
    for (int i = 0; i < 5; ++i)
        tagwright::chooseFont(windowChooser, look);
    EXPECT_EQ(look.shown, chosen);
}

// Each of the two commands meets one choice and one cancel, in opposite order, so a cancelled
// showing cannot pass on the colour left over from the showing before it.
TEST_F(DisplayCommandsTest, ColoursComeFromTheSameChooserAndACancelPaintsNothing)
{
    chooser.chooseColor(0x00FF8000);
    chooseTextColor(windowChooser, look);
    chooser.cancel();
    chooseTextBackground(windowChooser, look);
    chooser.chooseColor(0x00102030);
    chooseTextBackground(windowChooser, look);
    chooser.cancel();
    chooseTextColor(windowChooser, look);

    // One entry in each list proves that the cancels set nothing, not even the old colour again.
    EXPECT_EQ(look.textColors, std::vector<std::uint32_t>{0x00FF8000});
    EXPECT_EQ(look.backgrounds, std::vector<std::uint32_t>{0x00102030});
    for (const ScriptedChooser::Shown &shown : chooser.shown)
        EXPECT_EQ(shown.action, ChooserAction::Color);
    // The second showing starts from the colour the first one reported.
    EXPECT_EQ(chooser.shown[1].values.color, 0x00FF8000u);
}

} // namespace

} // namespace tagwright
