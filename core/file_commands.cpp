// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_commands.h"

#include "core/caret_status.h"
#include "core/display_commands.h"
#include "core/document_state.h"
#include "core/editing_area.h"
#include "core/file_filters.h"
#include "core/file_store.h"
#include "core/out_of_memory.h"
#include "core/printer.h"
#include "core/prompts.h"
#include "core/recent_files.h"
#include "core/translation.h"
#include "core/window_chooser.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

namespace tagwright {

namespace {

constexpr std::string_view kSaveQuestion = QT_TRANSLATE_NOOP("Tagwright", "Do you want to save?");
constexpr std::string_view kSaveTitle = QT_TRANSLATE_NOOP("Tagwright", "Save?");
constexpr std::string_view kOpeningTitle = QT_TRANSLATE_NOOP("Tagwright", "Opening New Document");
constexpr std::string_view kOverwriteQuestion = QT_TRANSLATE_NOOP("Tagwright", "Overwrite File?");
constexpr std::string_view kOverwriteTitle = QT_TRANSLATE_NOOP("Tagwright", "Overwrite");
constexpr std::string_view kCannotOpen = QT_TRANSLATE_NOOP("Tagwright", "Cannot open \"%1\": %2");
constexpr std::string_view kCannotSave = QT_TRANSLATE_NOOP("Tagwright", "Cannot save \"%1\": %2");
constexpr std::string_view kReloadTitle = QT_TRANSLATE_NOOP("Tagwright", "Reload");
constexpr std::string_view kPrintTitle = QT_TRANSLATE_NOOP("Tagwright", "Print");
constexpr std::string_view kPdfTitle = QT_TRANSLATE_NOOP("Tagwright", "Export as PDF");

std::string unstorableReason(const Unencodable &found, TextEncoding encoding,
                             const Translate &translate)
{
    // Apart from the call: lupdate would take translate( for Qt's and miss the mark.
    const std::string_view marked =
        encoding == TextEncoding::Latin1
            ? QT_TRANSLATE_NOOP("Tagwright",
                                "the character \"%1\" (%2) on line %3 does not fit this "
                                "document's one-byte-per-character encoding, kept from a file "
                                "that was not UTF-8. Nothing was written; replace the "
                                "character, then save again.")
            : QT_TRANSLATE_NOOP("Tagwright",
                                "the character \"%1\" (%2) on line %3 cannot be stored in %4, "
                                "this document's encoding. Nothing was written; replace the "
                                "character or choose another encoding, then save again.");
    return filledIn(translate(marked),
                    {found.character, codePointName(found.codePoint), std::to_string(found.line),
                     translate(encodingName(encoding))});
}

} // namespace

namespace {

// A flag that is up while this lives.
class Raised {
public:
    explicit Raised(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    Raised(const Raised &) = delete;
    Raised &operator=(const Raised &) = delete;
    ~Raised() { m_flag = false; }

private:
    bool &m_flag;
};

// Where the name at the end of path has its extension; npos when it has none.
std::size_t extensionStart(const std::string &path)
{
    const std::size_t name = path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot <= name ? std::string::npos : dot;
}

} // namespace

std::string pdfNameFor(const std::string &documentPath)
{
    if (documentPath.empty())
        return documentPath;
    return documentPath.substr(0, extensionStart(documentPath)) + ".pdf";
}

// Works without a translator too: the English text then gets the two numbers.
std::string tooLargeReason(std::uint64_t size, const Translate &translate)
{
    const std::string_view marked = QT_TRANSLATE_NOOP(
        "Tagwright", "the file is too large (%1 bytes); Tagwright opens files of up to %2 bytes.");
    return filledIn(translate ? translate(marked) : std::string(marked),
                    {std::to_string(size), std::to_string(kLargestFile)});
}

FileCommands::FileCommands(DocumentState &document, EditingArea &area, Prompts &prompts,
                           WindowChooser &chooser, FileStore &files, Printer &printer)
    : m_document(document)
    , m_area(area)
    , m_prompts(prompts)
    , m_chooser(chooser)
    , m_files(files)
    , m_printer(printer)
{}

// Passes the command's result on and catches only std::bad_alloc; other exceptions go to the
// caller. Guards may nest, as when open leads to saveAs through saveFirst: the inner one tells the
// user and the outer one sees a plain false, so the message appears once.
template<typename Command>
bool FileCommands::guarded(std::string_view title, Command &&command)
{
    // The text lives on in the editing area; only the copy being made for the command is
    // given up.
    try {
        return command();
    } catch (const std::bad_alloc &) {
        m_prompts.tell(kOutOfMemory, title);
        return false;
    }
}

bool FileCommands::saveFirst(std::string_view title, bool offerCancel)
{
    // A "Yes, save" whose save did not happen must not lose the text.
    return askToSave(title, offerCancel, &FileCommands::saveAs);
}

bool FileCommands::askToSave(std::string_view title, bool offerCancel,
                             bool (FileCommands::*saving)())
{
    const Answer answer = m_prompts.ask(
        kSaveQuestion, title, offerCancel ? QuestionButtons::YesNoCancel : QuestionButtons::YesNo);
    switch (answer) {
    case Answer::Yes:
        return (this->*saving)();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool FileCommands::newDocument()
{
    if (m_document.holdsText()) {
        if (!saveFirst(kSaveTitle, true))
            return false;
        m_document.resetDocument();
    }
    m_document.loadTemplate();
    return true;
}

bool FileCommands::defaultTemplate()
{
    // New ends by loading the template itself.
    if (m_document.holdsText())
        return newDocument();
    m_document.loadTemplate();
    return true;
}

bool FileCommands::mayReplaceText()
{
    // An untitled document the user has typed into is as much work as a titled one.
    const bool worthAsking = m_document.isTitled() || (m_area.isModified() && m_area.holdsText());
    return !worthAsking || saveFirst(kOpeningTitle, true);
}

bool FileCommands::open()
{
    return guarded("Open", [this] {
        if (!mayReplaceText() || !showFileChooser(false))
            return false;
        return openFile(m_chooser.values.fileName);
    });
}

bool FileCommands::openRecent(const std::string &path)
{
    return guarded("Open", [this, &path] {
        // Looked up before mayReplaceText, so the user is not asked to save for the sake of a file
        // that is gone.
        if (!m_files.identity(path)) {
            m_prompts.tell(
                message(QT_TRANSLATE_NOOP("Tagwright", "Cannot open \"%1\": the file is no longer "
                                                       "there. It leaves the recent files."),
                        {path}),
                QT_TRANSLATE_NOOP("Tagwright", "Open Recent"));
            if (m_recent)
                m_recent->remove(path);
            return false;
        }
        return mayReplaceText() && openFile(path);
    });
}

bool FileCommands::openDropped(const std::string &path)
{
    return guarded("Open", [this, &path] { return mayReplaceText() && openFile(path); });
}

// A file of exactly kLargestFile bytes still passes. When no size can be had the file is not
// refused here; the reading decides.
bool FileCommands::openFile(const std::string &path)
{
    // Told before reading: the editing widget could not hold the text, and reading it first
    // would take gigabytes of memory for nothing.
    if (const std::optional<std::uint64_t> size = m_files.size(path);
        size && *size > kLargestFile) {
        m_prompts.tell(message(kCannotOpen, {path, tooLargeReason(*size, m_translate)}), "Open");
        return false;
    }
    return readDocument(path);
}

bool FileCommands::readDocument(const std::string &path)
{
    ReadResult read;
    bool outOfMemory = false;
    const Raised reading(m_reading);
    // The area may run the source on a thread of its own while the window goes on; the
    // source touches nothing but these two until it returns.
    const std::optional<std::string> finalBreak = m_area.loadContents(
        [&](const ByteSink &put) {
            try {
                read = m_files.read(path, put);
            } catch (const std::bad_alloc &) {
                outOfMemory = true;
                read = {false, {}, {}, {}};
            }
            return read.ok;
        },
        m_files.size(path).value_or(0));
    if (outOfMemory) {
        m_prompts.tell(kOutOfMemory, "Open");
        return false;
    }
    if (!read.ok && !read.error.empty()) {
        m_prompts.tell(message(kCannotOpen, {path, m_translate(read.error)}), "Open");
        return false;
    }
    // Stopped by the user: the text is as it was.
    if (!finalBreak)
        return false;
    m_document.setFinalBreak(*finalBreak);
    m_document.setDocumentFile(path);
    m_document.setFileIdentity(read.identity);
    if (m_recent)
        m_recent->add(path);
    return true;
}

bool FileCommands::save()
{
    if (!m_document.isTitled())
        return saveAs();
    return guarded("Save", [this] { return saveToDocumentFile(); });
}

bool FileCommands::saveToDocumentFile()
{
    const std::string path = m_document.documentPath();
    if (!stillTheFileRead(path))
        return false;
    std::optional<FileIdentity> written;
    if (!writeDocument(path, written))
        return false;
    m_document.setFileIdentity(written);
    if (m_recent)
        m_recent->add(path);
    return true;
}

bool FileCommands::stillTheFileRead(const std::string &path)
{
    const std::optional<FileIdentity> &known = m_document.fileIdentity();
    // With no identity on record there is nothing to compare with, so the save goes on without a
    // question.
    if (!known)
        return true;
    const std::optional<FileIdentity> now = m_files.identity(path);
    if (now == known)
        return true;
    // Noted whatever the answer will be, so that after a No offerReload does not bring up the same
    // change.
    m_askedAbout = now;
    const std::string question = message(
        now ? QT_TRANSLATE_NOOP("Tagwright",
                                "\"%1\" has been changed by another program since Tagwright last "
                                "read or saved it. Save anyway, replacing the other program's "
                                "changes?")
            : QT_TRANSLATE_NOOP("Tagwright",
                                "\"%1\" has been deleted or moved by another program since "
                                "Tagwright last read or saved it. Save it there again?"),
        {path});
    return m_prompts.ask(question, "Save", QuestionButtons::YesNo) == Answer::Yes;
}

bool FileCommands::offerReload()
{
    return guarded("Open", [this] {
        const std::optional<FileIdentity> &known = m_document.fileIdentity();
        // Not while a file is read or the pages are drawn: the window may come back in the
        // middle of it.
        if (m_reading || m_printing || !m_document.isTitled() || !known)
            return false;
        const std::string path = m_document.documentPath();
        const std::optional<FileIdentity> now = m_files.identity(path);
        // A file that is gone has nothing to read; Save asks about it.
        if (!now || now == known || now == m_askedAbout)
            return false;
        m_askedAbout = now;
        const std::string question = message(
            m_area.isModified()
                ? QT_TRANSLATE_NOOP("Tagwright",
                                    "\"%1\" has been changed by another program. Read it again? "
                                    "The changes made here since it was read or saved are lost.")
                : QT_TRANSLATE_NOOP("Tagwright",
                                    "\"%1\" has been changed by another program. Read it again? "
                                    "The text here is replaced by the file's."),
            {path});
        return m_prompts.ask(question, kReloadTitle, QuestionButtons::YesNo) == Answer::Yes &&
               readDocument(path);
    });
}

bool FileCommands::saveAs()
{
    return guarded("Save", [this] { return saveToChosenFile(); });
}

bool FileCommands::saveToChosenFile()
{
    if (!showFileChooser(true))
        return false;
    const std::string path = m_chooser.values.fileName;
    // Files of a byte or none hold nothing worth a question.
    if (m_files.size(path).value_or(0) > 1 &&
        m_prompts.ask(kOverwriteQuestion, kOverwriteTitle, QuestionButtons::YesNo) != Answer::Yes)
        return false;
    std::optional<FileIdentity> written;
    if (!writeDocument(path, written))
        return false;
    m_document.setDocumentFile(path);
    m_document.setFileIdentity(written);
    if (m_recent)
        m_recent->add(path);
    return true;
}

bool FileCommands::print()
{
    return guarded(kPrintTitle, [this] {
        if (m_printer.available())
            return printText();
        if (m_prompts.ask(QT_TRANSLATE_NOOP("Tagwright", "No printer is available. Export the "
                                                         "text as a PDF file instead?"),
                          kPrintTitle, QuestionButtons::YesNo) != Answer::Yes)
            return false;
        return writePdf();
    });
}

bool FileCommands::printText()
{
    const std::string text = m_area.text();
    const Raised printing(m_printing);
    return toldIfFailed(m_printer.print(printJob(text)));
}

bool FileCommands::printPreview()
{
    return guarded(kPrintTitle, [this] {
        const std::string text = m_area.text();
        const Raised printing(m_printing);
        // What fails there is printing from it.
        return toldIfFailed(m_printer.preview(printJob(text)));
    });
}

bool FileCommands::toldIfFailed(const IoResult &printed)
{
    if (!printed.ok && !printed.stopped)
        m_prompts.tell(message(QT_TRANSLATE_NOOP("Tagwright", "Cannot print: %1"),
                               {m_translate(printed.error)}),
                       kPrintTitle);
    return printed.ok;
}

bool FileCommands::exportPdf()
{
    return guarded(kPdfTitle, [this] { return writePdf(); });
}

bool FileCommands::writePdf()
{
    // The document chooser is lent for the one showing: Open and Save As go on from the
    // document's name, not from the PDF's.
    const ChooserValues documentValues = m_chooser.values;
    ChooserValues &values = m_chooser.values;
    values.filter = kPdfFilters;
    values.filterIndex = kFirstFilterShown;
    values.fileName = pdfNameFor(m_document.documentPath());
    const bool chosen = m_chooser.show(ChooserAction::Save);
    std::string path = values.fileName;
    values = documentValues;
    if (!chosen || path.empty())
        return false;
    // What users type in a save chooser is a name; the filter's extension is implied.
    if (extensionStart(path) == std::string::npos)
        path += ".pdf";
    if (m_files.size(path) &&
        m_prompts.ask(kOverwriteQuestion, kOverwriteTitle, QuestionButtons::YesNo) != Answer::Yes)
        return false;
    const std::string text = m_area.text();
    const Raised printing(m_printing);
    const IoResult written = m_printer.exportPdf(printJob(text), path);
    if (!written.ok && !written.stopped)
        m_prompts.tell(message(QT_TRANSLATE_NOOP("Tagwright", "Cannot write the PDF \"%1\": %2"),
                               {path, m_translate(written.error)}),
                       kPdfTitle);
    return written.ok;
}

PrintJob FileCommands::printJob(std::string_view text) const
{
    const std::string &path = m_document.documentPath();
    return {text, path.substr(path.find_last_of('/') + 1), m_look ? m_look->font() : FontSetting{}};
}

bool FileCommands::exit()
{
    if (m_document.holdsText()) {
        if (!saveFirst(kSaveTitle, false))
            return false;
        m_document.resetDocument();
    }
    return true;
}

bool FileCommands::mayClose()
{
    // A titled document goes back to its own file; Save asks for a name where it has none.
    return !m_area.isModified() || askToSave(kSaveTitle, true, &FileCommands::save);
}

std::optional<std::string> FileCommands::chooseFileToOpen()
{
    if (!showFileChooser(false))
        return std::nullopt;
    return m_chooser.values.fileName;
}

bool FileCommands::showFileChooser(bool save)
{
    ChooserValues &values = m_chooser.values;
    values.filter = kDocumentFilters;
    values.filterIndex = kFirstFilterShown;
    return m_chooser.show(save ? ChooserAction::Save : ChooserAction::Open) &&
           !values.fileName.empty();
}

bool FileCommands::writeDocument(const std::string &path, std::optional<FileIdentity> &written)
{
    // A text that may hold a character its encoding cannot store is made whole first, so
    // that such a character is found before anything is written; any other goes to the file
    // as the area makes it, never whole in memory.
    const bool checked = m_area.mayHoldUnstorable();
    std::optional<std::string> whole;
    if (checked)
        whole = m_area.contents();
    if (checked && !whole) {
        const TextEncoding encoding = m_area.encoding();
        const std::optional<Unencodable> found = firstUnencodable(m_area.text(), encoding);
        const std::string reason = found ? unstorableReason(*found, encoding, m_translate)
                                         : m_translate(QT_TRANSLATE_NOOP(
                                               "Tagwright", "the text does not fit this document's "
                                                            "encoding. Nothing was written."));
        m_prompts.tell(message(kCannotSave, {path, reason}), "Save");
        return false;
    }
    const std::string &finalBreak = m_document.finalBreak();
    const WriteResult result = m_files.write(path, [&](const ByteSink &put) {
        return (whole ? put(*whole) : m_area.writeContents(put)) && put(finalBreak);
    });
    if (!result.ok) {
        m_prompts.tell(message(kCannotSave, {path, m_translate(result.error)}), "Save");
        return false;
    }
    written = result.identity;
    // The text as it stands is its file's now.
    m_area.markSaved();
    return true;
}

} // namespace tagwright
