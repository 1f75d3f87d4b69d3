#include "core/common_dialog.h"
#include "core/document_state.h"
#include "core/file_commands.h"
#include "platform/qt_file_store.h"
#include "tests/support/memory_editing_area.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

constexpr uid_t kNobody = 65534;

struct ChildResult {
    int status = 0;     // as waitpid reports it
    std::string output; // what the body returned
};

// Runs body in a child process and gives back what it returned. As root, the child runs
// as an unprivileged user, since root may write where the user could not, unless it is to
// keep its privileges.
enum class Privileges { Dropped, Kept };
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
        close(pipeEnds[0]);
        if (privileges == Privileges::Dropped && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(99);
        const std::string output = body();
        for (std::size_t done = 0; done < output.size();) {
            const ssize_t n = write(pipeEnds[1], output.data() + done, output.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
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
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace: ") + std::strerror(errno);
        // Root in the new namespace is the user outside it.
        const auto writeFile = [](const char *name, const std::string &text) {
            QFile file(QString::fromLatin1(name));
            return file.open(QIODevice::WriteOnly) &&
                   file.write(text.data(), static_cast<qint64>(text.size())) ==
                       static_cast<qint64>(text.size());
        };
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
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;)
        size += n;
    const bool full = errno == ENOSPC;
    const bool freed = ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(room))) == 0;
    close(fd);
    return full && freed;
}

class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest()
    {
        // Open to the unprivileged child too.
        chmod(root().c_str(), 0777);
        document.SetDocumentFile(path("old.htm"));
        area.setText("the text");
    }
    ~FileStoreTest() override
    {
        // Folders made read-only by a test must open again for the clean-up.
        for (const QString &name : QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            chmod(path(name.toStdString()).c_str(), 0755);
    }

    std::string root() const { return folder.path().toStdString(); }
    std::string path(const std::string &name) const { return root() + "/" + name; }
    void put(const std::string &name, const std::string &bytes, mode_t mode = 0644)
    {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        chmod(path(name).c_str(), mode);
    }
    std::optional<std::string> bytesOf(const std::string &name) const
    {
        QFile file(QString::fromStdString(path(name)));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }
    QStringList listing(const std::string &name = ".") const
    {
        return QDir(QString::fromStdString(path(name)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    mode_t modeOf(const std::string &name) const
    {
        struct stat info {};
        stat(path(name).c_str(), &info);
        return info.st_mode & 07777;
    }
    // Runs a command that is to fail and sums up the document and what was told.
    std::string Outcome(bool done) const
    {
        std::string told;
        for (const ScriptedPrompts::Asked &asked : prompts.asked) {
            if (asked.kind == "tell")
                told += asked.text + " / " + asked.title;
        }
        return (done ? "done|" : "stopped|") + document.title() + "|" + area.text() + "|" + told;
    }

    QTemporaryDir folder;
    MemoryEditingArea area;
    DocumentState document{area};
    ScriptedPrompts prompts;
    ScriptedChooser chooser;
    CommonDialog commonDialog{chooser};
    QtFileStore files;
    RecordingPrinter printer;
    FileCommands commands{document, area, prompts, commonDialog, files, printer};
};

TEST_F(FileStoreTest, SaveAsAsksBeforeOverwritingFilesOfTwoBytesOrMore)
{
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
        const std::string old(std::min<std::uint64_t>(row.size, 2), 'o');
        put("target.htm", old);
        ASSERT_EQ(truncate(path("target.htm").c_str(), static_cast<off_t>(row.size)), 0);
        prompts.asked.clear();
        if (row.answer)
            prompts.answers.push_back(*row.answer);
        chooser.chooseFile(path("target.htm"));

        const bool written = !row.answer || *row.answer == Answer::Yes;
        EXPECT_EQ(commands.saveAs(), written);
        EXPECT_EQ(prompts.asked.size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(prompts.asked[0].text, "Overwrite File?");
        }
        if (written) {
            EXPECT_EQ(bytesOf("target.htm"), "the text\r\n");
            EXPECT_EQ(document.DocumentPath(), path("target.htm"));
        } else {
            EXPECT_EQ(QFileInfo(QString::fromStdString(path("target.htm"))).size(),
                      static_cast<qint64>(row.size));
        }
        document.SetDocumentFile(path("old.htm"));
    }
}

TEST_F(FileStoreTest, AwkwardFilesComeBackByteForByte)
{
    std::string allBytes;
    for (int c = 0; c < 256; ++c)
        allBytes.push_back(static_cast<char>(c));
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
    };
    int number = 0;
    for (const std::string &file : awkward) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const std::string name = "awkward" + std::to_string(number++) + ".htm";
        put(name, file);
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path(name));
        ASSERT_TRUE(commands.open());
        ASSERT_TRUE(commands.save());
        EXPECT_EQ(bytesOf(name), file);
        chooser.chooseFile(path("copy-" + name));
        ASSERT_TRUE(commands.saveAs());
        EXPECT_EQ(bytesOf("copy-" + name), file);
    }
    EXPECT_TRUE(prompts.answers.empty());
}

