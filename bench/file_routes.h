// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_commands.h"
#include "core/printer.h"
#include "core/prompts.h"
#include "core/window_chooser.h"
#include "platform/qt_file_store.h"

#include <string>

namespace tagwright {

class MainWindow;

// The File menu's Open and Save on a window as the program runs them: the real commands and
// file store, with a chooser that picks the file the benchmark names and prompts that answer
// No to a question and keep the last message they were to show.
class FileRoutes {
public:
    explicit FileRoutes(MainWindow &window);
    FileRoutes(const FileRoutes &) = delete;
    FileRoutes &operator=(const FileRoutes &) = delete;

    // FileCommands::Open with `path` chosen; false when it did not open the file.
    bool open(const std::string &path);
    // FileCommands::Save to the document's own file.
    bool save();
    // What the command would have told the user when it failed.
    const std::string &message() const { return m_prompts.message; }

private:
    class Chooser final : public ChooserService {
    public:
        std::string fileName;
        bool show(ChooserAction action, ChooserValues &values) override;
    };
    class Answers final : public Prompts {
    public:
        std::string message;
        Answer ask(std::string_view text, std::string_view title, QuestionButtons buttons) override;
        std::string input(std::string_view prompt, std::string_view title) override;
        void tell(std::string_view text, std::string_view title) override;
    };
    class NoPrinter final : public Printer {
    public:
        IoResult print(std::string_view utf8) override;
    };

    Chooser m_chooser;
    Answers m_prompts;
    NoPrinter m_printer;
    QtFileStore m_files;
    WindowChooser m_dialog{m_chooser};
    FileCommands m_commands;
};

} // namespace tagwright
