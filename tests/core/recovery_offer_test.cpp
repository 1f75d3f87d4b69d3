// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_offer.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace tagwright {
namespace {

using namespace std::string_literals;

// Drives offerRecovery through a shelf, a file store and prompts that live in memory, and checks
// what is asked, restored and removed, with displayPath tested on its own at the end. The fixture
// puts two journals on the shelf, and a test scripts the answers before it calls offer(). The
// shelf hands back text made from a journal's name, the callback notes what arrived, and the
// prompts log the questions and messages in order. A removal is logged but leaves the journal list
// as it was, so one test can run the offer again on the same shelf.
class FakeShelf final : public RecoveryShelf {
public:
    std::vector<ShelvedJournal> journals;
    std::vector<SkippedJournal> passedOver;
    // Journal names whose read() fails; the journal is still listed, so the question about it is
    // asked before the failure shows.
    std::set<std::string> unreadable;
    std::set<std::string> unremovable;
    // Names in the order they were removed. A refused removal returns before it is added, so an
    // empty list can also mean that a removal was tried and failed.
    std::vector<std::string> removed;

    std::vector<ShelvedJournal> list() override { return journals; }
    std::vector<SkippedJournal> skipped() const override { return passedOver; }
    std::optional<RecoveredText> read(const ShelvedJournal &journal, std::string &error) override
    {
        if (unreadable.contains(journal.name)) {
            error = "Input/output error";
            return std::nullopt;
        }
        // The bytes are built from the name, so a test can tell which journal a restored text came
        // from.
        return RecoveredText{journal.header, "bytes of " + journal.name};
    }
    IoResult remove(const ShelvedJournal &journal) override
    {
        if (unremovable.contains(journal.name))
            return IoResult::failed("Permission denied");
        removed.push_back(journal.name);
        return IoResult::done();
    }
};

// Nanoseconds since the Unix epoch: 1'766'232'000 seconds, then nine digits for the fraction.
constexpr std::int64_t kNoon = 1'766'232'000'000'000'000; // 2025-12-20 12:00 UTC

class RecoveryOffer : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected questions spell out clock times, so local time has to be UTC whatever the
        // machine's zone; tzset() makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        // The lone byte E9 is not valid UTF-8, so the path as shown differs from the path as
        // restored. The second journal has no path and is 3'600 seconds older, which makes it
        // 11:00 and "Untitled".
        shelf.journals = {{"new", {"/site/caf\xe9.html", "UTF-8"}, kNoon},
                          {"old", {"", "UTF-8"}, kNoon - 3'600'000'000'000}};
    }

    // restoreSafe is what the restore callback returns: whether the journal may go now that its
    // text has been handed over.
    bool offer(bool restoreSafe = true)
    {
        return offerRecovery(
            shelf, prompts, files,
            [&](RecoveredText &&text) {
                // Path and bytes go into one string, so a text restored without a path starts with
                // "=". The path is the raw one, not the form shown in questions.
                restored.push_back(text.header.path + "=" + text.bytes);
                // Overwritten by each restore, so it holds the identity that came with the last
                // one.
                restoredFile = text.header.file;
                return restoreSafe;
            },
            translate);
    }

    FakeShelf shelf;
    MemoryFileStore files;
    std::optional<FileIdentity> restoredFile;
    Translate translate = [](std::string_view text) { return std::string(text); };
    ScriptedPrompts prompts;
    std::vector<std::string> restored;
};

TEST_F(RecoveryOffer, AsksWithPathAndTime)
{
    prompts.answers = {Answer::Cancel, Answer::Cancel};
    EXPECT_FALSE(offer());
    ASSERT_EQ(prompts.asked.size(), 2u);
    const std::string question = "Tagwright ended before this document was saved:\n\n"
                                 "/site/caf\xEF\xBF\xBD.html\nlast changed 2025-12-20 12:00\n\n"
                                 "Yes: restore the unsaved text now.\nNo: discard it for good.\n"
                                 "Cancel: keep it and ask again at the next start.";
    EXPECT_EQ(prompts.asked[0], (ScriptedPrompts::Asked{"ask", question, "Recover Unsaved Text",
                                                        QuestionButtons::YesNoCancel}));
    // An hour before kNoon, with "Untitled" in place of the empty path.
    EXPECT_NE(prompts.asked[1].text.find("\n\nUntitled\nlast changed 2025-12-20 11:00"),
              std::string::npos);
}

