// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Paths between the system, where they are bytes that need not be UTF-8, and Qt, which
// holds them as text and shows a byte that is not UTF-8 as U+FFFD, losing which byte it was.

// The path as Qt shows it.
QString pathToQt(std::string_view path);
// The bytes of the path that a path from Qt stands for. A part of it holding U+FFFD is
// looked up among its folder's entries; nullopt when no entry, or more than one, shows as
// that part, so that a file is never taken for another.
std::optional<std::string> pathFromQt(const QString &path);

// The path's bytes of a file: URL on this machine, exactly as percent-encoded, so that a
// name that is not UTF-8 still names its file; nullopt for any other URL.
std::optional<std::string> pathFromFileUrl(const QUrl &url);
// The URLs of those that name a file on this machine, in their order.
QList<QUrl> localFileUrls(const QList<QUrl> &urls);

// A window title that the window shows exactly as given: Qt would take a "[*]" in it for
// the place of its modified mark and drop it.
QString exactWindowTitle(const QString &title);

} // namespace tagwright
