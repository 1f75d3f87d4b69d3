// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/line_breaks.h"

namespace tagwright {

LineEnd lineEndOf(std::string_view bytes)
{
    for (const LineEnd end : kConvertibleLineEnds) {
        if (bytes == lineEndBytes(end))
            return end;
    }
    return LineEnd::None;
}

std::string convertLineBreaks(std::string_view text, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t found = text.find_first_of("\r\n", at);
        // With no break left, found is npos and the count exceeds what remains, so substr stops at
        // the end and takes the rest.
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos)
            break;
        out.append(to);
        // CR LF counts as one break: in "a\r\nb" the scan goes from 1 to 3.
        at = found + (text.compare(found, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

} // namespace tagwright
