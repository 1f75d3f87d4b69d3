// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prompted_commands.h"

#include "core/prompts.h"
#include "core/translation.h"

#include <string>
#include <utility>

namespace tagwright {

namespace {

struct PromptedRow {
    std::string_view prompt;
    std::string_view title;
    std::string_view opening; // the start tag up to the quoted value
    std::string_view suffix;
};

PromptedRow rowFor(Command command)
{
    switch (command) {
    case Command::FontSize:
        return {QT_TRANSLATE_NOOP("Tagwright", "Input Font Size:"),
                QT_TRANSLATE_NOOP("Tagwright", "Font Size"), "<FONT SIZE=", "</FONT>"};
    case Command::Anchor:
        // The space after the equals sign is part of the markup this command has always
        // written.
        return {QT_TRANSLATE_NOOP("Tagwright", "Enter An Anchor Name"),
                QT_TRANSLATE_NOOP("Tagwright", "Anchor"), "<A NAME= ", "</A>"};
    default:
        return {};
    }
}

} // namespace

void runPromptedCommand(const MarkupTarget &target, Prompts &prompts, Command command)
{
    const PromptedRow row = rowFor(command);
    const PromptedMarkup markup = promptedMarkupFor(command, prompts.input(row.prompt, row.title));
    wrapSelection(target, markup.prefix, markup.suffix);
}

PromptedMarkup promptedMarkupFor(Command command, std::string_view value)
{
    const PromptedRow row = rowFor(command);
    std::string prefix(row.opening);
    prefix.append(1, kQuote).append(value).append(1, kQuote).append(">");
    return {std::move(prefix), row.suffix};
}

} // namespace tagwright
