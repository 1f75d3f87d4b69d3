// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files_store.h"
#include "platform/view_settings_store.h"

#include <QFile>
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

TEST_F(RecentFilesStoreTest, TheViewChoicesComeBackInTheSameFileLeavingTheListAlone)
{
    ASSERT_TRUE(inAnotherRun([] { EXPECT_EQ(QtViewSettingsStore().load(), ViewSettings{}); }));
    ASSERT_TRUE(inAnotherRun([] { QtRecentFileStore().store({"/a.htm"}); }));
    for (const ViewSettings settings :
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

} // namespace

} // namespace tagwright
