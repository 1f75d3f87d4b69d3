// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_document.h"

#include <algorithm>
#include <cstddef>

namespace tagwright {

// A caret and the other end of the selection, as byte offsets into a document; the two are
// equal when nothing is selected. What shows the document keeps both on its character
// boundaries; follow() keeps them on the same text across a change.
struct TextSelection {
    std::size_t anchor = 0;
    std::size_t caret = 0;

    std::size_t start() const { return std::min(anchor, caret); }
    std::size_t end() const { return std::max(anchor, caret); }
    bool empty() const { return anchor == caret; }
    void follow(const DocumentChange &change)
    {
        anchor = offsetAfter(change, anchor);
        caret = offsetAfter(change, caret);
    }
    bool operator==(const TextSelection &) const = default;
};

} // namespace tagwright
