// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/view_settings.h"

namespace tagwright {

// The View menu's choices in the user's settings, the file the recent files are kept in.
class QtViewSettingsStore final : public ViewSettingsStore {
public:
    ViewSettings load() override;
    void store(const ViewSettings &settings) override;
};

} // namespace tagwright
