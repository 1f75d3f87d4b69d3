// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"
#include "core/markup.h"

#include <string>
#include <string_view>

namespace tagwright {

class Prompts;

// The markup commands that first ask the user for one value in an input box (kind
// PromptedMarkup): Command::FontSize writes "<FONT SIZE="V">" ... "</FONT>", Command::Anchor
// "<A NAME= "V">" ... "</A>". Asks for the value and wraps the selection with it quoted, as
// typed and unchecked; a cancelled box gives an empty value between the quotes. The command
// must be one of the two.
void runPromptedCommand(const MarkupTarget &target, Prompts &prompts, Command command);

// What a prompted command puts around the selection when the answer is `value`.
struct PromptedMarkup {
    std::string prefix;
    std::string_view suffix;
};
PromptedMarkup promptedMarkupFor(Command command, std::string_view value);

} // namespace tagwright
