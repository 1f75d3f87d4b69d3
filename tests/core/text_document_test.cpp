// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tagwright {

namespace {

// Returns the bytes as stored, so the expected strings switch from "\xE9" to "\xC3\xA9" once a
// document is stored as UTF-8, whatever its file encoding is.
std::string textOf(const TextDocument &document)
{
    return document.buffer().bytes(0, document.size());
}

// Swaps in a whole new buffer, which the document takes over. Listeners hear this through their
// second callback and not as a DocumentChange.
void load(TextDocument &document, std::string_view bytes, TextEncoding encoding)
{
    document.replaceText(std::make_unique<TextBuffer>(bytes), encoding);
}

struct MappedOffset {
    const char *name;
    // The inner braces hold the edit: its offset, the count of bytes removed and the bytes
    // inserted. A flag for a change of encoding and the new encoding may follow.
    DocumentChange change;
    std::size_t before;
    std::size_t after;
};

// "x\xE9y\xE8z" stored anew as UTF-8 from the \xE9 on, and that change undone.
constexpr std::string_view kUtf8Span = "\xC3\xA9y\xC3\xA8";
// The same three characters take three bytes here and five in UTF-8, hence the removed lengths 3
// and 5 in the rows below.
constexpr std::string_view kLatin1Span = "\xE9y\xE8";

// A plain edit sends an inner offset to the end of what was inserted: 6 becomes 5 + 3 = 8. A
// change of encoding keeps it on its character instead: 3, the \xE8, becomes 1 + 2 + 1 = 4, as the
// \xE9 before it now takes two bytes. Past the span only the difference in length counts: 4
// becomes 6.
const MappedOffset kMappedOffsets[] = {
    {"before an edit", {{5, 2, "abc"}}, 4, 4},
    {"at an edit's start", {{5, 2, "abc"}}, 5, 5},
    {"after an edit", {{5, 2, "abc"}}, 9, 10},
    {"inside an edit, to its end", {{5, 2, "abc"}}, 6, 8},
    {"inside a span made UTF-8", {{1, 3, kUtf8Span}, true, TextEncoding::Utf8}, 2, 3},
    {"at the last character made UTF-8", {{1, 3, kUtf8Span}, true, TextEncoding::Utf8}, 3, 4},
    {"after a span made UTF-8", {{1, 3, kUtf8Span}, true, TextEncoding::Utf8}, 4, 6},
    {"inside a span made one-byte", {{1, 5, kLatin1Span}, true, TextEncoding::Latin1}, 3, 2},
    {"at the last character made one-byte",
     {{1, 5, kLatin1Span}, true, TextEncoding::Latin1},
     4,
     3},
    {"after a span made one-byte", {{1, 5, kLatin1Span}, true, TextEncoding::Latin1}, 6, 4},
};

TEST(TextDocumentTest, OffsetsMoveWithTheTextAndStayOnTheirCharacterAcrossAnEncoding)
{
    for (const MappedOffset &row : kMappedOffsets)
        EXPECT_EQ(offsetAfter(row.change, row.before), row.after) << row.name;
}

// A one-byte text given a character it cannot hold: the edit that brings it stores the text
// as UTF-8 within its own undo step, and the listeners hear the change of encoding first.
TEST(TextDocumentTest, StoringAOneByteTextAsUtf8IsPartOfTheEditThatNeedsIt)
{
    TextDocument document;
    load(document, "x\xE9y\xE8z", TextEncoding::Latin1);
    // An earlier undo step, which the first undo below must leave in place. It also moves the \xE9
    // from offset 1 to 4, where the change of encoding is then reported.
    document.replace(0, 0, "<B>");
    std::vector<DocumentChange> heard;
    std::vector<std::string> inserted;
    document.addListener({[&](const DocumentChange &change) {
                              heard.push_back(change);
                              // Copied during the call, because the change refers to inserted
                              // bytes that it does not own.
                              inserted.emplace_back(change.text.inserted);
                          },
                          {}});

    // This call may itself store the text anew, so it has to come before size() is read for the
    // insertion: the text grows here from 8 bytes to 10.
    const std::optional<std::string> euro = document.storable("\xE2\x82\xAC");
    ASSERT_EQ(euro, "\xE2\x82\xAC");
    document.replace(document.size(), document.size(), *euro);
    EXPECT_EQ(textOf(document), "<B>x\xC3\xA9y\xC3\xA8z\xE2\x82\xAC");
    EXPECT_EQ(document.storedEncoding(), TextEncoding::Utf8);
    // Only the storage changed. The file is still to be written as Latin-1, which has no byte for
    // the euro sign, so mayHoldUnstorable() now answers true.
    EXPECT_EQ(document.fileEncoding(), TextEncoding::Latin1);
    EXPECT_TRUE(document.mayHoldUnstorable());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].reencoded);
    EXPECT_EQ(heard[0].text.offset, 4u);
    EXPECT_EQ(inserted[0], kUtf8Span);
    EXPECT_FALSE(heard[1].reencoded);

    // One undo takes back the euro sign and the new encoding; the step before stays.
    document.undo();
    EXPECT_EQ(textOf(document), "<B>x\xE9y\xE8z");
    EXPECT_EQ(document.storedEncoding(), TextEncoding::Latin1);
    // Undo runs backwards: the euro sign goes first, since the one-byte form could not hold it,
    // and the encoding is told last.
    EXPECT_TRUE(heard.back().reencoded);
    EXPECT_EQ(heard.back().encoding, TextEncoding::Latin1);
    document.undo();
    EXPECT_EQ(textOf(document), "x\xE9y\xE8z");
    EXPECT_FALSE(document.isModified());
    document.redo();
    document.redo();
    EXPECT_EQ(textOf(document), "<B>x\xC3\xA9y\xC3\xA8z\xE2\x82\xAC");
    EXPECT_EQ(document.storedEncoding(), TextEncoding::Utf8);

    // What one byte per character holds needs no new encoding.
    TextDocument plain;
    load(plain, "caf\xE9", TextEncoding::Latin1);
    EXPECT_EQ(plain.storable("\xC3\xA8"), "\xE8");
    EXPECT_EQ(plain.storedEncoding(), TextEncoding::Latin1);
}

