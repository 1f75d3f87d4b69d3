// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_search.h"

#include "platform/qt_text.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

namespace tagwright {

namespace {

// The number of UTF-16 code units the UTF-8 character that starts with `lead` takes.
qsizetype unitsOf(unsigned char lead)
{
    // A lead byte from 0xF0 up starts a character of four bytes, above U+FFFF, which UTF-16 holds
    // as a surrogate pair. Shorter ones take one unit.
    return lead >= 0xF0 ? 2 : 1;
}

// The bytes of a character by its first one: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0
// gives 4. The argument must be a lead byte, as a continuation byte would count as 2.
std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

// Bytes of the form 10xxxxxx go on with a character and start none.
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The position after the character at `position`: one past an empty match.
qsizetype nextPosition(const QString &text, qsizetype position)
{
    // A surrogate pair is stepped over whole, so that no search starts in the middle of a
    // character.
    if (position + 1 < text.size() && text[position].isHighSurrogate() &&
        text[position + 1].isLowSurrogate())
        return position + 2;
    return position + 1;
}

// One line as a QString, with the way from its UTF-16 positions to the document's byte
// offsets and back.
class LineText {
public:
    LineText(const SearchLine &line, TextEncoding encoding)
        : m_start(line.start)
        , m_bytes(line.bytes)
        , m_latin1(encoding == TextEncoding::Latin1)
    {
        const auto size = static_cast<qsizetype>(m_bytes.size());
        m_text = m_latin1 ? QString::fromLatin1(m_bytes.data(), size) : fromUtf8Exact(m_bytes);
    }

    const QString &text() const { return m_text; }
    std::size_t start() const { return m_start; }
    // The end of the line's text, before its break.
    std::size_t end() const { return m_start + m_bytes.size(); }
    std::string_view bytes() const { return m_bytes; }

    // The buffer offset of a position; cheap when positions come in increasing order.
    std::size_t offsetOf(qsizetype position)
    {
        if (m_latin1)
            return m_start + static_cast<std::size_t>(position);
        if (position < m_knownPosition)
            m_knownPosition = 0, m_knownByte = 0;
        while (m_knownPosition < position && m_knownByte < m_bytes.size()) {
            // Markup is mostly ASCII: eight such bytes at a time, a position each.
            if (position - m_knownPosition >= 8 && m_bytes.size() - m_knownByte >= 8) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, m_bytes.data() + m_knownByte, sizeof eight);
                if ((eight & 0x8080808080808080U) == 0) {
                    m_knownPosition += 8;
                    m_knownByte += 8;
                    continue;
                }
            }
            const auto lead = static_cast<unsigned char>(m_bytes[m_knownByte]);
            m_knownPosition += unitsOf(lead);
            m_knownByte += utf8Length(lead);
        }
        return m_start + std::min(m_knownByte, m_bytes.size());
    }

    // The position of a buffer offset within the line.
    qsizetype positionOf(std::size_t offset) const
    {
        const std::size_t count = std::min(offset - std::min(offset, m_start), m_bytes.size());
        if (m_latin1)
            return static_cast<qsizetype>(count);
        // Without a branch, so that the compiler may count many bytes at once.
        qsizetype position = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[i]);
            position += static_cast<qsizetype>(!isContinuation(byte)) +
                        static_cast<qsizetype>(byte >= 0xF0);
        }
        return position;
    }

    TextMatch matchOf(const QRegularExpressionMatch &match)
    {
        // The start is asked before the end, so that offsetOf() walks on and need not begin again.
        const std::size_t from = offsetOf(match.capturedStart());
        return {from, offsetOf(match.capturedEnd()) - from};
    }

private:
    std::size_t m_start;
    std::string_view m_bytes;
    bool m_latin1;
    QString m_text;
    qsizetype m_knownPosition = 0;
    std::size_t m_knownByte = 0;
};

