// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tagwright {

// The View menu's choices: all off at the first start.
struct ViewSettings {
    bool lineNumbers = false;
    bool statusBar = false;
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

    // The stored choices; the defaults when none were stored or they cannot be read.
    virtual ViewSettings load() = 0;
    virtual void store(const ViewSettings &settings) = 0;
};

} // namespace tagwright
