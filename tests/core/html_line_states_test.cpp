// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_line_states.h"
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

constexpr std::size_t kLines = 1000;

// Lines of markup with comments, scripts and tags that run over several lines, and one
// long line.
std::string page()
{
    std::string text;
    for (std::size_t line = 0; line < kLines; ++line) {
        switch (line % 7) {
        case 0:
            text += "<P CLASS=\"a\">line " + std::to_string(line) + "</P>";
            break;
        case 1:
            text += "<!-- a comment";
            break;
        case 2:
            text += "that ends here --> <A";
            break;
        case 3:
            text += "  HREF='x.htm'>link</A> <script>if (a<b)";
            break;
        case 4:
            text += "</script> &amp; <B TITLE=\"open";
            break;
        case 5:
            text += line == 334 ? std::string(20000, 'x') + "\"> <!-- long" : "quote\">";
            break;
        default:
            text += line == 335 ? "-->" : "";
            break;
        }
        text += line % 3 ? "\r\n" : "\n";
    }
    return text;
}

// The state a scan from the document's start has at offset.
HtmlScanState fromTheStart(const TextBuffer &buffer, std::size_t offset)
{
    return scanHtml(buffer.bytes(0, offset), {});
}

TEST(HtmlLineStates, GivesTheStateOfAScanFromTheStartWhereverItIsAsked)
{
    const TextBuffer buffer(page());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    // Far jumps, back and forth, runs of lines down and up, places within lines.
    const std::pair<std::size_t, std::size_t> asked[] = {
        {900, 0}, {3, 0},   {4, 0},   {5, 0},    {6, 0},     {70, 0},     {69, 0},
        {68, 0},  {130, 0}, {334, 0}, {334, 4096}, {334, 12000}, {334, 8192}, {335, 0},
        {334, 5}, {999, 0}, {998, 0}, {500, 0},  {0, 0},     {1, 3},      {640, 0},
    };
    for (const auto &[line, within] : asked) {
        EXPECT_EQ(states.stateAt(line, within),
                  fromTheStart(buffer, buffer.lineStart(line) + within))
            << "line " << line << ", " << within << " bytes in";
    }
}

TEST(HtmlLineStates, AnEditForgetsOnlyTheStatesAfterIt)
{
    TextBuffer buffer(page());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    for (std::size_t line = 0; line < kLines; ++line)
        states.stateAt(line);
    const std::size_t lineBytes = buffer.size() / kLines + 1;

    // A comment opened on line 7 runs into the lines after it, up to the next "-->".
    ASSERT_EQ(states.stateAt(8).context, HtmlContext::Text);
    buffer.replace(buffer.lineStart(7) + 1, 0, "<!--");
    states.forgetAfter(7, 1);
    for (const std::size_t line : {7, 8, 10, 999}) {
        EXPECT_EQ(states.stateAt(line), fromTheStart(buffer, buffer.lineStart(line)))
            << "line " << line;
    }
    EXPECT_EQ(states.stateAt(8).context, HtmlContext::Comment);

    // An edit far below leaves every state above it known: asking them scans no more than
    // from the checkpoint before each line.
    states.stateAt(kLines - 1);
    buffer.replace(buffer.lineStart(900), 0, "<!--");
    states.forgetAfter(900, 0);
    const std::size_t before = states.scannedBytes();
    for (const std::size_t line : {10, 300, 650, 899}) {
        EXPECT_EQ(states.stateAt(line), fromTheStart(buffer, buffer.lineStart(line)))
            << "line " << line;
    }
    EXPECT_LE(states.scannedBytes() - before, 4 * HtmlLineStates::kCheckpointLines * lineBytes);
}

// Typing within a line mostly leaves the state at the next line as it was, and then the
// states below are all still known.
TEST(HtmlLineStates, AnEditWithinALineKeepsTheStatesBelowWhenTheNextLineStartsAsBefore)
{
    TextBuffer buffer(page());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    states.stateAt(kLines - 1);
    const std::size_t lineBytes = buffer.size() / kLines + 1;
    struct Edit {
        const char *what;
        std::size_t line;
        std::size_t column;
        std::string_view typed;
        bool keepsBelow;
    };
    const Edit edits[] = {
        {"a word in a paragraph", 700, 3, "word", true},
        {"a comment opened", 707, 0, "<!--", false},
        {"a comment closed where it opens", 708, 3, "-->", false},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        // The far end known, then the lines around the edit, as on screen.
        states.stateAt(kLines - 1);
        states.stateAt(edit.line + 1);
        buffer.replace(buffer.lineStart(edit.line) + edit.column, 0, edit.typed);
        states.forgetAfter(edit.line, edit.column, true);
        const std::size_t before = states.scannedBytes();
        EXPECT_EQ(states.stateAt(kLines - 1), fromTheStart(buffer, buffer.lineStart(kLines - 1)));
        EXPECT_EQ(states.scannedBytes() - before <= HtmlLineStates::kCheckpointLines * lineBytes,
                  edit.keepsBelow);
        EXPECT_EQ(states.stateAt(edit.line + 1),
                  fromTheStart(buffer, buffer.lineStart(edit.line + 1)));
    }
}

TEST(HtmlLineStates, AFarJumpScansOnceAndNeverAgain)
{
    const TextBuffer buffer(page());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    states.stateAt(990);
    EXPECT_GE(states.scannedBytes(), buffer.lineStart(960));
    const std::size_t afterFirstJump = states.scannedBytes();
    states.stateAt(0);
    states.stateAt(980);
    states.stateAt(990);
    const std::size_t lineBytes = buffer.size() / kLines + 1;
    EXPECT_LE(states.scannedBytes() - afterFirstJump,
              HtmlLineStates::kCheckpointLines * lineBytes);
}

// Scrolling back up a long line, piece by piece, after a jump into its middle.
TEST(HtmlLineStates, PlacesBeforeAFarOneInALongLineAreNearAKnownState)
{
    std::string line;
    while (line.size() < 1024 * 1024)
        line += "<A HREF=\"x\">a</A> <!-- c --> ";
    const TextBuffer buffer(line);
    HtmlLineStates states;
    states.setBuffer(&buffer);
    EXPECT_EQ(states.stateAt(0, 900000), fromTheStart(buffer, 900000));
    const std::size_t afterJump = states.scannedBytes();
    for (std::size_t within = 896000; within > 800000; within -= 4096) {
        EXPECT_TRUE(states.isNear(0, within)) << within;
        EXPECT_EQ(states.stateAt(0, within), fromTheStart(buffer, within)) << within;
    }
    EXPECT_LE(states.scannedBytes() - afterJump, 24u * 64 * 1024);
}

} // namespace

} // namespace tagwright
