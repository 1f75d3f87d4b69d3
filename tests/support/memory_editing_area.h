// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/editing_area.h"

namespace tagwright {

// An editing area that is only a string and a selection, with no widget behind it: the
// reference the real one is tested against, and what the core's own tests edit.
class MemoryEditingArea final : public EditingArea {
public:
    std::string text() const override { return m_text; }
    void setText(std::string_view utf8) override;
    std::optional<std::string> contents() const override;
    void setContents(std::string_view bytes) override;
    TextEncoding encoding() const override { return m_encoding; }
    std::string selectedText() const override;
    void setSelectedText(std::string_view utf8) override;
    const std::string &finalBreak() const override { return m_finalBreak; }
    void setFinalBreak(std::string_view lineBreak) override { m_finalBreak = lineBreak; }
    std::string_view lineBreak() const override;
    const std::string &documentPath() const override { return m_path; }
    void setDocumentPath(std::string path) override { m_path = std::move(path); }
    const std::optional<FileIdentity> &fileIdentity() const override { return m_identity; }
    void setFileIdentity(std::optional<FileIdentity> identity) override { m_identity = identity; }
    bool holdsText() const override { return !m_text.empty(); }
    bool isModified() const override { return m_modified; }
    void markSaved() override { m_modified = false; }
    std::size_t selectionStart() const override { return m_start; }
    std::size_t selectionLength() const override { return m_length; }
    void select(std::size_t start, std::size_t length) override;

private:
    std::string m_text;
    std::string m_finalBreak{"\r\n"};
    std::string m_path;
    std::optional<FileIdentity> m_identity;
    std::size_t m_start = 0;
    std::size_t m_length = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_modified = false;
};

} // namespace tagwright
