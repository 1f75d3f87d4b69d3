// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// What to look for. Without `regularExpression` the pattern is plain text; whole words are
// matches with no letter, digit or underscore right before or after them.
struct SearchOptions {
    QString pattern;
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;

    bool operator==(const SearchOptions &) const = default;
};

// A match as byte offsets into the buffer. A match lies within one line: it never holds a
// line break, so nothing a search replaces ever touches one.
struct TextMatch {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t end() const { return offset + length; }
    bool operator==(const TextMatch &) const = default;
};

enum class SearchDirection { Forward, Backward };

// A match found by a Find, and whether the search went round the end (or the start) to it.
struct FoundMatch {
    TextMatch match;
    bool wrapped = false;
};

// How a search ended. TooComplex: the matcher gave up on a line, at PCRE2's match, depth or
// heap limit, which a pattern that backtracks without end (such as (a+)+b) soon reaches. It
// says nothing of whether the pattern is on that line or after it, so it is never "not found".
enum class SearchEnd { Finished, TooComplex };

struct FindResult {
    SearchEnd end = SearchEnd::Finished;
    std::optional<FoundMatch> found;
};

// What replaces the selection when the selection is a match.
struct ReplacementResult {
    SearchEnd end = SearchEnd::Finished;
    std::optional<QString> replacement;
};

// Every match of a document in order, and the bytes that replace each, stored as the buffer
// stores them.
struct ReplaceAllResult {
    SearchEnd end = SearchEnd::Finished;
    std::vector<TextMatch> matches;
    std::string bytes;             // the replacements, one after another
    std::vector<std::size_t> ends; // where each match's replacement ends in `bytes`

    std::size_t count() const { return matches.size(); }
    // One change a match, in order, each putting its replacement (a view of `bytes`) in place
    // of the match's bytes, offsets as they stand before any of them is made.
    std::vector<TextChange> changes() const;
};

// One line as a search reads it: where it starts in the document and its bytes, without the
// line break.
struct SearchLine {
    std::size_t start = 0;
    std::string_view bytes;
};

// Lines `first` to `last` of a document, both read, from the first on or, Backward, from the
// last back.
struct LinePass {
    std::size_t first = 0;
    std::size_t last = 0;
    SearchDirection direction = SearchDirection::Forward;
};

// The lines of a search's passes, one pass after another.
class SearchLines {
public:
    SearchLines() = default;
    SearchLines(const SearchLines &) = delete;
    SearchLines &operator=(const SearchLines &) = delete;
    virtual ~SearchLines() = default;

    // The pass's next line, valid until the next call; nullopt at the end of the pass (the
    // next call reads the next one), and for good once the search is stopped.
    virtual std::optional<SearchLine> next() = 0;
};

// A copy of some of a search's lines: whole lines, or a piece of a line longer than a chunk.
struct LineChunk {
    std::size_t offset = 0; // where `bytes` start in the document
    std::string bytes;
    // The whole lines in `bytes` with their breaks (the document's last line has none); 0 for
    // a piece of a line that the next chunk goes on with, which then holds that line's rest
    // alone.
    std::size_t lines = 0;
    std::size_t lineBytes = 0; // in a long line's first piece: the whole line's, break and all
    bool backward = false;     // the lines are read last first
    bool endsPass = false;
};

// Cuts a buffer's passes into chunks, at line starts, of at most `firstBytes` at first and
// twice that each time up to `largestBytes`, so that a search that soon finds its match copies
// little and a long one few times. A line longer than a chunk comes whole up to kPieceChunks
// times the largest size, in pieces of that size beyond, since a piece is copied once more to
// make the line whole again. A chunk holds at most kMostLines lines, however short. Each chunk
// costs a few line look-ups and its copy. Reads the buffer: for the thread that owns it.
class ChunkCutter {
public:
    static constexpr std::size_t kPieceChunks = 4;
    static constexpr std::size_t kMostLines = 65'536;

