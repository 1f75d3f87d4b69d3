// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/path_names.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

namespace tagwright {

namespace {

// Converts paths between the system's bytes and Qt's text, and filters URLs and titles for Qt.
// Text without U+FFFD is simply encoded. Otherwise pathFromQt rebuilds the path part by part,
// asking entryShownAs to find the one folder entry that shows the same.
constexpr QChar kReplacement(0xFFFD);

// The one entry of folder that Qt shows as `shown`; nullopt for none or several.
std::optional<std::string> entryShownAs(const std::string &folder, const QString &shown)
{
    // An empty folder means the root: "/a" splits into "" and "a", so nothing precedes "a".
    DIR *listing = opendir(folder.empty() ? "/" : folder.c_str());
    if (!listing)
        return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent *entry = readdir(listing)) {
        if (QFile::decodeName(entry->d_name) == shown) {
            found = entry->d_name;
            ++matches;
        }
    }
    closedir(listing);
    // Names differing only in an invalid byte, such as 0xFE and 0xFF, show alike, so two matches
    // settle nothing.
    if (matches != 1)
        return std::nullopt;
    return found;
}

} // namespace

QString pathToQt(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::optional<std::string> pathFromQt(const QString &path)
{
    if (!path.contains(kReplacement))
        return QFile::encodeName(path).toStdString();
    const QStringList parts = path.split(QLatin1Char('/'));
    std::string bytes;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const std::string folder = bytes;
        if (i > 0)
            bytes += '/';
        const std::string literal = QFile::encodeName(part).toStdString();
        struct stat info {};
        // A name may really contain U+FFFD, so the literal spelling is tried first. lstat also
        // accepts a symbolic link whose target is gone.
        if (!part.contains(kReplacement) || lstat((bytes + literal).c_str(), &info) == 0) {
            bytes += literal;
            continue;
        }
        // The first part of a relative path is looked up in the current folder.
        const std::optional<std::string> entry =
            entryShownAs(i == 0 ? std::string(".") : folder, part);
        if (!entry)
            return std::nullopt;
        bytes += *entry;
    }
    return bytes;
}

std::optional<std::string> pathFromFileUrl(const QUrl &url)
{
    const QString host = url.host();
    if (!url.isLocalFile() || !(host.isEmpty() || host == QLatin1String("localhost")))
        return std::nullopt;
    // The encoded form still holds each byte of the name as the file manager sent it.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QList<QUrl> localFileUrls(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (pathFromFileUrl(url))
            files.append(url);
    }
    return files;
}

QString exactWindowTitle(const QString &title)
{
    // Qt shows a doubled placeholder as one, and one alone not at all.
    QString escaped = title;
    // For example, "a[*].html" is passed on as "a[*][*].html" and shows as "a[*].html".
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return escaped;
}

} // namespace tagwright
