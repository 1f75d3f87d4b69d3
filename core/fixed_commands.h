// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/markup.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tagwright {

// The markup commands whose text needs no input from the user (kind FixedMarkup): each one
// wraps the selection in a fixed prefix and suffix.
struct FixedCommandRow {
    Command command;
    std::string_view prefix;
    std::string_view suffix; // empty for the commands that only put a tag in front
    std::string_view title;  // what the user knows it by, marked for translation
};

// One row per fixed markup command, in the order of Command.
std::span<const FixedCommandRow> fixedCommands();
// The row of a fixed markup command; the command must be one.
const FixedCommandRow &fixedCommandRowFor(Command command);

void runFixedCommand(const MarkupTarget &target, Command command);

} // namespace tagwright
