// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_file_store.h"
#include "tests/support/address_space.h"
#include "tests/support/file_commands_rig.h"
#include "tests/support/memory_file_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <tuple>

namespace tagwright {

namespace {

using namespace std::string_literals;

// Serves as both user and group ID of the unprivileged child. By Linux convention the number
// belongs to nobody.
constexpr uid_t kNobody = 65534;

// What the parent learns of a child's run. The status tells an exit from a death by signal, which
// several tests depend on.
struct ChildResult {
    int status = 0;     // as waitpid reports it
    std::string output; // what the body returned
};

// Runs body in a child process and gives back what it returned. As root, the child runs
// as an unprivileged user, since root may write where the user could not, unless it is to
// keep its privileges.
enum class Privileges { Dropped, Kept };
// The child works on a copy of the test's memory. Prompts it answers or titles it changes are lost
// with it, so the body has to put what matters into the returned string; files on disk do stay
// changed. A failed assertion in the body would likewise go unseen by the parent.
ChildResult inChild(const std::function<std::string()> &body,
                    Privileges privileges = Privileges::Dropped)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        // The child only writes, so it gives up the reading end.
        close(pipeEnds[0]);
        if (privileges == Privileges::Dropped && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(99);
        const std::string output = body();
        // A write to a pipe may take just a part of the bytes, so the loop goes on from where the
        // last one stopped.
        for (std::size_t done = 0; done < output.size();) {
            const ssize_t n = write(pipeEnds[1], output.data() + done, output.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // Leaves without running destructors, so the child does not remove the temporary folder
        // the parent is still using.
        _exit(0);
    }
    // The parent's own copy of the writing end has to go, or the read below would never see the
    // end of the stream.
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    // The pipe is emptied before the wait. A pipe holds a limited amount, and a child with more to
    // say, such as the texts of over 2 MiB in the full-disk test, would block in write while the
    // parent blocked in waitpid.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    waitpid(child, &result.status, 0);
    return result;
}

// Gives the calling process a mount namespace of its own with a tmpfs of `bytes` at
// `folder`, gone with the process. As root that takes the privilege to mount; otherwise a
// user namespace of its own, where the kernel allows one. The reason when it cannot.
std::optional<std::string> mountSmallDisk(const std::string &folder, std::size_t bytes)
{
    // Read before unshare, because in a new user namespace without a mapping the process no longer
    // sees its real IDs.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid != 0) {
        // The kernel allows a new user namespace only to a process with a single thread. A freshly
        // forked child is one, so this belongs inside inChild.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace: ") + std::strerror(errno);
        // Root in the new namespace is the user outside it.
        const auto writeFile = [](const char *name, const std::string &text) {
            QFile file(QString::fromLatin1(name));
            return file.open(QIODevice::WriteOnly) &&
                   file.write(text.data(), static_cast<qint64>(text.size())) ==
                       static_cast<qint64>(text.size());
        };
        // The order counts: without privilege the kernel accepts a gid_map only after setgroups
        // has been denied. Each map reads "inside outside count", so "0 1000 1" would make user
        // 1000 the root of the namespace.
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("no user mapping in the user namespace");
    } else if (unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace: ") + std::strerror(errno);
    }
    // Keeps the mount from showing in the namespace the test was started in.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    // Mode 0777 lets an unprivileged saver write to the disk's top folder too.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tagwright-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return std::nullopt;
}

// Fills the filesystem of `name` up with a file there, then frees `room` bytes of it.
bool fillDisk(const std::string &name, std::size_t room)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'f');
    off_t size = 0;
    // Ends with the first write that fails. A last short write still counts, so size is the real
    // length of the file.
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;)
        size += n;
    // Looked at before ftruncate, which could change errno. An end for any reason but a full disk
    // makes the function return false.
    const bool full = errno == ENOSPC;
    // Cutting the end off gives its blocks back. A room larger than the file leaves it empty
    // rather than asking for a negative length.
    const bool freed = ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(room))) == 0;
    close(fd);
    return full && freed;
}

