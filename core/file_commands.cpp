#include "core/file_commands.h"

#include "core/common_dialog.h"
#include "core/document_state.h"
#include "core/editing_area.h"
#include "core/file_filters.h"
#include "core/file_store.h"
#include "core/printer.h"
#include "core/prompts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>

namespace {

constexpr std::string_view kSaveQuestion = "Do you want to save?";
constexpr std::string_view kSaveTitle = "Save?";
constexpr std::string_view kOpeningTitle = "Opening New Document";
constexpr std::string_view kOverwriteQuestion = "Overwrite File?";
constexpr std::string_view kOverwriteTitle = "Overwrite";
constexpr std::string_view kOutOfMemory =
    "There is not enough memory to finish this. Nothing was changed: the text, the title and "
    "the file are as they were.";

// A character of a one-byte-per-character document that has no byte.
struct Unstorable {
    std::string character; // its UTF-8
    std::uint32_t codePoint = 0;
    std::size_t line = 1;
};

std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return 2;
}

// The first character of a Latin-1 document's UTF-8 text above U+00FF, with its line.
std::optional<Unstorable> FirstUnstorable(std::string_view utf8)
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
        const std::size_t length = std::min(SequenceLength(c), utf8.size() - i);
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

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string UnstorableReason(const Unstorable &found)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(found.codePoint));
    return "the character " + Quoted(found.character) + " (" + code + ") on line " +
           std::to_string(found.line) +
           " does not fit this document's one-byte-per-character encoding, kept from a file "
           "that was not UTF-8. Nothing was written; replace the character, then save again.";
}

} // namespace

std::string TooLargeReason(std::uint64_t size)
{
    return "the file is too large (" + std::to_string(size) +
           " bytes); Tagwright opens files of up to " + std::to_string(kLargestFile) + " bytes.";
}

SplitFile SplitFinalBreak(std::string_view bytes)
{
    // A UTF-16 file's break is in UTF-16 too, and is written back in it. (Only bytes with
    // the mark are worth the look: a UTF-8 check of a whole file here would cost a pass.)
    const TextEncoding encoding = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")
                                      ? DetectEncoding(bytes)
                                      : TextEncoding::Utf8;
    if (IsUtf16(encoding)) {
        std::string crLf, lf, cr;
        AppendUtf16(crLf, "\r\n", encoding);
        AppendUtf16(lf, "\n", encoding);
        AppendUtf16(cr, "\r", encoding);
        const std::string_view text = bytes.substr(2);
        std::size_t length = 0;
        if (text.ends_with(crLf))
            length = 4;
        else if (text.ends_with(lf) || text.ends_with(cr))
            length = 2;
        return {bytes.substr(0, bytes.size() - length), bytes.substr(bytes.size() - length)};
    }
    std::size_t breakLength = 0;
    if (bytes.ends_with("\r\n"))
        breakLength = 2;
    else if (bytes.ends_with('\n') || bytes.ends_with('\r'))
        breakLength = 1;
    const std::size_t textLength = bytes.size() - breakLength;
    return {bytes.substr(0, textLength), bytes.substr(textLength)};
}

FileCommands::FileCommands(DocumentState &document, EditingArea &area, Prompts &prompts,
                           CommonDialog &chooser, FileStore &files, Printer &printer)
    : m_document(document)
    , m_area(area)
    , m_prompts(prompts)
    , m_chooser(chooser)
    , m_files(files)
    , m_printer(printer)
{}

template<typename Command>
bool FileCommands::Guarded(std::string_view title, Command &&command)
{
    // The text lives on in the editing area; only the copy being made for the command is
    // given up.
    try {
        return command();
    } catch (const std::bad_alloc &) {
        m_prompts.Tell(kOutOfMemory, title);
        return false;
    }
}

