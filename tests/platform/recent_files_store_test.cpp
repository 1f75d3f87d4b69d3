// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files_store.h"
#include "platform/view_settings_store.h"
#include "tests/support/address_space.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tagwright {

namespace {

// Each run is a process of its own, as a run of the program is, with the user's config
// folder in a temporary one: QSettings reads the folder once, at its first use.
class RecentFilesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Runs `run` in a child process; true when it ended well.
    template<typename Run>
    bool inAnotherRun(Run run)
    {
        const pid_t child = fork();
        if (child == 0) {
            run();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    QString settingsFile() const { return m_config.filePath("Tagwright/Tagwright.conf"); }

private:
    QTemporaryDir m_config;
};

TEST_F(RecentFilesStoreTest, TheListComesBackInTheNextRunByteForByte)
{
    const std::vector<std::string> paths{
        "/home/u/\xe9t\xe9 latin-1.htm", // not UTF-8
        "/home/u/caf\xc3\xa9.html",      // UTF-8
        "/home/u/odd \\ \"quoted\" ; = , [x] %41 @ByteArray(.htm",
        std::string("/home/u/\x01\x7f\xff", 11),
    };
    ASSERT_TRUE(inAnotherRun([] { EXPECT_TRUE(QtRecentFileStore().load().empty()); }));
    ASSERT_TRUE(inAnotherRun([&paths] { QtRecentFileStore().store(paths); }));
    EXPECT_TRUE(QFile::exists(settingsFile()));
    ASSERT_TRUE(inAnotherRun([&paths] { EXPECT_EQ(QtRecentFileStore().load(), paths); }));

    // A shorter list leaves none of the longer one behind.
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().store({"/b.htm"}); }));
    ASSERT_TRUE(inAnotherRun(
        [] { EXPECT_EQ(QtRecentFileStore().load(), std::vector<std::string>{"/b.htm"}); }));
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().store({}); }));
    ASSERT_TRUE(inAnotherRun([] { EXPECT_TRUE(QtRecentFileStore().load().empty()); }));
}

// The settings file is the user's to edit, or anyone's who can write it: its count is not
// believed. Only the first ten entries are read, as many as are kept, whatever it claims.
TEST_F(RecentFilesStoreTest, ReadsNoMoreEntriesThanAreKept)
{
    std::vector<std::string> kept;
    std::string entries;
    for (int i = 1; i <= 15; ++i) {
        const std::string path = "/site/page" + std::to_string(i) + ".htm";
        if (kept.size() < kMaximumRecentFiles)
            kept.push_back(path);
        entries += std::to_string(i) + "\\path=@ByteArray(" + path + ")\n";
    }
    for (const std::string claimed : {"15", "2147483647"}) {
        SCOPED_TRACE(claimed);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            QByteArray::fromStdString("[recentFiles]\n" + entries + "size=" + claimed + "\n"));
        file.close();
        // An alarm, and a limit on memory where the sanitizer allows one, so that reading
        // every claimed entry fails the test rather than holding it.
        EXPECT_TRUE(inAnotherRun([&kept] {
            alarm(60);
            limitAddressSpace(512 << 20);
            EXPECT_EQ(QtRecentFileStore().load(), kept);
        }));
    }
}

TEST_F(RecentFilesStoreTest, TheLastSessionComesBackBesideTheListByteForByte)
{
    const Session session{{{"/home/u/\xe9t\xe9.htm", 12},
                           {"/home/u/odd \\ \"q\" ; = , [x] %41.htm", 0},
                           {std::string("/home/u/\x01\x7f\xff", 11), 5'000'000'000}},
                          1};
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtRecentFileStore().loadSession(), Session{}); }));
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().store({"/a.htm"}); }));
    ASSERT_TRUE(inAnotherRun([&session] { QtRecentFileStore().storeSession(session); }));
    ASSERT_TRUE(inAnotherRun([&session] {
        EXPECT_EQ(QtRecentFileStore().loadSession(), session);
        EXPECT_EQ(QtRecentFileStore().load(), std::vector<std::string>{"/a.htm"});
    }));
    // A shorter session leaves nothing of the longer one.
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().storeSession({{{"/b.htm", 3}}, 0}); }));
    ASSERT_TRUE(inAnotherRun([] {
        EXPECT_EQ(QtRecentFileStore().loadSession(), (Session{{{"/b.htm", 3}}, 0}));
    }));
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().storeSession({}); }));
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtRecentFileStore().loadSession(), Session{}); }));
}

