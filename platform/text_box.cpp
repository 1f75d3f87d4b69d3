#include "platform/text_box.h"

#include "core/markup.h"
#include "platform/block_text.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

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
    QPlainTextEdit::keyPressEvent(event);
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
        ExactText(*document(), cursor.selectionStart(), cursor.selectionEnd(), TextEncoding::Utf8);
    auto *data = new QMimeData;
    data->setText(FromUtf8Exact(text.value_or(std::string())));
    m_offered = data;
    return data;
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
    // An input method's text replaces the selection through the widget's own path, as above;
    // the selection goes first, in the same undo step.
    QTextCursor cursor = textCursor();
    const bool replaces = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                          event->replacementLength() > 0;
    if (isReadOnly() || !cursor.hasSelection() || !replaces) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    cursor.beginEditBlock();
    InsertExact(cursor, {});
    setTextCursor(cursor);
    QPlainTextEdit::inputMethodEvent(event);
    cursor.endEditBlock();
}

void TextBox::moveSelection(QTextCursor target)
{
    QTextCursor selection = textCursor();
    // Dropped onto itself, the text stays where it is.
    if (target.position() >= selection.selectionStart() &&
        target.position() <= selection.selectionEnd())
        return;
    const std::string moved = ExactText(*document(), selection.selectionStart(),
                                        selection.selectionEnd(), TextEncoding::Utf8)
                                  .value_or(std::string());
    // The target moves with the text in front of it as that text is taken out.
    selection.beginEditBlock();
    InsertExact(selection, {});
    InsertExact(target, moved);
    selection.endEditBlock();
    setTextCursor(target);
    ensureCursorVisible();
}

void TextBox::insertExact(std::string_view utf8)
{
    QTextCursor cursor = textCursor();
    InsertExact(cursor, utf8);
    setTextCursor(cursor);
    ensureCursorVisible();
}
