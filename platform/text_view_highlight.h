// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/highlight_colours.h"
#include "core/html_line_states.h"
#include "core/text_encoding.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QTextLayout>

#include <array>

class QPainter;

namespace tagwright {

class TextBuffer;
struct Paragraph;

// The colours of HTML's parts on the pieces a TextView lays out: each piece is scanned from
// the state at its start, which the line states keep, so only the pieces drawn are scanned.
// It reads the document and never writes to it.
class HtmlHighlighter {
public:
    void setDocument(const TextBuffer *buffer, TextEncoding encoding);
    // Derives the parts' colours from the view's text and background colours.
    void setColours(const QColor &text, const QColor &background);

    HtmlScanState stateAt(const Paragraph &paragraph);
    bool isNear(const Paragraph &paragraph) const;
    // The colours of the piece's parts, as ranges of its text.
    QList<QTextLayout::FormatRange> formats(const Paragraph &paragraph,
                                            HtmlScanState state) const;
    // What an edit of line may change: the states after the place given (see HtmlLineStates).
    void forgetAfter(std::size_t line, std::size_t within, bool sameLines)
    {
        m_states.forgetAfter(line, within, sameLines);
    }

    const HtmlLineStates &states() const { return m_states; }
    QColor colourOf(HtmlPart part) const;

private:
    const TextBuffer *m_buffer = nullptr;
    TextEncoding m_encoding = TextEncoding::Utf8;
    HtmlLineStates m_states;
    std::array<QTextCharFormat, kHtmlPartCount> m_formats;
};

// Draws the rows of paragraph that reach into area in the colours kept beside its layout,
// plain where they give none. origin is the layout's place in the painter's coordinates.
void DrawColours(QPainter &painter, QPointF origin, const Paragraph &paragraph, const QRect &area,
                 const QColor &plain);

} // namespace tagwright
