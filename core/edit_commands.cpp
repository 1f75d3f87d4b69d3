#include "core/edit_commands.h"

#include "core/clipboard.h"
#include "core/editing_area.h"

#include <string>

namespace tagwright {

namespace {

void ReplaceWith(EditingArea &area, std::string_view text)
{
    // Putting nothing in place of nothing is no edit, and must not count as one.
    if (text.empty() && area.selectedText().empty())
        return;
    area.setSelectedText(text);
}

} // namespace

void Cut(const MarkupTarget &target)
{
    CopySelectionToClipboard(target);
    ReplaceWith(target.area, {});
}

void Copy(const MarkupTarget &target)
{
    CopySelectionToClipboard(target);
}

void Paste(const MarkupTarget &target)
{
    ReplaceWith(target.area, target.clipboard.text());
}

} // namespace tagwright
