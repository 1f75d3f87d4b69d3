#include "platform/display_values.h"

#include <QFontInfo>

namespace tagwright {

QColor FromColorValue(std::uint32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t ToColorValue(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}

QFont ToQFont(const DisplayFont &font, QFont base)
{
    base.setFamily(QString::fromStdString(font.name));
    base.setBold(font.bold);
    base.setItalic(font.italic);
    if (font.size > 0)
        base.setPointSizeF(font.size);
    base.setStrikeOut(font.strikethru);
    base.setUnderline(font.underline);
    return base;
}

DisplayFont ToDisplayFont(const QFont &font)
{
    return {QFontInfo(font).family().toStdString(),
            static_cast<float>(font.pointSizeF()),
            font.bold(),
            font.italic(),
            font.strikeOut(),
            font.underline()};
}

} // namespace tagwright