TEST_F(RecoveryOffer, AnswersRestoreDiscardOrKeep)
{
    struct Case {
        const char *name;
        std::deque<Answer> answers;
        bool restoreSafe;
        std::vector<std::string> restored;
        std::vector<std::string> removed;
    };
    const std::vector<Case> cases = {
        {"restore the newest, the other waits",
         {Answer::Yes, Answer::Cancel},
         true,
         {"/site/caf\xe9.html=bytes of new"},
         {"new"}},
        {"restore both, each as a document of its own",
         {Answer::Yes, Answer::Yes},
         true,
         {"/site/caf\xe9.html=bytes of new", "=bytes of old"},
         {"new", "old"}},
        {"discard one, restore the next",
         {Answer::No, Answer::Yes},
         true,
         {"=bytes of old"},
         {"new", "old"}},
        {"keep both", {Answer::Cancel, Answer::Cancel}, true, {}, {}},
        {"discard both", {Answer::No, Answer::No}, true, {}, {"new", "old"}},
        {"restored, but not yet safe: the file stays",
         {Answer::Yes, Answer::Cancel},
         false,
         {"/site/caf\xe9.html=bytes of new"},
         {}},
    };
    // The cases share one fixture, so the logs are emptied before each run; the journals need no
    // reset because remove() leaves them listed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shelf.removed.clear();
        restored.clear();
        prompts.asked.clear();
        prompts.answers = c.answers;
        // The result tells whether a text was restored, not whether its journal went: the last
        // case expects true with nothing removed.
        EXPECT_EQ(offer(c.restoreSafe), !c.restored.empty());
        EXPECT_EQ(restored, c.restored);
        EXPECT_EQ(shelf.removed, c.removed);
        // One question per scripted answer, and no message besides, since messages are logged in
        // the same list.
        EXPECT_EQ(prompts.asked.size(), c.answers.size());
    }
}

TEST_F(RecoveryOffer, UnreadableFileIsToldAndKept)
{
    shelf.unreadable = {"new"};
    prompts.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(offer());
    // Question, message, question: the failed read of "new" does not stop the offer from going on
    // to "old".
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[1].kind, "tell");
    EXPECT_EQ(prompts.asked[1].text,
              "The unsaved text of /site/caf\xEF\xBF\xBD.html cannot be read: Input/output error");
    EXPECT_EQ(shelf.removed, std::vector<std::string>{"old"});
}

// A translation may put the parts of a text in another order; the path, the time and the
// system's reason go in after it, as they are. The title goes to the prompts as marked.
TEST_F(RecoveryOffer, TranslatesEachTextBeforeItsPartsGoIn)
{
    translate = [](std::string_view text) {
        // Swapping %1 and %2 shows that the parts are filled in by number. The brackets mark what
        // went through translate, so "Untitled" gets a pair of its own inside the outer text.
        return text.starts_with("Tagwright ended") ? "%2: %1?"s : "[" + std::string(text) + "]";
    };
    shelf.unremovable = {"new"};
    shelf.unreadable = {"old"};
    // No on "new" meets the refused removal and Yes on "old" meets the failed read, so both
    // messages appear and nothing is restored.
    prompts.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(offer());
    const std::string title = "Recover Unsaved Text";
    const std::string path = "/site/caf\xEF\xBF\xBD.html";
    const std::vector<ScriptedPrompts::Asked> asked = {
        {"ask", "2025-12-20 12:00: " + path + "?", title, QuestionButtons::YesNoCancel},
        {"tell", "[The unsaved text of " + path + " could not be discarded: Permission denied]",
         title},
        {"ask", "2025-12-20 11:00: [Untitled]?", title, QuestionButtons::YesNoCancel},
        {"tell", "[The unsaved text of [Untitled] cannot be read: Input/output error]", title},
    };
    EXPECT_EQ(prompts.asked, asked);
    EXPECT_TRUE(shelf.removed.empty());
}

