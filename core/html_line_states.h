// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_scanner.h"

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tagwright {

class TextBuffer;

// The scanner's state at the start of any line of a buffer, or at a place within a long one,
// without a pass over the whole document: states are kept at checkpoints every
// kCheckpointLines lines, at the places asked for within lines, and for the run of lines
// asked last, so the lines of a screen cost a line's scan each, and a jump costs at most one
// scan from the nearest state known before it. An edit forgets only what comes after it.
class HtmlLineStates {
public:
    static constexpr std::size_t kCheckpointLines = 64;

    // Follows `buffer`, which must outlive it or be replaced first; nothing is known yet.
    void setBuffer(const TextBuffer *buffer);
    // The state before the byte `within` bytes into line (0: at the line's start).
    HtmlScanState stateAt(std::size_t line, std::size_t within = 0);
    // True when stateAt() can answer with a short scan: the lines near a known state.
    bool isNear(std::size_t line, std::size_t within = 0) const;
    // Forgets every state after `within` bytes into line: what an edit there may change.
    // When the edit left every line break where it was (`sameLines`) and the state at the
    // next line's start comes out as before, the states of the lines below are kept.
    void forgetAfter(std::size_t line, std::size_t within, bool sameLines = false);
    void clear();

    // The bytes scanned since the buffer was set: what a test watches.
    std::size_t scannedBytes() const { return m_scannedBytes; }

private:
    using Place = std::pair<std::size_t, std::size_t>; // line, bytes into it
    HtmlScanState scan(std::size_t from, std::size_t to, HtmlScanState state);
    // The state kept for the start of line, if any.
    std::optional<HtmlScanState> keptAt(std::size_t line) const;
    // Scans from a known place to the start of line, keeping the checkpoints passed.
    HtmlScanState scanToLine(Place known, HtmlScanState state, std::size_t line);

    const TextBuffer *m_buffer = nullptr;
    // Checkpoints (bytes into the line 0) and places within lines.
    std::map<Place, HtmlScanState> m_known;
    // The states at the starts of the lines from m_runLine on, in order.
    std::size_t m_runLine = 0;
    std::vector<HtmlScanState> m_run;
    std::size_t m_scannedBytes = 0;
};

} // namespace tagwright
