// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files_store.h"

#include "platform/user_settings.h"

#include <QByteArray>

#include <algorithm>

namespace tagwright {

namespace {

constexpr auto kList = "recentFiles";
constexpr auto kPath = "path";

} // namespace

std::vector<std::string> QtRecentFileStore::load()
{
    UserSettings stored;
    std::vector<std::string> paths;
    // The file's claimed count is not trusted: only as many entries as are kept are read.
    const int count = std::min(stored.beginReadArray(QLatin1String(kList)),
                               static_cast<int>(kMaximumRecentFiles));
    for (int i = 0; i < count; ++i) {
        stored.setArrayIndex(i);
        paths.push_back(stored.value(QLatin1String(kPath)).toByteArray().toStdString());
    }
    stored.endArray();
    return paths;
}

void QtRecentFileStore::store(const std::vector<std::string> &paths)
{
    UserSettings stored;
    stored.remove(QLatin1String(kList));
    stored.beginWriteArray(QLatin1String(kList), static_cast<int>(paths.size()));
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        stored.setArrayIndex(i);
        const std::string &path = paths[static_cast<std::size_t>(i)];
        // A QByteArray is stored as its bytes; a QString would go through UTF-8.
        stored.setValue(QLatin1String(kPath),
                        QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    }
    stored.endArray();
}

} // namespace tagwright
