/*
 * Translates between a widget's document and the bytes and UTF-8 offsets its callers use, keeping
 * no copy of the text: reads are rebuilt from the document.
 */
#pragma once

#include "core/editing_area.h"

class QPlainTextEdit;

namespace tagwright {

// Makes a plain text widget the editing area, giving back exactly the bytes it was given.
class TextBoxArea final : public EditingArea {
public:
    explicit TextBoxArea(QPlainTextEdit &box);

    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::optional<std::string> contents() const override;
    void setContents(std::string_view bytes) override;
    TextEncoding encoding() const override { return m_encoding; }
    bool writeContents(const std::function<bool(std::string_view)> &put) const override;
    std::string selectedText() const override;
    void setSelectedText(std::string_view utf8) override;
    bool holdsText() const override;
    bool isModified() const override;
    std::size_t selectionStart() const override;
    std::size_t selectionLength() const override;
    void select(std::size_t start, std::size_t length) override;

private:
    void load(std::string_view bytes, TextEncoding encoding);

    // Held by reference, so the widget must outlive this object.
    QPlainTextEdit &m_box;
    // Set by load(); for UTF-16, setContents() must overwrite it afterwards, because that text is
    // loaded as UTF-8 without its two-byte mark.
    TextEncoding m_encoding = TextEncoding::Utf8;
};

} // namespace tagwright
