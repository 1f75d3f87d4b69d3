// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scripted_chooser.h"

#include <gtest/gtest.h>

namespace tagwright {

void ScriptedChooser::chooseFile(std::string fileName)
{
    // The name is captured by copy, since the choice runs later, when show() takes it.
    choices.emplace_back([fileName](ChooserValues &values) { values.fileName = fileName; });
}

void ScriptedChooser::chooseColor(std::uint32_t color)
{
    choices.emplace_back([color](ChooserValues &values) { values.color = color; });
}

bool ScriptedChooser::show(ChooserAction action, ChooserValues &values)
{
    // Recorded before the choice changes the values, and even when nothing is queued.
    shown.push_back({action, values});
    if (choices.empty()) {
        ADD_FAILURE() << "unexpected chooser, action " << static_cast<int>(action);
        return false;
    }
    // Copied, because pop_front() destroys the queued element.
    const Choice choice = choices.front();
    choices.pop_front();
    // cancel() queues an empty function; calling it would throw.
    if (!choice)
        return false;
    choice(values);
    return true;
}

} // namespace tagwright
