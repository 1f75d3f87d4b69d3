// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/address_space.h"

#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tagwright {

// Caps and uncaps this process's own address space, and runs a function in a forked child whose
// answer comes back through a pipe. A limit set inside that function ends with the child and
// leaves the parent alone. Only the soft limit is changed, which is why lifting can raise it again
// up to the hard one.
void limitAddressSpace(std::size_t spare)
{
    if (!kCanLimitAddressSpace)
        return;
    std::ifstream status("/proc/self/status");
    std::size_t size = 0;
    for (std::string line; std::getline(status, line);) {
        // The figure is in units of 1024 bytes: "VmSize: 2048 kB" gives 2097152.
        if (line.starts_with("VmSize:"))
            size = std::stoul(line.substr(7)) * 1024;
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(size + spare);
    setrlimit(RLIMIT_AS, &limit);
}

void liftAddressSpaceLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
}

std::string inChildProcess(const std::function<std::string()> &body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string said = body();
        for (std::size_t done = 0; done < said.size();) {
            const ssize_t n = write(ends[1], said.data() + done, said.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    // While the parent holds a write end, read() never reports the end. Reading comes before
    // waitpid() because a child with more text than the pipe holds blocks until it is read.
    close(ends[1]);
    std::string said;
    char piece[4096];
    for (ssize_t n; (n = read(ends[0], piece, sizeof piece)) > 0;)
        said.append(piece, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "exited with status " + std::to_string(WEXITSTATUS(status));
    return said;
}

} // namespace tagwright
