// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/edit_commands.h"

#include "core/clipboard.h"
#include "core/editing_area.h"

#include <string>

namespace tagwright {

namespace {

void replaceWith(EditingArea &area, std::string_view text)
{
    // Putting nothing in place of nothing is no edit, and must not count as one.
    if (text.empty() && area.selectedText().empty())
        return;
    area.setSelectedText(text);
}

} // namespace

void cut(const MarkupTarget &target)
{
    copySelectionToClipboard(target);
    replaceWith(target.area, {});
}

void copy(const MarkupTarget &target)
{
    copySelectionToClipboard(target);
}

void paste(const MarkupTarget &target)
{
    replaceWith(target.area, target.clipboard.text());
}

} // namespace tagwright
