// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/encoding_commands.h"

#include "core/caret_status.h"
#include "core/document_state.h"
#include "core/editing_area.h"
#include "core/out_of_memory.h"
#include "core/prompts.h"
#include "core/text_buffer.h"
#include "core/text_document.h"

#include <memory>
#include <new>
#include <optional>

namespace tagwright {

namespace {

constexpr std::string_view kEncodingTitle = QT_TRANSLATE_NOOP("Tagwright", "Encoding");

} // namespace

EncodingCommands::EncodingCommands(DocumentState &document, TextDocument &text, EditingArea &area,
                                   Prompts &prompts)
    : m_document(document)
    , m_text(nullptr)
    , m_area(area)
    , m_prompts(prompts)
{
    follow(text);
    m_document.addResetListener(
        [this](const std::optional<FileIdentity> &) { m_markAdded = false; });
}

void EncodingCommands::follow(TextDocument &text)
{
    if (m_text)
        m_text->removeListener(m_listening);
    m_text = &text;
    // A mark added to another document's bytes says nothing of this one's.
    m_markAdded = false;
    // The final break is kept apart from the text, in the file's encoding: it follows every
    // change of that, an undo's too.
    m_listening = text.addListener(
        {[this](const DocumentChange &change) {
             m_markAdded = false;
             if (change.fileBefore)
                 m_document.setFinalBreak(convertedBreak(
                     m_document.finalBreak(), *change.fileBefore, m_text->fileEncoding()));
         },
         [this] { m_markAdded = false; }});
}

bool EncodingCommands::choose(TextEncoding encoding)
{
    if (encoding == m_text->fileEncoding() || m_text->isReadOnly())
        return true;
    // A text that was never read from a file (a new one) has no bytes to read again.
    const bool asRead = m_document.isTitled() && (!m_text->isModified() || m_markAdded);
    try {
        return asRead ? readAgain(encoding) : convert(encoding);
    } catch (const std::bad_alloc &) {
        m_prompts.tell(kOutOfMemory, translated(kEncodingTitle));
        return false;
    }
}

bool EncodingCommands::readAgainInPlace(TextEncoding encoding)
{
    // Only between the one-byte readings of UTF-8 files (UTF-8, with or without its mark, and
    // Latin-1) do the stored bytes stay the file's, but for a mark at the start.
    const TextEncoding file = m_text->fileEncoding();
    const TextEncoding stored = m_text->storedEncoding();
    const auto oneByteReading = [](TextEncoding each) {
        return each == TextEncoding::Utf8 || each == TextEncoding::Utf8WithMark ||
               each == TextEncoding::Latin1;
    };
    if (!oneByteReading(file) || stored != storedEncodingOf(file))
        return false;
    // The mark the file itself starts with: none when the last reading only added one.
    const std::string_view oldMark = m_markAdded ? std::string_view() : byteOrderMark(file);
    const TextBuffer &buffer = m_text->buffer();
    if (encoding == TextEncoding::Windows1252) {
        // ASCII reads the same in every one-byte reading, as most pages are: only a mark the
        // file starts with turns into characters, and the bytes stay.
        bool ascii = true;
        buffer.forEachPiece([&ascii](std::string_view piece) { ascii = ascii && isAscii(piece); });
        if (ascii) {
            m_text->takeAsRead(0, windows1252ToUtf8(oldMark), TextEncoding::Utf8, encoding);
            m_document.setFileIdentity(m_document.fileIdentity());
            return true;
        }
        // Every byte decodes, one at a time: the pieces go straight into the new text, through
        // one piece of room reused, so that 20 MB cost no more than a load of them.
        auto decoded = std::make_unique<TextBuffer>();
        std::string piece;
        appendWindows1252AsUtf8(piece, oldMark);
        buffer.forEachPiece([&](std::string_view bytes) {
            appendWindows1252AsUtf8(piece, bytes);
            decoded->append(piece);
            piece.clear();
        });
        decoded->append(piece);
        m_text->replaceText(std::move(decoded), TextEncoding::Utf8, encoding);
        m_document.setFileIdentity(m_document.fileIdentity());
        return true;
    }
    if (!oneByteReading(encoding))
        return false;
    if (stored == TextEncoding::Latin1 && encoding != TextEncoding::Latin1) {
        // A character cut between two pieces is checked whole.
        std::string carried;
        bool valid = true;
        buffer.forEachPiece([&](std::string_view piece) {
            if (!valid)
                return;
            carried.append(piece);
            const std::size_t tail = unfinishedUtf8Tail(carried);
            valid = isValidUtf8(std::string_view(carried).substr(0, carried.size() - tail));
            carried.erase(0, carried.size() - tail);
        });
        // What does not decode is told by the reading that names its line.
        if (!valid || !carried.empty())
            return false;
    }
    const std::string_view mark = byteOrderMark(TextEncoding::Utf8WithMark);
    std::size_t front = 0;
    std::string_view newFront = oldMark;
    bool markAdded = false;
    if (encoding == TextEncoding::Utf8WithMark) {
        newFront = {};
        if (!oldMark.empty())
            ; // the mark is the file's and stays apart from the text
        else if (buffer.bytes(0, mark.size()) == mark)
            front = mark.size(); // the text's first character was the mark all along
        else
            markAdded = true;
    }
    m_text->takeAsRead(front, newFront, storedEncodingOf(encoding), encoding);
    m_document.setFileIdentity(m_document.fileIdentity());
    // The bytes stay as they are: the mark the file lacks comes with the next save, as after
    // the reading that decodes the bytes anew.
    if (markAdded) {
        m_text->markModified();
        m_markAdded = true;
    }
    return true;
}

bool EncodingCommands::readAgain(TextEncoding encoding)
{
    if (readAgainInPlace(encoding))
        return true;
    // An unmodified text gives back exactly the bytes it was read from, but for a mark its
    // last reading added.
    std::optional<std::string> bytes = m_area.contents();
    if (!bytes)
        return convert(encoding);
    if (m_markAdded)
        bytes->erase(0, byteOrderMark(m_text->fileEncoding()).size());
    bytes->reserve(bytes->size() + m_document.finalBreak().size());
    bytes->append(m_document.finalBreak());
    DecodedFile file = decodeFile(*bytes, encoding);
    bytes.reset();
    if (file.undecodableLine != 0) {
        m_prompts.tell(
            filledIn(translated(QT_TRANSLATE_NOOP(
                         "Tagwright", "The file cannot be read in %1: line %2 holds bytes that "
                                      "are not %1. Nothing was changed.")),
                     {translated(encodingName(encoding)), std::to_string(file.undecodableLine)}),
            translated(kEncodingTitle));
        return false;
    }
    m_text->replaceText(std::make_unique<TextBuffer>(file.text), file.stored, encoding);
    m_document.setFinalBreak(file.finalBreak);
    // The text is its file's again, in another reading of it.
    m_document.setFileIdentity(m_document.fileIdentity());
    // A mark the file lacks comes with the next save: that save changes the file. Until
    // something else changes, another choice still reads the file's own bytes.
    if (file.markMissing && !byteOrderMark(encoding).empty()) {
        m_text->markModified();
        m_markAdded = true;
    }
    return true;
}

bool EncodingCommands::convert(TextEncoding encoding)
{
    if (const std::optional<Unencodable> found = firstUnencodable(m_area.text(), encoding)) {
        m_prompts.tell(filledIn(translated(QT_TRANSLATE_NOOP(
                                    "Tagwright", "The text cannot be stored in %1: the character "
                                                 "\"%2\" (%3) on line %4 has no place in it. "
                                                 "Nothing was changed.")),
                                {translated(encodingName(encoding)), found->character,
                                 codePointName(found->codePoint), std::to_string(found->line)}),
                       translated(kEncodingTitle));
        return false;
    }
    return m_text->chooseFileEncoding(encoding);
}

} // namespace tagwright
