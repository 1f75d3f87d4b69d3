// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view.h"

#include "platform/text_view_accessible.h"
#include "platform/text_view_gutter.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace tagwright {

namespace {

// Between the frame and the text, as the text widgets leave it.
constexpr qreal kMargin = 4;
// How long a picture that memory ran out for waits before it is tried again.
constexpr int kRepaintAfterNoMemoryMs = 200;
// The view borrows the array's bytes, so it is good for as long as the QByteArray lives. Passing a
// temporary is fine when the view is used up inside the same full expression, as typeText and
// insertFromMimeData do.
std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TextView::TextView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_gutter(new Gutter(*this))
{
    // The members are set up in order: the document has to be attached before relayOut, which asks
    // for the line count and the pieces of the top line and so needs a buffer behind m_layouts.
    installTextViewAccessibility();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always shown, text growing past the height of the view does not change the
    // viewport's width, which would lay the text out anew. No horizontal bar is needed, as rows
    // wrap at the viewport's width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    // Commands started from a palette or dialog act on the selection left here, so it must
    // stay visible while those windows have the focus.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    m_ownDocument = std::make_unique<TextDocument>();
    setDocument(*m_ownDocument);
    relayOut();
}

TextView::~TextView()
{
    // The document may belong to someone else and outlive the view, while the callbacks registered
    // with it hold this view's pointer. m_document is set from the constructor on, so it needs no
    // null check here.
    m_document->removeListener(m_listening);
}

// The document is kept by pointer, not owned, and has to live until another one is set or the view
// goes. The old listener is removed while m_listening still names it, before both members are
// overwritten. The second callback, for a text replaced as a whole, takes the same two steps as
// the end of this method.
void TextView::setDocument(TextDocument &document)
{
    if (m_document)
        m_document->removeListener(m_listening);
    m_document = &document;
    m_listening = document.addListener({
        [this](const DocumentChange &change) { onChange(change); },
        [this] {
            adopt();
            announceDocument();
        },
    });
    adopt();
    announceDocument();
}

void TextView::setBuffer(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding)
{
    // The view's own state is left alone here. It is brought up to date by the callbacks
    // registered in setDocument.
    m_document->replaceText(std::move(buffer), encoding);
}

// The silent half of taking on a text: it resets what was derived from the old one and emits
// nothing itself. announceDocument comes after it, so that slots find the caret, the top place and
// the line count already belonging to the new text.
void TextView::adopt()
{
    m_layouts.setDocument(&buffer(), encoding());
    m_lineCount = buffer().lineCount();
    m_knownCharacter = {};
    // A composition under way belonged to the text that went.
    if (!m_preedit.text.isEmpty())
        QGuiApplication::inputMethod()->reset();
    m_preedit = {};
    m_selection.caret = m_selection.anchor = 0;
    m_top = {};
    m_topOffset = 0;
    m_desiredX = -1;
    setAttribute(Qt::WA_InputMethodEnabled, !isReadOnly());
}

void TextView::announceDocument()
{
    updateGutter();
    updateScrollBar();
    viewport()->update();
    notifyState();
    emit textChanged();
    emit cursorPositionChanged();
    emit selectionChanged();
}

TextView::Position TextView::position() const
{
    return {m_selection, m_top.line, m_top.piece, m_top.row};
}

// The position may have been saved for a longer text, so each part of it is brought back into
// range: offsets by characterBoundary, line and piece here, the row in setTop. The caret is not
// scrolled into view, so a view left with its caret off screen comes back just as it was.
void TextView::setPosition(const Position &position)
{
    m_selection.caret = characterBoundary(position.selection.caret);
    m_selection.anchor = characterBoundary(position.selection.anchor);
    m_desiredX = -1;
    const std::size_t line = std::min(position.topLine, m_lineCount - 1);
    setTop({line, std::min(position.topPiece, m_layouts.pieceCount(line) - 1), position.topRow},
           true);
    viewport()->update();
    emit cursorPositionChanged();
    emit selectionChanged();
}

bool TextView::isReadOnly() const
{
    return m_document->isReadOnly();
}

void TextView::onReencoded(const DocumentChange &change)
{
    // Every offset past the span's start moved by its own amount: map what is kept, lay out
    // anew in the new encoding.
    m_selection.follow(change);
    // The line number is kept and not the offset, since offsets shift with the encoding. Piece and
    // row go back to 0 below, because the line may be cut and wrapped differently once it is
    // decoded anew.
    const Place top = m_top;
    m_layouts.setDocument(&buffer(), encoding());
    if (m_highlightsHtml)
        m_highlighter.forgetAfter(0, 0, false);
    m_lineCount = buffer().lineCount();
    m_knownCharacter = {};
    m_selection.caret = characterBoundary(m_selection.caret);
    m_selection.anchor = characterBoundary(m_selection.anchor);
    setTop({std::min(top.line, m_lineCount - 1), 0, 0}, true);
}

// Runs after the buffer has changed, while m_lineCount, m_top, m_topOffset and the selection still
// describe the text before. The comparisons with those old values therefore come before each of
// them is overwritten.
void TextView::onChange(const DocumentChange &documentChange)
{
    if (documentChange.reencoded) {
        onReencoded(documentChange);
        updateGutter();
        updateScrollBar();
        viewport()->update();
        notifyState();
        emit textChanged();
        return;
    }
    const TextChange &change = documentChange.text;
    const std::size_t line = buffer().lineOf(change.offset);
    const std::size_t lines = buffer().lineCount();
    const std::size_t inserted = change.inserted.size();
    // An equal line count is not enough: replacing one line break by another keeps the count but
    // touches two lines. In that case the end of the inserted bytes lies on line + 1, so the
    // second test sends the edit to the branch that drops everything from this line on.
    const bool withinLine =
        lines == m_lineCount && buffer().lineOf(change.offset + inserted) == line;
    const std::size_t piece = m_layouts.pieceOf(line, change.offset);
    if (m_highlightsHtml) {
        // The states up to the piece before the one edited stay; the pieces after it and
        // the lines below are coloured again, where their state has changed, when drawn.
        m_highlighter.forgetAfter(
            line, m_layouts.pieceStart(line, piece > 0 ? piece - 1 : 0) - buffer().lineStart(line),
            withinLine);
    }
    if (withinLine) {
        // Within one line: the pieces before the one edited keep their text.
        m_layouts.invalidateLine(line, piece > 0 ? piece - 1 : 0);
        // The difference is signed, as the lines below may move either way: 5 bytes replaced by 2
        // move them by -3. The casts come before the subtraction, which would wrap around in
        // unsigned arithmetic.
        m_layouts.moveLinesAfter(line, static_cast<std::ptrdiff_t>(inserted) -
                                           static_cast<std::ptrdiff_t>(change.removed));
    } else {
        m_layouts.invalidateFrom(line);
    }
    // Set before updateGutter, which takes its width from the line count. One digit more can
    // narrow the viewport and lay the text out again from within that call, and this needs the new
    // count as well.
    m_lineCount = lines;
    updateGutter();
    // The remembered pair counts the characters before its offset. An edit at or after that offset
    // leaves the count right, while one before it makes it stale.
    if (change.offset < m_knownCharacter.first)
        m_knownCharacter = {};
    // Only a scroll tells again whether the last row is at the bottom.
    m_atEnd = false;

    m_selection.follow(documentChange);
    // The bytes around a moved offset may have changed, so that it now falls inside a character or
    // between a CR and an LF. Both ends are moved back to a boundary before anything draws or
    // reports them.
    m_selection.caret = characterBoundary(m_selection.caret);
    m_selection.anchor = characterBoundary(m_selection.anchor);
    if (change.offset < m_topOffset) {
        m_top.line =
            buffer().lineOf(std::min(offsetAfter(documentChange, m_topOffset), buffer().size()));
        m_top.piece = 0;
        m_top.row = 0;
    }
    m_top.line = std::min(m_top.line, lines - 1);
    m_topOffset = buffer().lineStart(m_top.line);
    // The composed text is not in the buffer, it is laid out at the caret. After the caret has
    // followed the edit, the composition has to be given its new offset too.
    if (!m_preedit.text.isEmpty()) {
        m_preedit.offset = m_selection.caret;
        m_layouts.setPreedit(m_preedit);
    }
    updateScrollBar();
    viewport()->update();
    notifyState();
    emit textChanged();
    // The event is built only while an assistive client is connected, which keeps this cost out of
    // ordinary typing.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&event);
    }
}

