#include "core/display_commands.h"

#include "core/common_dialog.h"

namespace tagwright {

namespace {

// Offer the screen fonts.
constexpr std::uint32_t kScreenFonts = 1;

} // namespace

FontSetting ChosenFont(const ChooserValues &values)
{
    return {values.FontName,   values.FontSize,      values.FontBold,
            values.FontItalic, values.FontUnderline, values.FontStrikethru};
}

void OfferFont(ChooserValues &values, const FontSetting &font)
{
    values.FontName = font.name;
    values.FontSize = font.size;
    values.FontBold = font.bold;
    values.FontItalic = font.italic;
    values.FontStrikethru = font.strikethru;
    values.FontUnderline = font.underline;
}

void ChooseFont(CommonDialog &chooser, EditingAreaLook &look)
{
    OfferFont(chooser.values, look.font());
    chooser.values.Flags = kScreenFonts;
    if (!chooser.Show(ChooserAction::Font))
        return;
    const FontSetting chosen = ChosenFont(chooser.values);
    // No usable font leaves the one shown; `!(size > 0)` also turns away a NaN.
    if (chosen.name.empty() || !(chosen.size > 0))
        return;
    look.setFont(chosen);
}

void ChooseTextColor(CommonDialog &chooser, EditingAreaLook &look)
{
    if (chooser.ShowColor())
        look.setTextColor(chooser.values.Color);
}

void ChooseTextBackground(CommonDialog &chooser, EditingAreaLook &look)
{
    if (chooser.ShowColor())
        look.setBackgroundColor(chooser.values.Color);
}

} // namespace tagwright
