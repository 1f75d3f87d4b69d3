// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files_store.h"

#include "platform/user_settings.h"

#include <QByteArray>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tagwright {

namespace {

constexpr auto kList = "recentFiles";
constexpr auto kPath = "path";
constexpr auto kSession = "lastSession";
constexpr auto kSessionShown = "lastSessionShown";
constexpr auto kCaret = "caret";

// A number the settings file holds; 0 for anything else, as its writer may be anyone.
std::size_t numberOrZero(const QVariant &value)
{
    bool isNumber = false;
    const qulonglong number = value.toULongLong(&isNumber);
    return isNumber ? static_cast<std::size_t>(number) : 0;
}

QByteArray bytesOf(const std::string &path)
{
    // A QByteArray is stored as its bytes; a QString would go through UTF-8.
    return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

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
        stored.setValue(QLatin1String(kPath), bytesOf(paths[static_cast<std::size_t>(i)]));
    }
    stored.endArray();
}

Session QtRecentFileStore::loadSession()
{
    UserSettings stored;
    Session session;
    // As with the list, the claimed count is not trusted; what is read is bounded after.
    const int count = std::min(stored.beginReadArray(QLatin1String(kSession)),
                               static_cast<int>(kMaximumSessionDocuments));
    for (int i = 0; i < count; ++i) {
        stored.setArrayIndex(i);
        session.documents.push_back({stored.value(QLatin1String(kPath)).toByteArray().toStdString(),
                                     numberOrZero(stored.value(QLatin1String(kCaret)))});
    }
    stored.endArray();
    session.shown = numberOrZero(stored.value(QLatin1String(kSessionShown)));
    return boundedSession(std::move(session));
}

void QtRecentFileStore::storeSession(const Session &session)
{
    UserSettings stored;
    stored.remove(QLatin1String(kSession));
    stored.beginWriteArray(QLatin1String(kSession), static_cast<int>(session.documents.size()));
    for (int i = 0; i < static_cast<int>(session.documents.size()); ++i) {
        stored.setArrayIndex(i);
        const SessionDocument &document = session.documents[static_cast<std::size_t>(i)];
        stored.setValue(QLatin1String(kPath), bytesOf(document.path));
        stored.setValue(QLatin1String(kCaret), static_cast<qulonglong>(document.caret));
    }
    stored.endArray();
    stored.setValue(QLatin1String(kSessionShown), static_cast<qulonglong>(session.shown));
}

} // namespace tagwright
