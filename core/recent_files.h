// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

inline constexpr std::size_t kMaximumRecentFiles = 10;

// The files last opened or saved, most recent first, each path once and at most
// kMaximumRecentFiles of them. Paths are bytes, kept exactly.
class RecentFiles {
public:
    // Called after every change with the new list.
    using Listener = std::function<void(const std::vector<std::string> &paths)>;

    // Starts from a stored list, keeping its first entry of each path and the first ten.
    explicit RecentFiles(const std::vector<std::string> &stored = {});

    const std::vector<std::string> &paths() const { return m_paths; }
    void setListener(Listener listener) { m_listener = std::move(listener); }

    // Puts the path first, taking out its earlier entry; the eleventh then drops off.
    void add(const std::string &path);
    void remove(std::string_view path);
    void clear();

private:
    void changed();

    std::vector<std::string> m_paths;
    Listener m_listener;
};

// Where the list is kept from one run to the next.
class RecentFileStore {
public:
    RecentFileStore() = default;
    RecentFileStore(const RecentFileStore &) = delete;
    RecentFileStore &operator=(const RecentFileStore &) = delete;
    virtual ~RecentFileStore() = default;

    // The stored list; empty when none was stored or it cannot be read.
    virtual std::vector<std::string> load() = 0;
    virtual void store(const std::vector<std::string> &paths) = 0;
};

// The Open Recent menu's caption of the entry at `index` (from 0): "&1 path" to "9 path"
// with their access keys, "1&0 path" for the tenth; an "&" of the path is doubled, so that
// it shows instead of marking an access key.
std::string recentEntryCaption(std::size_t index, std::string_view path);

} // namespace tagwright
