// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_search.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tagwright {

namespace {

using enum SearchDirection;
// Checks text search from whole results down to the chunks the text is read in, and then in the
// background. A TextSearch turns options into a task made of line passes and a function that reads
// those lines. The runNow calls carry a task out on the spot, while BackgroundSearch needs the
// event loop for all but short work. Texts are given as raw bytes and matches as byte offset and
// length, whereas patterns and replacements are written in UTF-8 for either encoding.
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding kLatin1 = TextEncoding::Latin1;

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

// The flags are set by position: matching case, whole words, regular expression. A new order of
// the members in SearchOptions would still compile and quietly change what these helpers ask for.
SearchOptions regex(const char *pattern)
{
    return {QString::fromUtf8(pattern), false, false, true};
}

std::string allOf(const TextBuffer &buffer)
{
    return buffer.bytes(0, buffer.size());
}

constexpr std::size_t kChunkSizes[] = {1, 2, 5, kLargestChunkBytes};

// Makes the changes as TextView::replaceEach does, as one undo step.
void replaceEach(TextBuffer &buffer, const ReplaceAllResult &result)
{
    buffer.beginGroup();
    const std::vector<TextChange> changes = result.changes();
    // The offsets are those of the text before any change, so the last change is made first. With
    // matches at 0, 5 and 9 and a replacement one byte longer, starting at 0 would move the other
    // two to 6 and 10.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        buffer.replace(change->offset, change->removed, change->inserted);
    buffer.endGroup();
}

// A line as read, or the end of a pass: {kPassEnd, ""}.
using ReadLine = std::pair<std::size_t, std::string>;
// The largest size_t, which no line start can equal, so an end of pass is not mistaken for an
// empty line.
constexpr std::size_t kPassEnd = static_cast<std::size_t>(-1);

std::vector<ReadLine> readThrough(SearchLines &lines, std::size_t passes)
{
    std::vector<ReadLine> read;
    while (passes > 0) {
        // An empty result ends one pass, not the whole reading, so the caller has to say how many
        // passes there are. The bytes are copied because the record is compared after the reader
        // has gone on.
        const std::optional<SearchLine> line = lines.next();
        if (line) {
            read.emplace_back(line->start, std::string(line->bytes));
        } else {
            read.emplace_back(kPassEnd, "");
            --passes;
        }
    }
    return read;
}

TEST(TextSearch, FindsTheNextMatchAfterTheSelectionAndWraps)
{
    struct Row {
        const char *what;
        std::string text;
        TextEncoding encoding;
        SearchOptions options;
        std::size_t from, to; // the selection searched from
        SearchDirection direction;
        // Offset and length in bytes, then whether the search went round, false when left out. In
        // the row past UTF-8 the first character takes 2 bytes, the next 4 and the space 1, so the
        // match starts at 7; its own three characters take 5 bytes. In the whole words row the
        // search from 1 passes over concat and cat_ and stops at 16.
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
        // Chunks of a byte or two cut each line apart: what is found stays the same.
        for (const std::size_t chunkBytes : kChunkSizes) {
            SCOPED_TRACE(testing::Message() << row.what << ", chunks of " << chunkBytes);
            const TextBuffer buffer(row.text);
            const TextSearch search(row.options);
            ASSERT_TRUE(search.isValid());
            const FindResult result =
                runNow(buffer, search.find(buffer, row.encoding, row.from, row.to, row.direction),
                       chunkBytes);
            EXPECT_EQ(result.end, SearchEnd::Finished);
            const std::optional<FoundMatch> &found = result.found;
            // Stops the row when only one side has a match, so row.expected is not read while
            // empty below.
            ASSERT_EQ(found.has_value(), row.expected.has_value());
            if (found) {
                EXPECT_EQ(found->match, row.expected->match);
                EXPECT_EQ(found->wrapped, row.expected->wrapped);
            }
        }
    }
}

TEST(TextSearch, AnEmptyPatternOrABrokenExpressionSearchesNothing)
{
    const TextBuffer buffer("a(b");
    // An empty pattern is refused both as plain text and as an expression. The tasks of a search
    // that is not valid can still be run, and they end with nothing found.
    for (const SearchOptions &options : {plain(""), regex("("), regex("")}) {
        const TextSearch search(options);
        EXPECT_FALSE(search.isValid());
        EXPECT_FALSE(runNow(buffer, search.find(buffer, kUtf8, 0, 0, Forward)).found);
        EXPECT_EQ(runNow(buffer, search.replaceAll(buffer, kUtf8, QStringLiteral("x"))).count(),
                  0u);
    }
    EXPECT_FALSE(TextSearch(regex("(")).errorString().isEmpty());
    EXPECT_TRUE(TextSearch(plain("(")).isValid());
}

TEST(TextSearch, TellsWhetherTheSelectionIsAMatchAndWhatReplacesIt)
{
    // Each tagged word is 10 bytes long and one space parts them, so the matches are {0, 10} and
    // {11, 10}, and the bare word two is at 14.
    const TextBuffer buffer("<b>one</b> <b>two</b>");
    const TextSearch search(regex("<b>(\\w+)</b>"));
    const auto replacementAt = [&](const TextSearch &with, TextMatch match,
                                   const char *replacement) {
        return runNow(buffer,
                      with.replacementAt(buffer, kUtf8, match, QString::fromUtf8(replacement)))
            .replacement;
    };
    // One selection starts a byte after its match and the other ends a byte before: a selection
    // has to be the match exactly, not overlap it.
    EXPECT_FALSE(replacementAt(search, {1, 9}, "x"));
    EXPECT_FALSE(replacementAt(search, {11, 9}, "x"));
    // In the replacement \1 is the first group, \0 the whole match and a doubled backslash a
    // single one, so the 1 after it stays a plain digit. \9 names a group the pattern does not
    // have and gives nothing, which leaves the space at the end.
    EXPECT_EQ(replacementAt(search, {11, 10}, "<i>\\1</i> \\0 \\\\1 \\9"),
              QStringLiteral("<i>two</i> <b>two</b> \\1 "));
    // Without the option a backslash is a backslash.
    EXPECT_EQ(replacementAt(TextSearch(plain("two")), {14, 3}, "\\1"), QStringLiteral("\\1"));
}

TEST(TextSearch, ReplaceAllKeepsEveryOtherByteAndUndoesInOneStep)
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
    // The expected text is compared byte by byte, so each row also checks what lies between the
    // matches. In the Latin-1 row the replacement arrives as the two bytes \xC3\xBC and must go in
    // as the single byte \xFC. The row of empty matches counts 3 because the blank middle line has
    // a start too.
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
        for (const std::size_t chunkBytes : kChunkSizes) {
            SCOPED_TRACE(testing::Message() << row.what << ", chunks of " << chunkBytes);
            TextBuffer buffer(row.text);
            const ReplaceAllResult result =
                runNow(buffer,
                       TextSearch(row.options)
                           .replaceAll(buffer, row.encoding, QString::fromUtf8(row.replacement)),
                       chunkBytes);
            EXPECT_EQ(result.count(), row.count);
            // Without a change there is no undo step, so the checks below have nothing to work on.
            if (result.count() == 0)
                continue;
            replaceEach(buffer, result);
            EXPECT_EQ(allOf(buffer), row.expected);
            buffer.undo();
            EXPECT_EQ(allOf(buffer), row.text);
            // A single undo has to use up the history; had the changes been separate steps, some
            // would be left here.
            EXPECT_FALSE(buffer.canUndo());
        }
    }
}

