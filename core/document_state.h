// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

class EditingArea;

// The main window's title while the document has no file.
inline constexpr std::string_view kDefaultTitle = "Tagwright ";

// The text every new document starts from: ten lines joined by CR LF, no break at the end.
extern const std::string_view kDefaultTemplate;

// True when the title names a file, that is when it compares greater than kDefaultTitle.
bool isTitled(std::string_view title);

// The document's title, and the commands' way to its file: the text, its final break, the
// file's path and identity live in the editing area's document; the title is kept here, and
// whether the document has a file is read from it.
class DocumentState {
public:
    using TitleListener = std::function<void(const std::string &title)>;

    explicit DocumentState(EditingArea &area);
    DocumentState(const DocumentState &) = delete;
    DocumentState &operator=(const DocumentState &) = delete;

    // Called with the new title each time it changes.
    void setTitleListener(TitleListener listener);

    const std::string &title() const { return m_title; }
    // The current file's full path; empty while the document is untitled.
    const std::string &documentPath() const;
    bool isTitled() const;
    // The emptiness test: whether the editing area holds any text at all.
    bool holdsText() const;

    // Replaces the text with kDefaultTemplate; the title is not touched.
    void loadTemplate();
    // Empties the text and makes the document untitled.
    void resetDocument();
    // Gives the document a file; an empty path makes it untitled.
    void setDocumentFile(std::string path);
    // The editing area took another document in this one's place: the title becomes that
    // document's, by the rule setDocumentFile() follows.
    void followDocument();

    // The line break the document's file ends with: taken off the text when the file was
    // read and written back after the text on save. CR LF for a new document, which
    // loadTemplate() and resetDocument() make; empty for a file that ends without one.
    const std::string &finalBreak() const;
    void setFinalBreak(std::string_view lineBreak);

    // What the document's file was when it was last read or written here; nullopt when the
    // document has no file, or it was never read or written.
    const std::optional<FileIdentity> &fileIdentity() const;
    // After a read or a write of the document's file: the text is now the file's.
    void setFileIdentity(std::optional<FileIdentity> identity);
    // What the file was when a text restored from a recovery file was last the file's, so that
    // Save asks before writing over a change made since. The text is not the file's: no reset
    // is told.
    void rememberFileIdentity(std::optional<FileIdentity> identity);

    // What a recovery file and the status bar follow: the text became its file's (`file`,
    // after a read or a write) or a new document's (nullopt). A No to saving first that throws
    // the text away comes here too, with the text that takes its place. Listeners are called
    // in the order they were added.
    using ResetListener = std::function<void(const std::optional<FileIdentity> &file)>;
    void addResetListener(ResetListener listener)
    {
        m_resetListeners.push_back(std::move(listener));
    }

private:
    void announceReset(const std::optional<FileIdentity> &file) const;

    EditingArea &m_area;
    std::string m_title{kDefaultTitle};
    TitleListener m_titleListener;
    std::vector<ResetListener> m_resetListeners;
};

} // namespace tagwright