void TextView::setHighlightsHtml(bool highlights)
{
    if (highlights == m_highlightsHtml)
        return;
    m_highlightsHtml = highlights;
    if (highlights)
        m_highlighter.setColours(palette().color(QPalette::Text), palette().color(QPalette::Base));
    // Colours change no row's width or height: the rows on screen stay where they are.
    m_layouts.setHighlighter(highlights ? &m_highlighter : nullptr);
    viewport()->update();
}

// Gives the foreground at an offset as it is painted. The paragraph is coloured first, since its
// ranges are filled on demand. Highlighting ranges are looked at before the layout's own formats
// and the first one that holds the position and sets a foreground wins; without one the palette's
// text colour stands.
QColor TextView::colourAt(std::size_t offset)
{
    const Paragraph &paragraph = m_layouts.holding(characterBoundary(offset));
    m_layouts.colour(paragraph);
    const int position = paragraph.positionOf(offset);
    for (const QTextLayout::FormatRange &range : paragraph.colours + paragraph.layout.formats()) {
        if (position >= range.start && position < range.start + range.length &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    return palette().color(QPalette::Text);
}

// Compares the document's state with what was last told, so that a signal goes out just when its
// value changes. Each new value is stored before its signal is emitted: a slot that edits the
// document comes back here and must not find the old value.
void TextView::notifyState()
{
    const bool modified = m_document->isModified();
    if (modified != m_lastModified) {
        m_lastModified = modified;
        emit modificationChanged(modified);
    }
    const bool canUndo = m_document->canUndo();
    if (canUndo != m_lastCanUndo) {
        m_lastCanUndo = canUndo;
        emit undoAvailable(canUndo);
    }
    const bool canRedo = m_document->canRedo();
    if (canRedo != m_lastCanRedo) {
        m_lastCanRedo = canRedo;
        emit redoAvailable(canRedo);
    }
}

// ---------------------------------------------------------------------------------------
// Geometry and scrolling

void TextView::relayOut()
{
    const QFontMetricsF metrics(font());
    // The row height is rounded up to a whole number, so that every row takes the same number of
    // pixels and rows can be found by plain multiplication and division.
    m_layouts.setGeometry(font(), viewport()->width() - 2 * kMargin,
                          std::ceil(metrics.lineSpacing()));
    // At least 1, because estimatedRows divides by it.
    m_averageCharacterWidth = std::max<qreal>(1, metrics.averageCharWidth());
    // The top line stays; its rows may be fewer now.
    setTop({m_top.line, std::min(m_top.piece, m_layouts.pieceCount(m_top.line) - 1), 0}, true);
}

// Counts whole rows below the top margin: a viewport 614 high with rows of 20 gives 610 / 20, so
// 30. The result is at least 1 even for a tiny view, which keeps the page step and the loops that
// count up to it meaningful.
int TextView::visibleRows() const
{
    const qreal height = viewport()->height() - kMargin;
    return std::max(1, static_cast<int>(height / m_layouts.rowHeight()));
}

// For example, a width of 800 and an average character of 8 give 100 characters per row, so a
// single line of 1,000,000 bytes counts as 10,000 rows. A text of many short lines counts as its
// number of lines instead.
double TextView::estimatedRows() const
{
    // Every line takes at least a row, and a long one about a row per width of characters:
    // no pass over the text needed.
    const double perRow = std::max(1.0, m_layouts.width() / m_averageCharacterWidth);
    return std::max(static_cast<double>(m_lineCount),
                    static_cast<double>(buffer().size()) / perRow);
}

double TextView::scrollRange() const
{
    // The scroll bar counts in int: past this many rows each of its steps stands for more
    // than one row, and only the small moves (which go by rows) stay exact.
    constexpr double kMostScrollRows = 1 << 30;
    return std::min(estimatedRows(), kMostScrollRows);
}

int TextView::scrollValueOf(const Place &place) const
{
    const double rows = scrollRange();
    double fraction = 0;
    if (rows <= static_cast<double>(m_lineCount)) {
        fraction = static_cast<double>(place.line) / static_cast<double>(m_lineCount);
    } else if (!buffer().empty()) {
        fraction = static_cast<double>(m_layouts.pieceStart(place.line, place.piece)) /
                   static_cast<double>(buffer().size());
    }
    const double value = fraction * rows + place.row;
    return static_cast<int>(std::min(value, static_cast<double>(INT_MAX)));
}

// The reverse of scrollValueOf, for jumps. The row stays 0, since an estimate cannot tell rows
// apart within a piece. At fraction 1 the product is the line count itself, one past the last
// line, hence the limit to m_lineCount - 1.
TextView::Place TextView::placeOfScrollValue(int value)
{
    const double rows = scrollRange();
    const double fraction = std::clamp(value / std::max(1.0, rows), 0.0, 1.0);
    Place place;
    if (rows <= static_cast<double>(m_lineCount)) {
        place.line = std::min(
            m_lineCount - 1, static_cast<std::size_t>(fraction * static_cast<double>(m_lineCount)));
    } else {
        const auto offset =
            static_cast<std::size_t>(fraction * static_cast<double>(buffer().size()));
        place.line = buffer().lineOf(offset);
        place.piece = m_layouts.pieceOf(place.line, offset);
    }
    return place;
}

void TextView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int rows = visibleRows();
    const int maximum = std::max(0, static_cast<int>(std::ceil(scrollRange())) - rows);
    // Changing the range or the value makes Qt call scrollContentsBy. The flag tells that call to
    // do nothing, otherwise the estimate just written to the bar would be read back as a scroll
    // and move the text.
    m_settingScrollBar = true;
    bar->setRange(0, maximum);
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    // At the end the bar is put at its maximum whatever the estimate says, so that it does not
    // stop short of the bottom when the real rows differ from the estimated ones.
    bar->setValue(m_atEnd ? maximum : std::min(maximum, scrollValueOf(m_top)));
    m_settingScrollBar = false;
}

// Steps one row down through rows, pieces and lines, laying out no more than the piece it stands
// in. At the last row of the text it returns false and leaves the place unchanged, which the loops
// calling it rely on.
bool TextView::nextRow(Place &place)
{
    const Paragraph &paragraph = m_layouts.at(place.line, place.piece);
    if (place.row + 1 < paragraph.rows()) {
        ++place.row;
    } else if (!paragraph.lastOfLine) {
        ++place.piece;
        place.row = 0;
    } else if (place.line + 1 < m_lineCount) {
        ++place.line;
        place.piece = 0;
        place.row = 0;
    } else {
        return false;
    }
    return true;
}

// Going up into another piece lands on its last row, so that piece has to be laid out here to
// learn how many rows it has. At the very first row the place stays as it is and false is
// returned.
bool TextView::previousRow(Place &place)
{
    if (place.row > 0) {
        --place.row;
    } else if (place.piece > 0) {
        --place.piece;
        place.row = m_layouts.at(place.line, place.piece).rows() - 1;
    } else if (place.line > 0) {
        --place.line;
        place.piece = m_layouts.pieceCount(place.line) - 1;
        place.row = m_layouts.at(place.line, place.piece).rows() - 1;
    } else {
        return false;
    }
    return true;
}

TextView::Place TextView::placeOf(std::size_t offset)
{
    const Paragraph &paragraph = m_layouts.holding(offset);
    int position = paragraph.positionOf(offset);
    // The text being composed takes up positions in the layout but none in the buffer, so the
    // caret's offset maps to its start. Adding the cursor within the composition finds the row
    // where the caret is really shown.
    if (paragraph.preeditAt >= 0 && position == paragraph.preeditAt)
        position += m_preeditCursor;
    return {paragraph.line, paragraph.piece, paragraph.rowOf(position)};
}

// Finds the lowest place the top may have, by walking up from the last row of the text: with 30
// visible rows, 29 steps. A text shorter than the view stops the walk at its first row, so it
// cannot be scrolled.
TextView::Place TextView::lastTop()
{
    Place place{m_lineCount - 1, m_layouts.pieceCount(m_lineCount - 1) - 1, 0};
    place.row = m_layouts.at(place.line, place.piece).rows() - 1;
    for (int row = 1; row < visibleRows(); ++row) {
        if (!previousRow(place))
            break;
    }
    return place;
}

// Every change of the top by scrolling ends here. The place is first brought into the text, then
// held at lastTop so that no empty space opens below the last row. Callers answering the scroll
// bar pass false, so that the bar is not moved from under the hand dragging it.
void TextView::setTop(Place place, bool syncScrollBar)
{
    place.line = std::min(place.line, m_lineCount - 1);
    place.piece = std::min(place.piece, m_layouts.pieceCount(place.line) - 1);
    place.row = std::clamp(place.row, 0, m_layouts.at(place.line, place.piece).rows() - 1);
    const Place last = lastTop();
    m_atEnd = place >= last;
    if (place > last)
        place = last;
    m_top = place;
    // This is the start of the top line, not of the top row. onChange compares it with an edit's
    // offset to tell whether the line itself has moved.
    m_topOffset = buffer().lineStart(place.line);
    if (syncScrollBar) {
        updateScrollBar();
    } else if (m_atEnd) {
        // The text has reached its end though the bar, going by the estimate, may not have: the
        // bar is pushed to its maximum, guarded so that this does not count as another scroll.
        m_settingScrollBar = true;
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        m_settingScrollBar = false;
    }
    viewport()->update();
    m_gutter->update();
}

void TextView::scrollRows(int rows, bool syncScrollBar)
{
    Place place = m_top;
    for (; rows > 0 && nextRow(place); --rows) {
    }
    for (; rows < 0 && previousRow(place); ++rows) {
    }
    setTop(place, syncScrollBar);
}

// Qt gives dy as the old value minus the new one, so scrolling down by 3 arrives as -3 and is
// turned round for scrollRows. The two ends are tested first and go to exact places, which clears
// whatever the estimate was off by on the way.
void TextView::scrollContentsBy(int, int dy)
{
    if (m_settingScrollBar || dy == 0)
        return;
    const QScrollBar *bar = verticalScrollBar();
    if (bar->value() == 0) {
        setTop({}, false);
    } else if (bar->value() == bar->maximum()) {
        setTop(lastTop(), false);
    } else if (std::abs(dy) <= 2 * visibleRows()) {
        // Wheel turns, arrows and small drags move by rows exactly; only jumps go by the
        // estimate.
        scrollRows(-dy, false);
    } else {
        setTop(placeOfScrollValue(bar->value()), false);
    }
}

template<typename Visit>
void TextView::forEachVisible(Visit &&visit)
{
    Place place = m_top;
    // Visiting starts with the whole top piece, even when its first rows are scrolled out, so y
    // may be negative: with top row 3 and rows of 20 it starts at 4 - 60 = -56. Visitors can
    // therefore count rows from the piece's own start.
    qreal y = kMargin - place.row * m_layouts.rowHeight();
    const qreal height = viewport()->height();
    // Only pieces that reach the viewport are laid out, so the cost follows the height of the view
    // and not the length of the text. A visitor has no way to stop the walk and must ignore
    // further calls itself, as offsetAt does.
    while (y < height) {
        const Paragraph &paragraph = m_layouts.at(place.line, place.piece);
        visit(paragraph, y);
        y += paragraph.rows() * m_layouts.rowHeight();
        if (!paragraph.lastOfLine) {
            ++place.piece;
        } else if (place.line + 1 < m_lineCount) {
            ++place.line;
            place.piece = 0;
        } else {
            break;
        }
    }
}

void TextView::setLineNumbersShown(bool shown)
{
    m_lineNumbersShown = shown;
    m_gutter->setVisible(shown);
    updateGutter();
}

void TextView::updateGutter()
{
    const int width = m_lineNumbersShown ? m_gutter->widthFor(m_lineCount) : 0;
    // A new width lays the viewport out anew, and the text with it: only when the digits
    // change.
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    if (!m_lineNumbersShown)
        return;
    // Read after the margins are set, as they move the viewport. The gutter fills the strip they
    // leave at its left. If setting them brings in resizeEvent and this method again, the width
    // then matches and the recursion ends.
    const QRect text = viewport()->geometry();
    m_gutter->setGeometry(text.left() - width, text.top(), width, text.height());
    m_gutter->update();
}

// One entry for each line whose first piece is on screen or begins just above it, in which case y
// is negative. A long line scrolled past its first piece has no entry.
std::vector<std::pair<std::size_t, qreal>> TextView::visibleLineStarts()
{
    std::vector<std::pair<std::size_t, qreal>> starts;
    forEachVisible([&starts](const Paragraph &paragraph, qreal y) {
        if (paragraph.piece == 0)
            starts.emplace_back(paragraph.line, y);
    });
    return starts;
}

// Moves the view as little as needed: not at all when the caret is on screen, to the top row when
// it is above, to the bottom row when it is below. The walk from the top stops after one screen,
// so a caret far away costs no walk through the text between.
void TextView::ensureCaretVisible()
{
    const Place caret = placeOf(m_selection.caret);
    if (caret < m_top) {
        setTop(caret, true);
        return;
    }
    Place bottom = m_top;
    for (int row = 1; row < visibleRows() && bottom < caret; ++row)
        nextRow(bottom);
    if (caret <= bottom) {
        // Nothing scrolls, but an edit may have changed the number of rows, and with it the range
        // of the bar.
        updateScrollBar();
        return;
    }
    Place top = caret;
    for (int row = 1; row < visibleRows(); ++row) {
        if (!previousRow(top))
            break;
    }
    setTop(top, true);
}

QRect TextView::cursorRect() const
{
    return rectAt(m_selection.caret);
}

// The result is in viewport coordinates, and a null rectangle when the piece holding the offset is
// not visited. The cast is needed because visiting lays pieces out on demand, which a const view
// could not do. Comparing line and piece settles an offset on the border of two pieces, which
// belongs to one of them.
QRect TextView::rectAt(std::size_t offset) const
{
    auto *self = const_cast<TextView *>(this);
    QRect rect;
    const std::size_t line = buffer().lineOf(offset);
    const std::size_t piece = m_layouts.pieceOf(line, offset);
    self->forEachVisible([&](const Paragraph &paragraph, qreal y) {
        if (paragraph.line != line || paragraph.piece != piece)
            return;
        int position = paragraph.positionOf(offset);
        if (offset == m_selection.caret && paragraph.preeditAt >= 0 &&
            position == paragraph.preeditAt)
            position += m_preeditCursor;
        const QTextLine row = paragraph.layout.lineAt(paragraph.rowOf(position));
        if (!row.isValid())
            return;
        const qreal x = kMargin + row.cursorToX(position);
        rect = QRectF(x, y + row.y(), 1, m_layouts.rowHeight()).toAlignedRect();
    });
    return rect;
}

// Points outside the text still give an offset: above it the top row counts, below it the end of
// the last piece visited. The result goes through characterBoundary, so it can be used as a caret
// straight away.
std::size_t TextView::offsetAt(QPointF point)
{
    std::size_t offset = buffer().size();
    bool found = false;
    bool first = true;
    forEachVisible([&](const Paragraph &paragraph, qreal y) {
        if (found)
            return;
        const qreal bottom = y + paragraph.rows() * m_layouts.rowHeight();
        if (point.y() >= bottom) {
            // Past every row on screen: the end of the last one.
            offset = paragraph.offsetOf(paragraph.layout.text().size());
            first = false;
            return;
        }
        int row = static_cast<int>((point.y() - y) / m_layouts.rowHeight());
        // The first piece may begin above the viewport. With top row 3, rows of 20 and y at -56, a
        // click at height 0 in the margin computes 56 / 20 = 2, a hidden row, and is raised to 3.
        if (first)
            row = std::max(row, m_top.row);
        row = std::clamp(row, 0, paragraph.rows() - 1);
        const QTextLine textLine = paragraph.layout.lineAt(row);
        const int position = textLine.isValid() ? textLine.xToCursor(point.x() - kMargin) : 0;
        offset = paragraph.offsetOf(position);
        found = true;
    });
    return characterBoundary(offset);
}

void TextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Comes first, as a changed gutter width changes the viewport's width, which is compared next.
    // A change of height alone wraps nothing anew and needs just the bar's page and range.
    updateGutter();
    if (!qFuzzyCompare(viewport()->width() - 2 * kMargin, m_layouts.width()))
        relayOut();
    else
        updateScrollBar();
}

void TextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGutter();
        relayOut();
    } else if (event->type() == QEvent::PaletteChange && m_highlightsHtml) {
        m_highlighter.setColours(palette().color(QPalette::Text), palette().color(QPalette::Base));
        // The highlighter's colours are already stored in the laid out pieces, and their pictures
        // carry the old background too. Without highlighting the palette is read at each paint and
        // an update is enough.
        m_layouts.clear();
        viewport()->update();
        m_gutter->update();
    } else if (event->type() == QEvent::PaletteChange ||
               event->type() == QEvent::ActivationChange) {
        viewport()->update();
        m_gutter->update();
    }
}

// ---------------------------------------------------------------------------------------
// Painting

void TextView::drawColoured(QPainter &painter, QPointF origin, const Paragraph &paragraph,
                            const QRect &area, ColouredGlyphs *pending)
{
    const QColor plain = palette().color(QPalette::Text);
    if (paragraph.picture.isNull()) {
        const qreal ratio = viewport()->devicePixelRatioF();
        // The picture reaches from the text's left edge to the right edge of the viewport. It is
        // made in device pixels, so that it stays sharp on a scaled screen, and is at least 1 by
        // 1.
        const QSizeF size(viewport()->width() - origin.x(),
                          paragraph.rows() * m_layouts.rowHeight());
        const QSize pixels = (size * ratio).toSize().expandedTo(QSize(1, 1));
        const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
        // The pictures are kept for what is on screen and near it: a few screens' worth. A
        // piece of many rows, of a long line, is drawn where it is seen instead: it is laid
        // out again at every edit of the line, and its picture would draw rows unseen.
        constexpr int kPictureRows = 4;
        const QSize screen = viewport()->size() * ratio;
        // Four screens of 4 bytes per pixel: a viewport of 1000 by 800 at ratio 1 gives 12,800,000
        // bytes. The sums are done in 64 bits, as large scaled screens could overflow an int.
        const qint64 budget = qint64(screen.width()) * screen.height() * 4 * 4;
        // A piece gets its picture at its second painting at the earliest. The first time it is
        // merely marked and its glyphs are gathered, so text that is scrolled past or edited once
        // does not pay for a picture.
        if (!paragraph.drawn || paragraph.rows() > kPictureRows || bytes > budget) {
            paragraph.drawn = true;
            pending->gather(paragraph, origin, area, plain);
            return;
        }
        // When the next picture would go over the budget, all of them are dropped together and the
        // count starts from 0. Those still on screen are made again as they are painted.
        if (m_pictureBytes + bytes > budget) {
            m_layouts.forgetPictures();
            m_pictureBytes = 0;
        }
        QPixmap picture(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(palette().color(QPalette::Base));
        ColouredGlyphs glyphs;
        // The whole piece is gathered, not just the area being painted, because the picture is
        // used again later for other areas.
        glyphs.gather(paragraph, QPointF(0, 0), QRectF(QPointF(0, 0), size).toAlignedRect(), plain);
        QPainter drawing(&picture);
        glyphs.flush(drawing);
        drawing.end();
        paragraph.picture = std::move(picture);
        m_pictureBytes += bytes;
    }
    painter.drawPixmap(origin, paragraph.picture);
}

void TextView::paintEvent(QPaintEvent *event)
{
    // A picture that memory ran out for is left as it was; the next update draws it. Nothing
    // is told from inside a paint, and nothing of the document depends on it.
    try {
        paint(event);
    } catch (const std::bad_alloc &) {
        // The viewport is the timer's context object: if it is destroyed within the wait, the call
        // is dropped and does not touch a view that is gone.
        QTimer::singleShot(kRepaintAfterNoMemoryMs, viewport(), [this] { viewport()->update(); });
    }
}

// Paints the visible pieces that meet the area. For each the order is text, selection, selected
// line break, caret, so that the later ones lie on top. Coloured glyphs are collected over several
// pieces in pending and drawn together, unless something has to go over them.
void TextView::paint(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(palette().color(QPalette::Active, QPalette::Highlight));
    selected.setForeground(palette().color(QPalette::Active, QPalette::HighlightedText));
    const std::size_t from = selectionStart();
    const std::size_t to = selectionEnd();
    const std::size_t caretLine = buffer().lineOf(m_selection.caret);
    const std::size_t caretPiece = m_layouts.pieceOf(caretLine, m_selection.caret);
    const bool showCaret = m_caretShown && hasFocus() && !isReadOnly();
    const qreal rowHeight = m_layouts.rowHeight();
    ColouredGlyphs pending;

    forEachVisible([&](const Paragraph &paragraph, qreal y) {
        const qreal bottom = y + paragraph.rows() * rowHeight;
        if (bottom < area.top() || y > area.bottom())
            return;
        // Has to come before the test on paragraph.colours below, which decides between the plain
        // and the coloured way of drawing.
        m_layouts.colour(paragraph);
        QList<QTextLayout::FormatRange> selections;
        if (from != to && to > paragraph.start && from <= paragraph.end()) {
            QTextLayout::FormatRange range;
            // The selection is cut to this piece and turned from byte offsets into layout
            // positions. With 10 to 50 selected, a piece from 30 to 40 is covered whole. The
            // length is a difference of positions, as a character may take several bytes.
            range.start = paragraph.positionOf(std::max(from, paragraph.start));
            range.length = paragraph.positionOf(std::min(to, paragraph.end())) - range.start;
            range.format = selected;
            selections.append(range);
        }
        const QPointF origin(kMargin, y);
        const bool breakSelected =
            from != to && paragraph.lastOfLine && from <= paragraph.end() && to > paragraph.end();
        const bool caretHere =
            showCaret && paragraph.line == caretLine && paragraph.piece == caretPiece;
        // The offset between two pieces of one line is the end of one and the start of the next.
        // Asking pieceOf as well settles which of them draws the caret, so that it does not appear
        // twice.
        const bool dropCaretHere =
            m_showsDropCaret && m_dropCaret >= paragraph.start && m_dropCaret <= paragraph.end() &&
            m_layouts.pieceOf(paragraph.line, m_dropCaret) == paragraph.piece &&
            buffer().lineOf(m_dropCaret) == paragraph.line;
        if (paragraph.colours.isEmpty()) {
            paragraph.layout.draw(&painter, origin, selections, area);
        } else {
            drawColoured(painter, origin, paragraph, area, &pending);
            // What goes over the text waits for the piece's glyphs.
            if (!selections.isEmpty() || breakSelected || caretHere || dropCaretHere)
                pending.flush(painter);
            if (!selections.isEmpty()) {
                // The selection over the colours: its text drawn again, the rest of its rows
                // unseen.
                const int first = paragraph.rowOf(selections[0].start);
                const int last = paragraph.rowOf(selections[0].start + selections[0].length);
                // The band of rows holding the selection: rows 2 to 3 of a piece at y 100, with
                // rows of 20, give a top of 140 and a height of 40.
                const QRectF rows(area.left(), y + first * rowHeight, area.width(),
                                  (last - first + 1) * rowHeight);
                // Text outside the selection is drawn by the same call. With a transparent pen it
                // leaves the coloured glyphs below as they are, while the selection's format
                // brings its own foreground.
                painter.setPen(Qt::transparent);
                paragraph.layout.draw(&painter, origin, selections, QRectF(area) & rows);
                painter.setPen(palette().color(QPalette::Text));
            }
        }
        // A selected line break shows as a space's width of selection after the line.
        if (breakSelected) {
            const QTextLine last = paragraph.layout.lineAt(paragraph.rows() - 1);
            const qreal x = kMargin + (last.isValid() ? last.naturalTextWidth() : 0);
            painter.fillRect(QRectF(x, bottom - rowHeight, m_averageCharacterWidth, rowHeight),
                             selected.background());
        }
        if (caretHere) {
            int position = paragraph.positionOf(m_selection.caret);
            if (paragraph.preeditAt >= 0 && position == paragraph.preeditAt)
                position += m_preeditCursor;
            // In overwrite mode the caret is as wide as an average character, to show that the
            // next one will be replaced. With a selection or a composition it stays a line, since
            // typing then does not replace the character after it.
            const int width = m_overwrite && !hasSelection() && m_preedit.text.isEmpty()
                                  ? static_cast<int>(m_averageCharacterWidth)
                                  : 1;
            paragraph.layout.drawCursor(&painter, origin, position, width);
        }
        if (dropCaretHere)
            paragraph.layout.drawCursor(&painter, origin, paragraph.positionOf(m_dropCaret), 1);
    });
    // Draws what is left from the pieces that had nothing lying over them.
    pending.flush(painter);
}

void TextView::restartBlinking()
{
    m_caretShown = true;
    // Qt's flash time is a full cycle of shown and hidden, so the timer runs at half of it: 1000
    // ms toggles every 500. Zero or less means no blinking, and the caret then stays shown.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blinkTimer.start(flash / 2, this);
    else
        m_blinkTimer.stop();
    viewport()->update();
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blinkTimer.stop();
    viewport()->update();
}

void TextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretShown = !m_caretShown;
        // Just the caret's surroundings are repainted, wide enough at the right for the broad
        // caret of overwrite mode as well.
        viewport()->update(cursorRect().adjusted(-2, 0, 2 + int(m_averageCharacterWidth), 0));
    } else if (event->timerId() == m_autoScrollTimer.timerId()) {
        const int y = m_lastMousePoint.y();
        // The further the mouse is outside, the faster it scrolls: with rows of 20, a mouse 45
        // pixels above scrolls 1 + 45 / 20 = 3 rows per tick. Just over the edge it is 1.
        if (y < 0)
            scrollRows(-1 - (-y) / int(m_layouts.rowHeight()), true);
        else if (y > viewport()->height())
            scrollRows(1 + (y - viewport()->height()) / int(m_layouts.rowHeight()), true);
        // Comes after the scroll: the mouse may not have moved, but other text lies under its last
        // point now.
        extendMouseSelection(m_lastMousePoint);
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ---------------------------------------------------------------------------------------
// Caret and selection

std::size_t TextView::characterBoundary(std::size_t offset) const
{
    offset = std::min(offset, buffer().size());
    if (offset == 0)
        return 0;
    // A UTF-8 character has at most 4 bytes, so its first byte is at most 3 before the offset. The
    // byte at the offset itself is read too, since it tells whether the offset is inside a
    // character. At the end of the buffer there is no such byte, and the offset stands.
    const std::size_t from = offset >= 3 ? offset - 3 : 0;
    const std::string around = buffer().bytes(from, offset - from + 1);
    std::size_t at = offset - from; // index of the byte at offset in `around`
    if (encoding() == TextEncoding::Utf8) {
        // Bytes of the form 10xxxxxx continue a character. For the two bytes C3 A9 an offset of 1
        // points at A9 and is moved back to 0, the start of the character.
        while (at > 0 && at < around.size() &&
               (static_cast<unsigned char>(around[at]) & 0xC0) == 0x80)
            --at;
    }
    // Never between the CR and the LF of one break.
    if (at > 0 && at < around.size() && around[at] == '\n' && around[at - 1] == '\r')
        --at;
    return from + at;
}

// Both ends are put on character boundaries and compared with the old ones, and the members are
// set before a signal goes out. The view is not scrolled and m_desiredX is left alone, so moves by
// rows can keep their column; select does both.
void TextView::setSelection(std::size_t anchor, std::size_t caret)
{
    anchor = characterBoundary(anchor);
    caret = characterBoundary(caret);
    const bool caretMoved = caret != m_selection.caret;
    // The ranges are compared without regard to direction, so swapping anchor and caret counts as
    // a caret move alone. A caret moving from 5 to 9 with nothing selected changes the pair as
    // well, but both selections are empty and the second test holds the signal back.
    const bool selectionMoved =
        std::minmax(anchor, caret) != std::minmax(m_selection.anchor, m_selection.caret) &&
        (anchor != caret || m_selection.anchor != m_selection.caret);
    m_selection.anchor = anchor;
    m_selection.caret = caret;
    if (!m_preedit.text.isEmpty() && caretMoved) {
        m_preedit = {};
        m_layouts.setPreedit(m_preedit);
    }
    if (caretMoved) {
        // A caret moved by hand ends the run of typing, so that what is typed at the new place is
        // undone on its own.
        m_document->breakTyping();
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                               Qt::ImCursorPosition | Qt::ImAnchorPosition);
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, static_cast<int>(characterOfOffset(caret)));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (selectionMoved)
        emit selectionChanged();
    restartBlinking();
}

