// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_layouts.h"

#include "platform/text_view_highlight.h"

#include <QTextOption>

#include <algorithm>

namespace tagwright {

namespace {

// Enough pieces for several screens of short lines, or a few of a long one; a layout takes
// some tens of bytes a character, so the characters kept are bounded too.
constexpr std::size_t kKeptParagraphs = 1024;
// Counted in UTF-16 units of the kept pieces' text. The bound is tested before a piece is added,
// so the newest one may carry the total past it.
constexpr qsizetype kKeptCharacters = 512 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes a character takes in UTF-8, from the first of its UTF-16 units; a surrogate
// pair's four bytes are counted at its first unit.
std::size_t utf8Length(QChar unit)
{
    const char16_t c = unit.unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c))
        return 4;
    if (QChar::isLowSurrogate(c))
        return 0;
    return 3;
}

} // namespace

QString decodeBytes(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Latin1)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // QString::fromUtf8 drops a leading byte order mark, which is a character of the text.
    QString text;
    // A loop, because fromUtf8 would drop a second mark once the first is taken off: two leading
    // marks must give two U+FEFF characters, or positions and byte offsets would drift apart.
    while (bytes.starts_with(kByteOrderMark)) {
        text.append(QChar(0xFEFF));
        bytes.remove_prefix(kByteOrderMark.size());
    }
    text.append(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text;
}

