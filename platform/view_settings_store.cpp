// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view_settings_store.h"

#include "platform/qt_text.h"
#include "platform/user_settings.h"

#include <cmath>

namespace tagwright {

namespace {

const QString kZoom = QStringLiteral("view/zoom");
const QString kFontName = QStringLiteral("view/fontName");
const QString kFontSize = QStringLiteral("view/fontSize");
const QString kFontBold = QStringLiteral("view/fontBold");
const QString kFontItalic = QStringLiteral("view/fontItalic");
const QString kFontUnderline = QStringLiteral("view/fontUnderline");
const QString kFontStrikethrough = QStringLiteral("view/fontStrikethrough");
const QString kTextColor = QStringLiteral("view/textColor");
const QString kBackgroundColor = QStringLiteral("view/backgroundColor");

// A colour as the file holds it; none when it holds none, or no number.
std::optional<std::uint32_t> colorOf(const QSettings &stored, const QString &key)
{
    bool ok = false;
    const uint color = stored.value(key).toUInt(&ok);
    if (!ok || color > 0xFFFFFF)
        return std::nullopt;
    return color;
}

void storeColor(QSettings &stored, const QString &key, const std::optional<std::uint32_t> &color)
{
    if (color)
        stored.setValue(key, static_cast<uint>(*color));
    else
        stored.remove(key);
}

} // namespace

ViewSettings QtViewSettingsStore::load()
{
    UserSettings stored;
    ViewSettings settings;
    for (const ViewSettingRow &row : viewSettingRows())
        settings.*row.member = stored.value(fromUtf8Exact(row.key), settings.*row.member).toBool();
    // The file is the user's to edit: a zoom beyond any size is no zoom.
    const int zoom = stored.value(kZoom, 0).toInt();
    if (std::abs(zoom) <= static_cast<int>(kLargestZoomedSize))
        settings.zoom = zoom;
    const QString name = stored.value(kFontName).toString();
    const float size = stored.value(kFontSize).toFloat();
    if (!name.isEmpty() && size > 0 && std::isfinite(size)) {
        settings.font = FontSetting{name.toStdString(),
                                    size,
                                    stored.value(kFontBold).toBool(),
                                    stored.value(kFontItalic).toBool(),
                                    stored.value(kFontUnderline).toBool(),
                                    stored.value(kFontStrikethrough).toBool()};
    }
    settings.textColor = colorOf(stored, kTextColor);
    settings.backgroundColor = colorOf(stored, kBackgroundColor);
    return settings;
}

void QtViewSettingsStore::store(const ViewSettings &settings)
{
    UserSettings stored;
    for (const ViewSettingRow &row : viewSettingRows())
        stored.setValue(fromUtf8Exact(row.key), settings.*row.member);
    stored.setValue(kZoom, settings.zoom);
    if (settings.font) {
        stored.setValue(kFontName, QString::fromStdString(settings.font->name));
        stored.setValue(kFontSize, settings.font->size);
        stored.setValue(kFontBold, settings.font->bold);
        stored.setValue(kFontItalic, settings.font->italic);
        stored.setValue(kFontUnderline, settings.font->underline);
        stored.setValue(kFontStrikethrough, settings.font->strikethru);
    } else {
        for (const QString &key :
             {kFontName, kFontSize, kFontBold, kFontItalic, kFontUnderline, kFontStrikethrough})
            stored.remove(key);
    }
    storeColor(stored, kTextColor, settings.textColor);
    storeColor(stored, kBackgroundColor, settings.backgroundColor);
}

} // namespace tagwright
