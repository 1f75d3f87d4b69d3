#include "dialogs/embedding.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "dialogs/file_choice.h"

namespace tagwright {

void Embedding::Run(const MarkupTarget &target)
{
    if (const std::optional<std::string> file = ChooseFile(m_chooser, AllFilesFilter))
        ReplaceSelection(target, EmbedElement(*file));
}

} // namespace tagwright
