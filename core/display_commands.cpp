#include "core/display_commands.h"

#include "core/common_dialog.h"

namespace {

// Offer the screen fonts.
constexpr std::uint32_t kScreenFonts = 1;

} // namespace

void Font(CommonDialog &chooser, EditingAreaLook &look)
{
    ChooserValues &values = chooser.values;
    const DisplayFont current = look.font();
    values.FontName = current.name;
    values.FontSize = current.size;
    values.FontBold = current.bold;
    values.FontItalic = current.italic;
    values.FontStrikethru = current.strikethru;
    values.FontUnderline = current.underline;
    values.Flags = kScreenFonts;
    if (!chooser.Show(ChooserAction::Font))
        return;
    // No usable font leaves the one shown; `!(size > 0)` also turns away a NaN.
    if (values.FontName.empty() || !(values.FontSize > 0))
        return;
    look.setFont({values.FontName, values.FontSize, values.FontBold, values.FontItalic,
                  values.FontStrikethru, values.FontUnderline});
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
