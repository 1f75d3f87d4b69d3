// SPDX-License-Identifier: GPL-3.0-or-later
// Saves in place cut short, with real files: the record that finds them at the next start, the
// old bytes put back from their copy, and a signal or an exit() that comes while the save runs.
#include "platform/posix_file.h"
#include "platform/recovery_guard.h"
#include "platform/unfinished_saves.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tagwright {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPiece = 1 << 20; // more than the writer gathers, so each goes at once
const std::string kOld = std::string(3 * kPiece, 'o') + "old end\n";
const std::string kNew = std::string(4 * kPiece, 'n') + "new end\n";

std::string bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The new text in pieces, calling `between` after the first two have gone out.
ByteSource newText(const std::function<void()> &between)
{
    return [between](const ByteSink &sink) {
        for (std::size_t at = 0; at < kNew.size(); at += kPiece) {
            if (!sink(std::string_view(kNew).substr(at, kPiece)))
                return false;
            if (at == kPiece)
                between();
        }
        return true;
    };
}

class UnfinishedSavesTest : public testing::Test {
protected:
    UnfinishedSavesTest()
    {
        fs::create_directories(site);
        fs::create_directories(state);
        put(page, kOld);
        // A second name: the save cannot replace the file and writes it in place.
        fs::create_hard_link(page, site / "other-name.html");
    }

    // What the site folder holds besides the page and its other name.
    std::vector<std::string> litter() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(site)) {
            const std::string name = entry.path().filename().string();
            if (name != "page.html" && name != "other-name.html")
                names.push_back(name);
        }
        return names;
    }
    std::size_t records() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(state), {}));
    }

    // Saves the new text in a child, which runs `between` halfway through the write; gives
    // back how the child ended.
    int saveInChild(const std::function<void()> &between, const std::function<void()> &first = {})
    {
        const pid_t child = fork();
        if (child == 0) {
            if (first)
                first();
            const WriteResult written =
                writeRegularFile(page.string(), newText(between), state.string());
            std::_Exit(written.ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // A save killed halfway, when two pieces of the new text are over the old ones. While it
    // runs, its record is not offered to another program.
    void killHalfWay()
    {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            writeRegularFile(page.string(), newText([&] {
                                 const char go = 'g';
                                 if (write(ends[1], &go, 1) != 1)
                                     std::_Exit(3);
                                 pause();
                             }),
                             state.string());
            std::_Exit(4);
        }
        close(ends[1]);
        char go = 0;
        ASSERT_EQ(read(ends[0], &go, 1), 1);
        close(ends[0]);
        EXPECT_TRUE(UnfinishedSaves(state.string()).list().empty());
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::string mix = kNew.substr(0, 2 * kPiece) + kOld.substr(2 * kPiece);
        ASSERT_EQ(bytesOf(page), mix);
        ASSERT_EQ(litter().size(), 1u);
        ASSERT_EQ(records(), 1u);
    }

    QTemporaryDir temporary;
    const fs::path site = fs::path(temporary.path().toStdString()) / "site";
    const fs::path state = fs::path(temporary.path().toStdString()) / "state";
    const fs::path page = site / "page.html";
};

TEST_F(UnfinishedSavesTest, AKilledSaveIsOfferedOnceAndYesPutsTheOldBytesBack)
{
    killHalfWay();
    UnfinishedSaves saves(state.string());
    const std::vector<UnfinishedSave> found = saves.list();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, page.string());
    EXPECT_EQ(fs::path(found[0].copy), site / litter().at(0));
    EXPECT_FALSE(found[0].replaced);
    // Not to a second program starting meanwhile.
    EXPECT_TRUE(UnfinishedSaves(state.string()).list().empty());
    ASSERT_TRUE(saves.putBack(found[0]).ok);
    EXPECT_EQ(bytesOf(page), kOld);
    EXPECT_TRUE(litter().empty());
    EXPECT_EQ(records(), 0u);
}

