// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_editing_area.h"

#include <algorithm>

namespace tagwright {

void MemoryEditingArea::setText(std::string_view utf8)
{
    m_text = utf8;
    m_start = 0;
    m_length = 0;
    m_encoding = TextEncoding::Utf8;
    m_modified = false;
}

std::optional<std::string> MemoryEditingArea::contents() const
{
    if (m_encoding == TextEncoding::Utf8)
        return m_text;
    if (isUtf16(m_encoding)) {
        std::string bytes(utf16Mark(m_encoding));
        appendUtf16(bytes, m_text, m_encoding);
        return bytes;
    }
    return utf8ToLatin1(m_text);
}

void MemoryEditingArea::setContents(std::string_view bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    if (encoding == TextEncoding::Utf8)
        setText(bytes);
    else if (isUtf16(encoding))
        setText(utf16ToUtf8(bytes.substr(2), encoding).value_or(std::string()));
    else
        setText(latin1ToUtf8(bytes));
    m_encoding = encoding;
}

std::string MemoryEditingArea::selectedText() const
{
    return m_text.substr(m_start, m_length);
}

void MemoryEditingArea::setSelectedText(std::string_view utf8)
{
    m_text.replace(m_start, m_length, utf8);
    m_start += utf8.size();
    m_length = 0;
    m_modified = true;
}

std::string_view MemoryEditingArea::lineBreak() const
{
    const std::size_t at = m_text.find_first_of("\r\n");
    if (at != std::string::npos)
        return m_text.compare(at, 2, "\r\n") == 0 ? "\r\n" : m_text[at] == '\r' ? "\r" : "\n";
    if (m_finalBreak == "\n" || m_finalBreak == "\r")
        return m_finalBreak;
    return "\r\n";
}

void MemoryEditingArea::select(std::size_t start, std::size_t length)
{
    m_start = std::min(start, m_text.size());
    m_length = std::min(length, m_text.size() - m_start);
}

} // namespace tagwright
