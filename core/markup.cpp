// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/markup.h"

#include "core/clipboard.h"
#include "core/editing_area.h"

#include <string>

namespace tagwright {

void copySelectionToClipboard(const MarkupTarget &target)
{
    target.clipboard.clear();
    target.clipboard.setText(target.area.selectedText());
}

void wrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix)
{
    copySelectionToClipboard(target);
    const std::string selected = target.area.selectedText();
    std::string wrapped;
    wrapped.reserve(prefix.size() + selected.size() + suffix.size());
    wrapped.append(prefix).append(selected).append(suffix);
    target.area.setSelectedText(wrapped);
}

void replaceSelection(const MarkupTarget &target, std::string_view text)
{
    copySelectionToClipboard(target);
    target.area.setSelectedText(text);
}

} // namespace tagwright
