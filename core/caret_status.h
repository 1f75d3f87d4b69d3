// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright {

// Where the caret stands and how its line ends, as the status bar tells it.
struct CaretStatus {
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in characters before the caret; a tab is one
    LineEnd lineEnd = LineEnd::None;
    bool operator==(const CaretStatus &) const = default;
};

// The status of `caret` in a buffer stored as UTF-8 or one byte per character (`stored`).
// The last line ends as the file does: with `finalBreak`, the break kept apart from the
// buffer, in the file's encoding (`file`). The line costs O(log n); the column is counted
// over the bytes of the line before the caret.
CaretStatus caretStatus(const TextBuffer &buffer, std::size_t caret, TextEncoding stored,
                        std::string_view finalBreak, TextEncoding file);

// How many characters the bytes hold: UTF-8 counts its lead bytes, one byte per character
// counts every byte.
std::size_t characterCount(std::string_view bytes, TextEncoding stored);

// The status bar's texts, untranslated (marked for translation).
std::string_view encodingName(TextEncoding encoding);
std::string_view lineEndName(LineEnd lineEnd);
// "Line %1, Column %2"
std::string_view positionPattern();
std::string_view modifiedName(bool modified);

} // namespace tagwright
