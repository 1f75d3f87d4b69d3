// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_editing_area.h"

#include <algorithm>

namespace tagwright {

// Keeps the text as one UTF-8 string with a selection of byte offsets into it, and converts to or
// from the file's encoding only when contents go in or out. Replacing the selection leaves a caret
// behind the new text, and select() clamps its range to the string.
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
    std::optional<std::string> bytes = encodeText(m_text, TextEncoding::Utf8, m_encoding);
    if (bytes)
        bytes->insert(0, byteOrderMark(m_encoding));
    return bytes;
}

void MemoryEditingArea::setContents(std::string_view bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    const DecodedFile file = decodeFile(bytes, encoding);
    // The final break is the text's here: put it back.
    const std::string text =
        file.text + convertedBreak(file.finalBreak, encoding, TextEncoding::Utf8);
    // setText() resets the encoding to UTF-8, so the detected one has to be stored after it.
    setText(encoding == TextEncoding::Latin1 ? latin1ToUtf8(text) : text);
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
    // At the very end of the text compare() sees one character only, so a last "\r" is not taken
    // for a pair.
    if (at != std::string::npos)
        return m_text.compare(at, 2, "\r\n") == 0 ? "\r\n" : m_text[at] == '\r' ? "\r" : "\n";
    if (m_finalBreak == "\n" || m_finalBreak == "\r")
        return m_finalBreak;
    return "\r\n";
}

void MemoryEditingArea::select(std::size_t start, std::size_t length)
{
    // The start is clamped first, so that the subtraction below cannot wrap: with 5 bytes,
    // select(3, 9) gives 3 and 2.
    m_start = std::min(start, m_text.size());
    m_length = std::min(length, m_text.size() - m_start);
}

} // namespace tagwright