class FileStoreTest : public ::testing::Test, protected FileCommandsRig<QtFileStore> {
protected:
    FileStoreTest()
    {
        // Open to the unprivileged child too.
        chmod(root().c_str(), 0777);
        document.setDocumentFile(path("old.htm"));
        area.setText("the text");
    }
    // This body runs before the member folder is destroyed, so the modes are back in time for its
    // removal.
    ~FileStoreTest() override
    {
        // Folders made read-only by a test must open again for the clean-up.
        for (const QString &name : QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            chmod(path(name.toStdString()).c_str(), 0755);
    }

    std::string root() const { return folder.path().toStdString(); }
    std::string path(const std::string &name) const { return root() + "/" + name; }
    // Truncates and rewrites a file that is already there, keeping its inode and owner. The mode
    // is set at the end, both because the umask would trim it at creation and because a file made
    // read-only earlier could not be filled.
    void put(const std::string &name, const std::string &bytes, mode_t mode = 0644)
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        chmod(path(name).c_str(), mode);
    }
    // A file that cannot be opened gives nullopt, which keeps it apart from an empty one.
    std::optional<std::string> bytesOf(const std::string &name) const
    {
        QFile file(QString::fromStdString(path(name)));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }
    // Takes in hidden and special entries, so a temporary file left behind by a save shows up
    // whatever its name.
    QStringList listing(const std::string &name = ".") const
    {
        return QDir(QString::fromStdString(path(name)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    mode_t modeOf(const std::string &name) const
    {
        // Starts as zeros, so a file that cannot be looked at reads as mode 0. The mask 07777
        // keeps the set-user, set-group and sticky bits next to the permissions.
        struct stat info {};
        stat(path(name).c_str(), &info);
        return info.st_mode & 07777;
    }
    // Runs a command that is to fail and sums up the document and what was told.
    std::string outcomeOf(bool done) const
    {
        // The command given as the argument has already run by now, so title and text are those it
        // left behind.
        std::string told;
        // Only messages count here, not questions. All those recorded since prompts.asked was last
        // cleared are joined, so a test clears it between two commands.
        for (const ScriptedPrompts::Asked &asked : prompts.asked) {
            if (asked.kind == "tell")
                told += asked.text + " / " + asked.title;
        }
        return (done ? "done|" : "stopped|") + document.title() + "|" + area.text() + "|" + told;
    }

    QTemporaryDir folder;
};

TEST_F(FileStoreTest, SaveAsAsksBeforeOverwritingFilesOfTwoBytesOrMore)
{
    // The sizes 1 and 2 lie on either side of the limit for asking, and 2 is tried with both
    // answers.
    struct Row {
        std::uint64_t size;
        std::optional<Answer> answer; // to "Overwrite File?", when it is asked
    };
    // The last is a sparse file one byte past 4 GiB: a 32-bit count would make it 1 byte.
    const Row rows[] = {{0, {}},
                        {1, {}},
                        {2, Answer::Yes},
                        {2, Answer::No},
                        {(std::uint64_t{1} << 32) + 1, Answer::No}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.size);
        // At most two real bytes are written; truncate then stretches the file to its size with a
        // hole that takes no disk space.
        const std::string old(std::min<std::uint64_t>(row.size, 2), 'o');
        put("target.htm", old);
        ASSERT_EQ(truncate(path("target.htm").c_str(), static_cast<off_t>(row.size)), 0);
        prompts.asked.clear();
        if (row.answer)
            prompts.answers.push_back(*row.answer);
        chooser.chooseFile(path("target.htm"));

        // Saved either because nothing had to be asked or because the answer was yes.
        const bool written = !row.answer || *row.answer == Answer::Yes;
        EXPECT_EQ(commands.saveAs(), written);
        EXPECT_EQ(prompts.asked.size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(prompts.asked[0].text, "Overwrite File?");
        }
        if (written) {
            // The editor's text has no final break, and the save adds one as CR LF.
            EXPECT_EQ(bytesOf("target.htm"), "the text\r\n");
            EXPECT_EQ(document.documentPath(), path("target.htm"));
        } else {
            // The size alone is compared, since reading the sparse file back would mean 4 GiB of
            // zeros.
            EXPECT_EQ(QFileInfo(QString::fromStdString(path("target.htm"))).size(),
                      static_cast<qint64>(row.size));
        }
        // A save that went through has retitled the document, so the next row gets the old title
        // back.
        document.setDocumentFile(path("old.htm"));
    }
}

TEST_F(FileStoreTest, AwkwardFilesComeBackByteForByte)
{
    std::string allBytes;
    for (int c = 0; c < 256; ++c)
        allBytes.push_back(static_cast<char>(c));
    // The literals with a NUL inside carry the s suffix, which keeps their full length; as plain C
    // strings they would end at the first NUL.
    const std::string awkward[] = {
        "",
        "no final break",
        "LF at the end\n",
        "CR at the end\r",
        "CR LF at the end\r\n",
        "two breaks at the end\r\n\r\n",
        "mixed\r\nbreaks\nin\rone\r\r\nfile\n\r",
        "NUL \0 and end-of-file \x1A mark\r\n"s,
        "\xEF\xBB\xBF<HTML> with a byte order mark\r\n",
        "not UTF-8: caf\xE9 \x80\xFF \xC0\xAF\r\n",
        "valid UTF-8: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n",
        allBytes,
        "\xFF\xFE<\0P\0>\0\xE9\0=\xD8\0\xDE\r\0\n\0"s, // UTF-16 LE ending in CR LF
        "\xFE\xFF\0<\0P\0>\0\xE9\0\r\0\n\0\n"s,        // UTF-16 BE, two breaks
        "\xFE\xFF\0\r"s,                               // only a break
        "\xFF\xFE\0\xD8\r\0\n\0"s,                     // not UTF-16: a lone surrogate
    };
    int number = 0;
    for (const std::string &file : awkward) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const std::string name = "awkward" + std::to_string(number++) + ".htm";
        put(name, file);
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path(name));
        ASSERT_TRUE(commands.open());
        // Nothing was edited, so the file must come back exactly. A page typed from scratch gets a
        // CR LF at its end, but here "no final break" must stay without one: what the file had at
        // its end is remembered from open to save.
        ASSERT_TRUE(commands.save());
        EXPECT_EQ(bytesOf(name), file);
        // A copy under a new name has to keep the same bytes, so what was remembered does not hang
        // on the old path.
        chooser.chooseFile(path("copy-" + name));
        ASSERT_TRUE(commands.saveAs());
        EXPECT_EQ(bytesOf("copy-" + name), file);
    }
    // Each file used up its one answer. An answer left over would mean that an open had not asked.
    EXPECT_TRUE(prompts.answers.empty());
}

TEST_F(FileStoreTest, ANameThatIsNotUtf8OpensAndSavesBackToItself)
{
    const std::string name = "caf\xE9 d\xFF.html";
    // The fixture's put goes through a QString, which cannot hold these bytes, so the file is made
    // with plain system calls.
    const int fd = open(path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "old\r\n", 5), 5);
    close(fd);
    prompts.answers.push_back(Answer::No); // the document is titled
    chooser.chooseFile(path(name));
    ASSERT_TRUE(commands.open());
    // Opening takes the final CR LF off the text, and the save below puts it back.
    EXPECT_EQ(area.text(), "old");
    area.setText("new");
    ASSERT_TRUE(commands.save());
    EXPECT_EQ(document.documentPath(), path(name));
    // The folder's names as bytes: only this one, no other spelling of it beside.
    std::vector<std::string> names;
    // readdir hands out the names as raw bytes. QDir would decode them first and could hide a
    // second spelling.
    DIR *folderListing = opendir(root().c_str());
    ASSERT_NE(folderListing, nullptr);
    while (const dirent *entry = readdir(folderListing)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(folderListing);
    EXPECT_EQ(names, std::vector<std::string>{name});
    const int reading = open(path(name).c_str(), O_RDONLY);
    char bytes[16] = {};
    // "new" with CR LF makes 5 bytes. The 16-byte buffer started as zeros, so it also ends the
    // string compared below.
    EXPECT_EQ(read(reading, bytes, sizeof bytes), 5);
    close(reading);
    EXPECT_EQ(std::string(bytes), "new\r\n");
}