TEST(TextSearch, ReadsEveryLineOfItsPassesAsTheBufferHasThemInChunksOfAnySize)
{
    const char *const texts[] = {
        "",
        "a",
        "one\r\ntwo\nthree\rfour",
        "\r\n\r\n\n\r",
        "last\r",
        "a line longer than a chunk\r\nb\n\nend \xC3\xA9",
        "cr\r\r\nlf\n\rx",
    };
    for (const char *text : texts) {
        const TextBuffer buffer(text);
        // Relies on an empty text counting as one line; with a count of 0 the subtraction would
        // wrap round to a huge number.
        const std::size_t last = buffer.lineCount() - 1;
        const std::vector<std::vector<LinePass>> plans = {
            {{0, last, Forward}},
            {{0, last, Backward}},
            {{last / 2, last, Forward}, {0, last / 2, Forward}},
            {{0, last / 2, Backward}, {last / 2, last, Backward}},
            {{last, last, Forward}},
        };
        for (const std::vector<LinePass> &passes : plans) {
            std::vector<ReadLine> expected;
            std::uint64_t bytes = 0;
            for (const LinePass &pass : passes) {
                for (std::size_t i = pass.first; i <= pass.last; ++i) {
                    const std::size_t line =
                        pass.direction == Forward ? i : pass.last - (i - pass.first);
                    expected.emplace_back(buffer.lineStart(line), buffer.line(line));
                }
                expected.emplace_back(kPassEnd, "");
                const std::size_t end =
                    pass.last == last ? buffer.size() : buffer.lineStart(pass.last + 1);
                bytes += end - buffer.lineStart(pass.first);
            }
            for (const std::size_t first : {1, 2, 3, 7, 64}) {
                SCOPED_TRACE(testing::Message() << '"' << text << "\", " << passes.size()
                                                << " passes, from chunks of " << first);
                ChunkCutter cutter(buffer, passes, first, 2 * first);
                EXPECT_EQ(cutter.totalBytes(), bytes);
                std::size_t copied = 0;
                // The reader pulls chunks from the cutter through this function, which adds up
                // their sizes on the way. The sum must equal the bytes of the plan, so a stretch
                // left out or copied twice within a pass would show.
                ChunkLines lines([&] {
                    std::optional<LineChunk> chunk = cutter.next();
                    if (chunk) {
                        copied += chunk->bytes.size();
                        // At most a piece's size, and the break of a line cut in pieces.
                        EXPECT_LE(chunk->bytes.size(), ChunkCutter::kPieceChunks * 2 * first + 2);
                    }
                    return chunk;
                });
                EXPECT_EQ(readThrough(lines, passes.size()), expected);
                EXPECT_EQ(copied, bytes);
                // After the end of the last pass has been told, a further call still gives
                // nothing.
                EXPECT_FALSE(lines.next());
            }
        }
    }
}

