// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// Where the caret stands and how its line ends, as the status bar tells it.
struct CaretStatus {
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in characters before the caret; a tab is one
    LineEnd lineEnd = LineEnd::None;
    bool operator==(const CaretStatus &) const = default;
};

// How many characters the bytes hold: UTF-8 counts its lead bytes, one byte per character
// counts every byte.
std::size_t characterCount(std::string_view bytes, TextEncoding stored);

// Columns on one line, the one asked about last, without counting from the line's start
// each time: the characters before every kStep bytes of it are remembered as they are
// counted, and kept over an edit after them. A caret that moves or types on a long line
// costs the bytes from the remembered count before it.
class ColumnCounter {
public:
    static constexpr std::size_t kStep = 64 * 1024;

    // The characters of the line starting at lineStart before offset, plus one. A line or
    // an encoding other than the last one's starts the counts again.
    std::size_t columnAt(const TextBuffer &buffer, std::size_t lineStart, std::size_t offset,
                         TextEncoding stored);
    // After an edit from offset on: the counts before it still hold.
    void changed(std::size_t offset);
    // After a new text: nothing holds.
    void clear();

private:
    static constexpr std::size_t kNoLine = std::numeric_limits<std::size_t>::max();
    std::size_t m_lineStart = kNoLine;
    TextEncoding m_stored = TextEncoding::Utf8;
    std::vector<std::size_t> m_counts; // characters in the line's first (i + 1) * kStep bytes
};

// The status of `caret` in a buffer stored as UTF-8 or one byte per character (`stored`).
// The last line ends as the file does: with `finalBreak`, the break kept apart from the
// buffer, in the file's encoding (`file`). The line costs O(log n), the column what
// `columns` has to count.
CaretStatus caretStatus(const TextBuffer &buffer, std::size_t caret, TextEncoding stored,
                        std::string_view finalBreak, TextEncoding file, ColumnCounter &columns);

// The status bar's texts, untranslated (marked for translation).
std::string_view encodingName(TextEncoding encoding);
std::string_view lineEndName(LineEnd lineEnd);
// "Line %1, Column %2"
std::string_view positionPattern();
// "Line breaks: %1", the document's own, named by lineEndName()
std::string_view lineBreaksPattern();
std::string_view modifiedName(bool modified);

} // namespace tagwright
