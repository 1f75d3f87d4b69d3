#include "core/clipboard.h"
#include "core/fixed_commands.h"
#include "core/memory_editing_area.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tagwright {

namespace {

struct Expected {
    FixedCommand command;
    const char *prefix;
    const char *suffix;
};

// The markup each command writes, spelt out independently of the table under test.
const Expected kExpected[] = {
    {FixedCommand::Heading1, "<H1>", "</H1>"},
    {FixedCommand::Heading2, "<H2>", "</H2>"},
    {FixedCommand::Heading3, "<H3>", "</H3>"},
    {FixedCommand::Heading4, "<H4>", "</H4>"},
    {FixedCommand::Heading5, "<H5>", "</H5>"},
    {FixedCommand::Heading6, "<H6>", "</H6>"},
    {FixedCommand::Bold, "<B>", "</B>"},
    {FixedCommand::Italic, "<I>", "</I>"},
    {FixedCommand::Underline, "<U>", "</U>"},
    {FixedCommand::Preformatted, "<PRE>", "</PRE>"},
    {FixedCommand::Blink, "<BLINK>", "</BLINK>"},
    {FixedCommand::Centre, "<CENTER>", "</CENTER>"},
    {FixedCommand::Break, "<BR>", ""},
    {FixedCommand::ListItem, "<LI>", ""},
    {FixedCommand::DefinitionTerm, "<DT>", ""},
    {FixedCommand::OrderedList, "<OL>\r\n<LI>", "\r\n</OL>"},
    {FixedCommand::UnorderedList, "<UL>\r\n<LI>", "\r\n</UL>"},
    {FixedCommand::DefinitionList, "<DL>\r\n<DT>", "\r\n</DL>"},
};

class FixedCommandTest : public ::testing::TestWithParam<Expected> {
protected:
    MemoryEditingArea area;
    MemoryClipboard clipboard;
    MarkupTarget target{area, clipboard};
};

TEST_P(FixedCommandTest, WrapsTheSelectionAndKeepsItOnTheClipboard)
{
    const Expected &e = GetParam();
    // Selections of one word, of several lines, and of text with markup characters, which
    // go in unchanged.
    for (const std::string selected : {"word", "two\r\nlines", "a < b && c > d <I>x</I>"}) {
        area.setText("before " + selected + " after");
        area.select(7, selected.size());
        RunFixedCommand(target, e.command);
        const std::string inserted = e.prefix + selected + e.suffix;
        EXPECT_EQ(area.text(), "before " + inserted + " after");
        EXPECT_EQ(area.selectionStart(), 7 + inserted.size());
        EXPECT_EQ(area.selectionLength(), 0u);
        EXPECT_EQ(clipboard.text(), selected);
    }
}

TEST_P(FixedCommandTest, WithNothingSelectedInsertsAnEmptyPairTwiceInARow)
{
    const Expected &e = GetParam();
    clipboard.setText("old");
    area.setText("ab");
    area.select(1, 0);
    RunFixedCommand(target, e.command);
    RunFixedCommand(target, e.command);
    const std::string pair = std::string(e.prefix) + e.suffix;
    EXPECT_EQ(area.text(), "a" + pair + pair + "b");
    EXPECT_EQ(area.selectionStart(), 1 + 2 * pair.size());
    EXPECT_TRUE(clipboard.holdsText());
    EXPECT_EQ(clipboard.text(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FixedCommandTest, ::testing::ValuesIn(kExpected));

TEST(FixedCommandTable, NamesOneButtonForEveryCommand)
{
    std::set<std::pair<std::string_view, std::string_view>> buttons;
    for (const FixedCommandRow &row : FixedCommands()) {
        EXPECT_TRUE(buttons.emplace(row.window, row.button).second) << row.button;
        EXPECT_EQ(FixedCommandForButton(row.window, row.button), &row);
    }
    EXPECT_EQ(buttons.size(), std::size(kExpected));
    EXPECT_EQ(FixedCommandForButton("frmTest", "cmdBold"), nullptr);
    EXPECT_EQ(FixedCommandForButton("frmHeadings", "SScmdFontSize"), nullptr);
}

} // namespace

} // namespace tagwright
