// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/highlight_colours.h"
#include "core/html_line_states.h"
#include "core/text_encoding.h"

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QTextLayout>

#include <array>
#include <list>
#include <vector>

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
    QList<QTextLayout::FormatRange> formats(const Paragraph &paragraph, HtmlScanState state) const;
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

// The glyphs of coloured pieces, gathered by font and colour so that each such set is drawn
// in one call: markup changes colour every few characters, and a screen of it holds
// thousands of such stretches.
class ColouredGlyphs {
public:
    // Takes the glyphs of the rows of paragraph that reach into area, the layout standing at
    // origin, in the colours kept beside its layout and plain where they give none.
    void gather(const Paragraph &paragraph, QPointF origin, const QRect &area, const QColor &plain);
    // Draws what was gathered, and forgets it.
    void flush(QPainter &painter);

private:
    struct Batch {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
        QColor colour;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;

        // The glyphs and places of a run from one up to another, the places moved by origin.
        void append(const QList<quint32> &runGlyphs, const QList<QPointF> &runPositions,
                    qsizetype from, qsizetype to, QPointF origin);
    };
    Batch &batchOf(const QRawFont &font, QGlyphRun::GlyphRunFlags flags, const QColor &colour);
    // A run's glyphs from one up to another, placed from origin.
    void add(const QGlyphRun &run, const QColor &colour, QPointF origin);
    // Takes the row's glyphs one to a character of text, unless that is not what they are.
    bool addOneToOne(const QTextLine &row, const QString &text, QPointF origin);

    // The row being gathered, cut where its colour changes.
    struct Stretch {
        int from = 0;
        QColor colour;
    };
    std::vector<Stretch> m_stretches;
    std::list<Batch> m_batches; // a list, so that a batch stays put while others are added
};

} // namespace tagwright
