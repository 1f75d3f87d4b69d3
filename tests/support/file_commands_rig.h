// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/document_state.h"
#include "core/file_commands.h"
#include "core/window_chooser.h"
#include "tests/support/memory_editing_area.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_prompts.h"

namespace tagwright {

// The file commands over an editing area in memory, scripted answers and choosers, a
// printer that records, and the file store the test gives: what a test of the commands, or
// of what stands on them, holds.
template<typename Files>
struct FileCommandsRig {
    MemoryEditingArea area;
    DocumentState document{area};
    ScriptedPrompts prompts;
    ScriptedChooser chooser;
    WindowChooser windowChooser{chooser};
    Files files;
    RecordingPrinter printer;
    FileCommands commands{document, area, prompts, windowChooser, files, printer};
};

} // namespace tagwright
