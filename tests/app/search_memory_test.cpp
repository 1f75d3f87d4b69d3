// SPDX-License-Identifier: GPL-3.0-or-later
// Replace All whose search runs out of memory, through the real window: the search's own
// thread is refused memory, early or part-way, while the window's thread goes on as on a
// machine whose memory runs short under a long search. The program has a replaced operator
// new, so these cases run on their own.

#include "app/program.h"
#include "core/out_of_memory.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {
namespace {

TEST(SearchOutOfMemory, AReplaceAllWhoseSearchRunsOutSaysSoAndChangesNothing)
{
    std::string page;
    for (int line = 0; line < 200'000; ++line)
        page += "<P>line " + std::to_string(line) + "</P>\r\n";
    const std::string told = std::string(kOutOfMemory) + " / " + std::string(kOutOfMemoryTitle);
    // Refused at the search's first allocation, and after some of its work.
    for (const std::size_t allowed : {0u, 50u, 2'000u}) {
        SCOPED_TRACE(allowed);
        QTemporaryDir state;
        RecoverySession recovery(state.path().toStdString());
        ScriptedProgram program(recovery);
        MainWindow &window = program.main;
        window.load({});
        window.show();
        program.files.files["/site/big.htm"] = page;
        program.chooser.chooseFile("/site/big.htm");
        window.action(Command::Open)->trigger();
        window.editor().select(0, 0);
        QTest::keyClicks(&window.editor(), "X");
        const std::string before = window.area().text();

        window.action(Command::Replace)->trigger();
        auto *replace = window.findChild<QDialog *>("frmReplace");
        ASSERT_NE(replace, nullptr);
        replace->findChild<QLineEdit *>("txtFind")->setText(QStringLiteral("line"));
        replace->findChild<QLineEdit *>("txtReplace")->setText(QStringLiteral("LINE"));
        const auto &note = *replace->findChild<QLabel *>("lblNote");
        bool refused = false;
        bool ended = false;
        {
            const FailingAllocations failing(allowed, FailingOn::OtherThreads);
            QTest::mouseClick(replace->findChild<QPushButton *>("cmdReplaceAll"), Qt::LeftButton);
            ended = QTest::qWaitFor(
                [&] { return !program.prompts.asked.empty() || !note.text().isEmpty(); }, 60'000);
            refused = failing.failed();
        }
        ASSERT_TRUE(ended);
        ASSERT_TRUE(refused);
        ASSERT_EQ(program.prompts.asked.size(), 1u);
        EXPECT_EQ(program.prompts.asked.front().text + " / " + program.prompts.asked.front().title,
                  told);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.area().text() == before);
        // The key typed before is the one step to undo.
        window.action(Command::Undo)->trigger();
        EXPECT_TRUE(window.area().text() + "\r\n" == page);
        replace->close();
    }
}

} // namespace
} // namespace tagwright