// The next match in `text` from `position`, if any. Qt makes a match that is not valid of
// every error PCRE2 gives on a valid pattern (its limits, above all): `failed` says so.
std::optional<QRegularExpressionMatch>
nextMatch(const QRegularExpression &expression, const QString &text, qsizetype position,
          bool &failed,
          QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption)
{
    QRegularExpressionMatch match =
        expression.match(text, position, QRegularExpression::NormalMatch, options);
    if (!match.isValid())
        failed = true;
    if (!match.hasMatch())
        return std::nullopt;
    return match;
}

// Where the search for the next match goes on after `match`: past an empty one.
qsizetype resumeAfter(const QString &text, const QRegularExpressionMatch &match)
{
    // With x* on "ab" the empty matches lie at 0, 1 and 2, and the search then resumes at 3, past
    // the text, which ends the callers' loops. Resuming at the match's own end would find the same
    // empty match for ever.
    return match.capturedLength() > 0 ? match.capturedEnd()
                                      : nextPosition(text, match.capturedStart());
}

// toLatin1() loses what lies beyond U+00FF without a word, so the caller must have made sure that
// the text fits.
QByteArray stored(const QString &text, TextEncoding encoding)
{
    return encoding == TextEncoding::Latin1 ? text.toLatin1() : text.toUtf8();
}

// A replacement cut into its literal texts and the numbers of the groups it puts in.
using ReplacementPiece = std::variant<QString, int>;

// For a\1\\b the pieces are the text a, group 1 and the text \b. One digit is taken, so \12 is
// group 1 followed by a 2, and a backslash before anything else, or at the very end, stays as
// written.
std::vector<ReplacementPiece> replacementPieces(const QString &replacement, bool regularExpression)
{
    // In a plain search backslashes mean nothing, and the whole replacement is one literal.
    if (!regularExpression)
        return {replacement};
    std::vector<ReplacementPiece> pieces;
    QString literal;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar after = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        if (c == u'\\' && after >= u'0' && after <= u'9') {
            if (!literal.isEmpty())
                pieces.emplace_back(std::exchange(literal, QString()));
            pieces.emplace_back(after.digitValue());
            ++i;
        } else {
            literal += c;
            // A doubled backslash stands for one.
            if (c == u'\\' && after == u'\\')
                ++i;
        }
    }
    if (!literal.isEmpty())
        pieces.emplace_back(literal);
    return pieces;
}

// A group that took no part in the match, or that the pattern does not have, adds nothing.
QString expand(const std::vector<ReplacementPiece> &pieces, const QRegularExpressionMatch &match)
{
    QString text;
    for (const ReplacementPiece &piece : pieces) {
        if (const auto *literal = std::get_if<QString>(&piece))
            text += *literal;
        else
            text += match.captured(std::get<int>(piece));
    }
    return text;
}

SearchEnd endOf(bool failed)
{
    return failed ? SearchEnd::TooComplex : SearchEnd::Finished;
}

} // namespace

std::vector<TextChange> ReplaceAllResult::changes() const
{
    std::vector<TextChange> changes;
    changes.reserve(matches.size());
    const std::string_view all = bytes;
    std::size_t from = 0;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        changes.push_back({matches[i].offset, matches[i].length, all.substr(from, ends[i] - from)});
        from = ends[i];
    }
    return changes;
}

// ---------------------------------------------------------------------------------------
// Chunks

ChunkCutter::ChunkCutter(const TextBuffer &buffer, std::vector<LinePass> passes,
                         std::size_t firstBytes, std::size_t largestBytes)
    : m_buffer(buffer)
    , m_passes(std::move(passes))
    , m_size(std::max<std::size_t>(firstBytes, 1))
    , m_largest(std::max(largestBytes, m_size))
{
    for (const LinePass &pass : m_passes)
        m_totalBytes += endOf(pass.last) - m_buffer.lineStart(pass.first);
    if (!m_passes.empty()) {
        const LinePass &pass = m_passes.front();
        m_line = pass.direction == SearchDirection::Forward ? pass.first : pass.last;
    }
}

std::size_t ChunkCutter::endOf(std::size_t line) const
{
    return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : m_buffer.size();
}

