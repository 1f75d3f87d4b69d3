// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tagwright {
namespace {

// A loaded text's leaves hold this many bytes each, so texts longer than this have inner
// boundaries where CR LF pairs can be torn.
constexpr std::size_t kLeafBytes = 64 * 1024;

std::string textOf(const TextBuffer &buffer)
{
    std::string text;
    buffer.forEachPiece([&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        text.append(piece);
    });
    return text;
}

struct Line {
    std::size_t start;
    std::string bytes;
    LineEnd end;
};

// The lines of text, found the slow, obvious way.
std::vector<Line> naiveLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        LineEnd end = LineEnd::None;
        std::size_t next = i + 1;
        if (text.substr(i, 2) == "\r\n") {
            end = LineEnd::CrLf;
            next = i + 2;
        } else if (text[i] == '\n') {
            end = LineEnd::Lf;
        } else if (text[i] == '\r') {
            end = LineEnd::Cr;
        } else {
            continue;
        }
        lines.push_back({start, std::string(text.substr(start, i - start)), end});
        start = next;
        i = next - 1;
    }
    lines.push_back({start, std::string(text.substr(start)), LineEnd::None});
    return lines;
}

// The buffer's bytes and its whole line index agree with the text.
void expectHolds(const TextBuffer &buffer, std::string_view text)
{
    ASSERT_EQ(textOf(buffer), text);
    ASSERT_EQ(buffer.size(), text.size());
    const std::vector<Line> lines = naiveLines(text);
    ASSERT_EQ(buffer.lineCount(), lines.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "line " << i);
        ASSERT_EQ(buffer.lineStart(i), lines[i].start);
        ASSERT_EQ(buffer.lineLength(i), lines[i].bytes.size());
        ASSERT_EQ(buffer.lineEnd(i), lines[i].end);
        ASSERT_EQ(buffer.line(i), lines[i].bytes);
        const std::size_t next = i + 1 < lines.size() ? lines[i + 1].start : text.size() + 1;
        for (; offset < next; ++offset)
            ASSERT_EQ(buffer.lineOf(offset), i) << "offset " << offset;
    }
}

// Deterministic numbers spread over [0, bound).
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {}

    std::size_t next(std::size_t bound)
    {
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(m_state >> 17) % bound;
    }

private:
    std::uint64_t m_state;
};

// Lines of 0 to 119 bytes ending in CR LF, LF or a lone CR, until the text has `bytes` bytes.
std::string MixedLines(std::size_t bytes, std::uint64_t seed)
{
    Random random(seed);
    std::string text;
    while (text.size() < bytes) {
        text.append(random.next(120), static_cast<char>('a' + random.next(26)));
        const std::size_t end = random.next(10);
        text += end < 6 ? "\r\n" : end < 9 ? "\n" : "\r";
    }
    return text;
}

std::string joined(const std::vector<std::string> &pieces)
{
    std::string text;
    for (const std::string &piece : pieces)
        text += piece;
    return text;
}

TEST(TextBuffer, IndexesAwkwardTextsLoadedInPieces)
{
    const std::string leaf(kLeafBytes - 1, 'a');
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"\r\n"},
        {"\r\n\r\n\r\n"},
        {"\r"},
        {"\r\r\n\n\r"},
        {"a\r", "\nb"},               // CR LF split between two appends
        {"a\r", "", "\n", "\r", "b"}, // and by an empty one
        {"\n\n", "\r", "\r"},
        {"line\xE2\x80\xA8same line\xE2\x80\xA9still\r\n"}, // U+2028 and U+2029 are characters
        {std::string("nul\0byte\n\0", 10)},
        {leaf + "\r", "\n" + leaf + "\r\n"}, // the CR ends a full leaf, its LF starts the next
        {leaf + "\r\n" + leaf},              // one append across the leaf boundary
        {leaf + "\r", "x\r", "\n"},          // a lone CR ends a full leaf
        {std::string(3 * kLeafBytes, '\n')},
        {std::string(kLeafBytes + 7, '\r')},
    };
    for (const auto &pieces : cases) {
        SCOPED_TRACE(::testing::PrintToString(joined(pieces).substr(0, 40)));
        TextBuffer buffer;
        for (const std::string &piece : pieces)
            buffer.append(piece);
        expectHolds(buffer, joined(pieces));
    }
}

