// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view_settings_store.h"

#include "platform/user_settings.h"

namespace tagwright {

namespace {

constexpr auto kLineNumbers = "view/lineNumbers";
constexpr auto kStatusBar = "view/statusBar";
constexpr auto kHighlightHtml = "view/highlightHtml";

} // namespace

ViewSettings QtViewSettingsStore::load()
{
    UserSettings stored;
    ViewSettings settings;
    settings.lineNumbers = stored.value(QLatin1String(kLineNumbers), false).toBool();
    settings.statusBar = stored.value(QLatin1String(kStatusBar), false).toBool();
    settings.highlightHtml = stored.value(QLatin1String(kHighlightHtml), false).toBool();
    return settings;
}

void QtViewSettingsStore::store(const ViewSettings &settings)
{
    UserSettings stored;
    stored.setValue(QLatin1String(kLineNumbers), settings.lineNumbers);
    stored.setValue(QLatin1String(kStatusBar), settings.statusBar);
    stored.setValue(QLatin1String(kHighlightHtml), settings.highlightHtml);
}

} // namespace tagwright
