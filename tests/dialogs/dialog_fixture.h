// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_prompts.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

// An editing area with a selection, a clipboard and scripted choosers and prompts for the
// dialogs to work on; the dialog's fields are reached by objectName.
class DialogTest : public ::testing::Test {
protected:
    // The text before + selected + after, with `selected` selected.
    void select(const std::string &before, const std::string &selected, const std::string &after);

    template<typename T = QWidget>
    static T &child(const QWidget &window, const char *name)
    {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    // Empties the field and types `text` into it, key by key.
    static void type(const QWidget &window, const char *field, const std::string &text);
    static void click(const QWidget &window, const char *control);
    // Shows the window and waits until it is the active one.
    static void show(QWidget &window);

    TextView box;
    TextViewArea area{box};
    MemoryClipboard clipboard;
    MarkupTarget target{area, clipboard};
    ScriptedChooser chooser;
    ScriptedPrompts prompts;
};

} // namespace tagwright
