// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

namespace {

// One letter a byte: '.' text, 't' tag, 'n' attribute name, 'v' attribute value,
// 'c' comment, 'e' entity, 'd' DOCTYPE; in code 'k' keyword, 's' string, 'u' number,
// 'r' regular expression, and CSS in the letters of the parts it takes (selector 't',
// property 'n', value 'v', at-rule 'd'); a line break stays a line break. A space in a tag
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
    case HtmlPart::Keyword:
        return 'k';
    case HtmlPart::String:
        return 's';
    case HtmlPart::Number:
        return 'u';
    case HtmlPart::RegularExpression:
        return 'r';
    }
    return '?';
}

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
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, lineEnd);
        std::vector<HtmlSpan> spans;
        state = scanHtml(line, state, &spans);
        std::string letters(line.size(), '.');
        std::size_t last = 0;
        for (const HtmlSpan &span : spans) {
            EXPECT_GE(span.start, last) << "spans in order, not overlapping";
            EXPECT_GT(span.length, 0u);
            letters.replace(span.start, span.length, span.length, letterOf(span.part));
            last = span.start + span.length;
        }
        painted.letters += letters;
        if (lineEnd == text.size())
            break;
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
    HtmlContext end = HtmlContext::Text;
};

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
    {"a line break between the dashes and > ends nothing", "<!-- a -\n->x", "cccccccc\nccc",
     HtmlContext::Comment},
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
     "ttttttttkk...........sssss.ttttttttt."},
    {"script's end tag in another case", "<script>a</Script >b", "tttttttt.tttttttttt."},
    {"style text is no markup", "<style>a<b>{}</style><b>", "ttttttttttt..ttttttttttt"},
    {"a script across lines", "<script>\nif (a<b)\n</script>", "tttttttt\nkk......\nttttttttt"},
    {"a name that starts like script", "<scripts>a<b>", "ttttttttt.ttt"},
    {"an end tag named script", "</script><b>", "tttttttttttt"},
    {"a script open at the end", "<script>a<b", "tttttttt...", HtmlContext::RawText},
    {"UTF-8 text and values", "caf\xc3\xa9 <A T=\"\xc3\xa9\">", "......tttnnvvvvt"},

    // Style sheets.
    {"a rule", "<STYLE>p.note, #a:hover { margin: 0 auto; color:red }</STYLE>",
     "tttttttttttttt.tttttttt...nnnnnn..v.vvvv..nnnnn.vvv..tttttttt"},
    {"an at-rule holding rules", "<style>@media screen { p { x: 1 } }</style>",
     "tttttttdddddd.vvvvvv...t...n..v....tttttttt"},
    {"an at-rule holding declarations", "<style>@font-face { src: url(a) }</style>",
     "tttttttdddddddddd...nnn..vvvvvv..tttttttt"},
    {"a statement at-rule", "<style>@import \"a.css\"; b{}</style>",
     "tttttttddddddd.sssssss..t..tttttttt"},
    {"a CSS comment across lines", "<style>/* a\n } b */ p{}</style>",
     "tttttttcccc\nccccccc.t..tttttttt"},
    {"a CSS string with an escaped quote", "<style>p{content:'a\\'b'}</style>",
     "tttttttt.nnnnnnn.ssssss.tttttttt"},
    {"a CSS string continued on the next line", "<style>p{content:'a\\\nb'}</style>",
     "tttttttt.nnnnnnn.sss\nss.tttttttt"},
    {"an unclosed CSS string ends with its line", "<style>p{content:'a\nb:c}</style>",
     "tttttttt.nnnnnnn.ss\nvvv.tttttttt"},
    {"a comment open at the end of a style sheet", "<style>/* a", "tttttttcccc",
     HtmlContext::RawText},
    {"a style attribute", "<P STYLE=\"color: red; margin:0\">x",
     "tttnnnnnnvnnnnn..vvv..nnnnnn.vvt."},
    {"a style attribute in single quotes, unquoted", "<P style='a:b'><P style=a:b>",
     "tttnnnnnnvn.vvttttnnnnnnn.vt"},
    {"an attribute that only starts like style", "<P STYLES=\"a:b\">", "tttnnnnnnnvvvvvt"},

    // Scripts.
    {"keywords and numbers", "<SCRIPT>var x = 0x1F + 2.5e3; if (x) return</SCRIPT>",
     "ttttttttkkk.....uuuu...uuuuu..kk.....kkkkkkttttttttt"},
    {"names that hold keywords", "<script>format iffy $if _do</script>",
     "tttttttt...................ttttttttt"},
    {"strings with escapes", "<script>a = \"b\\\"c\" + 'd\\'e'</script>",
     "tttttttt....ssssss...ssssssttttttttt"},
    {"a string continued on the next line", "<script>'a\\\nb' c</script>",
     "ttttttttsss\nss..ttttttttt"},
    {"an unclosed string ends with its line", "<script>'a\nif</script>", "ttttttttss\nkkttttttttt"},
    {"a template string across lines with ${}", "<script>`a\n${b + `c${d}`} {e}` f</script>",
     "ttttttttss\nss....ssss.ssssssss..ttttttttt"},
    {"braces inside a template's ${}", "<script>`${ {a:1} }x` if</script>",
     "ttttttttsss....u..sss.kkttttttttt"},
    {"line and block comments", "<script>a // b\nc /* d\n e */ f</script>",
     "tttttttt..cccc\n..cccc\nccccc..ttttttttt"},
    {"a block comment's end after a star", "<script>/**/ a /***/ b</script>",
     "ttttttttcccc...ccccc..ttttttttt"},
    {"a regular expression, its class and flags", "<script>x = /a[/]\\//gi.test(y)</script>",
     "tttttttt....rrrrrrrrrr........ttttttttt"},
    {"division after a name, a number and a bracket", "<script>a / b / 2 / (c) / d</script>",
     "tttttttt........u..........ttttttttt"},
    {"a regular expression after return and an operator", "<script>return /a/; x(/b/)</script>",
     "ttttttttkkkkkk.rrr....rrr.ttttttttt"},
    {"</script> in a string ends the script", "<script>a = '</script>'", "tttttttt....sttttttttt."},
    {"</script> in a comment ends the script", "<script>/* </SCRIPT> */",
     "ttttttttcccttttttttt..."},
    {"</style> in a string ends the style sheet", "<style>p{content:\"</style>\"}",
     "tttttttt.nnnnnnn.stttttttt.."},
    {"a template open at the end", "<script>`a", "ttttttttss", HtmlContext::RawText},
    {"an onclick attribute", "<A onclick=\"if (a) return false\">",
     "tttnnnnnnnnvkk.....kkkkkk.kkkkkvt"},
    {"an event attribute in single quotes holding double ones", "<A ONMOUSEOVER='f(\"x\")'>",
     "tttnnnnnnnnnnnnv..sss.vt"},
    {"an entity in an event attribute", "<A onclick=\"f(&quot;x&quot;)\">",
     "tttnnnnnnnnv..eeeeee.eeeeee.vt"},
    {"on alone is no event", "<A on=\"if\">", "tttnnnvvvvt"},
};

