// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/translation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tagwright {

class WindowChooser;
class DocumentState;
class EditingArea;
class EditingAreaLook;
class Printer;
struct PrintJob;
class Prompts;
class RecentFiles;

// The largest file Open takes. The text itself has no such limit, but a screen reader reaches
// it through Qt's accessibility interface, which counts UTF-16 characters in int: a file's
// bytes make at most as many of those, so below 2 GiB every character can be told (the MiB
// kept back leaves room for what the user types).
inline constexpr std::uint64_t kLargestFile = (std::uint64_t{1} << 31) - (std::uint64_t{1} << 20);

// Why Open refuses a file of `size` bytes, more than kLargestFile; through translate, when
// given, in the user's language.
std::string tooLargeReason(std::uint64_t size, const Translate &translate = {});

// The name Export as PDF offers for the document at documentPath: its own with the extension
// ".pdf"; empty for an untitled one.
std::string pdfNameFor(const std::string &documentPath);

// The File menu's commands and Default Template: they move the document between the editing
// area and its file, keep the title in step and ask the user the program's questions. A
// failure to read, write or print, running out of memory included, is told in a message box
// naming the file and the reason, and leaves the text and the title as they were. Save asks
// before it writes over a file that another program changed, replaced or removed.
class FileCommands {
public:
    FileCommands(DocumentState &document, EditingArea &area, Prompts &prompts,
                 WindowChooser &chooser, FileStore &files, Printer &printer);
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    // Each returns false when the user stopped it or it failed; the document is then as it
    // was, apart from a file that was written. A print, preview or PDF the user stopped on
    // its way is told of nowhere.
    bool newDocument();
    bool defaultTemplate();
    bool open();
    // Open with `path` in place of the chooser's. A file that is no longer there is told,
    // asks nothing, and leaves the recent files.
    bool openRecent(const std::string &path);
    // Open's reading of the file at `path`, without its question: the file given on the
    // command line.
    bool openFile(const std::string &path);
    // Open with `path` in place of the chooser's, asking Open's question first: a file
    // dropped onto the window.
    bool openDropped(const std::string &path);
    bool save();
    bool saveAs();
    // Without a printer, offers Export as PDF instead.
    bool print();
    bool printPreview();
    // Asks for a .pdf file and writes the pages Print would send into it.
    bool exportPdf();
    // True when the program is to end: the text was saved, or the user chose not to.
    bool exit();
    // Whether the document may close (its tab, or the program while others are open too):
    // unchanged since it was opened or saved, or asked, with Cancel, and saved at a Yes.
    bool mayClose();
    // Open's chooser alone: the file chosen, nullopt when none was.
    std::optional<std::string> chooseFileToOpen();
    // When another program changed the document's file since it was read or saved here,
    // asks once for that change whether to read the file again; true when it was read.
    bool offerReload();

    // The messages in the user's language from now on; as written until then.
    void translateWith(Translate translate) { m_translate = std::move(translate); }

    // The list that every file opened or saved joins from now on.
    void keepRecentFiles(RecentFiles &recent) { m_recent = &recent; }

    // The pages printed from now on take the look's font; until then the printer's own.
    void printInTheFontOf(const EditingAreaLook &look) { m_look = &look; }

private:
    // Asks whether to save first; true when the command may go on to discard the text.
    bool saveFirst(std::string_view title, bool offerCancel);
    // Asks whether to save, and runs `saving` at a Yes; true when the command may go on.
    bool askToSave(std::string_view title, bool offerCancel, bool (FileCommands::*saving)());
    // Reads the file at path into the document, or tells why it cannot.
    bool readDocument(const std::string &path);
    bool saveToDocumentFile();
    bool saveToChosenFile();
    bool printText();
    bool writePdf();
    // Tells why printing failed; true when it did not.
    bool toldIfFailed(const IoResult &printed);
    PrintJob printJob(std::string_view text) const;
    // Runs a command, telling the user instead when memory runs out on the way.
    template<typename Command>
    bool guarded(std::string_view title, Command &&command);
    // True when the document's file is still what was last read or written, or the user
    // chose to write over what is there now.
    bool stillTheFileRead(const std::string &path);
    // Open's question, when the text is worth one; true when Open may go on.
    bool mayReplaceText();
    bool showFileChooser(bool save);
    // Writes the text and its final break to path, telling a failure; once written, the text
    // counts as unmodified and `written` is the file's identity.
    bool writeDocument(const std::string &path, std::optional<FileIdentity> &written);

    DocumentState &m_document;
    EditingArea &m_area;
    Prompts &m_prompts;
    WindowChooser &m_chooser;
    FileStore &m_files;
    Printer &m_printer;
    // The file as it was when the user was last asked about a change to it.
    std::optional<FileIdentity> m_askedAbout;
    bool m_reading = false;
    // The printer may run the event loop while it draws the pages.
    bool m_printing = false;
    RecentFiles *m_recent = nullptr;
    const EditingAreaLook *m_look = nullptr;
    Translate m_translate = [](std::string_view text) { return std::string(text); };
    // A message marked for translation, translated, with its values filled in.
    std::string message(std::string_view marked, std::initializer_list<std::string_view> values)
    {
        return filledIn(m_translate(marked), values);
    }
};

} // namespace tagwright
