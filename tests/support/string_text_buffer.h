// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// A stand-in for TextBuffer in tests: the same edit, undo, piece and listener operations on
// one std::string, with every edit its own undo step. Pieces are a few bytes long, so code
// that walks them meets many boundaries.
class StringTextBuffer {
public:
    static constexpr std::size_t kPieceSize = 5;

    explicit StringTextBuffer(std::string_view bytes = {})
        : m_bytes(bytes)
    {}

    std::size_t size() const { return m_bytes.size(); }
    const std::string &text() const { return m_bytes; }

    // The last piece may be shorter: 12 bytes arrive as 5, 5 and 2. Empty text gives no call.
    void forEachPiece(const std::function<void(std::string_view)> &visit) const
    {
        const std::string_view bytes = m_bytes;
        for (std::size_t at = 0; at < bytes.size(); at += kPieceSize)
            visit(bytes.substr(at, kPieceSize));
    }

    void replace(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        // Clamp the offset first, so the subtraction for the length cannot wrap. With 10 bytes,
        // offset 8 and length 5 become 8 and 2.
        offset = std::min(offset, m_bytes.size());
        length = std::min(length, m_bytes.size() - offset);
        // An edit after undoing past the unmodified point makes that point unreachable.
        m_cleanLost = m_cleanLost || m_undo.size() < m_cleanDepth;
        // The removed bytes must be copied before apply overwrites them. An empty edit also adds a
        // step.
        m_undo.push_back({offset, m_bytes.substr(offset, length), std::string(bytes)});
        m_redo.clear();
        apply(offset, length, bytes);
    }
    void type(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        replace(offset, length, bytes);
    }

    void undo() { step(m_undo, m_redo, true); }
    void redo() { step(m_redo, m_undo, false); }

    // Depth alone is not enough: mark at depth 2, undo to 1, then edit, and the depth is 2 again
    // with a different history. m_cleanLost keeps that reported as modified.
    bool isModified() const { return m_cleanLost || m_undo.size() != m_cleanDepth; }
    void markUnmodified()
    {
        m_cleanDepth = m_undo.size();
        m_cleanLost = false;
    }

    void addChangeListener(std::function<void(const TextChange &)> listener)
    {
        m_listeners.push_back(std::move(listener));
    }

private:
    struct Edit {
        std::size_t offset;
        std::string removed;
        std::string inserted;
    };

    void apply(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        m_bytes.replace(offset, length, bytes);
        // The inserted text is a view into m_bytes, taken after the replacement, so a listener
        // must copy what it wants to keep beyond the next edit.
        const TextChange change{offset, length,
                                std::string_view(m_bytes).substr(offset, bytes.size())};
        for (const auto &listener : m_listeners)
            listener(change);
    }

    // Moves one edit between the stacks and applies it directly, since going through replace would
    // record a new edit and clear the redo stack.
    void step(std::vector<Edit> &from, std::vector<Edit> &to, bool backwards)
    {
        if (from.empty())
            return;
        Edit edit = std::move(from.back());
        from.pop_back();
        const std::string &now = backwards ? edit.inserted : edit.removed;
        const std::string &then = backwards ? edit.removed : edit.inserted;
        // The length to replace is that of the text now in place. If "cd" became "xyz", undo
        // replaces 3 bytes with "cd" and redo replaces 2 with "xyz".
        apply(edit.offset, now.size(), then);
        to.push_back(std::move(edit));
    }

    std::string m_bytes;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    // Undo stack size at which the text counts as unmodified; 0 makes the initial text clean.
    std::size_t m_cleanDepth = 0;
    bool m_cleanLost = false;
    std::vector<std::function<void(const TextChange &)>> m_listeners;
};

} // namespace tagwright
