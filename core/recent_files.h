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

// The documents open when the program last ended, for File > Open Recent > Reopen Last
// Session: their files in tab order, each with its caret, and the one shown.
struct SessionDocument {
    // The file's path as bytes, as the recent files keep it.
    std::string path;
    // A byte offset into the text as the document stores it, put back on a character
    // boundary inside the text when the file is read again.
    std::size_t caret = 0;
    bool operator==(const SessionDocument &) const = default;
};

struct Session {
    std::vector<SessionDocument> documents;
    // The index into documents of the one shown.
    std::size_t shown = 0;
    bool operator==(const Session &) const = default;
};

// A session from the settings file, which anyone who can write it may have written: at most
// this many documents, none with an empty path or one longer than a path can be.
inline constexpr std::size_t kMaximumSessionDocuments = 256;
inline constexpr std::size_t kLongestSessionPath = 4096;

// The session as it may be kept and read back: documents with paths beyond the limits left
// out, no more than kMaximumSessionDocuments, and `shown` the same document's index still (the
// first when that one was left out).
Session boundedSession(Session session);

// Where the list, and the last session beside it, are kept from one run to the next.
class RecentFileStore {
public:
    RecentFileStore() = default;
    RecentFileStore(const RecentFileStore &) = delete;
    RecentFileStore &operator=(const RecentFileStore &) = delete;
    virtual ~RecentFileStore() = default;

    // The stored list; empty when none was stored or it cannot be read.
    virtual std::vector<std::string> load() = 0;
    virtual void store(const std::vector<std::string> &paths) = 0;
    // The session stored at the last end of the program; empty when none was or it cannot be
    // read.
    virtual Session loadSession() = 0;
    virtual void storeSession(const Session &session) = 0;
};

// The Open Recent menu's caption of the entry at `index` (from 0): "&1 path" to "9 path"
// with their access keys, "1&0 path" for the tenth; an "&" of the path is doubled, so that
// it shows instead of marking an access key.
std::string recentEntryCaption(std::size_t index, std::string_view path);

} // namespace tagwright
