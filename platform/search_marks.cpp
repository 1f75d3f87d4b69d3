// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/search_marks.h"

#include "core/text_encoding.h"

#include <algorithm>
#include <string>

namespace tagwright {

namespace {

// What a piece of a long line is searched with on either side, so that a match across its
// ends, or a whole word or a look behind at them, is found as in the whole line.
constexpr std::size_t kContextBytes = 1024;
// The pieces whose matches are kept, at most: many screens' worth.
constexpr std::size_t kMostKnown = 4096;

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

// A piece to look at, with the bytes around it copied out of the buffer, and what was found.
struct SearchMarks::Stretch {
    Key key;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t start = 0;
    std::string bytes;
    bool atLineStart = true;
    std::vector<TextMatch> matches;
};

// The context's ends may fall inside a character: the bytes of such a one are left out.
void SearchMarks::cutAtCharacters(Stretch &stretch, bool endsInsideLine)
{
    std::string &bytes = stretch.bytes;
    std::size_t lead = 0;
    while (lead < bytes.size() && isContinuation(bytes[lead]))
        ++lead;
    bytes.erase(0, lead);
    stretch.start += lead;
    if (endsInsideLine)
        bytes.resize(bytes.size() - unfinishedUtf8Tail(bytes));
}

SearchMarks::~SearchMarks()
{
    stop();
}

void SearchMarks::setSearch(const SearchOptions &options)
{
    forget();
    const TextSearch search(options);
    if (search.isValid())
        m_search = search;
    else
        m_search.reset();
}

void SearchMarks::forget()
{
    stop();
    m_known.clear();
}

void SearchMarks::stop()
{
    if (m_stopped)
        m_stopped->store(true, std::memory_order_relaxed);
    m_stopped.reset();
    m_running.reset();
    m_pending.clear();
}

const std::vector<TextMatch> *SearchMarks::matchesOf(std::size_t line, std::size_t piece) const
{
    const auto known = m_known.find({line, piece});
    return known == m_known.end() ? nullptr : &known->second;
}

void SearchMarks::keep(std::vector<Stretch> &stretches)
{
    if (m_known.size() + stretches.size() > kMostKnown)
        m_known.clear();
    for (Stretch &stretch : stretches)
        m_known[stretch.key] = std::move(stretch.matches);
}

void SearchMarks::find(const TextBuffer &buffer, TextEncoding encoding,
                       std::span<const Piece> pieces)
{
    if (!m_search)
        return;
    const auto needed = [this](const Piece &piece) {
        const Key key{piece.line, piece.piece};
        return !m_known.contains(key) && std::ranges::find(m_pending, key) == m_pending.end();
    };
    if (std::ranges::none_of(pieces, needed))
        return;
    // One background search at a time: what it looks for and is still wanted is looked for
    // again with the rest.
    stop();
    std::vector<Stretch> stretches;
    for (const Piece &piece : pieces) {
        if (!needed(piece))
            continue;
        const std::size_t lineStart = buffer.lineStart(piece.line);
        const std::size_t lineEnd = lineStart + buffer.lineLength(piece.line);
        Stretch stretch;
        stretch.key = {piece.line, piece.piece};
        stretch.from = piece.from;
        stretch.to = piece.to;
        stretch.start = piece.from - std::min(piece.from - lineStart, kContextBytes);
        const std::size_t end = piece.to + std::min(lineEnd - piece.to, kContextBytes);
        stretch.bytes = buffer.bytes(stretch.start, end - stretch.start);
        if (encoding == TextEncoding::Utf8)
            cutAtCharacters(stretch, end < lineEnd);
        stretch.atLineStart = stretch.start == lineStart;
        stretches.push_back(std::move(stretch));
    }
    if (stretches.empty())
        return;
    const auto lookAt = [search = *m_search, encoding](Stretch &stretch) {
        bool failed = false;
        stretch.matches = search.matchesWithin({stretch.start, stretch.bytes}, stretch.atLineStart,
                                               encoding, stretch.from, stretch.to, failed);
    };
    if (!m_search->isRegularExpression()) {
        // Plain text takes time in proportion to the bytes, a few screens' worth at most.
        for (Stretch &stretch : stretches)
            lookAt(stretch);
        keep(stretches);
        return;
    }
    auto work = std::make_shared<std::vector<Stretch>>(std::move(stretches));
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto running = std::make_unique<BackgroundSearch>(
        buffer, std::vector<LinePass>{}, [work, stopped, lookAt](SearchLines &) {
            for (Stretch &stretch : *work) {
                if (stopped->load(std::memory_order_relaxed))
                    return;
                lookAt(stretch);
            }
        });
    for (const Stretch &stretch : *work)
        m_pending.push_back(stretch.key);
    m_stopped = stopped;
    if (running->start(kLongestWait)) {
        m_pending.clear();
        m_stopped.reset();
        if (!running->lackedMemory())
            keep(*work);
        return;
    }
    BackgroundSearch *search = running.get();
    connect(search, &BackgroundSearch::finished, this, [this, search, work] {
        if (m_running.get() != search)
            return;
        // Within the search's own signal, which it must outlive.
        m_running.release()->deleteLater();
        m_pending.clear();
        m_stopped.reset();
        if (!search->lackedMemory()) {
            keep(*work);
            emit found();
        }
    });
    m_running = std::move(running);
}

} // namespace tagwright
