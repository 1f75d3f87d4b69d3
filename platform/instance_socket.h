// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/instance_message.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

namespace tagwright {

// The folder of the program's sockets: `runtimeFolder`/tagwright when the user has one
// (XDG_RUNTIME_DIR), else /tmp/tagwright-UID. Made 0700 when missing; none when what is
// there is not a folder of the user's own that only the user can enter (a symbolic link,
// another owner, a group's or others' access), so that nobody else can plant a socket.
std::optional<std::string> instanceSocketFolder(const std::string &runtimeFolder);

// What a start does about the program that may run on its display.
struct InstanceStart {
    enum class Outcome {
        HandedOver, // the running program took the message: end now
        Serve,      // none runs: this one serves `listening` (the socket, listening)
        Alone,      // none to be had: start without a socket (refused, or no answer)
    };
    Outcome outcome = Outcome::Alone;
    int listening = -1;
};

// Hands `message` (an encoded InstanceMessage) to the program listening at folder/name, or
// else becomes it: of two starts at once, one serves and the other hands over, as the choice
// is made under a lock in the folder. A socket nobody listens at (its program died) is
// replaced. The running program is trusted only when its socket and the process behind it are
// the user's own. Waits at most `timeout` for the answer; never runs an event loop.
InstanceStart claimOrHandOver(const std::string &folder, const std::string &name,
                              const std::string &message, std::chrono::milliseconds timeout);

// The running program's side: answers every message from the user's own processes that is
// whole within `timeout` of its connection and passes it to `received`, on the GUI thread.
// Other users' connections, malformed messages and silent clients are dropped without an
// answer, and none of them ever blocks the loop. Removes its socket when destroyed, unless
// another program has replaced it meanwhile.
class InstanceServer final : public QObject {
public:
    using Received = std::function<void(const InstanceMessage &)>;
    InstanceServer(int listening, std::string folder, std::string name, Received received,
                   std::chrono::milliseconds timeout = std::chrono::seconds(2));
    InstanceServer(const InstanceServer &) = delete;
    InstanceServer &operator=(const InstanceServer &) = delete;
    ~InstanceServer() override;

    // How many connections are waiting for the rest of their message.
    std::size_t pendingConnections() const;

private:
    struct Connection;
    void accept();
    void read(Connection &connection);
    void drop(Connection &connection);

    int m_listening;
    std::string m_folder;
    std::string m_name;
    Received m_received;
    std::chrono::milliseconds m_timeout;
    // The socket file this program made, to tell it from one that replaced it.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

} // namespace tagwright
