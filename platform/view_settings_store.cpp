// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view_settings_store.h"

#include "platform/recent_files_store.h"

#include <QSettings>

namespace tagwright {

namespace {

constexpr auto kHighlightHtml = "view/highlightHtml";

} // namespace

ViewSettings QtViewSettingsStore::load()
{
    QSettings stored(kSettingsOrganization, kSettingsApplication);
    ViewSettings settings;
    settings.highlightHtml =
        stored.value(QLatin1String(kHighlightHtml), settings.highlightHtml).toBool();
    return settings;
}

void QtViewSettingsStore::store(const ViewSettings &settings)
{
    QSettings stored(kSettingsOrganization, kSettingsApplication);
    stored.setValue(QLatin1String(kHighlightHtml), settings.highlightHtml);
}

} // namespace tagwright
