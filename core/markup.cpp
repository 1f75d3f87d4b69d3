// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/markup.h"

#include "core/clipboard.h"
#include "core/editing_area.h"
#include "core/out_of_memory.h"

#include <string>

namespace tagwright {

void copySelectionToClipboard(const MarkupTarget &target)
{
    target.clipboard.clear();
    target.clipboard.setText(target.area.selectedText());
}

namespace {

// Appends markup, whose line breaks are written CR LF, with the document's own break.
void appendWithBreak(std::string &out, std::string_view markup, std::string_view lineBreak)
{
    for (std::size_t at = 0;;) {
        const std::size_t found = markup.find(kLineBreak, at);
        out.append(markup.substr(at, found - at));
        if (found == std::string_view::npos)
            return;
        out.append(lineBreak);
        at = found + kLineBreak.size();
    }
}

} // namespace

// The dialogs call these from their OK buttons, outside any command: running out of memory is
// told here, never thrown into Qt's frames. The text is built before anything changes.
void wrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix)
{
    survivingOutOfMemory([&] {
        const std::string selected = target.area.selectedText();
        const std::string_view lineBreak = target.area.lineBreak();
        std::string wrapped;
        wrapped.reserve(prefix.size() + selected.size() + suffix.size());
        appendWithBreak(wrapped, prefix, lineBreak);
        wrapped.append(selected);
        appendWithBreak(wrapped, suffix, lineBreak);
        copySelectionToClipboard(target);
        target.area.setSelectedText(wrapped);
    });
}

void replaceSelection(const MarkupTarget &target, std::string_view text)
{
    survivingOutOfMemory([&] {
        std::string replacement;
        appendWithBreak(replacement, text, target.area.lineBreak());
        copySelectionToClipboard(target);
        target.area.setSelectedText(replacement);
    });
}

} // namespace tagwright
