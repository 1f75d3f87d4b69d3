// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document_state.h"

#include "core/editing_area.h"
#include "core/markup.h"

#include <utility>

namespace tagwright {

const std::string_view DefaultTemplate = "<!--This document was created with Tagwright-->\r\n"
                                         "<HTML>\r\n"
                                         "<HEAD>\r\n"
                                         "<TITLE></TITLE>\r\n"
                                         "</HEAD>\r\n"
                                         "<BODY>\r\n"
                                         "\r\n"
                                         "</BODY>\r\n"
                                         "\r\n"
                                         "</HTML>";

bool IsTitled(std::string_view title)
{
    return title > DefaultTitle;
}

DocumentState::DocumentState(EditingArea &area)
    : m_area(area)
{
    m_area.setFinalBreak(LineBreak);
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

bool DocumentState::IsTitled() const
{
    return tagwright::IsTitled(m_title);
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

void DocumentState::LoadTemplate()
{
    m_area.setText(DefaultTemplate);
    m_area.setFinalBreak(LineBreak);
    announceReset(std::nullopt);
}

void DocumentState::ResetDocument()
{
    m_area.setText({});
    m_area.setFinalBreak(LineBreak);
    SetDocumentFile({});
    announceReset(std::nullopt);
}

void DocumentState::setFileIdentity(std::optional<FileIdentity> identity)
{
    m_fileIdentity = identity;
    announceReset(m_fileIdentity);
}

void DocumentState::SetDocumentFile(std::string path)
{
    m_path = std::move(path);
    m_fileIdentity.reset();
    m_title = std::string(DefaultTitle) + m_path;
    if (m_titleListener)
        m_titleListener(m_title);
}

} // namespace tagwright
