// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/caret_status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagwright {

namespace {

// Checks that the column counter, which keeps what it counted between calls, gives the same column
// as a plain count from the line's start. One counter goes through a series of caret moves and
// edits on a long line of two-byte characters, and is told of each edit after the buffer has
// changed. A last check switches the encoding for the same caret.
constexpr std::size_t kStep = ColumnCounter::kStep;

std::size_t lineStartOf(const TextBuffer &buffer, std::size_t offset)
{
    return buffer.lineStart(buffer.lineOf(offset));
}

// The column counted from the line's start, which the counter must always agree with.
std::size_t counted(const TextBuffer &buffer, std::size_t offset)
{
    const std::size_t start = lineStartOf(buffer, offset);
    // Columns start at 1, hence the addition: with one é before the caret the two bytes make one
    // character, and the column is 2.
    return characterCount(buffer.bytes(start, offset - start), TextEncoding::Utf8) + 1;
}

TEST(ColumnCounter, AgreesWithCountingFromTheLineStartOverMovesAndEdits)
{
    // A line of four steps of two-byte characters, between two short ones.
    std::string line;
    for (std::size_t i = 0; i < 2 * kStep; ++i)
        line += "\xc3\xa9";
    TextBuffer buffer("first\r\n" + line + "tail\r\nlast");
    // The long line begins after the five letters and the CR LF of the first one.
    constexpr std::size_t start = 7;

    struct Edit {
        std::size_t at;
        std::size_t removed;
        std::string inserted;
    };
    struct Step {
        const char *what;
        std::optional<Edit> edit;
        std::size_t caret;
    };
    // The steps build on each other: each edit meets the buffer and the counts left by the steps
    // before it. Their offsets therefore belong to the text as already edited.
    const Step steps[] = {
        {"far along the line", {}, start + 3 * kStep + 10},
        {"back near its start", {}, start + 100},
        {"further again", {}, start + 4 * kStep + 2},
        {"typing after the counts", Edit{start + 3 * kStep + 2, 0, "\xc3\xa9x"},
         start + 3 * kStep + 5},
        {"an edit on a step's edge", Edit{start + 2 * kStep, 2, "ab"}, start + 3 * kStep},
        {"an edit before every count", Edit{start + kStep / 2, 2, "x"}, start + 3 * kStep + 1},
        {"a line break into the line", Edit{start + 2 * kStep + 1, 0, "\n"},
         start + 2 * kStep + 100},
        {"an edit of the line before", Edit{0, 0, "ab"}, start + 2 + 2 * kStep},
        {"another line", {}, buffer.size()},
    };
    ColumnCounter columns;
    for (const Step &step : steps) {
        if (step.edit) {
            buffer.replace(step.edit->at, step.edit->removed, step.edit->inserted);
            columns.changed(step.edit->at);
        }
        // The carets were fixed before the edits ran, so they are held to the buffer's present
        // end.
        const std::size_t caret = std::min(step.caret, buffer.size());
        EXPECT_EQ(columns.columnAt(buffer, lineStartOf(buffer, caret), caret, TextEncoding::Utf8),
                  counted(buffer, caret))
            << step.what;
    }
    // The same line stored one byte per character counts every byte.
    const std::size_t caret = start + 2 + 2 * kStep - 10;
    // Counts the line as UTF-8 first, so that the next call finds counts made for another encoding
    // and must not reuse them.
    columns.columnAt(buffer, lineStartOf(buffer, caret), caret, TextEncoding::Utf8);
    // The line now starts at start + 2, so the caret is 2 * kStep - 10 bytes into it and the
    // Latin-1 column is 2 * kStep - 9.
    EXPECT_EQ(columns.columnAt(buffer, lineStartOf(buffer, caret), caret, TextEncoding::Latin1),
              caret - lineStartOf(buffer, caret) + 1);
}

} // namespace

} // namespace tagwright
