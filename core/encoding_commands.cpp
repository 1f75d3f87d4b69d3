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
    , m_text(text)
    , m_area(area)
    , m_prompts(prompts)
{
    // The final break is kept apart from the text, in the file's encoding: it follows every
    // change of that, an undo's too.
    m_text.addListener({[this](const DocumentChange &change) {
                            m_markAdded = false;
                            if (change.fileBefore)
                                m_document.setFinalBreak(convertedBreak(m_document.finalBreak(),
                                                                        *change.fileBefore,
                                                                        m_text.fileEncoding()));
                        },
                        [this] { m_markAdded = false; }});
    m_document.addResetListener(
        [this](const std::optional<FileIdentity> &) { m_markAdded = false; });
}

bool EncodingCommands::choose(TextEncoding encoding)
{
    if (encoding == m_text.fileEncoding() || m_text.isReadOnly())
        return true;
    // A text that was never read from a file (a new one) has no bytes to read again.
    const bool asRead = m_document.isTitled() && (!m_text.isModified() || m_markAdded);
    try {
        return asRead ? readAgain(encoding) : convert(encoding);
    } catch (const std::bad_alloc &) {
        m_prompts.tell(kOutOfMemory, translated(kEncodingTitle));
        return false;
    }
}

bool EncodingCommands::readAgain(TextEncoding encoding)
{
    // An unmodified text gives back exactly the bytes it was read from, but for a mark its
    // last reading added.
    std::optional<std::string> bytes = m_area.contents();
    if (!bytes)
        return convert(encoding);
    if (m_markAdded)
        bytes->erase(0, byteOrderMark(m_text.fileEncoding()).size());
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
    m_text.replaceText(std::make_unique<TextBuffer>(file.text), file.stored, encoding);
    m_document.setFinalBreak(file.finalBreak);
    // The text is its file's again, in another reading of it.
    m_document.setFileIdentity(m_document.fileIdentity());
    // A mark the file lacks comes with the next save: that save changes the file. Until
    // something else changes, another choice still reads the file's own bytes.
    if (file.markMissing && !byteOrderMark(encoding).empty()) {
        m_text.markModified();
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
    return m_text.chooseFileEncoding(encoding);
}

} // namespace tagwright