TEST_F(FileStoreTest, SaveFailuresAreToldAndChangeNothing)
{
    // No write bit at all, which is what counts as read-only here. The page in the locked folder
    // below has one for its group and so gets the system's own reason instead.
    put("read-only.htm", "old bytes", 0444);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(path("locked").c_str(), 0777), 0);
    // Writable by its group, not by its owner: not read-only, and yet not the saver's to write,
    // whether the saver is its owner or, as root runs it, nobody.
    put("locked/page.htm", "old bytes", 0464);
    // Locked once its page is inside, so that the page could still be created. Without write
    // permission on the folder no new file can be put beside the page either.
    chmod(path("locked").c_str(), 0555);

    struct Row {
        std::string name;
        std::string reason; // part of what the system says
        bool exists;        // and so is worth the overwrite question
    };
    const Row rows[] = {
        {"missing/page.htm", "No such file or directory", false},
        {"folder", "Is a directory", false},
        {"read-only.htm", "the file is read-only", true},
        {"locked/page.htm", "Permission denied", true},
        {"locked/new.htm", "Permission denied", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList before = listing();
        const QStringList lockedBefore = listing("locked");
        // The answer is queued inside the child, so it cannot be left over in the parent's queue
        // for the next row.
        const ChildResult child = inChild([&] {
            chooser.chooseFile(path(row.name));
            if (row.exists)
                prompts.answers.push_back(Answer::Yes);
            return outcomeOf(commands.saveAs());
        });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
        // The prefix holds the old title and the old text, so a Save As that renamed the document
        // before it failed would not match.
        const std::string prefix = "stopped|Tagwright " + path("old.htm") +
                                   "|the text|Cannot save \"" + path(row.name) + "\": ";
        EXPECT_TRUE(child.output.starts_with(prefix)) << child.output;
        EXPECT_NE(child.output.find(row.reason), std::string::npos) << child.output;
        EXPECT_TRUE(child.output.ends_with(" / Save")) << child.output;
        // A temporary file left by the failed save would lengthen one of these two lists.
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(listing("locked"), lockedBefore);
    }
    EXPECT_EQ(bytesOf("read-only.htm"), "old bytes");
    EXPECT_EQ(bytesOf("locked/page.htm"), "old bytes");
}

TEST_F(FileStoreTest, OpenFailuresAreToldAndChangeNothing)
{
    // Mode 0000 stops the child although the test may run as root, because inChild drops root's
    // privileges by default.
    put("unreadable.htm", "secret", 0000);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    for (const std::string name : {"missing.htm", "folder", "unreadable.htm"}) {
        SCOPED_TRACE(name);
        const ChildResult child = inChild([&] {
            prompts.answers.push_back(Answer::No);
            chooser.chooseFile(path(name));
            return outcomeOf(commands.open());
        });
        const std::string prefix = "stopped|Tagwright " + path("old.htm") +
                                   "|the text|Cannot open \"" + path(name) + "\": ";
        EXPECT_TRUE(child.output.starts_with(prefix)) << child.output;
        // Requires some reason between prefix and ending without fixing its wording: the output
        // has to be longer than the two together.
        EXPECT_GT(child.output.size(), prefix.size() + std::string(" / Open").size());
        EXPECT_TRUE(child.output.ends_with(" / Open")) << child.output;
    }
}

TEST_F(FileStoreTest, AFolderThatGoesAwayBeforeTheSaveIsToldAndChangesNothing)
{
    ASSERT_EQ(mkdir(path("gone").c_str(), 0777), 0);
    // The result of the first removal is ignored, because the second use has no page in the
    // folder. rmdir then fails if anything else is still in it.
    const auto removeFolder = [this] {
        std::remove(path("gone/page.htm").c_str());
        ASSERT_EQ(rmdir(path("gone").c_str()), 0);
    };
    // Open, then the folder is removed before Save.
    put("gone/page.htm", "old bytes");
    prompts.answers.push_back(Answer::No);
    chooser.chooseFile(path("gone/page.htm"));
    ASSERT_TRUE(commands.open());
    area.setText("the text");
    removeFolder();
    prompts.asked.clear();
    prompts.answers.push_back(Answer::Yes); // to save again where the file was
    EXPECT_EQ(outcomeOf(commands.save()), "stopped|Tagwright " + path("gone/page.htm") +
                                              "|the text|Cannot save \"" + path("gone/page.htm") +
                                              "\": No such file or directory / Save");

    // Chosen in Save As while it was there, and removed as the chooser closed.
    ASSERT_EQ(mkdir(path("gone").c_str(), 0777), 0);
    document.setDocumentFile(path("old.htm"));
    // This choice is a function run while the chooser is up. The folder still exists when the name
    // is picked and is gone when the save starts.
    chooser.choices.push_back([&](ChooserValues &values) {
        values.fileName = path("gone/new.htm");
        removeFolder();
    });
    prompts.asked.clear();
    EXPECT_EQ(outcomeOf(commands.saveAs()), "stopped|Tagwright " + path("old.htm") +
                                                "|the text|Cannot save \"" + path("gone/new.htm") +
                                                "\": No such file or directory / Save");
    // old.htm was only ever a title, and neither save brought the folder back, so nothing is left.
    EXPECT_EQ(listing(), QStringList({}));
}

TEST_F(FileStoreTest, AFullDiskFailsTheSaveAndLeavesTheOldFileWhole)
{
    // The old page takes 100 KiB and the new text 1 MiB, as much as the whole disk made below. The
    // new text therefore cannot fit beside the other files, whatever room is freed.
    const std::string old(100 * 1024, 'o');
    area.setText(std::string(1 << 20, 'n'));
    ASSERT_EQ(mkdir(path("disk").c_str(), 0777), 0);
    document.setDocumentFile(path("disk/page.htm"));
    // A disk of its own, only in the child, so that the full disk is real yet harms no one.
    const ChildResult child = inChild(
        [&]() -> std::string {
            // GTEST_SKIP would have no effect on the parent from in here, so the reason travels
            // back as text behind "skip|".
            if (const std::optional<std::string> reason = mountSmallDisk(path("disk"), 1 << 20))
                return "skip|" + *reason;
            std::string outcomes;
            // No room at all, and room for a part of the new text.
            for (const std::size_t room : {std::size_t{0}, std::size_t{256 * 1024}}) {
                put("disk/page.htm", old);
                if (!fillDisk(path("disk/filler"), room))
                    return "skip|cannot fill the disk";
                prompts.asked.clear();
                const bool saved = commands.save();
                // The listing is part of the outcome, so a half-written new file left on the disk
                // would show beside filler and page.htm.
                outcomes += outcomeOf(saved) + "|" +
                            (bytesOf("disk/page.htm") == old ? "old file whole" : "old file hurt") +
                            "|" + listing("disk").join(QLatin1Char(' ')).toStdString() + "\n";
            }
            return outcomes;
        },
        Privileges::Kept);
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    // The first 5 characters are the marker, and the rest is the reason to print.
    if (child.output.starts_with("skip|"))
        GTEST_SKIP() << "no full disk can be made here (" << child.output.substr(5)
                     << "); the write cut short by a file size limit stands in for it";
    const std::string outcome =
        "stopped|Tagwright " + path("disk/page.htm") + "|" + area.text() + "|Cannot save \"" +
        path("disk/page.htm") +
        "\": No space left on device / Save|old file whole|filler page.htm\n";
    // Two identical lines, one for each amount of room.
    EXPECT_EQ(child.output, outcome + outcome);
}

