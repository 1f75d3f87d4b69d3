// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_check.h"

#include "core/text_buffer.h"

#include <algorithm>

namespace tagwright {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The most bytes a UTF-8 character takes.
constexpr std::size_t kLongestCharacter = 4;

bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::optional<std::size_t> offsetOfFinding(const TextBuffer &buffer, TextEncoding encoding,
                                           std::size_t line, std::size_t column)
{
    if (line == 0)
        return std::nullopt;
    if (line > buffer.lineCount())
        return buffer.size();
    const std::size_t start = buffer.lineStart(line - 1);
    const std::size_t length = buffer.lineLength(line - 1);
    const std::size_t characters = column > 0 ? column - 1 : 0;
    if (encoding != TextEncoding::Utf8)
        return start + std::min(characters, length);
    // Only the bytes up to the column are read: a page may be one line of many megabytes.
    const std::size_t wanted = kUtf8Mark.size() + (characters + 1) * kLongestCharacter;
    const std::string bytes = buffer.bytes(start, std::min(length, wanted));
    std::size_t at = line == 1 && bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    for (std::size_t counted = 0; counted < characters && at < bytes.size(); ++counted) {
        ++at;
        while (at < bytes.size() && continuesCharacter(bytes[at]))
            ++at;
    }
    return start + at;
}

} // namespace tagwright