TEST(TextBuffer, ClipsLinesAndOffsetsPastTheEnd)
{
    const TextBuffer buffer("ab\r\ncd");
    EXPECT_EQ(buffer.lineStart(9), 4u);
    EXPECT_EQ(buffer.line(9), "cd");
    EXPECT_EQ(buffer.lineEnd(9), LineEnd::None);
    EXPECT_EQ(buffer.lineOf(99), 1u);
    EXPECT_EQ(buffer.bytes(5, 100), "d");
    EXPECT_EQ(buffer.bytes(99, 3), "");
}

TEST(TextBuffer, ReplacesAndRebuildsTheLineIndex)
{
    struct Case {
        std::string text;
        std::size_t offset;
        std::size_t length;
        std::string bytes;
        std::string expected;
    };
    // A CR LF across the first leaf boundary of a loaded text.
    const std::string big =
        std::string(kLeafBytes - 1, 'x') + "\r\n" + "yy\r\n" + std::string(kLeafBytes, 'z');
    auto edited = [&](std::size_t offset, std::size_t length, const std::string &bytes) {
        return Case{big, offset, length, bytes, std::string(big).replace(offset, length, bytes)};
    };
    const Case cases[] = {
        {"abc\ndef", 0, 0, "<b>", "<b>abc\ndef"},  // start
        {"abc\ndef", 2, 1, "\r\n", "ab\r\n\ndef"}, // middle
        {"abc\ndef", 7, 0, "\n", "abc\ndef\n"},    // end
        {"abc\ndef", 99, 5, "!", "abc\ndef!"},     // past the end, clipped
        {"ab\r\ncd\ref\ngh", 1, 9, "-", "a-gh"},   // across lines
        {"one\ntwo\n", 0, 8, "", ""},              // everything
        {"a\r\nb", 2, 0, "x", "a\rx\nb"},          // splits a CR LF
        {"a\r\nb", 2, 0, "\r", "a\r\r\nb"},        // a CR before its LF
        {"a\rx\nb", 2, 1, "", "a\r\nb"},           // brings CR and LF together
        {"a\r", 2, 0, "\nb", "a\r\nb"},            // an LF after a final CR
        {"\nb", 0, 0, "a\r", "a\r\nb"},            // a CR before a first LF
        edited(kLeafBytes, 0, "x"),                // splits the CR LF at the boundary
        edited(kLeafBytes - 1, 0, "#"),
        edited(kLeafBytes - 3, 4, ""),
        edited(10, kLeafBytes, "\r"),
        edited(kLeafBytes + 1, 0, std::string(3 * kLeafBytes, '\r')),
        edited(0, big.size(), "\n"),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.expected.substr(0, 40)));
        TextBuffer buffer(c.text);
        buffer.replace(c.offset, c.length, c.bytes);
        expectHolds(buffer, c.expected);
    }
}

TEST(TextBuffer, KeepsCrLfTogetherAcrossLeavesThroughEdits)
{
    // A CR that ends a loaded leaf, whose LF went to the next one, then edits that separate
    // and rejoin them byte by byte.
    const std::string head(kLeafBytes - 1, 'h');
    TextBuffer buffer;
    buffer.append(head + "\r");
    buffer.append("\n" + std::string(kLeafBytes, 't'));
    std::string expected = head + "\r\n" + std::string(kLeafBytes, 't');
    expectHolds(buffer, expected);

    const struct {
        std::size_t offset;
        std::size_t length;
        std::string bytes;
    } edits[] = {
        {kLeafBytes, 0, "x"},      {kLeafBytes, 1, ""},       {kLeafBytes - 1, 1, ""},
        {kLeafBytes - 1, 0, "\r"}, {kLeafBytes - 5, 5, "\r"}, {kLeafBytes - 5, 6, "\n\r"},
    };
    for (const auto &edit : edits) {
        buffer.replace(edit.offset, edit.length, edit.bytes);
        expected.replace(edit.offset, edit.length, edit.bytes);
        expectHolds(buffer, expected);
    }
}

