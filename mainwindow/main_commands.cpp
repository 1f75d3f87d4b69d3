/*
 * Fills a table of small functions, one for each command handled here, and gives them to the
 * window. File commands go to m_files, cut, copy and paste act on the window's markup target, and
 * the font and colour commands work through CommonDialog1 and m_look. Most handlers hold `this`,
 * so the object must outlive their use.
 */
#include "mainwindow/main_commands.h"

#include "core/display_commands.h"
#include "core/edit_commands.h"
#include "mainwindow/frm_test.h"
#include "platform/text_box.h"

#include <utility>

namespace tagwright {

// CommonDialog1 is declared ahead of m_files and so is built first, as m_files takes it in its
// constructor.
MainCommands::MainCommands(FrmTest &window, const MainServices &services,
                           std::function<void()> endProgram)
    : CommonDialog1(services.chooser)
    , m_look(window.txtinput())
    , m_files(window.document(), window.area(), services.prompts, CommonDialog1, services.files,
              services.printer)
{
    // The edit handlers hold copies of this, as the local is gone when they run.
    const MarkupTarget target = window.markupTarget();
    const std::pair<Command, std::function<void()>> handlers[] = {
        {Command::New, [this] { m_files.New(); }},
        {Command::Open, [this] { m_files.Open(); }},
        {Command::Save, [this] { m_files.Save(); }},
        {Command::SaveAs, [this] { m_files.SaveAs(); }},
        {Command::Print, [this] { m_files.Print(); }},
        {Command::Exit,
         [this, endProgram = std::move(endProgram)] {
             // Exit() answers whether the program may end; on false nothing more happens and it
             // goes on running.
             if (m_files.Exit())
                 endProgram();
         }},
        {Command::Template, [this] { m_files.DefaultTemplate(); }},
        {Command::Cut, [target] { Cut(target); }},
        {Command::Copy, [target] { Copy(target); }},
        {Command::Paste, [target] { Paste(target); }},
        {Command::Font, [this] { Font(CommonDialog1, m_look); }},
        {Command::TextColor, [this] { TextColor(CommonDialog1, m_look); }},
        {Command::TextBackground, [this] { TextBackground(CommonDialog1, m_look); }},
    };
    for (const auto &[command, handler] : handlers)
        window.setCommandHandler(command, handler);
}

} // namespace tagwright
