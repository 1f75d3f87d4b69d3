// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_journal.h"
#include "platform/posix_file.h"
#include "platform/recovery_store.h"
#include "tests/support/address_space.h"
#include "tests/support/string_text_buffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace tagwright {
namespace {

using namespace std::string_literals;

// Runs the recovery store and its journal storage against real files, pipes and folders in a
// temporary folder that each test makes for itself. An edit to a Document's buffer reaches its
// journal, sync writes it to the storage's file, and a second store opened on the same folder then
// lists, reads or removes what was left. What a store offers depends on whether the run that wrote
// a journal still lives, so other runs are played by forked children. A child reports by its exit
// status, since a failed gtest check inside it would not reach the parent.
std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that is missing or empty gives an empty string, not an error.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string &path, std::string_view bytes)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the bytes can be read as soon as this returns. The string_view's length decides
    // what is written, so NUL bytes go in too.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the permission bits without the file type. A path that cannot be examined gives 0, which
// no test here expects, so a missing file fails the comparison.
unsigned modeOf(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen suffix over the X's in place, so it needs the string's own
        // writable characters, and name holds the real path afterwards.
        std::string name = (std::filesystem::temp_directory_path() / "recovery-XXXXXX").string();
        m_path = ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    const std::string &path() const { return m_path; }
    // Counts whatever lies directly in the folder, run locks as well as journals.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_path),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::string m_path;
};

