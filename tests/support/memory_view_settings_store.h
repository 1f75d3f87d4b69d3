// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/view_settings.h"

namespace tagwright {

// Keeps the View menu's choices in memory: `stored` is what the next run would find.
struct MemoryViewSettingsStore final : ViewSettingsStore {
    explicit MemoryViewSettingsStore(ViewSettings earlier = {})
        : stored(earlier)
    {}

    ViewSettings stored;

    ViewSettings load() override { return stored; }
    void store(const ViewSettings &settings) override { stored = settings; }
};

} // namespace tagwright
