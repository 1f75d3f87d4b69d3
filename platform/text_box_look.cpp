/*
 * Passes font and colours straight to the widget and keeps no copy, so font() reports what the
 * widget holds now.
 */
#include "platform/text_box_look.h"

#include "platform/display_values.h"

#include <QPlainTextEdit>

namespace tagwright {

TextBoxLook::TextBoxLook(QPlainTextEdit &box)
    : m_box(box)
{}

FontSetting TextBoxLook::font() const
{
    return toFontSetting(m_box.font());
}

void TextBoxLook::setFont(const FontSetting &font)
{
    m_box.setFont(toQFont(font, m_box.font()));
}

void TextBoxLook::setTextColor(std::uint32_t color)
{
    setPaletteColor(m_box, QPalette::Text, fromColorValue(color));
}

void TextBoxLook::setBackgroundColor(std::uint32_t color)
{
    // Base is the palette role a text widget paints behind its text.
    setPaletteColor(m_box, QPalette::Base, fromColorValue(color));
}

} // namespace tagwright
