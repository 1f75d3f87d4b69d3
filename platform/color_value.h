#pragma once

#include <QColor>

#include <cstdint>

// Colour values in the form the program keeps them, 0x00BBGGRR (red in the lowest byte).
inline QColor FromColorValue(std::uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline std::uint32_t ToColorValue(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}
