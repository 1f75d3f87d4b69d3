// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file through the real program: a run killed with a change it holds, and the
// next start, which offers the change back.

#include "app/program.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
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

TEST(RecoveryWiring, ARunKilledWithAChangeIsOfferedItAtTheNextStart)
{
    QTemporaryDir temporary;
    const std::string folder = temporary.path().toStdString() + "/tagwright";
    const std::string file = "<HTML>\r\n</HTML>\r\n";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // A run that opens a file, types into it and is then ended by SIGTERM, unsaved.
        close(ready[0]);
        RecoveringProgram run(folder);
        run.files.files["/site/page.htm"] = file;
        run.window.load({});
        run.window.show();
        run.chooser.chooseFile("/site/page.htm");
        run.window.action(Command::Open)->trigger();
        run.window.editor().select(8, 8);
        QTest::keyClicks(&run.window.editor(), "typed, never saved");
        const char go = 'g';
        if (run.window.area().text() != "<HTML>\r\ntyped, never saved</HTML>" ||
            write(ready[1], &go, 1) != 1)
            _exit(3);
        QApplication::exec();
        _exit(4); // the signal ends the run before this
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

    // The next start, after its notice, offers the text back; Yes restores it.
    RecoveringProgram next(folder);
    next.prompts.answers = {Answer::Yes};
    startClosingTheNotice(next.program);
    ASSERT_EQ(next.prompts.asked.size(), 1u);
    EXPECT_NE(next.prompts.asked[0].text.find("/site/page.htm"), std::string::npos);
    EXPECT_EQ(next.window.area().text(), "<HTML>\r\ntyped, never saved</HTML>");
    EXPECT_EQ(next.window.document().documentPath(), "/site/page.htm");
    EXPECT_TRUE(next.window.area().isModified());
    // Saved, it is the file with the change, its final break and all, and nothing is offered
    // to a start after that.
    next.window.action(Command::Save)->trigger();
    EXPECT_EQ(next.files.files["/site/page.htm"], "<HTML>\r\ntyped, never saved</HTML>\r\n");
    RecoveringProgram after(folder);
    startClosingTheNotice(after.program);
    EXPECT_TRUE(after.prompts.asked.empty());
}

} // namespace

} // namespace tagwright
