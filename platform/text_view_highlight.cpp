// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_highlight.h"

#include "core/text_buffer.h"
#include "platform/text_view_layouts.h"

#include <QPainter>

#include <algorithm>

namespace tagwright {

namespace {

// Bytes read past a piece that a long line goes on after, so that a "<" or "<!" at its very
// end is coloured as what the bytes after it make it.
constexpr std::size_t kLookAhead = 8;

Rgb toRgb(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

} // namespace

void ColouredGlyphs::Batch::append(const QList<quint32> &runGlyphs,
                                   const QList<QPointF> &runPositions, qsizetype from, qsizetype to,
                                   QPointF origin)
{
    glyphs.insert(glyphs.end(), runGlyphs.begin() + from, runGlyphs.begin() + to);
    const std::size_t end = positions.size();
    positions.insert(positions.end(), runPositions.begin() + from, runPositions.begin() + to);
    for (auto place = positions.begin() + static_cast<std::ptrdiff_t>(end);
         place != positions.end(); ++place)
        *place += origin;
}

void ColouredGlyphs::gather(const Paragraph &paragraph, QPointF origin, const QRect &area,
                            const QColor &plain)
{
    const QList<QTextLayout::FormatRange> &colours = paragraph.colours;
    for (int index = 0; index < paragraph.layout.lineCount(); ++index) {
        const QTextLine row = paragraph.layout.lineAt(index);
        const qreal top = origin.y() + row.y();
        if (top > area.bottom() || top + row.height() < area.top())
            continue;
        const int rowStart = row.textStart();
        const int rowEnd = rowStart + row.textLength();
        m_stretches.clear();
        const auto cut = [&](int from, int to, const QColor &colour) {
            from = std::max(from, rowStart);
            if (from < std::min(to, rowEnd))
                m_stretches.push_back({from, colour});
        };
        // The colours come in the order of the text, apart from each other: the first that
        // ends inside this row, then on until one starts after it.
        auto range = std::partition_point(colours.begin(), colours.end(),
                                          [rowStart](const QTextLayout::FormatRange &colour) {
                                              return colour.start + colour.length <= rowStart;
                                          });
        int drawn = rowStart;
        for (; range != colours.end() && range->start < rowEnd; ++range) {
            cut(drawn, range->start, plain);
            cut(range->start, range->start + range->length, range->format.foreground().color());
            drawn = std::max(drawn, range->start + range->length);
        }
        cut(drawn, rowEnd, plain);
        if (m_stretches.empty() || addOneToOne(row, paragraph.text, origin))
            continue;
        for (std::size_t at = 0; at < m_stretches.size(); ++at) {
            const int from = m_stretches[at].from;
            const int to = at + 1 < m_stretches.size() ? m_stretches[at + 1].from : rowEnd;
            for (const QGlyphRun &run : row.glyphRuns(from, to - from))
                add(run, m_stretches[at].colour, origin);
        }
    }
}

// Each character of the row is a glyph of its own, the glyphs in the order of the characters,
// when they are printable ASCII, which no font joins into a ligature without the glyphs'
// count showing it. Asking the row for the glyphs of each stretch apart costs a pass over
// the row's part of the layout each; this takes them once.
bool ColouredGlyphs::addOneToOne(const QTextLine &row, const QString &text, QPointF origin)
{
    const int rowStart = row.textStart();
    int length = row.textLength();
    if (rowStart + length > text.size())
        return false;
    for (int at = rowStart; at < rowStart + length; ++at) {
        const char16_t code = text.at(at).unicode();
        if (code < 0x20 || code > 0x7e)
            return false;
    }
    const QList<QGlyphRun> runs = row.glyphRuns();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : runs)
        glyphs += run.glyphIndexes().size();
    // The spaces a row wraps after may have no glyphs.
    while (glyphs < length && text.at(rowStart + length - 1) == u' ')
        --length;
    if (glyphs != length)
        return false;
    // Each run takes the stretches its characters are in, glyph for character.
    std::size_t stretch = 0;
    int character = rowStart;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const int first = character;
        const int end = character + static_cast<int>(indexes.size());
        while (character < end) {
            while (stretch + 1 < m_stretches.size() && m_stretches[stretch + 1].from <= character)
                ++stretch;
            const int to = stretch + 1 < m_stretches.size()
                               ? std::min(end, m_stretches[stretch + 1].from)
                               : end;
            batchOf(font, run.flags(), m_stretches[stretch].colour)
                .append(indexes, positions, character - first, to - first, origin);
            character = to;
        }
    }
    return true;
}

