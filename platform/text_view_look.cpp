// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_look.h"

#include "platform/display_values.h"
#include "platform/text_view.h"

namespace tagwright {

// Reads and sets a text view's font and colours through the view's own font and palette. No copy
// is kept here, so the view must outlive this object.
TextViewLook::TextViewLook(TextView &view)
    : m_view(view)
{}

FontSetting TextViewLook::font() const
{
    return toFontSetting(m_view.font());
}

void TextViewLook::setFont(const FontSetting &font)
{
    m_view.setFont(toQFont(font, m_view.font()));
}

void TextViewLook::setTextColor(std::uint32_t color)
{
    // Changes a copy and sets it back, so the palette's other roles, the background among them,
    // keep their colours.
    QPalette palette = m_view.palette();
    palette.setColor(QPalette::Text, fromColorValue(color)); // in every colour group
    m_view.setPalette(palette);
}

void TextViewLook::setBackgroundColor(std::uint32_t color)
{
    QPalette palette = m_view.palette();
    palette.setColor(QPalette::Base, fromColorValue(color));
    m_view.setPalette(palette);
}

} // namespace tagwright
