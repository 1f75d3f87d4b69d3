// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <string>
#include <string_view>

namespace tagwright {

class Browser;
class DocumentState;
class FileCommands;
class Prompts;

// View > Preview in Browser: shows the document's file in the desktop's browser. A text the
// file does not hold yet (changed since it was read or saved, or never saved) is offered to
// Save first; No shows the file as it is, and an untitled document nothing.
class BrowserPreview {
public:
    BrowserPreview(const DocumentState &document, FileCommands &files, Prompts &prompts,
                   Browser &browser);
    BrowserPreview(const BrowserPreview &) = delete;
    BrowserPreview &operator=(const BrowserPreview &) = delete;

    // What the preview knows of the text: it became its file's after a read or a write
    // (true), or it was edited or became a new document's (false, as at the start).
    void setTextIsTheFiles(bool isTheFiles) { m_textIsTheFiles = isTheFiles; }

    // True when the browser was given the file.
    bool run();

    // The messages in the user's language from now on; as written until then.
    void translateWith(Translate translate) { m_translate = std::move(translate); }

private:
    std::string message(std::string_view marked, std::initializer_list<std::string_view> values)
    {
        return filledIn(m_translate(marked), values);
    }

    const DocumentState &m_document;
    FileCommands &m_files;
    Prompts &m_prompts;
    Browser &m_browser;
    bool m_textIsTheFiles = false;
    Translate m_translate = [](std::string_view text) { return std::string(text); };
};

} // namespace tagwright
