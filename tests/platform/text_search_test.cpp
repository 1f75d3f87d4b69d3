// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagwright {

namespace {

using enum SearchDirection;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding kLatin1 = TextEncoding::Latin1;

// These four helpers fill SearchOptions by position: pattern, matching case, whole words, regular
// expression. A new field put between them would silently change what the helpers ask for. The
// pattern is given as UTF-8 even when the text searched is Latin-1.
SearchOptions plain(const char *pattern)
{
    return {QString::fromUtf8(pattern)};
}

SearchOptions matchingCase(const char *pattern)
{
    return {QString::fromUtf8(pattern), true};
}

SearchOptions wholeWords(const char *pattern)
{
    return {QString::fromUtf8(pattern), false, true};
}

SearchOptions regex(const char *pattern)
{
    return {QString::fromUtf8(pattern), false, false, true};
}

std::string allOf(const TextBuffer &buffer)
{
    return buffer.bytes(0, buffer.size());
}

TEST(TextSearch, FindsTheNextMatchAfterTheSelectionAndWraps)
{
    // Offsets and lengths count bytes in the text's own encoding. In the row with the emoji, two
    // bytes, four bytes and a space come before the match, so it starts at 7, and its three
    // characters take 5 bytes. The same kind of match in Latin-1 takes one byte for each
    // character.
    struct Row {
        const char *what;
        std::string text;
        TextEncoding encoding;
        SearchOptions options;
        // Forward goes on from `to` and backward looks at what lies before `from`. With 0 to 2
        // selected in "Ab ab", the next match forward is therefore at 3 and not the selection
        // itself.
        std::size_t from, to; // the selection searched from
        SearchDirection direction;
        // Holds the match's offset and length, then whether the search went round an end of the
        // text, which is false when left out. Empty braces mean that nothing is found. In the
        // first whole-word row, the "cat" at 7 follows a letter and the one at 11 stands before an
        // underscore, so the one at 16 is the answer.
        std::optional<FoundMatch> expected;
    };
    // clang-format off
    const Row rows[] = {
        {"case folded", "Ab ab", kUtf8, plain("aB"), 0, 0, Forward, {{{0, 2}}}},
        {"after the selection", "Ab ab", kUtf8, plain("ab"), 0, 2, Forward, {{{3, 2}}}},
        {"matching case", "Ab ab", kUtf8, matchingCase("ab"), 0, 0, Forward, {{{3, 2}}}},
        {"whole words", "cat concat cat_ cat.", kUtf8, wholeWords("cat"), 1, 1, Forward,
         {{{16, 3}}}},
        {"a word of other characters", "-- a--b --", kUtf8, wholeWords("--"), 1, 1, Forward,
         {{{8, 2}}}},
        {"regular expression", "<B>x</B>\r\n<h2>y</h2>", kUtf8, regex("<h([1-6])>"), 1, 1,
         Forward, {{{10, 4}}}},
        {"regular expression in the middle of a line", "a1 b22 c333", kUtf8, regex("\\d+"), 3,
         3, Forward, {{{4, 2}}}},
        {"a plain pattern is no expression", "a.c abc", kUtf8, plain("."), 0, 0, Forward,
         {{{1, 1}}}},
        {"offsets past UTF-8 and a character beyond 16 bits",
         "\xC3\xA9\xF0\x9F\x98\x80 \xC3\x89t\xC3\xA9", kUtf8, plain("\xC3\xA9t\xC3\xA9"), 0, 0,
         Forward, {{{7, 5}}}},
        {"Latin-1 folded by Qt", "caf\xE9 CAF\xC9", kLatin1, plain("caf\xC3\xA9"), 1, 1,
         Forward, {{{5, 4}}}},
        {"not in Latin-1", "caf\xE9", kLatin1, plain("caf\xE2\x82\xAC"), 0, 0, Forward, {}},
        {"round the end", "ab\r\nab", kUtf8, plain("ab"), 5, 5, Forward, {{{0, 2}, true}}},
        {"round the end to the selection itself", "ab", kUtf8, plain("ab"), 0, 2, Forward,
         {{{0, 2}, true}}},
        {"backward", "ab\r\nab", kUtf8, plain("ab"), 4, 6, Backward, {{{0, 2}}}},
        {"backward on the same line", "ab ab ab", kUtf8, plain("ab"), 5, 5, Backward,
         {{{3, 2}}}},
        {"backward round the start", "ab\r\nab", kUtf8, plain("ab"), 0, 2, Backward,
         {{{4, 2}, true}}},
        {"an empty match at the caret is passed over", "x\ny", kUtf8, regex("^"), 0, 0,
         Forward, {{{2, 0}}}},
        {"never across a line break", "a\r\nb", kUtf8, regex("a\\s+b"), 0, 0, Forward, {}},
        {"not found", "abc", kUtf8, plain("x"), 0, 0, Forward, {}},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const TextBuffer buffer(row.text);
        const TextSearch search(row.options);
        ASSERT_TRUE(search.isValid());
        const std::optional<FoundMatch> found =
            search.find(buffer, row.encoding, row.from, row.to, row.direction);
        // Fatal, because the lines below read both optionals and may do so only if both hold a
        // value.
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            EXPECT_EQ(found->match, row.expected->match);
            EXPECT_EQ(found->wrapped, row.expected->wrapped);
        }
    }
}

