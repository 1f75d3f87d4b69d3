// SPDX-License-Identifier: GPL-3.0-or-later
// The text view's input: keys, the mouse, dragging and dropping, input methods. Each turns
// what the user did into caret moves, selections and edits of the document; none of them
// touches the document's bytes but through TextView::edit() and the document's own steps.
// Enter puts in the document's own line break, and the blanks the line starts with up to the
// caret when the view indents; Tab types a tab, or indents the lines of a selection that
// reaches over a break (Shift+Tab unindents them), and Ctrl+Tab moves the focus on; deleting
// to the line's end (Ctrl+K on X11) takes the break only at the end of the line, deleting the
// line (Ctrl+U on X11) takes it up to the caret. The cut, copy and paste keys go to the window's
// shortcuts when it has them, and to the view's own editing otherwise.
#include "platform/text_view.h"

#include "core/indentation.h"
#include "core/out_of_memory.h"

#include "platform/completion_list.h"
#include "platform/path_names.h"
#include "platform/window_shortcuts.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>

#include <algorithm>

namespace tagwright {

namespace {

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

const CaretKey *caretKeyOf(const QKeyEvent *event)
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

bool isBackspace(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Backspace &&
           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

bool isTyping(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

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
            isTyping(key) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Escape closes the names offered before anything else hears it.
        const bool closesList = key->key() == Qt::Key_Escape && completionList().isVisible();
        const bool ours = caretKeyOf(key) || isBackspace(key) || plainTyping || closesList ||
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
    survivingOutOfMemory([this, event] {
        if (takeCompletionKey(event))
            return;
        pressKey(event);
        followCompletion();
    });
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
        breakLine();
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !modifiers.testFlag(Qt::ShiftModifier));
        return;
    }
    if (tab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && selectsSeveralLines()) {
        indentSelectedLines(event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier);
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
    // With Ctrl a key types nothing, as in the text widgets; it may still be a window's key.
    const bool control =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (control && runShortcutOfShiftedSymbol(*this, *event))
        return;
    if (isTyping(event) && event->key() != Qt::Key_Backtab && !control) {
        typeText(event->text());
        return;
    }
    event->ignore();
    QAbstractScrollArea::keyPressEvent(event);
}

void TextView::breakLine()
{
    if (isReadOnly())
        return;
    std::string inserted(m_document->lineBreak());
    if (m_autoIndent) {
        const std::size_t from = selectionStart();
        inserted += leadingIndent(buffer(), buffer().lineStart(buffer().lineOf(from)), from);
    }
    replaceSelection(inserted);
}

bool TextView::selectsSeveralLines() const
{
    return hasSelection() && buffer().lineOf(selectionStart()) != buffer().lineOf(selectionEnd());
}

void TextView::indentSelectedLines(bool indent)
{
    const TextBuffer &text = buffer();
    const std::size_t first = text.lineOf(selectionStart());
    std::size_t last = text.lineOf(selectionEnd());
    // A selection that ends at a line's start leaves that line alone.
    if (last > first && text.lineStart(last) == selectionEnd())
        --last;
    const std::size_t from = text.lineStart(first);
    const std::size_t to = text.lineStart(last) + text.lineLength(last);
    const std::string lines = text.bytes(from, to - from);
    const std::string unit = indentUnitOf(text);
    const std::string changed = indent ? indentLines(lines, unit) : unindentLines(lines, unit);
    if (changed == lines || !edit(from, to, changed, false))
        return;
    select(from, from + changed.size());
}

void TextView::convertLineBreaks(LineEnd to)
{
    // Only breaks change, so every line keeps its bytes and a place its column in them.
    const auto lineAndColumn = [this](std::size_t offset) {
        const std::size_t line = buffer().lineOf(offset);
        return std::pair(line, offset - buffer().lineStart(line));
    };
    const auto [anchorLine, anchorColumn] = lineAndColumn(anchor());
    const auto [caretLine, caretColumn] = lineAndColumn(caret());
    m_document->breakTyping();
    if (!m_document->convertLineBreaks(to))
        return;
    select(buffer().lineStart(anchorLine) + anchorColumn,
           buffer().lineStart(caretLine) + caretColumn);
}

bool TextView::handleMove(QKeyEvent *event)
{
    const CaretKey *key = caretKeyOf(event);
    if (!key)
        return false;
    const std::size_t from = m_selection.caret;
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
        const std::size_t line = buffer().lineOf(from);
        to = buffer().lineStart(line);
        if (key->move == Move::LineEnd)
            to += buffer().lineLength(line);
        break;
    }
    case Move::DocumentStart:
        to = 0;
        break;
    case Move::DocumentEnd:
        to = buffer().size();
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
    const bool backspace = isBackspace(event);
    const auto matched = std::find_if(std::begin(kDeletionKeys), std::end(kDeletionKeys),
                                      [event](auto key) { return event->matches(key); });
    if (!backspace && matched == std::end(kDeletionKeys))
        return false;
    if (isReadOnly())
        return true;
    const QKeySequence::StandardKey key = backspace ? QKeySequence::Backspace : *matched;
    const std::size_t caret = m_selection.caret;
    const std::size_t line = buffer().lineOf(caret);
    const std::size_t lineStart = buffer().lineStart(line);
    const std::size_t lineEnd = lineStart + buffer().lineLength(line);
    const bool lastLine = line + 1 >= m_lineCount;
    // Like the text widgets, these extend the selection from its anchor.
    if (key == QKeySequence::DeleteEndOfLine) {
        // At the end of a line the break goes; anywhere else only the rest of the line.
        const std::size_t target =
            caret == lineEnd && !lastLine ? buffer().lineStart(line + 1) : lineEnd;
        removeRange(std::min(m_selection.anchor, target), std::max(m_selection.anchor, target));
        return true;
    }
    if (key == QKeySequence::DeleteCompleteLine) {
        removeRange(std::min(m_selection.anchor, lineStart),
                    std::max(m_selection.anchor, lineStart));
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
            removeRange(buffer().lineStart(line - 1) + buffer().lineLength(line - 1), caret);
            return true;
        }
        // One code point, not a whole cluster: an accent typed last goes alone.
        std::size_t from = caret - 1;
        if (encoding() == TextEncoding::Utf8)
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

void TextView::wheelEvent(QWheelEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        m_zoomWheel = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // A touchpad turns by less than a notch at a time.
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    m_zoomWheel += event->angleDelta().y();
    const int steps = m_zoomWheel / kNotch;
    m_zoomWheel -= steps * kNotch;
    if (steps != 0)
        emit zoomAsked(steps);
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !isReadOnly()) {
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
    hideCompletion();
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
    m_pressAnchorFrom = m_pressAnchorTo = shift ? m_selection.anchor : at;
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
    const bool editable = !isReadOnly();
    const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
    add("edit-undo", tr("&Undo"), QKeySequence::Undo, editable && m_document->canUndo(),
        &TextView::undo);
    add("edit-redo", tr("&Redo"), QKeySequence::Redo, editable && m_document->canRedo(),
        &TextView::redo);
    menu->addSeparator();
    add("edit-cut", tr("Cu&t"), QKeySequence::Cut, editable && hasSelection(), &TextView::cut);
    add("edit-copy", tr("&Copy"), QKeySequence::Copy, hasSelection(), &TextView::copy);
    add("edit-paste", tr("&Paste"), QKeySequence::Paste,
        editable && clipboard && clipboard->hasText(), &TextView::paste);
    add("edit-delete", tr("Delete"), QKeySequence::UnknownKey, editable && hasSelection(),
        &TextView::deleteSelection);
    menu->addSeparator();
    add("select-all", tr("Select All"), QKeySequence::SelectAll, !buffer().empty(),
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
        drag->exec(isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved to another program: the text leaves here. Moved within, dropEvent moved it.
    if (action == Qt::MoveAction && !m_droppedHere)
        deleteSelection();
}

void TextView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFileUrls(event->mimeData()->urls()).isEmpty() ||
        (event->mimeData()->hasText() && !isReadOnly()))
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
    if (!dragged->hasText() || isReadOnly()) {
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
    if (isReadOnly() || !dragged->hasText()) {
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
    m_document->beginGroup();
    m_document->replace(from, to, {});
    m_document->replace(landing, landing, moved);
    m_document->endGroup();
    select(landing + moved.size(), landing + moved.size());
}

// ---------------------------------------------------------------------------------------
// Input methods

void TextView::takeInputMethod(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const bool replaces = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                          event->replacementLength() > 0;
    // The selection goes first: as a step of its own when a composition starts, and in one
    // step with the text when that is committed at once, as with a key typed over it.
    const bool commitsOverSelection =
        hasSelection() && !event->commitString().isEmpty() && event->preeditString().isEmpty();
    // Stored before the group opens, so that storing the document anew stays its own step.
    std::optional<std::string> committed;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        committed = m_document->storable(viewOf(event->commitString().toUtf8()));
    if (commitsOverSelection)
        m_document->beginGroup();
    if (hasSelection() && replaces)
        deleteSelection();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        m_preedit = {};
        m_layouts.setPreedit(m_preedit);
        // The replaced span counts characters from the caret, within its paragraph.
        const Paragraph &paragraph = m_layouts.holding(m_selection.caret);
        const int size = static_cast<int>(paragraph.text.size());
        const int start = std::clamp(
            paragraph.positionOf(m_selection.caret) + event->replacementStart(), 0, size);
        const int end = std::clamp(start + event->replacementLength(), start, size);
        const std::size_t from = paragraph.offsetOf(start);
        const std::size_t to = paragraph.offsetOf(end);
        if (committed)
            edit(from, to, *committed, false);
    }
    if (commitsOverSelection)
        m_document->endGroup();
    // Text an input method commits is typed text: it gets the help a key's would.
    if (committed && !committed->empty() && event->preeditString().isEmpty())
        helpAfterTyping(*committed);
    m_preedit = {};
    m_preedit.offset = m_selection.caret;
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
    const Paragraph &paragraph = m_layouts.holding(m_selection.caret);
    const auto rawPosition = [&paragraph](std::size_t offset) {
        int position = paragraph.positionOf(offset);
        if (paragraph.preeditAt >= 0 && position > paragraph.preeditAt)
            position -= paragraph.preeditLength;
        return position;
    };
    switch (query) {
    case Qt::ImEnabled:
        return !isReadOnly();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return QRectF(cursorRect());
    case Qt::ImFont:
        return shownFont();
    case Qt::ImCursorPosition:
        return rawPosition(m_selection.caret);
    case Qt::ImAnchorPosition:
        return m_selection.anchor >= paragraph.start && m_selection.anchor <= paragraph.end()
                   ? rawPosition(m_selection.anchor)
                   : rawPosition(m_selection.caret);
    case Qt::ImSurroundingText:
        return paragraph.text;
    case Qt::ImCurrentSelection:
        return textOf(selectionStart(), selectionEnd());
    case Qt::ImTextBeforeCursor:
        return paragraph.text.left(rawPosition(m_selection.caret));
    case Qt::ImTextAfterCursor:
        return paragraph.text.mid(rawPosition(m_selection.caret));
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return isReadOnly();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace tagwright