// Each file passed over is one line, in the first question only, or told alone when there is
// nothing to ask about.
TEST_F(RecoveryOffer, ListsEachSkippedFileOnceInTheFirstMessage)
{
    const std::string lines =
        "Skipped the recovery file \"/state/fifo.journal\": it is not a regular file.\n"
        "Skipped the recovery file \"/state/locked.journal\": it cannot be read (Permission "
        "denied).\n"
        "Skipped the recovery file \"/state/caf\xEF\xBF\xBD.journal\": it is not a whole recovery "
        "file.\n"
        "Skipped the recovery file \"/state/hollow.journal\": it claims 68719476736 bytes of text "
        "but holds fewer.\n"
        "Skipped the recovery file \"/state/sparse.journal\": at 68719476736 bytes it is larger "
        "than any text Tagwright can hold.\n"
        "Skipped the recovery file \"/state/big.journal\": there is not enough memory to read its "
        "1073741824 bytes back.";
    // The third field is the system's reason for an unreadable file and a byte count for the three
    // size faults; the other faults leave it empty.
    shelf.passedOver = {
        {"/state/fifo.journal", JournalFault::NotAFile, ""},
        {"/state/locked.journal", JournalFault::Unreadable, "Permission denied"},
        {"/state/caf\xe9.journal", JournalFault::Damaged, ""},
        {"/state/hollow.journal", JournalFault::ClaimsMoreThanItHolds, "68719476736"},
        {"/state/sparse.journal", JournalFault::TooLarge, "68719476736"},
        {"/state/big.journal", JournalFault::NotEnoughMemory, "1073741824"},
    };
    prompts.answers = {Answer::Cancel, Answer::Cancel};
    EXPECT_FALSE(offer());
    ASSERT_EQ(prompts.asked.size(), 2u);
    // A blank line parts the skipped files from the question, and no line break follows the last
    // of them.
    EXPECT_TRUE(prompts.asked[0].text.ends_with(
        "Cancel: keep it and ask again at the next start.\n\n" + lines))
        << prompts.asked[0].text;
    EXPECT_TRUE(prompts.asked[1].text.ends_with("at the next start.")) << prompts.asked[1].text;

    // With no journals left the same lines come as a message, without the blank line in front.
    shelf.journals.clear();
    prompts.asked.clear();
    EXPECT_FALSE(offer());
    EXPECT_EQ(prompts.asked,
              (std::vector<ScriptedPrompts::Asked>{{"tell", lines, "Recover Unsaved Text"}}));
}

// The journal knows what the file was; a file that is there and is something else now is
// said, and Yes keeps both. Where it is the same (or gone, which Save asks about), the text
// comes back as the file's, with the identity Save checks.
TEST_F(RecoveryOffer, AFileChangedSinceIsOfferedToKeepBoth)
{
    const std::string path = "/site/page.html";
    files.files[path] = "what the journal's run read";
    // Taken while the file holds its first text. The first case writes the same bytes again and
    // expects the identity still to match.
    const FileIdentity read = *files.identity(path);
    struct Case {
        const char *name;
        std::optional<std::string> fileNow; // nullopt: gone
        std::optional<FileIdentity> journalKnows;
        bool changed;
    };
    for (const Case &c : {
             Case{"the same file", "what the journal's run read", read, false},
             Case{"rewritten by another program", "another program's text", read, true},
             Case{"gone", std::nullopt, read, false},
             Case{"a journal that knows no file", "another program's text", std::nullopt, false},
         }) {
        SCOPED_TRACE(c.name);
        if (c.fileNow)
            files.files[path] = *c.fileNow;
        else
            files.files.erase(path);
        shelf.journals = {{"doc", {path, "UTF-8", 0, c.journalKnows}, kNoon}};
        prompts.asked.clear();
        restored.clear();
        prompts.answers = {Answer::Yes};
        EXPECT_TRUE(offer());
        ASSERT_EQ(prompts.asked.size(), 1u);
        const std::string_view question =
            recoveryWording(c.changed ? RecoveryText::ChangedQuestion : RecoveryText::Question);
        EXPECT_EQ(prompts.asked[0].text, filledIn(question, {path, "2025-12-20 12:00"}));
        // A changed file's text comes back with an empty path, as "=bytes of doc", so it is no
        // longer tied to the file now on disk.
        EXPECT_EQ(restored, std::vector<std::string>{(c.changed ? "" : path) + "=bytes of doc"});
        EXPECT_EQ(restoredFile, c.changed ? std::nullopt : c.journalKnows);
        // The offer must leave the store alone: a file that is gone stays gone, and one that is
        // there keeps its present bytes.
        EXPECT_EQ(files.files.contains(path), c.fileNow.has_value());
        if (c.fileNow) {
            EXPECT_EQ(files.files[path], *c.fileNow);
        }
    }
    EXPECT_TRUE(files.written.empty());
}

TEST(DisplayPath, ShowsBytesThatAreNotUtf8AsReplacementCharacters)
{
    // Valid sequences of two and four bytes pass unchanged. The cut-off sequence E2 82 gives two
    // replacement characters, one for each byte, not one for the whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/a/b.html", "/a/b.html"},
        {"/caf\xC3\xA9", "/caf\xC3\xA9"},
        {"/caf\xE9", "/caf\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    };
    for (const auto &[path, shown] : cases)
        EXPECT_EQ(displayPath(path), shown) << path;
}

} // namespace
} // namespace tagwright
