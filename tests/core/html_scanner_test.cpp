// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

namespace {

// One letter a byte: '.' text, 't' tag, 'n' attribute name, 'v' attribute value,
// 'c' comment, 'e' entity, 'd' DOCTYPE; a line break stays a line break. A space in a tag
// has the letter of what it follows.
char letterOf(HtmlPart part)
{
    switch (part) {
    case HtmlPart::Text:
        return '.';
    case HtmlPart::Tag:
        return 't';
    case HtmlPart::AttributeName:
        return 'n';
    case HtmlPart::AttributeValue:
        return 'v';
    case HtmlPart::Comment:
        return 'c';
    case HtmlPart::Entity:
        return 'e';
    case HtmlPart::Doctype:
        return 'd';
    }
    // An HtmlPart without a case above ends here. No row of kCases expects a '?', so such a part
    // fails the comparison instead of passing as text.
    return '?';
}

// The letters hold one character for each byte scanned, line breaks included, so they can be
// compared with a row's expected string directly. The end is the state after the last line.
struct Painted {
    std::string letters;
    HtmlScanState end;
};

// Scans each line on its own, as a view does, carrying the state over the line break.
Painted paint(std::string_view text)
{
    Painted painted;
    HtmlScanState state;
    while (true) {
        // Without a further '\n', find gives npos and the minimum turns it into text.size(), which
        // marks the last line below. A text ending in '\n' gets one more pass over an empty line.
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, lineEnd);
        std::vector<HtmlSpan> spans;
        state = scanHtml(line, state, &spans);
        // Bytes that no span covers stay '.', so text counts as text whether or not the scanner
        // reports a span for it.
        std::string letters(line.size(), '.');
        std::size_t last = 0;
        for (const HtmlSpan &span : spans) {
            // Here last is the end of the span before, so spans may touch but not overlap: after
            // one over bytes 0 to 2, the next may start at 3.
            EXPECT_GE(span.start, last) << "spans in order, not overlapping";
            EXPECT_GT(span.length, 0u);
            // A span running past the line's end would make the string longer than the line, and
            // the comparison with the expected letters would then fail.
            letters.replace(span.start, span.length, span.length, letterOf(span.part));
            last = span.start + span.length;
        }
        painted.letters += letters;
        if (lineEnd == text.size())
            break;
        // The break goes through the scanner too, because it can matter to the state: in "<!-- a
        // -\n->x" it parts the dashes, and the comment stays open.
        state = scanHtml("\n", state);
        painted.letters += '\n';
        text.remove_prefix(lineEnd + 1);
    }
    painted.end = state;
    return painted;
}

struct Case {
    const char *what;
    const char *text;
    const char *letters;
    // Rows that end in plain text leave this out; those that stop inside a construct name the
    // context they stop in.
    HtmlContext end = HtmlContext::Text;
};

