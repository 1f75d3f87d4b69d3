// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"

#include <array>
#include <functional>
#include <vector>

namespace tagwright {

// The handler of every command. The program fills it once at start-up and refuses to start
// while a command has none (see missing()); tests fill only what they exercise.
class CommandRegistry final : public CommandRunner {
public:
    // Sets, or replaces, what the command runs.
    void set(Command command, std::function<void()> handler);
    // Runs the command's handler; one that runs out of memory is told (tellOutOfMemory()) and
    // the program goes on. True when the command has a handler.
    bool run(Command command) override;

    // The commands without a handler, in the order of Command; empty when the table is
    // complete.
    std::vector<Command> missing() const;

private:
    std::array<std::function<void()>, kCommandCount> m_handlers;
};

} // namespace tagwright