TEST_F(UnfinishedSavesTest, NoKeepsTheFileAsItIsAndDeletesTheCopy)
{
    killHalfWay();
    const std::string mix = bytesOf(page);
    UnfinishedSaves saves(state.string());
    const std::vector<UnfinishedSave> found = saves.list();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(saves.forget(found[0], false).ok);
    EXPECT_EQ(bytesOf(page), mix);
    EXPECT_TRUE(litter().empty());
    EXPECT_EQ(records(), 0u);
}

TEST_F(UnfinishedSavesTest, RecordsWithNothingToAskGoWithoutAWord)
{
    struct Case {
        const char *what;
        std::function<void()> after;
        std::size_t copiesLeft;
    } const cases[] = {
        // The save had ended: the copy goes before the record.
        {"copy gone", [this] { fs::remove(site / litter().at(0)); }, 0},
        // Cut short while it was written, which is before the file is touched.
        {"record cut short",
         [this] {
             const fs::path record = fs::directory_iterator(state)->path();
             fs::resize_file(record, fs::file_size(record) / 2);
         },
         1},
        // Killed before its first new byte went in.
        {"file as its copy", [this] { put(page, kOld); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        killHalfWay();
        if (HasFatalFailure())
            return;
        c.after();
        EXPECT_TRUE(UnfinishedSaves(state.string()).list().empty());
        EXPECT_EQ(records(), 0u);
        EXPECT_EQ(litter().size(), c.copiesLeft);
        for (const std::string &name : litter())
            fs::remove(site / name);
        put(page, kOld);
    }
}

TEST_F(UnfinishedSavesTest, AFileReplacedSinceIsNotWrittenAndItsCopyStays)
{
    killHalfWay();
    const fs::path replacement = site / "replacement";
    put(replacement, "another program's file");
    fs::rename(replacement, page);
    UnfinishedSaves saves(state.string());
    const std::vector<UnfinishedSave> found = saves.list();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].replaced);
    EXPECT_FALSE(saves.putBack(found[0]).ok);
    EXPECT_EQ(bytesOf(page), "another program's file");
    ASSERT_TRUE(saves.forget(found[0], true).ok);
    EXPECT_EQ(records(), 0u);
    ASSERT_EQ(litter().size(), 1u);
    EXPECT_EQ(bytesOf(site / litter()[0]), kOld);
}

// Qt's own exit(1) on a lost display comes from inside the event loop that a save's progress
// runs; the program's exit handler abandons the save.
TEST_F(UnfinishedSavesTest, AnExitDuringTheSavePutsTheOldBytesBack)
{
    const int status =
        saveInChild([] { std::exit(1); }, [] { std::atexit([] { abandonWritingFile(); }); });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(bytesOf(page), kOld);
    EXPECT_TRUE(litter().empty());
    EXPECT_EQ(records(), 0u);
}

// The guard serves the signal from the event loop that the save's progress runs: the save
// ends first, and the program then dies of the signal.
TEST_F(UnfinishedSavesTest, ASignalDuringTheSaveLetsItEndFirst)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        put(page, kOld);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            int argc = 1;
            char name[] = "editor";
            char *argv[] = {name, nullptr};
            QCoreApplication application(argc, argv);
            RecoveryGuard guard;
            const WriteResult written = writeRegularFile(page.string(), newText([signal] {
                                                             std::raise(signal);
                                                             QCoreApplication::processEvents();
                                                         }),
                                                         state.string());
            const char saved = written.ok ? 's' : 'f';
            if (write(ends[1], &saved, 1) != 1)
                std::_Exit(3);
            QCoreApplication::processEvents();
            std::_Exit(4);
        }
        close(ends[1]);
        char saved = 0;
        const ssize_t told = read(ends[0], &saved, 1);
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(told == 1 ? saved : '-', 's');
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(bytesOf(page), kNew);
        EXPECT_TRUE(litter().empty());
        EXPECT_EQ(records(), 0u);
    }
}

} // namespace
} // namespace tagwright
