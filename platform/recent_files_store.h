// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recent_files.h"

#include <QLatin1StringView>

namespace tagwright {

// The recent files and the last session in the user's settings (UserSettings), each path as
// its bytes, so that a name that is not UTF-8 comes back exactly.
class QtRecentFileStore final : public RecentFileStore {
public:
    std::vector<std::string> load() override;
    void store(const std::vector<std::string> &paths) override;
    Session loadSession() override;
    void storeSession(const Session &session) override;
};

} // namespace tagwright
