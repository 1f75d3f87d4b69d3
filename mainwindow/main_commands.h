#pragma once

#include "core/common_dialog.h"
#include "core/file_commands.h"
#include "platform/text_box_look.h"

#include <functional>

namespace tagwright {

class FileStore;
class FrmTest;
class Printer;
class Prompts;

// What the main window's file, edit and display commands work through.
struct MainServices {
    Prompts &prompts;
    ChooserService &chooser;
    FileStore &files;
    Printer &printer;
};

// Connects frmTest's File, Edit and Font Options commands, and Default Template, to its menu
// items and toolbar images; Exit, also run by closing the window, calls endProgram when the
// program is to end. Lives as long as the window.
class MainCommands {
public:
    MainCommands(FrmTest &window, const MainServices &services, std::function<void()> endProgram);
    MainCommands(const MainCommands &) = delete;
    MainCommands &operator=(const MainCommands &) = delete;

    // The main window's chooser: the document files, the font and the colours.
    CommonDialog CommonDialog1;

private:
    TextBoxLook m_look;
    FileCommands m_files;
};

} // namespace tagwright
