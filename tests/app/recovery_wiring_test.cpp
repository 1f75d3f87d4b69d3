// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file through the real program: a run killed with a change it holds, and the
// next start, which offers the change back.

#include "app/program.h"
#include "core/text_document.h"
#include "platform/recovery_session.h"
#include "platform/text_loader.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tagwright {

namespace {

using namespace std::string_literals;

// The program over scripted services, with this run's recovery files in `folder`.
struct RecoveringProgram {
    explicit RecoveringProgram(const std::string &folder)
        : recovery(folder)
    {}
    RecoverySession recovery;
    ScriptedProgram scripted{recovery};
    Program &program = scripted.program;
    MainWindow &window = scripted.main;
    MemoryFileStore &files = scripted.files;
    ScriptedPrompts &prompts = scripted.prompts;
    ScriptedChooser &chooser = scripted.chooser;
};

// Starts the program as main() does, closing the start-up notice as soon as it shows.
void startClosingTheNotice(Program &program)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *notice = QApplication::activeModalWidget();
            notice && notice->objectName() == QLatin1String("frmAd"))
            notice->close();
    });
    closer.start(20);
    program.start();
}

constexpr auto kPage = "/site/page.htm";
const std::string kFile = "<HTML>\r\n</HTML>\r\n";
const std::string kTyped = "<HTML>\r\ntyped, never saved</HTML>";

// Runs `work` in a child program over the recovery files in folder, then ends the child with
// SIGTERM, as a session's end would, unsaved; work returns false when something went wrong.
void runEndedBySigterm(const std::string &folder,
                       const std::function<bool(RecoveringProgram &)> &work)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        RecoveringProgram run(folder);
        const char go = 'g';
        if (!work(run) || write(ready[1], &go, 1) != 1)
            _exit(3);
        QApplication::exec();
        _exit(4); // the signal ends the run before this
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1) << "the child's work failed";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

// Opens kPage and types into it, which makes the text kTyped.
bool openAndType(RecoveringProgram &run)
{
    run.files.files[kPage] = kFile;
    run.window.load({});
    run.window.show();
    run.chooser.chooseFile(kPage);
    run.window.action(Command::Open)->trigger();
    run.window.editor().select(8, 8);
    QTest::keyClicks(&run.window.editor(), "typed, never saved");
    return run.window.area().text() == kTyped;
}

// A run that opens kPage, types into it and is then ended by SIGTERM, unsaved: it leaves its
// recovery file in `folder`.
void leaveTypedTextUnsaved(const std::string &folder)
{
    runEndedBySigterm(folder, openAndType);
}

TEST(RecoveryWiring, ARunKilledWithAChangeIsOfferedItAtTheNextStart)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    leaveTypedTextUnsaved(folder);

    // The next start, after its notice, offers the text back; Yes restores it.
    RecoveringProgram next(folder);
    next.files.files[kPage] = kFile; // as the run left it
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_NE(next.prompts.asked[0].text.find(kPage), std::string::npos);
    EXPECT_EQ(next.window.area().text(), kTyped);
    EXPECT_EQ(next.window.document().documentPath(), kPage);
    EXPECT_TRUE(next.window.area().isModified());
    // Saved, it is the file with the change, its final break and all, and nothing is offered
    // to a start after that.
    next.window.action(Command::Save)->trigger();
    EXPECT_EQ(next.files.files[kPage], kTyped + "\r\n");
    RecoveringProgram after(folder);
    startClosingTheNotice(after.program);
    EXPECT_TRUE(after.prompts.asked.empty());
}