TEST(TextSearch, AnEmptyPatternOrABrokenExpressionSearchesNothing)
{
    const TextBuffer buffer("a(b");
    // An empty expression could match at every position, but it is refused like an empty plain
    // pattern. find() and replaceAll() can be called on a refused search and give no match and a
    // count of zero.
    for (const SearchOptions &options : {plain(""), regex("("), regex("")}) {
        const TextSearch search(options);
        EXPECT_FALSE(search.isValid());
        EXPECT_FALSE(search.find(buffer, kUtf8, 0, 0, Forward));
        EXPECT_EQ(search.replaceAll(buffer, kUtf8, QStringLiteral("x")).count, 0u);
    }
    EXPECT_FALSE(TextSearch(regex("(")).errorString().isEmpty());
    // The same character that breaks an expression is an ordinary one in a plain pattern.
    EXPECT_TRUE(TextSearch(plain("(")).isValid());
}

TEST(TextSearch, TellsWhetherTheSelectionIsAMatchAndWhatReplacesIt)
{
    const TextBuffer buffer("<b>one</b> <b>two</b>");
    const TextSearch search(regex("<b>(\\w+)</b>"));
    // The match has to cover the given range exactly. Bytes 1 to 9 miss the opening bracket, and
    // nine bytes from 11 stop before the closing one, while ten bytes from 11 are the whole of
    // "<b>two</b>".
    EXPECT_FALSE(search.matchAt(buffer, kUtf8, {1, 9}));
    EXPECT_FALSE(search.matchAt(buffer, kUtf8, {11, 9}));
    const std::optional<QRegularExpressionMatch> match = search.matchAt(buffer, kUtf8, {11, 10});
    ASSERT_TRUE(match);
    // In the replacement, \1 gives the group "two" and \0 the whole match. A doubled backslash
    // gives a single one, so the 1 after it stays a plain digit. \9 names a group that the
    // expression lacks and gives nothing, which leaves the space at the end.
    EXPECT_EQ(search.expanded(*match, QStringLiteral("<i>\\1</i> \\0 \\\\1 \\9")),
              QStringLiteral("<i>two</i> <b>two</b> \\1 "));
    // Without the option a backslash is a backslash.
    const TextSearch literal(plain("two"));
    const auto plainMatch = literal.matchAt(buffer, kUtf8, {14, 3});
    ASSERT_TRUE(plainMatch);
    EXPECT_EQ(literal.expanded(*plainMatch, QStringLiteral("\\1")), QStringLiteral("\\1"));
}

TEST(TextSearch, ReplaceAllIsOneEditThatKeepsEveryOtherByteAndUndoesInOneStep)
{
    struct Row {
        const char *what;
        std::string text;
        TextEncoding encoding;
        SearchOptions options;
        const char *replacement;
        std::string expected;
        std::size_t count;
    };
    // The "^" row has three lines, the middle one empty, and gets three insertions: a CR LF counts
    // as one break and is never split. In the Latin-1 row both the pattern and the replacement
    // come in as UTF-8, yet the result holds the single byte FC, and the capital is matched too
    // because case is ignored.
    const Row rows[] = {
        {"every kind of line break kept", "a\r\nb\na\rc a\r\n", kUtf8, plain("A"), "XY",
         "XY\r\nb\nXY\rc XY\r\n", 3},
        {"matching case and whole words",
         "Cat cat cats Cat",
         kUtf8,
         {QStringLiteral("Cat"), true, true},
         "dog",
         "dog cat cats dog",
         2},
        {"back-references", "<b>x</b>\r\n<b>yy</b>", kUtf8, regex("<b>(.*?)</b>"),
         "<strong>\\1</strong>", "<strong>x</strong>\r\n<strong>yy</strong>", 2},
        {"empty matches at every line start", "a\r\n\r\nb", kUtf8, regex("^"), "> ",
         "> a\r\n> \r\n> b", 3},
        {"Latin-1 stays one byte per character", "caf\xE9\r\nCAF\xC9", kLatin1, plain("\xC3\xA9"),
         "\xC3\xBC", "caf\xFC\r\nCAF\xFC", 2},
        {"UTF-8 around a match", "\xE2\x82\xAC a \xE2\x82\xAC", kUtf8, plain("a"), "\xC3\xA4",
         "\xE2\x82\xAC \xC3\xA4 \xE2\x82\xAC", 1},
        {"nothing found, nothing changed", "abc", kUtf8, plain("x"), "y", "abc", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TextBuffer buffer(row.text);
        // replaceAll() only works out the edit and leaves the buffer alone. The search object is
        // gone after this statement, so the edit has to be usable without it.
        const ReplaceAllEdit edit =
            TextSearch(row.options)
                .replaceAll(buffer, row.encoding, QString::fromUtf8(row.replacement));
        EXPECT_EQ(edit.count, row.count);
        if (edit.count == 0)
            continue;
        // One replace call covers all the matches and the text between them, which is why a single
        // undo restores everything.
        buffer.replace(edit.offset, edit.length, edit.bytes);
        EXPECT_EQ(allOf(buffer), row.expected);
        buffer.undo();
        EXPECT_EQ(allOf(buffer), row.text);
        // Shows that the replacement left no second step behind in the history.
        EXPECT_FALSE(buffer.canUndo());
    }
}

} // namespace

} // namespace tagwright