TEST_F(FileStoreTest, SaveFailuresAreToldAndChangeNothing)
{
    put("read-only.htm", "old bytes", 0444);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(path("locked").c_str(), 0777), 0);
    put("locked/page.htm", "old bytes", 0666);
    chmod(path("locked").c_str(), 0555);

    struct Row {
        std::string name;
        std::string reason; // part of what the system says
        bool exists;        // and so is worth the overwrite question
    };
    const Row rows[] = {
        {"missing/page.htm", "No such file or directory", false},
        {"folder", "Is a directory", false},
        {"read-only.htm", "not writable", true},
        {"locked/page.htm", "Permission denied", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList before = listing();
        const QStringList lockedBefore = listing("locked");
        const ChildResult child = inChild([&] {
            chooser.chooseFile(path(row.name));
            if (row.exists)
                prompts.answers.push_back(Answer::Yes);
            return Outcome(commands.saveAs());
        });
        ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
        const std::string prefix = "stopped|Tagwright " + path("old.htm") +
                                   "|the text|Cannot save \"" + path(row.name) + "\": ";
        EXPECT_TRUE(child.output.starts_with(prefix)) << child.output;
        EXPECT_NE(child.output.find(row.reason), std::string::npos) << child.output;
        EXPECT_TRUE(child.output.ends_with(" / Save")) << child.output;
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(listing("locked"), lockedBefore);
    }
    EXPECT_EQ(bytesOf("read-only.htm"), "old bytes");
    EXPECT_EQ(bytesOf("locked/page.htm"), "old bytes");
}

TEST_F(FileStoreTest, OpenFailuresAreToldAndChangeNothing)
{
    put("unreadable.htm", "secret", 0000);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    for (const std::string name : {"missing.htm", "folder", "unreadable.htm"}) {
        SCOPED_TRACE(name);
        const ChildResult child = inChild([&] {
            prompts.answers.push_back(Answer::No);
            chooser.chooseFile(path(name));
            return Outcome(commands.open());
        });
        const std::string prefix = "stopped|Tagwright " + path("old.htm") +
                                   "|the text|Cannot open \"" + path(name) + "\": ";
        EXPECT_TRUE(child.output.starts_with(prefix)) << child.output;
        EXPECT_GT(child.output.size(), prefix.size() + std::string(" / Open").size());
        EXPECT_TRUE(child.output.ends_with(" / Open")) << child.output;
    }
}

TEST_F(FileStoreTest, AFolderThatGoesAwayBeforeTheSaveIsToldAndChangesNothing)
{
    ASSERT_EQ(mkdir(path("gone").c_str(), 0777), 0);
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
    EXPECT_EQ(Outcome(commands.save()), "stopped|Tagwright " + path("gone/page.htm") +
                                            "|the text|Cannot save \"" + path("gone/page.htm") +
                                            "\": No such file or directory / Save");

    // Chosen in Save As while it was there, and removed as the chooser closed.
    ASSERT_EQ(mkdir(path("gone").c_str(), 0777), 0);
    document.SetDocumentFile(path("old.htm"));
    chooser.choices.push_back([&](ChooserValues &values) {
        values.FileName = path("gone/new.htm");
        removeFolder();
    });
    prompts.asked.clear();
    EXPECT_EQ(Outcome(commands.saveAs()), "stopped|Tagwright " + path("old.htm") +
                                              "|the text|Cannot save \"" + path("gone/new.htm") +
                                              "\": No such file or directory / Save");
    EXPECT_EQ(listing(), QStringList({}));
}

