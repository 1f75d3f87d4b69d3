#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tagwright {

class CommonDialog;
class DocumentState;
class EditingArea;
class FileStore;
class Printer;
class Prompts;
class RecentFiles;

// The largest file Open takes. The editing widget counts its characters in 32-bit integers;
// a file's bytes become at most as many characters, and a long line gains one more for every
// piece it is held in (one each 15 KiB at the most), so 1 MiB below 2 GiB leaves room.
inline constexpr std::uint64_t kLargestFile = (std::uint64_t{1} << 31) - (std::uint64_t{1} << 20);

// The line break a file's bytes end with (CR LF, LF, CR or none) and the text in front of it.
struct SplitFile {
    std::string_view text;
    std::string_view finalBreak;
};
SplitFile splitFinalBreak(std::string_view bytes);

// The File menu's commands and Default Template: they move the document between the editing
// area and its file, keep the title in step and ask the user the program's questions. A
// failure to read, write or print is told in a message box naming the file and the reason,
// and leaves the text and the title as they were.
class FileCommands {
public:
    FileCommands(DocumentState &document, EditingArea &area, Prompts &prompts,
                 CommonDialog &chooser, FileStore &files, Printer &printer);
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    // Each returns false when the user stopped it or it failed; the document is then as it
    // was, apart from a file that was written.
    bool newDocument();
    bool defaultTemplate();
    bool open();
    // Open with `path` in place of the chooser's. A file that is no longer there is told,
    // asks nothing, and leaves the recent files.
    bool openRecent(const std::string &path);
    // Open's reading of the file at `path`, without its question: the file given on the
    // command line.
    bool openFile(const std::string &path);
    bool save();
    bool saveAs();
    bool print();
    // True when the program is to end: the text was saved, or the user chose not to.
    bool exit();

    // The list that every file opened or saved joins from now on.
    void keepRecentFiles(RecentFiles &recent) { m_recent = &recent; }

private:
    // Asks whether to save first; true when the command may go on to discard the text.
    bool saveFirst(std::string_view title, bool offerCancel);
    // Open's question, when the text is worth one; true when Open may go on.
    bool mayReplaceText();
    bool showFileChooser(bool save);
    bool writeDocument(const std::string &path);

    DocumentState &m_document;
    EditingArea &m_area;
    Prompts &m_prompts;
    CommonDialog &m_chooser;
    FileStore &m_files;
    Printer &m_printer;
    RecentFiles *m_recent = nullptr;
};

} // namespace tagwright
