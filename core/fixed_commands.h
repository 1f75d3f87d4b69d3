#pragma once

#include "core/markup.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tagwright {

// The markup commands whose text needs no input from the user: each one wraps the
// selection in a fixed prefix and suffix.
enum class FixedCommand {
    Heading1,
    Heading2,
    Heading3,
    Heading4,
    Heading5,
    Heading6,
    Bold,
    Italic,
    Underline,
    Preformatted,
    Blink,
    Centre,
    Break,
    ListItem,
    DefinitionTerm,
    OrderedList,
    UnorderedList,
    DefinitionList,
    Count
};

struct FixedCommandRow {
    FixedCommand command;
    std::string_view button; // objectName of the button that runs it
    std::string_view window; // objectName of the window that carries that button
    std::string_view caption;
    std::string_view prefix;
    std::string_view suffix; // empty for the commands that only put a tag in front
};

// One row per command, in the order of FixedCommand.
std::span<const FixedCommandRow> FixedCommands();
const FixedCommandRow &FixedCommandRowFor(FixedCommand command);
// The row run by the button of that name on that window; nullptr when it runs none.
const FixedCommandRow *FixedCommandForButton(std::string_view window, std::string_view button);

void RunFixedCommand(const MarkupTarget &target, FixedCommand command);

} // namespace tagwright
