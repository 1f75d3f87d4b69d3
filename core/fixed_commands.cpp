#include "core/fixed_commands.h"

#include <array>

namespace tagwright {

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(FixedCommand::Count);

// The list commands open their first item on a line of its own; CR LF spelt out because the
// rows are compile-time data.
constexpr std::array<FixedCommandRow, kCount> kRows{{
    {FixedCommand::Heading1, "sscmdH1", "frmTest", "H1", "<H1>", "</H1>"},
    {FixedCommand::Heading2, "sscmdH2", "frmTest", "H2", "<H2>", "</H2>"},
    {FixedCommand::Heading3, "sscmdH3", "frmTest", "H3", "<H3>", "</H3>"},
    {FixedCommand::Heading4, "sscmdH4", "frmTest", "H4", "<H4>", "</H4>"},
    {FixedCommand::Heading5, "sscmdH5", "frmTest", "H5", "<H5>", "</H5>"},
    {FixedCommand::Heading6, "sscmdH6", "frmTest", "H6", "<H6>", "</H6>"},
    {FixedCommand::Bold, "cmdBold", "frmHeadings", "B", "<B>", "</B>"},
    {FixedCommand::Italic, "Command1", "frmHeadings", "i", "<I>", "</I>"},
    {FixedCommand::Underline, "cmdUnderline", "frmHeadings", "u", "<U>", "</U>"},
    {FixedCommand::Preformatted, "SScmdPre", "frmHeadings", "PRE", "<PRE>", "</PRE>"},
    {FixedCommand::Blink, "SScmdBlink", "frmHeadings", "Blink", "<BLINK>", "</BLINK>"},
    {FixedCommand::Centre, "SScmdCenter", "frmHeadings", "Center", "<CENTER>", "</CENTER>"},
    {FixedCommand::Break, "SScmdBreak", "frmHeadings", "Break", "<BR>", ""},
    {FixedCommand::ListItem, "SScmdLI", "frmFormat", "<LI>", "<LI>", ""},
    {FixedCommand::DefinitionTerm, "SScmdDT", "frmFormat", "<DT>", "<DT>", ""},
    {FixedCommand::OrderedList, "SScmdOL", "frmFormat", "Ordered List", "<OL>\r\n<LI>",
     "\r\n</OL>"},
    {FixedCommand::UnorderedList, "SScmdUL", "frmFormat", "Unordered List", "<UL>\r\n<LI>",
     "\r\n</UL>"},
    {FixedCommand::DefinitionList, "SScmdDL", "frmFormat", "Definition List", "<DL>\r\n<DT>",
     "\r\n</DL>"},
}};

constexpr bool RowsFollowTheEnum()
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].command) != i)
            return false;
    }
    return true;
}
static_assert(RowsFollowTheEnum(), "kRows must list the commands in the order of FixedCommand");

} // namespace

std::span<const FixedCommandRow> FixedCommands()
{
    return kRows;
}

const FixedCommandRow &FixedCommandRowFor(FixedCommand command)
{
    return kRows.at(static_cast<std::size_t>(command));
}

const FixedCommandRow *FixedCommandForButton(std::string_view window, std::string_view button)
{
    for (const FixedCommandRow &row : kRows) {
        if (row.window == window && row.button == button)
            return &row;
    }
    return nullptr;
}

void RunFixedCommand(const MarkupTarget &target, FixedCommand command)
{
    const FixedCommandRow &row = FixedCommandRowFor(command);
    WrapSelection(target, row.prefix, row.suffix);
}

} // namespace tagwright