// Letters count bytes, quotes and '=' included: <A HREF="x.htm"> gives 3 t, 5 n for HREF=, 7 v for
// the quoted value and 1 t. A two-byte UTF-8 character takes two letters.
const Case kCases[] = {
    {"plain text", "Hello, world", "............"},
    {"a tag", "<P>x</P>", "ttt.tttt"},
    {"tag names of any case, with digits", "<H1>a</h1>", "tttt.ttttt"},
    {"a quoted attribute", "<A HREF=\"x.htm\">", "tttnnnnnvvvvvvvt"},
    {"a single-quoted attribute", "<A HREF='x'>", "tttnnnnnvvvt"},
    {"an unquoted attribute", "<IMG SRC=a.gif WIDTH=10>", "tttttnnnnvvvvvvnnnnnnvvt"},
    {"an attribute without a value", "<OPTION SELECTED>", "ttttttttnnnnnnnnt"},
    {"spaces around =, which goes with the name", "<A HREF = \"x\">", "tttnnnnnnnvvvt"},
    {"a self-closing tag", "<BR/>", "ttttt"},
    {"> in a quoted value", "<A TITLE=\"a>b\">c", "tttnnnnnnvvvvvt."},
    {"entities in text", "a &amp; b &#169; &#x26;", "..eeeee...eeeeee.eeeeee"},
    {"an entity in a value", "<A HREF=\"?a=1&amp;b\">", "tttnnnnnvvvvveeeeevvt"},
    {"& without ;", "a & b &c d", ".........."},
    {"< before a space or a digit is text", "a < b, 1<2", ".........."},
    {"</ before a space is text", "</ x", "...."},
    {"<< before a tag", "<<B>", ".ttt"},
    {"a comment", "<!-- <B> -->x", "cccccccccccc."},
    {"a comment with dashes inside", "<!-- a--b -- -->x", "cccccccccccccccc."},
    {"the shortest comments", "<!---->x<!-->y<!--->z", "ccccccc.ccccc.cccccc."},
    {"a comment across lines", "<!-- one\ntwo --> <B>", "cccccccc\nccccccc.ttt"},
    {"a line break between the dashes and > ends nothing", "<!-- a -\n->x",
     "cccccccc\nccc", HtmlContext::Comment},
    {"a DOCTYPE", "<!DOCTYPE html>\n<HTML>", "ddddddddddddddd\ntttttt"},
    {"a doctype in lower case", "<!doctype html>", "ddddddddddddddd"},
    {"other declarations are comments", "<!ELEMENT x><?xml v?>a", "ccccccccccccccccccccc."},
    {"an empty declaration", "<!>a", "ccc."},
    {"attributes across lines", "<A\n  HREF=\"a\n b\"\n>x", "tt\n..nnnnnvv\nvvv\nt."},
    {"a tag open at the end", "<A HREF=\"x", "tttnnnnnvv", HtmlContext::DoubleQuotedValue},
    {"a comment open at the end", "<!-- x", "cccccc", HtmlContext::Comment},
    {"a DOCTYPE open at the end", "<!DOCTYPE", "ddddddddd", HtmlContext::Doctype},
    {"< at the end of a line is text", "a <\nb", "...\n."},
    {"script text is no markup", "<SCRIPT>if (a<b) x = '<p>';</SCRIPT>y",
     "tttttttt...................ttttttttt."},
    {"script's end tag in another case", "<script>a</Script >b", "tttttttt.tttttttttt."},
    {"style text is no markup", "<style>a<b>{}</style><b>", "ttttttt......ttttttttttt"},
    {"a script across lines", "<script>\nif (a<b)\n</script>", "tttttttt\n........\nttttttttt"},
    {"a name that starts like script", "<scripts>a<b>", "ttttttttt.ttt"},
    {"an end tag named script", "</script><b>", "tttttttttttt"},
    {"a script open at the end", "<script>a<b", "tttttttt...", HtmlContext::RawText},
    {"UTF-8 text and values", "caf\xc3\xa9 <A T=\"\xc3\xa9\">", "......tttnnvvvvt"},
};

TEST(HtmlScanner, ColoursEachPartAndCarriesTheStateAcrossLines)
{
    for (const Case &row : kCases) {
        SCOPED_TRACE(row.what);
        const Painted painted = paint(row.text);
        EXPECT_EQ(painted.letters, row.letters) << row.text;
        // Only the context is compared here; the tests below compare whole states.
        EXPECT_EQ(painted.end.context, row.end);
    }
}

// What lets a view scan a document in pieces of any size: the state at the end never
// depends on where the bytes were cut.
TEST(HtmlScanner, EndsInTheSameStateWhereverTheTextIsCut)
{
    for (const Case &row : kCases) {
        const std::string_view text = row.text;
        // The whole text goes in as one piece, line breaks included, unlike in paint().
        const HtmlScanState whole = scanHtml(text, {});
        // Both ends are cuts as well, so an empty piece before or after the text must leave the
        // result unchanged. The 8 bytes of "<P>x</P>" give 9 cuts.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::vector<HtmlSpan> spans;
            const HtmlScanState first = scanHtml(text.substr(0, cut), {}, &spans);
            // For this to hold, the state has to remember half-read constructs, as when the cut
            // falls between the two dashes of "<!--".
            EXPECT_EQ(scanHtml(text.substr(cut), first, &spans), whole)
                << row.what << ", cut at " << cut;
        }
    }
}

// paint() relies on this when it scans line breaks without asking for spans.
TEST(HtmlScanner, ScanningWithoutSpansEndsInTheSameState)
{
    for (const Case &row : kCases) {
        std::vector<HtmlSpan> spans;
        EXPECT_EQ(scanHtml(row.text, {}), scanHtml(row.text, {}, &spans)) << row.what;
    }
}

} // namespace

} // namespace tagwright
