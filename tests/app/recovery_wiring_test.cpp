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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tagwright {

namespace {

// The program over scripted services, with this run's recovery files in `folder`.
struct RecoveringProgram {
    explicit RecoveringProgram(const std::string &folder)
        : recovery(folder)
    {}
    RecoverySession recovery;
    ScriptedProgram scripted{recovery};
    Program &program = scripted.program;
    FrmTest &window = scripted.main;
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

TEST(RecoveryWiring, ARunKilledWithAChangeIsOfferedItAtTheNextStart)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    const std::string file = "<HTML>\r\n</HTML>\r\n";
    // A run that opens a file, types into it and is then ended by SIGTERM, unsaved.
    runEndedBySigterm(folder, [&file](RecoveringProgram &run) {
        run.files.files["/site/page.htm"] = file;
        run.window.load({});
        run.window.show();
        run.chooser.chooseFile("/site/page.htm");
        run.window.action(Command::Open)->trigger();
        run.window.txtinput().select(8, 8);
        QTest::keyClicks(&run.window.txtinput(), "typed, never saved");
        return run.window.area().text() == "<HTML>\r\ntyped, never saved</HTML>";
    });

    // The next start, after its notice, offers the text back; Yes restores it.
    RecoveringProgram next(folder);
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_NE(next.prompts.asked[0].text.find("/site/page.htm"), std::string::npos);
    EXPECT_EQ(next.window.area().text(), "<HTML>\r\ntyped, never saved</HTML>");
    EXPECT_EQ(next.window.document().DocumentPath(), "/site/page.htm");
    EXPECT_TRUE(next.window.area().isModified());
    // Saved, it is the file with the change, its final break and all, and nothing is offered
    // to a start after that.
    next.window.action(Command::Save)->trigger();
    EXPECT_EQ(next.files.files["/site/page.htm"], "<HTML>\r\ntyped, never saved</HTML>\r\n");
    RecoveringProgram after(folder);
    startClosingTheNotice(after.program);
    EXPECT_TRUE(after.prompts.asked.empty());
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
        TextView &view = run.window.txtinput();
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
    TextView &view = run.window.txtinput();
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