// Goes on from `line`, the last one cut, to the next line of its pass or to the next pass.
void ChunkCutter::endLine(std::size_t line)
{
    const LinePass &pass = m_passes[m_pass];
    const bool forward = pass.direction == SearchDirection::Forward;
    if (line != (forward ? pass.last : pass.first)) {
        m_line = forward ? line + 1 : line - 1;
        return;
    }
    if (++m_pass < m_passes.size()) {
        const LinePass &following = m_passes[m_pass];
        m_line = following.direction == SearchDirection::Forward ? following.first : following.last;
    }
}

// The next piece of a line longer than a chunk: front to back whichever way the pass goes,
// and last the line's rest with its break.
LineChunk ChunkCutter::piece(std::size_t line)
{
    LineChunk chunk;
    chunk.offset = m_pieceAt;
    const std::size_t start = m_buffer.lineStart(line);
    const std::size_t contentEnd = start + m_buffer.lineLength(line);
    const std::size_t pieceBytes = kPieceChunks * m_largest;
    if (contentEnd - m_pieceAt > pieceBytes) {
        if (m_pieceAt == start)
            chunk.lineBytes = endOf(line) - start;
        chunk.bytes = m_buffer.bytes(m_pieceAt, pieceBytes);
        m_pieceAt += pieceBytes;
        return chunk;
    }
    chunk.bytes = m_buffer.bytes(m_pieceAt, endOf(line) - m_pieceAt);
    chunk.lines = 1;
    const LinePass &pass = m_passes[m_pass];
    chunk.endsPass = line == (pass.direction == SearchDirection::Forward ? pass.last : pass.first);
    m_inPiece = false;
    endLine(line);
    return chunk;
}

std::optional<LineChunk> ChunkCutter::next()
{
    if (m_pass >= m_passes.size())
        return std::nullopt;
    const LinePass &pass = m_passes[m_pass];
    if (m_inPiece)
        return piece(m_line);
    LineChunk chunk;
    std::size_t first = 0; // the chunk's lines: first to last
    std::size_t last = 0;
    if (pass.direction == SearchDirection::Forward) {
        first = m_line;
        const std::size_t start = m_buffer.lineStart(first);
        // The lines that end within the chunk's size: those before the line at its limit.
        const std::size_t limit = start + m_size;
        const std::size_t fitting =
            limit >= m_buffer.size() ? m_buffer.lineCount() : m_buffer.lineOf(limit);
        const std::size_t end = std::min({fitting, pass.last + 1, first + kMostLines});
        if (end == first) {
            m_inPiece = true;
            m_pieceAt = start;
            return piece(first);
        }
        last = end - 1;
    } else {
        last = m_line;
        const std::size_t end = endOf(last);
        // The lines that start within the chunk's size before `end`.
        const std::size_t start = end > m_size ? end - m_size : 0;
        std::size_t top = m_buffer.lineOf(start);
        if (m_buffer.lineStart(top) < start)
            ++top;
        top = std::max({top, pass.first, last + 1 - std::min(last + 1, kMostLines)});
        if (top > last) {
            m_inPiece = true;
            m_pieceAt = m_buffer.lineStart(last);
            return piece(last);
        }
        first = top;
        chunk.backward = true;
    }
    chunk.offset = m_buffer.lineStart(first);
    chunk.bytes = m_buffer.bytes(chunk.offset, endOf(last) - chunk.offset);
    chunk.lines = last - first + 1;
    const bool forward = pass.direction == SearchDirection::Forward;
    chunk.endsPass = (forward ? last : first) == (forward ? pass.last : pass.first);
    endLine(forward ? last : first);
    m_size = std::min(m_size * 2, m_largest);
    return chunk;
}

