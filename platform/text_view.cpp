// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view.h"

#include "core/out_of_memory.h"
#include "platform/path_names.h"
#include "platform/text_view_accessible.h"
#include "platform/text_view_gutter.h"
#include "platform/window_shortcuts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tagwright {

namespace {

// Between the frame and the text, as the text widgets leave it.
constexpr qreal kMargin = 4;
constexpr int kAutoScrollInterval = 50; // milliseconds

enum class Move {
    Character,
    Word,
    Row,
    Page,
    RowStart,
    RowEnd,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
};

// The platform's keys that move the caret, with or without the selection.
struct CaretKey {
    QKeySequence::StandardKey key;
    Move move;
    bool forward;
    bool extends;
};

constexpr CaretKey kCaretKeys[] = {
    {QKeySequence::MoveToNextChar, Move::Character, true, false},
    {QKeySequence::MoveToPreviousChar, Move::Character, false, false},
    {QKeySequence::SelectNextChar, Move::Character, true, true},
    {QKeySequence::SelectPreviousChar, Move::Character, false, true},
    {QKeySequence::MoveToNextWord, Move::Word, true, false},
    {QKeySequence::MoveToPreviousWord, Move::Word, false, false},
    {QKeySequence::SelectNextWord, Move::Word, true, true},
    {QKeySequence::SelectPreviousWord, Move::Word, false, true},
    {QKeySequence::MoveToNextLine, Move::Row, true, false},
    {QKeySequence::MoveToPreviousLine, Move::Row, false, false},
    {QKeySequence::SelectNextLine, Move::Row, true, true},
    {QKeySequence::SelectPreviousLine, Move::Row, false, true},
    {QKeySequence::MoveToNextPage, Move::Page, true, false},
    {QKeySequence::MoveToPreviousPage, Move::Page, false, false},
    {QKeySequence::SelectNextPage, Move::Page, true, true},
    {QKeySequence::SelectPreviousPage, Move::Page, false, true},
    {QKeySequence::MoveToStartOfLine, Move::RowStart, false, false},
    {QKeySequence::MoveToEndOfLine, Move::RowEnd, true, false},
    {QKeySequence::SelectStartOfLine, Move::RowStart, false, true},
    {QKeySequence::SelectEndOfLine, Move::RowEnd, true, true},
    {QKeySequence::MoveToStartOfBlock, Move::LineStart, false, false},
    {QKeySequence::MoveToEndOfBlock, Move::LineEnd, true, false},
    {QKeySequence::SelectStartOfBlock, Move::LineStart, false, true},
    {QKeySequence::SelectEndOfBlock, Move::LineEnd, true, true},
    {QKeySequence::MoveToStartOfDocument, Move::DocumentStart, false, false},
    {QKeySequence::MoveToEndOfDocument, Move::DocumentEnd, true, false},
    {QKeySequence::SelectStartOfDocument, Move::DocumentStart, false, true},
    {QKeySequence::SelectEndOfDocument, Move::DocumentEnd, true, true},
};

const CaretKey *CaretKeyOf(const QKeyEvent *event)
{
    for (const CaretKey &key : kCaretKeys) {
        if (event->matches(key.key))
            return &key;
    }
    return nullptr;
}

// The keys that delete, besides Backspace.
constexpr QKeySequence::StandardKey kDeletionKeys[] = {
    QKeySequence::Delete,          QKeySequence::DeleteStartOfWord,  QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
};

bool IsBackspace(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backspace &&
           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

bool IsTyping(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

std::string_view View(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TextView::TextView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_gutter(new Gutter(*this))
{
    InstallTextViewAccessibility();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    adopt(std::make_unique<TextBuffer>(), TextEncoding::Utf8);
    relayOut();
}

TextView::~TextView() = default;

void TextView::adopt(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding)
{
    m_buffer = std::move(buffer);
    m_encoding = encoding;
    m_documentEncoding = encoding;
    m_modifiedBeforeConversion = false;
    const TextBuffer *followed = m_buffer.get();
    const QPointer<TextView> view(this);
    m_buffer->addChangeListener([view, followed](const TextChange &change) {
        // A buffer kept aside while another document loads reports nothing here.
        if (view && view->m_buffer.get() == followed)
            view->onChange(change);
    });
    m_layouts.setDocument(m_buffer.get(), encoding);
    m_lineCount = m_buffer->lineCount();
    m_knownCharacter = {};
    // A composition under way belonged to the text that went.
    if (!m_preedit.text.isEmpty())
        QGuiApplication::inputMethod()->reset();
    m_preedit = {};
    m_caret = m_anchor = 0;
    m_top = {};
    m_topOffset = 0;
    m_desiredX = -1;
}

void TextView::setBuffer(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding)
{
    adopt(std::move(buffer), encoding);
    announceDocument();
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

void TextView::showPreview(std::unique_ptr<TextBuffer> preview, TextEncoding encoding)
{
    if (!m_aside) {
        m_aside = std::move(m_buffer);
        m_asideEncoding = m_encoding;
        m_asideDocumentEncoding = m_documentEncoding;
        m_asideModified = m_modifiedBeforeConversion;
        m_asideReadOnly = m_readOnly;
        m_asideCaret = m_caret;
        m_asideAnchor = m_anchor;
        m_asideTop = m_top;
    }
    setBuffer(std::move(preview), encoding);
    setReadOnly(true);
}

void TextView::endPreview(std::unique_ptr<TextBuffer> loaded, TextEncoding encoding)
{
    if (!m_aside) {
        if (loaded)
            setBuffer(std::move(loaded), encoding);
        return;
    }
    setReadOnly(m_asideReadOnly);
    if (loaded) {
        m_aside.reset();
        setBuffer(std::move(loaded), encoding);
        return;
    }
    // The document kept aside comes back as it was, with its listener, caret and history.
    m_buffer = std::move(m_aside);
    m_encoding = m_asideEncoding;
    m_documentEncoding = m_asideDocumentEncoding;
    m_modifiedBeforeConversion = m_asideModified;
    m_layouts.setDocument(m_buffer.get(), m_encoding);
    m_lineCount = m_buffer->lineCount();
    m_knownCharacter = {};
    m_preedit = {};
    m_caret = m_asideCaret;
    m_anchor = m_asideAnchor;
    m_desiredX = -1;
    setTop(m_asideTop, true);
    announceDocument();
}

bool TextView::isModified() const
{
    return m_modifiedBeforeConversion || m_buffer->isModified();
}

void TextView::markModified()
{
    m_buffer->markModified();
    notifyState();
}

void TextView::addChangeListener(std::function<void(const TextChange &)> listener)
{
    m_changeListeners.push_back(std::move(listener));
}

void TextView::onChange(const TextChange &change)
{
    for (const auto &listener : m_changeListeners)
        listener(change);
    const std::size_t line = m_buffer->lineOf(change.offset);
    const std::size_t lines = m_buffer->lineCount();
    const std::size_t inserted = change.inserted.size();
    const bool withinLine =
        lines == m_lineCount && m_buffer->lineOf(change.offset + inserted) == line;
    const std::size_t piece = m_layouts.pieceOf(line, change.offset);
    if (m_highlightsHtml) {
        // The states up to the piece before the one edited stay; the pieces after it and
        // the lines below are coloured again, where their state has changed, when drawn.
        m_highlighter.forgetAfter(line,
                                  m_layouts.pieceStart(line, piece > 0 ? piece - 1 : 0) -
                                      m_buffer->lineStart(line),
                                  withinLine);
    }
    if (withinLine) {
        // Within one line: the pieces before the one edited keep their text.
        m_layouts.invalidateLine(line, piece > 0 ? piece - 1 : 0);
        m_layouts.moveLinesAfter(line, static_cast<std::ptrdiff_t>(inserted) -
                                           static_cast<std::ptrdiff_t>(change.removed));
    } else {
        m_layouts.invalidateFrom(line);
    }
    m_lineCount = lines;
    updateGutter();
    if (change.offset < m_knownCharacter.first)
        m_knownCharacter = {};
    // Only a scroll tells again whether the last row is at the bottom.
    m_atEnd = false;

    const auto shifted = [&change, inserted](std::size_t offset) {
        if (offset <= change.offset)
            return offset;
        if (offset >= change.offset + change.removed)
            return offset - change.removed + inserted;
        return change.offset + inserted;
    };
    m_caret = characterBoundary(shifted(m_caret));
    m_anchor = characterBoundary(shifted(m_anchor));
    if (change.offset < m_topOffset) {
        m_top.line = m_buffer->lineOf(std::min(shifted(m_topOffset), m_buffer->size()));
        m_top.piece = 0;
        m_top.row = 0;
    }
    m_top.line = std::min(m_top.line, lines - 1);
    m_topOffset = m_buffer->lineStart(m_top.line);
    if (!m_preedit.text.isEmpty()) {
        m_preedit.offset = m_caret;
        m_layouts.setPreedit(m_preedit);
    }
    updateScrollBar();
    viewport()->update();
    notifyState();
    emit textChanged();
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

void TextView::notifyState()
{
    const bool modified = isModified();
    if (modified != m_lastModified) {
        m_lastModified = modified;
        emit modificationChanged(modified);
    }
    const bool canUndo = m_buffer->canUndo();
    if (canUndo != m_lastCanUndo) {
        m_lastCanUndo = canUndo;
        emit undoAvailable(canUndo);
    }
    const bool canRedo = m_buffer->canRedo();
    if (canRedo != m_lastCanRedo) {
        m_lastCanRedo = canRedo;
        emit redoAvailable(canRedo);
    }
}

void TextView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Geometry and scrolling

void TextView::relayOut()
{
    const QFontMetricsF metrics(font());
    m_layouts.setGeometry(font(), viewport()->width() - 2 * kMargin,
                          std::ceil(metrics.lineSpacing()));
    m_averageCharacterWidth = std::max<qreal>(1, metrics.averageCharWidth());
    // The top line stays; its rows may be fewer now.
    setTop({m_top.line, std::min(m_top.piece, m_layouts.pieceCount(m_top.line) - 1), 0}, true);
}

int TextView::visibleRows() const
{
    const qreal height = viewport()->height() - kMargin;
    return std::max(1, static_cast<int>(height / m_layouts.rowHeight()));
}

double TextView::estimatedRows() const
{
    // Every line takes at least a row, and a long one about a row per width of characters:
    // no pass over the text needed.
    const double perRow = std::max(1.0, m_layouts.width() / m_averageCharacterWidth);
    return std::max(static_cast<double>(m_lineCount),
                    static_cast<double>(m_buffer->size()) / perRow);
}

int TextView::scrollValueOf(const Place &place) const
{
    const double rows = estimatedRows();
    double fraction = 0;
    if (rows <= static_cast<double>(m_lineCount)) {
        fraction = static_cast<double>(place.line) / static_cast<double>(m_lineCount);
    } else if (!m_buffer->empty()) {
        fraction = static_cast<double>(m_layouts.pieceStart(place.line, place.piece)) /
                   static_cast<double>(m_buffer->size());
    }
    return static_cast<int>(fraction * rows) + place.row;
}

TextView::Place TextView::placeOfScrollValue(int value)
{
    const double rows = estimatedRows();
    const double fraction = std::clamp(value / std::max(1.0, rows), 0.0, 1.0);
    Place place;
    if (rows <= static_cast<double>(m_lineCount)) {
        place.line = std::min(
            m_lineCount - 1, static_cast<std::size_t>(fraction * static_cast<double>(m_lineCount)));
    } else {
        const auto offset =
            static_cast<std::size_t>(fraction * static_cast<double>(m_buffer->size()));
        place.line = m_buffer->lineOf(offset);
        place.piece = m_layouts.pieceOf(place.line, offset);
    }
    return place;
}

void TextView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int rows = visibleRows();
    const int maximum = std::max(0, static_cast<int>(std::ceil(estimatedRows())) - rows);
    m_settingScrollBar = true;
    bar->setRange(0, maximum);
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    bar->setValue(m_atEnd ? maximum : std::min(maximum, scrollValueOf(m_top)));
    m_settingScrollBar = false;
}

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
    if (paragraph.preeditAt >= 0 && position == paragraph.preeditAt)
        position += m_preeditCursor;
    return {paragraph.line, paragraph.piece, paragraph.rowOf(position)};
}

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
    m_topOffset = m_buffer->lineStart(place.line);
    if (syncScrollBar) {
        updateScrollBar();
    } else if (m_atEnd) {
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
    qreal y = kMargin - place.row * m_layouts.rowHeight();
    const qreal height = viewport()->height();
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
    const QRect text = viewport()->geometry();
    m_gutter->setGeometry(text.left() - width, text.top(), width, text.height());
    m_gutter->update();
}

std::vector<std::pair<std::size_t, qreal>> TextView::visibleLineStarts()
{
    std::vector<std::pair<std::size_t, qreal>> starts;
    forEachVisible([&starts](const Paragraph &paragraph, qreal y) {
        if (paragraph.piece == 0)
            starts.emplace_back(paragraph.line, y);
    });
    return starts;
}

void TextView::ensureCaretVisible()
{
    const Place caret = placeOf(m_caret);
    if (caret < m_top) {
        setTop(caret, true);
        return;
    }
    Place bottom = m_top;
    for (int row = 1; row < visibleRows() && bottom < caret; ++row)
        nextRow(bottom);
    if (caret <= bottom) {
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
    return rectAt(m_caret);
}

QRect TextView::rectAt(std::size_t offset) const
{
    auto *self = const_cast<TextView *>(this);
    QRect rect;
    const std::size_t line = m_buffer->lineOf(offset);
    const std::size_t piece = m_layouts.pieceOf(line, offset);
    self->forEachVisible([&](const Paragraph &paragraph, qreal y) {
        if (paragraph.line != line || paragraph.piece != piece)
            return;
        int position = paragraph.positionOf(offset);
        if (offset == m_caret && paragraph.preeditAt >= 0 && position == paragraph.preeditAt)
            position += m_preeditCursor;
        const QTextLine row = paragraph.layout.lineAt(paragraph.rowOf(position));
        if (!row.isValid())
            return;
        const qreal x = kMargin + row.cursorToX(position);
        rect = QRectF(x, y + row.y(), 1, m_layouts.rowHeight()).toAlignedRect();
    });
    return rect;
}

std::size_t TextView::offsetAt(QPointF point)
{
    std::size_t offset = m_buffer->size();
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
        const QSizeF size(viewport()->width() - origin.x(),
                          paragraph.rows() * m_layouts.rowHeight());
        const QSize pixels = (size * ratio).toSize().expandedTo(QSize(1, 1));
        const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
        // The pictures are kept for what is on screen and near it: a few screens' worth. A
        // piece of many rows, of a long line, is drawn where it is seen instead: it is laid
        // out again at every edit of the line, and its picture would draw rows unseen.
        constexpr int kPictureRows = 4;
        const QSize screen = viewport()->size() * ratio;
        const qint64 budget = qint64(screen.width()) * screen.height() * 4 * 4;
        if (!paragraph.drawn || paragraph.rows() > kPictureRows || bytes > budget) {
            paragraph.drawn = true;
            pending->gather(paragraph, origin, area, plain);
            return;
        }
        if (m_pictureBytes + bytes > budget) {
            m_layouts.forgetPictures();
            m_pictureBytes = 0;
        }
        QPixmap picture(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(palette().color(QPalette::Base));
        ColouredGlyphs glyphs;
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
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(palette().color(QPalette::Active, QPalette::Highlight));
    selected.setForeground(palette().color(QPalette::Active, QPalette::HighlightedText));
    const std::size_t from = selectionStart();
    const std::size_t to = selectionEnd();
    const std::size_t caretLine = m_buffer->lineOf(m_caret);
    const std::size_t caretPiece = m_layouts.pieceOf(caretLine, m_caret);
    const bool showCaret = m_caretShown && hasFocus() && !m_readOnly;
    const qreal rowHeight = m_layouts.rowHeight();
    ColouredGlyphs pending;

    forEachVisible([&](const Paragraph &paragraph, qreal y) {
        const qreal bottom = y + paragraph.rows() * rowHeight;
        if (bottom < area.top() || y > area.bottom())
            return;
        m_layouts.colour(paragraph);
        QList<QTextLayout::FormatRange> selections;
        if (from != to && to > paragraph.start && from <= paragraph.end()) {
            QTextLayout::FormatRange range;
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
        const bool dropCaretHere =
            m_showsDropCaret && m_dropCaret >= paragraph.start && m_dropCaret <= paragraph.end() &&
            m_layouts.pieceOf(paragraph.line, m_dropCaret) == paragraph.piece &&
            m_buffer->lineOf(m_dropCaret) == paragraph.line;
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
                const QRectF rows(area.left(), y + first * rowHeight, area.width(),
                                  (last - first + 1) * rowHeight);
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
            int position = paragraph.positionOf(m_caret);
            if (paragraph.preeditAt >= 0 && position == paragraph.preeditAt)
                position += m_preeditCursor;
            const int width = m_overwrite && !hasSelection() && m_preedit.text.isEmpty()
                                  ? static_cast<int>(m_averageCharacterWidth)
                                  : 1;
            paragraph.layout.drawCursor(&painter, origin, position, width);
        }
        if (dropCaretHere)
            paragraph.layout.drawCursor(&painter, origin, paragraph.positionOf(m_dropCaret), 1);
    });
    pending.flush(painter);
}

void TextView::restartBlinking()
{
    m_caretShown = true;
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
        viewport()->update(cursorRect().adjusted(-2, 0, 2 + int(m_averageCharacterWidth), 0));
    } else if (event->timerId() == m_autoScrollTimer.timerId()) {
        const int y = m_lastMousePoint.y();
        if (y < 0)
            scrollRows(-1 - (-y) / int(m_layouts.rowHeight()), true);
        else if (y > viewport()->height())
            scrollRows(1 + (y - viewport()->height()) / int(m_layouts.rowHeight()), true);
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
    offset = std::min(offset, m_buffer->size());
    if (offset == 0)
        return 0;
    const std::size_t from = offset >= 3 ? offset - 3 : 0;
    const std::string around = m_buffer->bytes(from, offset - from + 1);
    std::size_t at = offset - from; // index of the byte at offset in `around`
    if (m_encoding == TextEncoding::Utf8) {
        while (at > 0 && at < around.size() &&
               (static_cast<unsigned char>(around[at]) & 0xC0) == 0x80)
            --at;
    }
    // Never between the CR and the LF of one break.
    if (at > 0 && at < around.size() && around[at] == '\n' && around[at - 1] == '\r')
        --at;
    return from + at;
}

void TextView::setSelection(std::size_t anchor, std::size_t caret)
{
    anchor = characterBoundary(anchor);
    caret = characterBoundary(caret);
    const bool caretMoved = caret != m_caret;
    const bool selectionMoved = std::minmax(anchor, caret) != std::minmax(m_anchor, m_caret) &&
                                (anchor != caret || m_anchor != m_caret);
    m_anchor = anchor;
    m_caret = caret;
    if (!m_preedit.text.isEmpty() && caretMoved) {
        m_preedit = {};
        m_layouts.setPreedit(m_preedit);
    }
    if (caretMoved) {
        m_buffer->breakTyping();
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
    setSelection(extend ? m_anchor : caret, caret);
}

void TextView::offerPrimarySelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

std::size_t TextView::moved(std::size_t offset, bool forward, Unit unit)
{
    const QTextLayout::CursorMode mode =
        unit == Unit::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    const Paragraph *paragraph = &m_layouts.holding(offset);
    int position = paragraph->positionOf(offset);
    const std::size_t line = paragraph->line;
    if (forward) {
        if (position >= paragraph->text.size() && paragraph->lastOfLine)
            return line + 1 < m_lineCount ? m_buffer->lineStart(line + 1) : offset;
        return paragraph->offsetOf(paragraph->layout.nextCursorPosition(position, mode));
    }
    if (position == 0) {
        if (paragraph->piece == 0) {
            if (line == 0)
                return 0;
            return m_buffer->lineStart(line - 1) + m_buffer->lineLength(line - 1);
        }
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

std::pair<std::size_t, std::size_t> TextView::lineAt(std::size_t offset) const
{
    const std::size_t line = m_buffer->lineOf(offset);
    const std::size_t start = m_buffer->lineStart(line);
    const std::size_t end =
        line + 1 < m_lineCount ? m_buffer->lineStart(line + 1) : start + m_buffer->lineLength(line);
    return {start, end};
}

std::string TextView::selectedBytes() const
{
    return m_buffer->bytes(selectionStart(), selectionEnd() - selectionStart());
}

std::string TextView::selectedUtf8() const
{
    std::string bytes = selectedBytes();
    return m_encoding == TextEncoding::Utf8 ? bytes : latin1ToUtf8(bytes);
}

QString TextView::textOf(std::size_t from, std::size_t to) const
{
    from = std::min(from, m_buffer->size());
    to = std::clamp(to, from, m_buffer->size());
    return DecodeBytes(m_buffer->bytes(from, to - from), m_encoding);
}

qsizetype TextView::characterOfOffset(std::size_t offset) const
{
    offset = std::min(offset, m_buffer->size());
    if (m_encoding == TextEncoding::Latin1)
        return static_cast<qsizetype>(offset);
    // Counted from the offset asked last, as a screen reader asks about places near the
    // caret: the cost follows the distance, not the document's size.
    auto &[known, units] = m_knownCharacter;
    if (offset >= known)
        units += Utf16Length(m_buffer->bytes(known, offset - known));
    else
        units -= Utf16Length(m_buffer->bytes(offset, known - offset));
    known = offset;
    return units;
}

std::size_t TextView::offsetOfCharacter(qsizetype character) const
{
    if (character <= 0)
        return 0;
    if (m_encoding == TextEncoding::Latin1)
        return std::min(static_cast<std::size_t>(character), m_buffer->size());
    // Walks on from the offset asked last when it lies before, from the start otherwise.
    auto [offset, units] = m_knownCharacter;
    if (units > character) {
        offset = 0;
        units = 0;
    }
    constexpr std::size_t kStep = 64 * 1024;
    while (offset < m_buffer->size()) {
        const std::string bytes = m_buffer->bytes(offset, kStep);
        std::size_t i = 0;
        for (; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if ((byte & 0xC0) == 0x80)
                continue;
            if (units >= character)
                break;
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
    if (m_readOnly)
        return false;
    if (typing) {
        m_buffer->type(from, to - from, bytes);
    } else {
        m_buffer->breakTyping();
        m_buffer->replace(from, to - from, bytes);
    }
    const std::size_t caret = from + bytes.size();
    m_desiredX = -1;
    // Typing keeps its step open across the caret it moves itself.
    const std::size_t boundary = characterBoundary(caret);
    m_anchor = m_caret = boundary;
    emit cursorPositionChanged();
    emit selectionChanged();
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    ensureCaretVisible();
    restartBlinking();
    return true;
}

void TextView::removeRange(std::size_t from, std::size_t to)
{
    if (from < to)
        edit(from, to, {}, false);
}

bool TextView::toStorage(std::string_view utf8, std::string &bytes)
{
    if (m_encoding == TextEncoding::Utf8) {
        bytes.assign(utf8);
        return true;
    }
    if (std::optional<std::string> latin1 = utf8ToLatin1(utf8)) {
        bytes = std::move(*latin1);
        return true;
    }
    if (m_readOnly)
        return false;
    storeAsUtf8();
    bytes.assign(utf8);
    return true;
}

void TextView::storeAsUtf8()
{
    std::string latin1;
    latin1.reserve(m_buffer->size());
    m_buffer->forEachPiece([&latin1](std::string_view piece) { latin1.append(piece); });
    const auto utf8Offset = [&latin1](std::size_t offset) {
        return offset +
               static_cast<std::size_t>(std::count_if(latin1.begin(), latin1.begin() + offset,
                                                      [](char c) { return c & 0x80; }));
    };
    const std::size_t anchor = utf8Offset(m_anchor);
    const std::size_t caret = utf8Offset(m_caret);
    const Place top = m_top;
    const bool modified = isModified();
    const TextEncoding documentEncoding = m_documentEncoding;
    adopt(std::make_unique<TextBuffer>(latin1ToUtf8(latin1)), TextEncoding::Utf8);
    m_documentEncoding = documentEncoding;
    m_modifiedBeforeConversion = modified;
    m_anchor = anchor;
    m_caret = caret;
    setTop(top, true);
    notifyState();
}

void TextView::replaceSelection(std::string_view utf8)
{
    std::string bytes;
    if (toStorage(utf8, bytes))
        edit(selectionStart(), selectionEnd(), bytes, false);
}

bool TextView::replaceRange(std::size_t from, std::size_t to, std::string_view bytes)
{
    return edit(from, to, bytes, false);
}

void TextView::typeText(const QString &text)
{
    if (m_readOnly || text.isEmpty())
        return;
    std::string bytes;
    if (!toStorage(View(text.toUtf8()), bytes))
        return;
    std::size_t from = selectionStart();
    std::size_t to = selectionEnd();
    if (m_overwrite && from == to) {
        // Typing over the line, never over its break.
        const std::size_t line = m_buffer->lineOf(from);
        const std::size_t contentEnd = m_buffer->lineStart(line) + m_buffer->lineLength(line);
        if (from < contentEnd)
            to = std::min(moved(from, true, Unit::Character), contentEnd);
    }
    edit(from, to, bytes, true);
}

void TextView::undo()
{
    if (m_readOnly || !m_buffer->canUndo())
        return;
    const TextBuffer::Range range = m_buffer->undo();
    select(range.offset + range.length, range.offset + range.length);
}

void TextView::redo()
{
    if (m_readOnly || !m_buffer->canRedo())
        return;
    const TextBuffer::Range range = m_buffer->redo();
    select(range.offset + range.length, range.offset + range.length);
}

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
    if (m_readOnly || !hasSelection())
        return;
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
    if (m_readOnly || !source || !source->hasText())
        return;
    replaceSelection(View(source->text().toUtf8()));
}

void TextView::deleteSelection()
{
    removeRange(selectionStart(), selectionEnd());
}

void TextView::selectAll()
{
    m_desiredX = -1;
    setSelection(0, m_buffer->size());
    offerPrimarySelection();
    viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Keys

bool TextView::focusNextPrevChild(bool)
{
    // Tab is typed into the text; Ctrl+Tab moves the focus (keyPressEvent).
    return false;
}

bool TextView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window's keys win over the widget's own, such as the X11 binding of Ctrl+U.
        if (windowHasShortcutFor(*this, *key)) {
            event->ignore();
            return false;
        }
        // Left unclaimed, these keys run a matching menu command; with none, they come back
        // here as ordinary key presses.
        if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::Paste)) {
            event->ignore();
            return false;
        }
        // The keys that edit or move are this view's, as a text widget's are.
        // Typed text is claimed only without Ctrl, Alt or Meta: Alt and a letter opens a menu.
        const bool plainTyping =
            IsTyping(key) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool ours = CaretKeyOf(key) || IsBackspace(key) || plainTyping ||
                          key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                          key->matches(QKeySequence::SelectAll) ||
                          std::any_of(std::begin(kDeletionKeys), std::end(kDeletionKeys),
                                      [key](auto standard) { return key->matches(standard); });
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Qt's handlers of input start here: running out of memory in what they do is told, and never
// thrown back into Qt. The edits they make leave the text as it was when they fail.
void TextView::keyPressEvent(QKeyEvent *event)
{
    survivingOutOfMemory([this, event] { pressKey(event); });
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    survivingOutOfMemory([this, event] { takeInputMethod(event); });
}

void TextView::pressKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    event->accept();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        if (!m_readOnly)
            replaceSelection("\r\n");
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !modifiers.testFlag(Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        m_overwrite = !m_overwrite;
        viewport()->update();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (handleDeletion(event) || handleMove(event))
        return;
    if (IsTyping(event) && event->key() != Qt::Key_Backtab) {
        typeText(event->text());
        return;
    }
    event->ignore();
    QAbstractScrollArea::keyPressEvent(event);
}

bool TextView::handleMove(QKeyEvent *event)
{
    const CaretKey *key = CaretKeyOf(event);
    if (!key)
        return false;
    const std::size_t from = m_caret;
    std::size_t to = from;
    bool keepX = false;
    switch (key->move) {
    case Move::Character: {
        if (!key->extends && hasSelection()) {
            to = key->forward ? selectionEnd() : selectionStart();
            break;
        }
        // Right goes to the next character in text that reads left to right.
        const bool forward = key->forward != m_layouts.holding(from).rightToLeft;
        to = moved(from, forward, Unit::Character);
        break;
    }
    case Move::Word:
        to = moved(from, key->forward, Unit::Word);
        break;
    case Move::Row:
        to = movedByRows(from, key->forward ? 1 : -1);
        keepX = true;
        break;
    case Move::Page: {
        const int rows = std::max(1, visibleRows() - 1);
        to = movedByRows(from, key->forward ? rows : -rows);
        scrollRows(key->forward ? rows : -rows, true);
        keepX = true;
        break;
    }
    case Move::RowStart:
    case Move::RowEnd:
        to = rowStart(from, key->move == Move::RowEnd);
        break;
    case Move::LineStart:
    case Move::LineEnd: {
        const std::size_t line = m_buffer->lineOf(from);
        to = m_buffer->lineStart(line);
        if (key->move == Move::LineEnd)
            to += m_buffer->lineLength(line);
        break;
    }
    case Move::DocumentStart:
        to = 0;
        break;
    case Move::DocumentEnd:
        to = m_buffer->size();
        break;
    }
    const qreal x = m_desiredX;
    setCaret(to, key->extends);
    m_desiredX = keepX ? x : -1;
    ensureCaretVisible();
    if (key->extends)
        offerPrimarySelection();
    return true;
}

bool TextView::handleDeletion(QKeyEvent *event)
{
    const bool backspace = IsBackspace(event);
    const auto matched = std::find_if(std::begin(kDeletionKeys), std::end(kDeletionKeys),
                                      [event](auto key) { return event->matches(key); });
    if (!backspace && matched == std::end(kDeletionKeys))
        return false;
    if (m_readOnly)
        return true;
    const QKeySequence::StandardKey key = backspace ? QKeySequence::Backspace : *matched;
    const std::size_t caret = m_caret;
    const std::size_t line = m_buffer->lineOf(caret);
    const std::size_t lineStart = m_buffer->lineStart(line);
    const std::size_t lineEnd = lineStart + m_buffer->lineLength(line);
    const bool lastLine = line + 1 >= m_lineCount;
    // Like the text widgets, these extend the selection from its anchor.
    if (key == QKeySequence::DeleteEndOfLine) {
        // At the end of a line the break goes; anywhere else only the rest of the line.
        const std::size_t target =
            caret == lineEnd && !lastLine ? m_buffer->lineStart(line + 1) : lineEnd;
        removeRange(std::min(m_anchor, target), std::max(m_anchor, target));
        return true;
    }
    if (key == QKeySequence::DeleteCompleteLine) {
        removeRange(std::min(m_anchor, lineStart), std::max(m_anchor, lineStart));
        return true;
    }
    if (hasSelection()) {
        deleteSelection();
        return true;
    }
    switch (key) {
    case QKeySequence::Backspace: {
        if (caret == 0)
            return true;
        if (caret == lineStart) {
            removeRange(m_buffer->lineStart(line - 1) + m_buffer->lineLength(line - 1), caret);
            return true;
        }
        // One code point, not a whole cluster: an accent typed last goes alone.
        std::size_t from = caret - 1;
        if (m_encoding == TextEncoding::Utf8)
            from = characterBoundary(from);
        removeRange(from, caret);
        return true;
    }
    case QKeySequence::Delete:
        removeRange(caret, moved(caret, true, Unit::Character));
        return true;
    case QKeySequence::DeleteStartOfWord:
        removeRange(moved(caret, false, Unit::Word), caret);
        return true;
    case QKeySequence::DeleteEndOfWord:
        removeRange(caret, moved(caret, true, Unit::Word));
        return true;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------
// Mouse

void TextView::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !m_readOnly) {
            const std::size_t at = offsetAt(point);
            setSelection(at, at);
            survivingOutOfMemory([this, clipboard] {
                insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
            });
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t at = offsetAt(point);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    m_desiredX = -1;
    if (m_tripleClickTimer.isActive() && (point.toPoint() - m_tripleClickPoint).manhattanLength() <
                                             QApplication::startDragDistance()) {
        m_tripleClickTimer.stop();
        std::tie(m_pressAnchorFrom, m_pressAnchorTo) = lineAt(at);
        m_granularity = Granularity::Line;
        setSelection(m_pressAnchorFrom, m_pressAnchorTo);
        m_selecting = true;
        return;
    }
    if (!shift && hasSelection() && at >= selectionStart() && at < selectionEnd()) {
        m_mightDrag = true;
        m_pressPoint = point.toPoint();
        return;
    }
    m_granularity = Granularity::Character;
    m_pressAnchorFrom = m_pressAnchorTo = shift ? m_anchor : at;
    setCaret(at, shift);
    m_selecting = true;
}

void TextView::extendMouseSelection(QPoint point)
{
    const QPointF clamped(point.x(), std::clamp(point.y(), 0, viewport()->height() - 1));
    const std::size_t at = offsetAt(clamped);
    std::pair<std::size_t, std::size_t> unit{at, at};
    if (m_granularity == Granularity::Word)
        unit = wordAt(at);
    else if (m_granularity == Granularity::Line)
        unit = lineAt(at);
    if (at < m_pressAnchorFrom)
        setSelection(m_pressAnchorTo, unit.first);
    else
        setSelection(m_pressAnchorFrom, std::max(unit.second, m_pressAnchorFrom));
    ensureCaretVisible();
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_mightDrag) {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_mightDrag = false;
        survivingOutOfMemory([this] { startDrag(); });
        return;
    }
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastMousePoint = point;
    if (point.y() < 0 || point.y() > viewport()->height())
        m_autoScrollTimer.start(kAutoScrollInterval, this);
    else
        m_autoScrollTimer.stop();
    extendMouseSelection(point);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    m_autoScrollTimer.stop();
    if (m_mightDrag) {
        m_mightDrag = false;
        const std::size_t at = offsetAt(event->position());
        setSelection(at, at);
    }
    if (m_selecting) {
        m_selecting = false;
        offerPrimarySelection();
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t at = offsetAt(event->position());
    std::tie(m_pressAnchorFrom, m_pressAnchorTo) = wordAt(at);
    m_granularity = Granularity::Word;
    m_mightDrag = false;
    m_selecting = true;
    setSelection(m_pressAnchorFrom, m_pressAnchorTo);
    m_tripleClickPoint = event->position().toPoint();
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QMenu *TextView::createContextMenu()
{
    auto *menu = new QMenu(this);
    const auto add = [this, menu](const char *name, const QString &text,
                                  QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString caption = text;
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty())
            caption += u'\t' + shortcut;
        QAction *action = menu->addAction(caption, this, [this, slot] {
            survivingOutOfMemory([this, slot] { (this->*slot)(); });
        });
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    const bool editable = !m_readOnly;
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, editable && m_buffer->canUndo(),
        &TextView::undo);
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, editable && m_buffer->canRedo(),
        &TextView::redo);
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, editable && hasSelection(), &TextView::cut);
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, hasSelection(), &TextView::copy);
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        editable && clipboard && clipboard->hasText(), &TextView::paste);
    add("edit-delete", tr("Delete"), QKeySequence::UnknownKey, editable && hasSelection(),
        &TextView::deleteSelection);
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !m_buffer->empty(),
        &TextView::selectAll);
    return menu;
}

// ---------------------------------------------------------------------------------------
// Dragging and dropping

void TextView::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    m_droppedHere = false;
    const Qt::DropAction action =
        drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved to another program: the text leaves here. Moved within, dropEvent moved it.
    if (action == Qt::MoveAction && !m_droppedHere)
        deleteSelection();
}

void TextView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFileUrls(event->mimeData()->urls()).isEmpty()
        || (event->mimeData()->hasText() && !m_readOnly))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TextView::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *dragged = event->mimeData();
    if (!localFileUrls(dragged->urls()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    if (!dragged->hasText() || m_readOnly) {
        event->ignore();
        return;
    }
    m_dropCaret = offsetAt(event->position());
    m_showsDropCaret = true;
    viewport()->update();
    event->acceptProposedAction();
}

void TextView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_showsDropCaret = false;
    viewport()->update();
}

void TextView::dropEvent(QDropEvent *event)
{
    survivingOutOfMemory([this, event] { drop(event); });
}

void TextView::drop(QDropEvent *event)
{
    m_showsDropCaret = false;
    viewport()->update();
    const QMimeData *dragged = event->mimeData();
    if (const QList<QUrl> files = localFileUrls(dragged->urls()); !files.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(files);
        return;
    }
    if (m_readOnly || !dragged->hasText()) {
        event->ignore();
        return;
    }
    const std::size_t target = offsetAt(event->position());
    const bool own = m_offered && dragged == m_offered.data() && hasSelection();
    if (own && event->dropAction() == Qt::MoveAction) {
        moveSelectionTo(target);
        m_droppedHere = true;
        // Taken as a move, so that the drag does not remove the text a second time.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (own) {
        // A copy of this view's own text keeps its bytes exactly.
        edit(target, target, selectedBytes(), false);
        m_droppedHere = true;
    } else {
        setSelection(target, target);
        insertFromMimeData(dragged);
    }
    event->acceptProposedAction();
}

void TextView::moveSelectionTo(std::size_t target)
{
    const std::size_t from = selectionStart();
    const std::size_t to = selectionEnd();
    // Dropped onto itself, the text stays where it is.
    if (target >= from && target <= to)
        return;
    const std::string moved = selectedBytes();
    const std::size_t landing = target > to ? target - (to - from) : target;
    m_buffer->beginGroup();
    m_buffer->replace(from, to - from, {});
    m_buffer->replace(landing, 0, moved);
    m_buffer->endGroup();
    select(landing + moved.size(), landing + moved.size());
}

// ---------------------------------------------------------------------------------------
// Input methods

void TextView::takeInputMethod(QInputMethodEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const bool replaces = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                          event->replacementLength() > 0;
    // The selection goes first: as a step of its own when a composition starts, and in one
    // step with the text when that is committed at once, as with a key typed over it.
    const bool commitsOverSelection =
        hasSelection() && !event->commitString().isEmpty() && event->preeditString().isEmpty();
    if (commitsOverSelection)
        m_buffer->beginGroup();
    if (hasSelection() && replaces)
        deleteSelection();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        m_preedit = {};
        m_layouts.setPreedit(m_preedit);
        // The replaced span counts characters from the caret, within its paragraph.
        const Paragraph &paragraph = m_layouts.holding(m_caret);
        const int size = static_cast<int>(paragraph.text.size());
        const int start =
            std::clamp(paragraph.positionOf(m_caret) + event->replacementStart(), 0, size);
        const int end = std::clamp(start + event->replacementLength(), start, size);
        const std::size_t from = paragraph.offsetOf(start);
        const std::size_t to = paragraph.offsetOf(end);
        std::string bytes;
        if (toStorage(View(event->commitString().toUtf8()), bytes))
            edit(from, to, bytes, false);
    }
    if (commitsOverSelection)
        m_buffer->endGroup();
    m_preedit = {};
    m_preedit.offset = m_caret;
    m_preedit.text = event->preeditString();
    m_preeditCursor = static_cast<int>(m_preedit.text.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                m_preedit.formats.append({attribute.start, attribute.length, format});
        }
    }
    m_layouts.setPreedit(m_preedit);
    ensureCaretVisible();
    viewport()->update();
    event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const Paragraph &paragraph = m_layouts.holding(m_caret);
    const auto rawPosition = [&paragraph](std::size_t offset) {
        int position = paragraph.positionOf(offset);
        if (paragraph.preeditAt >= 0 && position > paragraph.preeditAt)
            position -= paragraph.preeditLength;
        return position;
    };
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return QRectF(cursorRect());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return rawPosition(m_caret);
    case Qt::ImAnchorPosition:
        return m_anchor >= paragraph.start && m_anchor <= paragraph.end() ? rawPosition(m_anchor)
                                                                          : rawPosition(m_caret);
    case Qt::ImSurroundingText:
        return paragraph.text;
    case Qt::ImCurrentSelection:
        return textOf(selectionStart(), selectionEnd());
    case Qt::ImTextBeforeCursor:
        return paragraph.text.left(rawPosition(m_caret));
    case Qt::ImTextAfterCursor:
        return paragraph.text.mid(rawPosition(m_caret));
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace tagwright
