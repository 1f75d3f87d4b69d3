// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_line_states.h"

#include "core/text_buffer.h"

#include <algorithm>

namespace tagwright {

namespace {

// Scanned in pieces of at most this much, so a long stretch is never copied whole.
constexpr std::size_t kScanPiece = 256 * 1024;
// The run of lines asked last; past this it keeps only its second half.
constexpr std::size_t kLongestRun = 8192;
// A scan this short is near enough to do while a piece is laid out.
constexpr std::size_t kNearBytes = 64 * 1024;

} // namespace

void HtmlLineStates::setBuffer(const TextBuffer *buffer)
{
    m_buffer = buffer;
    m_scannedBytes = 0;
    clear();
}

void HtmlLineStates::clear()
{
    m_known.clear();
    m_known.emplace(Place{0, 0}, HtmlScanState{});
    m_run.clear();
    m_runLine = 0;
}

HtmlScanState HtmlLineStates::scan(std::size_t from, std::size_t to, HtmlScanState state)
{
    while (from < to) {
        const std::size_t length = std::min(to - from, kScanPiece);
        state = scanHtml(m_buffer->bytes(from, length), state);
        m_scannedBytes += length;
        from += length;
    }
    return state;
}

HtmlScanState HtmlLineStates::stateAt(std::size_t line, std::size_t within)
{
    if (within > 0) {
        auto known = std::prev(m_known.upper_bound({line, within}));
        if (known->first == Place{line, within})
            return known->second;
        std::size_t from = 0;
        HtmlScanState state;
        if (known->first.first == line) {
            from = known->first.second;
            state = known->second;
        } else {
            state = stateAt(line, 0);
        }
        const std::size_t start = m_buffer->lineStart(line);
        // Far into a long line, a place is kept every kNearBytes on the way, so that the
        // pieces before this one are near a known state too.
        for (std::size_t next = (from / kNearBytes + 1) * kNearBytes; next < within;
             next += kNearBytes) {
            state = scan(start + from, start + next, state);
            from = next;
            m_known.emplace(Place{line, from}, state);
        }
        state = scan(start + from, start + within, state);
        m_known.emplace(Place{line, within}, state);
        return state;
    }

    const std::size_t runEnd = m_runLine + m_run.size();
    if (!m_run.empty() && line >= m_runLine && line < runEnd)
        return m_run[line - m_runLine];
    // Lines just below the run, as the next rows of a screen are: a line's scan each.
    if (!m_run.empty() && line >= runEnd && line - runEnd < kCheckpointLines)
        return scanToLine({runEnd - 1, 0}, m_run.back(), line);
    auto known = std::prev(m_known.upper_bound({line, 0}));
    if (!m_run.empty() && runEnd - 1 <= line && Place{runEnd - 1, 0} > known->first)
        return scanToLine({runEnd - 1, 0}, m_run.back(), line);
    m_run.clear();
    return scanToLine(known->first, known->second, line);
}

HtmlScanState HtmlLineStates::scanToLine(Place known, HtmlScanState state, std::size_t line)
{
    auto [current, within] = known;
    if (within > 0) {
        state = scan(m_buffer->lineStart(current) + within, m_buffer->lineStart(current + 1),
                     state);
        ++current;
        m_run.clear();
    }
    const bool extendsRun = !m_run.empty() && m_runLine + m_run.size() == current + 1;
    // Far away: from checkpoint to checkpoint in large pieces, keeping each.
    if (line - current > kCheckpointLines) {
        for (std::size_t next = (current / kCheckpointLines + 1) * kCheckpointLines;
             next <= line; next += kCheckpointLines) {
            state = scan(m_buffer->lineStart(current), m_buffer->lineStart(next), state);
            current = next;
            m_known.insert_or_assign(Place{current, 0}, state);
        }
        m_run.clear();
    } else if (!extendsRun) {
        m_run.clear();
    }
    // Near: line by line, each line's state kept in the run.
    if (m_run.empty()) {
        m_runLine = current;
        m_run.push_back(state);
    }
    for (std::size_t next = current + 1; next <= line; ++next) {
        state = scan(m_buffer->lineStart(next - 1), m_buffer->lineStart(next), state);
        if (next % kCheckpointLines == 0)
            m_known.insert_or_assign(Place{next, 0}, state);
        m_run.push_back(state);
    }
    if (m_run.size() > kLongestRun) {
        const std::size_t dropped = m_run.size() - kLongestRun / 2;
        m_run.erase(m_run.begin(), m_run.begin() + static_cast<std::ptrdiff_t>(dropped));
        m_runLine += dropped;
    }
    return state;
}

bool HtmlLineStates::isNear(std::size_t line, std::size_t within) const
{
    const auto known = std::prev(m_known.upper_bound({line, within}));
    if (within > 0) {
        if (known->first.first == line)
            return within - known->first.second <= kNearBytes;
        if (within > kNearBytes)
            return false;
    }
    if (!m_run.empty() && line >= m_runLine && line < m_runLine + m_run.size() + kCheckpointLines)
        return true;
    return known->first.second == 0 && line - known->first.first <= kCheckpointLines;
}

std::optional<HtmlScanState> HtmlLineStates::keptAt(std::size_t line) const
{
    if (!m_run.empty() && line >= m_runLine && line < m_runLine + m_run.size())
        return m_run[line - m_runLine];
    if (const auto found = m_known.find({line, 0}); found != m_known.end())
        return found->second;
    return std::nullopt;
}

void HtmlLineStates::forgetAfter(std::size_t line, std::size_t within, bool sameLines)
{
    m_known.erase(m_known.upper_bound({line, within}), m_known.lower_bound({line + 1, 0}));
    // Within one line the next line's state tells whether anything below changed; a long
    // line is not scanned whole for that.
    const std::optional<HtmlScanState> next = keptAt(line + 1);
    if (sameLines && next && line + 1 < m_buffer->lineCount() &&
        m_buffer->lineLength(line) <= kNearBytes) {
        const HtmlScanState start = stateAt(line);
        if (keptAt(line + 1) == next &&
            scan(m_buffer->lineStart(line), m_buffer->lineStart(line + 1), start) == *next)
            return;
    }
    m_known.erase(m_known.upper_bound({line, within}), m_known.end());
    if (line < m_runLine)
        m_run.clear();
    else if (line - m_runLine + 1 < m_run.size())
        m_run.resize(line - m_runLine + 1);
}

} // namespace tagwright