TEST_F(FileStoreTest, AFullDiskFailsTheSaveAndLeavesTheOldFileWhole)
{
    const std::string old(100 * 1024, 'o');
    area.setText(std::string(1 << 20, 'n'));
    ASSERT_EQ(mkdir(path("disk").c_str(), 0777), 0);
    document.SetDocumentFile(path("disk/page.htm"));
    // A disk of its own, only in the child, so that the full disk is real yet harms no one.
    const ChildResult child = inChild(
        [&]() -> std::string {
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
                outcomes += Outcome(saved) + "|" +
                            (bytesOf("disk/page.htm") == old ? "old file whole" : "old file hurt") +
                            "|" + listing("disk").join(QLatin1Char(' ')).toStdString() + "\n";
            }
            return outcomes;
        },
        Privileges::Kept);
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    if (child.output.starts_with("skip|"))
        GTEST_SKIP() << "no full disk can be made here (" << child.output.substr(5)
                     << "); the write cut short by a file size limit stands in for it";
    const std::string outcome =
        "stopped|Tagwright " + path("disk/page.htm") + "|" + area.text() + "|Cannot save \"" +
        path("disk/page.htm") +
        "\": No space left on device / Save|old file whole|filler page.htm\n";
    EXPECT_EQ(child.output, outcome + outcome);
}

TEST_F(FileStoreTest, AProcessKilledAtAnyMomentOfASaveLeavesTheOldBytesOrTheNew)
{
    // Tells the test, through a pipe, the moment the file store is asked to write.
    struct SignallingStore final : FileStore {
        QtFileStore real;
        int signal = -1;
        ReadResult read(const std::string &path) override { return real.read(path); }
        std::optional<std::uint64_t> size(const std::string &path) override
        {
            return real.size(path);
        }
        IoResult write(const std::string &path, std::string_view bytes) override
        {
            const char go = 'g';
            if (::write(signal, &go, 1) != 1)
                _exit(3);
            return real.write(path, bytes);
        }
    } store;
    FileCommands saving{document, area, prompts, commonDialog, store, printer};

    // Two versions of the page, which can be told apart from every mix of them.
    const std::string texts[] = {std::string(3 << 20, 'a') + "end of a",
                                 std::string(5 << 20, 'b') + "end of b"};
    const auto bytesFor = [&](int version) { return texts[version] + "\r\n"; };
    put("page.htm", bytesFor(0));
    document.SetDocumentFile(path("page.htm"));
    int held = 0; // the version the file holds

    // Saves the other version in a child, killed `killAfter` after its write began unless
    // that is nullopt; gives back how the child ended and how long it ran from the write on.
    using Microseconds = std::chrono::microseconds;
    const auto saveInChild = [&](std::optional<Microseconds> killAfter) {
        area.setText(texts[1 - held]);
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            store.signal = ends[1];
            _exit(saving.save() ? 0 : 1);
        }
        close(ends[1]);
        char go = 0;
        EXPECT_EQ(read(ends[0], &go, 1), 1);
        const auto writing = std::chrono::steady_clock::now();
        close(ends[0]);
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            kill(child, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        const auto ran =
            std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - writing);
        const std::optional<std::string> bytes = bytesOf("page.htm");
        const bool whole = bytes == bytesFor(held) || bytes == bytesFor(1 - held);
        EXPECT_TRUE(whole) << (bytes ? bytes->size() : 0) << " bytes of a mix";
        const bool isNew = bytes == bytesFor(1 - held);
        if (isNew)
            held = 1 - held;
        return std::tuple{status, isNew, ran};
    };

    // How long a write takes here at the quickest, so that the kills fall all through it
    // and now and then after it.
    Microseconds writeTime = Microseconds::max();
    for (int round = 0; round < 3; ++round) {
        const auto [status, isNew, ran] = saveInChild(std::nullopt);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && isNew);
        writeTime = std::min(writeTime, ran);
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<long long> delay(0, writeTime.count() * 11 / 10);
    int killedOld = 0, killedNew = 0, finished = 0, litter = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        const auto [status, isNew, ran] = saveInChild(Microseconds(delay(random)));
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(isNew);
            ++finished;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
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
    std::printf("%d kills: %d left the old bytes, %d the new, %d a stray file; %d saves "
                "finished first (a write takes %lld us)\n",
                killedOld + killedNew, killedOld, killedNew, litter, finished,
                static_cast<long long>(writeTime.count()));
    // Kills that all came too late would show nothing.
    EXPECT_GT(killedOld, 0);
}