TEST(RecoveryWiring, EveryTabKeepsARecoveryFileOfItsOwnAndEachComesBackInItsOwnTab)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    runEndedBySigterm(folder, [](RecoveringProgram &run) {
        if (!openAndType(run))
            return false;
        run.window.action(Command::NewTab)->trigger();
        QTest::keyClicks(&run.window.editor(), "second ");
        // A tab closed without saving takes its recovery file along.
        run.window.action(Command::NewTab)->trigger();
        QTest::keyClicks(&run.window.editor(), "thrown away ");
        run.prompts.answers = {Answer::No};
        run.window.action(Command::CloseTab)->trigger();
        return run.window.documentCount() == 2 && run.prompts.answers.empty();
    });

    RecoveringProgram next(folder);
    next.files.files[kPage] = kFile;
    next.prompts.answers = {Answer::Yes, Answer::Yes};
    startClosingTheNotice(next.program);
    EXPECT_EQ(next.prompts.asked.size(), 2u);
    ASSERT_EQ(next.window.documentCount(), 2u);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < next.window.documentCount(); ++i) {
        next.window.showDocument(i);
        texts.insert(next.window.area().text());
        EXPECT_TRUE(next.window.area().isModified());
    }
    EXPECT_EQ(texts, (std::set<std::string>{kTyped, "second " + std::string(kDefaultTemplate)}));
}

// A session's end (SIGTERM) ends the program past Exit; the files open are kept for Reopen
// Last Session all the same, as Exit keeps them.
TEST(RecoveryWiring, ARunEndedBySigtermKeepsItsSession)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    const std::string told = temporary.filePath("session").toStdString();
    runEndedBySigterm(folder, [&told](RecoveringProgram &run) {
        run.scripted.recentFiles.sessionStored = [&told](const Session &session) {
            std::ofstream out(told);
            out << "shown " << session.shown << "\n";
            for (const SessionDocument &document : session.documents)
                out << document.path << " " << document.caret << "\n";
        };
        if (!openAndType(run))
            return false;
        run.files.files["/site/other.htm"] = "other\r\n";
        run.program.openGivenFile("/site/other.htm");
        run.window.editor().select(3, 3);
        run.window.showDocument(0);
        return run.window.documentCount() == 2;
    });
    std::ifstream in(told);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "shown 0\n/site/page.htm 26\n/site/other.htm 3\n");
}

