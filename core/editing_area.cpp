// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/editing_area.h"

namespace tagwright {

// Collects the file's bytes in one string before replacing the text, so a source that fails leaves
// the document as it was, and returns the final line break separately.
std::optional<std::string> EditingArea::loadContents(const ByteSource &source, std::uint64_t size)
{
    std::string bytes;
    bytes.reserve(size);
    if (!source([&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        }))
        return std::nullopt;
    const SplitFile file = splitFinalBreak(bytes);
    setContents(file.text);
    return std::string(file.finalBreak);
}

} // namespace tagwright
