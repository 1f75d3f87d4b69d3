// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_registry.h"

#include "core/out_of_memory.h"

#include <utility>

namespace tagwright {

// Keeps the handlers in an array indexed by each command's numeric value: set() overwrites a slot,
// run() calls it, and missing() looks up every row of commandRows() to find empty ones.
void CommandRegistry::set(Command command, std::function<void()> handler)
{
    m_handlers.at(static_cast<std::size_t>(command)) = std::move(handler);
}

bool CommandRegistry::run(Command command)
{
    const std::function<void()> &handler = m_handlers.at(static_cast<std::size_t>(command));
    if (!handler)
        return false;
    survivingOutOfMemory(handler);
    return true;
}

std::vector<Command> CommandRegistry::missing() const
{
    std::vector<Command> commands;
    for (const CommandRow &row : commandRows()) {
        // Setting an empty function makes a command count as missing again.
        if (!m_handlers.at(static_cast<std::size_t>(row.command)))
            commands.push_back(row.command);
    }
    return commands;
}

} // namespace tagwright
