// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_browser.h"

#include "core/browser_choice.h"
#include "platform/path_names.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace tagwright {

namespace {

// Opens a local file in a browser found through the desktop's settings. show() gathers the
// environment, this program's own path and the file's address into a BrowserSearch,
// browserLaunches() turns that into launches, asking MachineFiles about the disk, and show() tries
// them in order until one starts. encoded() turns Qt's names back into the byte strings that the
// search works with.
std::string encoded(const QString &name)
{
    return QFile::encodeName(name).toStdString();
}

constexpr qint64 kMaximumFileSize = 8 * 1024 * 1024;

class MachineFiles final : public DesktopFiles {
public:
    std::optional<std::string> read(const std::string &path) const override
    {
        // Not a pipe, which would hold the preview until something wrote to it, nor more
        // than an association file or a desktop entry ever holds.
        const QFileInfo info(pathToQt(path));
        QFile file(info.filePath());
        if (!info.isFile() || info.size() > kMaximumFileSize || !file.open(QIODevice::ReadOnly))
            return {};
        // The limit is repeated because the file may have grown since its size was taken.
        return file.read(kMaximumFileSize).toStdString();
    }

    std::optional<std::string> findProgram(const std::string &command) const override
    {
        const QString name = pathToQt(command);
        // A relative path would depend on the folder Tagwright was started from.
        if (name.contains(u'/') && !name.startsWith(u'/'))
            return {};
        const QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty())
            return {};
        return encoded(found);
    }

    std::string realPath(const std::string &path) const override
    {
        const QString real = QFileInfo(pathToQt(path)).canonicalFilePath();
        // canonicalFilePath() is empty for a path that does not exist; the path is then given back
        // unchanged.
        return real.isEmpty() ? path : encoded(real);
    }
};

std::optional<std::string> environmentVariable(const char *name)
{
    // A variable that is set but empty gives an empty string, not nullopt.
    if (!qEnvironmentVariableIsSet(name))
        return {};
    return qgetenv(name).toStdString();
}

} // namespace

BrowserStart DesktopBrowser::show(const std::string &path)
{
    BrowserSearch search;
    search.places = xdgPlaces(environmentVariable);
    search.ownProgram = encoded(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    search.browserVariable = environmentVariable("BROWSER");
    search.url = QUrl::fromLocalFile(pathToQt(path)).toEncoded().toStdString();
    search.path = path;
    const MachineFiles files;
    const std::vector<BrowserLaunch> launches = browserLaunches(search, files);
    if (launches.empty())
        return BrowserStart::NoneFound;
    for (const BrowserLaunch &launch : launches) {
        QStringList arguments;
        for (const std::string &argument : launch.arguments)
            arguments.append(pathToQt(argument));
        // True means only that the process started; later launches are then not tried, whatever it
        // goes on to do.
        if (QProcess::startDetached(pathToQt(launch.program), arguments))
            return BrowserStart::Started;
    }
    return BrowserStart::Failed;
}

} // namespace tagwright