TEST(TextBuffer, UndoAndRedoRestoreExactBytesAndTheModifiedMark)
{
    const std::string original = "a\r\nb\rc\n";
    TextBuffer buffer(original);
    EXPECT_FALSE(buffer.isModified());
    EXPECT_FALSE(buffer.canUndo());

    buffer.replace(1, 2, "\n");   // CR LF -> LF
    buffer.replace(3, 1, "\r\n"); // lone CR -> CR LF
    buffer.replace(0, 0, "<p>");
    const std::string edited = "<p>a\nb\r\nc\n";
    expectHolds(buffer, edited);
    buffer.markUnmodified();

    EXPECT_EQ(buffer.undo().offset, 0u);
    EXPECT_TRUE(buffer.isModified());
    buffer.undo();
    const TextBuffer::Range range = buffer.undo();
    EXPECT_EQ(range.offset, 1u);
    EXPECT_EQ(range.length, 2u);
    expectHolds(buffer, original);
    EXPECT_FALSE(buffer.canUndo());
    EXPECT_TRUE(buffer.isModified());

    while (buffer.canRedo())
        buffer.redo();
    expectHolds(buffer, edited);
    EXPECT_FALSE(buffer.isModified()); // back at the save point

    // A new edit after undoing past the save point leaves no way back to it.
    buffer.undo();
    buffer.replace(0, 0, "x");
    EXPECT_FALSE(buffer.canRedo());
    EXPECT_TRUE(buffer.isModified());
    buffer.undo();
    EXPECT_TRUE(buffer.isModified());
}

TEST(TextBuffer, GroupsAreOneStep)
{
    TextBuffer buffer("word");
    buffer.beginGroup();
    buffer.replace(0, 0, "<b>");
    buffer.beginGroup();
    buffer.replace(7, 0, "</b>");
    buffer.endGroup();
    buffer.endGroup();
    buffer.replace(0, 0, "!");
    EXPECT_EQ(textOf(buffer), "!<b>word</b>");
    buffer.undo();
    const TextBuffer::Range range = buffer.undo();
    EXPECT_EQ(textOf(buffer), "word");
    EXPECT_EQ(range.offset, 0u);
    EXPECT_EQ(range.length, 4u);
    EXPECT_FALSE(buffer.canUndo());
    EXPECT_EQ(buffer.redo().length, 11u);
    EXPECT_EQ(textOf(buffer), "<b>word</b>");
}

