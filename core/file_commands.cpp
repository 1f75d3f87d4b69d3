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
#include <optional>

namespace tagwright {

namespace {

constexpr std::string_view kSaveQuestion = "Do you want to save?";
constexpr std::string_view kSaveTitle = "Save?";
constexpr std::string_view kOpeningTitle = "Opening New Document";
constexpr std::string_view kOverwriteQuestion = "Overwrite File?";
constexpr std::string_view kOverwriteTitle = "Overwrite";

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

SplitFile SplitFinalBreak(std::string_view bytes)
{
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
        m_prompts.Tell("Cannot open " + Quoted(path) + ": the file is too large (" +
                           std::to_string(*size) + " bytes); Tagwright opens files of up to " +
                           std::to_string(kLargestFile) + " bytes.",
                       "Open");
        return false;
    }
    const ReadResult read = m_files.Read(path);
    if (!read.ok) {
        m_prompts.Tell("Cannot open " + Quoted(path) + ": " + read.error, "Open");
        return false;
    }
    const SplitFile file = SplitFinalBreak(read.bytes);
    m_area.setContents(file.text);
    m_document.setFinalBreak(file.finalBreak);
    m_document.SetDocumentFile(path);
    return true;
}

bool FileCommands::Save()
{
    if (!m_document.IsTitled())
        return SaveAs();
    return WriteDocument(m_document.DocumentPath());
}

bool FileCommands::SaveAs()
{
    if (!ShowFileChooser(true))
        return false;
    const std::string path = m_chooser.values.FileName;
    // Files of a byte or none hold nothing worth a question.
    if (m_files.Size(path).value_or(0) > 1 &&
        m_prompts.Ask(kOverwriteQuestion, kOverwriteTitle, QuestionButtons::YesNo) != Answer::Yes)
        return false;
    if (!WriteDocument(path))
        return false;
    m_document.SetDocumentFile(path);
    return true;
}

bool FileCommands::Print()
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

bool FileCommands::WriteDocument(const std::string &path)
{
    const std::optional<std::string> contents = m_area.contents();
    if (!contents) {
        const std::optional<Unstorable> found = FirstUnstorable(m_area.text());
        m_prompts.Tell("Cannot save " + Quoted(path) + ": " +
                           (found ? UnstorableReason(*found)
                                  : std::string("the text does not fit this document's "
                                                "encoding. Nothing was written.")),
                       "Save");
        return false;
    }
    const IoResult written = m_files.Write(path, *contents + m_document.finalBreak());
    if (!written.ok)
        m_prompts.Tell("Cannot save " + Quoted(path) + ": " + written.error, "Save");
    return written.ok;
}

} // namespace tagwright
