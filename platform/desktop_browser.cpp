// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_browser.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace tagwright {

// Turns the path's bytes into a file URL, hands it to the desktop and returns whether Qt reports
// success.
bool DesktopBrowser::show(const std::string &path)
{
    const QString name =
        QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

} // namespace tagwright