// A run that chose another encoding, by reading its file again or by converting its changed
// text, and was then killed: the restore brings every edit back in that encoding, and Save
// writes what that run's Save would have.
TEST(RecoveryWiring, ARestoreAfterAChosenEncodingKeepsTheEncoding)
{
    struct Row {
        const char *what;
        std::string file;
        // What is put in at the start, then the encoding chosen.
        std::vector<std::pair<std::string, std::optional<Command>>> steps;
        TextEncoding encoding;
        std::string saved;
    };
    const Row rows[] = {
        {"converted to Windows-1252",
         "caf\xC3\xA9\r\n",
         {{"X", Command::EncodingWindows1252}, {"\xE2\x82\xAC", std::nullopt}},
         TextEncoding::Windows1252,
         "\x80Xcaf\xE9\r\n"},
        {"converted to UTF-16 BE",
         "caf\xE9\n",
         {{"X", Command::EncodingUtf16Be}},
         TextEncoding::Utf16Be,
         "\xFE\xFF\0X\0c\0a\0f\0\xE9\0\n"s},
        {"read again as Windows-1252, then changed",
         "caf\xE9 \x80\r\n",
         {{"", Command::EncodingWindows1252}, {"\xE2\x80\x9C", std::nullopt}},
         TextEncoding::Windows1252,
         "\x93"
         "caf\xE9 \x80\r\n"},
        {"read again as UTF-8 with BOM, then changed",
         "caf\xC3\xA9\r\n",
         {{"", Command::EncodingUtf8WithMark}, {"X", std::nullopt}},
         TextEncoding::Utf8WithMark,
         "\xEF\xBB\xBFXcaf\xC3\xA9\r\n"},
        {"converted to UTF-8 with BOM",
         "caf\xC3\xA9",
         {{"X", Command::EncodingUtf8WithMark}},
         TextEncoding::Utf8WithMark,
         "\xEF\xBB\xBFXcaf\xC3\xA9"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir temporary;
        const std::string folder = temporary.path().toStdString() + "/tagwright";
        runEndedBySigterm(folder, [&](RecoveringProgram &run) {
            run.files.files[kPage] = row.file;
            run.window.load({});
            run.window.show();
            run.chooser.chooseFile(kPage);
            run.window.action(Command::Open)->trigger();
            for (const auto &[typed, chosen] : row.steps) {
                run.window.area().select(0, 0);
                if (!typed.empty())
                    run.window.area().setSelectedText(typed);
                if (chosen)
                    run.window.action(*chosen)->trigger();
            }
            return run.window.text().fileEncoding() == row.encoding && run.prompts.asked.empty();
        });
        RecoveringProgram next(folder);
        next.files.files[kPage] = row.file;
        next.prompts.answers = {Answer::Yes};
        startClosingTheNotice(next.program);
        ASSERT_EQ(next.prompts.asked.size(), 1u);
        EXPECT_EQ(next.window.text().fileEncoding(), row.encoding);
        EXPECT_TRUE(next.window.action(Command::EncodingUtf8)->isChecked() ==
                    (row.encoding == TextEncoding::Utf8));
        next.window.action(Command::Save)->trigger();
        EXPECT_EQ(next.files.files[kPage], row.saved);
    }
}

// The restored text knows what the file was when it was last the file's: another program's
// change made since is asked about before Save writes over it, as it would have been had the
// first run lived.
TEST(RecoveryWiring, SaveAfterARestoreAsksBeforeWritingOverAnotherProgramsChange)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    leaveTypedTextUnsaved(folder);
    RecoveringProgram next(folder);
    next.files.files[kPage] = kFile;
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.window.document().documentPath(), kPage);

    next.files.files[kPage] = "another program's text";
    next.prompts.answers = {Answer::No};
    next.window.action(Command::Save)->trigger();
    ASSERT_EQ(next.prompts.asked.size(), 2u);
    EXPECT_EQ(next.prompts.asked[1].text,
              "\"/site/page.htm\" has been changed by another program since Tagwright last read "
              "or saved it. Save anyway, replacing the other program's changes?");
    EXPECT_EQ(next.files.files[kPage], "another program's text");
    EXPECT_TRUE(next.files.written.empty());
    EXPECT_EQ(next.window.area().text(), kTyped);
}

// When the file changed before the next start, the offer says so, and Yes keeps both: the
// text comes back as an untitled, modified document and the file stays as it is.
TEST(RecoveryWiring, AFileChangedBeforeTheRestoreIsKeptBesideTheRestoredText)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    leaveTypedTextUnsaved(folder);
    RecoveringProgram next(folder);
    next.files.files[kPage] = "another program's text";
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_NE(next.prompts.asked[0].text.find("/site/page.htm\nlast changed "), std::string::npos);
    EXPECT_NE(next.prompts.asked[0].text.find("Another program has changed the file since.\n\n"
                                              "Yes: keep both"),
              std::string::npos)
        << next.prompts.asked[0].text;
    EXPECT_EQ(next.window.area().text(), kTyped);
    EXPECT_FALSE(next.window.document().isTitled());
    EXPECT_TRUE(next.window.area().isModified());
    EXPECT_EQ(next.files.files[kPage], "another program's text");
    EXPECT_TRUE(next.files.written.empty());
    // Save is Save As for the untitled text: nothing goes over the file without a chooser.
    next.chooser.cancel();
    next.window.action(Command::Save)->trigger();
    ASSERT_EQ(next.chooser.shown.size(), 1u);
    EXPECT_EQ(next.chooser.shown[0].action, ChooserAction::Save);
    EXPECT_EQ(next.files.files[kPage], "another program's text");
    EXPECT_TRUE(next.files.written.empty());
}

