// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"
#include "core/text_encoding.h"
#include "platform/text_view_highlight.h"
#include "platform/text_view_layouts.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QMenu;
class QPainter;

namespace tagwright {

// The editing area's widget: shows a TextBuffer's bytes in one font and one pair of colours,
// wrapping lines at its width, and edits them only through the buffer, so every byte that
// no edit replaced, line breaks above all, stays as it was. Only the lines on screen are
// laid out; the scroll bar's range is estimated from the buffer's size and line count.
// Positions are byte offsets into the buffer, always on character boundaries and never
// inside a line break. Enter puts in CR LF; Tab types a tab and Ctrl+Tab moves the focus on;
// deleting to the line's end (Ctrl+K on X11) takes the break only at the end of the line,
// deleting the line (Ctrl+U on X11) takes it up to the caret. The cut, copy and paste keys go to
// the window's shortcuts when it has them, and to the view's own editing otherwise. The selection
// stays visible while another window has the focus.
class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    const TextBuffer &buffer() const { return *m_buffer; }
    // The encoding the buffer's bytes are stored in.
    TextEncoding encoding() const { return m_encoding; }
    // The encoding the document was read in: the stored one, unless a character that one
    // cannot hold made the view store the text as UTF-8.
    TextEncoding documentEncoding() const { return m_documentEncoding; }
    // Shows a new document: the caret at its start, nothing to undo.
    void setBuffer(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding);
    // Names the encoding of the file when it is not the stored one: a UTF-16 file's text is
    // stored, shown and edited as UTF-8. Holds until the next document.
    void setDocumentEncoding(TextEncoding encoding) { m_documentEncoding = encoding; }
    // Shows preview read-only while a document loads, keeping the present one aside;
    // endPreview() shows the loaded one, or (with nullptr) the one kept aside, as it was.
    void showPreview(std::unique_ptr<TextBuffer> preview, TextEncoding encoding);
    void endPreview(std::unique_ptr<TextBuffer> loaded, TextEncoding encoding);
    bool showsPreview() const { return m_aside != nullptr; }

