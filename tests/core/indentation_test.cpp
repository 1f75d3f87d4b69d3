// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/indentation.h"
#include "core/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

// The unit is the step from one line to a deeper one, not the commonest depth: lines at 2, 4, 6, 6
// and 6 spaces give two spaces. Lines of blanks alone do not count, and a text without indentation
// gets a tab.
TEST(IndentUnit, FollowsTheFilesOwnIndentation)
{
    const struct {
        const char *name;
        std::string text;
        std::string unit;
    } cases[] = {
        {"nothing indented", "<P>a</P>\n<P>b</P>\n", "\t"},
        {"tabs", "<UL>\n\t<LI>a\n\t\t<B>b</B>\n", "\t"},
        {"two spaces, nested deep", "<A>\n  <B>\n    <C>\n      <D>\n      <D>\n      <D>\n", "  "},
        {"four spaces in CR LF lines", "<UL>\r\n    <LI>a\r\n    <LI>b\r\n", "    "},
        {"more tab lines than space lines", "\ta\n\tb\n  c\n", "\t"},
        {"blank lines say nothing", "a\n  \n    \nb\n   c\n", "   "},
        {"a step back and on again", "a\n  b\nc\n  d\n", "  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(indentUnitOf(c.text), c.unit) << c.name;
}

// Empty lines get no indentation, nor does the end of a text after its last break. Taking a level
// off removes one tab whatever the unit is, or as many spaces as a level is wide: with a tab as
// unit, nine spaces become one.
TEST(IndentLines, PutsOneLevelInFrontOrTakesItOffKeepingEveryBreak)
{
    const struct {
        std::string lines;
        std::string unit;
        std::string indented;
        std::string unindented;
    } cases[] = {
        {"a\r\n\nb\rc", "\t", "\ta\r\n\n\tb\r\tc", "a\r\n\nb\rc"},
        {"\ta\n  b\n     c", "  ", "  \ta\n    b\n       c", "a\nb\n   c"},
        {"\t\ta\n         b\n", "\t", "\t\t\ta\n\t         b\n", "\ta\n b\n"},
        {"", "\t", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(indentLines(c.lines, c.unit), c.indented) << c.lines;
        EXPECT_EQ(unindentLines(c.lines, c.unit), c.unindented) << c.lines;
    }
}

// The arguments are the start of a line and the caret. The line " \t y" starts at 2, so a caret at
// 7 yields its three blanks and a caret at 3 just the first. The last line has five million bytes
// behind its blanks, none of which belong in the answer.
TEST(LeadingIndent, ReadsTheBlanksUpToTheCaretOnly)
{
    const std::string blanks(1000, ' ');
    const TextBuffer buffer("x\n \t y\n" + blanks + "z" + std::string(5'000'000, 'w'));
    EXPECT_EQ(leadingIndent(buffer, 2, 7), " \t ");
    EXPECT_EQ(leadingIndent(buffer, 2, 3), " ");
    EXPECT_EQ(leadingIndent(buffer, 0, 1), "");
    EXPECT_EQ(leadingIndent(buffer, 7, buffer.size()), blanks);
}

TEST(ConvertLineBreaks, WritesEveryKindOfBreakAsTheOneAsked)
{
    // After "d" come CR, CR LF, LF and CR, which are four breaks: a CR takes a following LF with
    // it, but an LF does not take a following CR.
    const std::string text = "a\r\nb\nc\rd\r\r\n\n\re";
    EXPECT_EQ(convertLineBreaks(text, "\n"), "a\nb\nc\nd\n\n\n\ne");
    EXPECT_EQ(convertLineBreaks(text, "\r"), "a\rb\rc\rd\r\r\r\re");
    EXPECT_EQ(convertLineBreaks(text, "\r\n"), "a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne");
    EXPECT_EQ(convertLineBreaks("no break", "\n"), "no break");
    EXPECT_EQ(lineEndOf("\r\n"), LineEnd::CrLf);
    // LF and CR in this order are two breaks, so the pair is no single line end.
    EXPECT_EQ(lineEndOf("\n\r"), LineEnd::None);
}

} // namespace

} // namespace tagwright
