// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/editing_area.h"

namespace tagwright {

class TextDocument;
class TextView;

// Makes a TextView and the document it shows at construction the editing area: the text is
// that document's, or the one follow() names, even while the view shows another for a while
// (a file's preview). Offsets across
// this interface count bytes of the UTF-8 text; a document stored one byte per character converts
// them, in time linear in its size. A UTF-16 file (with its byte order mark) is stored as UTF-8 and
// written back in UTF-16; one that is not whole, valid UTF-16 is kept one byte per character. A
// UTF-8 file's mark is kept apart from the text, and a Windows-1252 text is stored as UTF-8.
class TextViewArea final : public EditingArea {
public:
    explicit TextViewArea(TextView &view);

    // The document the area edits from now on, which the view shows: another tab's.
    void follow(TextDocument &document) { m_document = &document; }

    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::optional<std::string> contents() const override;
    void setContents(std::string_view bytes) override;
    TextEncoding encoding() const override;
    bool writeContents(const std::function<bool(std::string_view)> &put) const override;
    // Only a single-byte document stored as UTF-8, after it was given a character beyond its
    // reach, may hold one it cannot store.
    bool mayHoldUnstorable() const override;
    // Loads on a worker thread: the first screen shows read-only as soon as its bytes are
    // read, the window keeps painting but takes no input, a progress box comes up when the
    // load takes a while, and Escape (or closing the window) stops it.
    std::optional<std::string> loadContents(const ByteSource &source, std::uint64_t size) override;
    std::string selectedText() const override;
    void setSelectedText(std::string_view utf8) override;
    const std::string &finalBreak() const override;
    void setFinalBreak(std::string_view lineBreak) override;
    std::string_view lineBreak() const override;
    const std::string &documentPath() const override;
    void setDocumentPath(std::string path) override;
    const std::optional<FileIdentity> &fileIdentity() const override;
    void setFileIdentity(std::optional<FileIdentity> identity) override;
    bool holdsText() const override;
    bool isModified() const override;
    void markSaved() override;
    std::size_t selectionStart() const override;
    std::size_t selectionLength() const override;
    void select(std::size_t start, std::size_t length) override;

private:
    // The buffer's bytes, all of them, as stored.
    std::string bytes() const;
    // A UTF-8 offset of text() as an offset of the buffer, and back.
    std::size_t storedOffset(std::size_t utf8Offset) const;
    std::size_t utf8Offset(std::size_t storedOffset) const;

    TextView &m_view;
    TextDocument *m_document;
};

} // namespace tagwright
