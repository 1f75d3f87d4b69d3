// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document_state.h"

#include "core/editing_area.h"
#include "core/markup.h"

#include <utility>

namespace tagwright {

// Keeps the window title in step with the document's file and tells listeners when the text
// becomes a file's or a new document's. Text, path, identity and final break are passed through to
// the editing area; only the title and the listeners are held here. A change of path drops the old
// identity, so a new identity has to be set after the path.
const std::string_view kDefaultTemplate = "<!--This document was created with Tagwright-->\r\n"
                                          "<HTML>\r\n"
                                          "<HEAD>\r\n"
                                          "<TITLE></TITLE>\r\n"
                                          "</HEAD>\r\n"
                                          "<BODY>\r\n"
                                          "\r\n"
                                          "</BODY>\r\n"
                                          "\r\n"
                                          "</HTML>";

bool isTitled(std::string_view title)
{
    // A longer string that begins with kDefaultTitle compares greater, so "Tagwright /a.html" is
    // titled and "Tagwright " alone is not.
    return title > kDefaultTitle;
}

DocumentState::DocumentState(EditingArea &area)
    : m_area(area)
{
    m_area.setFinalBreak(kLineBreak);
}

const std::string &DocumentState::finalBreak() const
{
    return m_area.finalBreak();
}

void DocumentState::setFinalBreak(std::string_view lineBreak)
{
    m_area.setFinalBreak(lineBreak);
}

void DocumentState::setTitleListener(TitleListener listener)
{
    m_titleListener = std::move(listener);
}

bool DocumentState::isTitled() const
{
    // The qualified name is needed: the member hides the free function of the same name.
    return tagwright::isTitled(m_title);
}

bool DocumentState::holdsText() const
{
    return m_area.holdsText();
}

void DocumentState::announceReset(const std::optional<FileIdentity> &file) const
{
    for (const ResetListener &listener : m_resetListeners)
        listener(file);
}

void DocumentState::loadTemplate()
{
    m_area.setText(kDefaultTemplate);
    m_area.setFinalBreak(kLineBreak);
    // Told last, so that listeners already find the new text and final break in place.
    announceReset(std::nullopt);
}

void DocumentState::resetDocument()
{
    m_area.setText({});
    m_area.setFinalBreak(kLineBreak);
    // Clears path and identity and calls the title listener, all before the reset listeners run.
    setDocumentFile({});
    announceReset(std::nullopt);
}

const std::string &DocumentState::documentPath() const
{
    return m_area.documentPath();
}

const std::optional<FileIdentity> &DocumentState::fileIdentity() const
{
    return m_area.fileIdentity();
}

void DocumentState::setFileIdentity(std::optional<FileIdentity> identity)
{
    m_area.setFileIdentity(identity);
    announceReset(identity);
}

void DocumentState::rememberFileIdentity(std::optional<FileIdentity> identity)
{
    m_area.setFileIdentity(identity);
}

void DocumentState::setDocumentFile(std::string path)
{
    m_area.setDocumentPath(std::move(path));
    // The identity described the file at the previous path and must not be compared with this one.
    m_area.setFileIdentity(std::nullopt);
    followDocument();
}

void DocumentState::followDocument()
{
    m_title = std::string(kDefaultTitle) + m_area.documentPath();
    if (m_titleListener)
        m_titleListener(m_title);
}

} // namespace tagwright
