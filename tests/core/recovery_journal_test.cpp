// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_journal.h"
#include "tests/support/string_text_buffer.h"

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tagwright {
namespace {

using namespace std::string_literals;

// A journal file in memory, with files to copy snapshots from and a write that can fail.
class MemoryJournalStorage final : public JournalStorage {
public:
    std::string file;
    bool exists = false;
    int writes = 0; // calls that would reach the disk
    int syncs = 0;
    // Good for one append, which clears it again, so the flush after a failure can succeed.
    bool failNextAppend = false;
    // Path to identity and bytes: the files a snapshot can be copied from. Tests change an entry
    // to play another program writing the file.
    std::map<std::string, std::pair<FileIdentity, std::string>> disk;

    // Gathers the head and every piece of the text before the old file is given up, so the new
    // content takes its place in one step.
    IoResult replace(std::string_view head, const TextSource &text) override
    {
        ++writes;
        std::string next(head);
        text.forEachPiece([&next](std::string_view piece) { next += piece; });
        file = std::move(next);
        exists = true;
        return IoResult::done();
    }
    // Copies only while the file at the path still has the identity it was read with. Otherwise it
    // fails and leaves the journal file as it was, and the caller has to supply the text itself.
    // The attempt counts as a write either way.
    IoResult replaceCopying(std::string_view head, const std::string &path,
                            const FileIdentity &identity) override
    {
        ++writes;
        const auto found = disk.find(path);
        if (found == disk.end() || !(found->second.first == identity))
            return IoResult::failed("changed");
        file = std::string(head) + found->second.second;
        exists = true;
        return IoResult::done();
    }
    IoResult append(std::string_view bytes) override
    {
        ++writes;
        if (failNextAppend) {
            // Cleared before returning, so this failure happens once. Half the bytes stay in the
            // file, as a torn record that a later replay will meet.
            failNextAppend = false;
            file += bytes.substr(0, bytes.size() / 2); // what a full disk leaves
            return IoResult::failed("No space left on device");
        }
        file += bytes;
        return IoResult::done();
    }
    // Only counts, which lets a test tell a flush from a sync.
    IoResult sync() override
    {
        ++syncs;
        return IoResult::done();
    }
    void remove() override
    {
        file.clear();
        exists = false;
    }
};

// The journal needs no more of the real buffer than the stand-in has.
static_assert(requires(const TextBuffer &buffer, const PieceVisitor &visit) {
    {
        buffer.size()
        } -> std::same_as<std::size_t>;
    buffer.forEachPiece(visit);
});
static_assert(requires(TextBuffer & buffer, std::function<void(const TextChange &)> listener) {
    buffer.addChangeListener(listener);
});

struct Journaled {
    explicit Journaled(std::string_view bytes, JournalHeader header = {"/doc.html", "UTF-8"})
        : buffer(bytes)
        , journal(storage, textOf(buffer))
    {
        // The journal hears of edits through this, so it has to be in place before a test makes
        // the first one.
        follow(journal, buffer);
        // No file identity is given here, so the first snapshot is taken from the buffer. Tests
        // that want a copy of the file call reset again with one.
        journal.reset(std::move(header));
    }
    std::string replayed() const
    {
        // A missing journal becomes a text no test expects, so a comparison fails with a readable
        // message instead of reading an empty optional.
        const std::optional<RecoveredText> recovered = replayJournal(storage.file);
        return recovered ? recovered->bytes : "<no journal>"s;
    }

    // The order of these three matters: the journal is built from the storage and the buffer, so
    // it comes last, and it is destroyed before them.
    MemoryJournalStorage storage;
    StringTextBuffer buffer;
    RecoveryJournal journal;
};

using Edit = std::function<void(StringTextBuffer &)>;
Edit put(std::size_t offset, std::size_t length, std::string bytes)
{
    // Captures by copy, because the edit runs long after the arguments of put are gone.
    return [=](StringTextBuffer &buffer) { buffer.replace(offset, length, bytes); };
}
const Edit kUndo = [](StringTextBuffer &buffer) { buffer.undo(); };
const Edit kRedo = [](StringTextBuffer &buffer) { buffer.redo(); };

struct RoundTrip {
    const char *name;
    std::string start;
    std::vector<Edit> edits;
};

// Offsets count in the text as the edits before have left it. "A\r\nB" becomes "A\rx\nB", then
// "A\r\nB" again, then "A\n\r\r\nB", so a CR LF is parted, joined and parted anew. The journal has
// to treat all of it as plain bytes.
const std::vector<RoundTrip> kRoundTrips = {
    {"typing", "<HTML>\r\n</HTML>", {put(8, 0, "a"), put(9, 0, "b"), put(10, 0, "\r\n")}},
    {"NUL, lone CR, 0xFF and cut UTF-8",
     "a\0b"s,
     {put(1, 1, "\r"), put(0, 0, "\xFF\xFE"), put(4, 0, "\xE2\x80"), put(2, 0, "\0\0"s)}},
    {"a CR LF split and joined", "A\r\nB", {put(2, 0, "x"), put(2, 1, ""), put(1, 0, "\n\r")}},
    {"everything deleted, then typed", "some text", {put(0, 9, ""), put(0, 0, "new")}},
    {"empty document", "", {put(0, 0, "x"), put(0, 1, "")}},
    {"undo and redo", "abc", {put(1, 1, "XYZ"), kUndo, put(3, 0, "!"), kUndo, kUndo, kRedo}},
    {"a large paste", "start", {put(5, 0, std::string(100'000, 'p')), put(7, 90'000, "q")}},
};

// Flush points: after every edit, once at the end, and half-way.
enum class Flushes { EveryEdit, AtEnd, HalfWay };

// When flushes come decides what is stored how: the first one writes a snapshot that already holds
// the edits so far, later ones append records. Flushing at the end thus tests the snapshot alone,
// flushing after every edit mostly the records.
TEST(RecoveryJournal, ReplaysToTheBufferBytes)
{
    for (const RoundTrip &trip : kRoundTrips) {
        for (const Flushes flushes : {Flushes::EveryEdit, Flushes::AtEnd, Flushes::HalfWay}) {
            SCOPED_TRACE(std::string(trip.name) + ", flushes " + std::to_string(int(flushes)));
            Journaled journaled(trip.start);
            for (std::size_t i = 0; i < trip.edits.size(); ++i) {
                trip.edits[i](journaled.buffer);
                // With three edits the half-way flush comes after the second, which leaves the
                // third pending.
                if (flushes == Flushes::EveryEdit ||
                    (flushes == Flushes::HalfWay && i == trip.edits.size() / 2)) {
                    ASSERT_TRUE(journaled.journal.flush().ok);
                }
            }
            // Also writes what is still pending, so no flush is needed first, whichever pattern
            // ran.
            ASSERT_TRUE(journaled.journal.sync().ok);
            EXPECT_EQ(journaled.replayed(), journaled.buffer.text());
        }
    }
}

// Edits anywhere, in any order, with batches of any length: the gap the replay moves about
// must land every record where the buffer made it.
TEST(RecoveryJournal, ReplaysSeededRandomEdits)
{
    // The fixed seed repeats the same edits in every run of the same build, so a failing round can
    // be run again.
    std::mt19937 random(12);
    // Halves of a CR LF, a NUL and a sequence of several bytes can end up next to or inside one
    // another. The piece of 3000 bytes makes offsets jump far between records.
    const std::vector<std::string> pieces = {"a",   "\r",           "\n",  "\r\n",
                                             "<B>", "\xE2\x80\xA9", "\0"s, std::string(3000, 'w')};
    for (int round = 0; round < 50; ++round) {
        Journaled journaled(round % 2 ? "" : "A\r\nBB\nCC\r\n");
        for (int step = 0; step < 200; ++step) {
            const std::size_t size = journaled.buffer.size();
            // The one added lets an edit fall at the very end, and keeps the remainder defined
            // when the text is empty.
            const std::size_t at = random() % (size + 1);
            // Undo and redo take one step in five each and a replacement the other three, so the
            // text tends to grow.
            switch (random() % 5) {
            case 0:
                journaled.buffer.undo();
                break;
            case 1:
                journaled.buffer.redo();
                break;
            default:
                journaled.buffer.replace(at, random() % 5, pieces[random() % pieces.size()]);
            }
            // About one step in seven flushes, which gives batches of many lengths, including a
            // single change.
            if (random() % 7 == 0) {
                ASSERT_TRUE(journaled.journal.flush().ok);
            }
        }
        // Writes the changes made since the last random flush; without it the file would lag
        // behind the buffer.
        ASSERT_TRUE(journaled.journal.flush().ok);
        ASSERT_EQ(journaled.replayed(), journaled.buffer.text()) << "round " << round;
    }
}

TEST(RecoveryJournal, FirstSnapshotIsACopyOfTheUnchangedFile)
{
    for (const bool fileChanged : {false, true}) {
        SCOPED_TRACE(fileChanged ? "file changed on disk" : "file as read");
        // The third number is the size in bytes: "on disk" has seven, and the rewritten file below
        // has nine.
        const FileIdentity read{3, 42, 7, 1'700'000'000'123'456'789};
        Journaled journaled("on disk");
        journaled.storage.disk["/doc.html"] = {read, "on disk"};
        // Starts over with the identity of the file, which permits the first snapshot to be a copy
        // of it.
        journaled.journal.reset({"/doc.html", "UTF-8"}, read);
        // The file changes after it was read but before the first flush, which is when the copy
        // would be made.
        if (fileChanged)
            journaled.storage.disk["/doc.html"] = {{3, 42, 9, read.modifiedNanoseconds + 1},
                                                   "rewritten"};
        journaled.buffer.replace(0, 2, "ON");
        journaled.buffer.replace(7, 0, "!");
        ASSERT_TRUE(journaled.journal.flush().ok);
        EXPECT_EQ(journaled.replayed(), "ON disk!");
        // A copied snapshot holds the text as read, so both edits follow as records. When the
        // identity no longer fits, the snapshot comes from the buffer and already contains them,
        // which leaves no records.
        EXPECT_EQ(replayJournal(journaled.storage.file)->changes, fileChanged ? 0u : 2u);
    }
}

TEST(RecoveryJournal, KeystrokesOnlyReachTheDiskOnFlush)
{
    Journaled journaled("text");
    EXPECT_FALSE(journaled.storage.exists); // nothing to recover before the first change
    journaled.buffer.replace(0, 0, "a");
    ASSERT_TRUE(journaled.journal.flush().ok);
    // Taken after the first flush, so the snapshot it wrote is not counted below.
    const int writes = journaled.storage.writes;
    for (int i = 0; i < 100; ++i)
        journaled.buffer.replace(1, 0, "b");
    EXPECT_EQ(journaled.storage.writes, writes);
    EXPECT_TRUE(journaled.journal.hasPending());
    // Writes the pending batch as well as syncing it, as the counts that follow show. The flush
    // above did not sync, so the count of syncs is one.
    ASSERT_TRUE(journaled.journal.sync().ok);
    EXPECT_EQ(journaled.storage.writes, writes + 1); // one batch
    EXPECT_EQ(journaled.storage.syncs, 1);
    EXPECT_EQ(journaled.replayed(), journaled.buffer.text());
}

// One call is enough to start a timer for a batch. The flush empties the batch, so the next change
// after it is a first one again.
TEST(RecoveryJournal, PendingListenerHearsTheFirstChangeOfEachBatch)
{
    Journaled journaled("text");
    int heard = 0;
    journaled.journal.setPendingListener([&heard] { ++heard; });
    journaled.buffer.replace(0, 0, "a");
    journaled.buffer.replace(0, 0, "b");
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(journaled.journal.flush().ok);
    journaled.buffer.replace(0, 0, "c");
    journaled.buffer.replace(0, 0, "d");
    EXPECT_EQ(heard, 2);
}

// A save and a discard both drop the file and whatever is pending, but the journal goes on
// following the buffer.
TEST(RecoveryJournal, SaveAndDiscardRemoveTheFile)
{
    for (const bool save : {true, false}) {
        Journaled journaled("text");
        journaled.buffer.replace(0, 0, "a");
        ASSERT_TRUE(journaled.journal.sync().ok);
        ASSERT_TRUE(journaled.storage.exists);
        if (save)
            journaled.journal.reset({"/saved.html", "UTF-8"}, FileIdentity{1, 2, 5, 3});
        else
            journaled.journal.discard();
        EXPECT_FALSE(journaled.storage.exists);
        EXPECT_FALSE(journaled.journal.hasPending());
        // The next change starts a journal of its own.
        journaled.buffer.replace(0, 0, "b");
        // The new journal has to start from a snapshot of the text as it now is, "atext" with "b"
        // in front, since the earlier records are gone.
        ASSERT_TRUE(journaled.journal.flush().ok);
        EXPECT_EQ(journaled.replayed(), "batext");
    }
}

TEST(RecoveryJournal, UndoingBackToTheSavedTextRemovesTheFile)
{
    const FileIdentity read{3, 42, 4, 99};
    Journaled journaled("text");
    journaled.storage.disk["/doc.html"] = {read, "text"};
    // The identity ties the saved text to a file on disk, so undoing back to it leaves nothing
    // that needs recovering.
    journaled.journal.reset({"/doc.html", "UTF-8"}, read);
    journaled.buffer.replace(0, 0, "a");
    journaled.buffer.replace(0, 0, "b");
    ASSERT_TRUE(journaled.journal.flush().ok);
    ASSERT_TRUE(journaled.storage.exists);
    journaled.buffer.undo();
    journaled.buffer.undo();
    // The file goes at the flush, not at the undo, since storage is touched only when changes are
    // flushed.
    ASSERT_TRUE(journaled.journal.flush().ok);
    EXPECT_FALSE(journaled.storage.exists);
    // Redo makes it modified again, and the file is what it was read from once more.
    journaled.buffer.redo();
    ASSERT_TRUE(journaled.journal.flush().ok);
    EXPECT_EQ(journaled.replayed(), "atext");
    // One record on top of a copy of the file: "text" and the redone "a". The two edits made
    // before the undo have left nothing behind.
    EXPECT_EQ(replayJournal(journaled.storage.file)->changes, 1u);
}

TEST(RecoveryJournal, TornLastRecordIsIgnored)
{
    Journaled journaled("0123456789");
    journaled.buffer.replace(2, 3, "ab");
    ASSERT_TRUE(journaled.journal.flush().ok); // the snapshot holds this one
    journaled.buffer.replace(0, 0, "first ");
    ASSERT_TRUE(journaled.journal.flush().ok);
    const std::string before = journaled.buffer.text();
    // Where the last record starts, which the damage below needs in order to hit that record and
    // no other.
    const std::size_t whole = journaled.storage.file.size();
    journaled.buffer.replace(4, 1, "last record");
    ASSERT_TRUE(journaled.journal.flush().ok);
    const std::string file = journaled.storage.file;
    // The length of the last record alone.
    const std::size_t last = file.size() - whole;

    struct Damage {
        const char *name;
        std::string file;
    };
    std::vector<Damage> damages;
    // From a single missing byte to a single byte left of the record. None of these cuts reaches
    // the record before it.
    for (std::size_t cut : {std::size_t{1}, std::size_t{4}, last / 2, last - 1})
        damages.push_back({"cut short", file.substr(0, file.size() - cut)});
    std::string flipped = file;
    // The length of the record is unchanged here, so only a check over its content can notice the
    // damage.
    flipped[whole + 30] ^= 0x20; // in the inserted bytes
    damages.push_back({"a flipped bit", flipped});
    std::string wrongOffset = file;
    wrongOffset[whole + 8] = '\x7F'; // the offset's high byte
    damages.push_back({"a changed offset", wrongOffset});

    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::optional<RecoveredText> recovered = replayJournal(damage.file);
        // Damage to the last record must not cost the rest: the text comes back as it was before
        // that edit, with a flag saying that the tail was torn.
        ASSERT_TRUE(recovered);
        EXPECT_EQ(recovered->bytes, before);
        EXPECT_TRUE(recovered->tornTail);
        // Counts "first " alone. The replacement before it is part of the snapshot, and the
        // damaged record is not applied.
        EXPECT_EQ(recovered->changes, 1u);
    }
    EXPECT_FALSE(replayJournal(file)->tornTail);
}

TEST(RecoveryJournal, HeaderKeepsAnyPathByteForByte)
{
    // Spaces, colons, digits and line breaks also separate the fields of the head, so "/a b/c:d
    // 12:x" would mislead a reader that searched for them. The path is written with its length in
    // front, as "12:/old/run.htm" further down shows.
    const std::vector<std::string> paths = {
        "", "/home/u/caf\xe9.html", "/a b/c:d 12:x", "/line\nbreak\r\0nul"s, std::string(4096, '/'),
    };
    for (const std::string &path : paths) {
        SCOPED_TRACE(path.substr(0, 40));
        Journaled journaled("x", {path, "ISO-8859-1"});
        journaled.buffer.replace(1, 0, "y");
        ASSERT_TRUE(journaled.journal.flush().ok);
        const std::optional<RecoveredText> recovered = replayJournal(journaled.storage.file);
        ASSERT_TRUE(recovered);
        EXPECT_EQ(recovered->header.path, path);
        EXPECT_EQ(recovered->header.encoding, "ISO-8859-1");
        // The header given to the journal names no start time, yet the recovered one has to carry
        // one.
        EXPECT_GT(recovered->header.startedNs, 0);
        EXPECT_EQ(recovered->bytes, "xy");
    }
}

// The file's identity goes into the head and comes back, so that a restored text still knows
// another program's change; a journal the program wrote before it kept one still reads.
TEST(RecoveryJournal, HeadKeepsTheFilesIdentity)
{
    // No identity at all, then a size of zero with a time before the epoch, then the largest
    // values the fields hold, which would show a number cut short or a sign lost.
    for (const std::optional<FileIdentity> &file :
         {std::optional<FileIdentity>{}, std::optional(FileIdentity{2049, 1u << 31, 0, -5}),
          std::optional(FileIdentity{UINT64_MAX, 7, UINT64_MAX, INT64_MAX})}) {
        const JournalHeader header{"/a b:1.htm", "UTF-8", 1766232000000000000, file};
        const std::string head = encodeJournalHead(header, 3);
        // The three bytes after the head stand for the snapshot. They must not count towards the
        // size of the head, which is where a reader finds the text.
        const std::optional<JournalHead> parsed = parseJournalHead(head + "abc");
        ASSERT_TRUE(parsed) << head;
        EXPECT_EQ(parsed->header, header);
        EXPECT_EQ(parsed->headSize, head.size());
        EXPECT_EQ(parsed->snapshotSize, 3u);
    }
    // This head goes from the start time straight to the snapshot size, 4 for "old!". It has to
    // read as a header without an identity, not as damage.
    const std::string earlier =
        "TAGWRIGHT-RECOVERY 1 12:/old/run.htm ISO-8859-1 1766232000000000000 4 6b21debf\nold!";
    const std::optional<RecoveredText> recovered = replayJournal(earlier);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->header,
              (JournalHeader{"/old/run.htm", "ISO-8859-1", 1766232000000000000, std::nullopt}));
    EXPECT_EQ(recovered->bytes, "old!");
}

// A file that says more than it holds, or more than any text the editor holds, or that would
// take more memory than is left, is turned down from its head and size alone.
TEST(RecoveryJournal, SizeFaultsComeFromTheHeadAndTheFileSize)
{
    // Typed as 64 bits, because 64 GiB does not fit in 32.
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    struct Case {
        const char *name;
        std::uint64_t snapshot;
        std::uint64_t fileSize; // beyond the head
        std::uint64_t memory;
        std::optional<JournalFault> fault;
    };
    // The order of the checks shows in the cases: a claim of 64 GiB in 8 bytes is reported as more
    // than the file holds, not as too large. Memory must cover twice the whole file, head
    // included, so for 1 GiB after the head 2 GiB is not quite enough; the 200 bytes more cover
    // the head twice.
    for (const Case &c : {
             Case{"fits", 100, 300, 1 * kGiB, std::nullopt},
             Case{"exactly the snapshot", 100, 100, 1 * kGiB, std::nullopt},
             Case{"a snapshot cut short", 101, 100, 1 * kGiB, JournalFault::ClaimsMoreThanItHolds},
             Case{"a claimed 64 GiB in 8 bytes", 64 * kGiB, 8, UINT64_MAX,
                  JournalFault::ClaimsMoreThanItHolds},
             Case{"a whole 64 GiB snapshot", 64 * kGiB, 64 * kGiB, UINT64_MAX,
                  JournalFault::TooLarge},
             Case{"a small snapshot and a 64 GiB tail", 5, 64 * kGiB, UINT64_MAX,
                  JournalFault::TooLarge},
             Case{"twice the file is more than is left", 100, kGiB, 2 * kGiB - 1,
                  JournalFault::NotEnoughMemory},
             Case{"twice the file is what is left", 100, kGiB, 2 * kGiB + 200, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        // Only the head is made. The snapshot it announces is never built, so the sizes can be as
        // large as the case likes.
        const std::string head = encodeJournalHead({"/a.htm", "UTF-8"}, c.snapshot);
        const std::optional<JournalHead> parsed = parseJournalHead(head);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(sizeFault(*parsed, head.size() + c.fileSize, c.memory), c.fault);
    }
}

// Unlike a torn record at the end, this leaves no text to apply records to, so the replay gives
// nothing at all.
TEST(RecoveryJournal, DamagedHeadOrSnapshotIsNoJournal)
{
    Journaled journaled("snapshot bytes");
    journaled.buffer.replace(0, 0, "a");
    ASSERT_TRUE(journaled.journal.flush().ok);
    const std::string file = journaled.storage.file;
    const std::size_t headSize = parseJournalHead(file)->headSize;
    std::string wrongPath = file;
    // Changes one bit in the middle of the head and keeps its length, so the file still looks
    // whole by size.
    wrongPath[headSize / 2] ^= 1;
    // The first cut takes the last byte of the head; the second leaves the head whole but just
    // three bytes of the snapshot.
    for (const std::string &damaged :
         {file.substr(0, headSize - 1), file.substr(0, headSize + 3), wrongPath, "plain text"s}) {
        EXPECT_FALSE(replayJournal(damaged)) << damaged;
    }
}

TEST(RecoveryJournal, RecordsOutgrowingTheSnapshotMakeANewOne)
{
    Journaled journaled("small");
    const std::string chunk(64 * 1024, 'z');
    for (int i = 0; i < 40; ++i) {
        // Replaces the whole text with itself from the second turn on, so the text stays at 64 KiB
        // while each flush logs another 64 KiB.
        journaled.buffer.replace(0, chunk.size(), chunk); // a growing record log, a constant text
        ASSERT_TRUE(journaled.journal.flush().ok);
        // The records may grow to the size of the snapshot or to 1 MiB, whichever is more. With a
        // snapshot of 64 KiB the bound is 1 MiB, and forty turns log 2.5 MiB, so a new snapshot
        // has to come along the way.
        EXPECT_LE(journaled.journal.recordBytes(),
                  std::max<std::uint64_t>(journaled.journal.snapshotBytes(), 1 << 20));
    }
    EXPECT_LT(journaled.storage.file.size(), 3u << 20);
    EXPECT_EQ(journaled.replayed(), journaled.buffer.text());
}

TEST(RecoveryJournal, AfterAFailedWriteTheNextFlushStartsOver)
{
    Journaled journaled("text");
    journaled.buffer.replace(0, 0, "a");
    ASSERT_TRUE(journaled.journal.flush().ok);
    journaled.buffer.replace(0, 0, "lost in a torn record ");
    // Set after the first flush, because that one writes a snapshot and would not reach append.
    journaled.storage.failNextAppend = true;
    EXPECT_FALSE(journaled.journal.flush().ok);
    journaled.buffer.replace(0, 0, "b");
    // A record appended behind the torn one would be lost, as a replay stops at the damage. This
    // flush therefore has to write a whole new snapshot, with the edit whose record failed in it.
    ASSERT_TRUE(journaled.journal.flush().ok);
    EXPECT_EQ(journaled.replayed(), journaled.buffer.text());
}

TEST(RecoveryJournal, RenameWritesTheNewHeader)
{
    Journaled journaled("text");
    journaled.buffer.replace(0, 0, "a");
    ASSERT_TRUE(journaled.journal.flush().ok);
    // Changes the header but, unlike reset, does not take the text as saved: the edit made before
    // it must still be recovered.
    journaled.journal.rename({"/elsewhere.htm", "UTF-8"});
    journaled.buffer.replace(0, 0, "b");
    ASSERT_TRUE(journaled.journal.flush().ok);
    const std::optional<RecoveredText> recovered = replayJournal(journaled.storage.file);
    ASSERT_TRUE(recovered);
    // The head stands at the front of the file, so a new path there means that the file was
    // written anew and not just appended to.
    EXPECT_EQ(recovered->header.path, "/elsewhere.htm");
    EXPECT_EQ(recovered->bytes, "batext");
}

} // namespace
} // namespace tagwright