TEST(TextSearch, CutsAChunkOfShortLinesAtSoManyLines)
{
    const TextBuffer buffer(std::string(3 * ChunkCutter::kMostLines, '\n'));
    // The text ends in a break, so an empty line follows the last one: 3 * kMostLines breaks make
    // 3 * kMostLines + 1 lines, and last + 1 is that number.
    const std::size_t last = buffer.lineCount() - 1;
    for (const SearchDirection direction : {Forward, Backward}) {
        // Both chunk sizes are the largest, so that the limit on lines is what is put to the test,
        // not the one on bytes.
        ChunkCutter cutter(buffer, {{0, last, direction}}, kLargestChunkBytes, kLargestChunkBytes);
        std::size_t lines = 0;
        while (const std::optional<LineChunk> chunk = cutter.next()) {
            EXPECT_LE(chunk->lines, ChunkCutter::kMostLines);
            lines += chunk->lines;
        }
        EXPECT_EQ(lines, last + 1);
    }
}

// A line on which (a+)+b makes PCRE2 try every way of splitting the run of a's before it can
// go on to the "ab" at the end: past its match limit long before that.
std::string backtrackingLine()
{
    // The run takes offsets 0 to 4999, the exclamation mark 5000 and the space 5001, so the match
    // the simpler patterns find is {5002, 2} and the line is 5004 bytes long.
    return std::string(5000, 'a') + "! ab";
}

TEST(TextSearch, APatternPastPcre2sLimitsIsTooComplexToSearchNeverNotFound)
{
    const std::string line = backtrackingLine();
    const TextBuffer buffer(line + "\r\n" + line + "\n" + line);
    // Start of the third and last line, where a backward search from the end must find its match
    // first. Replacing all finds one match on each of the three lines.
    const std::size_t lastLine = buffer.lineStart(2);
    struct Row {
        SearchOptions options;
        SearchEnd end;
        std::optional<TextMatch> forward;  // from the start
        std::optional<TextMatch> backward; // from the end
        std::size_t replaced;
    };
    const Row rows[] = {
        {regex("(a+)+b"), SearchEnd::TooComplex, {}, {}, 0},
        {regex("(?:a|aa)+b"), SearchEnd::TooComplex, {}, {}, 0},
        // Simpler patterns find the "ab" on the same lines.
        {plain("ab"), SearchEnd::Finished, TextMatch{5002, 2}, TextMatch{lastLine + 5002, 2}, 3},
        {regex("a+b"), SearchEnd::Finished, TextMatch{5002, 2}, TextMatch{lastLine + 5002, 2}, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.options.pattern.toStdString());
        const TextSearch search(row.options);
        const FindResult forward = runNow(buffer, search.find(buffer, kUtf8, 0, 0, Forward));
        EXPECT_EQ(forward.end, row.end);
        EXPECT_EQ(forward.found ? std::optional(forward.found->match) : std::nullopt, row.forward);
        const FindResult backward =
            runNow(buffer, search.find(buffer, kUtf8, buffer.size(), buffer.size(), Backward));
        EXPECT_EQ(backward.end, row.end);
        EXPECT_EQ(backward.found ? std::optional(backward.found->match) : std::nullopt,
                  row.backward);
        const ReplaceAllResult replaced =
            runNow(buffer, search.replaceAll(buffer, kUtf8, QStringLiteral("x")));
        EXPECT_EQ(replaced.end, row.end);
        // The count of a replacement that gave up is not looked at: 0 is put in its place, which
        // is what those rows expect.
        EXPECT_EQ(replaced.end == SearchEnd::TooComplex ? 0 : replaced.count(), row.replaced);
        // Replace: the selection at the start is a match only of the expression that gives
        // up; the "ab" is one of every pattern, that one too when it starts there.
        const auto replacementAt = [&](TextMatch selection) {
            return runNow(buffer,
                          search.replacementAt(buffer, kUtf8, selection, QStringLiteral("x")));
        };
        // Selects the whole first line without its break. For the simpler patterns this is a
        // finished search whose answer is no, while the others must say they gave up; neither
        // gives a replacement.
        const ReplacementResult atStart = replacementAt({0, 5004});
        EXPECT_EQ(atStart.end, row.end);
        EXPECT_FALSE(atStart.replacement);
        EXPECT_EQ(replacementAt({5002, 2}).replacement, QStringLiteral("x"));
    }
}