// Kills the child after `killAfter` unless that is nullopt, and waits for its end; its status.
int endChild(pid_t child, std::optional<std::chrono::microseconds> killAfter)
{
    // The child may have ended before the signal is sent. It has not been waited for yet, so its
    // process ID is still taken and the signal cannot reach another process.
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        kill(child, SIGKILL);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

TEST_F(FileStoreTest, AProcessKilledAtAnyMomentOfASaveLeavesTheOldBytesOrTheNew)
{
    // Tells the test, through a pipe, the moment the file store is asked to write.
    struct SignallingStore final : FileStore {
        // Everything is passed on to this real store; only write does something of its own first.
        QtFileStore real;
        int signal = -1;
        ReadResult read(const std::string &path, const ByteSink &put) override
        {
            return real.read(path, put);
        }
        std::optional<std::uint64_t> size(const std::string &path) override
        {
            return real.size(path);
        }
        std::optional<FileIdentity> identity(const std::string &path) override
        {
            return real.identity(path);
        }
        WriteResult write(const std::string &path, const ByteSource &source) override
        {
            const char go = 'g';
            // The leading :: is needed because the member function write hides the system call of
            // that name.
            if (::write(signal, &go, 1) != 1)
                _exit(3);
            return real.write(path, source);
        }
    } store;
    // Shares the fixture's document, text and prompts and differs from commands only in its store.
    FileCommands saving{document, area, prompts, windowChooser, store, printer};

    // Two versions of the page, which can be told apart from every mix of them.
    const std::string texts[] = {std::string(3 << 20, 'a') + "end of a",
                                 std::string(5 << 20, 'b') + "end of b"};
    // What a save puts on disk: the text and the CR LF added to it. The two versions differ in
    // length as well as in their letter, so no mix of them can equal either.
    const auto bytesFor = [&](int version) { return texts[version] + "\r\n"; };
    put("page.htm", bytesFor(0));
    document.setDocumentFile(path("page.htm"));
    int held = 0; // the version the file holds

    // Saves the other version in a child, killed `killAfter` after its write began unless
    // that is nullopt; gives back how the child ended and how long it ran from the write on.
    using Microseconds = std::chrono::microseconds;
    const auto saveInChild = [&](std::optional<Microseconds> killAfter) {
        // Whichever version the file holds, the other one is saved, so a finished save can be told
        // from one that changed nothing.
        area.setText(texts[1 - held]);
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            // The parent keeps the only reading end, and the child keeps the end that its store
            // writes the signal to.
            close(ends[0]);
            store.signal = ends[1];
            _exit(saving.save() ? 0 : 1);
        }
        close(ends[1]);
        char go = 0;
        // Blocks until the child is about to write, so the time for the fork and for preparing the
        // bytes does not count towards the delay. A child that dies earlier gives 0 here, since
        // the parent has closed its own writing end.
        EXPECT_EQ(read(ends[0], &go, 1), 1);
        const auto writing = std::chrono::steady_clock::now();
        close(ends[0]);
        const int status = endChild(child, killAfter);
        const auto ran =
            std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - writing);
        // The child's memory is gone, so the file itself has to tell which version it holds.
        const std::optional<std::string> bytes = bytesOf("page.htm");
        const bool whole = bytes == bytesFor(held) || bytes == bytesFor(1 - held);
        EXPECT_TRUE(whole) << (bytes ? bytes->size() : 0) << " bytes of a mix";
        const bool isNew = bytes == bytesFor(1 - held);
        // Follows the file and not the exit status: a child killed just after the new bytes were
        // in place has still changed the version.
        if (isNew)
            held = 1 - held;
        return std::tuple{status, isNew, ran};
    };

    // How long a write takes here at the quickest, so that the kills fall all through it
    // and now and then after it.
    Microseconds writeTime = Microseconds::max();
    // Three saves run to their end, and the quickest sets the scale. A slow one would stretch the
    // range of delays until many kills came too late.
    for (int round = 0; round < 3; ++round) {
        const auto [status, isNew, ran] = saveInChild(std::nullopt);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && isNew);
        writeTime = std::min(writeTime, ran);
    }

    std::mt19937 random(7);
    // The delays run to a tenth beyond the write: for a write of 10000 us they lie between 0 and
    // 11000 us, so most fall inside it. The fixed seed repeats the same random numbers, though the
    // measured time still scales them.
    std::uniform_int_distribution<long long> delay(0, writeTime.count() * 11 / 10);
    int killedOld = 0, killedNew = 0, finished = 0, litter = 0;
    constexpr int kRounds = 60;
    // Stops at the first round that fails, so the output is not buried under the rounds after it.
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        const auto [status, isNew, ran] = saveInChild(Microseconds(delay(random)));
        // The save won the race with the signal, so it has to have succeeded and left the new
        // bytes.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(isNew);
            ++finished;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // Both results are allowed after a kill. It may land after the new file is in place
            // but before the child has exited.
            ++(isNew ? killedNew : killedOld);
        }
        // A new file a kill left half-written, under a name of its own, is litter but not
        // the page; it goes, so that every round starts from the same folder.
        for (const QString &name : listing()) {
            if (name == "page.htm")
                continue;
            ++litter;
            EXPECT_TRUE(QFile::remove(QString::fromStdString(path(name.toStdString()))));
        }
    }
    // Prints how the kills were spread, since that depends on the speed of the machine and a pass
    // alone does not show it.
    std::printf("%d kills: %d left the old bytes, %d the new, %d a stray file; %d saves "
                "finished first (a write takes %lld us)\n",
                killedOld + killedNew, killedOld, killedNew, litter, finished,
                static_cast<long long>(writeTime.count()));
    // Kills that all came too late would show nothing.
    EXPECT_GT(killedOld, 0);
}

