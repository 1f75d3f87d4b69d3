// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/scripted_program.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace tagwright {

// A test of the whole program with its main window loaded, shown and active; by its end every
// answer and choice the test scripted must have been taken.
class ShownProgramTest : public ::testing::Test, public ScriptedProgram {
protected:
    ShownProgramTest()
    {
        main.load({});
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompts.answers.empty()) << "questions not asked";
        EXPECT_TRUE(chooser.choices.empty()) << "choosers not shown";
    }
    void trigger(Command command) { main.action(command)->trigger(); }
};

} // namespace tagwright
