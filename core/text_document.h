// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// One change of a document's text, as its listeners hear it.
struct DocumentChange {
    TextChange text;
    // The change stored the text anew in another encoding: one byte per character became
    // UTF-8, or an undo took that back. Offsets map across it with offsetAfter(), never by
    // simple shifting, since a character's size changed inside the replaced span.
    bool reencoded = false;
    // The stored encoding after the change.
    TextEncoding encoding = TextEncoding::Utf8;
    // The file encoding before the change, when the change chose another (or its undo or
    // redo took that back or made it again); the stored bytes are then unchanged.
    std::optional<TextEncoding> fileBefore = std::nullopt;
    // Set when the change converted the line break the file ends with too: what it was
    // before, in the file's bytes (finalBreak() is what it is now).
    std::optional<std::string_view> finalBreakBefore = std::nullopt;
};

// Where offset, a character boundary before the change, stands after it: moved with the
// text, and inside a re-encoded span kept on the same character.
std::size_t offsetAfter(const DocumentChange &change, std::size_t offset);

// A document's text: its bytes, the encoding they are stored in, the encoding its file was
// read in, its undo history and whether it differs from what was last read or saved. The
// stored encoding is UTF-8 or one byte per character (Latin-1); a file read in UTF-16 is
// stored as UTF-8. A one-byte text given a character it cannot hold is stored anew as UTF-8
// within the undo step of the edit that brings the character, so undoing that edit brings
// the one-byte text back, and no step before it is lost. Every edit goes through here, so the
// listeners hear every change in order, whoever made it; a view shows a document, and as many views
// or none may follow one. Not thread-safe, like its buffer.
class TextDocument {
public:
    TextDocument();
    TextDocument(const TextDocument &) = delete;
    TextDocument &operator=(const TextDocument &) = delete;

    const TextBuffer &buffer() const { return *m_buffer; }
    std::size_t size() const { return m_buffer->size(); }
    // What the bytes are stored in: UTF-8 or Latin-1.
    TextEncoding storedEncoding() const { return m_stored; }
    // What the document's file was read in, and is written back in.
    TextEncoding fileEncoding() const { return m_file; }
    // A one-byte file whose text is stored as UTF-8 may hold a character the file cannot.
    bool mayHoldUnstorable() const
    {
        return m_stored == TextEncoding::Utf8 &&
               (m_file == TextEncoding::Latin1 || m_file == TextEncoding::Windows1252);
    }
    // Makes `file` the encoding the text is written in, as one undo step, storing a one-byte
    // text as UTF-8 on the way where `file` needs that; the characters stay as they are. The
    // caller has made sure that `file` can store each of them (firstUnencodable()). An empty
    // text takes the encoding without a step, as it reads the same in every one. False when
    // read-only; throws std::bad_alloc with nothing changed.
    bool chooseFileEncoding(TextEncoding file);

    // The line break the file ends with, in the file's own bytes (UTF-16 for a UTF-16 file):
    // kept apart from the text, written back after it. CR LF for a new document.
    const std::string &finalBreak() const { return m_finalBreak; }
    void setFinalBreak(std::string_view lineBreak) { m_finalBreak = lineBreak; }

    // The file the text was read from or saved to, its path as raw bytes; empty while the
    // document has none.
    const std::string &path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    // What that file was when the text was last its own (read or written here, or restored
    // with what the file was then); nullopt when the document has no file or never had it.
    const std::optional<FileIdentity> &fileIdentity() const { return m_fileIdentity; }
    void setFileIdentity(std::optional<FileIdentity> identity) { m_fileIdentity = identity; }
    // The document's own line break, as stored: the text's first, else the one the file ends
    // with, else CR LF. What Enter and every command put in for a new line. Costs O(log n).
    std::string_view lineBreak() const;
    // Writes every line break of the text, and the one the file ends with, as `to`: one undo
    // step, which takes the final break back too, and nothing at all when every break is `to`
    // already. Reads and copies the whole text. False when read-only.
    bool convertLineBreaks(LineEnd to);

    // Takes new bytes as the whole text: nothing to undo, unmodified, the listeners told by
    // onReplaced. `file` defaults to the stored encoding; a UTF-8 text may name a UTF-16 or
    // one-byte file.
    void replaceText(std::unique_ptr<TextBuffer> bytes, TextEncoding stored,
                     std::optional<TextEncoding> file = std::nullopt);

