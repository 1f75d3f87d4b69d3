// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_socket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tagwright {

namespace {

using Clock = std::chrono::steady_clock;

// The most connections served at once; a flood of them beyond is closed unread.
constexpr std::size_t kMaximumConnections = 16;

std::string joined(const std::string &folder, const std::string &name)
{
    return folder + "/" + name;
}

bool isOwnPrivateFolder(const std::string &path)
{
    struct stat info {};
    // lstat() looks at a symbolic link itself, so a link fails S_ISDIR wherever it leads. The mask
    // covers the group's and others' bits: 0700 & 077 is 0, while 0750 & 077 is 050 and is
    // refused.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

std::optional<sockaddr_un> addressOf(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs a closing zero byte, which memcpy does not bring but `address{}` has already
    // put there. With Linux's 108 bytes of sun_path, a path of 107 still fits and one of 108 does
    // not.
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

bool isOwnPeer(int socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel recorded these credentials when the peer connected or listened; the peer does not
    // send them itself.
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == geteuid();
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int get() const { return m_fd; }
    // Hands the descriptor over: the caller must close it, and the destructor then finds -1 and
    // closes nothing.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Waits for the lock on folder/name.lock until `deadline`: a start that holds it does only
// a few system calls before letting go, so waiting long means something is wrong.
int lockFolder(const std::string &folder, const std::string &name, Clock::time_point deadline)
{
    const std::string path = joined(folder, name + ".lock");
    // The lock file stays in the folder for good. If it were removed, two starts could each lock a
    // different file of the same name.
    const int lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return -1;
    // Tried without blocking, since a blocking flock() knows no deadline. Closing the descriptor
    // is what lets the lock go.
    while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
            close(lock);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lock;
}

int remainingMilliseconds(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, as poll() takes a negative timeout as waiting for ever; with 0 it only looks
    // once.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Sends the message and waits for the answer, both before `deadline`.
bool deliver(int socket, std::string_view message, Clock::time_point deadline)
{
    while (!message.empty()) {
        pollfd ready{socket, POLLOUT, 0};
        if (poll(&ready, 1, remainingMilliseconds(deadline)) <= 0)
            return false;
        // The socket does not block, so it may take only part of the message; the rest goes round
        // again through poll(). Without MSG_NOSIGNAL, a peer that has closed would end this
        // program with SIGPIPE.
        const ssize_t sent = send(socket, message.data(), message.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (sent > 0)
            message.remove_prefix(static_cast<std::size_t>(sent));
    }
    std::string answer;
    while (answer.size() < kInstanceAnswer.size()) {
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, remainingMilliseconds(deadline)) <= 0)
            return false;
        char piece[16];
        const ssize_t got = recv(socket, piece, sizeof piece, 0);
        // 0 means the peer closed without a full answer, as InstanceServer does with a malformed
        // message.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            answer.append(piece, static_cast<std::size_t>(got));
    }
    return answer == kInstanceAnswer;
}

} // namespace

std::optional<std::string> instanceSocketFolder(const std::string &runtimeFolder)
{
    const std::string folder = runtimeFolder.empty() ? "/tmp/tagwright-" + std::to_string(geteuid())
                                                     : runtimeFolder + "/tagwright";
    // A folder already there is no failure here; the check below decides whether it will do.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isOwnPrivateFolder(folder))
        return std::nullopt;
    return folder;
}

// Tries to connect first; only a refused connection or a missing file lets this start make the
// socket itself. The lock is held from before connect() until listen() has worked: otherwise a
// second start could meet a socket that is bound but not yet listening, be refused, and unlink it
// as a dead one. With Serve, the descriptor is the caller's, to pass to InstanceServer, which
// closes it.
InstanceStart claimOrHandOver(const std::string &folder, const std::string &name,
                              const std::string &message, std::chrono::milliseconds timeout)
{
    using enum InstanceStart::Outcome;
    const Clock::time_point deadline = Clock::now() + timeout;
    const std::string path = joined(folder, name);
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address || !isOwnPrivateFolder(folder))
        return {};
    Descriptor lock(lockFolder(folder, name, deadline));
    if (lock.get() < 0)
        return {};
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return {};
    const auto *generic = reinterpret_cast<const sockaddr *>(&*address);
    if (connect(socket.get(), generic, sizeof *address) == 0) {
        // Chosen: the other starts may go on while this one waits for its answer.
        close(lock.release());
        struct stat info {};
        // Both the file at the path and the process behind the connection are checked before a
        // byte of the message is sent.
        if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
            info.st_uid != geteuid() || !isOwnPeer(socket.get()))
            return {};
        return {deliver(socket.get(), message, deadline) ? HandedOver : Alone};
    }
    // Anything else (a full queue, EAGAIN) means a program is there that cannot answer now.
    if (errno != ECONNREFUSED && errno != ENOENT)
        return {};
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        // Something else under this name is left as it is, and the program starts alone.
        if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid())
            return {};
        // Its program died without removing it.
        if (unlink(path.c_str()) != 0)
            return {};
    }
    Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listening.get() < 0 || bind(listening.get(), generic, sizeof *address) != 0)
        return {};
    // The mode is set before listen(), as connections are refused until then: nobody gets in while
    // the file still has the mode that the umask gave it.
    if (chmod(path.c_str(), 0600) != 0 || listen(listening.get(), SOMAXCONN) != 0) {
        unlink(path.c_str());
        return {};
    }
    return {Serve, listening.release()};
}

