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

// The dialogs call these from their OK buttons, outside any command: running out of memory is
// told here, never thrown into Qt's frames. The text is built before anything changes.
void wrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix)
{
    survivingOutOfMemory([&] {
        const std::string selected = target.area.selectedText();
        std::string wrapped;
        wrapped.reserve(prefix.size() + selected.size() + suffix.size());
        wrapped.append(prefix).append(selected).append(suffix);
        copySelectionToClipboard(target);
        target.area.setSelectedText(wrapped);
    });
}

void replaceSelection(const MarkupTarget &target, std::string_view text)
{
    survivingOutOfMemory([&] {
        copySelectionToClipboard(target);
        target.area.setSelectedText(text);
    });
}

} // namespace tagwright
