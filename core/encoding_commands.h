// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"
#include "core/translation.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright {

class DocumentState;
class EditingArea;
class Prompts;
class TextDocument;

// Document > Encoding: the encoding the document's file is read and written in. A text that
// is still its file's (unmodified) is read again from the bytes it was read from, in the
// chosen encoding, which touches no file and starts the undo history afresh; where that
// encoding has a byte order mark the bytes lack, the text counts as modified, as its next
// save adds the mark, and the next choice still reads the bytes as they were. A changed or
// new text keeps its characters and is written in the chosen encoding from now on, as one
// undo step.
// Either is refused with a message, changing nothing, where the bytes do not decode (naming
// the line) or a character has no bytes in the encoding (naming the line and the character).
// It keeps the final break in the file's encoding through every change of it, undo included.
class EncodingCommands {
public:
    EncodingCommands(DocumentState &document, TextDocument &text, EditingArea &area,
                     Prompts &prompts);
    EncodingCommands(const EncodingCommands &) = delete;
    EncodingCommands &operator=(const EncodingCommands &) = delete;

    // False when it was refused (or memory ran out, which is told too).
    bool choose(TextEncoding encoding);
    // Works on `text` from now on: the editing area shows it in place of the last one.
    void follow(TextDocument &text);

    // The messages in the user's language from now on; as written until then.
    void translateWith(Translate translate) { m_translate = std::move(translate); }

private:
    bool readAgain(TextEncoding encoding);
    // readAgain() without a whole copy of the file's bytes, where the stored bytes stay as
    // they are but for a mark at the start, or decode piece by piece; false, having changed
    // nothing, where they do not.
    bool readAgainInPlace(TextEncoding encoding);
    bool convert(TextEncoding encoding);
    std::string translated(std::string_view marked) const { return m_translate(marked); }

    DocumentState &m_document;
    TextDocument *m_text;
    std::size_t m_listening = 0;
    EditingArea &m_area;
    Prompts &m_prompts;
    Translate m_translate = [](std::string_view text) { return std::string(text); };
    // The last reading added a mark the file lacks, and nothing changed since.
    bool m_markAdded = false;
};

} // namespace tagwright
