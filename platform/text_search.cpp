// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_search.h"

#include "platform/qt_text.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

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

// One line of the buffer as a QString, with the way from its UTF-16 positions to the
// buffer's byte offsets and back.
class LineText {
public:
    LineText(const TextBuffer &buffer, TextEncoding encoding, std::size_t line)
        : m_start(buffer.lineStart(line))
        , m_bytes(buffer.line(line))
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
        // In Latin-1 a byte is a character and a UTF-16 unit at once, so both counts agree.
        if (m_latin1)
            return m_start + static_cast<std::size_t>(position);
        // The walk only goes forward from the position asked last; an earlier one starts it again
        // from the line's first byte.
        if (position < m_knownPosition)
            m_knownPosition = 0, m_knownByte = 0;
        // For "aé€b" position 3 is reached after 1, 2 and 3 bytes, at byte 6. A position inside a
        // surrogate pair comes out after the pair.
        while (m_knownPosition < position && m_knownByte < m_bytes.size()) {
            const auto lead = static_cast<unsigned char>(m_bytes[m_knownByte]);
            m_knownPosition += unitsOf(lead);
            m_knownByte += utf8Length(lead);
        }
        return m_start + std::min(m_knownByte, m_bytes.size());
    }

    // The position of a buffer offset within the line.
    qsizetype positionOf(std::size_t offset) const
    {
        // An offset before the line counts as 0, which keeps the unsigned subtraction from
        // wrapping, and one past the line as its size. The forward search relies on it: on the
        // lines below its first one `at` lies before the line, and the search starts at position
        // 0.
        const std::size_t count = std::min(offset - std::min(offset, m_start), m_bytes.size());
        if (m_latin1)
            return static_cast<qsizetype>(count);
        qsizetype position = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[i]);
            // Counted at the lead byte, so an offset inside a character counts that character
            // whole.
            if (!isContinuation(byte))
                position += unitsOf(byte);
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
    std::string m_bytes;
    bool m_latin1;
    QString m_text;
    qsizetype m_knownPosition = 0;
    std::size_t m_knownByte = 0;
};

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

} // namespace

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

std::optional<FoundMatch> TextSearch::find(const TextBuffer &buffer, TextEncoding encoding,
                                           std::size_t from, std::size_t to,
                                           SearchDirection direction) const
{
    if (!isValid())
        return std::nullopt;
    const TextMatch selection{from, to - from};
    // Only an empty selection can be met again by a search from its own end. Without the skip, an
    // empty match at the caret would be found each time and the search would never move on.
    const TextMatch *skipped = from == to ? &selection : nullptr;

    // Forward: the first match that starts at or after `at`, in the lines up to `lastLine`.
    const auto forward = [&](std::size_t at, std::size_t lastLine,
                             const TextMatch *skip) -> std::optional<TextMatch> {
        for (std::size_t line = buffer.lineOf(at); line <= lastLine; ++line) {
            LineText text(buffer, encoding, line);
            qsizetype position = text.positionOf(at);
            // The position at the very end is tried too, since a $ or another empty match may lie
            // there. The whole line stays the subject, so a lookbehind sees the text before
            // `position`.
            while (position <= text.text().size()) {
                const QRegularExpressionMatch match = m_expression.match(text.text(), position);
                if (!match.hasMatch())
                    break;
                const TextMatch found = text.matchOf(match);
                if (!skip || found != *skip)
                    return found;
                position = resumeAfter(text.text(), match);
            }
        }
        return std::nullopt;
    };
    // Backward: the last match ending at or before `at`, in the lines from its own back to
    // `firstLine`.
    const auto backward = [&](std::size_t at, std::size_t firstLine,
                              const TextMatch *skip) -> std::optional<TextMatch> {
        for (std::size_t line = buffer.lineOf(at) + 1; line-- > firstLine;) {
            LineText text(buffer, encoding, line);
            // Matches are found from left to right, as forward finds them, and the last that ends
            // in time is kept. For aa in "aaaa" with the limit 3 bytes in, the matches are 0 to 2
            // and 2 to 4, and the first is returned.
            const std::size_t limit = std::min(at, text.end());
            std::optional<TextMatch> last;
            qsizetype position = 0;
            while (position <= text.text().size()) {
                const QRegularExpressionMatch match = m_expression.match(text.text(), position);
                if (!match.hasMatch())
                    break;
                const TextMatch found = text.matchOf(match);
                // The matches further on end no earlier, so the line has nothing more to give.
                if (found.end() > limit)
                    break;
                if (!skip || found != *skip)
                    last = found;
                position = resumeAfter(text.text(), match);
            }
            if (last)
                return last;
        }
        return std::nullopt;
    };

    // Counts on the buffer having at least one line, as 0 would wrap.
    const std::size_t lastLine = buffer.lineCount() - 1;
    if (direction == SearchDirection::Forward) {
        if (const auto found = forward(to, lastLine, skipped))
            return FoundMatch{*found, false};
        // Round the end, back to the selection's line, the selection itself allowed as the
        // only match; a search from the very start has seen everything already.
        if (to == 0)
            return std::nullopt;
        if (const auto found = forward(0, buffer.lineOf(to), nullptr))
            return FoundMatch{*found, true};
    } else {
        if (const auto found = backward(from, 0, skipped))
            return FoundMatch{*found, false};
        // A search back from the very end has been through the whole buffer already.
        if (from == buffer.size())
            return std::nullopt;
        if (const auto found = backward(buffer.size(), buffer.lineOf(from), nullptr))
            return FoundMatch{*found, true};
    }
    return std::nullopt;
}