    ChunkCutter(const TextBuffer &buffer, std::vector<LinePass> passes, std::size_t firstBytes,
                std::size_t largestBytes);
    // nullopt once every pass is cut.
    std::optional<LineChunk> next();
    // The bytes of all the passes, breaks included.
    std::uint64_t totalBytes() const { return m_totalBytes; }

private:
    std::size_t endOf(std::size_t line) const;
    void endLine(std::size_t line);
    LineChunk piece(std::size_t line);

    const TextBuffer &m_buffer;
    std::vector<LinePass> m_passes;
    std::size_t m_size;
    std::size_t m_largest;
    std::size_t m_pass = 0;
    std::size_t m_line = 0;    // the next line of the pass to cut
    std::size_t m_pieceAt = 0; // within a long line: where its next piece starts
    bool m_inPiece = false;
    std::uint64_t m_totalBytes = 0;
};

// The lines of the chunks that `supply` gives in the order a ChunkCutter cuts them; supply
// gives nullopt when there are none left or the search is stopped.
class ChunkLines final : public SearchLines {
public:
    explicit ChunkLines(std::function<std::optional<LineChunk>()> supply)
        : m_supply(std::move(supply))
    {}
    std::optional<SearchLine> next() override;

private:
    void split(const LineChunk &chunk);

    std::function<std::optional<LineChunk>()> m_supply;
    LineChunk m_chunk;
    std::vector<SearchLine> m_lines; // of m_chunk, in the order they are read
    std::size_t m_read = 0;
    bool m_passEnds = false; // after m_lines, the pass ends
    bool m_ended = false;    // the supply ran out
    std::string m_longLine;  // the pieces of a long line so far
    std::size_t m_longLineStart = 0;
    bool m_inLongLine = false;
};

// What a search reads and what it does with it: made on the thread that owns the buffer,
// from the buffer as it stands; run on any thread over those lines.
template<typename Result>
struct SearchTask {
    std::vector<LinePass> passes;
    std::function<Result(SearchLines &)> run;
};

constexpr std::size_t kFirstChunkBytes = 64 * 1024;
constexpr std::size_t kLargestChunkBytes = 4 * 1024 * 1024;

// Runs a task on this thread, over the buffer it was made for as it still stands.
template<typename Result>
Result runNow(const TextBuffer &buffer, const SearchTask<Result> &task,
              std::size_t chunkBytes = kLargestChunkBytes)
{
    ChunkCutter cutter(buffer, task.passes, chunkBytes, chunkBytes);
    ChunkLines lines([&cutter] { return cutter.next(); });
    return task.run(lines);
}

// Looks for matches of one pattern in a document, line by line, so that no more than one
// line is ever converted to a QString. The bytes are UTF-8 (valid) or Latin-1, as `encoding`
// says; a pattern with a character Latin-1 lacks finds nothing in a Latin-1 document. Case is
// folded by Qt. Each search is a task that copies nothing itself: it reads the lines it is
// given, so it may run on another thread than the buffer's. Nothing here changes the buffer.
class TextSearch {
public:
    explicit TextSearch(const SearchOptions &options);

    // False for an empty pattern or a regular expression that does not compile.
    bool isValid() const;
    // Why the regular expression does not compile; empty when it does.
    QString errorString() const;
    bool isRegularExpression() const { return m_regularExpression; }

