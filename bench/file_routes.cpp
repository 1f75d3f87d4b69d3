#include "bench/file_routes.h"

#include "mainwindow/frm_test.h"

namespace tagwright {

bool FileRoutes::Chooser::Show(ChooserAction, ChooserValues &values)
{
    values.FileName = fileName;
    return true;
}

Answer FileRoutes::Answers::Ask(std::string_view, std::string_view, QuestionButtons)
{
    return Answer::No;
}

std::string FileRoutes::Answers::Input(std::string_view, std::string_view)
{
    return {};
}

void FileRoutes::Answers::Tell(std::string_view text, std::string_view)
{
    message = text;
}

IoResult FileRoutes::NoPrinter::Print(std::string_view)
{
    return IoResult::Failed("no printer in the benchmarks");
}

FileRoutes::FileRoutes(FrmTest &window)
    : m_commands(window.document(), window.area(), m_prompts, m_dialog, m_files, m_printer)
{}

bool FileRoutes::Open(const std::string &path)
{
    m_chooser.fileName = path;
    return m_commands.Open();
}

bool FileRoutes::Save()
{
    return m_commands.Save();
}

} // namespace tagwright
