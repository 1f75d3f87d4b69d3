// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/text_encoding.h"

#include <cstdint>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// The document as the user edits it: one text and one selection. All text crossing this
// interface is UTF-8, with every line break exactly as it stands in the document.
class EditingArea {
public:
    EditingArea() = default;
    EditingArea(const EditingArea &) = delete;
    EditingArea &operator=(const EditingArea &) = delete;
    virtual ~EditingArea() = default;

    // The whole text.
    virtual std::string text() const = 0;
    // Replaces the whole text. Afterwards the caret is at the start, nothing is selected,
    // the text counts as unmodified and there is nothing to undo.
    virtual void setText(std::string_view utf8) = 0;

    // The file's bytes: what text() holds, in the encoding the document was read in;
    // nullopt when the text holds a character that encoding cannot store.
    virtual std::optional<std::string> contents() const = 0;
    // Replaces the whole text, as setText() does, with a file's bytes, in the encoding
    // detectEncoding() finds for them. contents() then gives them back.
    virtual void setContents(std::string_view bytes) = 0;
    // The encoding of contents(): UTF-8 after setText().
    virtual TextEncoding encoding() const = 0;
    // Hands contents() to put piece by piece, so that a save need not hold a whole copy.
    // False when put returned false, or when the text does not fit the encoding (then
    // before any piece).
    virtual bool writeContents(const std::function<bool(std::string_view)> &put) const
    {
        const std::optional<std::string> whole = contents();
        return whole && put(*whole);
    }
    // False when every character of the text is known to fit the encoding, so that a save
    // need not look for one that does not; true when it may hold one.
    virtual bool mayHoldUnstorable() const
    {
        return encoding() == TextEncoding::Latin1 || encoding() == TextEncoding::Windows1252;
    }

    // Replaces the whole text, as setContents() does, with the bytes of a file of about
    // `size` bytes that source hands over, without its final line break (splitFinalBreak()).
    // An area that can shows what has come while the rest comes, and lets the user stop it.
    // Gives the final break; nullopt, the text as it was, when source failed or was stopped.
    virtual std::optional<std::string> loadContents(const ByteSource &source, std::uint64_t size);

    // The selected text; empty when only a caret is set.
    virtual std::string selectedText() const = 0;
    // Replaces the selection, or inserts at the caret, as one undo step. Afterwards nothing
    // is selected and the caret stands directly after the inserted text.
    virtual void setSelectedText(std::string_view utf8) = 0;

    // The line break the document's file ends with, kept apart from the text and written back
    // after it, in the file's bytes: CR LF for a new document, empty for a file that ends
    // without one.
    virtual const std::string &finalBreak() const = 0;
    virtual void setFinalBreak(std::string_view lineBreak) = 0;
    // The document's own line break, in UTF-8: its text's first, else the file's final one,
    // else CR LF. Every line break a command puts in is this one.
    virtual std::string_view lineBreak() const = 0;

    // The document's file, kept with its text: the path as raw bytes (empty while it has none)
    // and what the file was when the text was last its own.
    virtual const std::string &documentPath() const = 0;
    virtual void setDocumentPath(std::string path) = 0;
    virtual const std::optional<FileIdentity> &fileIdentity() const = 0;
    virtual void setFileIdentity(std::optional<FileIdentity> identity) = 0;

    // The emptiness test: true when the text is not the empty string. Constant time.
    virtual bool holdsText() const = 0;
    // True when the text was changed since the last setText(), setContents() or markSaved().
    virtual bool isModified() const = 0;
    // The text as it stands is in its file now: unmodified until it changes again, an undo
    // back past this point included.
    virtual void markSaved() = 0;

    // The selection as byte offsets into text(), on character and line-break boundaries.
    // Linear in the document's size where it is not stored as UTF-8: for tests and tools,
    // never for a command.
    virtual std::size_t selectionStart() const = 0;
    virtual std::size_t selectionLength() const = 0;
    virtual void select(std::size_t start, std::size_t length) = 0;
};

} // namespace tagwright