qsizetype utf16Length(std::string_view utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing. A lead byte from 0xF0 up starts a four-byte character, a
        // surrogate pair: C3 A9 counts 1, F0 9F 98 80 counts 2.
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

int Paragraph::positionOf(std::size_t offset) const
{
    // Clamped before the subtraction, since the sizes are unsigned: an offset before start gives 0
    // instead of wrapping round to a huge count.
    const std::size_t bytes = std::clamp(offset, start, end()) - start;
    int position = 0;
    if (encoding == TextEncoding::Latin1) {
        position = static_cast<int>(bytes);
    } else {
        std::size_t walked = 0;
        // An offset inside a character ends up after it. With characters of 1, 2 and 4 bytes,
        // offset start + 2 gives position 2. Offset start + 7 stops between the surrogates at 3,
        // and the next loop moves it to 4.
        while (walked < bytes && position < text.size())
            walked += utf8Length(text.at(position++));
        while (position < text.size() && text.at(position).isLowSurrogate())
            ++position;
    }
    // Strictly greater, so the offset the pre-edit text stands at maps to the position before that
    // text, not after it.
    if (preeditAt >= 0 && position > preeditAt)
        position += preeditLength;
    return position;
}

std::size_t Paragraph::offsetOf(int position) const
{
    // With preeditAt 5 and preeditLength 3, position 7 lies inside the pre-edit text and gives
    // max(5, 4) = 5, while position 10 gives 7, an index into text.
    if (preeditAt >= 0 && position > preeditAt)
        position = std::max(preeditAt, position - preeditLength);
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    if (encoding == TextEncoding::Latin1)
        return start + static_cast<std::size_t>(position);
    std::size_t bytes = 0;
    for (int i = 0; i < position; ++i)
        bytes += utf8Length(text.at(i));
    return start + bytes;
}

int Paragraph::rowOf(int position) const
{
    const int count = layout.lineCount();
    // Searched from the last row back, so the first row that starts at or before position is the
    // one holding it. Row 0 is the answer for whatever is left, even with no rows laid out.
    for (int row = count - 1; row > 0; --row) {
        if (position >= layout.lineAt(row).textStart())
            return row;
    }
    return 0;
}

void ParagraphLayouts::setDocument(const TextBuffer *buffer, TextEncoding encoding)
{
    m_buffer = buffer;
    m_encoding = encoding;
    // Reset directly and not through setPreedit, which would look up the old pre-edit offset in
    // the new buffer.
    m_preedit = {};
    if (m_highlighter)
        m_highlighter->setDocument(buffer, encoding);
    // Kept pieces are keyed by line and piece alone, so those of the former document would
    // otherwise be returned for this one.
    clear();
}

void ParagraphLayouts::setHighlighter(HtmlHighlighter *highlighter)
{
    m_highlighter = highlighter;
    if (highlighter)
        highlighter->setDocument(m_buffer, m_encoding);
    clear();
}

void ParagraphLayouts::setGeometry(const QFont &font, qreal width, qreal rowHeight)
{
    m_font = font;
    m_width = std::max<qreal>(width, 1);
    m_rowHeight = rowHeight;
    clear();
}

void ParagraphLayouts::setPreedit(const Preedit &preedit)
{
    const bool had = !m_preedit.text.isEmpty();
    // The old place is invalidated before m_preedit is overwritten, as its offset is known only
    // from there. Both places are laid out again when next asked for, one without the old text and
    // one with the new.
    if (had) {
        const std::size_t line = m_buffer->lineOf(m_preedit.offset);
        invalidateLine(line, pieceOf(line, m_preedit.offset));
    }
    m_preedit = preedit;
    if (!preedit.text.isEmpty()) {
        const std::size_t line = m_buffer->lineOf(preedit.offset);
        invalidateLine(line, pieceOf(line, preedit.offset));
    }
}

std::size_t ParagraphLayouts::pieceCount(std::size_t line) const
{
    const std::size_t length = m_buffer->lineLength(line);
    // Rounds up, with at least one piece so that an empty line can still be laid out: 0 and 4096
    // bytes give 1 piece, 4097 give 2.
    return std::max<std::size_t>(1, (length + kLayoutPiece - 1) / kLayoutPiece);
}

std::size_t ParagraphLayouts::pieceStart(std::size_t line, std::size_t piece) const
{
    std::size_t start = m_buffer->lineStart(line) + piece * kLayoutPiece;
    if (piece == 0 || m_encoding != TextEncoding::Utf8)
        return start;
    // Back to the first byte of the character the cut would fall in.
    const std::string around = m_buffer->bytes(start - 3, 4);
    // around[3] is the byte at the cut. If a three-byte character starts at byte 4095 of the line,
    // the cut at 4096 falls on its second byte, so back becomes 1 and the piece starts at 4095.
    // Three steps suffice, as UTF-8 has at most three continuation bytes a character.
    std::size_t back = 0;
    while (back < 3 && isContinuationByte(around[3 - back]))
        ++back;
    return start - back;
}

std::size_t ParagraphLayouts::pieceOf(std::size_t line, std::size_t offset) const
{
    const std::size_t count = pieceCount(line);
    const std::size_t within = offset - std::min(offset, m_buffer->lineStart(line));
    std::size_t piece = std::min(count - 1, within / kLayoutPiece);
    if (piece > 0 && offset < pieceStart(line, piece))
        --piece;
    return piece;
}

const Paragraph &ParagraphLayouts::at(std::size_t line, std::size_t piece)
{
    const Key key{line, piece};
    if (const auto found = m_index.find(key); found != m_index.end()) {
        // Splicing relinks the node without copying it, so the iterator in m_index and references
        // to the paragraph stay valid.
        m_paragraphs.splice(m_paragraphs.begin(), m_paragraphs, found->second);
        return m_paragraphs.front();
    }
    // Room is made before the new piece goes in, so the piece returned is never the one evicted. A
    // reference from an earlier call may be, and must not be used after that.
    while (!m_paragraphs.empty() &&
           (m_paragraphs.size() >= kKeptParagraphs || m_keptCharacters > kKeptCharacters)) {
        const Paragraph &oldest = m_paragraphs.back();
        m_keptCharacters -= oldest.text.size();
        m_index.erase({oldest.line, oldest.piece});
        m_paragraphs.pop_back();
    }
    Paragraph &paragraph = m_paragraphs.emplace_front();
    paragraph.line = line;
    paragraph.piece = piece;
    paragraph.encoding = m_encoding;
    const std::size_t count = pieceCount(line);
    paragraph.start = pieceStart(line, piece);
    paragraph.lastOfLine = piece + 1 >= count;
    // A piece ends where the next one starts, so a cut moved back to a character boundary moves
    // for both and no byte is lost or shown twice.
    const std::size_t end = paragraph.lastOfLine
                                ? m_buffer->lineStart(line) + m_buffer->lineLength(line)
                                : pieceStart(line, piece + 1);
    paragraph.length = end - paragraph.start;
    layOut(paragraph, m_highlighter && m_highlighter->isNear(paragraph));
    m_keptCharacters += paragraph.text.size();
    m_index.emplace(key, m_paragraphs.begin());
    return paragraph;
}

const Paragraph &ParagraphLayouts::holding(std::size_t offset)
{
    const std::size_t line = m_buffer->lineOf(offset);
    return at(line, pieceOf(line, offset));
}

void ParagraphLayouts::colour(const Paragraph &paragraph)
{
    // An edit above may have opened or closed a comment, a tag or a quote since.
    if (!m_highlighter ||
        (paragraph.coloured && m_highlighter->stateAt(paragraph) == paragraph.highlightState))
        return;
    // The index leads to the kept, changeable paragraph behind the const reference; a piece no
    // longer kept is left alone.
    const auto found = m_index.find({paragraph.line, paragraph.piece});
    if (found == m_index.end())
        return;
    Paragraph &kept = *found->second;
    if (kept.preeditAt < 0) {
        // The glyphs stay as they are; only the colours drawn over them change.
        kept.coloured = true;
        kept.highlightState = m_highlighter->stateAt(kept);
        kept.colours = m_highlighter->formats(kept, kept.highlightState);
        kept.picture = QPixmap();
        return;
    }
    // Around a pre-edit text the colours are part of the layout's own formats, so changing them
    // means laying the piece out again. The character count is taken off and added back around it.
    m_keptCharacters -= kept.text.size();
    layOut(kept, true);
    m_keptCharacters += kept.text.size();
}

void ParagraphLayouts::layOut(Paragraph &paragraph, bool coloured) const
{
    paragraph.text = decodeBytes(m_buffer->bytes(paragraph.start, paragraph.length), m_encoding);
    paragraph.rightToLeft = paragraph.text.isRightToLeft();
    QString text = paragraph.text;
    QList<QTextLayout::FormatRange> formats;
    // An offset at a cut is both the end of one piece and the start of the next. Only the later
    // piece takes it, except at the end of the line, so the pre-edit text is not shown twice.
    const bool preedit = !m_preedit.text.isEmpty() && m_preedit.offset >= paragraph.start &&
                         m_preedit.offset <= paragraph.end() &&
                         (m_preedit.offset < paragraph.end() || paragraph.lastOfLine);
    // Cleared first because colour() may lay out the same paragraph again, and positionOf below
    // must answer for the text without the pre-edit text.
    paragraph.preeditAt = -1;
    paragraph.preeditLength = 0;
    if (preedit) {
        paragraph.preeditAt = paragraph.positionOf(m_preedit.offset);
        paragraph.preeditLength = static_cast<int>(m_preedit.text.size());
        text.insert(paragraph.preeditAt, m_preedit.text);
        QTextLayout::FormatRange underline;
        underline.start = paragraph.preeditAt;
        underline.length = paragraph.preeditLength;
        underline.format.setFontUnderline(true);
        formats.append(underline);
        for (QTextLayout::FormatRange range : m_preedit.formats) {
            range.start += paragraph.preeditAt;
            formats.append(range);
        }
    }
    paragraph.coloured = coloured;
    paragraph.colours.clear();
    if (coloured) {
        paragraph.highlightState = m_highlighter->stateAt(paragraph);
        QList<QTextLayout::FormatRange> colours =
            m_highlighter->formats(paragraph, paragraph.highlightState);
        if (preedit) {
            // The pre-edit text takes the colour of the part it is typed into.
            for (QTextLayout::FormatRange &range : colours) {
                // With preeditAt 5 and preeditLength 3, a range from 5 on moves to 8, a range of 6
                // from 2 grows to 9, and one ending at 5 is unchanged.
                if (range.start >= paragraph.preeditAt)
                    range.start += paragraph.preeditLength;
                else if (range.start + range.length > paragraph.preeditAt)
                    range.length += paragraph.preeditLength;
            }
        }
        if (preedit) {
            // The colours first, so that the pre-edit text's own formats go over them.
            formats = colours + formats;
        } else {
            paragraph.colours = std::move(colours);
        }
    }
    paragraph.layout.setText(text);
    paragraph.layout.setFont(m_font);
    paragraph.layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(80);
    paragraph.layout.setTextOption(option);
    paragraph.layout.setCacheEnabled(true);
    paragraph.layout.beginLayout();
    int row = 0;
    for (QTextLine textLine = paragraph.layout.createLine(); textLine.isValid();
         textLine = paragraph.layout.createLine()) {
        // The width decides how many characters the row takes, so it must be set before the next
        // createLine, which goes on from there.
        textLine.setLineWidth(m_width);
        textLine.setPosition(QPointF(0, row * m_rowHeight));
        ++row;
    }
    paragraph.layout.endLayout();
}

void ParagraphLayouts::invalidateFrom(std::size_t line, std::size_t piece)
{
    for (auto it = m_paragraphs.begin(); it != m_paragraphs.end();) {
        if (it->line > line || (it->line == line && it->piece >= piece)) {
            m_keptCharacters -= it->text.size();
            m_index.erase({it->line, it->piece});
            it = m_paragraphs.erase(it);
        } else {
            ++it;
        }
    }
}

void ParagraphLayouts::invalidateLine(std::size_t line, std::size_t piece)
{
    for (auto it = m_paragraphs.begin(); it != m_paragraphs.end();) {
        if (it->line == line && it->piece >= piece) {
            // The count and the index entry go before the list node, since both are read through
            // the iterator that erase ends.
            m_keptCharacters -= it->text.size();
            m_index.erase({it->line, it->piece});
            it = m_paragraphs.erase(it);
        } else {
            ++it;
        }
    }
}

void ParagraphLayouts::moveLinesAfter(std::size_t line, std::ptrdiff_t delta)
{
    for (Paragraph &paragraph : m_paragraphs) {
        // Only start is an absolute offset; the keys stay right as long as line numbers do. The
        // sum is signed so that delta can be negative: a start of 500 moved by -20 becomes 480.
        if (paragraph.line > line)
            paragraph.start =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(paragraph.start) + delta);
    }
}

void ParagraphLayouts::forgetPictures()
{
    for (Paragraph &paragraph : m_paragraphs)
        paragraph.picture = QPixmap();
}

void ParagraphLayouts::clear()
{
    // The index holds iterators into the list, so the two are emptied together.
    m_paragraphs.clear();
    m_index.clear();
    m_keptCharacters = 0;
}

} // namespace tagwright
