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
// A background job: a copy this size takes the GUI thread about a tenth of a millisecond,
// and its scan a few milliseconds on the worker.
constexpr std::size_t kJobBytes = 1024 * 1024;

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
    m_background = {0, 0};
    ++m_generation;
}

std::optional<HtmlLineStates::Place> HtmlLineStates::nextPlace(Place place) const
{
    auto [line, within] = place;
    const std::size_t lines = m_buffer->lineCount();
    while (true) {
        const std::size_t next = (within / kNearBytes + 1) * kNearBytes;
        if (next < m_buffer->lineLength(line))
            return Place{line, next};
        if (line + 1 >= lines)
            return std::nullopt;
        const std::size_t checkpoint = (line / kCheckpointLines + 1) * kCheckpointLines;
        const std::size_t until = std::min(checkpoint, lines - 1);
        // No line in between can be long when all of them together are short.
        if (m_buffer->lineStart(until) - m_buffer->lineStart(line + 1) <= kNearBytes) {
            if (until == checkpoint)
                return Place{checkpoint, 0};
            line = until;
        } else {
            ++line;
            if (line % kCheckpointLines == 0)
                return Place{line, 0};
        }
        within = 0;
    }
}

std::optional<HtmlLineStates::ScanJob> HtmlLineStates::nextJob()
{
    if (!m_buffer || isScannedThrough())
        return std::nullopt;
    const auto known = m_known.find(m_background);
    ScanJob job;
    job.generation = m_generation;
    job.state = known->second;
    const std::size_t start = m_buffer->lineStart(m_background.first) + m_background.second;
    Place place = m_background;
    std::size_t end = start;
    while (end - start < kJobBytes) {
        const std::optional<Place> next = nextPlace(place);
        if (!next) {
            job.last = true;
            break;
        }
        place = *next;
        end = m_buffer->lineStart(place.first) + place.second;
        job.places.emplace_back(place, end - start);
    }
    if (job.places.empty()) {
        m_background = {m_buffer->lineCount(), 0};
        return std::nullopt;
    }
    job.bytes = m_buffer->bytes(start, end - start);
    return job;
}

HtmlLineStates::ScanResult HtmlLineStates::runJob(const ScanJob &job)
{
    ScanResult result;
    result.generation = job.generation;
    result.last = job.last;
    result.states.reserve(job.places.size());
    HtmlScanState state = job.state;
    std::size_t from = 0;
    for (const auto &[place, offset] : job.places) {
        state = scanHtml(std::string_view(job.bytes).substr(from, offset - from), state);
        result.states.emplace_back(place, state);
        from = offset;
    }
    return result;
}

void HtmlLineStates::takeResult(const ScanResult &result)
{
    if (!m_buffer || result.generation != m_generation || result.states.empty())
        return;
    for (const auto &[place, state] : result.states)
        m_known.insert_or_assign(place, state);
    m_background = result.last ? Place{m_buffer->lineCount(), 0} : result.states.back().first;
}

bool HtmlLineStates::isScannedThrough() const
{
    return !m_buffer || m_background.first >= m_buffer->lineCount();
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
        state =
            scan(m_buffer->lineStart(current) + within, m_buffer->lineStart(current + 1), state);
        ++current;
        m_run.clear();
    }
    const bool extendsRun = !m_run.empty() && m_runLine + m_run.size() == current + 1;
    // Far away: from checkpoint to checkpoint in large pieces, keeping each.
    if (line - current > kCheckpointLines) {
        for (std::size_t next = (current / kCheckpointLines + 1) * kCheckpointLines; next <= line;
             next += kCheckpointLines) {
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
    // A job out now read the bytes before the edit; the background scan goes on from the
    // last state it knows before it.
    ++m_generation;
    m_known.erase(m_known.upper_bound({line, within}), m_known.lower_bound({line + 1, 0}));
    m_background = std::min(m_background, std::prev(m_known.upper_bound({line, within}))->first);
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