bool FileCommands::SaveFirst(std::string_view title, bool offerCancel)
{
    const Answer answer = m_prompts.Ask(
        kSaveQuestion, title, offerCancel ? QuestionButtons::YesNoCancel : QuestionButtons::YesNo);
    switch (answer) {
    case Answer::Yes:
        // A "Yes, save" whose save did not happen must not lose the text.
        return SaveAs();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool FileCommands::New()
{
    if (m_document.HoldsText()) {
        if (!SaveFirst(kSaveTitle, true))
            return false;
        m_document.ResetDocument();
    }
    m_document.LoadTemplate();
    return true;
}

bool FileCommands::DefaultTemplate()
{
    // New ends by loading the template itself.
    if (m_document.HoldsText())
        return New();
    m_document.LoadTemplate();
    return true;
}

bool FileCommands::Open()
{
    return Guarded("Open", [this] { return OpenChosenFile(); });
}

bool FileCommands::OpenChosenFile()
{
    // An untitled document the user has typed into is as much work as a titled one.
    const bool worthAsking = m_document.IsTitled() || (m_area.isModified() && m_area.holdsText());
    if (worthAsking && !SaveFirst(kOpeningTitle, true))
        return false;
    if (!ShowFileChooser(false))
        return false;

    const std::string path = m_chooser.values.FileName;
    // Told before reading: the editing widget could not hold the text, and reading it first
    // would take gigabytes of memory for nothing.
    if (const std::optional<std::uint64_t> size = m_files.Size(path);
        size && *size > kLargestFile) {
        m_prompts.Tell("Cannot open " + Quoted(path) + ": " + TooLargeReason(*size), "Open");
        return false;
    }
    return ReadDocument(path);
}

bool FileCommands::ReadDocument(const std::string &path)
{
    const ReadResult read = m_files.Read(path);
    if (!read.ok) {
        m_prompts.Tell("Cannot open " + Quoted(path) + ": " + read.error, "Open");
        return false;
    }
    const SplitFile file = SplitFinalBreak(read.bytes);
    m_area.setContents(file.text);
    m_document.setFinalBreak(file.finalBreak);
    m_document.SetDocumentFile(path);
    m_document.setFileIdentity(read.identity);
    return true;
}

bool FileCommands::Save()
{
    if (!m_document.IsTitled())
        return SaveAs();
    return Guarded("Save", [this] { return SaveToDocumentFile(); });
}

bool FileCommands::SaveToDocumentFile()
{
    const std::string path = m_document.DocumentPath();
    if (!StillTheFileRead(path))
        return false;
    std::optional<FileIdentity> written;
    if (!WriteDocument(path, written))
        return false;
    m_document.setFileIdentity(written);
    return true;
}

bool FileCommands::StillTheFileRead(const std::string &path)
{
    const std::optional<FileIdentity> &known = m_document.fileIdentity();
    if (!known)
        return true;
    const std::optional<FileIdentity> now = m_files.Identity(path);
    if (now == known)
        return true;
    m_askedAbout = now;
    const std::string question =
        now ? Quoted(path) + " has been changed by another program since Tagwright last read "
                             "or saved it. Save anyway, replacing the other program's changes?"
            : Quoted(path) + " has been deleted or moved by another program since Tagwright "
                             "last read or saved it. Save it there again?";
    return m_prompts.Ask(question, "Save", QuestionButtons::YesNo) == Answer::Yes;
}

bool FileCommands::OfferReload()
{
    return Guarded("Open", [this] {
        const std::optional<FileIdentity> &known = m_document.fileIdentity();
        if (!m_document.IsTitled() || !known)
            return false;
        const std::string path = m_document.DocumentPath();
        const std::optional<FileIdentity> now = m_files.Identity(path);
        // A file that is gone has nothing to read; Save asks about it.
        if (!now || now == known || now == m_askedAbout)
            return false;
        m_askedAbout = now;
        const std::string question =
            Quoted(path) + " has been changed by another program. Read it again? " +
            (m_area.isModified() ? "The changes made here since it was read or saved are lost."
                                 : "The text here is replaced by the file's.");
        return m_prompts.Ask(question, "Reload", QuestionButtons::YesNo) == Answer::Yes &&
               ReadDocument(path);
    });
}

bool FileCommands::SaveAs()
{
    return Guarded("Save", [this] { return SaveToChosenFile(); });
}

bool FileCommands::SaveToChosenFile()
{
    if (!ShowFileChooser(true))
        return false;
    const std::string path = m_chooser.values.FileName;
    // Files of a byte or none hold nothing worth a question.
    if (m_files.Size(path).value_or(0) > 1 &&
        m_prompts.Ask(kOverwriteQuestion, kOverwriteTitle, QuestionButtons::YesNo) != Answer::Yes)
        return false;
    std::optional<FileIdentity> written;
    if (!WriteDocument(path, written))
        return false;
    m_document.SetDocumentFile(path);
    m_document.setFileIdentity(written);
    return true;
}

bool FileCommands::Print()
{
    return Guarded("Print", [this] { return PrintText(); });
}

bool FileCommands::PrintText()
{
    const IoResult printed = m_printer.Print(m_area.text());
    if (!printed.ok)
        m_prompts.Tell("Cannot print: " + printed.error, "Print");
    return printed.ok;
}

bool FileCommands::Exit()
{
    if (m_document.HoldsText()) {
        if (!SaveFirst(kSaveTitle, false))
            return false;
        m_document.ResetDocument();
    }
    return true;
}

bool FileCommands::ShowFileChooser(bool save)
{
    ChooserValues &values = m_chooser.values;
    values.Filter = DocumentFilters;
    values.FilterIndex = FirstFilterShown;
    return m_chooser.Show(save ? ChooserAction::Save : ChooserAction::Open) &&
           !values.FileName.empty();
}

bool FileCommands::WriteDocument(const std::string &path, std::optional<FileIdentity> &written)
{
    // A one-byte-per-character text may hold a character it cannot store, which must be
    // found before anything is written; the other encodings store every character, so
    // their bytes go to the file as the area makes them, never whole in memory.
    std::optional<std::string> whole;
    if (m_area.encoding() == TextEncoding::Latin1)
        whole = m_area.contents();
    if (m_area.encoding() == TextEncoding::Latin1 && !whole) {
        const std::optional<Unstorable> found = FirstUnstorable(m_area.text());
        m_prompts.Tell("Cannot save " + Quoted(path) + ": " +
                           (found ? UnstorableReason(*found)
                                  : std::string("the text does not fit this document's "
                                                "encoding. Nothing was written.")),
                       "Save");
        return false;
    }
    const std::string &finalBreak = m_document.finalBreak();
    const WriteResult result = m_files.Write(path, [&](const ByteSink &put) {
        return (whole ? put(*whole) : m_area.writeContents(put)) && put(finalBreak);
    });
    if (!result.ok) {
        m_prompts.Tell("Cannot save " + Quoted(path) + ": " + result.error, "Save");
        return false;
    }
    written = result.identity;
    return true;
}
