// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display_commands.h"

#include "core/common_dialog.h"

namespace tagwright {

namespace {

// Offer the screen fonts.
constexpr std::uint32_t kScreenFonts = 1;

} // namespace

// The values are passed by position, so their order must follow FontSetting's members; underline
// comes before strikethru here.
FontSetting chosenFont(const ChooserValues &values)
{
    return {values.FontName,   values.FontSize,      values.FontBold,
            values.FontItalic, values.FontUnderline, values.FontStrikethru};
}

void offerFont(ChooserValues &values, const FontSetting &font)
{
    values.FontName = font.name;
    values.FontSize = font.size;
    values.FontBold = font.bold;
    values.FontItalic = font.italic;
    values.FontStrikethru = font.strikethru;
    values.FontUnderline = font.underline;
}

void chooseFont(CommonDialog &chooser, EditingAreaLook &look)
{
    // The chooser keeps its values between showings, so they are overwritten with the font now in
    // use each time; otherwise a choice turned away below would be offered again.
    offerFont(chooser.values, look.font());
    chooser.values.Flags = kScreenFonts;
    if (!chooser.show(ChooserAction::Font))
        return;
    const FontSetting chosen = chosenFont(chooser.values);
    // No usable font leaves the one shown; `!(size > 0)` also turns away a NaN.
    if (chosen.name.empty() || !(chosen.size > 0))
        return;
    look.setFont(chosen);
}

void chooseTextColor(CommonDialog &chooser, EditingAreaLook &look)
{
    // Color is read only after a choice. Unlike the font, the current colour isn't offered first:
    // the chooser starts from the values it already holds.
    if (chooser.ShowColor())
        look.setTextColor(chooser.values.Color);
}

void chooseTextBackground(CommonDialog &chooser, EditingAreaLook &look)
{
    if (chooser.ShowColor())
        look.setBackgroundColor(chooser.values.Color);
}

} // namespace tagwright