// ASCII bytes are the same in both encodings, so storable() switches the encoding without touching
// the text. Listeners are still told, but there is no step to undo.
TEST(TextDocumentTest, AnAsciiTextTakesTheNewEncodingWithoutAnEdit)
{
    TextDocument document;
    load(document, "plain", TextEncoding::Latin1);
    bool told = false;
    document.addListener({[&told](const DocumentChange &change) { told = change.reencoded; }, {}});
    EXPECT_EQ(document.storable("\xE2\x82\xAC"), "\xE2\x82\xAC");
    EXPECT_TRUE(told);
    EXPECT_EQ(document.storedEncoding(), TextEncoding::Utf8);
    EXPECT_FALSE(document.canUndo());
}

// Choosing the file's encoding is one undo step, with the storing as UTF-8 it needs; undo and
// redo tell each change of the file encoding with the one before.
TEST(TextDocumentTest, ChoosingTheFileEncodingIsOneUndoStep)
{
    using enum TextEncoding;
    struct Case {
        std::string text;
        // Also the file encoding at first, since load() sets both.
        TextEncoding stored;
        TextEncoding chosen;
        std::string after; // the stored bytes
    };
    const Case cases[] = {
        {"x\xE9y", Latin1, Utf16Be, "x\xC3\xA9y"},
        {"x\xE9y", Latin1, Windows1252, "x\xC3\xA9y"},
        {"\r\nx\xC3\xA9y", Utf8, Latin1, "\r\nx\xC3\xA9y"},
        {"\nx", Utf8, Utf8WithMark, "\nx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        TextDocument document;
        load(document, c.text, c.stored);
        document.replace(0, 0, "<P>");
        std::vector<std::optional<TextEncoding>> told;
        document.addListener(
            {[&](const DocumentChange &change) { told.push_back(change.fileBefore); }, {}});
        ASSERT_TRUE(document.chooseFileEncoding(c.chosen));
        EXPECT_EQ(textOf(document), "<P>" + c.after);
        EXPECT_EQ(document.fileEncoding(), c.chosen);
        // Choosing a one-byte encoding does not turn the storage back: the third row is stored as
        // UTF-8 and stays so with Latin-1 chosen.
        EXPECT_EQ(document.storedEncoding(),
                  storedEncodingOf(c.chosen) == Latin1 ? c.stored : Utf8);
        EXPECT_EQ(told.back(), c.stored);

        document.undo();
        EXPECT_EQ(textOf(document), "<P>" + c.text);
        EXPECT_EQ(document.fileEncoding(), c.stored);
        EXPECT_EQ(document.storedEncoding(), c.stored);
        // Searched for in the whole list, since the undo may tell several changes. No row chooses
        // the encoding it starts with, so a match can only come from the undo.
        EXPECT_TRUE(std::find(told.begin(), told.end(), std::optional(c.chosen)) != told.end());
        EXPECT_TRUE(document.canUndo()); // the edit before stays
        document.redo();
        EXPECT_EQ(document.fileEncoding(), c.chosen);
        EXPECT_EQ(textOf(document), "<P>" + c.after);
    }
}

TEST(TextDocumentTest, AReadOnlyDocumentRefusesEveryEdit)
{
    TextDocument document;
    load(document, "caf\xE9", TextEncoding::Latin1);
    document.setReadOnly(true);
    EXPECT_FALSE(document.replace(0, 1, "C"));
    EXPECT_FALSE(document.type(0, 0, "x"));
    // Refused even though it inserts nothing, because it would have to store the text anew.
    EXPECT_EQ(document.storable("\xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(textOf(document), "caf\xE9");
    EXPECT_EQ(document.storedEncoding(), TextEncoding::Latin1);
    document.setReadOnly(false);
    document.replace(0, 1, "C");
    // The edit just made has left a step, but a read-only document neither offers it nor takes it
    // back.
    document.setReadOnly(true);
    EXPECT_FALSE(document.canUndo());
    EXPECT_EQ(document.undo(), std::nullopt);
    EXPECT_EQ(textOf(document), "Caf\xE9");
}

// A view that stops showing the document while hearing a change, and one that starts.
TEST(TextDocumentTest, ListenersMayComeAndGoWhileTheyAreCalled)
{
    TextDocument document;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, whose callback captures it by reference and reads the
    // id only when called.
    TextDocument::ListenerId second = 0;
    const TextDocument::ListenerId first = document.addListener(
        {[&](const DocumentChange &) {
             calls.push_back("first");
             document.removeListener(second);
             document.addListener({[&](const DocumentChange &) { calls.push_back("third"); }, {}});
         },
         {}});
    second = document.addListener({[&](const DocumentChange &) { calls.push_back("second"); },
                                   [&] { calls.push_back("second replaced"); }});
    document.replace(0, 0, "a");
    // Both changes to the list count at once: the second listener is no longer called, though it
    // was there when the edit began, and the third has to wait for the next edit.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Removed before the next edit, or its callback would add yet another "third".
    document.removeListener(first);
    calls.clear();
    document.replace(0, 0, "b");
    load(document, "new", TextEncoding::Utf8);
    // The one entry comes from the edit. The load adds none: the third listener's second callback
    // is empty, and the removed one would have left "second replaced".
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

} // namespace

} // namespace tagwright
