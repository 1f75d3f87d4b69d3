#pragma once

#include "core/command.h"
#include "core/markup.h"

namespace tagwright {

class Prompts;

// The markup commands that first ask the user for one value in an input box (kind
// PromptedMarkup): Command::FontSize writes "<FONT SIZE="V">" ... "</FONT>", Command::Anchor
// "<A NAME= "V">" ... "</A>". Asks for the value and wraps the selection with it quoted, as
// typed and unchecked; a cancelled box gives an empty value between the quotes. The command
// must be one of the two.
void runPromptedCommand(const MarkupTarget &target, Prompts &prompts, Command command);

} // namespace tagwright
