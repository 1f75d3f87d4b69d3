#pragma once

#include "core/editing_area.h"

namespace tagwright {

class TextView;

// Makes a TextView the editing area. Offsets across this interface count bytes of the UTF-8
// text; a document stored one byte per character converts them, in time linear in its size.
class TextViewArea final : public EditingArea {
public:
    explicit TextViewArea(TextView &view);

    std::string text() const override;
    void setText(std::string_view utf8) override;
    std::optional<std::string> contents() const override;
    void setContents(std::string_view bytes) override;
    TextEncoding encoding() const override;
    std::string selectedText() const override;
    void setSelectedText(std::string_view utf8) override;
    bool holdsText() const override;
    bool isModified() const override;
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
};

} // namespace tagwright
