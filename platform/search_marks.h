// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/text_search.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tagwright {

// The matches of a search in the pieces of lines a TextView draws, and nowhere else: a
// piece's matches are looked for when it is drawn after the search or the text changed, and
// kept until either changes again, so a document's size and its count of matches cost
// nothing off screen. Plain text is looked for while the view paints, a few microseconds a
// piece; a regular expression, which may backtrack for long on a line, in a BackgroundSearch
// that the paint waits for kLongestWait at most, found() telling when its matches come later.
// Reads the buffer only on the thread that owns it.
class SearchMarks final : public QObject {
    Q_OBJECT
public:
    // How long a paint waits for a regular expression's matches before it goes on without.
    static constexpr std::chrono::milliseconds kLongestWait{4};

    // The bytes [from, to) of a line, piece `piece` of it as the view lays it out.
    struct Piece {
        std::size_t line = 0;
        std::size_t piece = 0;
        std::size_t from = 0;
        std::size_t to = 0;
    };

    SearchMarks() = default;
    ~SearchMarks() override;

    // Marks the matches of options from now on; an empty or invalid pattern marks none.
    void setSearch(const SearchOptions &options);
    bool isMarking() const { return m_search.has_value(); }
    // Forgets every piece's matches: the text changed.
    void forget();
    // Looks for the matches of the pieces not known yet (and not being looked for).
    void find(const TextBuffer &buffer, TextEncoding encoding, std::span<const Piece> pieces);
    // The matches that overlap a piece, in order; nullptr while they are not known.
    const std::vector<TextMatch> *matchesOf(std::size_t line, std::size_t piece) const;

signals:
    // Matches looked for in the background are known now.
    void found();

private:
    using Key = std::pair<std::size_t, std::size_t>;
    struct KeyHash {
        std::size_t operator()(const Key &key) const { return key.first * 31 + key.second; }
    };
    struct Stretch;
    static void cutAtCharacters(Stretch &stretch, bool endsInsideLine);
    void stop();
    void keep(std::vector<Stretch> &stretches);

    std::optional<TextSearch> m_search;
    std::unordered_map<Key, std::vector<TextMatch>, KeyHash> m_known;
    // The background search under way, the pieces it looks at and what tells it to stop.
    std::unique_ptr<BackgroundSearch> m_running;
    std::vector<Key> m_pending;
    std::shared_ptr<std::atomic<bool>> m_stopped;
};

} // namespace tagwright
