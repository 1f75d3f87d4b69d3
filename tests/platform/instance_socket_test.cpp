// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_socket.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tagwright {

namespace {

using namespace std::chrono_literals;
using Outcome = InstanceStart::Outcome;
constexpr uid_t kOtherUser = 65534;

// Gives each test a fresh temporary folder with a private subfolder for the socket. A test calls
// claim to start as a program would, hands the listening descriptor of a Serve outcome to serve,
// and then runs the event loop so that the server can answer. Later claims against a running
// server go through std::async and waitFor, because a claim blocks while it waits and would hold
// up the very loop that has to answer it. Listening descriptors that got no server are closed by
// hand.
class InstanceSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temporary.isValid());
        m_folder = m_temporary.path().toStdString() + "/tagwright";
        ASSERT_EQ(mkdir(m_folder.c_str(), 0700), 0);
    }

    std::string path() const { return m_folder + "/x11-_3a9"; }

    // Reads nothing of the fixture but m_folder, which stays as SetUp left it, so several claims
    // can run at once on threads of their own.
    InstanceStart claim(const std::vector<std::string> &files,
                        std::chrono::milliseconds timeout = 3s) const
    {
        return claimOrHandOver(m_folder, "x11-_3a9", encodeInstanceMessage({files}), timeout);
    }

    // A server over `listening` that records what it is handed.
    std::unique_ptr<InstanceServer> serve(int listening, std::chrono::milliseconds timeout = 2s)
    {
        // The callback holds the fixture's this pointer, so the server has to go before the
        // fixture does. Each test keeps it in a local variable, which sees to that.
        return std::make_unique<InstanceServer>(
            listening, m_folder, "x11-_3a9",
            [this](const InstanceMessage &message) { m_received.push_back(message.files); },
            timeout);
    }

    // Runs the event loop until `claimed` has its outcome.
    static InstanceStart waitFor(std::future<InstanceStart> &claimed)
    {
        // A wait of 0 ms just asks whether the result is there. Blocking here instead would starve
        // the server of its event loop, and the claim would wait for an answer that cannot come.
        while (claimed.wait_for(0ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return claimed.get();
    }

    // A connection to the socket, as any program of the user could make one.
    int connectRaw() const
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        return fd;
    }

    QTemporaryDir m_temporary;
    std::string m_folder;
    std::vector<std::vector<std::string>> m_received;
};

