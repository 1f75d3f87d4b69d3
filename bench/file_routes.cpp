// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/file_routes.h"

#include "mainwindow/main_window.h"

namespace tagwright {

bool FileRoutes::Chooser::show(ChooserAction, ChooserValues &values)
{
    values.fileName = fileName;
    return true;
}

Answer FileRoutes::Answers::ask(std::string_view, std::string_view, QuestionButtons)
{
    return Answer::No;
}

std::string FileRoutes::Answers::input(std::string_view, std::string_view)
{
    return {};
}

void FileRoutes::Answers::tell(std::string_view text, std::string_view)
{
    // Replaces the message before it; neither open nor save clears it, so it means something only
    // after a failure.
    message = text;
}

IoResult FileRoutes::NoPrinter::print(std::string_view)
{
    return IoResult::failed("no printer in the benchmarks");
}

// The commands are declared last in the class, so everything passed to them here is already built
// and outlives them.
FileRoutes::FileRoutes(MainWindow &window)
    : m_commands(window.document(), window.area(), m_prompts, m_dialog, m_files, m_printer)
{}

bool FileRoutes::open(const std::string &path)
{
    // Must come before the command runs, since Chooser::show gives this name as the choice.
    m_chooser.fileName = path;
    return m_commands.open();
}

bool FileRoutes::save()
{
    return m_commands.save();
}

} // namespace tagwright