void ColouredGlyphs::add(const QGlyphRun &run, const QColor &colour, QPointF origin)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    batchOf(run.rawFont(), run.flags(), colour)
        .append(glyphs, run.positions(), 0, glyphs.size(), origin);
}

// The font is a copy each time a run is asked for it, so it is asked once a run.
ColouredGlyphs::Batch &ColouredGlyphs::batchOf(const QRawFont &font, QGlyphRun::GlyphRunFlags flags,
                                               const QColor &colour)
{
    const auto holds = [&](const Batch &batch) {
        return batch.colour == colour && batch.flags == flags && batch.font == font;
    };
    auto found = std::find_if(m_batches.begin(), m_batches.end(), holds);
    if (found == m_batches.end())
        found = m_batches.insert(m_batches.end(), Batch{font, flags, colour, {}, {}});
    return *found;
}

void ColouredGlyphs::flush(QPainter &painter)
{
    if (m_batches.empty())
        return;
    const QPen pen = painter.pen();
    for (const Batch &batch : m_batches) {
        QGlyphRun run;
        run.setRawFont(batch.font);
        run.setFlags(batch.flags);
        run.setRawData(batch.glyphs.data(), batch.positions.data(),
                       static_cast<int>(batch.glyphs.size()));
        painter.setPen(batch.colour);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    painter.setPen(pen);
    m_batches.clear();
}

void HtmlHighlighter::setDocument(const TextBuffer *buffer, TextEncoding encoding)
{
    m_buffer = buffer;
    m_encoding = encoding;
    m_states.setBuffer(buffer);
}

void HtmlHighlighter::setColours(const QColor &text, const QColor &background)
{
    const std::array<Rgb, kHtmlPartCount> colours =
        highlightColours(toRgb(text), toRgb(background));
    for (std::size_t part = 0; part < kHtmlPartCount; ++part) {
        const Rgb colour = colours.at(part);
        m_formats.at(part).setForeground(QColor(colour.red, colour.green, colour.blue));
    }
}

QColor HtmlHighlighter::colourOf(HtmlPart part) const
{
    return m_formats.at(static_cast<std::size_t>(part)).foreground().color();
}

HtmlScanState HtmlHighlighter::stateAt(const Paragraph &paragraph)
{
    return m_states.stateAt(paragraph.line,
                            paragraph.start - m_buffer->lineStart(paragraph.line));
}

bool HtmlHighlighter::isNear(const Paragraph &paragraph) const
{
    return m_states.isNear(paragraph.line, paragraph.start - m_buffer->lineStart(paragraph.line));
}

QList<QTextLayout::FormatRange> HtmlHighlighter::formats(const Paragraph &paragraph,
                                                         HtmlScanState state) const
{
    const std::size_t lookAhead = paragraph.lastOfLine ? 0 : kLookAhead;
    const std::string bytes = m_buffer->bytes(paragraph.start, paragraph.length + lookAhead);
    std::vector<HtmlSpan> spans;
    scanHtml(bytes, state, &spans);
    const std::string_view own = std::string_view(bytes).substr(0, paragraph.length);
    const auto textLength = static_cast<int>(paragraph.text.size());
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(static_cast<qsizetype>(spans.size()));
    // Spans come in order, so the UTF-16 position is counted on from the last one.
    std::size_t byte = 0;
    qsizetype position = 0;
    const auto positionOf = [&](std::size_t offset) {
        offset = std::min(offset, own.size());
        position += m_encoding == TextEncoding::Utf8 ? utf16Length(own.substr(byte, offset - byte))
                                                     : static_cast<qsizetype>(offset - byte);
        byte = offset;
        return static_cast<int>(std::min<qsizetype>(position, textLength));
    };
    for (const HtmlSpan &span : spans) {
        if (span.start >= own.size())
            break;
        QTextLayout::FormatRange range;
        range.start = positionOf(span.start);
        range.length = positionOf(span.start + span.length) - range.start;
        range.format = m_formats.at(static_cast<std::size_t>(span.part));
        if (range.length > 0)
            ranges.append(range);
    }
    return ranges;
}

} // namespace tagwright
