#pragma once

#include "core/translation.h"

#include <QString>

#include <string_view>

namespace tagwright {

// The text, marked with QT_TRANSLATE_NOOP("Tagwright", ...) where it is written, in the
// user's language; the text itself, exactly, when no translation is installed or the text was
// not marked.
QString translated(std::string_view text);

} // namespace tagwright
