// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

// The anchor is joined with "#" when it is not empty, and a single blank is not empty, so it gives
// "# ". Values go in unescaped: a quote or "<" in the anchor appears in the tag as typed.
TEST(LinkStartTag, AddsTheAnchorOnlyWhenOneIsGiven)
{
    const struct {
        LinkFields fields;
        const char *tag;
    } cases[] = {
        {{"page.htm", "top"}, R"(<A HREF="page.htm#top">)"},
        {{"page.htm", ""}, R"(<A HREF="page.htm">)"},
        {{"http://", ""}, R"(<A HREF="http://">)"},
        {{"", ""}, R"(<A HREF="">)"},
        {{"", " "}, R"(<A HREF="# ">)"},
        {{"C:\\PAGES\\B.HTM", "a\"b<"}, R"(<A HREF="C:\PAGES\B.HTM#a"b<">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(linkStartTag(c.fields), c.tag);
    }
    EXPECT_EQ(kLinkEndTag, "</A>");
}

// Text values are quoted and numbers are not. An empty field is left out, apart from SRC, which is
// written even when empty and comes last. The two spaces after IMG are part of the expected
// output.
TEST(ImageElement, WritesTheFilledAttributesInOrderAndTheSourceAlways)
{
    // The last row fills the fields by position to pin down both orders: LOWSRC is the second
    // field but is written after BORDER. A blank height is written as it stands, and the next
    // attribute's own space follows it, which gives the double space before SRC.
    const struct {
        ImageFields fields;
        const char *element;
    } cases[] = {
        {{.source = "a.gif"}, R"(<IMG  SRC="a.gif">)"},
        {{}, R"(<IMG  SRC="">)"},
        {{.source = "a.gif", .alternateText = "Logo", .width = "40", .border = "0"},
         R"(<IMG  ALT="Logo" WIDTH=40 BORDER=0 SRC="a.gif">)"},
        {{.source = "a.gif", .align = "ABSMIDDLE"}, R"(<IMG  ALIGN="ABSMIDDLE" SRC="a.gif">)"},
        {{.alternateText = " ", .height = " "}, R"(<IMG  ALT=" " HEIGHT=  SRC="">)"},
        {{"s", "l", "t", "1", "2", "3", "4", "5", "TOP"},
         R"(<IMG  ALT="t" WIDTH=1 HEIGHT=2 HSPACE=3 VSPACE=4 BORDER=5 LOWSRC="l" ALIGN="TOP" SRC="s">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(imageElement(c.fields), c.element);
    }
}

// Backslashes and spaces in the path are kept as they are, neither doubled nor encoded.
TEST(EmbedElement, QuotesTheFileName)
{
    EXPECT_EQ(embedElement("C:\\MEDIA\\CLIP.AVI"), R"(<EMBED SRC="C:\MEDIA\CLIP.AVI">)");
    EXPECT_EQ(embedElement("/home/me/a b.mov"), R"(<EMBED SRC="/home/me/a b.mov">)");
}

// The percent flag counts only together with a width: "50" gives WIDTH=50%, while an empty width
// leaves no trace of the flag. Values are unquoted, so a blank one leaves a bare space behind the
// equals sign.
TEST(RuleTag, PutsThePercentSignOnlyOnAWidth)
{
    const struct {
        RuleFields fields;
        const char *tag;
    } cases[] = {
        {{"50", true, "3", "Center"}, "<HR WIDTH=50% SIZE=3 ALIGN=Center>"},
        {{}, "<HR>"},
        {{"", true, "", ""}, "<HR>"},
        {{"200", false, "", ""}, "<HR WIDTH=200>"},
        {{"", false, "2", "Left"}, "<HR SIZE=2 ALIGN=Left>"},
        {{" ", true, " ", ""}, "<HR WIDTH= % SIZE= >"},
        {{"", false, "", "", true}, "<HR NOSHADE>"},
        {{"80", true, "1", "Right", true}, "<HR WIDTH=80% SIZE=1 ALIGN=Right NOSHADE>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ruleTag(c.fields), c.tag);
    }
}

// Attributes follow the order of the fields, and empty ones are left out. Even a line break inside
// a value reaches the tag unchanged.
TEST(BodyTag, QuotesEveryFilledAttributeInOrder)
{
    const struct {
        BodyFields fields;
        const char *tag;
    } cases[] = {
        {{}, "<BODY>"},
        {{.bgColor = "#FFFFFF", .text = "#000000"}, R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000">)"},
        {{.background = " "}, R"(<BODY BACKGROUND=" ">)"},
        {{"1", "2", "3", "4", "5", "b.gif"},
         R"(<BODY BGCOLOR="1" TEXT="2" LINK="3" VLINK="4" ALINK="5" BACKGROUND="b.gif">)"},
        {{.vLink = "red\r\nx"}, "<BODY VLINK=\"red\r\nx\">"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(bodyTag(c.fields), c.tag);
    }
}

// The lowest byte of the number is red and the third is blue, so 0x010203 becomes "030201". The
// top byte is ignored: 0x80000005 gives "050000". Each part takes two upper-case digits, with a
// leading zero where needed.
TEST(ToHtmlColor, ReordersBlueGreenRedIntoRedGreenBlue)
{
    const struct {
        std::uint32_t color;
        const char *html;
    } cases[] = {
        {0x000000, "000000"},   {0xFFFFFF, "FFFFFF"},   {0x0000FF, "FF0000"}, {0x00FF00, "00FF00"},
        {0xFF0000, "0000FF"},   {0x010203, "030201"},   {0x0A0B0C, "0C0B0A"}, {0xC0C0C0, "C0C0C0"},
        {0x80000005, "050000"}, {0xFF123456, "563412"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(toHtmlColor(c.color), c.html);
    }
}

// TYPE is written even when empty and is not checked against the filled fields, so a PASSWORD may
// carry ROWS. The maxLength field ends up in the SIZE attribute, and columns in COLS.
TEST(InputElement, QuotesTheTypeAndEveryFilledField)
{
    const struct {
        const char *type;
        FormFields fields;
        const char *element;
    } cases[] = {
        {"TEXT", {.name = "q", .maxLength = "20"}, R"(<INPUT TYPE="TEXT" NAME="q" SIZE="20">)"},
        {"", {}, R"(<INPUT TYPE="">)"},
        {"TEXTAREA",
         {.rows = "4", .columns = "40"},
         R"(<INPUT TYPE="TEXTAREA" ROWS="4" COLS="40">)"},
        {"LISTBOX", {.name = "c", .columns = "3"}, R"(<INPUT TYPE="LISTBOX" NAME="c" COLS="3">)"},
        {"HIDDEN", {" ", " ", "", "", ""}, R"(<INPUT TYPE="HIDDEN" NAME=" " VALUE=" ">)"},
        {"PASSWORD",
         {"n", "v", "8", "2", "x"},
         R"(<INPUT TYPE="PASSWORD" NAME="n" VALUE="v" SIZE="8" ROWS="2" COLS="x">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(inputElement(c.type, c.fields), c.element);
    }
}

// Builds the option lines a list should hold. The break stands in front of each option, so a count
// of zero gives an empty string and the break before "</SELECT>" is still the only one there.
std::string options(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n<OPTION>";
    return lines;
}

// The text must be a whole decimal number, blanks around it allowed, and its rounded value must
// lie between -32768 and 32767. Anything below one then becomes one option. Empty text is a case
// of its own and gives a list without options.
TEST(SelectList, GivesTheRoundedNumberOfOptionsAndRefusesWhatIsNoCount)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 0.5 rounds to 0 and is
    // raised to 1. The range is checked after rounding, so 32767.5 becomes 32768 and is refused,
    // while -32768.5 becomes -32768 and passes.
    const struct {
        const char *columns;
        int options; // -1: refused
    } cases[] = {
        {"3", 3},         {"", 0},         {"0", 1},      {"1", 1},       {"-7", 1},
        {"2.5", 2},       {"3.5", 4},      {"0.5", 1},    {"1.5", 2},     {"2.49", 2},
        {"2.51", 3},      {" 4 ", 4},      {"+2", 2},     {"1e1", 10},    {"-32768", 1},
        {"32767", 32767}, {"32767.5", -1}, {"32768", -1}, {"-32769", -1}, {"-32768.5", 1},
        {"abc", -1},      {" ", -1},       {"3x", -1},    {"x3", -1},     {"inf", -1},
        {"nan", -1},      {"+-2", -1},     {"0x10", -1},  {".", -1},      {"1e400", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("columns \"") + c.columns + "\"");
        const std::optional<std::string> list = selectList("c", c.columns);
        // A refused count must give no list at all rather than an empty one, which is a valid
        // result for empty text.
        if (c.options < 0) {
            EXPECT_EQ(list, std::nullopt);
            continue;
        }
        EXPECT_EQ(list, "<SELECT NAME=\"c\">" + options(c.options) + "\r\n</SELECT>");
    }
    // An empty name is accepted as well, and the attribute is still written.
    EXPECT_EQ(selectList("", ""), "<SELECT NAME=\"\">\r\n</SELECT>");
}

// The action is quoted and copied as given, even a lone blank, and the two tags stand on lines of
// their own.
TEST(FormTemplate, IsAnEmptyFormPostingToTheAction)
{
    EXPECT_EQ(formTemplate("cgi/post"), "<FORM METHOD=POST ACTION=\"cgi/post\">\r\n</FORM>");
    EXPECT_EQ(formTemplate(" "), "<FORM METHOD=POST ACTION=\" \">\r\n</FORM>");
}

} // namespace

} // namespace tagwright
