// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_values.h"

#include <QFontInfo>
#include <QWidget>

namespace tagwright {

// Converts colours and fonts between Qt's types and the program's own, and sets single palette
// colours. In a colour value 0x000080FF is red 255, green 128, blue 0, and toColorValue() gives
// the same number back; the top byte is ignored one way and zero the other, so transparency is
// lost.
QColor fromColorValue(std::uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t toColorValue(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}

Rgb toRgb(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

QColor fromRgb(Rgb color)
{
    return QColor(color.red, color.green, color.blue);
}

void setPaletteColor(QWidget &widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
    // Without this a child widget leaves its background to its parent and the colour would not
    // show.
    if (role == QPalette::Window)
        widget.setAutoFillBackground(true);
}

FontSetting toFontSetting(const QFont &font)
{
    // A font sized in pixels has a point size of -1, which toQFont() passes over.
    return {QFontInfo(font).family().toStdString(),
            static_cast<float>(font.pointSizeF()),
            font.bold(),
            font.italic(),
            font.underline(),
            font.strikeOut()};
}

} // namespace tagwright