std::optional<QRegularExpressionMatch>
TextSearch::matchAt(const TextBuffer &buffer, TextEncoding encoding, TextMatch match) const
{
    // Tested before the line is looked up, since the offsets may come from a time when the buffer
    // was longer.
    if (!isValid() || match.end() > buffer.size())
        return std::nullopt;
    LineText text(buffer, encoding, buffer.lineOf(match.offset));
    if (match.end() > text.end())
        return std::nullopt;
    // Anchored at the offset, but with the whole line as the subject, so that lookbehinds and
    // whole-word checks judge the text in front. The result must also have the length asked for.
    const QRegularExpressionMatch found = m_expression.match(
        text.text(), text.positionOf(match.offset), QRegularExpression::NormalMatch,
        QRegularExpression::AnchorAtOffsetMatchOption);
    if (!found.hasMatch() || text.matchOf(found) != match)
        return std::nullopt;
    return found;
}

QString TextSearch::expanded(const QRegularExpressionMatch &match, const QString &replacement) const
{
    return expand(replacementPieces(replacement, m_regularExpression), match);
}

ReplaceAllEdit TextSearch::replaceAll(const TextBuffer &buffer, TextEncoding encoding,
                                      const QString &replacement) const
{
    ReplaceAllEdit edit;
    if (!isValid())
        return edit;
    const std::vector<ReplacementPiece> pieces =
        replacementPieces(replacement, m_regularExpression);
    const bool fixed = std::ranges::none_of(
        pieces, [](const ReplacementPiece &piece) { return std::holds_alternative<int>(piece); });
    const QByteArray fixedBytes = fixed ? stored(replacement, encoding) : QByteArray();
    std::size_t copied = 0; // the end of the last match, up to which `bytes` is made
    for (std::size_t line = 0, lines = buffer.lineCount(); line < lines; ++line) {
        LineText text(buffer, encoding, line);
        qsizetype position = 0;
        while (position <= text.text().size()) {
            const QRegularExpressionMatch match = m_expression.match(text.text(), position);
            if (!match.hasMatch())
                break;
            const TextMatch found = text.matchOf(match);
            // The first match only sets where the edit starts; each later one first adds the bytes
            // since the match before it, from the line at hand or, across breaks, from the buffer.
            // Putting dog for cat in "a cat, cat" gives offset 2, the bytes "dog, dog" and length
            // 8.
            if (edit.count == 0) {
                edit.offset = copied = found.offset;
            } else if (copied >= text.start()) {
                edit.bytes.append(
                    text.bytes().substr(copied - text.start(), found.offset - copied));
            } else {
                edit.bytes.append(buffer.bytes(copied, found.offset - copied));
            }
            if (fixed) {
                edit.bytes.append(fixedBytes.constData(),
                                  static_cast<std::size_t>(fixedBytes.size()));
            } else {
                const QByteArray bytes = stored(expand(pieces, match), encoding);
                edit.bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
            copied = found.end();
            ++edit.count;
            position = resumeAfter(text.text(), match);
        }
    }
    // Without a match both are still 0, and the edit is empty.
    edit.length = copied - edit.offset;
    return edit;
}

} // namespace tagwright
