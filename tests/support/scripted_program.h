// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/program.h"
#include "platform/tidy_checker.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/memory_recent_file_store.h"
#include "tests/support/memory_view_settings_store.h"
#include "tests/support/recording_browser.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_prompts.h"

namespace tagwright {

// The whole program over scripted services and the real HTML check, not yet started; for tests that
// link tagwright_app. Exit, when it ends the program, sets `ended`. With a recovery session the
// program keeps its recovery files there. The printer records what it is given, or is the
// type given (QtPrinter, for the real pages).
template<typename PrinterType = RecordingPrinter>
struct BasicScriptedProgram {
    BasicScriptedProgram() = default;
    explicit BasicScriptedProgram(RecoverySession &session)
        : recovery(&session)
    {}
    // A later run, which finds the View menu's choices an earlier one left.
    explicit BasicScriptedProgram(const ViewSettings &earlier)
        : viewSettings(earlier)
    {}
    // A later run, which finds the session an earlier one left.
    explicit BasicScriptedProgram(const Session &earlier)
        : recentFiles({}, earlier)
    {}

    RecoverySession *recovery = nullptr;
    MemoryClipboard clipboard;
    ScriptedPrompts prompts;
    ScriptedChooser chooser;
    MemoryFileStore files;
    PrinterType printer;
    MemoryRecentFileStore recentFiles;
    RecordingBrowser browser;
    // The real check: it only reads the text it is given.
    TidyChecker htmlChecker;
    MemoryViewSettingsStore viewSettings;
    bool ended = false;
    Program program{{clipboard, prompts, chooser, files, printer, recentFiles, browser, htmlChecker,
                     viewSettings, recovery},
                    [this] { ended = true; }};
    MainWindow &main = program.mainWindow();
    Palettes &palettes = program.palettes();
};

using ScriptedProgram = BasicScriptedProgram<>;

} // namespace tagwright