TEST_F(InstanceSocketTest, ASecondStartHandsItsFilesToTheFirst)
{
    const InstanceStart first = claim({"/a.html"});
    ASSERT_EQ(first.outcome, Outcome::Serve);
    struct stat info {};
    ASSERT_EQ(lstat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Linux asks for write permission on the socket file before it lets a process connect, so 0600
    // already keeps other ordinary users out.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    auto server = serve(first.listening);
    // The second list is empty: a start without files still has to reach the first one, as a
    // message with no files in it.
    for (const std::vector<std::string> &files :
         {std::vector<std::string>{"/b.html", "/c d.html"}, std::vector<std::string>{}}) {
        auto second = std::async(std::launch::async, [&] { return claim(files); });
        EXPECT_EQ(waitFor(second).outcome, Outcome::HandedOver);
        // back() on an empty vector is undefined, so the test stops here if nothing arrived.
        ASSERT_FALSE(m_received.empty());
        EXPECT_EQ(m_received.back(), files);
    }
    EXPECT_EQ(m_received.size(), 2U);
    server.reset();
    EXPECT_NE(lstat(path().c_str(), &info), 0) << "the socket outlived its program";
}

TEST_F(InstanceSocketTest, OfStartsAtOnceExactlyOneServes)
{
    // Which of the three threads gets the socket is up to the scheduler, so the race is run 20
    // times to meet different orders.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::future<InstanceStart>> starts;
        for (int i = 0; i < 3; ++i)
            starts.push_back(std::async(std::launch::async, [&] { return claim({"/p.html"}); }));
        // The one that serves is given its server as soon as it is known; the others wait
        // for its answer meanwhile.
        std::unique_ptr<InstanceServer> server;
        // A missing key reads as 0 through operator[]. With three starts, 1 Serve and 2 HandedOver
        // also prove that none of them ended as Alone.
        std::map<Outcome, int> outcomes;
        for (std::size_t done = 0; done < starts.size();) {
            for (std::future<InstanceStart> &start : starts) {
                // get() leaves a future invalid, so valid() skips the starts already counted and
                // keeps get() from being called twice on one of them.
                if (!start.valid() || start.wait_for(0ms) != std::future_status::ready)
                    continue;
                const InstanceStart outcome = start.get();
                ++outcomes[outcome.outcome];
                ++done;
                if (outcome.outcome == Outcome::Serve)
                    server = serve(outcome.listening);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(outcomes[Outcome::Serve], 1) << round;
        EXPECT_EQ(outcomes[Outcome::HandedOver], 2) << round;
        server.reset();
    }
}

TEST_F(InstanceSocketTest, TheSocketOfADeadProgramIsReplaced)
{
    const InstanceStart dead = claim({});
    ASSERT_EQ(dead.outcome, Outcome::Serve);
    close(dead.listening); // killed: nobody listens, the file stays
    struct stat info {};
    // Closing a bound Unix socket does not remove its file. This makes sure the stale file is
    // really there, or the next claim would merely be a first start.
    ASSERT_EQ(lstat(path().c_str(), &info), 0);
    const InstanceStart next = claim({"/a.html"}, 500ms);
    ASSERT_EQ(next.outcome, Outcome::Serve);
    auto server = serve(next.listening);
    auto second = std::async(std::launch::async, [&] { return claim({"/b.html"}); });
    EXPECT_EQ(waitFor(second).outcome, Outcome::HandedOver);
    // The file of the start that became the server is absent, since a start that serves sends no
    // message; it has its own files already.
    EXPECT_EQ(m_received, std::vector<std::vector<std::string>>{{"/b.html"}});
}

TEST_F(InstanceSocketTest, WhatIsNotTheUsersOwnSocketIsLeftAlone)
{
    // A file that is no socket, in the socket's place: kept, and this start runs alone.
    {
        std::FILE *planted = std::fopen(path().c_str(), "w");
        ASSERT_NE(planted, nullptr);
        std::fclose(planted);
        EXPECT_EQ(claim({}).outcome, Outcome::Alone);
        struct stat info {};
        EXPECT_EQ(lstat(path().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // Clears the place again, so that the claim below can bind a socket of its own there.
        unlink(path().c_str());
    }
    // The skip comes after the first half on purpose: an ordinary user still gets the check with
    // the planted file.
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's socket needs root to make";
    // A listening socket another user owns: not handed anything, and not replaced.
    const InstanceStart theirs = claim({});
    ASSERT_EQ(theirs.outcome, Outcome::Serve);
    // Changes the owner of the socket's file alone. The descriptor in this process goes on
    // listening, so the claim below meets a live socket that belongs to someone else.
    ASSERT_EQ(chown(path().c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(claim({"/a.html"}, 500ms).outcome, Outcome::Alone);
    close(theirs.listening);
    // With the listener closed the socket looks as dead as in TheSocketOfADeadProgramIsReplaced,
    // where it was replaced. Here the owner differs, and that has to outweigh it.
    EXPECT_EQ(claim({"/a.html"}, 500ms).outcome, Outcome::Alone) << "another's socket replaced";
}

TEST_F(InstanceSocketTest, OnlyAFolderOfTheUsersOwnHoldsTheSocket)
{
    const std::string runtime = m_temporary.path().toStdString();
    // SetUp has already made a tagwright folder directly below the temporary one, so a new parent
    // is needed to see the folder being created.
    const std::string fresh = runtime + "/fresh";
    ASSERT_EQ(mkdir(fresh.c_str(), 0700), 0);
    ASSERT_EQ(instanceSocketFolder(fresh), fresh + "/tagwright");
    struct stat info {};
    ASSERT_EQ(lstat((fresh + "/tagwright").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700);
    EXPECT_EQ(instanceSocketFolder(fresh), fresh + "/tagwright") << "made once, then kept";

    struct Case {
        const char *name;
        std::function<void(const std::string &folder)> make;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"open to the group", [](const std::string &f) { mkdir(f.c_str(), 0750); }},
        {"open to all",
         [](const std::string &f) { mkdir(f.c_str(), 0777), chmod(f.c_str(), 0777); }},
        {"a link to a folder of the user's own",
         [&fresh](const std::string &f) {
             // The link leads to the folder accepted above, so the link itself is the one thing
             // left to refuse. A check that followed links would let it pass.
             ASSERT_EQ(symlink((fresh + "/tagwright").c_str(), f.c_str()), 0);
         }},
        {"a file", [](const std::string &f) { std::fclose(std::fopen(f.c_str(), "w")); }},
        {"another user's",
         [](const std::string &f) {
             mkdir(f.c_str(), 0700);
             ASSERT_EQ(chown(f.c_str(), kOtherUser, kOtherUser), 0);
         },
         true},
    };
    int i = 0;
    for (const Case &c : cases) {
        if (c.needsRoot && geteuid() != 0)
            continue;
        // Each case has a parent folder of its own, so what one case leaves at the name tagwright
        // cannot get in the way of the next.
        const std::string parent = runtime + "/case" + std::to_string(i++);
        ASSERT_EQ(mkdir(parent.c_str(), 0700), 0);
        c.make(parent + "/tagwright");
        EXPECT_EQ(instanceSocketFolder(parent), std::nullopt) << c.name;
    }
}

TEST_F(InstanceSocketTest, ASilentOrMalformedClientNeverStopsTheServer)
{
    const InstanceStart first = claim({});
    ASSERT_EQ(first.outcome, Outcome::Serve);
    auto server = serve(first.listening, 300ms);
    const int silent = connectRaw();
    const int halfway = connectRaw();
    // The 19 bytes are the 16 of the greeting, a NUL and the 2 of "/a". The path lacks its closing
    // NUL, so the server has to go on waiting for more.
    ASSERT_EQ(send(halfway, "tagwright-open 1\0/a", 19, MSG_NOSIGNAL), 19);
    QTRY_COMPARE(server->pendingConnections(), 2U);
    // While they wait, another start is served.
    auto second = std::async(std::launch::async, [&] { return claim({"/b.html"}); });
    EXPECT_EQ(waitFor(second).outcome, Outcome::HandedOver);
    // Then they time out, unanswered: the connection closes without a byte.
    QTRY_COMPARE_WITH_TIMEOUT(server->pendingConnections(), 0U, 3000);
    for (const int fd : {silent, halfway}) {
        char answer[8];
        // A result of 0 is the end of the stream. With MSG_DONTWAIT a connection still open would
        // give -1 at once instead of hanging the test.
        EXPECT_EQ(recv(fd, answer, sizeof answer, MSG_DONTWAIT), 0);
        close(fd);
    }
    // The explicit length keeps the NULs inside the literal: 17 bytes of greeting and NUL, 8 of
    // "relative" and 3 NULs, the last being the literal's own terminator, make 28. The message is
    // well framed, but its path is not absolute.
    const std::string malformed[] = {"GET / HTTP/1.0\r\n\r\n",
                                     std::string("tagwright-open 1\0relative\0\0", 28)};
    for (const std::string &bytes : malformed) {
        const int fd = connectRaw();
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
        // Dropped at once, long before the silent client's timeout.
        pollfd ready{fd, POLLIN, 0};
        // The limit of 200 ms lies below the server's 300 ms timeout, so a connection that is
        // dropped merely for its silence would come too late to pass. The poll itself does not
        // wait, which leaves the time to the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(poll(&ready, 1, 0) == 1, 200);
        char answer[8];
        EXPECT_EQ(recv(fd, answer, sizeof answer, 0), 0) << bytes;
        close(fd);
    }
    EXPECT_EQ(m_received, std::vector<std::vector<std::string>>{{"/b.html"}});
}

TEST_F(InstanceSocketTest, AnotherUsersProcessIsNotServed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a process of another user needs root to start";
    // The socket in a folder the other user may enter, as a misconfigured one might be.
    ASSERT_EQ(chmod(m_temporary.path().toLocal8Bit().constData(), 0711), 0);
    // Search permission without read permission lets the other user reach the socket by its name.
    // Both folders on the way need it.
    ASSERT_EQ(chmod(m_folder.c_str(), 0711), 0);
    // The socket is made by hand because claim gives it mode 0600, and the kernel would then
    // refuse the other user before the server saw anything. With 0666 the connection succeeds, and
    // turning it away is left to the server.
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path().c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(chmod(path().c_str(), 0666), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    auto server = serve(listening);
    // Encoded before the fork, so that the child has little left to do but make system calls.
    const std::string message = encodeInstanceMessage({{"/etc/passwd"}});
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, since a process that has given up root with setuid may no longer
        // change its group. Leaving through _exit skips the destructors, which would delete the
        // parent's temporary folder.
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
            _exit(3);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            _exit(4);
        send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        pollfd ready{fd, POLLIN, 0};
        char answer[8];
        // Closed unanswered: 0; an answer: 1.
        _exit(poll(&ready, 1, 3000) == 1 && recv(fd, answer, sizeof answer, 0) > 0 ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // WNOHANG keeps the parent from blocking: the server lives in this process and can turn the
    // child away only while the event loop runs.
    while (waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status));
    // Statuses 3 and 4 mean that the child could not become the other user or could not connect,
    // so a 0 also shows that it got as far as sending.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(m_received.empty());
}

} // namespace

} // namespace tagwright
