// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/markup.h"

#include "core/clipboard.h"
#include "core/editing_area.h"

#include <string>

namespace tagwright {

void CopySelectionToClipboard(const MarkupTarget &target)
{
    target.clipboard.clear();
    target.clipboard.setText(target.area.selectedText());
}

namespace {

// Appends markup, whose line breaks are written CR LF, with the document's own break.
void appendWithBreak(std::string &out, std::string_view markup, std::string_view lineBreak)
{
    for (std::size_t at = 0;;) {
        const std::size_t found = markup.find(LineBreak, at);
        out.append(markup.substr(at, found - at));
        if (found == std::string_view::npos)
            return;
        out.append(lineBreak);
        at = found + LineBreak.size();
    }
}

} // namespace

void WrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix)
{
    CopySelectionToClipboard(target);
    const std::string selected = target.area.selectedText();
    const std::string_view lineBreak = target.area.lineBreak();
    std::string wrapped;
    wrapped.reserve(prefix.size() + selected.size() + suffix.size());
    appendWithBreak(wrapped, prefix, lineBreak);
    wrapped.append(selected);
    appendWithBreak(wrapped, suffix, lineBreak);
    target.area.setSelectedText(wrapped);
}

void ReplaceSelection(const MarkupTarget &target, std::string_view text)
{
    CopySelectionToClipboard(target);
    std::string replacement;
    appendWithBreak(replacement, text, target.area.lineBreak());
    target.area.setSelectedText(replacement);
}

} // namespace tagwright
