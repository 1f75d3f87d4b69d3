#include "platform/text_box_look.h"

#include "platform/display_values.h"

#include <QPlainTextEdit>

namespace tagwright {

namespace {

void SetColor(QPlainTextEdit &box, QPalette::ColorRole role, std::uint32_t color)
{
    QPalette palette = box.palette();
    palette.setColor(role, FromColorValue(color)); // in every colour group
    box.setPalette(palette);
}

} // namespace

TextBoxLook::TextBoxLook(QPlainTextEdit &box)
    : m_box(box)
{}

DisplayFont TextBoxLook::font() const
{
    return ToDisplayFont(m_box.font());
}

void TextBoxLook::setFont(const DisplayFont &font)
{
    m_box.setFont(ToQFont(font, m_box.font()));
}

void TextBoxLook::setTextColor(std::uint32_t color)
{
    SetColor(m_box, QPalette::Text, color);
}

void TextBoxLook::setBackgroundColor(std::uint32_t color)
{
    SetColor(m_box, QPalette::Base, color);
}

} // namespace tagwright
