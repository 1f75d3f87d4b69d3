#include "platform/text_box.h"

#include "core/markup.h"
#include "platform/block_text.h"
#include "platform/window_shortcuts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace tagwright {

namespace {

// The keys that move the caret by a character or a word, with or without the selection.
struct CaretMove {
    QKeySequence::StandardKey key;
    QTextLayout::CursorMode mode;
    bool extendsSelection;
};

constexpr CaretMove kCaretMoves[] = {
    {QKeySequence::MoveToNextChar, QTextLayout::SkipCharacters, false},
    {QKeySequence::MoveToPreviousChar, QTextLayout::SkipCharacters, false},
    {QKeySequence::SelectNextChar, QTextLayout::SkipCharacters, true},
    {QKeySequence::SelectPreviousChar, QTextLayout::SkipCharacters, true},
    {QKeySequence::MoveToNextWord, QTextLayout::SkipWords, false},
    {QKeySequence::MoveToPreviousWord, QTextLayout::SkipWords, false},
    {QKeySequence::SelectNextWord, QTextLayout::SkipWords, true},
    {QKeySequence::SelectPreviousWord, QTextLayout::SkipWords, true},
};

const CaretMove *caretMoveOf(const QKeyEvent *event)
{
    for (const CaretMove &move : kCaretMoves) {
        if (event->matches(move.key))
            return &move;
    }
    return nullptr;
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    // Commands started from a palette or dialog act on the selection left here, so it must
    // stay visible while those windows have the focus.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
}

bool TextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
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
    }
    return QPlainTextEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && !isReadOnly()) {
        insertExact(LineBreak);
        event->accept();
        return;
    }
    // Tab is typed into the text, so Ctrl+Tab and Ctrl+Shift+Tab take the focus out of it.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        // QPlainTextEdit's own refuses while Tab is typed into the text.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !modifiers.testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) {
        redo();
        event->accept();
        return;
    }
    if (!isReadOnly() && textCursor().hasSelection() && replaceSelection(event)) {
        event->accept();
        return;
    }
    if (!isReadOnly() && deleteOverCut(event)) {
        event->accept();
        return;
    }
    const QTextCursor before = textCursor();
    // The widget types what is printable or a tab.
    const QString text = event->text();
    const bool typing = !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
    editKeepingBlocksShort(typing && outgrows(text),
                           [this, event] { QPlainTextEdit::keyPressEvent(event); });
    moveOverCut(event, before);
}

void TextBox::editKeepingBlocksShort(bool outgrowing, const std::function<void()> &edit)
{
    if (!outgrowing) {
        edit();
        return;
    }
    // The widget merges typing into one undo step, which a cut made afterwards would not
    // join; so the key that outgrows a piece is a step of its own, with the cut.
    QTextCursor group(document());
    group.beginEditBlock();
    edit();
    keepBlockShort(group);
    group.endEditBlock();
    ensureCursorVisible();
}

bool TextBox::outgrows(const QString &typed) const
{
    if (typed.isEmpty() || isReadOnly())
        return false;
    // Typing over a selection first joins the blocks at its two ends.
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    const std::size_t joined = first == last ? 0 : utf8Length(last.text());
    return isOverLong(first, utf8Length(typed) + joined);
}

bool TextBox::deleteOverCut(const QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextDocument &text = *document();
    const int caret = cursor.position();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The span to delete, as the widget would take it in a line without cuts; the cuts at
    // its ends stay, so that the pieces stay as short as they were.
    int from = caret;
    int to = caret;
    if (event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
        to = pastCuts(text, caret, false);
        if (to == caret)
            return false;
        // One code point, not a whole cluster, as the widget's own Backspace takes.
        from = std::max(to - 1, 0);
        if (from > 0 && text.characterAt(from).isLowSurrogate() &&
            text.characterAt(from - 1).isHighSurrogate())
            --from;
    } else if (event->matches(QKeySequence::Delete)) {
        from = pastCuts(text, caret, true);
        if (from == caret)
            return false;
        to = moveOverCuts(text, from, true, QTextLayout::SkipCharacters);
    } else if (event->matches(QKeySequence::DeleteStartOfWord) ||
               event->matches(QKeySequence::DeleteEndOfWord)) {
        const bool forward = event->matches(QKeySequence::DeleteEndOfWord);
        QTextCursor plain = cursor;
        plain.movePosition(forward ? QTextCursor::NextWord : QTextCursor::PreviousWord);
        const int near = pastCuts(text, caret, forward);
        const int far = moveOverCuts(text, caret, forward, QTextLayout::SkipWords);
        if (near == caret && far == plain.position())
            return false;
        from = forward ? near : far;
        to = forward ? far : near;
    } else {
        return false;
    }
    // A word deleted across a cut joins the pieces around it.
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    keepBlockShort(cursor);
    cursor.endEditBlock();
    ensureCursorVisible();
    return true;
}

