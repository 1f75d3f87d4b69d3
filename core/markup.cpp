// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/markup.h"

#include "core/clipboard.h"
#include "core/editing_area.h"

#include <string>

namespace tagwright {

// Wraps or replaces the selected text of an editing area; both edits first copy the old selection
// to the clipboard, which has to happen before setSelectedText overwrites it.
void CopySelectionToClipboard(const MarkupTarget &target)
{
    target.clipboard.clear();
    target.clipboard.setText(target.area.selectedText());
}

void WrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix)
{
    CopySelectionToClipboard(target);
    const std::string selected = target.area.selectedText();
    std::string wrapped;
    // Room for all three pieces, so the appends need no further allocation.
    wrapped.reserve(prefix.size() + selected.size() + suffix.size());
    wrapped.append(prefix).append(selected).append(suffix);
    target.area.setSelectedText(wrapped);
}

void ReplaceSelection(const MarkupTarget &target, std::string_view text)
{
    CopySelectionToClipboard(target);
    target.area.setSelectedText(text);
}

} // namespace tagwright