// The chunk's lines, each ending at CR LF, LF or a lone CR, as the buffer's do.
void ChunkLines::split(const LineChunk &chunk)
{
    m_lines.clear();
    m_read = 0;
    const std::string_view bytes = chunk.bytes;
    if (chunk.lines == 1) {
        // The one line's break, if it has one, ends the chunk: nothing to look for.
        std::string_view line = bytes;
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        m_lines.push_back({chunk.offset, line});
    } else {
        // The next LF and CR, looked for again only once passed.
        std::size_t lf = bytes.find('\n');
        std::size_t cr = bytes.find('\r');
        std::size_t position = 0;
        for (std::size_t i = 0; i < chunk.lines; ++i) {
            if (lf < position)
                lf = bytes.find('\n', position);
            if (cr < position)
                cr = bytes.find('\r', position);
            const std::size_t end = std::min({lf, cr, bytes.size()});
            m_lines.push_back({chunk.offset + position, bytes.substr(position, end - position)});
            position = end + (end == cr && end + 1 == lf ? 2 : 1);
        }
    }
    if (m_inLongLine) {
        m_longLine.append(m_lines.front().bytes);
        m_lines.front() = {m_longLineStart, m_longLine};
        m_inLongLine = false;
    }
    if (chunk.backward)
        std::reverse(m_lines.begin(), m_lines.end());
}

std::optional<SearchLine> ChunkLines::next()
{
    while (true) {
        if (m_read < m_lines.size())
            return m_lines[m_read++];
        if (m_passEnds) {
            m_passEnds = false;
            return std::nullopt;
        }
        if (m_ended)
            return std::nullopt;
        std::optional<LineChunk> chunk = m_supply();
        if (!chunk) {
            m_ended = true;
            m_lines.clear();
            return std::nullopt;
        }
        if (!m_inLongLine && !m_longLine.empty()) {
            m_longLine.clear();
            m_longLine.shrink_to_fit();
        }
        if (chunk->lines == 0) {
            if (!m_inLongLine) {
                m_longLineStart = chunk->offset;
                m_longLine.reserve(chunk->lineBytes);
            }
            m_inLongLine = true;
            m_longLine.append(chunk->bytes);
            m_lines.clear();
            m_read = 0;
            continue;
        }
        m_chunk = std::move(*chunk);
        split(m_chunk);
        m_passEnds = m_chunk.endsPass;
    }
}

// ---------------------------------------------------------------------------------------
// Matching

TextSearch::TextSearch(const SearchOptions &options)
    : m_regularExpression(options.regularExpression)
{
    // The expression keeps its empty pattern, by which isValid() knows that there is nothing to
    // look for.
    if (options.pattern.isEmpty())
        return;
    QString pattern =
        options.regularExpression ? options.pattern : QRegularExpression::escape(options.pattern);
    // The group keeps an alternation together: without it, in a|b the check before would bind to a
    // alone and the check after to b alone. It captures nothing, so \1 in a replacement still
    // means the user's first group.
    if (options.wholeWords)
        pattern = QLatin1String("(?<!\\w)(?:") + pattern + QLatin1String(")(?!\\w)");
    // Makes \w, and with it the whole-word checks, know letters and digits beyond ASCII.
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(pattern, flags);
    m_expression.optimize();
}

bool TextSearch::isValid() const
{
    // Qt takes an empty pattern for a valid one that matches everywhere, so it is ruled out
    // separately.
    return !m_expression.pattern().isEmpty() && m_expression.isValid();
}

QString TextSearch::errorString() const
{
    return m_expression.isValid() ? QString() : m_expression.errorString();
}

// The first match that starts at or after `at` in the pass's lines.
std::optional<TextMatch> TextSearch::forward(SearchLines &lines, TextEncoding encoding,
                                             std::size_t at, const TextMatch *skip,
                                             bool &failed) const
{
    while (const std::optional<SearchLine> line = lines.next()) {
        LineText text(*line, encoding);
        qsizetype position = text.positionOf(at);
        while (position <= text.text().size()) {
            const auto match = nextMatch(m_expression, text.text(), position, failed);
            if (!match)
                break;
            const TextMatch found = text.matchOf(*match);
            if (!skip || found != *skip)
                return found;
            position = resumeAfter(text.text(), *match);
        }
        if (failed)
            return std::nullopt;
    }
    return std::nullopt;
}

