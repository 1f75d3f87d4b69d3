// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_accessible.h"

#include "platform/text_view.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tagwright {

namespace {

// Offsets here count UTF-16 characters of the whole text, as the accessibility interfaces
// do; the view converts them to its byte offsets.
class AccessibleTextView final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    // The role stays EditableText even for a read-only document; state() reports whether edits are
    // possible.
    explicit AccessibleTextView(TextView *view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a void pointer, so each cast must pick the exact base. The two
        // text interfaces are separate base subobjects at their own addresses, and returning plain
        // `this` would hand the caller the wrong one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Both flags come from the same question, so exactly one of them is set, and they follow
        // the document the view shows at the time of asking.
        state.editable = !view()->isReadOnly();
        state.readOnly = view()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        // The value is the whole text, decoded on each request; the other kinds, such as name and
        // description, come from the widget.
        if (kind == QAccessible::Value)
            return view()->textOf(0, view()->document().buffer().size());
        return QAccessibleWidget::text(kind);
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // The view has a single selection, at index 0. Any other index, or an empty selection,
        // reports 0 to 0.
        if (index != 0 || !view()->hasSelection())
            return;
        *start = character(view()->selectionStart());
        *end = character(view()->selectionEnd());
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        // Selecting from the caret to itself empties the selection and leaves the caret where it
        // is.
        if (index == 0)
            view()->select(view()->caret(), view()->caret());
    }
    void setSelection(int index, int start, int end) override
    {
        // start becomes the anchor and end the caret, so the caret lands at end.
        if (index == 0)
            view()->select(offset(start), offset(end));
    }
    int cursorPosition() const override { return character(view()->caret()); }
    void setCursorPosition(int position) override
    {
        view()->select(offset(position), offset(position));
    }
    QString text(int start, int end) const override
    {
        return view()->textOf(offset(start), offset(end));
    }
    // The characters before the buffer's end are all of them, so converting its size in bytes
    // gives the count.
    int characterCount() const override { return character(view()->document().buffer().size()); }
    QRect characterRect(int position) const override
    {
        // Only the corner is mapped to the screen and the size is kept, so the empty rectangle of
        // an offset that is not on screen stays empty.
        const QRect rect = view()->rectAt(offset(position));
        return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return character(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override
    {
        view()->select(offset(start), offset(end));
    }
    QString attributes(int position, int *start, int *end) const override
    {
        *start = *end = position;
        return {};
    }
    // Screen readers ask these at every caret move; the interface's own versions would
    // decode the whole text each time, so they look only at the line around the offset.
    QString textAtOffset(int position, QAccessible::TextBoundaryType type, int *start,
                         int *end) const override
    {
        return around(position, type, 0, start, end);
    }
    QString textBeforeOffset(int position, QAccessible::TextBoundaryType type, int *start,
                             int *end) const override
    {
        return around(position, type, -1, start, end);
    }
    QString textAfterOffset(int position, QAccessible::TextBoundaryType type, int *start,
                            int *end) const override
    {
        return around(position, type, 1, start, end);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int position, const QString &text) override
    {
        // An insertion is the replacement of an empty range.
        replaceText(position, position, text);
    }
    void replaceText(int start, int end, const QString &text) override
    {
        // replaceSelection() works on the selection, so the range has to be selected first. Both
        // ends are converted while the text is still unchanged.
        view()->select(offset(start), offset(end));
        // replaceSelection() takes a view of these bytes, not a copy, so the array is named to
        // keep them alive during the call.
        const QByteArray utf8 = text.toUtf8();
        view()->replaceSelection({utf8.constData(), static_cast<std::size_t>(utf8.size())});
    }

private:
    TextView *view() const { return static_cast<TextView *>(widget()); }

    // The unit of text of the given type at position, or the one before or after it (step
    // -1 or 1), within position's line; a line is a unit with its break.
    QString around(int position, QAccessible::TextBoundaryType type, int step, int *start,
                   int *end) const
    {
        *start = *end = -1;
        const TextBuffer &buffer = view()->document().buffer();
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = characterCount();
            return text(0, *end);
        }
        std::size_t line = buffer.lineOf(offset(position));
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            // The first line has none before it and the last none after it; start and end then
            // stay -1. This check also keeps the sum below within the lines.
            if ((step < 0 && line == 0) || (step > 0 && line + 1 >= buffer.lineCount()))
                return {};
            // A step of -1 becomes the largest size_t, and the unsigned sum wraps round to the
            // line before: 5 plus -1 gives 4.
            line += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(step));
            const std::size_t from = buffer.lineStart(line);
            const std::size_t to =
                line + 1 < buffer.lineCount() ? buffer.lineStart(line + 1) : buffer.size();
            *start = character(from);
            *end = character(to);
            return view()->textOf(from, to);
        }
        const std::size_t from = buffer.lineStart(line);
        const std::size_t to =
            line + 1 < buffer.lineCount() ? buffer.lineStart(line + 1) : buffer.size();
        const QString lineText = view()->textOf(from, to);
        // The finder counts from the line's start, position from the text's. With base 10,
        // position 11 is index 1 in the line, and base is added back to the results.
        const int base = character(from);
        const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, lineText);
        // The unit holding local: from the boundary at or before it to the next one.
        const auto unitAt = [&finder, &lineText](qsizetype local, qsizetype &unitStart,
                                                 qsizetype &unitEnd) {
            finder.setPosition(std::clamp<qsizetype>(local, 0, lineText.size()));
            // The order matters, as both calls move the finder: toNextBoundary() must start from
            // the unit's start. At the end of the line's text it gives -1, which makes the result
            // false.
            unitStart = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
            unitEnd = finder.toNextBoundary();
            return unitStart >= 0 && unitEnd > unitStart;
        };
        qsizetype unitStart = 0;
        qsizetype unitEnd = 0;
        if (!unitAt(position - base, unitStart, unitEnd))
            return {};
        if (step < 0 && !unitAt(unitStart - 1, unitStart, unitEnd))
            return {};
        // A unit that reaches the end of the line's text has none after it here. In a last line
        // "ab cd", index 1 is in the word 0 to 2 and the next unit is the space, 2 to 3; index 3
        // is in 3 to 5 and has none.
        if (step > 0 && (unitEnd >= lineText.size() || !unitAt(unitEnd, unitStart, unitEnd)))
            return {};
        // When the first unit starts at 0, the step back asks for -1, which is clamped to 0 and
        // finds that same unit again. Its end lies past position, which tells it from a real
        // predecessor: in "ab cd", index 1 gets 0 to 2 back, and 2 is greater than 1.
        if (step < 0 && unitEnd > position - base)
            return {};
        *start = base + static_cast<int>(unitStart);
        *end = base + static_cast<int>(unitEnd);
        return lineText.mid(unitStart, unitEnd - unitStart);
    }
    int character(std::size_t offset) const
    {
        return static_cast<int>(view()->characterOfOffset(offset));
    }
    std::size_t offset(int character) const { return view()->offsetOfCharacter(character); }
};

QAccessibleInterface *makeAccessible(const QString &className, QObject *object)
{
    // Qt passes the name from the meta-object, which includes the namespace. A null result leaves
    // the object to other factories.
    if (className == QLatin1String("tagwright::TextView") && object && object->isWidgetType())
        return new AccessibleTextView(static_cast<TextView *>(object));
    return nullptr;
}

} // namespace

void installTextViewAccessibility()
{
    // The initialiser of a static local runs on the first call only, so calling this again does
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace tagwright
