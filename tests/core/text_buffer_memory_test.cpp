// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory in the middle of an edit: every allocation of the edit is made to fail
// in turn, and each failure must leave the text, its line index and its history as they were.

#include "core/recovery_journal.h"
#include "core/text_buffer.h"
#include "tests/support/failing_allocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace tagwright {
namespace {

constexpr std::size_t kLeafBytes = 64 * 1024;

std::string bytesOf(const TextBuffer &buffer)
{
    std::string text;
    buffer.forEachPiece([&](std::string_view piece) { text.append(piece); });
    return text;
}

// The buffer holds text, with the line index a buffer loaded with it has.
void expectHolds(const TextBuffer &buffer, const std::string &text)
{
    ASSERT_EQ(buffer.size(), text.size());
    ASSERT_TRUE(bytesOf(buffer) == text) << "the bytes differ";
    const TextBuffer loaded(text);
    ASSERT_EQ(buffer.lineCount(), loaded.lineCount());
    for (std::size_t line = 0; line < loaded.lineCount(); ++line) {
        ASSERT_EQ(buffer.lineStart(line), loaded.lineStart(line)) << "line " << line;
        ASSERT_EQ(buffer.lineEnd(line), loaded.lineEnd(line)) << "line " << line;
        ASSERT_EQ(buffer.lineOf(loaded.lineStart(line)), line) << "line " << line;
    }
}

// Loaded, four leaves of lines ending every way: a CR LF ends the first (the LF of a CR LF
// stays with its CR), and a CR ends the second with an LF two bytes into the third.
std::string page()
{
    std::string text;
    for (int line = 0; text.size() < 3 * kLeafBytes + 100; ++line)
        text += "<P>line " + std::to_string(line) + (line % 7 == 0 ? "</P>\r" : "</P>\r\n");
    text.replace(kLeafBytes - 1, 2, "\r\n");
    text.replace(2 * kLeafBytes, 4, "\rab\n");
    return text;
}

std::string pasted()
{
    std::string text;
    while (text.size() < 2 * kLeafBytes)
        text += "pasted\r\nand\nmore\r";
    return text;
}

struct EditRow {
    const char *name;
    std::size_t offset;
    std::size_t length;
    std::string bytes;
};

TEST(TextBufferOutOfMemory, AnEditThatFailsAnywhereLeavesTextAndHistoryAsTheyWere)
{
    const std::string before = page();
    const EditRow rows[] = {
        {"a key typed within a leaf", 1000, 0, "x"},
        {"a line break typed", 1000, 0, "\r\n"},
        {"over a leaf's end", kLeafBytes - 10, 20, "yz"},
        {"a CR and an LF brought together across leaves", 2 * kLeafBytes + 1, 2, ""},
        {"a CR LF split at a leaf's end", kLeafBytes, 0, "split"},
        {"a paste of several leaves", 5000, 0, pasted()},
        {"most of the text removed", 10, before.size() - 20, ""},
        {"all of it replaced", 0, before.size(), "new"},
        {"at the very end", before.size(), 0, "tail\r"},
    };
    for (const EditRow &row : rows) {
        SCOPED_TRACE(row.name);
        std::string after = before;
        after.replace(row.offset, row.length, row.bytes);
        for (std::size_t allowed = 0;; ++allowed) {
            SCOPED_TRACE(::testing::Message() << allowed << " allocations allowed");
            // A step done and one undone at the end, so that both undo and redo have
            // something and the leaves are as loaded.
            TextBuffer buffer(before);
            buffer.replace(before.size(), 0, "<!-- done -->");
            buffer.replace(before.size(), 0, "<!-- undone -->");
            buffer.undo();
            const std::string start = before + "<!-- done -->";
            int told = 0;
            buffer.addChangeListener([&told](const TextChange &) { ++told; });
            bool failed = false;
            {
                const FailingAllocations failing(allowed);
                try {
                    buffer.replace(row.offset, row.length, row.bytes);
                } catch (const std::bad_alloc &) {
                    failed = true;
                }
            }
            if (!failed) {
                ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, after + "<!-- done -->"));
                buffer.undo();
                ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, start));
                break;
            }
            ASSERT_EQ(told, 0);
            ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, start));
            // The history is the one from before: the undone step comes back, then the one
            // that was done goes.
            ASSERT_TRUE(buffer.canRedo());
            buffer.redo();
            ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, before + "<!-- undone --><!-- done -->"));
            buffer.undo();
            buffer.undo();
            ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, before));
            ASSERT_FALSE(buffer.canUndo());
        }
    }
}

