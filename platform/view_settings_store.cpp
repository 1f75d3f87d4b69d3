// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/view_settings_store.h"

#include "platform/qt_text.h"
#include "platform/user_settings.h"

namespace tagwright {

// Loads and saves the View menu's choices by walking one table of key and member pairs, so both
// directions cover the same choices; a key not stored yet leaves its member's default.
ViewSettings QtViewSettingsStore::load()
{
    UserSettings stored;
    ViewSettings settings;
    for (const ViewSettingRow &row : viewSettingRows())
        settings.*row.member = stored.value(fromUtf8Exact(row.key), settings.*row.member).toBool();
    return settings;
}

void QtViewSettingsStore::store(const ViewSettings &settings)
{
    UserSettings stored;
    for (const ViewSettingRow &row : viewSettingRows())
        stored.setValue(fromUtf8Exact(row.key), settings.*row.member);
}

} // namespace tagwright