// What else is in the folder under a journal's name holds nothing up: a named pipe, which a
// plain open would wait on for ever, and a file that is no journal. The start ends, and
// says what it passed over. In a child with an alarm, so that a start that waits fails.
TEST(RecoveryWiring, AStartPassesOverWhatIsNotAJournalAndSaysSo)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string pipePath = folder + "/1-00000000deadbeef.1.journal";
    const std::string textPath = folder + "/1-00000000deadbeef.2.journal";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    {
        QFile text(QString::fromStdString(textPath));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("<HTML>not a journal</HTML>");
    }
    const pid_t child = fork();
    if (child == 0) {
        alarm(30);
        RecoveringProgram next(folder);
        startClosingTheNotice(next.program);
        const std::set<std::string> lines = {
            "Skipped the recovery file \"" + pipePath + "\": it is not a regular file.",
            "Skipped the recovery file \"" + textPath + "\": it is not a whole recovery file."};
        const std::vector<ScriptedPrompts::Asked> &asked = next.prompts.asked;
        std::set<std::string> told;
        if (asked.size() == 1 && asked[0].kind == "tell") {
            for (const QString &line : QString::fromStdString(asked[0].text).split(u'\n'))
                told.insert(line.toStdString());
        }
        _exit(told == lines ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A one-byte file given a character it cannot hold is stored as UTF-8 from then on: the
// recovery file must follow that change and every edit after it.
TEST(RecoveryWiring, ALatin1TextStoredAnewAsUtf8IsRecoveredWithEveryEdit)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    runEndedBySigterm(folder, [](RecoveringProgram &run) {
        run.files.files["/site/page.htm"] = "caf\xE9 cr\xE8me\r\n";
        run.window.load({});
        run.window.show();
        run.chooser.chooseFile("/site/page.htm");
        run.window.action(Command::Open)->trigger();
        TextView &view = run.window.editor();
        view.select(0, 0);
        QTest::keyClicks(&view, "A");
        run.window.area().setSelectedText("\xE2\x82\xAC");
        QTest::keyClicks(&view, "B");
        QTest::keyClick(&view, Qt::Key_End);
        QTest::keyClicks(&view, "Z");
        run.recovery.guard().flushAll();
        return run.window.area().text() == "A\xE2\x82\xAC"
                                           "Bcaf\xC3\xA9 cr\xC3\xA8meZ";
    });
    RecoveringProgram next(folder);
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_EQ(next.window.area().text(), "A\xE2\x82\xAC"
                                         "Bcaf\xC3\xA9 cr\xC3\xA8meZ");
    // Still the one-byte file's text, which cannot be saved with the euro sign in it.
    EXPECT_EQ(next.window.area().encoding(), TextEncoding::Latin1);
    EXPECT_EQ(next.window.area().contents(), std::nullopt);
}

// While a file loads, the editing area shows its first screen; the document it replaces, with
// its unsaved change, is still the one the recovery file keeps.
TEST(RecoveryWiring, AFlushWhileALoadsPreviewShowsKeepsTheDocumentsRecoveryFile)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    RecoveringProgram run(folder);
    run.window.load({});
    run.window.show();
    TextView &view = run.window.editor();
    QTest::keyClicks(&view, "unsaved");
    run.recovery.guard().flushAll();
    const QDir state(QString::fromStdString(folder));
    ASSERT_EQ(state.entryList({QStringLiteral("*.journal")}, QDir::Files).size(), 1);

    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    TextLoader loader(view);
    bool flushedDuringPreview = false;
    loader.start(
        [&](const ByteSink &put) {
            if (!put("<HTML>the file's first screen"))
                return false;
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
            return put("</HTML>");
        },
        64);
    QTRY_VERIFY(view.document().isReadOnly());
    run.recovery.guard().flushAll();
    flushedDuringPreview = state.entryList({QStringLiteral("*.journal")}, QDir::Files).size() == 1;
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    loader.cancel();
    EXPECT_TRUE(flushedDuringPreview);
    EXPECT_EQ(&view.document(), &run.window.text());
    EXPECT_EQ(run.window.area().text().substr(0, 7), "unsaved");
}

} // namespace

} // namespace tagwright
