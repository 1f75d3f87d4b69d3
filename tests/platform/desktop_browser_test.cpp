// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_browser.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <map>

namespace tagwright {

namespace {

// A desktop of its own in a temporary folder: the XDG folders, a PATH with only its own
// programs, and scripts that note how they were started.
class DesktopBrowserTest : public ::testing::Test {
protected:
    // Every place where a handler could be looked up is pointed into the temporary folder, so the
    // settings of the machine running the tests have no effect. "none" stays empty and stands for
    // the system-wide folders.
    DesktopBrowserTest()
    {
        for (const char *folder : {"config", "data/applications", "bin", "none"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
        setVariable("HOME", path("home"));
        setVariable("XDG_CONFIG_HOME", path("config"));
        setVariable("XDG_CONFIG_DIRS", path("none"));
        setVariable("XDG_DATA_HOME", path("data"));
        setVariable("XDG_DATA_DIRS", path("none"));
        setVariable("PATH", path("bin"));
        // Both are removed, so that neither a desktop's own list of defaults nor a browser named
        // in the environment can decide the outcome.
        setVariable("XDG_CURRENT_DESKTOP", std::nullopt);
        setVariable("BROWSER", std::nullopt);
        // What the package installs, over a stand-in for the program.
        addScript("bin/tagwright", "tagwright-ran");
        addEntry("org.tagwright.Tagwright.desktop", path("bin/tagwright") + " %f");
    }

    ~DesktopBrowserTest() override
    {
        // A null value means that the variable was not set before. It is removed again, since an
        // empty variable is not the same as a missing one.
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    QString path(const QString &name) const { return m_root.filePath(name); }

    void write(const QString &name, const QByteArray &text, bool executable = false)
    {
        // Opening for writing empties an existing file, so a second call with the same name
        // replaces the text. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    // A program that writes its arguments, one a line, to `record` and nothing else.
    void addScript(const QString &name, const QString &record)
    {
        // The arguments go to a ".part" file that is then renamed, so a test waiting for the
        // record never reads it half written. mv is called by its full path because PATH holds
        // only the test's own programs.
        write(name,
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path(record).toUtf8() + ".part'\n" +
                  "/bin/mv '" + path(record).toUtf8() + ".part' '" + path(record).toUtf8() + "'\n",
              true);
    }

    // The id is the file name, and it is also how the list of defaults refers to the entry.
    void addEntry(const QString &id, const QString &exec)
    {
        write("data/applications/" + id, "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() +
                                             "\nExec=" + exec.toUtf8() + "\n");
    }

    // The entries are ids separated by semicolons, the preferred one first.
    void setHttpDefaults(const QByteArray &entries)
    {
        write("config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=" + entries + "\n");
    }

    // The lines a script wrote, once it has; none when it has not within a few seconds.
    std::optional<QStringList> recorded(const QString &record, int waitMilliseconds = 10000)
    {
        QFile file(path(record));
        // Looks every 20 ms until the record is there or the time is up; a wait of 0 looks just
        // once.
        for (QDeadlineTimer deadline(waitMilliseconds); !file.exists() && !deadline.hasExpired();)
            QThread::msleep(20);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The last line ends in a newline, and skipping empty parts drops the empty string after
        // it. A script started without arguments thus gives an empty list, while one that never
        // ran gives no list at all.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_root;
    DesktopBrowser m_browser;

private:
    void setVariable(const char *name, const std::optional<QString> &value)
    {
        // Only the first call for a variable saves its value, so setting it again cannot overwrite
        // what the destructor has to restore.
        if (!m_saved.contains(name)) {
            m_saved[name] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }

    std::map<const char *, std::optional<QByteArray>> m_saved;
};

TEST_F(DesktopBrowserTest, StartsTheNextHandlerWhenTagwrightIsTheDefault)
{
    // The spaces in the program's and the page's names test that the quoted Exec path stays one
    // word and that the page arrives as one argument.
    addScript("bin/fake browser", "browser-ran");
    addEntry("fake-browser.desktop", "\"" + path("bin/fake browser") + "\" --new-tab %u");
    // Tagwright comes first, so simply starting the default would open the page in the program
    // itself; the handler after it has to be chosen.
    setHttpDefaults("org.tagwright.Tagwright.desktop;fake-browser.desktop;");
    write("my page.html", "<P>");

    ASSERT_EQ(m_browser.show(QFile::encodeName(path("my page.html")).toStdString()),
              BrowserStart::Started);

    // The browser gets a file URL with the space encoded as %20, not the plain path that was
    // handed to show().
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(path("my page.html")).toEncoded());
    EXPECT_TRUE(url.endsWith("/my%20page.html")) << url.toStdString();
    EXPECT_EQ(recorded("browser-ran"), (QStringList{"--new-tab", url}));
    // The browser's record is already there, so this looks once without waiting.
    EXPECT_EQ(recorded("tagwright-ran", 0), std::nullopt);
}

TEST_F(DesktopBrowserTest, FindsNoneWhereEveryHandlerIsTagwright)
{
    setHttpDefaults("org.tagwright.Tagwright.desktop;");
    // Debian's fallbacks, both leading to the program too.
    ASSERT_TRUE(QFile::link(path("bin/tagwright"), path("bin/sensible-browser")));
    // This link leads to Tagwright in two steps, through sensible-browser, so neither its name nor
    // its direct target gives the program away.
    ASSERT_TRUE(QFile::link(path("bin/sensible-browser"), path("bin/x-www-browser")));
    write("page.html", "<P>");

    EXPECT_EQ(m_browser.show(QFile::encodeName(path("page.html")).toStdString()),
              BrowserStart::NoneFound);
    // Nothing should start, so there is no event to wait for; 200 ms gives a script started by
    // mistake time to leave its record.
    EXPECT_EQ(recorded("tagwright-ran", 200), std::nullopt);
}

} // namespace

} // namespace tagwright
