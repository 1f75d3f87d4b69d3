#pragma once

#include "core/display_commands.h"

#include <QColor>
#include <QFont>

#include <cstdint>

namespace tagwright {

// Colour values in the form the program keeps them, 0x00BBGGRR (red in the lowest byte).
QColor FromColorValue(std::uint32_t value);
std::uint32_t ToColorValue(const QColor &color);

// base with the font's face, size (when it has one) and styles.
QFont ToQFont(const DisplayFont &font, QFont base = QFont());
// The font as shown: the family the system found for the one asked for.
DisplayFont ToDisplayFont(const QFont &font);

} // namespace tagwright
