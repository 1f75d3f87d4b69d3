// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/edit_commands.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_editing_area.h"

#include <gtest/gtest.h>

#include <optional>

namespace tagwright {

namespace {

// Runs cut, copy and paste over a table of cases, each on a fresh in-memory area and clipboard. A
// row gives the selection and clipboard before, and the text, caret, selection, clipboard and
// modified flag after. Cut and copy of an empty selection still replace what the clipboard held.
// Paste puts the clipboard's text in place of the selection, so a clipboard without text deletes
// it.
enum class Edit { Cut, Copy, Paste };

struct EditRow {
    const char *name;
    Edit edit;
    std::size_t start;
    std::size_t length;
    std::optional<std::string> clipboardBefore; // nullopt: a clipboard without text
    std::string textAfter;
    // An offset into the text: pasting the three characters of "2\r\n" at 4 leaves the caret at 7.
    std::size_t caretAfter;
    std::size_t selectionAfter;
    std::string clipboardAfter;
    bool modified;
};

// The text is "one two three" throughout.
const EditRow kEdits[] = {
    {"CutSelection", Edit::Cut, 4, 4, "old", "one three", 4, 0, "two ", true},
    {"CutNothingEmptiesTheClipboard", Edit::Cut, 4, 0, "old", "one two three", 4, 0, "", false},
    {"CopySelection", Edit::Copy, 0, 3, "old", "one two three", 0, 3, "one", false},
    {"CopyNothingEmptiesTheClipboard", Edit::Copy, 7, 0, "old", "one two three", 7, 0, "", false},
    {"PasteOverSelection", Edit::Paste, 4, 3, "2\r\n", "one 2\r\n three", 7, 0, "2\r\n", true},
    {"PasteAtCaret", Edit::Paste, 0, 0, "<", "<one two three", 1, 0, "<", true},
    {"PasteNothingDeletesTheSelection", Edit::Paste, 3, 4, std::nullopt, "one three", 3, 0, "",
     true},
    {"PasteNothingAtCaretChangesNothing", Edit::Paste, 3, 0, std::nullopt, "one two three", 3, 0,
     "", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EditRow;
// without it a failure prints the row's raw bytes.
void PrintTo(const EditRow &row, std::ostream *os)
{
    *os << row.name;
}

class EditCommands : public ::testing::TestWithParam<EditRow> {};

TEST_P(EditCommands, MoveTextBetweenSelectionAndClipboard)
{
    const EditRow &row = GetParam();
    MemoryEditingArea area;
    MemoryClipboard clipboard;
    area.setText("one two three");
    area.select(row.start, row.length);
    if (row.clipboardBefore)
        clipboard.setText(*row.clipboardBefore);

    const MarkupTarget target{area, clipboard};
    switch (row.edit) {
    case Edit::Cut:
        cut(target);
        break;
    case Edit::Copy:
        copy(target);
        break;
    case Edit::Paste:
        paste(target);
        break;
    }
    EXPECT_EQ(area.text(), row.textAfter);
    EXPECT_EQ(area.selectionStart(), row.caretAfter);
    EXPECT_EQ(area.selectionLength(), row.selectionAfter);
    EXPECT_EQ(clipboard.text(), row.clipboardAfter);
    EXPECT_EQ(area.isModified(), row.modified);
    // A clipboard without text also reads as "", so this tells the two apart after a cut or copy
    // of nothing.
    if (row.edit != Edit::Paste) {
        EXPECT_TRUE(clipboard.holdsText());
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditCommands, ::testing::ValuesIn(kEdits),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace

} // namespace tagwright
