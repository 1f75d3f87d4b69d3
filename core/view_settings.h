// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tagwright {

// The View menu's choices, as one run leaves them for the next.
struct ViewSettings {
    bool highlightHtml = false;
    bool operator==(const ViewSettings &) const = default;
};

// Where the View menu's choices are kept from one run to the next.
class ViewSettingsStore {
public:
    ViewSettingsStore() = default;
    ViewSettingsStore(const ViewSettingsStore &) = delete;
    ViewSettingsStore &operator=(const ViewSettingsStore &) = delete;
    virtual ~ViewSettingsStore() = default;

    // What was stored; the first start's choices when nothing was, or it cannot be read.
    virtual ViewSettings load() = 0;
    virtual void store(const ViewSettings &settings) = 0;
};

} // namespace tagwright
