// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recent_files.h"

#include <algorithm>
#include <utility>

namespace tagwright {

// Calls no listener, since none can be set yet.
RecentFiles::RecentFiles(const std::vector<std::string> &stored)
{
    for (const std::string &path : stored) {
        if (m_paths.size() == kMaximumRecentFiles)
            break;
        // Empty and repeated paths take up none of the ten places, as the limit above counts only
        // what was kept.
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void RecentFiles::add(const std::string &path)
{
    if (path.empty())
        return;
    // Erasing before inserting means that adding a path already in a full list drops no other
    // entry.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMaximumRecentFiles)
        m_paths.resize(kMaximumRecentFiles);
    changed();
}

void RecentFiles::remove(std::string_view path)
{
    // A path that is not in the list leaves the listener uncalled.
    if (std::erase(m_paths, path) > 0)
        changed();
}

void RecentFiles::clear()
{
    if (m_paths.empty())
        return;
    m_paths.clear();
    changed();
}

void RecentFiles::changed()
{
    // An empty std::function throws when called, hence the check.
    if (m_listener)
        m_listener(m_paths);
}

Session boundedSession(Session session)
{
    Session bounded;
    for (std::size_t i = 0; i < session.documents.size(); ++i) {
        SessionDocument &document = session.documents[i];
        if (bounded.documents.size() == kMaximumSessionDocuments)
            break;
        if (document.path.empty() || document.path.size() > kLongestSessionPath)
            continue;
        // Read before the push, the size is the index this document is about to get: with three
        // documents, the second without a path and shown 2, it becomes 1. If the shown one is
        // skipped, 0 stays.
        if (i == session.shown)
            bounded.shown = bounded.documents.size();
        bounded.documents.push_back(std::move(document));
    }
    return bounded;
}

std::string recentEntryCaption(std::size_t index, std::string_view path)
{
    // Has at least one digit, so back() is valid; index 0 gives "1", with nothing before the "&".
    const std::string number = std::to_string(index + 1);
    // The access key is the last digit, so that the tenth entry answers 0.
    std::string caption = number.substr(0, number.size() - 1) + "&" + number.back() + " ";
    for (const char c : path) {
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

} // namespace tagwright