void TextBox::moveOverCut(const QKeyEvent *event, const QTextCursor &before)
{
    const CaretMove *move = caretMoveOf(event);
    // A character move without Shift only takes a selection away.
    if (!move || (move->mode == QTextLayout::SkipCharacters && !move->extendsSelection &&
                  before.hasSelection()))
        return;
    QTextCursor cursor = textCursor();
    const QTextDocument &text = *document();
    const int from = before.position();
    const int to = cursor.position();
    const bool forward = to > from;
    // The widget's move stops at the end of every piece, and from the near side of a cut it
    // only crosses the cut.
    if (to == from || (pastCuts(text, from, forward) == from && !atCut(text, to)))
        return;
    const int landing = moveOverCuts(text, from, forward, move->mode);
    if (landing == to)
        return;
    cursor.setPosition(landing,
                       move->extendsSelection ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (cursor.hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void TextBox::keepBlockShort(QTextCursor &cursor)
{
    const QTextBlock block = textCursor().block();
    if (isOverLong(block))
        cutOverLongBlock(cursor, block);
}

bool TextBox::replaceSelection(QKeyEvent *event)
{
    // The widget's own removal of a selection that starts at a line start and ends in a
    // later line would leave that later line's break in front; the keys that remove the
    // selection go through the exact layer instead.
    const bool cut = event->matches(QKeySequence::Cut);
    const bool backspace =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    if (cut || backspace || event->matches(QKeySequence::Delete) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfWord)) {
        if (cut)
            copy();
        insertExact({});
        return true;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !(typed.front().isPrint() || typed.front() == u'\t') ||
        (event->modifiers() & Qt::ControlModifier))
        return false;
    const QByteArray utf8 = typed.toUtf8();
    insertExact(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return true;
}

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const QByteArray text = source->text().toUtf8();
    insertExact(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

QMimeData *TextBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const std::optional<std::string> text =
        exactText(*document(), cursor.selectionStart(), cursor.selectionEnd(), TextEncoding::Utf8);
    auto *mime = new QMimeData;
    mime->setText(fromUtf8Exact(text.value_or(std::string())));
    m_offered = mime;
    return mime;
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    // The standard Cut and Delete remove the selection through the widget's own path, which
    // gives a selection from a line start into a later line that later line's break.
    for (QAction *action : menu->actions()) {
        const bool cut = action->objectName() == QLatin1String("edit-cut");
        if (!cut && action->objectName() != QLatin1String("edit-delete"))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, cut] {
            if (isReadOnly() || !textCursor().hasSelection())
                return;
            if (cut)
                copy();
            insertExact({});
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent *event)
{
    // The widget's own move of dragged text removes it through its own path, as above.
    const bool ownMove = !isReadOnly() && m_offered && event->mimeData() == m_offered.data() &&
                         event->dropAction() == Qt::MoveAction && textCursor().hasSelection();
    if (!ownMove) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    moveSelection(cursorForPosition(event->position().toPoint()));
    // Taken as a move, so that the drag does not remove the text a second time.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Clears the drop caret shown while the text was dragged over the box.
    QDragLeaveEvent leave;
    QPlainTextEdit::dragLeaveEvent(&leave);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const auto typeIn = [this, event] {
        editKeepingBlocksShort(outgrows(event->commitString()),
                               [this, event] { QPlainTextEdit::inputMethodEvent(event); });
    };
    // An input method's text replaces the selection through the widget's own path, as above;
    // the selection goes first, in the same undo step.
    QTextCursor cursor = textCursor();
    const bool replaces = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                          event->replacementLength() > 0;
    if (isReadOnly() || !cursor.hasSelection() || !replaces) {
        typeIn();
        return;
    }
    cursor.beginEditBlock();
    tagwright::insertExact(cursor, {});
    setTextCursor(cursor);
    typeIn();
    cursor.endEditBlock();
}

void TextBox::moveSelection(QTextCursor target)
{
    QTextCursor selection = textCursor();
    // Dropped onto itself, the text stays where it is.
    if (target.position() >= selection.selectionStart() &&
        target.position() <= selection.selectionEnd())
        return;
    const std::string moved = exactText(*document(), selection.selectionStart(),
                                        selection.selectionEnd(), TextEncoding::Utf8)
                                  .value_or(std::string());
    // The target moves with the text in front of it as that text is taken out.
    selection.beginEditBlock();
    tagwright::insertExact(selection, {});
    tagwright::insertExact(target, moved);
    selection.endEditBlock();
    setTextCursor(target);
    ensureCursorVisible();
}

void TextBox::insertExact(std::string_view utf8)
{
    QTextCursor cursor = textCursor();
    tagwright::insertExact(cursor, utf8);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace tagwright