TEST_F(FileStoreTest, AFileTooLargeForTheEditorIsRefusedUnread)
{
    // The real sizes of sparse files, which cost no disk; a read would be a fault, and is
    // refused here so that a fault shows at once instead of after gigabytes.
    struct SizesOnly final : FileStore {
        QtFileStore real;
        int reads = 0;
        ReadResult read(const std::string &) override
        {
            ++reads;
            return {false, {}, "read"};
        }
        std::optional<std::uint64_t> size(const std::string &path) override
        {
            return real.size(path);
        }
        IoResult write(const std::string &, std::string_view) override { return {}; }
    } sizesOnly;
    FileCommands opening{document, area, prompts, commonDialog, sizesOnly, printer};

    // The limit itself, which is read; just past it; 2 GiB, where a signed 32-bit count
    // turns negative; one byte past 4 GiB, which a 32-bit count would take for 1 byte.
    for (const std::uint64_t size :
         {kLargestFile, kLargestFile + 1, std::uint64_t{1} << 31, (std::uint64_t{1} << 32) + 1}) {
        SCOPED_TRACE(size);
        put("huge.htm", "");
        ASSERT_EQ(truncate(path("huge.htm").c_str(), static_cast<off_t>(size)), 0);
        prompts.asked.clear();
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path("huge.htm"));
        const int readsBefore = sizesOnly.reads;
        const std::string reason =
            size == kLargestFile ? "read"
                                 : "the file is too large (" + std::to_string(size) +
                                       " bytes); Tagwright opens files of up to 2146435072 bytes.";
        EXPECT_EQ(Outcome(opening.open()), "stopped|Tagwright " + path("old.htm") +
                                               "|the text|Cannot open \"" + path("huge.htm") +
                                               "\": " + reason + " / Open");
        EXPECT_EQ(sizesOnly.reads - readsBefore, size == kLargestFile ? 1 : 0);
    }
}

TEST_F(FileStoreTest, ASaveKeepsTheFilePermissions)
{
    put("private.htm", "old", 0640);
    put("shared.htm", "old", 0664);
    for (const std::string name : {"private.htm", "shared.htm"}) {
        const mode_t before = modeOf(name);
        ASSERT_TRUE(files.write(path(name), "new").ok);
        EXPECT_EQ(bytesOf(name), "new");
        EXPECT_EQ(modeOf(name), before) << name;
    }
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(files.write(path("new.htm"), "new").ok);
    EXPECT_EQ(modeOf("new.htm"), 0666 & ~mask);
}

TEST_F(FileStoreTest, AnInterruptedSaveLeavesTheOldFileWhole)
{
    const std::string old(10000, 'o');
    put("page.htm", old, 0666);
    document.SetDocumentFile(path("page.htm"));
    area.setText(std::string(1 << 20, 'n'));
    // Writes past 4 KiB fail for real: with SIGXFSZ ignored as a failing write the program
    // sees, with it in place as a kill in the middle of the save.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "failing write");
        const ChildResult child = inChild([&] {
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

} // namespace

} // namespace tagwright
