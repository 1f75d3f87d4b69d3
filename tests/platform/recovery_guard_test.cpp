// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_journal.h"
#include "platform/posix_file.h"
#include "platform/recovery_guard.h"
#include "platform/recovery_store.h"
#include "tests/support/string_text_buffer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace tagwright {
namespace {

using namespace std::chrono_literals;

// "start" becomes "first start" with the synced change and this with the pending one. A journal
// that replays to "first start" has lost the latest change.
constexpr std::string_view kLatest = "first start latest";

// Reads the journal from disk, so it sees only what the child really wrote. The text returned when
// nothing can be replayed differs from kLatest, so comparisons simply fail.
std::string replayed(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::optional<RecoveredText> recovered = replayJournal(bytes.str());
    return recovered ? recovered->bytes : "<no journal>";
}

enum class Loop { Main, Modal };
// Never is a batch time of an hour, far beyond any wait here, so a write must come from something
// else. Short is 50 ms.
enum class Batch { Never, Short };

// The child's side: a document whose first change is on disk and whose latest is only
// pending, under a guard whose batch does not come in time unless it is Short. Writes 'r' to
// readyFd from inside the running (main or nested) loop, then runs `inLoop`, if any.
template<typename Application>
int runEditor(const std::string &journalPath, int readyFd, Loop loop, Batch batch,
              void (*inLoop)() = nullptr)
{
    // Qt keeps referring to argc and argv, so they must outlive the application object.
    int argc = 1;
    char name[] = "editor";
    char *argv[] = {name, nullptr};
    Application application(argc, argv);
    PosixJournalStorage storage(journalPath);
    StringTextBuffer buffer("start");
    RecoveryJournal journal(storage, textOf(buffer));
    follow(journal, buffer);
    journal.reset({"/doc.html", "UTF-8"});
    // The guard is declared after the journal it watches, so on a normal return it is destroyed
    // first.
    RecoveryGuard guard(batch == Batch::Short ? 50 : 3'600'000);
    guard.watch(journal);
    // This change goes to disk through the explicit sync. A child that cannot write it ends with
    // 3, which no test takes for success.
    buffer.replace(0, 0, "first ");
    if (!journal.sync().ok)
        return 3;
    // No sync follows, so this change reaches the disk only if the guard writes it.
    buffer.replace(buffer.size(), 0, " latest");
    // The timer delays the ready byte until exec() is running. By then the guard is in place and
    // the latest change is pending, so the parent can act at once.
    QTimer::singleShot(0, [&] {
        const auto ready = [readyFd, inLoop] {
            const char byte = 'r';
            if (::write(readyFd, &byte, 1) != 1)
                std::_Exit(4);
            if (inLoop)
                inLoop();
        };
        if (loop == Loop::Modal) {
            // What a question box runs while it waits for an answer.
            QEventLoop nested;
            // Armed before nested.exec(), this second timer fires inside the nested loop, so the
            // byte proves that loop is running.
            QTimer::singleShot(0, ready);
            nested.exec();
        } else {
            ready();
        }
    });
    return Application::exec();
}

struct Child {
    pid_t pid = -1;
    int ready = -1; // read end
};

// Forks and runs body in the child with the pipe's write end; what body returns becomes the exit
// status. The parent has to reap the pid and close the read end.
template<typename Body>
Child spawn(Body &&body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        // _Exit skips exit handlers and the destructors of objects copied by the fork, so the
        // child does not remove the test's folder or stop its X server.
        std::_Exit(body(ends[1]));
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

bool awaitReady(const Child &child, std::chrono::milliseconds within = 20s)
{
    pollfd ready{child.ready, POLLIN, 0};
    char byte = 0;
    // poll also returns 1 when the child has died and its end of the pipe is closed. The read then
    // gives 0 bytes, so a dead child counts as not ready without waiting out the time.
    return ::poll(&ready, 1, static_cast<int>(within.count())) == 1 &&
           ::read(child.ready, &byte, 1) == 1;
}

// waitpid's status, or -1 when the child did not end within the time.
int awaitEnd(pid_t pid, std::chrono::milliseconds within = 20s)
{
    const auto until = std::chrono::steady_clock::now() + within;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, which lets the loop watch the
    // clock.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // A child that overstays is killed and reaped, so none is left running behind a failed
        // test.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return status;
}

class RecoveryGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique letters over the X's in place, so it needs a writable string.
        // A folder for each test keeps parallel runs off each other's journal.
        std::string name = (std::filesystem::temp_directory_path() / "guard-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        journal = folder + "/doc.journal";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string journal;
};

TEST_F(RecoveryGuardTest, EndingSignalWritesThePendingChangeAtOnce)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        for (const Loop loop : {Loop::Main, Loop::Modal}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (loop == Loop::Modal ? ", modal" : ""));
            const Child child = spawn([&](int ready) {
                return runEditor<QCoreApplication>(journal, ready, loop, Batch::Never);
            });
            // A signal sent before the ready byte could arrive before the guard exists or before
            // there is a pending change.
            ASSERT_TRUE(awaitReady(child));
            ::kill(child.pid, signal);
            const int status = awaitEnd(child.pid);
            ::close(child.ready);
            // It dies of the signal, as its sender expects.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(replayed(journal), kLatest);
            // Without this, the next case could pass on the journal left by this one.
            std::filesystem::remove(journal);
        }
    }
}

