// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_highlight.h"

#include "core/text_buffer.h"
#include "platform/text_view_layouts.h"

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

void HtmlHighlighter::setDocument(const TextBuffer *buffer, TextEncoding encoding)
{
    m_buffer = buffer;
    m_encoding = encoding;
    m_states.setBuffer(buffer);
}

void HtmlHighlighter::setColours(const QColor &text, const QColor &background)
{
    const std::array<Rgb, kHtmlPartCount> colours =
        HighlightColours(toRgb(text), toRgb(background));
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
    ScanHtml(bytes, state, &spans);
    const std::string_view own = std::string_view(bytes).substr(0, paragraph.length);
    const auto textLength = static_cast<int>(paragraph.text.size());
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(static_cast<qsizetype>(spans.size()));
    // Spans come in order, so the UTF-16 position is counted on from the last one.
    std::size_t byte = 0;
    qsizetype position = 0;
    const auto positionOf = [&](std::size_t offset) {
        offset = std::min(offset, own.size());
        position += m_encoding == TextEncoding::Utf8
                        ? Utf16Length(own.substr(byte, offset - byte))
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