// What a hand or another program wrote into the session is read with the same care as the
// list: the count is not believed, nor a caret or shown document that is no number.
TEST_F(RecentFilesStoreTest, AWrittenSessionIsReadWithinBounds)
{
    std::string entries;
    for (std::size_t i = 1; i <= kMaximumSessionDocuments + 3; ++i)
        entries += std::to_string(i) + "\\path=@ByteArray(/p" + std::to_string(i) + ")\n";
    entries += "1\\caret=nonsense\n2\\caret=-4\n3\\caret=77\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString("[General]\nlastSessionShown=many\n[lastSession]\n" +
                                         entries + "size=2147483647\n"));
    file.close();
    EXPECT_TRUE(inAnotherRun([] {
        alarm(60);
        limitAddressSpace(512 << 20);
        const Session session = QtRecentFileStore().loadSession();
        ASSERT_EQ(session.documents.size(), kMaximumSessionDocuments);
        EXPECT_EQ(session.documents[0], (SessionDocument{"/p1", 0}));
        EXPECT_EQ(session.documents[1], (SessionDocument{"/p2", 0}));
        EXPECT_EQ(session.documents[2], (SessionDocument{"/p3", 77}));
        EXPECT_EQ(session.documents.back().path, "/p" + std::to_string(kMaximumSessionDocuments));
        EXPECT_EQ(session.shown, 0U);
    }));
}

TEST_F(RecentFilesStoreTest, TheViewChoicesComeBackInTheSameFileLeavingTheListAlone)
{
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtViewSettingsStore().load(), ViewSettings{}); }));
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().store({"/a.htm"}); }));
    for (const ViewSettings &settings :
         {ViewSettings{true, false, false}, ViewSettings{false, true, false},
          ViewSettings{false, false, true}}) {
        ASSERT_TRUE(inAnotherRun([settings] { QtViewSettingsStore().store(settings); }));
        ASSERT_TRUE(
            inAnotherRun([settings] { EXPECT_EQ(QtViewSettingsStore().load(), settings); }));
    }
    EXPECT_TRUE(QFile::exists(settingsFile()));
    ASSERT_TRUE(inAnotherRun(
        [] { EXPECT_EQ(QtRecentFileStore().load(), std::vector<std::string>{"/a.htm"}); }));
}

TEST_F(RecentFilesStoreTest, TheZoomWordWrapFontAndColoursComeBackInTheNextRun)
{
    ViewSettings settings;
    settings.wordWrap = false;
    settings.zoom = -3;
    settings.font = FontSetting{"Liberation Serif", 13.5f, true, false, true, false};
    settings.textColor = 0x00123456;
    settings.backgroundColor = 0;
    ASSERT_TRUE(inAnotherRun([&settings] { QtViewSettingsStore().store(settings); }));
    ASSERT_TRUE(inAnotherRun([&settings] { EXPECT_EQ(QtViewSettingsStore().load(), settings); }));
    // Back to the first start's font and colours: none is kept any more.
    ASSERT_TRUE(inAnotherRun([] { QtViewSettingsStore().store(ViewSettings{}); }));
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtViewSettingsStore().load(), ViewSettings{}); }));

    // What the user wrote into the file by hand, beyond reason, is not believed.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[view]\nzoom=100000\nfontName=Serif\nfontSize=-4\ntextColor=nonsense\n"
               "backgroundColor=4294967295\n");
    file.close();
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtViewSettingsStore().load(), ViewSettings{}); }));
}

} // namespace

} // namespace tagwright
