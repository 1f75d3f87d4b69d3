// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_elements.h"
#include "core/html_tags.h"
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tagwright {

namespace {

// A document written with "@" for the caret and "«" "»" around the range expected.
struct Marked {
    // The document with its marks taken out. The caret and the range count bytes in this text, not
    // in the marked one.
    std::string text;
    std::size_t caret = 0;
    // Stays empty unless a "»" is met, which is how a case without these marks says that no
    // partner is to be found.
    std::optional<MarkupRange> range;

    // Copies byte by byte and drops a mark where it stands, noting how much text has been copied
    // so far. "«<div>»<p>x</p>@</div>" gives the range 0 to 5 and the caret 13.
    explicit Marked(std::string_view marked)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < marked.size();) {
            if (marked.substr(i, 1) == "@") {
                caret = text.size();
                ++i;
            } else if (marked.substr(i, 2) == "«") {
                start = text.size();
                // The quotation marks take two bytes each in UTF-8, so two are compared and two
                // stepped over. Stepping one would leave half a mark in the text.
                i += 2;
            } else if (marked.substr(i, 2) == "»") {
                range = MarkupRange{start, text.size()};
                i += 2;
            } else {
                text += marked[i++];
            }
        }
    }
};

// An end tag also closes what is left open inside its element, so "<div><p></div>" leaves nothing
// open. One that matches no open element, as in "<b>x</i>", is passed over. Void elements, tags
// ending in "/>" and tags written inside comments, quoted values or scripts open nothing.
TEST(OpenElementBefore, IsTheInnermostElementLeftOpenAsItsStartTagWroteIt)
{
    const struct {
        const char *document;
        // No value where nothing is open, and also where the caret stands in an unfinished comment
        // or quoted value: "<div><!-- @" expects none although the div is open.
        std::optional<std::string> open;
    } cases[] = {
        {"@", std::nullopt},
        {"<div><p>a</p>@", "div"},
        {"<DIV><p>@", "p"},
        {"<Div>text@", "Div"},
        {"<ul><li>one<li>two@", "li"},
        {"<ul><li>a</ul>@", std::nullopt},
        {"<div><p></div>@", std::nullopt},
        {"<b>x</i>@", "b"},
        {"<br><IMG SRC=a.gif><hr/>@", std::nullopt},
        {"<div><br/><input type=text>@", "div"},
        {"<section><img/>@", "section"},
        {"<div><!-- <p> -->@", "div"},
        {"<div title=\"<p>\" class='<em>'>@", "div"},
        {"<div><script>if (a<b) x='<p>';@", "script"},
        {"<div><STYLE>p{}</style>@", "div"},
        {"<div><!-- @", std::nullopt},
        {"<div title=\"@", std::nullopt},
        {"<?xml version=\"1.0\"?><!DOCTYPE html><html>@", "html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        const Marked marked(c.document);
        const TextBuffer buffer(marked.text);
        EXPECT_EQ(openElementBefore(buffer, marked.caret), c.open);
    }
}

// A ">" inside a quoted value does not end the tag, and a "<" followed by a space does not begin
// one. An unquoted value still counts as the start tag, and a DOCTYPE counts as a comment.
TEST(MarkupContextAt, TellsTagsValuesCommentsAndScriptsApart)
{
    const struct {
        const char *document;
        MarkupPlace place;
        // Empty for text and comments. Otherwise the name as the tag writes it, so "Table" keeps
        // its capital.
        const char *element;
    } cases[] = {
        {"@", MarkupPlace::Text, ""},
        {"<p>@", MarkupPlace::Text, ""},
        {"<p @", MarkupPlace::StartTag, "p"},
        {"<Table border=1 @", MarkupPlace::StartTag, "Table"},
        {"<a href=x@", MarkupPlace::StartTag, "a"},
        {"<a href=\"x>@", MarkupPlace::AttributeValue, "a"},
        {"<a title='it\"s' @", MarkupPlace::StartTag, "a"},
        {"</div@", MarkupPlace::EndTag, "div"},
        {"<!-- x > @", MarkupPlace::Comment, ""},
        {"<!DOCTYPE @", MarkupPlace::Comment, ""},
        {"<script>a > b @", MarkupPlace::RawText, "script"},
        {"<script>a</script>@", MarkupPlace::Text, ""},
        {"<p>a < b @", MarkupPlace::Text, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        const Marked marked(c.document);
        const TextBuffer buffer(marked.text);
        const MarkupContext context = markupContextAt(buffer, marked.caret);
        EXPECT_EQ(context.place, c.place);
        EXPECT_EQ(context.element, c.element);
    }
}

// A tag in mixed case says nothing and the search goes on to the one before it: "<h1>x</h1><Div>@"
// is lower because of "</h1>". With no tag before the caret, those after it decide.
TEST(TagsAreLowerCase, FollowsTheLastTagInOneCaseAndIsUpperWithoutAny)
{
    const struct {
        const char *document;
        bool lower;
    } cases[] = {
        {"@", false},
        {"plain text@", false},
        {"<p>@", true},
        {"<P>@", false},
        {"<p><DIV>@", false},
        {"<B>x</B><Div>@", false},
        {"<h1>x</h1><Div>@", true},
        {"@<html><body>", true},
        {"@<HTML>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        const Marked marked(c.document);
        const TextBuffer buffer(marked.text);
        EXPECT_EQ(tagsAreLowerCase(buffer, marked.caret), c.lower);
    }
}

// The caret may touch either end of a tag or stand within it. Between two candidates the one after
// the caret wins: in "<div><div>@</div></div>" the end tag is matched, and in "(@</script>" the
// tag goes before the bracket. Brackets have partners in scripts and styles, not in plain text.
TEST(PartnerAt, FindsTheOtherTagOfTheElementOrTheOtherBracketOfAScript)
{
    const char *cases[] = {
        "«<div>»<p>x</p>@</div>",
        "@<div><div></div>«</div>»",
        "<d@iv><div></div>«</div>»",
        "<div>«<div>»@</div></div>",
        "«<script>»(@</script>",
        "«<DIV class=\"a\">»x</d@iv>",
        "«<a href=\"x>y\">»z</a@>",
        "<ul><li>a</li>«<li>»b</li@></ul>",
        "<br@>",
        "<img src=a.gif@>",
        "<p/@>",
        "<div@>unclosed",
        "<div>@</span>",
        "<div>@<!-- </div> --></p>",
        "<p>text@ more</p>",
        "<script>f«(»a(b)@);</script>",
        "<script>f@(a(b)«)»</script>",
        "<style>p «{» color: red; @}</style>",
        "<script>x = '<p>'; y«[»[1]@]</script>",
        "<p>(x@)</p>",
        "<script>(@ </script>",
        "@",
    };
    for (const char *c : cases) {
        SCOPED_TRACE(c);
        const Marked marked(c);
        const TextBuffer buffer(marked.text);
        EXPECT_EQ(partnerAt(buffer, marked.caret), marked.range);
    }
}

// The filling alone is as long as the window, so neither tag can reach the other, whether the
// search runs forwards or backwards.
TEST(PartnerAt, LooksNoFurtherThanTheWindow)
{
    std::string text = "<div>";
    text.append(kTagWindow, 'x');
    text += "</div>";
    const TextBuffer buffer(text);
    EXPECT_EQ(partnerAt(buffer, 0), std::nullopt);
    // "</div>" is six bytes long, so this caret stands right before the end tag.
    EXPECT_EQ(partnerAt(buffer, text.size() - 6), std::nullopt);
}

TEST(HtmlElements, AreOneSortedTableWithTheirVoidnessAndAttributes)
{
    const auto elements = htmlElements();
    EXPECT_TRUE(
        std::is_sorted(elements.begin(), elements.end(),
                       [](const HtmlElement &a, const HtmlElement &b) { return a.name < b.name; }));
    // The mixed spellings check that the lookup disregards case; a name the table may not know
    // counts as not void.
    for (const char *name : {"br", "IMG", "Hr", "input", "meta", "link", "area", "wbr"})
        EXPECT_TRUE(isVoidElement(name)) << name;
    for (const char *name : {"div", "P", "script", "unknown-element", "blink", "main"})
        EXPECT_FALSE(isVoidElement(name)) << name;
    // The list is expected to hold general attributes such as "class" and "id" beside those of the
    // image itself.
    const std::vector<std::string_view> image = attributesOf("IMG");
    for (std::string_view name : {"src", "alt", "lowsrc", "srcset", "class", "id"})
        EXPECT_NE(std::find(image.begin(), image.end(), name), image.end()) << name;
    EXPECT_TRUE(std::is_sorted(image.begin(), image.end()));
    // Finds a duplicate only because the list is sorted, which puts equal names next to each
    // other.
    EXPECT_EQ(std::adjacent_find(image.begin(), image.end()), image.end());
    const auto entities = htmlEntities();
    EXPECT_TRUE(std::is_sorted(entities.begin(), entities.end()));
    EXPECT_EQ(entities.size(), 253u);
}

} // namespace

} // namespace tagwright
