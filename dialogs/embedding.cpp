// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/embedding.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "dialogs/file_choice.h"

namespace tagwright {

// Hands the full path picked in the command's own chooser straight to embedElement; a cancelled
// choice leaves the selection as it was.
void Embedding::run(const MarkupTarget &target)
{
    if (const std::optional<std::string> file = chooseFile(m_chooser, kAllFilesFilter))
        replaceSelection(target, embedElement(*file));
}

} // namespace tagwright