// The result is shared between the caller and the function handed to the search, so it stays alive
// even if the caller stops waiting. It is filled only when the work returns, so read it after
// start() has returned true or finished has been emitted.
template<typename Result>
std::unique_ptr<BackgroundSearch> inBackground(const TextBuffer &buffer, SearchTask<Result> task,
                                               std::shared_ptr<Result> result)
{
    return std::make_unique<BackgroundSearch>(
        buffer, std::move(task.passes),
        [work = std::move(task.run), result](SearchLines &lines) { *result = work(lines); });
}

TEST(BackgroundSearch, FindsWhatTheSearchFindsHereFedFromThisThread)
{
    std::string text;
    for (int line = 0; line < 100'000; ++line)
        text += "<P>line " + std::to_string(line) + (line % 3 ? "</P>\r\n" : "</P>\n");
    text += "the end";
    const TextBuffer buffer(text);
    // The lines before hold no word that ends in "end", so the only match is the last three bytes
    // of the text. That makes its offset text.size() - 3 and the count of replacements 1.
    const TextSearch search(regex("\\bend$"));
    // With no time to wait, start() has to return false and the event loop must bring the end.
    // With ten seconds it may return true, and then there is no signal to wait for.
    for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(10'000)}) {
        SCOPED_TRACE(wait.count());
        auto found = std::make_shared<FindResult>();
        const auto run = inBackground(buffer, search.find(buffer, kUtf8, 0, 0, Forward), found);
        bool finished = false;
        QObject::connect(run.get(), &BackgroundSearch::finished, [&] { finished = true; });
        // The whole text is more than a few chunks: not done without the event loop.
        if (run->start(wait)) {
            EXPECT_NE(wait.count(), 0);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10'000));
        }
        EXPECT_FALSE(run->lackedMemory());
        ASSERT_TRUE(found->found);
        EXPECT_EQ(found->found->match, (TextMatch{text.size() - 3, 3}));

        auto replaced = std::make_shared<ReplaceAllResult>();
        const auto all =
            inBackground(buffer, search.replaceAll(buffer, kUtf8, QStringLiteral("x")), replaced);
        // Both searches set the same flag. Left true from the first, it would end the wait below
        // at once, before the second result is there.
        finished = false;
        QObject::connect(all.get(), &BackgroundSearch::finished, [&] { finished = true; });
        if (!all->start(wait)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10'000));
        }
        EXPECT_EQ(replaced->count(), 1u);
    }
}

TEST(BackgroundSearch, StopLeavesTheWorkInItsMatchToEndByItselfAndTellsNothing)
{
    // Each line takes PCRE2 some 10 to 30 ms and finds nothing: seconds in all.
    std::string text;
    // A run of 21 a's can be split in 2^20 ways, about a million, and each fails at the
    // exclamation mark. Without the b after it PCRE2 could dismiss the line at once, as a
    // character the pattern needs would be missing.
    for (int line = 0; line < 300; ++line)
        text += std::string(21, 'a') + "!b\r\n";
    // Held by pointer so that the text can be destroyed below while the work may still be in a
    // match.
    auto buffer = std::make_unique<TextBuffer>(text);
    auto found = std::make_shared<FindResult>();
    auto run = inBackground(*buffer,
                            TextSearch(regex("(a+)+b")).find(*buffer, kUtf8, 0, 0, Forward), found);
    bool finished = false;
    QObject::connect(run.get(), &BackgroundSearch::finished, [&] { finished = true; });
    ASSERT_FALSE(run->start(std::chrono::milliseconds(30)));
    EXPECT_LT(run->progress(), 1.0);
    run->stop();
    // The text may go at once: the work reads only its own copies.
    buffer.reset();
    // Runs the event loop for a while, so that a finished signal still queued at the stop would
    // arrive and be seen.
    QTest::qWait(100);
    EXPECT_FALSE(finished);
    // The search was given the function that holds another share of the result, so it has to go
    // before the count can be expected to fall. A count of 1 then means that only the test's own
    // share is left and the work has let go of its function.
    run.reset();
    // The work ends by itself at its next line, long before it could have read them all.
    EXPECT_TRUE(QTest::qWaitFor([&] { return found.use_count() == 1; }, 2'000));
    EXPECT_FALSE(found->found);
}

} // namespace

} // namespace tagwright
