// SPDX-License-Identifier: GPL-3.0-or-later
// The text view with its lines unwrapped: where the pieces of a line stand across the
// viewport. Measuring where a piece of a long line starts would mean laying out every piece
// before it, and again after each edit before it, so the horizontal scroll bar counts in
// estimated places instead: a piece starts at its bytes before it times the average
// character's width. The piece at the scroll bar's value moves across the screen at the
// speed that brings its own end to the left edge just when the value reaches the next
// piece's estimated place, and the pieces after it follow where it ends, so nothing jumps and
// no gap opens. A line of one piece, and a line's last piece, move with the value exactly.
#include "core/view_settings.h"
#include "platform/text_view.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tagwright {

QFont TextView::shownFont() const
{
    QFont shown = font();
    if (shown.pointSizeF() > 0)
        shown.setPointSizeF(zoomedSize(static_cast<float>(shown.pointSizeF()), m_zoom));
    return shown;
}

void TextView::setZoom(int zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    updateGutter();
    relayOut();
    if (m_wrapsLines)
        return;
    // The same characters stand at the left edge, at the new size.
    setHorizontalValue(0);
    ensureCaretColumnVisible();
}

void TextView::setWrapsLines(bool wraps)
{
    if (wraps == m_wrapsLines)
        return;
    const bool caretShown = !cursorRect().isEmpty();
    m_wrapsLines = wraps;
    setHorizontalScrollBarPolicy(wraps ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    setHorizontalValue(0);
    relayOut();
    if (caretShown)
        ensureCaretVisible();
}

int TextView::horizontalValue() const
{
    return m_wrapsLines ? 0 : horizontalScrollBar()->value();
}

void TextView::setHorizontalValue(qreal value)
{
    QScrollBar *bar = horizontalScrollBar();
    const int wanted = static_cast<int>(std::clamp<qreal>(std::ceil(value), 0, INT_MAX));
    if (wanted > bar->maximum())
        bar->setMaximum(wanted);
    bar->setValue(wanted);
}

qreal TextView::estimatedLeft(std::size_t line, std::size_t piece) const
{
    const std::size_t before = m_layouts.pieceStart(line, piece) - buffer().lineStart(line);
    return static_cast<qreal>(before) * m_averageCharacterWidth;
}

qreal TextView::pieceWidth(const Paragraph &paragraph) const
{
    const QTextLine row = paragraph.layout.lineAt(0);
    return row.isValid() ? row.cursorToX(static_cast<int>(paragraph.layout.text().size())) : 0;
}

void TextView::forEachPieceShown(std::size_t line,
                                 const std::function<bool(const Paragraph &, qreal)> &visit)
{
    const qreal value = horizontalValue();
    const std::size_t count = m_layouts.pieceCount(line);
    std::size_t piece = 0;
    if (count > 1) {
        const std::size_t lineStart = buffer().lineStart(line);
        const auto within = static_cast<std::size_t>(value / m_averageCharacterWidth);
        piece = m_layouts.pieceOf(line, lineStart + std::min(within, buffer().lineLength(line)));
        while (piece > 0 && estimatedLeft(line, piece) > value)
            --piece;
    }
    const Paragraph *paragraph = &m_layouts.at(line, piece);
    const qreal start = estimatedLeft(line, piece);
    qreal speed = 1;
    if (!paragraph->lastOfLine) {
        const qreal estimated = estimatedLeft(line, piece + 1) - start;
        speed = estimated > 0 ? pieceWidth(*paragraph) / estimated : 0;
    }
    qreal x = kMargin - (value - start) * speed;
    const qreal right = viewport()->width();
    while (visit(*paragraph, x) && !paragraph->lastOfLine) {
        x += pieceWidth(*paragraph);
        if (x >= right)
            break;
        paragraph = &m_layouts.at(line, ++piece);
    }
}

std::size_t TextView::offsetInRow(std::size_t line, qreal x)
{
    std::size_t offset = buffer().lineStart(line);
    forEachPieceShown(line, [&](const Paragraph &paragraph, qreal left) {
        const QTextLine row = paragraph.layout.lineAt(0);
        offset = paragraph.offsetOf(row.isValid() ? row.xToCursor(x - left) : 0);
        return x >= left + pieceWidth(paragraph);
    });
    return offset;
}

std::optional<qreal> TextView::shownX(std::size_t offset)
{
    const Paragraph &holding = m_layouts.holding(offset);
    const std::size_t line = holding.line;
    const std::size_t piece = holding.piece;
    int position = holding.positionOf(offset);
    if (offset == m_selection.caret && holding.preeditAt >= 0 && position == holding.preeditAt)
        position += m_preeditCursor;
    std::optional<qreal> x;
    forEachPieceShown(line, [&](const Paragraph &paragraph, qreal left) {
        if (paragraph.piece != piece)
            return paragraph.piece < piece;
        const QTextLine row = paragraph.layout.lineAt(0);
        x = left + (row.isValid() ? row.cursorToX(position) : 0);
        return false;
    });
    return x;
}

qreal TextView::scrollValueShowing(std::size_t offset, qreal x)
{
    const Paragraph &holding = m_layouts.holding(offset);
    const std::size_t line = holding.line;
    std::size_t piece = holding.piece;
    const QTextLine row = holding.layout.lineAt(0);
    // From the piece's left edge to offset, and on to the left edge of the piece before.
    qreal within = row.isValid() ? row.cursorToX(holding.positionOf(offset)) : 0;
    for (;;) {
        const Paragraph &paragraph = m_layouts.at(line, piece);
        const qreal start = estimatedLeft(line, piece);
        qreal speed = 1;
        if (!paragraph.lastOfLine) {
            const qreal estimated = estimatedLeft(line, piece + 1) - start;
            speed = estimated > 0 ? pieceWidth(paragraph) / estimated : 0;
        }
        const qreal value = speed > 0 ? start + (within + kMargin - x) / speed : start;
        if (value >= start || piece == 0)
            return std::max<qreal>(0, value);
        --piece;
        within += pieceWidth(m_layouts.at(line, piece));
    }
}

void TextView::ensureCaretColumnVisible()
{
    if (m_wrapsLines)
        return;
    const int caretWidth = static_cast<int>(std::ceil(m_averageCharacterWidth));
    const qreal right = std::max(kMargin, viewport()->width() - kMargin - caretWidth);
    const std::optional<qreal> x = shownX(m_selection.caret);
    if (x && *x >= kMargin && *x <= right)
        return;
    // Scrolled back, the caret goes to the left edge unless the line's start fits on screen.
    const bool pastRight =
        x ? *x > right : scrollValueShowing(m_selection.caret, kMargin) > horizontalValue();
    const qreal value = scrollValueShowing(m_selection.caret, pastRight ? right : kMargin);
    setHorizontalValue(pastRight ? value : std::max<qreal>(0, value - viewport()->width() / 3.0));
}

void TextView::updateHorizontalScrollBar()
{
    QScrollBar *bar = horizontalScrollBar();
    if (m_wrapsLines) {
        bar->setRange(0, 0);
        return;
    }
    const std::size_t last = std::min(m_lineCount, m_top.line + visibleRows() + 1);
    for (std::size_t line = m_top.line; line < last; ++line) {
        const std::size_t piece = m_layouts.pieceCount(line) - 1;
        const Paragraph *end = piece == 0 ? &m_layouts.at(line, 0) : m_layouts.kept(line, piece);
        // A long line's last piece, where it is not laid out yet, at its estimated width.
        const qreal width =
            end ? pieceWidth(*end)
                : static_cast<qreal>(buffer().lineStart(line) + buffer().lineLength(line) -
                                     m_layouts.pieceStart(line, piece)) *
                      m_averageCharacterWidth;
        m_widestRow = std::max(m_widestRow, estimatedLeft(line, piece) + width);
    }
    const qreal room = 2 * kMargin + m_averageCharacterWidth;
    const int maximum = static_cast<int>(
        std::clamp<qreal>(std::ceil(m_widestRow + room - viewport()->width()), 0, INT_MAX));
    bar->setRange(0, std::max(maximum, bar->value()));
    bar->setPageStep(std::max(1, viewport()->width()));
    bar->setSingleStep(std::max(1, static_cast<int>(m_averageCharacterWidth * 2)));
}

} // namespace tagwright
