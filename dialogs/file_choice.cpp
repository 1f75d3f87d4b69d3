// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/file_choice.h"

#include "core/file_filters.h"

namespace tagwright {

// Overwrites the filter settings of the caller's dialog on each call, shows it, and turns both
// cancelling and an empty name into nullopt.
std::optional<std::string> chooseFile(CommonDialog &chooser, std::string_view filters)
{
    chooser.values.Filter = std::string(filters);
    chooser.values.FilterIndex = kFirstFilterShown;
    if (!chooser.show(ChooserAction::Open) || chooser.values.FileName.empty())
        return std::nullopt;
    return chooser.values.FileName;
}

} // namespace tagwright
