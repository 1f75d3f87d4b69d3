// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command_registry.h"
#include "core/fixed_commands.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_editing_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tagwright {

namespace {

// Checks the commands that put fixed markup around the selection, the program's table of commands,
// and the registry that runs them. Each entry here goes through two parameterized tests: one with
// a selection, which must end up between prefix and suffix and alone on the clipboard, and one
// with none. The table test then holds the program's rows against the same entries in both
// directions, so adding a fixed command means adding an entry here too. The registry test is
// separate and uses functions that only record their command.
struct Expected {
    Command command;
    const char *prefix;
    const char *suffix;
};

// The markup each command writes, spelt out independently of the table under test.
const Expected kExpected[] = {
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
};

class FixedCommandTest : public ::testing::TestWithParam<Expected> {
protected:
    MemoryEditingArea area;
    MemoryClipboard clipboard;
    // Members are initialised in the order declared, so this must follow the area and clipboard it
    // is built from.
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
        runFixedCommand(target, e.command);
        const std::string inserted = e.prefix + selected + e.suffix;
        EXPECT_EQ(area.text(), "before " + inserted + " after");
        // The caret lands after the suffix: Bold on "word" inserts 11 characters at 7 and leaves
        // it at 18.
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
    runFixedCommand(target, e.command);
    // The second run starts where the first left the caret, so the pairs stand side by side and
    // not one inside the other. With Bold, at 7 characters a pair, the caret goes from 1 to 15.
    runFixedCommand(target, e.command);
    const std::string pair = std::string(e.prefix) + e.suffix;
    EXPECT_EQ(area.text(), "a" + pair + pair + "b");
    EXPECT_EQ(area.selectionStart(), 1 + 2 * pair.size());
    EXPECT_TRUE(clipboard.holdsText());
    EXPECT_EQ(clipboard.text(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FixedCommandTest, ::testing::ValuesIn(kExpected));

TEST(CommandTable, HasOneRowPerCommandAndAFixedRowForEveryFixedMarkupCommand)
{
    std::set<Command> fixed;
    for (const CommandRow &row : commandRows()) {
        SCOPED_TRACE(row.name);
        // Comparing addresses and not contents makes a second row for the same command fail, since
        // rowOf can return just one of them.
        EXPECT_EQ(&rowOf(row.command), &row);
        if (row.kind == CommandKind::FixedMarkup) {
            EXPECT_EQ(fixedCommandRowFor(row.command).command, row.command);
            fixed.insert(row.command);
        }
    }
    std::set<Command> expected;
    for (const Expected &e : kExpected)
        expected.insert(e.command);
    EXPECT_EQ(fixed, expected);
    // A set hides duplicates, so the count is compared as well.
    EXPECT_EQ(fixedCommands().size(), std::size(kExpected));
}

TEST(CommandRegistry, RunsWhatIsSetAndListsWhatIsMissing)
{
    CommandRegistry commands;
    EXPECT_EQ(commands.missing().size(), kCommandCount);
    EXPECT_FALSE(commands.run(Command::Bold));

    std::vector<Command> ran;
    // The function captures command by value because the loop variable is gone by the time it
    // runs; ran outlives the calls and is captured by reference.
    for (const Command command : {Command::New, Command::Bold})
        commands.set(command, [&ran, command] { ran.push_back(command); });
    EXPECT_TRUE(commands.run(Command::Bold));
    EXPECT_FALSE(commands.run(Command::Open));
    EXPECT_EQ(ran, std::vector<Command>{Command::Bold});
    const std::vector<Command> missing = commands.missing();
    EXPECT_EQ(missing.size(), kCommandCount - 2);
    EXPECT_EQ(missing.front(), Command::Open);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), Command::Bold), 0);
}

} // namespace

} // namespace tagwright
