#pragma once

#include "core/markup.h"

namespace tagwright {

class Prompts;

// The markup commands that first ask the user for one value in an input box.
enum class PromptedCommand {
    FontSize, // "<FONT SIZE="V">" ... "</FONT>"
    Anchor,   // "<A NAME= "V">" ... "</A>"
};

// Asks for the value and wraps the selection with it quoted, as typed and unchecked; a
// cancelled box gives an empty value between the quotes.
void RunPromptedCommand(const MarkupTarget &target, Prompts &prompts, PromptedCommand command);

} // namespace tagwright