void TextView::select(std::size_t anchor, std::size_t caret)
{
    m_desiredX = -1;
    setSelection(anchor, caret);
    ensureCaretVisible();
}

void TextView::setCaret(std::size_t caret, bool extend)
{
    setSelection(extend ? m_selection.anchor : caret, caret);
}

void TextView::offerPrimarySelection()
{
    // Systems without a separate selection clipboard skip this, and an empty selection leaves
    // there what was last offered.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

// Moves by one character or word as the layout sees them, so an offset never lands inside a
// combined character. Line breaks are no part of the layout and are handled here: forward from the
// end of a line goes to the start of the next, and at the end of the text the offset comes back
// unchanged.
std::size_t TextView::moved(std::size_t offset, bool forward, Unit unit)
{
    const QTextLayout::CursorMode mode =
        unit == Unit::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    const Paragraph *paragraph = &m_layouts.holding(offset);
    int position = paragraph->positionOf(offset);
    const std::size_t line = paragraph->line;
    if (forward) {
        if (position >= paragraph->text.size() && paragraph->lastOfLine)
            return line + 1 < m_lineCount ? buffer().lineStart(line + 1) : offset;
        return paragraph->offsetOf(paragraph->layout.nextCursorPosition(position, mode));
    }
    if (position == 0) {
        if (paragraph->piece == 0) {
            if (line == 0)
                return 0;
            // The end of the line above, before its break, so that one step back crosses the whole
            // break, be it one byte or two.
            return buffer().lineStart(line - 1) + buffer().lineLength(line - 1);
        }
        // The start of this piece and the end of the one before are the same offset. Going on from
        // that end makes the step really pass over a character and not stay in place.
        paragraph = &m_layouts.at(line, paragraph->piece - 1);
        position = static_cast<int>(paragraph->layout.text().size());
    }
    return paragraph->offsetOf(paragraph->layout.previousCursorPosition(position, mode));
}

qreal TextView::xOf(std::size_t offset)
{
    const Paragraph &paragraph = m_layouts.holding(offset);
    const int position = paragraph.positionOf(offset);
    const QTextLine row = paragraph.layout.lineAt(paragraph.rowOf(position));
    return row.isValid() ? row.cursorToX(position) : 0;
}

std::size_t TextView::movedByRows(std::size_t offset, int rows)
{
    // A negative value means that no column is remembered. It is taken at the first move and kept
    // through the following ones: from x 300 over a line just 50 wide, the caret returns to 300 on
    // the next long line. Edits and select clear it.
    if (m_desiredX < 0)
        m_desiredX = xOf(offset);
    Place place = placeOf(offset);
    for (; rows > 0 && nextRow(place); --rows) {
    }
    for (; rows < 0 && previousRow(place); ++rows) {
    }
    const Paragraph &paragraph = m_layouts.at(place.line, place.piece);
    const QTextLine row = paragraph.layout.lineAt(place.row);
    return paragraph.offsetOf(row.isValid() ? row.xToCursor(m_desiredX) : 0);
}

std::size_t TextView::rowStart(std::size_t offset, bool end)
{
    const Paragraph &paragraph = m_layouts.holding(offset);
    const int rowNumber = paragraph.rowOf(paragraph.positionOf(offset));
    const QTextLine row = paragraph.layout.lineAt(rowNumber);
    if (!row.isValid())
        return offset;
    if (!end)
        return paragraph.offsetOf(row.textStart());
    int position = row.textStart() + row.textLength();
    // A row that wraps ends at the space it wrapped at, which belongs to it.
    const QString &text = paragraph.layout.text();
    // The offset after that space is also the start of the next row, where the caret would be
    // shown. For a wrapped row "hello " starting at 0 the position goes from 6 back to 5. The last
    // row of a line keeps its trailing space.
    if ((rowNumber + 1 < paragraph.rows() || !paragraph.lastOfLine) && position > row.textStart() &&
        position <= text.size() && text.at(position - 1).isSpace())
        --position;
    return paragraph.offsetOf(position);
}

std::pair<std::size_t, std::size_t> TextView::wordAt(std::size_t offset)
{
    const Paragraph &paragraph = m_layouts.holding(offset);
    const QString &text = paragraph.text;
    int position = paragraph.positionOf(offset);
    if (text.isEmpty())
        return {offset, offset};
    position = std::min<int>(position, static_cast<int>(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position);
    // The start is kept if an item begins right here, otherwise the boundary before is taken. In
    // "one two" position 5 goes back to 4 and the end is 7. Directly after "one", where an item
    // just ends, the word before is chosen. The search stays within the piece.
    int start = position;
    if (!finder.isAtBoundary() ||
        !finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(start);
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = text.size();
    return {paragraph.offsetOf(start), paragraph.offsetOf(static_cast<int>(end))};
}

// The range takes in the line's break, so that deleting it removes the line whole. The last line
// has no break and ends with its content.
std::pair<std::size_t, std::size_t> TextView::lineAt(std::size_t offset) const
{
    const std::size_t line = buffer().lineOf(offset);
    const std::size_t start = buffer().lineStart(line);
    const std::size_t end =
        line + 1 < m_lineCount ? buffer().lineStart(line + 1) : start + buffer().lineLength(line);
    return {start, end};
}

std::string TextView::selectedBytes() const
{
    return buffer().bytes(selectionStart(), selectionEnd() - selectionStart());
}

std::string TextView::selectedUtf8() const
{
    std::string bytes = selectedBytes();
    return encoding() == TextEncoding::Utf8 ? bytes : latin1ToUtf8(bytes);
}

QString TextView::textOf(std::size_t from, std::size_t to) const
{
    // Limits from to the text and to to the range after it, so reversed or overlong ranges give a
    // shorter or empty string.
    from = std::min(from, buffer().size());
    to = std::clamp(to, from, buffer().size());
    return decodeBytes(buffer().bytes(from, to - from), encoding());
}

qsizetype TextView::characterOfOffset(std::size_t offset) const
{
    offset = std::min(offset, buffer().size());
    if (encoding() == TextEncoding::Latin1)
        return static_cast<qsizetype>(offset);
    // Counted from the offset asked last, as a screen reader asks about places near the
    // caret: the cost follows the distance, not the document's size.
    auto &[known, units] = m_knownCharacter;
    // The binding is a reference, so the remembered pair is changed in place. With offset 100
    // known, asking for 120 counts 20 bytes and adds them; asking for 90 counts 10 and takes them
    // off.
    if (offset >= known)
        units += utf16Length(buffer().bytes(known, offset - known));
    else
        units -= utf16Length(buffer().bytes(offset, known - offset));
    known = offset;
    return units;
}

std::size_t TextView::offsetOfCharacter(qsizetype character) const
{
    if (character <= 0)
        return 0;
    if (encoding() == TextEncoding::Latin1)
        return std::min(static_cast<std::size_t>(character), buffer().size());
    // Walks on from the offset asked last when it lies before, from the start otherwise.
    auto [offset, units] = m_knownCharacter;
    if (units > character) {
        offset = 0;
        units = 0;
    }
    constexpr std::size_t kStep = 64 * 1024;
    while (offset < buffer().size()) {
        const std::string bytes = buffer().bytes(offset, kStep);
        std::size_t i = 0;
        for (; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            // Continuation bytes are passed over before the test for the end, so the walk stops on
            // a first byte. It also makes no difference when a block of kStep bytes ends in the
            // middle of a character.
            if ((byte & 0xC0) == 0x80)
                continue;
            if (units >= character)
                break;
            // Characters from F0 up take four bytes and two UTF-16 units. For "a", such a
            // character and "b", character 3 is reached at byte 5: the units go from 0 to 1 to 3.
            // Asking for 2, inside the pair, also gives byte 5.
            units += byte >= 0xF0 ? 2 : 1;
        }
        offset += i;
        if (i < bytes.size())
            break;
    }
    // On the first byte of a character, or at the end: units counts those before it.
    m_knownCharacter = {offset, units};
    return offset;
}

// ---------------------------------------------------------------------------------------
// Editing

bool TextView::edit(std::size_t from, std::size_t to, std::string_view bytes, bool typing)
{
    // The one place that checks for a read-only document on behalf of single edits. The range is
    // given in offsets before the edit, the caret is placed in those after it, behind the inserted
    // bytes. False means that nothing was changed.
    if (isReadOnly())
        return false;
    if (typing) {
        m_document->type(from, to, bytes);
    } else {
        // Ends the run of typing first, so that this replacement does not join the typed text in
        // one undo step.
        m_document->breakTyping();
        m_document->replace(from, to, bytes);
    }
    placeCaretAfterEdit(from + bytes.size());
    return true;
}

// The changes have to be in ascending order, must not overlap, and carry offsets into the text as
// it is before the first of them. Without any, the call succeeds and leaves the undo history
// alone.
bool TextView::replaceEach(std::span<const TextChange> changes)
{
    if (isReadOnly())
        return false;
    if (changes.empty())
        return true;
    // The lines from the first change on are laid out anew anyway: dropped at once, each
    // change has none of them to go through.
    m_layouts.invalidateFrom(buffer().lineOf(changes.front().offset));
    m_document->breakTyping();
    m_document->beginGroup();
    // Last first, so that each offset still stands where it was found.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        m_document->replace(change->offset, change->offset + change->removed, change->inserted);
    m_document->endGroup();
    // The last change's end, moved by what the earlier ones added or took. With 3 bytes replaced
    // by 5 at offsets 10 and 20, it is 20 + 5 = 25, then 25 + 5 - 3 = 27.
    std::size_t caret = changes.back().offset + changes.back().inserted.size();
    for (const TextChange &change : changes.first(changes.size() - 1)) {
        caret += change.inserted.size();
        caret -= change.removed;
    }
    placeCaretAfterEdit(caret);
    return true;
}

void TextView::placeCaretAfterEdit(std::size_t caret)
{
    m_desiredX = -1;
    // Typing keeps its step open across the caret it moves itself.
    const std::size_t boundary = characterBoundary(caret);
    // The members are set directly and not through setSelection, which calls breakTyping when the
    // caret moves and would make each typed character an undo step of its own.
    m_selection.anchor = m_selection.caret = boundary;
    emit cursorPositionChanged();
    emit selectionChanged();
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    ensureCaretVisible();
    restartBlinking();
}

// An empty or reversed range does nothing, so deleting without a selection leaves no undo step.
void TextView::removeRange(std::size_t from, std::size_t to)
{
    if (from < to)
        edit(from, to, {}, false);
}

// When storable gives no bytes, the text and the selection stay as they are. Without a selection
// the bytes are inserted at the caret.
void TextView::replaceSelection(std::string_view utf8)
{
    // Stored first: storing the document anew as UTF-8 moves the selection's offsets.
    if (const std::optional<std::string> bytes = m_document->storable(utf8))
        edit(selectionStart(), selectionEnd(), *bytes, false);
}

void TextView::typeText(const QString &text)
{
    if (isReadOnly() || text.isEmpty())
        return;
    const std::optional<std::string> bytes = m_document->storable(viewOf(text.toUtf8()));
    if (!bytes)
        return;
    // Read after storable, which may re-encode the document and so move the offsets.
    std::size_t from = selectionStart();
    std::size_t to = selectionEnd();
    if (m_overwrite && from == to) {
        // Typing over the line, never over its break.
        const std::size_t line = buffer().lineOf(from);
        const std::size_t contentEnd = buffer().lineStart(line) + buffer().lineLength(line);
        // One character is replaced, however many are typed in one go. Before the "c" of "abc" it
        // covers 2 to 3; at the end of the line the range stays empty and the text is inserted.
        if (from < contentEnd)
            to = std::min(moved(from, true, Unit::Character), contentEnd);
    }
    edit(from, to, *bytes, true);
}

void TextView::undo()
{
    // The caret goes to the end of the range the document reports as changed, with nothing
    // selected, and is scrolled into view. With nothing to undo, it stays where it is.
    if (const std::optional<TextBuffer::Range> range = m_document->undo())
        select(range->offset + range->length, range->offset + range->length);
}

void TextView::redo()
{
    if (const std::optional<TextBuffer::Range> range = m_document->redo())
        select(range->offset + range->length, range->offset + range->length);
}

// The caller takes over the new object. In this code it goes to the clipboard, which owns what it
// is given. The text is decoded at once, so later edits do not change what was offered.
QMimeData *TextView::createMimeDataFromSelection() const
{
    auto *selection = new QMimeData;
    selection->setText(textOf(selectionStart(), selectionEnd()));
    m_offered = selection;
    return selection;
}

void TextView::copy()
{
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void TextView::cut()
{
    if (isReadOnly() || !hasSelection())
        return;
    // The copy has to come first, as deleting leaves no selection to copy from.
    copy();
    deleteSelection();
}

void TextView::paste()
{
    insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void TextView::insertFromMimeData(const QMimeData *source)
{
    // A clipboard without text pastes nothing, and leaves the selection alone.
    if (isReadOnly() || !source || !source->hasText())
        return;
    // The temporary byte array lives until the end of this statement, and so through the whole
    // replacement that reads from it.
    replaceSelection(viewOf(source->text().toUtf8()));
}

void TextView::deleteSelection()
{
    removeRange(selectionStart(), selectionEnd());
}

void TextView::selectAll()
{
    m_desiredX = -1;
    // Goes through setSelection and not select, so the view stays where it is and does not jump to
    // the caret at the end of the text.
    setSelection(0, buffer().size());
    offerPrimarySelection();
    viewport()->update();
}

} // namespace tagwright
