// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser_preview.h"

#include "core/browser.h"
#include "core/document_state.h"
#include "core/file_commands.h"
#include "core/prompts.h"

namespace tagwright {

namespace {

// Shows the document's file in a browser after offering to save a text which that file does not
// hold. The question depends on the document's own title state and on a flag set from outside
// through setTextIsTheFiles(), so whoever reads, writes or edits the text must keep that flag
// current.
constexpr std::string_view kTitle = QT_TRANSLATE_NOOP("Tagwright", "Preview in Browser");

} // namespace

BrowserPreview::BrowserPreview(const DocumentState &document, FileCommands &files, Prompts &prompts,
                               Browser &browser)
    : m_document(document)
    , m_files(files)
    , m_prompts(prompts)
    , m_browser(browser)
{}

bool BrowserPreview::run()
{
    const bool titled = m_document.isTitled();
    // A titled document whose text matches its file goes straight to the browser; an untitled one
    // is asked about whatever the flag says.
    if (!titled || !m_textIsTheFiles) {
        const std::string question =
            titled ? message(QT_TRANSLATE_NOOP("Tagwright",
                                               "The text was changed since it was saved. "
                                               "Save it before the browser shows \"%1\"?"),
                             {m_document.documentPath()})
                   : message(QT_TRANSLATE_NOOP("Tagwright",
                                               "The page has not been saved yet. Save it so "
                                               "that the browser can show it?"),
                             {});
        switch (m_prompts.ask(question, kTitle, QuestionButtons::YesNoCancel)) {
        case Answer::Yes:
            // Save names the file of an untitled document through Save As; a save that did
            // not happen shows nothing, not an older file.
            if (!m_files.save())
                return false;
            break;
        case Answer::No:
            // After No, a titled document still has its file as last saved to show, while an
            // untitled one has none.
            if (!titled)
                return false;
            break;
        case Answer::Cancel:
            return false;
        }
    }
    // Read only after the question, because saving may just have given the document its name.
    const std::string path = m_document.documentPath();
    const BrowserStart start = m_browser.show(path);
    if (start == BrowserStart::Started)
        return true;
    // Both failures to start end here with a message, whereas a cancelled question or a failed
    // save returns false without one from this method.
    m_prompts.tell(
        start == BrowserStart::NoneFound
            ? message(QT_TRANSLATE_NOOP("Tagwright", "No web browser was found to show \"%1\". "
                                                     "Install one, or make one the desktop's "
                                                     "default web browser."),
                      {path})
            : message(QT_TRANSLATE_NOOP("Tagwright", "No browser could be started to show \"%1\"."),
                      {path}),
        kTitle);
    return false;
}

} // namespace tagwright