// Runs body in a child process, which ends with body's value as its exit status.
pid_t spawn(const std::function<int()> &body)
{
    // The child works on a copy of the parent's memory. It must end in _exit and not return, or it
    // would carry on with the rest of the test as a second copy and delete the folder the parent
    // still uses.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

int exitStatusOf(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit statuses lie between 0 and 255, so -1 can only mean that the child was ended by a
    // signal, such as its alarm or the abort after an uncaught bad_alloc.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A document with its recovery journal in a store, as the program keeps them.
struct Document {
    Document(RecoveryStore &store, std::string_view text, std::string path)
        : storage(store.newJournal())
        , buffer(text)
        , journal(*storage, textOf(buffer))
    {
        // The journal has to follow the buffer before the first edit, or that edit would be
        // missing from what sync writes.
        follow(journal, buffer);
        journal.reset({std::move(path), "UTF-8"});
    }

    // Members are built in this order and destroyed in reverse. The journal is constructed from
    // the other two, so it must stay last.
    std::unique_ptr<PosixJournalStorage> storage;
    StringTextBuffer buffer;
    RecoveryJournal journal;
};

TEST(RecoveryStore, MakesAPrivateFolderAndPrivateFiles)
{
    TemporaryFolder temporary;
    // With no mask, the modes seen below are the ones the store asked for itself. A strict mask
    // such as 077 would make a file created with 0666 look private as well.
    const mode_t oldMask = ::umask(0);
    const std::string folder = temporary.path() + "/state/tagwright";
    {
        RecoveryStore store(folder);
        ASSERT_TRUE(store.open().ok);
        Document document(store, "text", "/a.html");
        document.buffer.replace(0, 0, "x");
        ASSERT_TRUE(document.journal.sync().ok);
        EXPECT_EQ(modeOf(document.storage->path()), 0600u);
        // This takes in the run's lock file beside the journal.
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(modeOf(entry.path().string()), 0600u) << entry.path();
    }
    ::umask(oldMask);
    // The parent folder did not exist either, so the store made it and must have kept it private
    // too.
    EXPECT_EQ(modeOf(temporary.path() + "/state"), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(RecoveryStore, DefaultFolderFollowsXdgStateHome)
{
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char *savedState = std::getenv("XDG_STATE_HOME");
    // Copied because the setenv calls below may change or free the text that getenv pointed to.
    const std::string keptState = savedState ? savedState : "";
    struct Case {
        const char *state; // nullptr: unset
        std::string folder;
    };
    // Only an absolute path is taken from the variable. A relative, empty or unset one falls back
    // to .local/state under HOME.
    for (const Case &c : {Case{"/xdg/state", "/xdg/state/tagwright"},
                          Case{"relative/state", "/home/u/.local/state/tagwright"},
                          Case{"", "/home/u/.local/state/tagwright"},
                          Case{nullptr, "/home/u/.local/state/tagwright"}}) {
        ::setenv("HOME", "/home/u", 1);
        if (c.state)
            ::setenv("XDG_STATE_HOME", c.state, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(defaultRecoveryFolder(), c.folder) << (c.state ? c.state : "unset");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    // The old pointer is only compared with null here, to tell unset from empty; the value put
    // back is the copy.
    if (savedState)
        ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

TEST(RecoveryStore, RunsAndDocumentsNeverShareAFile)
{
    TemporaryFolder temporary;
    RecoveryStore first(temporary.path());
    RecoveryStore second(temporary.path());
    ASSERT_TRUE(first.open().ok);
    ASSERT_TRUE(second.open().ok);
    std::set<std::string> paths;
    // Both stores live in one process and take turns, so neither the process id nor a count kept
    // by each store would be enough alone to keep the names apart.
    for (RecoveryStore *store : {&first, &second, &first, &second})
        paths.insert(store->newJournal()->path());
    EXPECT_EQ(paths.size(), 4u);
    // newJournal only picks a name. No journal file exists until something is synced.
    EXPECT_EQ(temporary.entries(), 2u); // the two runs' locks
}

TEST(RecoveryStore, OffersOnlyFilesOfRunsThatEnded)
{
    TemporaryFolder temporary;
    int toChild[2];
    int toParent[2];
    // Both pipes are made before the fork so that parent and child share them: one tells the
    // parent that the journal is written, the other keeps the child alive until the parent has
    // looked.
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const std::string path = "/site/caf\xe9.html";
    const pid_t owner = spawn([&] {
        RecoveryStore store(temporary.path());
        if (!store.open().ok)
            return 2;
        Document document(store, "text", path);
        document.buffer.replace(4, 0, " typed");
        if (!document.journal.sync().ok)
            return 3;
        char byte = 'r';
        [[maybe_unused]] ssize_t io = ::write(toParent[1], &byte, 1);
        io = ::read(toChild[0], &byte, 1); // until the parent has looked
        return 0;                          // ends without cleaning up, as a crash would
    });
    char byte = 0;
    ASSERT_EQ(::read(toParent[0], &byte, 1), 1);
    {
        RecoveryStore other(temporary.path());
        ASSERT_TRUE(other.open().ok);
        // The journal is already on disk at this point, so an empty list comes from the owner
        // being alive and not from a missing file.
        EXPECT_TRUE(other.list().empty()); // its owner still runs
    }
    ASSERT_EQ(::write(toChild[1], &byte, 1), 1);
    // Waiting here makes sure the owner is gone before the next store looks.
    ASSERT_EQ(exitStatusOf(owner), 0);

    RecoveryStore next(temporary.path());
    ASSERT_TRUE(next.open().ok);
    const std::vector<ShelvedJournal> found = next.list();
    ASSERT_EQ(found.size(), 1u);
    // The path holds the byte E9, which is not valid UTF-8 there, so it must come back byte for
    // byte without conversion.
    EXPECT_EQ(found[0].header.path, path);
    std::string error;
    const std::optional<RecoveredText> recovered = next.read(found[0], error);
    ASSERT_TRUE(recovered) << error;
    EXPECT_EQ(recovered->bytes, "text typed");
    // While this run holds it, a third program does not offer it.
    const pid_t third = spawn([&] {
        RecoveryStore store(temporary.path());
        // The status is the number of journals offered, with 9 set apart for a store that did not
        // open.
        return store.open().ok ? static_cast<int>(store.list().size()) : 9;
    });
    EXPECT_EQ(exitStatusOf(third), 0);
    EXPECT_TRUE(next.remove(found[0]).ok);
    EXPECT_TRUE(next.list().empty());
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

TEST(RecoveryStore, SavedOrDiscardedTextLeavesNoFile)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "discarded");
        TemporaryFolder temporary;
        {
            RecoveryStore store(temporary.path());
            ASSERT_TRUE(store.open().ok);
            Document document(store, "text", "/a.html");
            document.buffer.replace(0, 0, "x");
            ASSERT_TRUE(document.journal.sync().ok);
            ASSERT_TRUE(std::filesystem::exists(document.storage->path()));
            // Resetting with a file identity says that the file now holds the buffer's text, so
            // nothing is left to recover. Discarding gives the text up. Both must delete the
            // journal at once.
            if (save)
                document.journal.reset({"/a.html", "UTF-8"}, FileIdentity{});
            else
                document.journal.discard();
            EXPECT_FALSE(std::filesystem::exists(document.storage->path()));
        }
        // Checked after the store is destroyed, because its lock file stays in the folder while it
        // lives.
        EXPECT_EQ(temporary.entries(), 0u);
    }
}

// The store's own files come back with what the program needs of them.
TEST(RecoveryStore, KeepsTheFilesIdentityInTheJournal)
{
    TemporaryFolder temporary;
    const std::string file = temporary.path() + "/page.html";
    writeFile(file, "<HTML>");
    const std::optional<FileIdentity> identity = identityOf(file);
    ASSERT_TRUE(identity);
    const pid_t run = spawn([&] {
        RecoveryStore store(temporary.path() + "/state");
        if (!store.open().ok)
            return 2;
        Document document(store, "<HTML>", file);
        // The constructor's reset gave only a path and an encoding, so the journal is reset again
        // with the identity, both in the header to be stored and as the file that the buffer
        // matches.
        document.journal.reset({file, "UTF-8", 0, identity}, identity);
        document.buffer.replace(6, 0, "typed");
        return document.journal.sync().ok ? 0 : 3;
    });
    ASSERT_EQ(exitStatusOf(run), 0);
    RecoveryStore next(temporary.path() + "/state");
    ASSERT_TRUE(next.open().ok);
    const std::vector<ShelvedJournal> found = next.list();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].header.file, identity);
    std::string error;
    const std::optional<RecoveredText> recovered = next.read(found[0], error);
    ASSERT_TRUE(recovered) << error;
    EXPECT_EQ(recovered->header.file, identity);
    EXPECT_EQ(recovered->bytes, "<HTML>typed");
}

// Anything can be put into the folder under a journal's name. Each such thing is passed over
// without waiting and without being held in memory, and said; a whole journal beside it is
// still offered. Each case runs in a child with an alarm, so that an open that waits fails
// the test instead of holding it, and a bad_alloc ends the child.
TEST(RecoveryStore, PassesOverWhatIsNotAJournalItCanRead)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // No lock for this run exists in the fresh folder, so its files count as left by a run that
    // ended.
    const std::string deadRun = "1-00000000deadbeef";
    const std::string name = deadRun + ".1.journal";
    // The second argument is the snapshot length that the head claims, here 64 GiB, whatever
    // really follows it.
    const std::string wholeHead = encodeJournalHead({"/sparse.html", "UTF-8"}, 64 * kGiB);
    const auto sparse = [](const std::string &path, std::string_view start, std::uint64_t size) {
        // truncate lengthens the file with a hole, so it has the full size while taking up almost
        // no disk space.
        writeFile(path, start);
        return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
    };
    struct Case {
        const char *name;
        std::function<bool(const std::string &path)> make;
        JournalFault fault;
        std::string detail;
        bool limitsMemory = false;
    };
    const std::vector<Case> cases = {
        {"a named pipe", [](const std::string &path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         JournalFault::NotAFile, ""},
        {"a folder", [](const std::string &path) { return ::mkdir(path.c_str(), 0700) == 0; },
         JournalFault::NotAFile, ""},
        {"a symbolic link to a whole journal",
         [](const std::string &path) {
             // The target's name does not end in .journal, so only the link itself is looked at
             // and reported.
             writeFile(path + ".target", encodeJournalHead({"/a.html", "UTF-8"}, 1) + "a");
             return ::symlink((path + ".target").c_str(), path.c_str()) == 0;
         },
         JournalFault::NotAFile, ""},
        {"no file at all, empty",
         [](const std::string &path) {
             writeFile(path, "");
             return true;
         },
         JournalFault::Damaged, ""},
        {"text, not a journal",
         [](const std::string &path) {
             writeFile(path, "<HTML>\r\n</HTML>\r\n");
             return true;
         },
         JournalFault::Damaged, ""},
        {"a head claiming 64 GiB in three bytes",
         [&](const std::string &path) {
             // The claim is checked against the bytes present: three follow the head where
             // 68719476736 are promised, and the detail is the claimed length.
             writeFile(path, wholeHead + "abc");
             return true;
         },
         JournalFault::ClaimsMoreThanItHolds, std::to_string(64 * kGiB)},
        {"a whole head and a sparse snapshot of 64 GiB",
         [&](const std::string &path) {
             // Here the claim is true, so the size itself is the reason, and the detail counts the
             // head as well.
             return sparse(path, wholeHead, wholeHead.size() + 64 * kGiB);
         },
         JournalFault::TooLarge, std::to_string(wholeHead.size() + 64 * kGiB)},
        {"a small snapshot and a sparse tail to 64 GiB",
         [&](const std::string &path) {
             // The head claims only two bytes, so a check of the claim alone would let this
             // through. The size of the whole file has to count.
             return sparse(path, encodeJournalHead({"/a.html", "UTF-8"}, 2) + "ab", 64 * kGiB);
         },
         JournalFault::TooLarge, std::to_string(64 * kGiB)},
        {"a sparse snapshot of 1 GiB, with 256 MiB of address space to spare",
         [&](const std::string &path) {
             // This size is within what the store accepts, so the refusal must come from the
             // failed allocation, reported as a fault and not thrown.
             const std::string head = encodeJournalHead({"/a.html", "UTF-8"}, kGiB);
             return sparse(path, head, head.size() + kGiB);
         },
         JournalFault::NotEnoughMemory,
         std::to_string(encodeJournalHead({"/a.html", "UTF-8"}, kGiB).size() + kGiB), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.limitsMemory && !kCanLimitAddressSpace)
            continue;
        TemporaryFolder temporary;
        const std::string path = temporary.path() + "/" + name;
        ASSERT_TRUE(c.make(path));
        // A journal of another run that ended, which is offered all the same.
        const std::string whole = "2-00000000feedface.1.journal";
        writeFile(temporary.path() + "/" + whole,
                  encodeJournalHead({"/ok.html", "UTF-8"}, 2) + "ok");
        const SkippedJournal expected{path, c.fault, c.detail};
        const pid_t child = spawn([&] {
            ::alarm(20);
            // The limit is set in the child, so the parent and the later cases keep their full
            // address space.
            if (c.limitsMemory)
                limitAddressSpace(256 << 20);
            RecoveryStore store(temporary.path());
            if (!store.open().ok)
                return 2;
            const std::vector<ShelvedJournal> found = store.list();
            if (found.size() != 1 || found[0].name != whole)
                return 3;
            // Comparing the whole list also proves that nothing else was reported, the whole
            // journal included.
            if (store.skipped() != std::vector<SkippedJournal>{expected})
                return 4;
            // Asked for all the same (it could have become one since), it is still refused.
            std::string error;
            // An entry made by hand goes round the checks in list, so read must refuse the file by
            // itself and say why.
            if (store.read({name, {}, 0}, error) || error.empty())
                return 5;
            // The refusal above filled the error, and the last check needs it empty to show that a
            // good read leaves it so.
            error.clear();
            return store.read(found[0], error) && error.empty() ? 0 : 6;
        });
        EXPECT_EQ(exitStatusOf(child), 0);
    }
}

TEST(PosixJournalStorage, CopiesTheFileOnlyWhileItIsTheOneRead)
{
    TemporaryFolder temporary;
    const std::string file = temporary.path() + "/page.html";
    // The s suffix keeps the bytes after the NUL; a plain literal would be cut off there when
    // turned into a string.
    const std::string original = "<HTML>\r\n\0\xFF</HTML>\r\n"s;
    writeFile(file, original);
    const std::optional<FileIdentity> identity = identityOf(file);
    ASSERT_TRUE(identity);

    PosixJournalStorage storage(temporary.path() + "/doc.journal");
    StringTextBuffer buffer(original);
    RecoveryJournal journal(storage, textOf(buffer));
    follow(journal, buffer);
    // Given the identity, the journal can take its snapshot from the file on disk instead of from
    // the buffer.
    journal.reset({file, "UTF-8"}, identity);
    buffer.replace(0, 1, "[");
    ASSERT_TRUE(journal.sync().ok);
    const std::optional<RecoveredText> copied = replayJournal(readAll(storage.path()));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->bytes, buffer.text());
    // One change means that the snapshot is the text before the edit, with the replaced first byte
    // added as a record.
    EXPECT_EQ(copied->changes, 1u); // the snapshot is the file, the edit a record

    const std::string head = encodeJournalHead({file, "UTF-8"}, identity->size);
    // The file no longer matches the identity taken earlier, so copying it would put foreign text
    // under the document's edits.
    writeFile(file, "another program's text");
    const std::string before = readAll(storage.path());
    EXPECT_FALSE(storage.replaceCopying(head, file, *identity).ok);
    // A refused copy must leave the earlier journal byte for byte as it was, and no half-made .new
    // file beside it.
    EXPECT_EQ(readAll(storage.path()), before);
    EXPECT_FALSE(std::filesystem::exists(storage.path() + ".new"));
}

} // namespace
} // namespace tagwright
