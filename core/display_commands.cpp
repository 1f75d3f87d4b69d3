// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display_commands.h"

#include "core/window_chooser.h"

namespace tagwright {

namespace {

// Offer the screen fonts.
constexpr std::uint32_t kScreenFonts = 1;

} // namespace

// Carries font and colour choices between a chooser and the editing area's look. chooseFont()
// fills the chooser's values from the look, shows it, and reads them back; the colour commands
// only read the colour afterwards. The look is changed only after the chooser reports success.
FontSetting chosenFont(const ChooserValues &values)
{
    // Values are matched by position, so this order must follow FontSetting's.
    return {values.fontName,   values.fontSize,      values.fontBold,
            values.fontItalic, values.fontUnderline, values.fontStrikethrough};
}

void offerFont(ChooserValues &values, const FontSetting &font)
{
    values.fontName = font.name;
    values.fontSize = font.size;
    values.fontBold = font.bold;
    values.fontItalic = font.italic;
    values.fontStrikethrough = font.strikethru;
    values.fontUnderline = font.underline;
}

void chooseFont(WindowChooser &chooser, EditingAreaLook &look)
{
    // The values must be filled before show(), which opens on them and leaves the user's choice in
    // them.
    offerFont(chooser.values, look.font());
    chooser.values.flags = kScreenFonts;
    if (!chooser.show(ChooserAction::Font))
        return;
    const FontSetting chosen = chosenFont(chooser.values);
    // No usable font leaves the one shown; `!(size > 0)` also turns away a NaN.
    if (chosen.name.empty() || !(chosen.size > 0))
        return;
    look.setFont(chosen);
}

void chooseTextColor(WindowChooser &chooser, EditingAreaLook &look)
{
    if (chooser.showColor())
        look.setTextColor(chooser.values.color);
}

void chooseTextBackground(WindowChooser &chooser, EditingAreaLook &look)
{
    if (chooser.showColor())
        look.setBackgroundColor(chooser.values.color);
}

} // namespace tagwright