// One client, from accept() to drop(). The signal handlers keep references to it, so the vector
// holds pointers: when it grows or closes a gap, the pointers move and the Connection stays where
// it is.
struct InstanceServer::Connection {
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    QTimer *deadline = nullptr;
    std::string received;
};

InstanceServer::InstanceServer(int listening, std::string folder, std::string name,
                               Received received, std::chrono::milliseconds timeout)
    : m_listening(listening)
    , m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_received(std::move(received))
    , m_timeout(timeout)
{
    struct stat info {};
    // Found by its path, because fstat() on the descriptor would describe the socket itself and
    // not the file it is bound to.
    if (stat(joined(m_folder, m_name).c_str(), &info) == 0) {
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }
    // accept() loops until no connection is left, and would hang the GUI thread on a blocking
    // socket.
    fcntl(m_listening, F_SETFL, fcntl(m_listening, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_listening, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer()
{
    while (!m_connections.empty())
        drop(*m_connections.back());
    // The notifier must go before the descriptor it watches is closed below.
    m_notifier.reset();
    // Under the lock, so that a start replacing the socket just now keeps its own.
    const int lock = lockFolder(m_folder, m_name, Clock::now() + std::chrono::seconds(1));
    const std::string path = joined(m_folder, m_name);
    struct stat info {};
    // Both numbers are compared, as an inode number is unique only within its device.
    if (lstat(path.c_str(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
        unlink(path.c_str());
    close(m_listening);
    if (lock >= 0)
        close(lock);
}

std::size_t InstanceServer::pendingConnections() const
{
    return m_connections.size();
}

void InstanceServer::accept()
{
    // One activation may stand for several waiting connections, so all of them are taken.
    while (true) {
        const int fd = accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // Connections beyond the limit are still accepted and then closed: left in the queue, they
        // would keep the notifier firing. With 16 open, the 17th goes this way.
        if (m_connections.size() >= kMaximumConnections || !isOwnPeer(fd)) {
            close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        Connection &added = *connection;
        added.fd = fd;
        added.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        added.deadline = new QTimer(this);
        added.deadline->setSingleShot(true);
        connect(added.notifier, &QSocketNotifier::activated, this, [this, &added] { read(added); });
        connect(added.deadline, &QTimer::timeout, this, [this, &added] { drop(added); });
        // Started once and not again in read(), so a client sending a byte at a time gets no
        // longer than a silent one.
        added.deadline->start(m_timeout);
        m_connections.push_back(std::move(connection));
    }
}

void InstanceServer::read(Connection &connection)
{
    char piece[65536];
    while (true) {
        const ssize_t got = recv(connection.fd, piece, sizeof piece, 0);
        // Nothing more for now: what has come stays in `received` until the notifier calls again
        // or the deadline drops the connection.
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got <= 0) {
            drop(connection);
            return;
        }
        connection.received.append(piece, static_cast<std::size_t>(got));
        // A message may come in several pieces, so everything received so far is decoded from its
        // start each time.
        ReadInstanceMessage read = decodeInstanceMessage(connection.received);
        if (read.state == ReadInstanceMessage::State::Incomplete)
            continue;
        if (read.state == ReadInstanceMessage::State::Complete)
            send(connection.fd, kInstanceAnswer.data(), kInstanceAnswer.size(),
                 MSG_NOSIGNAL | MSG_DONTWAIT);
        // Destroys `connection`, so nothing below may use it. It also stops the timer and the
        // notifier, which could otherwise fire in a loop run by m_received.
        drop(connection);
        // Last: opening the files may show messages, whose loops serve other connections.
        if (read.state == ReadInstanceMessage::State::Complete)
            m_received(read.message);
        return;
    }
}

void InstanceServer::drop(Connection &connection)
{
    // In the notifier's or the timer's own signal: they go once it has returned.
    connection.notifier->setEnabled(false);
    // Deleted later but disabled at once, so that no further signal reaches a handler whose
    // Connection is gone.
    connection.notifier->deleteLater();
    connection.deadline->stop();
    connection.deadline->deleteLater();
    close(connection.fd);
    // Comes last, as it destroys `connection`, whose notifier, timer and descriptor are needed
    // above.
    std::erase_if(m_connections, [&connection](const std::unique_ptr<Connection> &kept) {
        return kept.get() == &connection;
    });
}

} // namespace tagwright
