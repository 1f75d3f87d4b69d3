// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs one markup command on an editing area that holds a file, so that the real area's
// outcome can be compared with the in-memory reference's. Shared by the hostile-file tests
// and the fuzz targets.

#include "core/editing_area.h"
#include "core/fixed_commands.h"
#include "tests/support/memory_clipboard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// The nearest offset at or before `offset` where a selection may start or end in the UTF-8
// text: not inside a character, not between the CR and the LF of one break.
inline std::size_t selectableOffset(std::string_view utf8, std::size_t offset)
{
    if (offset >= utf8.size())
        return utf8.size();
    while (offset > 0 && ((static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80 ||
                          (utf8[offset] == '\n' && utf8[offset - 1] == '\r')))
        --offset;
    return offset;
}

struct EditOutcome {
    std::optional<std::string> contents;
    std::string text;
    std::string clipboard;
    std::size_t caret = 0;

    bool operator==(const EditOutcome &) const = default;
};

// Puts the file into area, selects [start, start + length) of its text and runs command.
inline EditOutcome editFile(EditingArea &area, std::string_view file, std::size_t start,
                            std::size_t length, Command command)
{
    area.setContents(file);
    area.select(start, length);
    MemoryClipboard clipboard;
    runFixedCommand({area, clipboard}, command);
    return {area.contents(), area.text(), clipboard.text(), area.selectionStart()};
}

} // namespace tagwright