TEST_F(FileStoreTest, ASaveInPlaceKilledAtAnyMomentLeavesTheOldBytesSomewhere)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs another owner's writable file, which root sets up";
    // Root's shared file, saved by nobody, who cannot give a new file root as its owner: the
    // save writes the file in place.
    const std::string texts[] = {std::string(3 << 20, 'a') + "end of a",
                                 std::string(5 << 20, 'b') + "end of b"};
    const auto bytesFor = [&](int version) { return texts[version] + "\r\n"; };
    // Mode 0666 lets nobody write the page, while its owner remains root.
    put("page.htm", bytesFor(0), 0666);
    document.setDocumentFile(path("page.htm"));
    int held = 0;

    using Microseconds = std::chrono::microseconds;
    // Saves the other version as nobody, killed after `killAfter` unless that is nullopt.
    const auto saveInChild = [&](std::optional<Microseconds> killAfter) {
        area.setText(texts[1 - held]);
        // There is no signal from the store here, so the clock starts before the fork and the
        // delays also cover the making of the copy that precedes the write in place.
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // Groups go before the user, because after setuid the process has no right to change
            // them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(99);
            _exit(commands.save() ? 0 : 1);
        }
        const int status = endChild(child, killAfter);
        const auto ran =
            std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - start);
        // The page holds a whole version, or the old bytes are whole in a copy beside it.
        const std::optional<std::string> bytes = bytesOf("page.htm");
        // Writing in place can leave the page itself half old and half new. That is acceptable so
        // long as some other file in the folder holds all the old bytes.
        bool kept = false;
        for (const QString &name : listing()) {
            if (name == "page.htm")
                continue;
            kept = kept || bytesOf(name.toStdString()) == bytesFor(held);
            // Copies are removed after each round, or an old one could vouch for a later save that
            // made none.
            EXPECT_TRUE(QFile::remove(QString::fromStdString(path(name.toStdString()))));
        }
        const bool isNew = bytes == bytesFor(1 - held);
        EXPECT_TRUE(bytes == bytesFor(held) || isNew || kept)
            << (bytes ? bytes->size() : 0) << " bytes of a mix, and no copy of the old";
        // The page may be a mix now, so it gets the whole old version back. put rewrites the same
        // file, so its owner stays root and the next round is again a save in place.
        if (!isNew)
            put("page.htm", bytesFor(held), 0666);
        else
            held = 1 - held;
        return std::tuple{status, ran};
    };

    Microseconds saveTime = Microseconds::max();
    for (int round = 0; round < 3; ++round) {
        const auto [status, ran] = saveInChild(std::nullopt);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        saveTime = std::min(saveTime, ran);
    }
    struct stat info {};
    ASSERT_EQ(stat(path("page.htm").c_str(), &info), 0);
    // A file that nobody had created to replace this one would belong to nobody. The owner thus
    // shows that the saves took the path this test is about.
    EXPECT_EQ(info.st_uid, 0u) << "the save replaced the file instead of writing it in place";
    std::mt19937 random(11);
    std::uniform_int_distribution<long long> delay(0, saveTime.count() * 11 / 10);
    for (int round = 0; round < 30 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        // The result is not needed, since the checks on the bytes are made inside saveInChild.
        saveInChild(Microseconds(delay(random)));
    }
}

TEST_F(FileStoreTest, AFileTooLargeForTheEditorIsRefusedUnread)
{
    // The real sizes of sparse files, which cost no disk; a read would be a fault, and is
    // refused here so that a fault shows at once instead of after gigabytes.
    struct SizesOnly final : FileStore {
        QtFileStore real;
        // Counts the attempts to read, so the test can tell a refusal by size from a read that
        // failed.
        int reads = 0;
        ReadResult read(const std::string &, const ByteSink &) override
        {
            ++reads;
            // Fails with the word "read" as its reason. That word in the message shows that the
            // size check let the file through.
            return {false, {}, "read", {}};
        }
        std::optional<std::uint64_t> size(const std::string &path) override
        {
            return real.size(path);
        }
        std::optional<FileIdentity> identity(const std::string &) override { return {}; }
        WriteResult write(const std::string &, const ByteSource &) override { return {}; }
    } sizesOnly;
    FileCommands opening{document, area, prompts, windowChooser, sizesOnly, printer};

    // The limit itself, which is read; just past it; 2 GiB, where a signed 32-bit count
    // turns negative; one byte past 4 GiB, which a 32-bit count would take for 1 byte.
    for (const std::uint64_t size :
         {kLargestFile, kLargestFile + 1, std::uint64_t{1} << 31, (std::uint64_t{1} << 32) + 1}) {
        SCOPED_TRACE(size);
        put("huge.htm", "");
        // The file was just emptied by put and is now stretched without writing data, so even the
        // size past 4 GiB takes no room.
        ASSERT_EQ(truncate(path("huge.htm").c_str(), static_cast<off_t>(size)), 0);
        prompts.asked.clear();
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path("huge.htm"));
        const int readsBefore = sizesOnly.reads;
        // The limit in the message, 2146435072, is 2 GiB less 1 MiB. The actual size is written
        // out in full, so a count cut to 32 bits would show in the text as well.
        const std::string reason =
            size == kLargestFile ? "read"
                                 : "the file is too large (" + std::to_string(size) +
                                       " bytes); Tagwright opens files of up to 2146435072 bytes.";
        EXPECT_EQ(outcomeOf(opening.open()), "stopped|Tagwright " + path("old.htm") +
                                                 "|the text|Cannot open \"" + path("huge.htm") +
                                                 "\": " + reason + " / Open");
        // Compares with the count taken before this size, since the counter runs on through the
        // loop.
        EXPECT_EQ(sizesOnly.reads - readsBefore, size == kLargestFile ? 1 : 0);
    }
}

TEST_F(FileStoreTest, ASaveKeepsTheFilePermissions)
{
    put("private.htm", "old", 0640);
    put("shared.htm", "old", 0664);
    for (const std::string name : {"private.htm", "shared.htm"}) {
        const mode_t before = modeOf(name);
        // Goes to the store directly and not through the commands, so the bytes arrive as given,
        // with no CR LF added.
        ASSERT_TRUE(files.write(path(name), "new").ok);
        EXPECT_EQ(bytesOf(name), "new");
        EXPECT_EQ(modeOf(name), before) << name;
    }
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(files.write(path("new.htm"), "new").ok);
    // A new file gets the usual mode for one made by a program: with a umask of 022 that is 0644.
    EXPECT_EQ(modeOf("new.htm"), 0666 & ~mask);
}