TEST(HtmlScanner, ColoursEachPartAndCarriesTheStateAcrossLines)
{
    for (const Case &row : kCases) {
        SCOPED_TRACE(row.what);
        const Painted painted = paint(row.text);
        EXPECT_EQ(painted.letters, row.letters) << row.text;
        EXPECT_EQ(painted.end.context, row.end);
    }
}

// What lets a view scan a document in pieces of any size: the state at the end never
// depends on where the bytes were cut.
TEST(HtmlScanner, EndsInTheSameStateWhereverTheTextIsCut)
{
    for (const Case &row : kCases) {
        const std::string_view text = row.text;
        const HtmlScanState whole = scanHtml(text, {});
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::vector<HtmlSpan> spans;
            const HtmlScanState first = scanHtml(text.substr(0, cut), {}, &spans);
            EXPECT_EQ(scanHtml(text.substr(cut), first, &spans), whole)
                << row.what << ", cut at " << cut;
        }
    }
}

TEST(HtmlScanner, ScanningWithoutSpansEndsInTheSameState)
{
    for (const Case &row : kCases) {
        std::vector<HtmlSpan> spans;
        EXPECT_EQ(scanHtml(row.text, {}), scanHtml(row.text, {}, &spans)) << row.what;
    }
}

} // namespace

} // namespace tagwright