// What the program does last at a signal runs after the journals are written, the latest
// made first, and only while it lives.
TEST_F(RecoveryGuardTest, TheActionsAtASignalledEndRunOnceTheJournalsAreWritten)
{
    const std::string said = folder + "/said";
    const auto say = [&said](const std::string &what) {
        std::ofstream(said, std::ios::app) << what;
    };
    const Child child = spawn([&](int ready) {
        const AtSignalledEnd first([&] { say("first;"); });
        {
            const AtSignalledEnd ended([&] { say("ended;"); });
        }
        const AtSignalledEnd latest([&] {
            say(replayed(journal) == kLatest ? "latest, the journal written;" : "latest;");
        });
        return runEditor<QCoreApplication>(journal, ready, Loop::Modal, Batch::Never);
    });
    ASSERT_TRUE(awaitReady(child));
    ::kill(child.pid, SIGTERM);
    const int status = awaitEnd(child.pid);
    ::close(child.ready);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    std::ifstream in(said);
    const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(told, "latest, the journal written;first;");
}

TEST_F(RecoveryGuardTest, QtsWaysOfEndingOnALostDisplayWriteThePendingChange)
{
    struct Case {
        const char *name;
        void (*end)();
    };
    // The lambdas capture nothing, so they convert to the plain function pointers that runEditor
    // takes.
    const Case cases[] = {
        // What Qt's xcb connection does, from inside the event loop.
        {"exit(1)", [] { std::exit(1); }},
        // Its warning comes first: that alone must do, should exit() never get to run us.
        {"the warning, then no exit handlers",
         [] {
             qWarning("The X11 connection broke (error 1). Did the X11 server die?");
             // _Exit runs no exit handlers or destructors, so a latest change found on disk must
             // have been written while the warning was being issued.
             std::_Exit(1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Child child = spawn([&](int ready) {
            return runEditor<QCoreApplication>(journal, ready, Loop::Modal, Batch::Never, c.end);
        });
        ASSERT_TRUE(awaitReady(child));
        const int status = awaitEnd(child.pid);
        ::close(child.ready);
        // Unlike the signal cases, the child ends by itself, with the status its ending passes.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(replayed(journal), kLatest);
        std::filesystem::remove(journal);
    }
}

TEST_F(RecoveryGuardTest, ExitOnALibrarysThreadWritesNothingFromThere)
{
    // As libtidy's allocator would, out of memory on the checking thread, while the thread
    // that edits is busy elsewhere.
    const Child child = spawn([&](int ready) {
        return runEditor<QCoreApplication>(journal, ready, Loop::Main, Batch::Never,
                                           [] { std::thread([] { std::exit(2); }).join(); });
    });
    ASSERT_TRUE(awaitReady(child));
    const int status = awaitEnd(child.pid);
    ::close(child.ready);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    // What the last batch wrote, and not the change only pending.
    EXPECT_EQ(replayed(journal), "first start");
}

TEST_F(RecoveryGuardTest, BatchTimerWritesWithoutAnyEnding)
{
    const Child child = spawn([&](int ready) {
        return runEditor<QCoreApplication>(journal, ready, Loop::Main, Batch::Short);
    });
    ASSERT_TRUE(awaitReady(child));
    const auto until = std::chrono::steady_clock::now() + 20s;
    // The child goes on running, so the file is polled from outside. An early look may still find
    // "first start".
    while (replayed(journal) != kLatest && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(replayed(journal), kLatest);
    ::kill(child.pid, SIGKILL); // nothing more is written on this one
    awaitEnd(child.pid);
    ::close(child.ready);
}

// A large change does not wait for the batch: the copy of the file and a Replace All's records
// are on disk at once, written beside the event loop, which keeps running meanwhile.
TEST_F(RecoveryGuardTest, MuchToWriteIsWrittenAtOnceBesideTheEventLoop)
{
    const std::string page = folder + "/page.html";
    const std::string bytes(1 << 20, 'p');
    std::ofstream(page, std::ios::binary) << bytes;
    const std::optional<FileIdentity> read = identityOf(page);
    ASSERT_TRUE(read);

    int argc = 1;
    char name[] = "editor";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    PosixJournalStorage storage(journal);
    StringTextBuffer buffer(bytes);
    RecoveryJournal recovery(storage, textOf(buffer));
    follow(recovery, buffer);
    recovery.reset({page, "UTF-8"}, read);
    RecoveryGuard guard(3'600'000); // a batch that never comes in time
    guard.watch(recovery);

    buffer.replace(0, 1, "P");
    int turns = 0; // of the event loop while the journal is written
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (replayed(journal).compare(0, 2, "Pp") != 0 && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ++turns;
    }
    EXPECT_TRUE(replayed(journal) == buffer.text());
    EXPECT_GT(turns, 1);

    const std::string replaced(100, 'R');
    for (int i = 0; i < 3'000; ++i) // a Replace All's worth of records
        buffer.replace(buffer.size(), 0, replaced);
    while (replayed(journal) != buffer.text() && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(replayed(journal) == buffer.text());
    guard.unwatch(recovery);
}

// The real journal file, whose first writes fail as on a full disk.
class FullDiskAtFirst final : public JournalStorage {
public:
    FullDiskAtFirst(const std::string &path, int failures)
        : m_file(path)
        , m_failures(failures)
    {}
    int attempts = 0;

    IoResult replace(std::string_view head, const TextSource &text) override
    {
        return fail() ? full() : m_file.replace(head, text);
    }
    IoResult replaceCopying(std::string_view head, const std::string &path,
                            const FileIdentity &identity) override
    {
        return fail() ? full() : m_file.replaceCopying(head, path, identity);
    }
    IoResult append(std::string_view bytes) override
    {
        return fail() ? full() : m_file.append(bytes);
    }
    IoResult sync() override { return m_file.sync(); }
    void remove() override { m_file.remove(); }

private:
    bool fail() { return ++attempts <= m_failures; }
    static IoResult full() { return IoResult::failed("No space left on device"); }

    PosixJournalStorage m_file;
    int m_failures;
};

// After failed writes the guard tries again by itself, later each time, until the journal
// holds every edit; it tells of the failure once and of the recovery once.
TEST_F(RecoveryGuardTest, AFailedWriteIsTriedAgainAndToldOnceEachWay)
{
    const Child child = spawn([&](int) {
        int argc = 1;
        char name[] = "editor";
        char *argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        FullDiskAtFirst storage(journal, 3);
        StringTextBuffer buffer("start");
        RecoveryJournal recovery(storage, textOf(buffer));
        follow(recovery, buffer);
        recovery.reset({"/doc.html", "UTF-8"});
        RecoveryGuard guard(20);
        std::string told;
        guard.setFailureHandler(
            [&](const IoResult &result) { told += result.ok ? "ok;" : result.error + ";"; });
        guard.watch(recovery);
        buffer.replace(0, 0, "first ");
        // Edits while the writes fail, as the user goes on typing.
        QTimer::singleShot(30, [&] { buffer.replace(buffer.size(), 0, " latest"); });
        QTimer::singleShot(60, [&] { buffer.replace(buffer.size(), 0, "!"); });
        QTimer::singleShot(3000, [&] { application.quit(); });
        QCoreApplication::exec();
        if (told != "No space left on device;ok;")
            return 10;
        // 20, 40 and 80 ms of waiting, then the write that works: no try a batch.
        if (storage.attempts < 4 || storage.attempts > 8)
            return 11;
        return guard.failing() ? 12 : 0;
    });
    const int status = awaitEnd(child.pid);
    ::close(child.ready);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(replayed(journal), "first start latest!");
}

TEST_F(RecoveryGuardTest, LeavesSignalsAsTheyWereWhenIgnoredOrWhenGone)
{
    struct Case {
        const char *name;
        bool ignoredAtStart; // as nohup starts a program
        bool guardGone;
        bool dies;
    };
    // In the first case SIGHUP must stay ignored and the child returns 0. In the second, the
    // destroyed guard must have put the default action back, so raise() kills the child before it
    // can return.
    for (const Case &c : {Case{"ignored at start", true, false, false},
                          Case{"guard destroyed", false, true, true}}) {
        SCOPED_TRACE(c.name);
        const Child child = spawn([&](int) {
            // This comes before the guard is built, so the guard finds the signal already ignored.
            if (c.ignoredAtStart)
                std::signal(SIGHUP, SIG_IGN);
            int argc = 1;
            char name[] = "editor";
            char *argv[] = {name, nullptr};
            QCoreApplication application(argc, argv);
            auto guard = std::make_unique<RecoveryGuard>();
            if (c.guardGone)
                guard.reset();
            ::raise(SIGHUP);
            QCoreApplication::processEvents(); // where a guard would take it
            return 0;
        });
        // No ready byte is awaited, because the child raises the signal itself.
        const int status = awaitEnd(child.pid);
        ::close(child.ready);
        if (c.dies)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// An X server of our own (Xvfb), to take away from under the program.
class VirtualDisplay {
public:
    // Xvfb picks a free display and writes its number to the given descriptor. If "99" and a
    // newline arrive, m_display becomes ":99"; on any failure it stays empty, which the test
    // checks.
    VirtualDisplay()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr);
            // Reached only when execlp fails, for instance because Xvfb is not installed.
            std::_Exit(127);
        }
        ::close(ends[1]);
        pollfd ready{ends[0], POLLIN, 0};
        // Zero-filled and read one byte short of its size, so it stays a terminated string for
        // strcspn.
        char number[16] = {};
        if (m_pid > 0 && ::poll(&ready, 1, 20'000) == 1 &&
            ::read(ends[0], number, sizeof number - 1) > 0)
            m_display = ":" + std::string(number, std::strcspn(number, "\n"));
        ::close(ends[0]);
    }
    ~VirtualDisplay() { kill(); }

    const std::string &display() const { return m_display; }
    void kill()
    {
        // The check lets the destructor follow an explicit kill(). It also keeps -1 away from
        // ::kill, which would signal every process the user may reach.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST_F(RecoveryGuardTest, LosingTheXDisplayWritesThePendingChange)
{
    // Xvfb started beside others (ctest -j, other builds) may give up on the display number
    // it reported: the program then cannot connect, and another display is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto display = std::make_unique<VirtualDisplay>();
        if (display->display().empty())
            continue;
        // The variables are set in the child only, and before runEditor builds the
        // QGuiApplication, which reads them as it starts.
        const Child child = spawn([&](int ready) {
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("DISPLAY", display->display().c_str(), 1);
            return runEditor<QGuiApplication>(journal, ready, Loop::Modal, Batch::Never);
        });
        if (!awaitReady(child)) {
            // With no time allowed, a child that is still running is killed almost at once, before
            // the next attempt uses the same journal path.
            awaitEnd(child.pid, 0s);
            ::close(child.ready);
            std::filesystem::remove(journal);
            continue;
        }
        // SIGKILL gives the server no chance to say goodbye, so the child sees its connection
        // break while in the nested loop.
        display->kill();
        const int status = awaitEnd(child.pid);
        ::close(child.ready);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(replayed(journal), kLatest);
        // One attempt that got as far as losing its display settles the test; the others only make
        // up for failed starts.
        return;
    }
    GTEST_SKIP() << "no program could connect to an Xvfb of its own";
}

} // namespace
} // namespace tagwright
