#include "platform/text_box_look.h"

#include "platform/color_value.h"

#include <QFontInfo>
#include <QPlainTextEdit>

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
    const QFont font = m_box.font();
    return {QFontInfo(font).family().toStdString(),
            static_cast<float>(font.pointSizeF()),
            font.bold(),
            font.italic(),
            font.strikeOut(),
            font.underline()};
}

void TextBoxLook::setFont(const DisplayFont &font)
{
    QFont shown = m_box.font();
    shown.setFamily(QString::fromStdString(font.name));
    shown.setBold(font.bold);
    shown.setItalic(font.italic);
    shown.setPointSizeF(font.size);
    shown.setStrikeOut(font.strikethru);
    shown.setUnderline(font.underline);
    m_box.setFont(shown);
}

void TextBoxLook::setTextColor(std::uint32_t color)
{
    SetColor(m_box, QPalette::Text, color);
}

void TextBoxLook::setBackgroundColor(std::uint32_t color)
{
    SetColor(m_box, QPalette::Base, color);
}
