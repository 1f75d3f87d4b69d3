// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tagwright {

// How a line ends, as its bytes stand in the document. Only the last line has None.
enum class LineEnd : std::uint8_t { None, CrLf, Lf, Cr };
// The bytes of a line end; empty for None.
std::string_view lineEndBytes(LineEnd end);

// Where an edit left the text: `offset` is the first changed byte, `removed` the number of
// bytes that were there before, `inserted` the bytes there now.
struct TextChange {
    std::size_t offset = 0;
    std::size_t removed = 0;
    std::string_view inserted;
    // What the edit's maker marked it with (replaceMarked()), told again by its undo and redo.
    std::uint8_t mark = 0;
};

// The document's bytes exactly as read, in the encoding they are stored in (UTF-8 or one
// byte per character). Lines end at CR LF, LF or a lone CR; every other byte, U+2028 and
// U+2029 included, is a plain character. Nothing is ever rewritten that an edit did not
// replace, so a file comes back byte for byte by construction. Edits, line look-ups and
// offset <-> line conversions cost O(log n) whatever the document's size, and a look-up a
// few nanoseconds when it falls in the same block (of at most 64 KB) as the same thread's
// last one. Const reads may run on several threads at once while none edits (each thread
// remembers its own last look-up); an edit, append(), clear() or clearHistory() needs the
// buffer to itself. A loader fills it through append() before it is shared.
class TextBuffer {
public:
    TextBuffer();
    explicit TextBuffer(std::string_view bytes);
    ~TextBuffer();
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    // Adds bytes at the end without an undo step: for loading a file piece by piece.
    // A CR at the end of one piece and an LF at the start of the next make one CR LF.
    void append(std::string_view bytes);
    // Drops every byte, the undo history and the modified mark.
    void clear();

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Never 0: an empty buffer has one empty line; n breaks make n + 1 lines.
    std::size_t lineCount() const;
    // The byte offset of the line's first byte.
    std::size_t lineStart(std::size_t line) const;
    // The line's length in bytes, without its break.
    std::size_t lineLength(std::size_t line) const;
    LineEnd lineEnd(std::size_t line) const;
    // The line that holds the byte at offset; offset == size() gives the last line. The
    // LF of a CR LF belongs to the CR's line.
    std::size_t lineOf(std::size_t offset) const;

    // The bytes of [offset, offset + length), clipped to the end.
    std::string bytes(std::size_t offset, std::size_t length) const;
    // The line's bytes without its break.
    std::string line(std::size_t line) const;
    // Calls visit with consecutive pieces that together are the whole text, in order,
    // copying nothing: the way to save or scan a large document.
    void forEachPiece(const std::function<void(std::string_view)> &visit) const;

    // Puts bytes in place of [offset, offset + length) as one undo step, or as part of the
    // group that is open. A CR LF split by an edit becomes two breaks; a CR and an LF that
    // an edit brings together become one. Offsets past the end are clipped. An edit, an undo
    // or a redo that runs out of memory throws std::bad_alloc and leaves the text and the
    // history as they were (a step of several edits: unless taking back its first ones runs
    // out too).
    void replace(std::size_t offset, std::size_t length, std::string_view bytes);
    // Like replace(), but joins the previous step when that was typing too and this one
    // goes on where it stopped on the same line: a word typed is one undo step.
    void type(std::size_t offset, std::size_t length, std::string_view bytes);
    // Like replace(), with a mark its change carries to the listeners, now and at every undo
    // and redo of it: for an edit whose meaning they must know (a change of encoding).
    void replaceMarked(std::size_t offset, std::size_t length, std::string_view bytes,
                       std::uint8_t mark);
    // The next edit joins the last step, whatever it is (unless an undo, redo or group
    // comes first): for an edit made on the way to the one asked for.
    void joinNextEdit();
    // Edits between beginGroup() and endGroup() are one undo step; groups nest.
    void beginGroup();
    void endGroup();
    // Ends the typing step, so the next type() starts a step of its own (a caret move, a
    // pause).
    void breakTyping();

    bool canUndo() const;
    bool canRedo() const;
    // Undoes or redoes one step; gives the range the step left behind (offset and the
    // length of what now stands there), for the caret; nothing happens when there is none.
    struct Range {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    Range undo();
    Range redo();
    // Undoes the last step done and forgets it, with any undone after it, as if it had never
    // been made: for a change made on the way to an edit that then failed. Fails as undo().
    void takeBackLastStep();
    // Forgets every step (after loading a new document), and gives back the room the edits
    // left unused in the text: afterwards the buffer holds about what a fresh load of the
    // same bytes would. Costs a walk over the blocks of up to 64 KB the text is kept in, and a
    // copy of those it joins or trims.
    void clearHistory();

    // True when the text differs from what it was at the last markUnmodified(): undoing back
    // to that point makes it unmodified again.
    bool isModified() const;
    void markUnmodified();
    // Modified until the next markUnmodified(), whatever is undone: a text that was never
    // saved, such as one restored from a recovery file.
    void markModified();

    // Called after every change, edits, undo and redo alike (not append()), in order: what
    // a view or a recovery journal needs to follow the text. Listeners are called in the
    // order they were added and live as long as the buffer; they must not throw, the change
    // being done by then.
    void addChangeListener(std::function<void(const TextChange &)> listener);

    // The bytes the buffer has allocated: text, line index, tree and undo history, without
    // the allocator's own overhead. historyBytes() is the undo history's share. Both walk the
    // whole buffer: for figures in tests and benchmarks, not for every edit.
    std::size_t heapBytes() const;
    std::size_t historyBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tagwright
