#include "core/display_commands.h"

#include "core/common_dialog.h"

namespace tagwright {

namespace {

// Offer the screen fonts.
constexpr std::uint32_t kScreenFonts = 1;

} // namespace

DisplayFont ChosenFont(const ChooserValues &values)
{
    return {values.FontName,   values.FontSize,       values.FontBold,
            values.FontItalic, values.FontStrikethru, values.FontUnderline};
}

void OfferFont(ChooserValues &values, const DisplayFont &font)
{
    values.FontName = font.name;
    values.FontSize = font.size;
    values.FontBold = font.bold;
    values.FontItalic = font.italic;
    values.FontStrikethru = font.strikethru;
    values.FontUnderline = font.underline;
}

void Font(CommonDialog &chooser, EditingAreaLook &look)
{
    OfferFont(chooser.values, look.font());
    chooser.values.Flags = kScreenFonts;
    if (!chooser.Show(ChooserAction::Font))
        return;
    const DisplayFont chosen = ChosenFont(chooser.values);
    // No usable font leaves the one shown; `!(size > 0)` also turns away a NaN.
    if (chosen.name.empty() || !(chosen.size > 0))
        return;
    look.setFont(chosen);
}

void TextColor(CommonDialog &chooser, EditingAreaLook &look)
{
    if (chooser.ShowColor())
        look.setTextColor(chooser.values.Color);
}

void TextBackground(CommonDialog &chooser, EditingAreaLook &look)
{
    if (chooser.ShowColor())
        look.setBackgroundColor(chooser.values.Color);
}

} // namespace tagwright
