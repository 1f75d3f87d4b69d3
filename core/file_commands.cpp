// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_commands.h"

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
#include <cstdio>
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

// A character of a one-byte-per-character document that has no byte.
struct Unstorable {
    std::string character; // its UTF-8
    std::uint32_t codePoint = 0;
    std::size_t line = 1;
};

std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

// The first character of a Latin-1 document's UTF-8 text above U+00FF, with its line.
std::optional<Unstorable> firstUnstorable(std::string_view utf8)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r' || c == '\n') {
            ++line;
            i += c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = std::min(sequenceLength(c), utf8.size() - i);
        if (c == 0xC2 || c == 0xC3) {
            i += length;
            continue;
        }
        std::uint32_t codePoint = c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        return Unstorable{std::string(utf8.substr(i, length)), codePoint, line};
    }
    return std::nullopt;
}

std::string unstorableReason(const Unstorable &found, const Translate &translate)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(found.codePoint));
    // Apart from the call: lupdate would take translate( for Qt's and miss the mark.
    const std::string_view marked = QT_TRANSLATE_NOOP(
        "Tagwright", "the character \"%1\" (%2) on line %3 does not fit this document's "
                     "one-byte-per-character encoding, kept from a file that was not UTF-8. "
                     "Nothing was written; replace the character, then save again.");
    return filledIn(translate(marked), {found.character, code, std::to_string(found.line)});
}

} // namespace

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
    const Answer answer = m_prompts.ask(
        kSaveQuestion, title, offerCancel ? QuestionButtons::YesNoCancel : QuestionButtons::YesNo);
    switch (answer) {
    case Answer::Yes:
        // A "Yes, save" whose save did not happen must not lose the text.
        return saveAs();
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
    m_reading = true;
    const struct ReadingEnds {
        bool &reading;
        ~ReadingEnds() { reading = false; }
    } readingEnds{m_reading};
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
    if (!known)
        return true;
    const std::optional<FileIdentity> now = m_files.identity(path);
    if (now == known)
        return true;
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
        // Not while a file is read: the window may come back in the middle of it.
        if (m_reading || !m_document.isTitled() || !known)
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
    return guarded("Print", [this] { return printText(); });
}

bool FileCommands::printText()
{
    const IoResult printed = m_printer.print(m_area.text());
    if (!printed.ok)
        m_prompts.tell(message(QT_TRANSLATE_NOOP("Tagwright", "Cannot print: %1"),
                               {m_translate(printed.error)}),
                       "Print");
    return printed.ok;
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
        const std::optional<Unstorable> found = firstUnstorable(m_area.text());
        const std::string reason = found ? unstorableReason(*found, m_translate)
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
    return true;
}

} // namespace tagwright