TEST_F(FileStoreTest, AnInterruptedSaveLeavesTheOldFileWhole)
{
    // Longer than the 4096 bytes the child may write, so a save that began by overwriting the old
    // file could not go unnoticed.
    const std::string old(10000, 'o');
    put("page.htm", old, 0666);
    document.setDocumentFile(path("page.htm"));
    area.setText(std::string(1 << 20, 'n'));
    // Writes past 4 KiB fail for real: with SIGXFSZ ignored as a failing write the program
    // sees, with it in place as a kill in the middle of the save.
    for (const bool killed : {false, true}) {
        // The failing write takes its turn first. A kill may leave a stray file behind, which
        // would upset the check that the folder holds page.htm alone.
        SCOPED_TRACE(killed ? "killed" : "failing write");
        const ChildResult child = inChild([&] {
            // The limit is set in the child and ends with it, so the parent can go on writing
            // files of any length.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            const bool saved = commands.save();
            return std::string(saved ? "saved" : "stopped") + "|" + prompts.asked.at(0).text;
        });
        EXPECT_EQ(bytesOf("page.htm"), old);
        if (killed) {
            EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(child.status));
            EXPECT_EQ(child.output,
                      "stopped|Cannot save \"" + path("page.htm") + "\": File too large");
            // The failed save cleaned up after itself.
            EXPECT_EQ(listing(), QStringList({"page.htm"}));
        }
    }
}

// An access list of user::rw- user:nobody:rw- group::r-- mask::rw- other::r--, in the form the
// kernel keeps it as the attribute system.posix_acl_access.
std::string accessList()
{
    // One entry takes 8 bytes: the tag in 2, the permissions in 2 and the user or group ID in 4.
    const auto entry = [](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &tag, 2);
        std::memcpy(bytes.data() + 2, &permissions, 2);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    };
    const std::uint32_t version = 2;
    std::string list(4, '\0');
    std::memcpy(list.data(), &version, 4);
    // A version number of 4 bytes and five entries make 44 bytes. ~0u stands in entries that name
    // no particular user. The mask of 6 agrees with the group bits of the mode 0664 used with this
    // list, because with an access list those bits show the mask.
    return list + entry(0x01, 6, ~0u) + entry(0x02, 6, kNobody) + entry(0x04, 4, ~0u) +
           entry(0x10, 6, ~0u) + entry(0x20, 4, ~0u);
}

std::optional<std::string> attribute(const std::string &file, const char *name)
{
    char value[256];
    // A missing attribute gives nullopt, and so does one longer than the buffer. The tests compare
    // before with after, so an attribute lost in a save shows as a difference.
    const ssize_t size = getxattr(file.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

TEST_F(FileStoreTest, ASaveKeepsWhatTheFileIs)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other owners and set-user bits need root to set up";
    // 251 letters and the 4 of ".htm" reach the usual limit for a name. A temporary name formed by
    // adding to this one would be refused as too long.
    const std::string longName = std::string(251, 'l') + ".htm"; // 255 bytes, the most
    ASSERT_EQ(mkdir(path("locked").c_str(), 0777), 0);
    // Each row prepares one property that a save could lose if it simply put a new file in the old
    // one's place.
    struct Row {
        const char *what;
        std::string name;
        mode_t mode;
        uid_t owner;
        Privileges saver; // Dropped: saved by nobody
        std::function<void(const std::string &)> setUp = {};
    };
    const Row rows[] = {
        {"another owner's private file", "private.htm", 0640, kNobody, Privileges::Kept},
        {"set-group-ID", "setgid.htm", 02664, 0, Privileges::Kept},
        {"set-user-ID and set-group-ID", "setuid.htm", 06755, 0, Privileges::Kept},
        {"an access list", "acl.htm", 0664, 0, Privileges::Kept,
         [](const std::string &file) {
             const std::string list = accessList();
             ASSERT_EQ(
                 setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0), 0);
         }},
        {"an extended attribute", "xattr.htm", 0644, 0, Privileges::Kept,
         [](const std::string &file) {
             ASSERT_EQ(setxattr(file.c_str(), "user.origin", "kept", 4, 0), 0);
         }},
        {"a hard link", "linked.htm", 0644, 0, Privileges::Kept,
         [this](const std::string &file) {
             // The second name shares the file's inode. Renaming a new file over linked.htm would
             // part the two names and leave the old text under the other.
             ASSERT_EQ(link(file.c_str(), path("other-name.htm").c_str()), 0);
         }},
        {"a name of 255 bytes", longName, 0644, 0, Privileges::Kept},
        {"root's shared file saved by nobody", "shared.htm", 0666, 0, Privileges::Dropped},
        {"a writable file in a folder nobody may add to", "locked/page.htm", 0666, 0,
         Privileges::Dropped},
    };
    // The umask may have trimmed the mode given to mkdir, so it is set again explicitly.
    chmod(path("locked").c_str(), 0777);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        put(row.name, "old bytes", 0644);
        const std::string file = path(row.name);
        ASSERT_EQ(chown(file.c_str(), row.owner, row.owner == 0 ? 0 : kNobody), 0);
        // The mode comes after the owner, because chown clears the set-user and set-group bits.
        // The row's own setup follows both, since a chmod would change the mask of an access list.
        ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
        if (row.setUp)
            row.setUp(file);
        // Locked only now, after put has created the page inside. With the folder closed to new
        // files, nobody's save has to write into the existing one.
        if (row.name.starts_with("locked/"))
            chmod(path("locked").c_str(), 0555);
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        const auto acl = attribute(file, "system.posix_acl_access");
        const auto user = attribute(file, "user.origin");
        // Taken after the setup, so the other name of the hard link is already in it.
        const QStringList listingBefore = listing();

        document.setDocumentFile(file);
        const ChildResult child = inChild([&] { return outcomeOf(commands.save()); }, row.saver);
        // Nothing follows the last bar: the save succeeded without a message, also where it could
        // not replace the file.
        EXPECT_EQ(child.output, "done|Tagwright " + file + "|the text|");
        EXPECT_EQ(bytesOf(row.name), "the text\r\n");
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        // The hard-linked file must still count 2 links; a file moved into its place would have 1.
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl);
        EXPECT_EQ(attribute(file, "user.origin"), user);
        EXPECT_EQ(listing(), listingBefore);
        if (row.name == "linked.htm") {
            EXPECT_EQ(bytesOf("other-name.htm"), "the text\r\n");
        }
        // Opened again after each row, so the folder is in the same state for the next one and for
        // the clean-up.
        chmod(path("locked").c_str(), 0777);
    }
}

