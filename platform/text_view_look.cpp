#include "platform/text_view_look.h"

#include "platform/display_values.h"
#include "platform/text_view.h"

namespace tagwright {

TextViewLook::TextViewLook(TextView &view)
    : m_view(view)
{}

DisplayFont TextViewLook::font() const
{
    return ToDisplayFont(m_view.font());
}

void TextViewLook::setFont(const DisplayFont &font)
{
    m_view.setFont(ToQFont(font, m_view.font()));
}

void TextViewLook::setTextColor(std::uint32_t color)
{
    QPalette palette = m_view.palette();
    palette.setColor(QPalette::Text, FromColorValue(color)); // in every colour group
    m_view.setPalette(palette);
}

void TextViewLook::setBackgroundColor(std::uint32_t color)
{
    QPalette palette = m_view.palette();
    palette.setColor(QPalette::Base, FromColorValue(color));
    m_view.setPalette(palette);
}

} // namespace tagwright
