// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace tagwright {

// Ordinary hand-written HTML, CR LF between its lines, exactly `bytes` long. The same size
// always gives the same text, so runs on different days measure the same documents.
std::string generateDocument(std::size_t bytes);

// The same kind of markup with no line break at all, as a minifier leaves a page.
std::string generateSingleLine(std::size_t bytes);

inline constexpr std::size_t kMegabyte = 1024 * 1024;

} // namespace tagwright
