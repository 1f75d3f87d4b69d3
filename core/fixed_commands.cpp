// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fixed_commands.h"

#include "core/translation.h"

#include <array>

namespace tagwright {

namespace {

// Keeps the compile-time table of fixed markup commands and runs one by wrapping the selection in
// its row's prefix and suffix. A command's distance from the first one is its row number, so
// lookup needs no search. That holds only while the rows stand in enum order, which a compile-time
// check enforces.
constexpr Command kFirst = Command::Heading1;
// Counts both ends of the range, hence the + 1. A command added to the enum between them raises
// the count and needs a row at the same place.
constexpr std::size_t kCount =
    static_cast<std::size_t>(Command::DefinitionList) - static_cast<std::size_t>(kFirst) + 1;

// A command that stands before kFirst in the enum wraps round to a huge unsigned number, which no
// row has.
constexpr std::size_t index(Command command)
{
    return static_cast<std::size_t>(command) - static_cast<std::size_t>(kFirst);
}

// The list commands open their first item on a line of its own; CR LF spelt out because the
// rows are compile-time data.
constexpr std::array<FixedCommandRow, kCount> kRows{{
    {Command::Heading1, "<H1>", "</H1>", QT_TRANSLATE_NOOP("Tagwright", "Heading 1")},
    {Command::Heading2, "<H2>", "</H2>", QT_TRANSLATE_NOOP("Tagwright", "Heading 2")},
    {Command::Heading3, "<H3>", "</H3>", QT_TRANSLATE_NOOP("Tagwright", "Heading 3")},
    {Command::Heading4, "<H4>", "</H4>", QT_TRANSLATE_NOOP("Tagwright", "Heading 4")},
    {Command::Heading5, "<H5>", "</H5>", QT_TRANSLATE_NOOP("Tagwright", "Heading 5")},
    {Command::Heading6, "<H6>", "</H6>", QT_TRANSLATE_NOOP("Tagwright", "Heading 6")},
    {Command::Bold, "<B>", "</B>", QT_TRANSLATE_NOOP("Tagwright", "Bold")},
    {Command::Italic, "<I>", "</I>", QT_TRANSLATE_NOOP("Tagwright", "Italic")},
    {Command::Underline, "<U>", "</U>", QT_TRANSLATE_NOOP("Tagwright", "Underline")},
    {Command::Preformatted, "<PRE>", "</PRE>", QT_TRANSLATE_NOOP("Tagwright", "Preformatted")},
    {Command::Blink, "<BLINK>", "</BLINK>", QT_TRANSLATE_NOOP("Tagwright", "Blink")},
    {Command::Centre, "<CENTER>", "</CENTER>", QT_TRANSLATE_NOOP("Tagwright", "Center")},
    {Command::Break, "<BR>", "", QT_TRANSLATE_NOOP("Tagwright", "Line break")},
    {Command::ListItem, "<LI>", "", QT_TRANSLATE_NOOP("Tagwright", "List item")},
    {Command::DefinitionTerm, "<DT>", "", QT_TRANSLATE_NOOP("Tagwright", "Definition term")},
    {Command::OrderedList, "<OL>\r\n<LI>", "\r\n</OL>",
     QT_TRANSLATE_NOOP("Tagwright", "Ordered list")},
    {Command::UnorderedList, "<UL>\r\n<LI>", "\r\n</UL>",
     QT_TRANSLATE_NOOP("Tagwright", "Unordered list")},
    {Command::DefinitionList, "<DL>\r\n<DT>", "\r\n</DL>",
     QT_TRANSLATE_NOOP("Tagwright", "Definition list")},
}};

constexpr bool rowsFollowTheEnum()
{
    // Bold must sit at row 6, since six headings precede it; swapped with Italic, row 6 would give
    // index 7 and the build would stop.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (index(kRows[i].command) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(),
              "kRows must list the fixed markup commands in the order of Command");

} // namespace

std::span<const FixedCommandRow> fixedCommands()
{
    return kRows;
}

const FixedCommandRow &fixedCommandRowFor(Command command)
{
    // at() throws std::out_of_range for a command outside the table, on either side of the range.
    return kRows.at(index(command));
}

void runFixedCommand(const MarkupTarget &target, Command command)
{
    const FixedCommandRow &row = fixedCommandRowFor(command);
    wrapSelection(target, row.prefix, row.suffix);
}

} // namespace tagwright