TEST_F(FileStoreTest, ASaveThroughASymbolicLinkWritesItsTarget)
{
    ASSERT_EQ(mkdir(path("real").c_str(), 0777), 0);
    put("real/page.htm", "old bytes");
    // The target is relative and is resolved from the link's own folder, not from the directory
    // the test runs in.
    ASSERT_EQ(symlink("real/page.htm", path("link.htm").c_str()), 0);
    ASSERT_EQ(symlink("link.htm", path("link-to-link.htm").c_str()), 0);
    for (const std::string name : {"link.htm", "link-to-link.htm"}) {
        SCOPED_TRACE(name);
        document.setDocumentFile(path(name));
        area.setText("through " + name);
        ASSERT_TRUE(commands.save());
        struct stat info {};
        // lstat looks at the link itself. With stat the check would pass on the target even if the
        // link had been replaced by a regular file.
        ASSERT_EQ(lstat(path(name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        // The text contains the name of the link used, so a second save that did not arrive would
        // leave the first one's text.
        EXPECT_EQ(bytesOf("real/page.htm"), "through " + name + "\r\n");
    }
    // A temporary file would have been made beside the target, so that folder is searched for
    // leftovers.
    EXPECT_EQ(listing("real"), QStringList({"page.htm"}));
}

TEST_F(FileStoreTest, ReadOnlyFilesAreNeverWrittenNorMadeWritable)
{
    // None of these modes has a write bit for anyone. 0000 and 0400 go on to deny reading to
    // others, and 04555 adds the set-user bit, which has to survive as well.
    for (const mode_t mode : {mode_t{0444}, mode_t{0000}, mode_t{0400}, mode_t{04555}}) {
        SCOPED_TRACE(mode);
        put("read-only.htm", "old bytes", mode);
        document.setDocumentFile(path("read-only.htm"));
        prompts.asked.clear();
        // As root too, who could write it.
        EXPECT_EQ(outcomeOf(commands.save()),
                  "stopped|Tagwright " + path("read-only.htm") + "|the text|Cannot save \"" +
                      path("read-only.htm") +
                      "\": the file is read-only. Tagwright leaves it so and wrote nothing; save "
                      "under another name, or make the file writable first. / Save");
        EXPECT_EQ(modeOf("read-only.htm"), mode);
        // The mode has been checked by now. Making the file writable lets bytesOf read it after
        // mode 0000 and lets put write it again in the next round.
        chmod(path("read-only.htm").c_str(), 0644);
        EXPECT_EQ(bytesOf("read-only.htm"), "old bytes");
    }
}

// Makes a named pipe, a character device (as root), a socket and a folder, and links to the
// system's /dev/null and /dev/zero; gives back their names and what each is called.
std::vector<std::pair<std::string, std::string>> makeSpecialFiles(const std::string &folder)
{
    // Only what could really be made is listed, because device nodes need root and a socket needs
    // a path that is short enough.
    std::vector<std::pair<std::string, std::string>> made;
    if (mkfifo((folder + "/pipe.htm").c_str(), 0666) == 0)
        made.emplace_back("pipe.htm", "it is a named pipe, not a regular file");
    // On Linux the device numbers 1 and 3 are those of /dev/null, so this is a second node for the
    // same device under a page's name.
    if (geteuid() == 0 && mknod((folder + "/null.htm").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        made.emplace_back("null.htm", "it is a character device, not a regular file");
    // A link has no kind of its own to be refused for, so the message has to describe what it
    // leads to.
    if (symlink("/dev/null", (folder + "/dev-null.htm").c_str()) == 0)
        made.emplace_back("dev-null.htm", "it is a character device, not a regular file");
    if (symlink("/dev/zero", (folder + "/dev-zero.htm").c_str()) == 0)
        made.emplace_back("dev-zero.htm", "it is a character device, not a regular file");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = folder + "/socket.htm";
    // The address has a small fixed buffer for the path. If the temporary folder's path is too
    // long, the socket is left out.
    if (socketName.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, socketName.c_str(), socketName.size() + 1);
        if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            made.emplace_back("socket.htm", "it is a socket, not a regular file");
    }
    // The socket's file stays after the close, and that file is all the test needs.
    close(listener);
    return made;
}

TEST_F(FileStoreTest, FilesThatAreNotRegularAreRefusedUntouched)
{
    const auto special = makeSpecialFiles(root());
    // The pipe, the two links and the socket make 4 for an ordinary user; root adds the device
    // node.
    ASSERT_GE(special.size(), 4u);
    const std::string leaves = "; Tagwright reads and writes only regular files, and leaves it "
                               "as it is.";
    for (const auto &[name, reason] : special) {
        SCOPED_TRACE(name);
        struct stat before {};
        ASSERT_EQ(lstat(path(name).c_str(), &before), 0);
        // In a child with an alarm, so that a blocking open fails the test instead of
        // hanging it.
        const ChildResult child = inChild(
            [&, name = name] {
                // Opening a pipe with nobody at its other end can block forever, and /dev/zero can
                // be read without end. The alarm ends the child after 10 seconds in either case.
                alarm(10);
                std::string outcome;
                prompts.answers.push_back(Answer::No); // the document is titled
                chooser.chooseFile(path(name));
                outcome += outcomeOf(commands.open()) + "\n";
                // Cleared between the commands, or the next outcome would repeat the message of
                // the last one.
                prompts.asked.clear();
                chooser.chooseFile(path(name));
                outcome += outcomeOf(commands.saveAs()) + "\n";
                prompts.asked.clear();
                // The third attempt is a plain Save of a document that already bears the special
                // file's name, so the chooser plays no part in it.
                document.setDocumentFile(path(name));
                outcome += outcomeOf(commands.save());
                return outcome;
            },
            Privileges::Kept);
        ASSERT_TRUE(WIFEXITED(child.status)) << "killed by its alarm: the open blocked";
        const std::string stays = "|the text|Cannot ";
        const std::string told = " \"" + path(name) + "\": " + reason + leaves;
        // The first two commands leave the old title, because neither opening nor saving went
        // through. The third shows the special file, as the title was set by hand.
        EXPECT_EQ(child.output, "stopped|Tagwright " + path("old.htm") + stays + "open" + told +
                                    " / Open\n" + "stopped|Tagwright " + path("old.htm") + stays +
                                    "save" + told + " / Save\n" + "stopped|Tagwright " +
                                    path(name) + stays + "save" + told + " / Save");
        struct stat after {};
        ASSERT_EQ(lstat(path(name).c_str(), &after), 0);
        // The same inode and mode mean that the entry was neither replaced nor changed. For the
        // links it is the link itself that is compared.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(FileStoreTest, AReadOnlyMountIsToldAsSuch)
{
    ASSERT_EQ(mkdir(path("disk").c_str(), 0777), 0);
    const ChildResult child = inChild(
        [&]() -> std::string {
            if (const std::optional<std::string> reason = mountSmallDisk(path("disk"), 1 << 20))
                return "skip|" + *reason;
            // Written before the disk is made read-only, so that there is an old file to save
            // over.
            put("disk/page.htm", "old bytes");
            if (mount(nullptr, path("disk").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr))
                return "skip|cannot remount read-only: " + std::string(std::strerror(errno));
            std::string outcome;
            // One page exists and one does not. Both have to give the system's reason, and not the
            // message about a read-only file, since page.htm itself has write bits.
            for (const std::string name : {"disk/page.htm", "disk/new.htm"}) {
                document.setDocumentFile(path(name));
                prompts.asked.clear();
                outcome += outcomeOf(commands.save()) + "\n";
            }
            return outcome + (bytesOf("disk/page.htm") == "old bytes" ? "whole" : "hurt");
        },
        Privileges::Kept);
    if (child.output.starts_with("skip|"))
        GTEST_SKIP() << child.output.substr(5);
    const auto told = [&](const std::string &name) {
        return "stopped|Tagwright " + path(name) + "|the text|Cannot save \"" + path(name) +
               "\": Read-only file system / Save\n";
    };
    EXPECT_EQ(child.output, told("disk/page.htm") + told("disk/new.htm") + "whole");
}

TEST_F(FileStoreTest, AnotherProgramsChangeIsAskedAboutBeforeSave)
{
    enum class Change { None, Rewritten, SameSizeLater, Replaced, Deleted };
    struct Row {
        const char *what;
        Change change;
        std::optional<Answer> answer; // nullopt: nothing is asked
    };
    // The unchanged row is the control: without it, a program that asked on each save would pass
    // all the others.
    const Row rows[] = {
        {"unchanged", Change::None, std::nullopt},
        {"rewritten, overwrite", Change::Rewritten, Answer::Yes},
        {"rewritten, keep", Change::Rewritten, Answer::No},
        {"rewritten, Escape", Change::Rewritten, Answer::Cancel},
        {"same size, later time", Change::SameSizeLater, Answer::No},
        {"replaced by rename", Change::Replaced, Answer::No},
        {"replaced, overwrite", Change::Replaced, Answer::Yes},
        {"deleted, keep away", Change::Deleted, Answer::No},
        {"deleted, save again", Change::Deleted, Answer::Yes},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        put("page.htm", "read bytes\r\n");
        prompts.asked.clear();
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path("page.htm"));
        // Opening is what makes the file known to the program; the change that follows is measured
        // against this moment.
        ASSERT_TRUE(commands.open());
        area.setText("the text");
        // What the other program left, and so what must still be there after a refused save. It
        // stays nullopt for the deleted file.
        std::optional<std::string> theirs;
        switch (row.change) {
        case Change::None:
            break;
        case Change::Rewritten:
            put("page.htm", "their new bytes");
            theirs = "their new bytes";
            break;
        case Change::SameSizeLater: {
            put("page.htm", "their bytes");
            // Leaves the access time alone and moves the modification time 5 seconds ahead, so it
            // differs from the one seen at the open even if all this happens within one tick of
            // the file clock.
            const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 5, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path("page.htm").c_str(), later, 0), 0);
            theirs = "their bytes";
            break;
        }
        case Change::Replaced:
            put("their.htm", "read bytes");
            // rename puts another file under the old name, so the page now has a different inode.
            ASSERT_EQ(rename(path("their.htm").c_str(), path("page.htm").c_str()), 0);
            theirs = "read bytes";
            break;
        case Change::Deleted:
            ASSERT_EQ(unlink(path("page.htm").c_str()), 0);
            break;
        }
        prompts.asked.clear();
        if (row.answer)
            prompts.answers.push_back(*row.answer);
        const bool writes = !row.answer || *row.answer == Answer::Yes;
        EXPECT_EQ(commands.save(), writes);
        // An assertion and not an expectation, because the question is read from asked[0] below.
        ASSERT_EQ(prompts.asked.size(), row.answer ? 1u : 0u);
        if (row.answer) {
            const std::string question =
                row.change == Change::Deleted
                    ? "\"" + path("page.htm") +
                          "\" has been deleted or moved by another program since Tagwright last "
                          "read or saved it. Save it there again?"
                    : "\"" + path("page.htm") +
                          "\" has been changed by another program since Tagwright last read or "
                          "saved it. Save anyway, replacing the other program's changes?";
            // Compares the whole record: the kind, the wording, the title and the buttons, so the
            // question has to offer Yes and No.
            EXPECT_EQ(prompts.asked[0],
                      (ScriptedPrompts::Asked{"ask", question, "Save", QuestionButtons::YesNo}));
        }
        // For a deleted file that is not to be saved again both sides are nullopt, which shows
        // that it was not recreated.
        EXPECT_EQ(bytesOf("page.htm"),
                  writes ? std::optional<std::string>("the text\r\n") : theirs);
        // What was written is what is known now: the next save asks nothing.
        if (writes) {
            // No answer is queued for this second save; the empty list of prompts shows that none
            // was needed.
            prompts.asked.clear();
            EXPECT_TRUE(commands.save());
            EXPECT_TRUE(prompts.asked.empty());
        }
    }
}

TEST_F(FileStoreTest, RunningOutOfMemoryIsToldAndKeepsTheText)
{
    if (!kCanLimitAddressSpace)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    // A file of 256 MiB, sparse, which a process limited to its present size and 64 MiB more
    // cannot read.
    put("big.htm", "");
    // 256 MiB is far below the size at which a file is refused outright, so the open gets as far
    // as reading and runs short there.
    ASSERT_EQ(truncate(path("big.htm").c_str(), 256 << 20), 0);
    const ChildResult child = inChild([&] {
        // Set in a child, since the limit holds for the whole process and would hamper the tests
        // that follow.
        limitAddressSpace(64 << 20);
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path("big.htm"));
        return outcomeOf(commands.open());
    });
    // The old title and text come back from the same process that ran out of memory, so it not
    // only survived but could still build and show its message.
    EXPECT_EQ(child.output, "stopped|Tagwright " + path("old.htm") +
                                "|the text|There is not enough memory to finish this. Nothing "
                                "was changed: the text, the title and the file are as they "
                                "were. / Open");
}

} // namespace

} // namespace tagwright
