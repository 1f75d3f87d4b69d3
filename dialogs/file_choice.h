// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window_chooser.h"

#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Shows `chooser` as an open-file chooser offering `filters`, opening on the second filter.
// The chosen file's full path; nullopt when the user cancelled or chose no name, so that a
// caller changes nothing then.
std::optional<std::string> chooseFile(WindowChooser &chooser, std::string_view filters);

} // namespace tagwright