// The last match that ends at or before `at` in the pass's lines, read last first.
std::optional<TextMatch> TextSearch::backward(SearchLines &lines, TextEncoding encoding,
                                              std::size_t at, const TextMatch *skip,
                                              bool &failed) const
{
    while (const std::optional<SearchLine> line = lines.next()) {
        LineText text(*line, encoding);
        const std::size_t limit = std::min(at, text.end());
        std::optional<TextMatch> last;
        qsizetype position = 0;
        while (position <= text.text().size()) {
            const auto match = nextMatch(m_expression, text.text(), position, failed);
            if (!match)
                break;
            const TextMatch found = text.matchOf(*match);
            if (found.end() > limit)
                break;
            if (!skip || found != *skip)
                last = found;
            position = resumeAfter(text.text(), *match);
        }
        if (failed)
            return std::nullopt;
        if (last)
            return last;
    }
    return std::nullopt;
}

SearchTask<FindResult> TextSearch::find(const TextBuffer &buffer, TextEncoding encoding,
                                        std::size_t from, std::size_t to,
                                        SearchDirection direction) const
{
    if (!isValid())
        return {{}, [](SearchLines &) { return FindResult{}; }};
    const std::size_t size = buffer.size();
    const std::size_t lastLine = buffer.lineCount() - 1;
    std::vector<LinePass> passes;
    if (direction == SearchDirection::Forward) {
        passes.push_back({buffer.lineOf(to), lastLine, direction});
        // Round the end, back to the selection's line, the selection itself allowed as the
        // only match; a search from the very start has seen everything already.
        if (to != 0)
            passes.push_back({0, buffer.lineOf(to), direction});
    } else {
        passes.push_back({0, buffer.lineOf(from), direction});
        if (from != size)
            passes.push_back({buffer.lineOf(from), lastLine, direction});
    }
    return {std::move(passes),
            [search = *this, encoding, from, to, size, direction](SearchLines &lines) {
                const TextMatch selection{from, to - from};
                const TextMatch *skipped = from == to ? &selection : nullptr;
                const bool forward = direction == SearchDirection::Forward;
                bool failed = false;
                std::optional<TextMatch> found =
                    forward ? search.forward(lines, encoding, to, skipped, failed)
                            : search.backward(lines, encoding, from, skipped, failed);
                if (found || failed)
                    return FindResult{endOf(failed),
                                      found ? std::optional(FoundMatch{*found}) : std::nullopt};
                if (forward ? to == 0 : from == size)
                    return FindResult{};
                found = forward ? search.forward(lines, encoding, 0, nullptr, failed)
                                : search.backward(lines, encoding, size, nullptr, failed);
                if (!found)
                    return FindResult{endOf(failed), std::nullopt};
                return FindResult{SearchEnd::Finished, FoundMatch{*found, true}};
            }};
}

ReplacementResult TextSearch::replacementIn(SearchLines &lines, TextEncoding encoding,
                                            TextMatch match, const QString &replacement) const
{
    const std::optional<SearchLine> line = lines.next();
    if (!line)
        return {};
    LineText text(*line, encoding);
    if (match.end() > text.end())
        return {};
    bool failed = false;
    const auto found = nextMatch(m_expression, text.text(), text.positionOf(match.offset), failed,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!found || text.matchOf(*found) != match)
        return {endOf(failed), std::nullopt};
    return {SearchEnd::Finished,
            expand(replacementPieces(replacement, m_regularExpression), *found)};
}

SearchTask<ReplacementResult> TextSearch::replacementAt(const TextBuffer &buffer,
                                                        TextEncoding encoding, TextMatch match,
                                                        const QString &replacement) const
{
    if (!isValid() || match.end() > buffer.size())
        return {{}, [](SearchLines &) { return ReplacementResult{}; }};
    const std::size_t line = buffer.lineOf(match.offset);
    return {{{line, line, SearchDirection::Forward}},
            [search = *this, encoding, match, replacement](SearchLines &lines) {
                return search.replacementIn(lines, encoding, match, replacement);
            }};
}

