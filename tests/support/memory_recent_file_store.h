// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recent_files.h"

#include <utility>

namespace tagwright {

// Keeps the recent files in memory: `stored` is what the next run would find.
struct MemoryRecentFileStore final : RecentFileStore {
    // `earlier`: what an earlier run left.
    explicit MemoryRecentFileStore(std::vector<std::string> earlier = {})
        : stored(std::move(earlier))
    {}

    std::vector<std::string> stored;

    std::vector<std::string> load() override { return stored; }
    void store(const std::vector<std::string> &paths) override { stored = paths; }
};

} // namespace tagwright
