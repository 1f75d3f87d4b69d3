// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_line_states.h"
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
        {900, 0}, {3, 0},   {4, 0},   {5, 0},      {6, 0},       {70, 0},     {69, 0},
        {68, 0},  {130, 0}, {334, 0}, {334, 4096}, {334, 12000}, {334, 8192}, {335, 0},
        {334, 5}, {999, 0}, {998, 0}, {500, 0},    {0, 0},       {1, 3},      {640, 0},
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
    EXPECT_LE(states.scannedBytes() - afterFirstJump, HtmlLineStates::kCheckpointLines * lineBytes);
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

// A page of a few megabytes for the background scan: style sheets, scripts and markup, one
// line far longer than the places kept within it, and a comment and a template string that
// run over many lines.
std::string scriptedPage()
{
    std::string text;
    for (std::size_t block = 0; text.size() < 3 * 1024 * 1024; ++block) {
        text += "<STYLE>\n@media print {\n  p.a { color: red; /* a\n comment */ }\n}\n</STYLE>\n";
        text += "<script>\nvar s = `a\n${b + 1}\n`; if (x) return /a\\//g; // c\n</SCRIPT>\n";
        text += "<P STYLE=\"margin: 0\" onclick='f(\"x\")'>text " + std::to_string(block) +
                "</P>\n<!-- open\n";
        if (block == 20)
            text += "<script>'" + std::string(200000, 'x') + "</script>\n";
        text += "-->\n";
    }
    return text;
}

// Runs the background jobs there are, as the worker thread would, one after another.
void scanInBackground(HtmlLineStates &states)
{
    while (const std::optional<HtmlLineStates::ScanJob> job = states.nextJob())
        states.takeResult(HtmlLineStates::runJob(*job));
    EXPECT_TRUE(states.isScannedThrough());
}

// Every place the background scan keeps holds the state of a scan from the start: asked for
// from the farthest back, each is answered without a byte scanned.
void expectKeptStatesAsFromTheStart(HtmlLineStates &states, const TextBuffer &buffer)
{
    std::vector<HtmlLineStates::Place> places;
    for (std::size_t line = 0; line < buffer.lineCount(); line += HtmlLineStates::kCheckpointLines)
        places.emplace_back(line, 0);
    for (std::size_t line = 0; line < buffer.lineCount(); ++line) {
        for (std::size_t within = 65536; within < buffer.lineLength(line); within += 65536)
            places.emplace_back(line, within);
    }
    std::sort(places.begin(), places.end());
    std::vector<HtmlScanState> expected;
    HtmlScanState state;
    std::size_t offset = 0;
    for (const auto &[line, within] : places) {
        const std::size_t to = buffer.lineStart(line) + within;
        state = scanHtml(buffer.bytes(offset, to - offset), state);
        offset = to;
        expected.push_back(state);
    }
    for (std::size_t index = places.size(); index-- > 0;) {
        const auto [line, within] = places[index];
        const std::size_t scanned = states.scannedBytes();
        ASSERT_EQ(states.stateAt(line, within), expected[index])
            << "line " << line << ", " << within << " bytes in";
        EXPECT_EQ(states.scannedBytes(), scanned) << "line " << line << ", " << within;
    }
}

TEST(HtmlLineStates, TheBackgroundScanKeepsTheStatesOfAScanFromTheStart)
{
    const TextBuffer buffer(scriptedPage());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    scanInBackground(states);
    expectKeptStatesAsFromTheStart(states, buffer);
    // And the far end is near a known state now.
    EXPECT_TRUE(states.isNear(buffer.lineCount() - 1));
}

// The first checkpoint from `from` on whose line starts in text: a "<!--" put at the end of
// the line before turns its state into a comment's.
std::size_t checkpointInText(const TextBuffer &buffer, std::size_t from)
{
    for (std::size_t line = from; line < buffer.lineCount();
         line += HtmlLineStates::kCheckpointLines) {
        if (fromTheStart(buffer, buffer.lineStart(line)).context == HtmlContext::Text)
            return line;
    }
    ADD_FAILURE() << "no checkpoint in text from line " << from;
    return from;
}

// Edits that change the state at a checkpoint, one made while a job over it is out and one
// after the scan is through: the stale job is not believed, and the scan goes on from before
// the edit.
TEST(HtmlLineStates, AnEditMakesTheBackgroundScanGoOnFromBeforeIt)
{
    TextBuffer buffer(scriptedPage());
    HtmlLineStates states;
    states.setBuffer(&buffer);
    const std::optional<HtmlLineStates::ScanJob> out = states.nextJob();
    ASSERT_TRUE(out);
    for (const std::size_t from : {std::size_t{128}, buffer.lineCount() / 2}) {
        const std::size_t line = checkpointInText(buffer, from) - 1;
        buffer.replace(buffer.lineStart(line) + buffer.lineLength(line), 0, "<!--");
        states.forgetAfter(line, buffer.lineLength(line) - 4);
        states.takeResult(HtmlLineStates::runJob(*out));
        scanInBackground(states);
        expectKeptStatesAsFromTheStart(states, buffer);
    }
}
} // namespace

} // namespace tagwright