TEST(TextBuffer, GroupsTypingAsUsersExpect)
{
    struct Key {
        std::size_t offset;
        std::size_t length;
        std::string bytes;
        bool breakBefore = false;
    };
    struct Case {
        const char *name;
        std::vector<Key> keys;
        std::vector<std::string> undone; // the text after each undo, last to first
    };
    const Case cases[] = {
        {"a word", {{0, 0, "h"}, {1, 0, "i"}, {2, 0, "!"}}, {""}},
        {"backspaces join", {{0, 0, "a"}, {1, 0, "b"}, {1, 1, ""}, {0, 1, ""}, {0, 0, "c"}}, {""}},
        {"a caret move breaks", {{0, 0, "a"}, {1, 0, "b", true}}, {"a", ""}},
        {"elsewhere starts anew", {{0, 0, "a"}, {0, 0, "b"}}, {"a", ""}},
        {"a break is its own step",
         {{0, 0, "a"}, {1, 0, "\r\n"}, {3, 0, "b"}, {4, 0, "c"}},
         {"a\r\n", "a", ""}},
        {"overwriting joins", {{0, 0, "ab"}, {0, 1, "x"}, {1, 1, "y"}}, {"ab", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer;
        for (const Key &key : c.keys) {
            if (key.breakBefore)
                buffer.breakTyping();
            buffer.type(key.offset, key.length, key.bytes);
        }
        for (const std::string &text : c.undone) {
            ASSERT_TRUE(buffer.canUndo());
            buffer.undo();
            EXPECT_EQ(textOf(buffer), text);
        }
        EXPECT_FALSE(buffer.canUndo());
    }
}

TEST(TextBuffer, SavingEndsTheTypingStep)
{
    TextBuffer buffer;
    buffer.type(0, 0, "a");
    buffer.markUnmodified();
    buffer.type(1, 0, "b");
    buffer.undo();
    EXPECT_EQ(textOf(buffer), "a");
    EXPECT_FALSE(buffer.isModified());
}

TEST(TextBuffer, ListenersSeeEveryChangeInOrder)
{
    TextBuffer buffer("abc");
    std::string followed = "abc";
    std::vector<std::string> seen;
    buffer.addChangeListener([&](const TextChange &change) {
        followed.replace(change.offset, change.removed, change.inserted);
        seen.push_back(std::to_string(change.offset) + "-" + std::to_string(change.removed) + "+" +
                       std::string(change.inserted));
    });
    int calls = 0;
    buffer.addChangeListener([&](const TextChange &) {
        ++calls;
        EXPECT_EQ(textOf(buffer), followed); // called after the change, after the first listener
    });
    buffer.append("d"); // loading is not a change
    followed += "d";
    buffer.replace(1, 1, "XY");
    buffer.beginGroup();
    buffer.replace(0, 0, "<");
    buffer.replace(6, 0, ">");
    buffer.endGroup();
    buffer.undo();
    buffer.redo();
    buffer.undo();
    buffer.undo();
    buffer.replace(9, 0, ""); // no change, nothing to tell
    EXPECT_EQ(followed, "abcd");
    EXPECT_EQ(seen, (std::vector<std::string>{"1-1+XY", "0-0+<", "6-0+>", "6-1+", "0-1+", "0-0+<",
                                              "6-0+>", "6-1+", "0-1+", "1-2+b"}));
    EXPECT_EQ(calls, 10);
}

TEST(TextBuffer, ClearDropsTextHistoryAndTheModifiedMark)
{
    TextBuffer buffer("x");
    buffer.replace(0, 1, "y");
    buffer.clear();
    expectHolds(buffer, "");
    EXPECT_FALSE(buffer.canUndo());
    EXPECT_FALSE(buffer.isModified());

    buffer.append("new");
    buffer.replace(0, 0, "a");
    buffer.clearHistory();
    EXPECT_FALSE(buffer.canUndo());
    EXPECT_TRUE(buffer.isModified()); // still differs from what was loaded
}

TEST(TextBuffer, PiecesAndRangesFollowManyEdits)
{
    // Enough text and edits to split, join and drop leaves.
    std::string expected;
    for (int i = 0; i < 40000; ++i)
        expected += i % 7 == 0 ? "\r\n" : i % 11 == 0 ? "\r" : "line\n";
    TextBuffer buffer;
    for (std::size_t at = 0; at < expected.size(); at += 1000)
        buffer.append(std::string_view(expected).substr(at, 1000));
    std::size_t seed = 1;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const std::size_t offset = (seed >> 20) % (expected.size() + 1);
        const std::size_t length = i % 3 == 0 ? (seed >> 8) % 20000 : (seed >> 8) % 3;
        const std::string bytes = i % 50 == 0 ? std::string((seed >> 40) % 70000, '\r') : "\n\r";
        buffer.replace(offset, length, bytes);
        expected.replace(offset, std::min(length, expected.size() - offset), bytes);
        ASSERT_EQ(buffer.bytes(offset, 100), expected.substr(offset, 100));
    }
    expectHolds(buffer, expected);
    while (buffer.canUndo())
        buffer.undo();
    EXPECT_FALSE(buffer.isModified());
}

TEST(TextBuffer, EditStormKeepsBytesLinesHistoryAndGivesMemoryBack)
{
    // One-byte edits, CR and LF among them, half scattered and half at the edges of leaves
    // (where a CR LF can be torn), with now and then a large cut or paste, so that leaves
    // split, shrink, join and share out their bytes.
    const std::string original = MixedLines(16 * kLeafBytes, 7);
    TextBuffer buffer;
    for (std::size_t at = 0; at < original.size(); at += 100'000)
        buffer.append(std::string_view(original).substr(at, 100'000));
    buffer.clearHistory();
    std::string expected = original;
    Random random(11);
    const char bytes[] = {'x', '\r', '\n', '<'};
    std::size_t owed = 0; // cut and not pasted back yet, so that the text keeps its size
    for (int i = 1; i <= 20'000; ++i) {
        std::size_t offset = random.next(expected.size() + 1);
        if (i % 2 == 0) {
            std::vector<std::size_t> edges;
            buffer.forEachPiece([&](std::string_view piece) {
                edges.push_back((edges.empty() ? 0 : edges.back()) + piece.size());
            });
            offset =
                std::min(edges[random.next(edges.size())] + random.next(5) - 2, expected.size());
        }
        const std::size_t kind = random.next(1000);
        std::size_t length = kind < 450 ? 0 : 1;
        std::string inserted(kind < 800 ? 1 : 0, bytes[random.next(4)]);
        if (kind >= 996) {
            length = random.next(3 * kLeafBytes);
            owed += std::min(length, expected.size() - offset);
        } else if (kind >= 992) {
            inserted = MixedLines(owed, i);
            owed = 0;
        }
        buffer.replace(offset, length, inserted);
        expected.replace(offset, std::min(length, expected.size() - offset), inserted);
        if (i % 5'000 == 0)
            expectHolds(buffer, expected);
    }
    while (buffer.canUndo())
        buffer.undo();
    expectHolds(buffer, original);
    while (buffer.canRedo())
        buffer.redo();
    expectHolds(buffer, expected);

    // No edit leaves a sliver behind: every piece but the last holds an eighth of a leaf.
    std::vector<std::size_t> pieces;
    buffer.forEachPiece([&](std::string_view piece) { pieces.push_back(piece.size()); });
    ASSERT_GT(pieces.size(), 1u);
    EXPECT_GE(*std::min_element(pieces.begin(), pieces.end() - 1), kLeafBytes / 8);

    // Edits leave a little room for the next ones; clearHistory() gives it back with the steps.
    ASSERT_GT(expected.size(), 12 * kLeafBytes);
    TextBuffer fresh(expected);
    fresh.clearHistory();
    const auto freshHeap = static_cast<double>(fresh.heapBytes());
    EXPECT_LE(static_cast<double>(buffer.heapBytes() - buffer.historyBytes()), 1.2 * freshHeap);
    buffer.clearHistory();
    expectHolds(buffer, expected);
    EXPECT_EQ(buffer.historyBytes(), 0u);
    EXPECT_LE(static_cast<double>(buffer.heapBytes()), 1.05 * freshHeap);
    EXPECT_GE(buffer.heapBytes(), expected.size());
}

TEST(TextBuffer, ManySmallEditsInOneGroupUndoExactlyAndKeepLittleHistory)
{
    // Replace All as one replace() per match inside one group, the matches taken from last to
    // first (no offset moves) or from first to last (each moves by what the ones before
    // changed), with bytes that grow, shrink, vanish, bring breaks or hold the match (& in
    // the replacement): the matches differ in case, as a search that ignores it finds them.
    struct Case {
        const char *name;
        std::string replacement;
        bool lastFirst;
    };
    const Case cases[] = {
        {"same length, last first", "leaf", true},
        {"the match itself, first to last", "&", false},
        {"longer, with the match, first to last", "<&>", false},
        {"shorter, last first", "pg", true},
        {"removed, first to last", "", false},
        {"breaks, first to last", "\r\n\r", false},
        {"an LF after a CR, last first", "\n", true},
    };
    const char *const words[] = {"page", "Page", "PAGE", "pAgE"};
    std::string original;
    std::vector<std::size_t> matches;
    Random random(3);
    while (original.size() < 6 * kLeafBytes) {
        original += MixedLines(random.next(300), original.size());
        matches.push_back(original.size());
        original += words[random.next(4)];
    }
    original += "\r";
    matches.push_back(original.size());
    original += "page\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer(original);
        buffer.clearHistory();
        std::string expected = original;
        buffer.beginGroup();
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const std::size_t match = c.lastFirst ? matches[matches.size() - 1 - i] : matches[i];
            std::string replacement = c.replacement;
            if (const auto at = replacement.find('&'); at != std::string::npos)
                replacement.replace(at, 1, original, match, 4);
            const std::size_t offset = c.lastFirst ? match : match + i * replacement.size() - i * 4;
            buffer.replace(offset, 4, replacement);
            expected.replace(offset, 4, replacement);
        }
        buffer.endGroup();
        expectHolds(buffer, expected);
        const std::size_t removed = 4 * matches.size();
        const std::size_t replaced = removed + expected.size() + removed - original.size();
        EXPECT_LE(buffer.historyBytes(), 2 * replaced);

        const TextBuffer::Range undone = buffer.undo();
        expectHolds(buffer, original);
        EXPECT_FALSE(buffer.canUndo());
        EXPECT_FALSE(buffer.isModified());
        EXPECT_EQ(undone.offset, matches.front());
        EXPECT_EQ(undone.length, matches.back() + 4 - matches.front());
        buffer.redo();
        expectHolds(buffer, expected);
        EXPECT_TRUE(buffer.isModified());
    }
}

TEST(TextBuffer, LookUpsInAnyOrderAgreeWithTheNaiveLines)
{
    // Each thread remembers where its last look-up was: walks forward, backward and at random,
    // switching between buffers, across edits and across a buffer that went.
    const std::string first = MixedLines(5 * kLeafBytes, 5);
    const std::string second = MixedLines(3 * kLeafBytes, 6) + std::string(2 * kLeafBytes, 'y');
    auto one = std::make_unique<TextBuffer>(first);
    TextBuffer other(second);
    const std::vector<Line> firstLines = naiveLines(first);
    const std::vector<Line> secondLines = naiveLines(second);
    auto expectLine = [](const TextBuffer &buffer, const std::vector<Line> &lines, std::size_t i) {
        ASSERT_EQ(buffer.lineStart(i), lines[i].start) << "line " << i;
        ASSERT_EQ(buffer.lineLength(i), lines[i].bytes.size()) << "line " << i;
        ASSERT_EQ(buffer.lineEnd(i), lines[i].end) << "line " << i;
        const std::size_t middle = lines[i].start + lines[i].bytes.size() / 2;
        ASSERT_EQ(buffer.lineOf(middle), i) << "line " << i;
        ASSERT_EQ(buffer.lineOf(lines[i].start), i) << "line " << i;
    };
    for (std::size_t i = firstLines.size(); i-- > 0;)
        expectLine(*one, firstLines, i);
    Random random(9);
    for (int i = 0; i < 20'000; ++i) {
        expectLine(*one, firstLines, random.next(firstLines.size()));
        const std::size_t near = random.next(secondLines.size() - 3);
        for (std::size_t line = near; line < near + 3; ++line)
            expectLine(other, secondLines, line);
    }
    for (std::size_t offset = second.size() + 1; offset-- > 0;) {
        const std::size_t line = other.lineOf(offset);
        ASSERT_LE(secondLines[line].start, offset);
        ASSERT_TRUE(line + 1 == secondLines.size() || offset < secondLines[line + 1].start);
    }

    // An edit far before the place last looked up moves every line and offset after it.
    std::string edited = first;
    for (std::size_t i = 0; i < 200; ++i)
        expectLine(*one, firstLines, firstLines.size() - 1 - i);
    one->replace(10, 0, "\n\r\n");
    edited.replace(10, 0, "\n\r\n");
    const std::vector<Line> editedLines = naiveLines(edited);
    for (std::size_t i = 0; i < 200; ++i)
        expectLine(*one, editedLines, editedLines.size() - 200 + i);
    expectHolds(*one, edited);
    // A new buffer, perhaps where the old one was, with other text.
    expectLine(other, secondLines, 5);
    one.reset();
    one = std::make_unique<TextBuffer>(second);
    expectHolds(*one, second);
}

TEST(TextBuffer, ReadsFromSeveralThreadsAtOnceAgree)
{
    const std::string text = MixedLines(40 * kLeafBytes, 8);
    const TextBuffer buffer(text);
    const std::vector<Line> lines = naiveLines(text);
    auto walk = [&](std::size_t from, std::size_t step, std::size_t *wrong) {
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = from; i < lines.size(); i += step) {
                if (buffer.lineStart(i) != lines[i].start ||
                    buffer.lineLength(i) != lines[i].bytes.size() ||
                    buffer.lineOf(lines[i].start + lines[i].bytes.size()) != i)
                    ++*wrong;
            }
        }
    };
    std::size_t wrong[4] = {};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back(walk, t * lines.size() / 4, t + 1, &wrong[t]);
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong[0] + wrong[1] + wrong[2] + wrong[3], 0u);
}

} // namespace
} // namespace tagwright
