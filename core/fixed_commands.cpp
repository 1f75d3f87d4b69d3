#include "core/fixed_commands.h"

#include <array>

namespace tagwright {

namespace {

constexpr Command kFirst = Command::Heading1;
constexpr std::size_t kCount =
    static_cast<std::size_t>(Command::DefinitionList) - static_cast<std::size_t>(kFirst) + 1;

constexpr std::size_t index(Command command)
{
    return static_cast<std::size_t>(command) - static_cast<std::size_t>(kFirst);
}

// The list commands open their first item on a line of its own; CR LF spelt out because the
// rows are compile-time data.
constexpr std::array<FixedCommandRow, kCount> kRows{{
    {Command::Heading1, "<H1>", "</H1>"},
    {Command::Heading2, "<H2>", "</H2>"},
    {Command::Heading3, "<H3>", "</H3>"},
    {Command::Heading4, "<H4>", "</H4>"},
    {Command::Heading5, "<H5>", "</H5>"},
    {Command::Heading6, "<H6>", "</H6>"},
    {Command::Bold, "<B>", "</B>"},
    {Command::Italic, "<I>", "</I>"},
    {Command::Underline, "<U>", "</U>"},
    {Command::Preformatted, "<PRE>", "</PRE>"},
    {Command::Blink, "<BLINK>", "</BLINK>"},
    {Command::Centre, "<CENTER>", "</CENTER>"},
    {Command::Break, "<BR>", ""},
    {Command::ListItem, "<LI>", ""},
    {Command::DefinitionTerm, "<DT>", ""},
    {Command::OrderedList, "<OL>\r\n<LI>", "\r\n</OL>"},
    {Command::UnorderedList, "<UL>\r\n<LI>", "\r\n</UL>"},
    {Command::DefinitionList, "<DL>\r\n<DT>", "\r\n</DL>"},
}};

constexpr bool rowsFollowTheEnum()
{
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
    return kRows.at(index(command));
}

void runFixedCommand(const MarkupTarget &target, Command command)
{
    const FixedCommandRow &row = fixedCommandRowFor(command);
    WrapSelection(target, row.prefix, row.suffix);
}

} // namespace tagwright
