// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_clipboard.h"

namespace tagwright {

void MemoryClipboard::clear()
{
    m_text.clear();
    m_holdsText = false;
}

// An empty text still counts as one: holdsText() turns true even though text() then returns
// nothing.
void MemoryClipboard::setText(std::string_view utf8)
{
    m_text = utf8;
    m_holdsText = true;
}

std::string MemoryClipboard::text() const
{
    return m_text;
}

} // namespace tagwright
