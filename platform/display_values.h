// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display_commands.h"
#include "core/highlight_colours.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <cstdint>
#include <string_view>

class QWidget;

namespace tagwright {

// Colour values in the form the program keeps them, 0x00BBGGRR (red in the lowest byte).
QColor fromColorValue(std::uint32_t value);
std::uint32_t toColorValue(const QColor &color);
// Colours as the colour rules of core/ take them, and back.
Rgb toRgb(const QColor &color);
QColor fromRgb(Rgb color);

// Gives a widget one colour of its palette, in every colour group; a background colour
// (QPalette::Window) is then painted.
void setPaletteColor(QWidget &widget, QPalette::ColorRole role, const QColor &color);

// base with the font's face, size (when it has one) and styles.
template<typename Name>
QFont toQFont(const BasicFont<Name> &font, QFont base = QFont())
{
    const std::string_view name = font.name;
    base.setFamily(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    base.setBold(font.bold);
    base.setItalic(font.italic);
    if (font.size > 0)
        base.setPointSizeF(font.size);
    base.setUnderline(font.underline);
    base.setStrikeOut(font.strikethru);
    return base;
}

// The font as shown: the family the system found for the one asked for.
FontSetting toFontSetting(const QFont &font);

} // namespace tagwright