    // The first match after the selection [from, to) in the direction given: forward, the
    // first that starts at or after `to`; backward, the last that ends at or before `from`.
    // An empty match equal to the selection is passed over. When there is none that way the
    // search goes round from the other end of the buffer back to the selection's line, where
    // the selection itself may be the one match.
    SearchTask<FindResult> find(const TextBuffer &buffer, TextEncoding encoding, std::size_t from,
                                std::size_t to, SearchDirection direction) const;
    // When the selection `match` is exactly a match: what replaces it, the replacement as
    // written or with a regular expression its \0 to \9 put in for the match and its captured
    // groups and \\ for one backslash.
    SearchTask<ReplacementResult> replacementAt(const TextBuffer &buffer, TextEncoding encoding,
                                                TextMatch match, const QString &replacement) const;
    // Every match in the buffer and what replaces it, stored in `encoding` (which must hold the
    // replacement: see TextDocument::storable).
    SearchTask<ReplaceAllResult> replaceAll(const TextBuffer &buffer, TextEncoding encoding,
                                            const QString &replacement) const;
    // The matches, none of them empty, that overlap [from, to) of `stretch`: a whole line, or
    // a stretch of one around [from, to) that starts inside the line when `atLineStart` is
    // false, its first character then only standing before the matches. What stands before
    // and after [from, to) counts as it would in the whole line, a match near the stretch's
    // ends aside. `failed`: the matcher gave up (see SearchEnd), with the matches before.
    std::vector<TextMatch> matchesWithin(const SearchLine &stretch, bool atLineStart,
                                         TextEncoding encoding, std::size_t from, std::size_t to,
                                         bool &failed) const;

private:
    std::optional<TextMatch> forward(SearchLines &lines, TextEncoding encoding, std::size_t at,
                                     const TextMatch *skip, bool &failed) const;
    std::optional<TextMatch> backward(SearchLines &lines, TextEncoding encoding, std::size_t at,
                                      const TextMatch *skip, bool &failed) const;
    ReplacementResult replacementIn(SearchLines &lines, TextEncoding encoding, TextMatch match,
                                    const QString &replacement) const;
    ReplaceAllResult replaceIn(SearchLines &lines, TextEncoding encoding,
                               const QString &replacement) const;

    QRegularExpression m_expression;
    bool m_regularExpression = false;
};

struct SearchChannel;

// Runs a search's work on a thread of its own, so that no pattern, however it backtracks, holds
// up the windows. TextBuffer is not thread-safe even to read (a const read may fill a cache), so
// the work never touches it: it reads only chunks that this thread, the buffer's, copies out of
// it between events. The other way, the work reading the buffer while the view is kept from
// painting and editing it, would freeze the window as surely as the match did. At most two
// chunks wait ahead of the work, so a search costs a few megabytes whatever the document's size,
// and this thread spends a copy of a few megabytes at most at a time. stop() answers at once:
// the work is left to end by itself (at its next line, or when PCRE2's limits end the match it
// is in) with its own copies, and whatever it found is never read. So the text must stand still
// only while the search runs, which its owner sees to by stopping it at any change. Nothing
// here changes the buffer.
class BackgroundSearch final : public QObject {
    Q_OBJECT
public:
    // Reads its lines from the SearchLines given; runs on the worker thread, so it may use only
    // what it owns.
    using Work = std::function<void(SearchLines &lines)>;

    BackgroundSearch(const TextBuffer &buffer, std::vector<LinePass> passes, Work work);
    // Stops the work if it is still running.
    ~BackgroundSearch() override;

    // Starts the work and feeds it for at most `wait`: true when it has ended by then, and
    // finished() is not emitted; otherwise finished() follows when it ends, fed from the event
    // loop meanwhile. The buffer must stand unchanged until then or stop().
    bool start(std::chrono::milliseconds wait);
    // Leaves the work at once, whatever it is doing; finished() is not emitted.
    void stop();
    // How much of its lines the work has read, from 0 to 1.
    double progress() const;
    // The work could not be done for want of memory (or a thread): its result means nothing.
    bool lackedMemory() const;
    // Feeds the work and looks whether it has ended, as the work's own call through the event
    // loop does: for the owner's timer, in case that call could not be posted for want of
    // memory, which would otherwise leave the search waiting for ever.
    void lookAgain() { feed(); }

signals:
    void finished();

private:
    void feed();
    bool cutAhead();

    ChunkCutter m_cutter;
    std::shared_ptr<SearchChannel> m_channel;
    bool m_over = false; // ended, stopped or told
};

} // namespace tagwright
