// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"

#include <string>
#include <string_view>

namespace tagwright {

// The line ends a document can be converted to, in the order the Line Breaks menu offers
// them.
inline constexpr LineEnd kConvertibleLineEnds[] = {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr};

// The line end that bytes are, when they are exactly one; None otherwise.
LineEnd lineEndOf(std::string_view bytes);

// Text with every CR LF, LF and lone CR written as `to`; every other byte as it was.
std::string convertLineBreaks(std::string_view text, std::string_view to);

} // namespace tagwright