ReplaceAllResult TextSearch::replaceIn(SearchLines &lines, TextEncoding encoding,
                                       const QString &replacement) const
{
    ReplaceAllResult result;
    const std::vector<ReplacementPiece> pieces =
        replacementPieces(replacement, m_regularExpression);
    const bool fixed = std::ranges::none_of(
        pieces, [](const ReplacementPiece &piece) { return std::holds_alternative<int>(piece); });
    const QByteArray fixedBytes = fixed ? stored(replacement, encoding) : QByteArray();
    bool failed = false;
    while (const std::optional<SearchLine> line = lines.next()) {
        LineText text(*line, encoding);
        qsizetype position = 0;
        while (position <= text.text().size()) {
            const auto match = nextMatch(m_expression, text.text(), position, failed);
            if (!match)
                break;
            result.matches.push_back(text.matchOf(*match));
            const QByteArray bytes = fixed ? fixedBytes : stored(expand(pieces, *match), encoding);
            result.bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            result.ends.push_back(result.bytes.size());
            position = resumeAfter(text.text(), *match);
        }
        if (failed) {
            result.end = SearchEnd::TooComplex;
            return result;
        }
    }
    return result;
}

SearchTask<ReplaceAllResult> TextSearch::replaceAll(const TextBuffer &buffer, TextEncoding encoding,
                                                    const QString &replacement) const
{
    if (!isValid())
        return {{}, [](SearchLines &) { return ReplaceAllResult{}; }};
    return {{{0, buffer.lineCount() - 1, SearchDirection::Forward}},
            [search = *this, encoding, replacement](SearchLines &lines) {
                return search.replaceIn(lines, encoding, replacement);
            }};
}

std::vector<TextMatch> TextSearch::matchesWithin(const SearchLine &stretch, bool atLineStart,
                                                 TextEncoding encoding, std::size_t from,
                                                 std::size_t to, bool &failed) const
{
    std::vector<TextMatch> matches;
    if (!isValid())
        return matches;
    LineText text(stretch, encoding);
    // Past the first character of a stretch inside a line, so that ^ never takes its start
    // for the line's, and a look behind sees a character there.
    qsizetype position = atLineStart || text.text().isEmpty() ? 0 : nextPosition(text.text(), 0);
    while (position <= text.text().size()) {
        const auto match = nextMatch(m_expression, text.text(), position, failed);
        if (!match)
            break;
        const TextMatch found = text.matchOf(*match);
        if (found.offset >= to)
            break;
        if (found.length > 0 && found.end() > from)
            matches.push_back(found);
        position = resumeAfter(text.text(), *match);
    }
    return matches;
}

// ---------------------------------------------------------------------------------------
// The worker

// What the buffer's thread and the worker share; the worker holds it for as long as it runs,
// so a search stopped and forgotten leaves it to the worker alone.
struct SearchChannel {
    // Chunks waiting ahead of the work: enough that it never waits on a copy.
    static constexpr std::size_t kChunksAhead = 2;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<LineChunk> chunks;
    bool allCut = false;
    std::atomic<bool> stopped = false; // written with the mutex held
    bool done = false;
    bool lackedMemory = false;
    // Told, through its event loop, that the work took a chunk or ended; null once stopped.
    QObject *listener = nullptr;
    bool told = false; // a call to the listener is on its way
    std::atomic<std::uint64_t> read = 0;
    BackgroundSearch::Work work;

    bool hasRoom() const { return !allCut && chunks.size() < kChunksAhead; }

    // With the mutex held.
    void tell(const std::function<void()> &call)
    {
        // Told only once the call is on its way: one that ran out of memory is tried again at
        // the next chunk or the end.
        if (listener && !told) {
            QMetaObject::invokeMethod(listener, call, Qt::QueuedConnection);
            told = true;
        }
    }
};

namespace {

// The work's lines: none once the search is stopped, so that the work ends at its next line;
// each one read counts towards the progress.
class WorkLines final : public SearchLines {
public:
    WorkLines(SearchChannel &channel, std::function<std::optional<LineChunk>()> supply)
        : m_channel(channel)
        , m_lines(std::move(supply))
    {}

