// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_scanner.h"
#include "core/text_buffer.h"
#include "core/text_encoding.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace tagwright {

// Laying out text costs time in proportion to its length, so a line longer than this many
// bytes is laid out in pieces of about this size, cut at character boundaries; every other
// line is one piece. The cuts live only here, in the view: the buffer holds the line whole.
// On screen a cut looks like the line wrapping a little early.
inline constexpr std::size_t kLayoutPiece = 4096;

// The characters of a piece of the document's bytes, as they are stored.
QString decodeBytes(std::string_view bytes, TextEncoding encoding);
// The UTF-16 units of UTF-8 bytes.
qsizetype utf16Length(std::string_view utf8);

class HtmlHighlighter;

// One laid-out piece of a line. Positions are indices into the layout's text; offsets are
// byte offsets into the buffer.
struct Paragraph {
    std::size_t line = 0;
    std::size_t piece = 0;
    std::size_t start = 0;  // the piece's first byte
    std::size_t length = 0; // its bytes, without the line's break
    bool lastOfLine = true;
    bool rightToLeft = false;
    TextEncoding encoding = TextEncoding::Utf8;
    // An input method's text shown at preeditAt, which holds no bytes.
    int preeditAt = -1;
    int preeditLength = 0;
    QString text; // the piece's own characters, without the pre-edit text
    QTextLayout layout;
    // Whether the piece is laid out with colours, and the scanner's state at its start that
    // they were drawn from.
    bool coloured = false;
    HtmlScanState highlightState;
    // The colours, as ranges of the layout's text, drawn over the layout's glyphs: laid out
    // without them, the piece is shaped in one run instead of one a colour. Empty where the
    // layout holds them itself, around a pre-edit text.
    QList<QTextLayout::FormatRange> colours;
    // The coloured piece as drawn last, so that a repaint does not draw its many runs again;
    // null until drawn a second time, and whenever its colours change. A piece drawn once,
    // as most are after an edit or on opening, is drawn straight to the screen.
    mutable QPixmap picture;
    mutable bool drawn = false;

    int rows() const { return std::max(1, layout.lineCount()); }
    std::size_t end() const { return start + length; }
    // offset, in [start, end()], as a position of the layout.
    int positionOf(std::size_t offset) const;
    // The byte offset of a position of the layout; a position inside the pre-edit text is
    // the place the pre-edit text stands at.
    std::size_t offsetOf(int position) const;
    // The row holding position; a position at a wrap belongs to the row it starts.
    int rowOf(int position) const;
};

// The pre-edit text of an input method, at a byte offset.
struct Preedit {
    std::size_t offset = 0;
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// The laid-out pieces of the lines on screen, the most recently used kept up to a bound, and
// the arithmetic of the pieces of a line, which needs no layout.
class ParagraphLayouts {
public:
    void setDocument(const TextBuffer *buffer, TextEncoding encoding);
    // The font, the width to wrap at and the distance between rows; clears every layout.
    void setGeometry(const QFont &font, qreal width, qreal rowHeight);
    void setPreedit(const Preedit &preedit);
    // Colours the pieces with highlighter's formats (nullptr: none). Clears every layout.
    void setHighlighter(HtmlHighlighter *highlighter);

    std::size_t pieceCount(std::size_t line) const;
    // The first byte of a piece of a line.
    std::size_t pieceStart(std::size_t line, std::size_t piece) const;
    // The piece holding offset within line; the end of the line is in its last piece.
    std::size_t pieceOf(std::size_t line, std::size_t offset) const;

    // The piece laid out; kept until it is invalidated or pushed out by others.
    const Paragraph &at(std::size_t line, std::size_t piece);
    // The paragraph that holds offset.
    const Paragraph &holding(std::size_t offset);
    // Gives a piece its colours, unless it has the colours of the state at its start. A piece
    // is coloured when laid out only where that state is near a known one, so that laying out
    // a piece far off to count its rows never scans up to it; what is drawn is coloured here.
    void colour(const Paragraph &paragraph);

    // Forgets the layouts of every piece from line (the pieces from piece on in that line).
    void invalidateFrom(std::size_t line, std::size_t piece = 0);
    // Forgets the layouts of the pieces of one line from piece on.
    void invalidateLine(std::size_t line, std::size_t piece = 0);
    // Moves the pieces of the lines after line by delta bytes, their text unchanged.
    void moveLinesAfter(std::size_t line, std::ptrdiff_t delta);
    void clear();
    // Drops every piece's kept picture.
    void forgetPictures();

    qreal rowHeight() const { return m_rowHeight; }
    qreal width() const { return m_width; }

private:
    using Key = std::pair<std::size_t, std::size_t>;
    struct KeyHash {
        std::size_t operator()(const Key &key) const { return key.first * 31 + key.second; }
    };
    void layOut(Paragraph &paragraph, bool coloured) const;

    const TextBuffer *m_buffer = nullptr;
    TextEncoding m_encoding = TextEncoding::Utf8;
    HtmlHighlighter *m_highlighter = nullptr;
    QFont m_font;
    qreal m_width = 100;
    qreal m_rowHeight = 16;
    Preedit m_preedit;
    // Most recently used first.
    std::list<Paragraph> m_paragraphs;
    std::unordered_map<Key, std::list<Paragraph>::iterator, KeyHash> m_index;
    qsizetype m_keptCharacters = 0;
};

} // namespace tagwright