    // Takes the bytes it holds, with `front` bytes at the start replaced by `newFront`, as a
    // new whole text read in `file` and stored in `stored`: as replaceText() with those bytes,
    // without building them anew. For a file read again whose bytes stay as they are stored.
    void takeAsRead(std::size_t front, std::string_view newFront, TextEncoding stored,
                    TextEncoding file);

    // A read-only document (a preview) refuses every edit, undo and redo included.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // True when the text differs from what it was when last read or saved.
    bool isModified() const { return m_buffer->isModified(); }
    // Counts as modified until the next markUnmodified(), whatever is undone: a restored text.
    void markModified() { m_buffer->markModified(); }
    void markUnmodified() { m_buffer->markUnmodified(); }

    // The stored bytes of UTF-8 text, storing the document as UTF-8 first when its one byte
    // per character cannot hold the text; the next edit (the one that puts the text in)
    // joins that change's step, and when that edit runs out of memory, the text is stored as it
    // was again. Nullopt when read-only.
    std::optional<std::string> storable(std::string_view utf8);

    // Edits as TextBuffer's, refused (false) when read-only.
    bool replace(std::size_t from, std::size_t to, std::string_view bytes);
    bool type(std::size_t from, std::size_t to, std::string_view bytes);
    void beginGroup()
    {
        m_reencodedForEdit = false;
        m_buffer->beginGroup();
    }
    void endGroup() { m_buffer->endGroup(); }
    void breakTyping() { m_buffer->breakTyping(); }
    bool canUndo() const { return !m_readOnly && m_buffer->canUndo(); }
    bool canRedo() const { return !m_readOnly && m_buffer->canRedo(); }
    // The range the step left behind, as TextBuffer's; nullopt when there was none.
    std::optional<TextBuffer::Range> undo();
    std::optional<TextBuffer::Range> redo();

    // Listeners, called in the order they were added (one added during the calls from the
    // next change on); a view that stops showing the document removes its own. onChange hears every
    // edit, undo and redo; onReplaced a new whole text.
    struct Listener {
        std::function<void(const DocumentChange &)> onChange;
        std::function<void()> onReplaced;
    };
    using ListenerId = std::size_t;
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

private:
    void follow(TextBuffer &buffer);
    // Stores a one-byte text as UTF-8 with a marked edit that undo takes back; false when
    // nothing needed an edit (ASCII reads the same either way).
    bool storeAsUtf8();
    void announce(const TextChange &change);
    template<typename Edit>
    void editAfterReencoding(Edit &&edit);
    void undoBuffer(const std::function<void()> &undo);
    void tell(const DocumentChange &change);
    template<typename Call>
    void callListeners(Call &&call);

    std::unique_ptr<TextBuffer> m_buffer;
    TextEncoding m_stored = TextEncoding::Utf8;
    TextEncoding m_file = TextEncoding::Utf8;
    std::string m_finalBreak{"\r\n"};
    std::string m_path;
    std::optional<FileIdentity> m_fileIdentity;
    // The final breaks that conversions changed, oldest first, and how many of them are done:
    // an undo or redo of a conversion's step takes its final break back or brings it again.
    struct FinalBreakChange {
        std::string before;
        std::string after;
    };
    std::vector<FinalBreakChange> m_finalBreakChanges;
    std::size_t m_finalBreaksDone = 0;
    bool m_redoing = false;
    bool m_readOnly = false;
    // Set while an undo is under way: a re-encoding undone stores the text one byte per
    // character again.
    bool m_undoing = false;
    // Set while takeAsRead() edits: the listeners hear only the new whole text.
    bool m_quiet = false;
    // Set by storable() when it stored the text anew in a step that the next edit joins.
    bool m_reencodedForEdit = false;
    // While the listeners are called, one removed is only marked (id 0) and one added waits
    // in m_added, so that the list never moves under a call and a keystroke copies nothing.
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    std::vector<std::pair<ListenerId, Listener>> m_added;
    ListenerId m_nextListener = 1;
    int m_calling = 0;
};

} // namespace tagwright
