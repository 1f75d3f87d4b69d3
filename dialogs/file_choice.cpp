#include "dialogs/file_choice.h"

#include "core/file_filters.h"

namespace tagwright {

std::optional<std::string> ChooseFile(CommonDialog &chooser, std::string_view filters)
{
    chooser.values.Filter = std::string(filters);
    chooser.values.FilterIndex = FirstFilterShown;
    if (!chooser.Show(ChooserAction::Open) || chooser.values.FileName.empty())
        return std::nullopt;
    return chooser.values.FileName;
}

} // namespace tagwright