    // True when the text differs from the document as it was shown.
    bool isModified() const;
    // Counts the document as modified until it is shown anew: a restored text.
    void markModified();
    // Called after every change of the document shown, edits, undo and redo alike, whichever
    // buffer holds it (not for a new document or a preview): what a recovery journal follows.
    void addChangeListener(std::function<void(const TextChange &)> listener);

    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return std::min(m_caret, m_anchor); }
    std::size_t selectionEnd() const { return std::max(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    // Selects from anchor to caret, both moved back to character boundaries.
    void select(std::size_t anchor, std::size_t caret);
    // The selected bytes as stored, and as UTF-8.
    std::string selectedBytes() const;
    std::string selectedUtf8() const;
    // Puts UTF-8 text in place of the selection as one undo step, the caret after it. A
    // document stored one byte per character that gets a character beyond that is stored as
    // UTF-8 from then on, losing its undo history.
    void replaceSelection(std::string_view utf8);
    // Puts bytes, already stored as the buffer stores them, in place of [from, to) as one undo
    // step, the caret after them; false for a read-only view.
    bool replaceRange(std::size_t from, std::size_t to, std::string_view bytes);
    // The bytes that store UTF-8 text in this document. A document stored one byte per
    // character that cannot hold the text is stored as UTF-8 from then on, losing its undo
    // history; false, when it is read-only, instead.
    bool toStorage(std::string_view utf8, std::string &bytes);

    // A read-only view moves the caret and copies, and refuses every edit.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool overwrite) { m_overwrite = overwrite; }

    // A gutter left of the text with each line's number beside its first row, as wide as the
    // line count's digits need; off at first.
    bool lineNumbersShown() const { return m_lineNumbersShown; }
    void setLineNumbersShown(bool shown);

    // Where the caret is drawn, in the viewport's coordinates.
    QRect cursorRect() const;
    // Where the caret would be drawn at offset; empty when that is not on screen.
    QRect rectAt(std::size_t offset) const;
    // The offset nearest to a point of the viewport.
    std::size_t offsetAt(QPointF point);
    // The place of the first row on screen: its line, the line's piece and the row in it.
    struct Place {
        std::size_t line = 0;
        std::size_t piece = 0;
        int row = 0;
        auto operator<=>(const Place &) const = default;
    };
    Place topPlace() const { return m_top; }
    // Scrolls so that the caret is on screen.
    void ensureCaretVisible();
    // The rows the viewport shows whole, at least one.
    int visibleRows() const;

    // Colours tags, attributes, comments, entities and the DOCTYPE in the lines drawn, in
    // colours drawn from the text and background colours. Never changes the document.
    bool highlightsHtml() const { return m_highlightsHtml; }
    void setHighlightsHtml(bool highlights);
    // The colour the character at offset is drawn in, the selection aside.
    QColor colourAt(std::size_t offset);
    const HtmlHighlighter &highlighter() const { return m_highlighter; }

    // The text of a range, as UTF-16, and offsets as counts of UTF-16 characters before
    // them: for accessibility. Linear in the distance from the offset asked last.
    QString textOf(std::size_t from, std::size_t to) const;
    std::size_t offsetOfCharacter(qsizetype character) const;
    qsizetype characterOfOffset(std::size_t offset) const;

    QMimeData *createMimeDataFromSelection() const;
    QMenu *createContextMenu();

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();

signals:
    void selectionChanged();
    void cursorPositionChanged();
    void modificationChanged(bool modified);
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void textChanged();
    // Files dropped onto the view; their names are never typed into the text.
    void filesDropped(const QList<QUrl> &urls);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Draws a coloured piece's rows within area from its kept picture, made when it is drawn
    // a second time; until then, and for a piece too large to keep, its glyphs go to
    // pending, to be drawn with those of the other pieces.
    void drawColoured(QPainter &painter, QPointF origin, const Paragraph &paragraph,
                      const QRect &area, ColouredGlyphs *pending);
    enum class Unit { Character, Word };
    void adopt(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding);
    // Tells the scroll bar, the screen and the listeners of signals about a new document.
    void announceDocument();
    void onChange(const TextChange &change);
    void notifyState();
    void relayOut();
    void updateScrollBar();

    // Caret and selection.
    void setCaret(std::size_t caret, bool extend);
    void setSelection(std::size_t anchor, std::size_t caret);
    void offerPrimarySelection();
    std::size_t characterBoundary(std::size_t offset) const;
    std::size_t moved(std::size_t offset, bool forward, Unit unit);
    std::size_t movedByRows(std::size_t offset, int rows);
    std::size_t rowStart(std::size_t offset, bool end);
    qreal xOf(std::size_t offset);
    std::pair<std::size_t, std::size_t> wordAt(std::size_t offset);
    // The line holding offset with its break.
    std::pair<std::size_t, std::size_t> lineAt(std::size_t offset) const;
    void extendMouseSelection(QPoint point);
    void startDrag();
    // The bodies of the handlers of keys, input methods and drops (keyPressEvent(), ...).
    void pressKey(QKeyEvent *event);
    void takeInputMethod(QInputMethodEvent *event);
    void drop(QDropEvent *event);

    // Rows and scrolling.
    bool nextRow(Place &place);
    bool previousRow(Place &place);
    Place placeOf(std::size_t offset);
    Place lastTop();
    // Puts place at the top, or the last screen's top when place is past it; the scroll bar
    // follows when asked (not when it is the scroll bar that moved).
    void setTop(Place place, bool syncScrollBar);
    void scrollRows(int rows, bool syncScrollBar);
    Place placeOfScrollValue(int value);
    int scrollValueOf(const Place &place) const;
    double estimatedRows() const;
    // Calls visit(paragraph, y of its first row) for each paragraph on screen.
    template<typename Visit>
    void forEachVisible(Visit &&visit);

    // The line-number gutter (platform/text_view_gutter.cpp).
    class Gutter;
    // Fits the gutter's width to the line count and its place to the viewport's.
    void updateGutter();
    // The lines whose first row is on screen, each with that row's y in the viewport.
    std::vector<std::pair<std::size_t, qreal>> visibleLineStarts();

    // Editing.
    bool edit(std::size_t from, std::size_t to, std::string_view bytes, bool typing);
    void removeRange(std::size_t from, std::size_t to);
    void storeAsUtf8();
    bool handleMove(QKeyEvent *event);
    bool handleDeletion(QKeyEvent *event);
    bool handleEditingKey(QKeyEvent *event);
    void typeText(const QString &text);
    void insertFromMimeData(const QMimeData *source);
    void restartBlinking();
    void moveSelectionTo(std::size_t target);

    std::unique_ptr<TextBuffer> m_buffer;
    TextEncoding m_encoding = TextEncoding::Utf8;
    TextEncoding m_documentEncoding = TextEncoding::Utf8;
    // The document shown before a preview, with its state.
    std::unique_ptr<TextBuffer> m_aside;
    TextEncoding m_asideEncoding = TextEncoding::Utf8;
    TextEncoding m_asideDocumentEncoding = TextEncoding::Utf8;
    bool m_asideModified = false;
    bool m_asideReadOnly = false;
    std::size_t m_asideCaret = 0;
    std::size_t m_asideAnchor = 0;
    Place m_asideTop;
    // Edits made before the document was changed to UTF-8, which its history has lost.
    bool m_modifiedBeforeConversion = false;
    mutable ParagraphLayouts m_layouts;
    HtmlHighlighter m_highlighter;
    bool m_highlightsHtml = false;
    std::size_t m_lineCount = 1;
    // A byte offset and the UTF-16 characters before it, for accessibility.
    mutable std::pair<std::size_t, qsizetype> m_knownCharacter{0, 0};
    qreal m_averageCharacterWidth = 8;
    // What the kept pictures of coloured pieces take, at most (counted from when they were
    // last all dropped; a piece forgotten since is still counted).
    mutable qint64 m_pictureBytes = 0;

    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    qreal m_desiredX = -1; // kept over moves up and down; negative when none
    Place m_top;
    std::size_t m_topOffset = 0; // where the top line starts, to follow it over edits
    bool m_atEnd = false;        // the last row is on screen at the bottom
    bool m_settingScrollBar = false;

    bool m_readOnly = false;
    bool m_overwrite = false;
    bool m_caretShown = true;
    QBasicTimer m_blinkTimer;
    bool m_lastModified = false;
    bool m_lastCanUndo = false;
    bool m_lastCanRedo = false;

    // Mouse.
    enum class Granularity { Character, Word, Line };
    Granularity m_granularity = Granularity::Character;
    std::size_t m_pressAnchorFrom = 0; // the word or line first selected by the mouse
    std::size_t m_pressAnchorTo = 0;
    bool m_selecting = false;
    bool m_mightDrag = false;
    QPoint m_pressPoint;
    QBasicTimer m_autoScrollTimer;
    QPoint m_lastMousePoint;
    QBasicTimer m_tripleClickTimer;
    QPoint m_tripleClickPoint;
    std::size_t m_dropCaret = 0;
    bool m_showsDropCaret = false;
    bool m_droppedHere = false;
    // The data last made for a drag; a drop of this very data is this view's own drag.
    mutable QPointer<QMimeData> m_offered;

    bool m_lineNumbersShown = false;
    Gutter *m_gutter = nullptr;

    std::vector<std::function<void(const TextChange &)>> m_changeListeners;
    Preedit m_preedit;
    int m_preeditCursor = 0;
};

} // namespace tagwright