    std::optional<SearchLine> next() override
    {
        if (m_channel.stopped.load(std::memory_order_relaxed))
            return std::nullopt;
        std::optional<SearchLine> line = m_lines.next();
        if (line)
            m_channel.read.fetch_add(line->bytes.size() + 1, std::memory_order_relaxed);
        return line;
    }

private:
    SearchChannel &m_channel;
    ChunkLines m_lines;
};

void runWork(const std::shared_ptr<SearchChannel> &channel, std::function<void()> feed)
{
    WorkLines lines(*channel, [&]() -> std::optional<LineChunk> {
        std::unique_lock lock(channel->mutex);
        channel->changed.wait(
            lock, [&] { return channel->stopped || !channel->chunks.empty() || channel->allCut; });
        if (channel->stopped || channel->chunks.empty())
            return std::nullopt;
        LineChunk chunk = std::move(channel->chunks.front());
        channel->chunks.pop_front();
        channel->tell(feed);
        channel->changed.notify_all();
        return chunk;
    });
    bool lackedMemory = false;
    try {
        channel->work(lines);
    } catch (const std::bad_alloc &) {
        lackedMemory = true;
    }
    const std::lock_guard lock(channel->mutex);
    channel->done = true;
    channel->lackedMemory = channel->lackedMemory || lackedMemory;
    channel->changed.notify_all();
    try {
        channel->tell(feed);
    } catch (const std::bad_alloc &) {
        // Nothing can tell the windows now; their Stop still ends the search.
    }
}

} // namespace

BackgroundSearch::BackgroundSearch(const TextBuffer &buffer, std::vector<LinePass> passes,
                                   Work work)
    : m_cutter(buffer, std::move(passes), kFirstChunkBytes, kLargestChunkBytes)
    , m_channel(std::make_shared<SearchChannel>())
{
    m_channel->work = std::move(work);
}

BackgroundSearch::~BackgroundSearch()
{
    stop();
}

bool BackgroundSearch::start(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    m_channel->listener = this;
    bool started = false;
    try {
        std::thread(runWork, m_channel, [this] { feed(); }).detach();
        started = true;
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    if (!started) {
        m_channel->lackedMemory = true;
        stop();
        return true;
    }
    while (true) {
        if (!cutAhead()) {
            stop();
            return true;
        }
        std::unique_lock lock(m_channel->mutex);
        if (m_channel->done) {
            lock.unlock();
            stop();
            return true;
        }
        if (!m_channel->changed.wait_until(
                lock, deadline, [this] { return m_channel->done || m_channel->hasRoom(); }))
            return false;
    }
}

// Copies chunks while there is room for them; false when a copy ran out of memory, which
// ends the search.
bool BackgroundSearch::cutAhead()
{
    while (true) {
        {
            const std::lock_guard lock(m_channel->mutex);
            if (!m_channel->hasRoom() || m_channel->done)
                return true;
        }
        std::optional<LineChunk> chunk;
        try {
            chunk = m_cutter.next();
        } catch (const std::bad_alloc &) {
            const std::lock_guard lock(m_channel->mutex);
            m_channel->lackedMemory = true;
            return false;
        }
        const std::lock_guard lock(m_channel->mutex);
        if (chunk)
            m_channel->chunks.push_back(std::move(*chunk));
        else
            m_channel->allCut = true;
        m_channel->changed.notify_all();
    }
}

void BackgroundSearch::feed()
{
    if (m_over)
        return;
    {
        const std::lock_guard lock(m_channel->mutex);
        m_channel->told = false;
    }
    bool done = !cutAhead();
    if (!done) {
        const std::lock_guard lock(m_channel->mutex);
        done = m_channel->done;
    }
    if (done) {
        stop();
        emit finished();
    }
}

void BackgroundSearch::stop()
{
    m_over = true;
    const std::lock_guard lock(m_channel->mutex);
    m_channel->listener = nullptr;
    m_channel->stopped = true;
    m_channel->changed.notify_all();
}

double BackgroundSearch::progress() const
{
    const std::uint64_t total = m_cutter.totalBytes();
    const std::uint64_t read = m_channel->read.load(std::memory_order_relaxed);
    return total == 0 ? 1.0 : std::min(1.0, static_cast<double>(read) / total);
}

bool BackgroundSearch::lackedMemory() const
{
    const std::lock_guard lock(m_channel->mutex);
    return m_channel->lackedMemory;
}

} // namespace tagwright