TEST(TextBufferOutOfMemory, AnUndoOrRedoThatFailsLeavesItToBeDoneAgain)
{
    const std::string before = page();
    // One step: a paste of several leaves alone, or in a group with an edit on each side.
    const auto paste = [](TextBuffer &buffer) { buffer.replace(5000, 0, pasted()); };
    const auto group = [](TextBuffer &buffer) {
        buffer.beginGroup();
        buffer.replace(100, 3, "<H1>");
        buffer.replace(5001, 0, pasted());
        buffer.replace(buffer.size() - 10, 0, "</H1>");
        buffer.endGroup();
    };
    std::string pastedPage = before;
    pastedPage.insert(5000, pasted());
    std::string groupedPage = before;
    groupedPage.replace(100, 3, "<H1>");
    groupedPage.insert(5001, pasted());
    groupedPage.insert(groupedPage.size() - 10, "</H1>");
    using Turn = std::function<void(TextBuffer &)>;
    const Turn undo = [](TextBuffer &buffer) { buffer.undo(); };
    const Turn redo = [](TextBuffer &buffer) { buffer.redo(); };
    const struct {
        const char *name;
        Turn step;
        bool undoneFirst;
        Turn turn;
        std::string from;
        std::string to;
    } rows[] = {
        {"undo", paste, false, undo, pastedPage, before},
        {"redo", paste, true, redo, before, pastedPage},
        {"undo of a group", group, false, undo, groupedPage, before},
        {"redo of a group", group, true, redo, before, groupedPage},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t allowed = 0;; ++allowed) {
            SCOPED_TRACE(::testing::Message() << allowed << " allocations allowed");
            TextBuffer buffer(before);
            row.step(buffer);
            if (row.undoneFirst)
                buffer.undo();
            bool failed = false;
            {
                const FailingAllocations failing(allowed);
                try {
                    row.turn(buffer);
                } catch (const std::bad_alloc &) {
                    failed = true;
                }
            }
            if (!failed) {
                ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, row.to));
                break;
            }
            ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, row.from));
            row.turn(buffer);
            ASSERT_NO_FATAL_FAILURE(expectHolds(buffer, row.to));
        }
    }
}

// A recovery file in memory.
class JournalFile final : public JournalStorage {
public:
    std::string bytes;

    IoResult replace(std::string_view head, const TextSource &text) override
    {
        bytes = head;
        text.forEachPiece([this](std::string_view piece) { bytes += piece; });
        return IoResult::done();
    }
    IoResult replaceCopying(std::string_view, const std::string &, const FileIdentity &) override
    {
        return IoResult::failed("no file");
    }
    IoResult append(std::string_view more) override
    {
        bytes += more;
        return IoResult::done();
    }
    IoResult sync() override { return IoResult::done(); }
    void remove() override { bytes.clear(); }
};

TEST(TextBufferOutOfMemory, TheRecoveryFileFollowsWhateverFails)
{
    const std::string before = page();
    for (std::size_t allowed = 0;; ++allowed) {
        SCOPED_TRACE(::testing::Message() << allowed << " allocations allowed");
        TextBuffer buffer(before);
        JournalFile file;
        RecoveryJournal journal(file, textOf(buffer));
        follow(journal, buffer);
        journal.reset({"/site/page.htm", "UTF-8"});
        buffer.replace(0, 0, "<!-- typed -->");
        ASSERT_TRUE(journal.flush().ok);
        // A paste as large as the text: the change's record is the last thing to need room,
        // when the text holds the paste already.
        bool failed = false;
        {
            const FailingAllocations failing(allowed);
            try {
                buffer.replace(10, 0, before);
            } catch (const std::bad_alloc &) {
                failed = true;
            }
        }
        ASSERT_TRUE(journal.flush().ok);
        const std::optional<RecoveredText> recovered = replayJournal(file.bytes);
        ASSERT_TRUE(recovered);
        ASSERT_TRUE(recovered->bytes == bytesOf(buffer)) << "the recovery file differs";
        if (!failed)
            break;
    }
}

} // namespace
} // namespace tagwright
