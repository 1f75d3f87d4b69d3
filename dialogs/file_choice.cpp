// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/file_choice.h"

#include "core/file_filters.h"

namespace tagwright {

// Sets the filters anew before showing, since the caller's chooser outlives this call, and turns
// an accepted but empty name into nullopt.
std::optional<std::string> chooseFile(WindowChooser &chooser, std::string_view filters)
{
    chooser.values.filter = std::string(filters);
    chooser.values.filterIndex = kFirstFilterShown;
    if (!chooser.show(ChooserAction::Open) || chooser.values.fileName.empty())
        return std::nullopt;
    return chooser.values.fileName;
}

} // namespace tagwright
