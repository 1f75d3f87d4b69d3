// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_scanner.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tagwright {

class TextBuffer;

// The scanner's state at the start of any line of a buffer, or at a place within a long one,
// without a pass over the whole document: states are kept at checkpoints every
// kCheckpointLines lines, at the places asked for within lines, and for the run of lines
// asked last, so the lines of a screen cost a line's scan each, and a jump costs at most one
// scan from the nearest state known before it. An edit forgets only what comes after it.
// A background scan fills in the checkpoints from the top in jobs that carry a copy of their
// bytes: nextJob() and takeResult() on the thread that owns the buffer, runJob() on any.
class HtmlLineStates {
public:
    static constexpr std::size_t kCheckpointLines = 64;
    using Place = std::pair<std::size_t, std::size_t>; // line, bytes into it

    // A stretch of the document for the background scan: its bytes copied, the state at
    // their start, and the places in them whose states to keep (with their offsets into
    // the bytes, ascending, the last one at their end).
    struct ScanJob {
        std::uint64_t generation = 0;
        HtmlScanState state;
        std::string bytes;
        std::vector<std::pair<Place, std::size_t>> places;
        bool last = false; // no place to keep after these
    };
    struct ScanResult {
        std::uint64_t generation = 0;
        std::vector<std::pair<Place, HtmlScanState>> states;
        bool last = false;
    };
    // The next stretch of about a megabyte from where the background scan stands; nullopt
    // when every checkpoint is known. Costs a copy of its bytes and a few line look-ups.
    std::optional<ScanJob> nextJob();
    // Scans the job's bytes: touches nothing but the job, so any thread may run it.
    static ScanResult runJob(const ScanJob &job);
    // Keeps the states a job found, unless an edit or a new buffer came after the job.
    void takeResult(const ScanResult &result);
    // True when the background scan has reached the end.
    bool isScannedThrough() const;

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
    // The place after `place` whose state the background scan keeps: the next checkpoint,
    // or one every 64 KB far into a long line.
    std::optional<Place> nextPlace(Place place) const;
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
    // Where the background scan stands: a place kept in m_known, or the line count when it
    // is through. The generation changes with every edit and buffer, so that a job made
    // before is known to be stale.
    Place m_background{0, 0};
    std::uint64_t m_generation = 0;
};

} // namespace tagwright
