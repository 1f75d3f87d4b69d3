// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recent_files.h"

#include <functional>
#include <ostream>
#include <utility>

namespace tagwright {

// Keeps the recent files in memory: `stored` is what the next run would find.
struct MemoryRecentFileStore final : RecentFileStore {
    // `earlier`: what an earlier run left.
    explicit MemoryRecentFileStore(std::vector<std::string> earlier = {},
                                   Session earlierSession = {})
        : stored(std::move(earlier))
        , storedSession(std::move(earlierSession))
    {}

    std::vector<std::string> stored;
    Session storedSession;
    // Told each session stored, for a test whose program runs in a process of its own.
    std::function<void(const Session &)> sessionStored;

    std::vector<std::string> load() override { return stored; }
    void store(const std::vector<std::string> &paths) override { stored = paths; }
    Session loadSession() override { return storedSession; }
    void storeSession(const Session &session) override
    {
        storedSession = session;
        if (sessionStored)
            sessionStored(session);
    }
};

// A session as a failed expectation shows it.
inline void PrintTo(const Session &session, std::ostream *out)
{
    *out << "{shown " << session.shown << ":";
    for (const SessionDocument &document : session.documents)
        *out << " \"" << document.path << "\"@" << document.caret;
    *out << "}";
}

} // namespace tagwright
