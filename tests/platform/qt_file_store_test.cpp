#include "core/common_dialog.h"
#include "core/document_state.h"
#include "core/file_commands.h"
#include "core/memory_editing_area.h"
#include "platform/qt_file_store.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace {

using namespace std::string_literals;

constexpr uid_t kNobody = 65534;

struct ChildResult {
    int status = 0;     // as waitpid reports it
    std::string output; // what the body returned
};

// Runs body in a child process and gives back what it returned. As root, the child runs
// as an unprivileged user, since root may write where the user could not.
ChildResult InChild(const std::function<std::string()> &body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 &&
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
        EXPECT_EQ(commands.SaveAs(), written);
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
    const std::string files[] = {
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
    for (const std::string &file : files) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const std::string name = "awkward" + std::to_string(number++) + ".htm";
        put(name, file);
        prompts.answers.push_back(Answer::No); // the document is titled
        chooser.chooseFile(path(name));
        ASSERT_TRUE(commands.Open());
        ASSERT_TRUE(commands.Save());
        EXPECT_EQ(bytesOf(name), file);
        chooser.chooseFile(path("copy-" + name));
        ASSERT_TRUE(commands.SaveAs());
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
        const ChildResult child = InChild([&] {
            chooser.chooseFile(path(row.name));
            if (row.exists)
                prompts.answers.push_back(Answer::Yes);
            return Outcome(commands.SaveAs());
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
        const ChildResult child = InChild([&] {
            prompts.answers.push_back(Answer::No);
            chooser.chooseFile(path(name));
            return Outcome(commands.Open());
        });
        const std::string prefix = "stopped|Tagwright " + path("old.htm") +
                                   "|the text|Cannot open \"" + path(name) + "\": ";
        EXPECT_TRUE(child.output.starts_with(prefix)) << child.output;
        EXPECT_GT(child.output.size(), prefix.size() + std::string(" / Open").size());
        EXPECT_TRUE(child.output.ends_with(" / Open")) << child.output;
    }
}

TEST_F(FileStoreTest, AFileTooLargeForTheEditorIsRefusedUnread)
{
    // The real sizes of sparse files, which cost no disk; a read would be a fault, and is
    // refused here so that a fault shows at once instead of after gigabytes.
    struct SizesOnly final : FileStore {
        QtFileStore real;
        int reads = 0;
        ReadResult Read(const std::string &) override
        {
            ++reads;
            return {false, {}, "read"};
        }
        std::optional<std::uint64_t> Size(const std::string &path) override
        {
            return real.Size(path);
        }
        IoResult Write(const std::string &, std::string_view) override { return {}; }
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
        EXPECT_EQ(Outcome(opening.Open()), "stopped|Tagwright " + path("old.htm") +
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
        ASSERT_TRUE(files.Write(path(name), "new").ok);
        EXPECT_EQ(bytesOf(name), "new");
        EXPECT_EQ(modeOf(name), before) << name;
    }
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(files.Write(path("new.htm"), "new").ok);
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
        const ChildResult child = InChild([&] {
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            const bool saved = commands.Save();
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
