// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from just before a program is started to the end of the first paint of its
// first window, under the X server named by DISPLAY. The programs take turns so that a
// noisy machine weighs on both alike; each is run once first to warm the caches.
//
//     startup_bench RUNS NAME=PROGRAM[,ARGUMENT]...
//
// prints one line per program: NAME, the median in milliseconds, and every run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tagwright {

namespace {

struct Program {
    std::string name;
    std::string path;
    std::string argument; // empty for none
    std::vector<double> milliseconds;
};

// One start of the program; the time to its first paint, or a negative value on failure.
double timeToFirstPaint(const Program &started)
{
    const std::string &path = started.path;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    std::vector<std::string> environment{"QT_QPA_PLATFORM=xcb"};
    for (char **variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*variable);
    }
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = path;
    std::string argument = started.argument;
    char *argv[] = {program.data(), argument.empty() ? nullptr : argument.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while (!failed && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (!failed)
        waitpid(child, &status, 0);
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.empty())
        return -1;
    const long long paintedAt = std::atoll(output.c_str());
    const long long startedAt =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(paintedAt - startedAt) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

} // namespace tagwright

using namespace tagwright;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS NAME=PROGRAM[,ARGUMENT]...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "not NAME=PROGRAM: %s\n", argv[i]);
            return 2;
        }
        const std::string command = argument.substr(equals + 1);
        const std::size_t comma = command.find(',');
        programs.push_back({argument.substr(0, equals),
                            command.substr(0, comma),
                            comma == std::string::npos ? std::string() : command.substr(comma + 1),
                            {}});
    }
    for (int run = -1; run < runs; ++run) {
        for (Program &program : programs) {
            const double milliseconds = timeToFirstPaint(program);
            if (milliseconds < 0) {
                std::fprintf(stderr, "%s did not report its first paint\n", program.path.c_str());
                return 1;
            }
            if (run >= 0)
                program.milliseconds.push_back(milliseconds);
        }
    }
    for (const Program &program : programs) {
        std::printf("%s %.2f", program.name.c_str(), median(program.milliseconds));
        for (const double milliseconds : program.milliseconds)
            std::printf(" %.2f", milliseconds);
        std::printf("\n");
    }
    return 0;
}
