// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_tags.h"
#include "core/text_buffer.h"
#include "core/text_document.h"
#include "core/text_encoding.h"
#include "core/text_selection.h"
#include "platform/search_marks.h"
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QMenu;
class QPainter;

namespace tagwright {

class CompletionList;

// The editing area's widget: shows a TextDocument's bytes in one font and one pair of
// colours, wrapping lines at its width or not at all, and edits them only through the document, so
// every byte that no edit replaced, line breaks above all, stays as it was. It owns what is on
// screen: the layouts of the lines shown (only those are laid out), the caret and selection,
// the top row and the scroll bar, whose range is estimated from the document's size and line
// count. Positions are byte offsets into the document, always on character boundaries and
// never inside a line break. The keys, mouse, input-method and drag-and-drop handlers turn
// input into those positions and into edits of the document (text_view_input.cpp).
class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    // The document shown: one of its own until it is given another. The view follows it for
    // as long as it shows it, and never outlives a document it was given.
    TextDocument &document() const { return *m_document; }
    // Shows document from its start, nothing selected.
    void setDocument(TextDocument &document);
    // Shows the view's own document again: before the one shown goes.
    void releaseDocument() { setDocument(*m_ownDocument); }
    // Convenience for a view standing alone: the document takes bytes as its whole text.
    void setBuffer(std::unique_ptr<TextBuffer> buffer, TextEncoding encoding);

    // Where the caret, the selection and the screen stand: kept by whoever shows another
    // document for a while (a preview) and given back when the first is shown again.
    struct Position {
        TextSelection selection;
        std::size_t topLine = 0;
        std::size_t topPiece = 0;
        int topRow = 0;
    };
    Position position() const;
    void setPosition(const Position &position);

    std::size_t caret() const { return m_selection.caret; }
    std::size_t anchor() const { return m_selection.anchor; }
    std::size_t selectionStart() const { return m_selection.start(); }
    std::size_t selectionEnd() const { return m_selection.end(); }
    bool hasSelection() const { return !m_selection.empty(); }
    // Selects from anchor to caret, both moved back to character boundaries.
    void select(std::size_t anchor, std::size_t caret);
    // The selected bytes as stored, and as UTF-8.
    std::string selectedBytes() const;
    std::string selectedUtf8() const;
    // Puts UTF-8 text in place of the selection as one undo step, the caret after it (a
    // document stored one byte per character that cannot hold it is stored as UTF-8 first,
    // within the same step: see TextDocument::storable()).
    void replaceSelection(std::string_view utf8);
    // Puts each change's bytes, stored as the document stores them, in place of its removed
    // ones as one undo step, the caret after the last: changes in order of offset, apart, each
    // offset as it stands before any of them. False for a read-only document.
    bool replaceEach(std::span<const TextChange> changes);

    // A read-only document's view moves the caret and copies, and refuses every edit.
    bool isReadOnly() const;
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool overwrite) { m_overwrite = overwrite; }
    // Enter starts the new line with the blanks the caret's line starts with; on at first.
    bool autoIndents() const { return m_autoIndent; }
    void setAutoIndents(bool indents) { m_autoIndent = indents; }
    // Puts one level of indentation in front of each line the selection touches, or takes one
    // off (TextDocument's indentation unit), as one undo step, selecting the lines after.
    void indentSelectedLines(bool indent);
    // Writes every line break of the document as `to` (TextDocument::convertLineBreaks()),
    // the caret and the selection kept on their lines and columns.
    void convertLineBreaks(LineEnd to);

    // A gutter left of the text with each line's number beside its first row, as wide as the
    // line count's digits need; off at first.
    bool lineNumbersShown() const { return m_lineNumbersShown; }
    void setLineNumbersShown(bool shown);

    // Wraps each line at the view's width (at first), or shows each line as one row, with a
    // horizontal scroll bar. Unwrapped, the pieces of a long line (kLayoutPiece) stand side by
    // side: the scroll bar counts each from its estimated place, and each is drawn where the
    // one before it ends.
    bool wrapsLines() const { return m_wrapsLines; }
    void setWrapsLines(bool wraps);
    // Points added to the size of the view's font on screen, and to the line numbers', the
    // size kept within 4 to 72 points (zoomedSize()); 0 at first. font() stays unzoomed.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    QFont shownFont() const;

    // Where the caret is drawn, in the viewport's coordinates.
    QRect cursorRect() const;
    // Where the caret would be drawn at offset; empty when that is not on screen.
    QRect rectAt(std::size_t offset) const;
    // Where the bytes [from, to) of one line are drawn: from the one end to the other on one
    // row, the view's width over several; empty when neither end is on screen.
    QRect rectOf(std::size_t from, std::size_t to) const;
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
    // Between the viewport's edges and the text, as the text widgets leave it: the first row
    // starts this far down.
    static constexpr int kTextMargin = 4;
    // The rows the viewport shows whole, at least one, each rowHeight() high.
    int visibleRows() const;
    qreal rowHeight() const { return m_layouts.rowHeight(); }
    // Moves the top row down by `rows` (up when negative), as far as the document goes.
    void scrollRowsBy(int rows) { scrollRows(rows, true); }
    // How far the text can scroll from where it stands, at most `most` rows each way: the
    // rows above the top one, and those it can move down by before the last row is at the
    // bottom.
    std::pair<int, int> scrollRoom(int most);

    // Marks every match of a search in the rows drawn, in colours quieter than the
    // selection's (see searchMarkColours()); an empty or invalid pattern marks none. The
    // matches are looked for only in the pieces drawn, again when the text changes.
    void setSearchMarks(const SearchOptions &options);
    // The matches marked in the rows on screen, in order, as far as they are known.
    std::vector<TextMatch> markedMatches();

    // Colours tags, attributes, comments, entities and the DOCTYPE in the lines drawn, in
    // colours drawn from the text and background colours. Never changes the document.
    bool highlightsHtml() const { return m_highlightsHtml; }
    void setHighlightsHtml(bool highlights);
    // The colour the character at offset is drawn in, the selection aside.
    QColor colourAt(std::size_t offset);
    const HtmlHighlighter &highlighter() const { return m_highlighter; }

    // Typing help for hand-written HTML, each kind off until turned on: "</" closes the
    // element left open; the ">" of a start tag puts its end tag after the caret; "<", "&"
    // and a space in a start tag offer names to complete. What they add is an undo step of
    // its own, after the step of what was typed (platform/text_view_typing.cpp).
    void setClosesTags(bool closes) { m_closesTags = closes; }
    void setInsertsEndTags(bool inserts) { m_insertsEndTags = inserts; }
    void setCompletesNames(bool completes);
    // The names offered while one is typed; hidden when none are.
    CompletionList &completionList() const { return *m_completion; }
    // The partner of the tag or script bracket at the caret, which is marked on screen.
    std::optional<MarkupRange> matchedRange() const;
    // Puts the caret at the start of that partner; false when there is none.
    bool goToMatch();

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
    // The wheel turned with Ctrl held: steps of a notch, up (positive) or down.
    void zoomAsked(int steps);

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
    void wheelEvent(QWheelEvent *event) override;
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
    static constexpr qreal kMargin = kTextMargin;
    // Draws a coloured piece's rows within area from its kept picture, made when it is drawn
    // a second time; until then, and for a piece too large to keep, its glyphs go to
    // pending, to be drawn with those of the other pieces.
    void drawColoured(QPainter &painter, QPointF origin, const Paragraph &paragraph,
                      const QRect &area, ColouredGlyphs *pending);
    void paint(QPaintEvent *event);
    enum class Unit { Character, Word };
    const TextBuffer &buffer() const { return m_document->buffer(); }
    TextEncoding encoding() const { return m_document->storedEncoding(); }
    // Starts following the document's text afresh: caret at the start.
    void adopt();
    void onReencoded(const DocumentChange &change);
    // Tells the scroll bar, the screen and the listeners of signals about a new document.
    void announceDocument();
    void onChange(const DocumentChange &change);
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
    // The rows the scroll bar stands for: the estimate, as far as an int reaches.
    double scrollRange() const;
    // Calls visit(paragraph, origin of its first row) for each paragraph on screen.
    template<typename Visit>
    void forEachVisible(Visit &&visit);

    // Unwrapped lines (text_view_columns.cpp). A piece's estimated place in its line is its
    // bytes before it at the average character's width; the scroll bar's value stands for one.
    qreal estimatedLeft(std::size_t line, std::size_t piece) const;
    qreal pieceWidth(const Paragraph &paragraph) const;
    // Calls visit(paragraph, x of its left edge) for the pieces of line on screen, from the
    // one at the scroll bar's value on, until visit returns false or the viewport ends.
    void forEachPieceShown(std::size_t line,
                           const std::function<bool(const Paragraph &, qreal)> &visit);
    // The offset of line nearest to x of the viewport.
    std::size_t offsetInRow(std::size_t line, qreal x);
    // Where offset is drawn across the viewport; none when its piece is not on screen.
    std::optional<qreal> shownX(std::size_t offset);
    // The scroll bar's value that puts offset at x of the viewport.
    qreal scrollValueShowing(std::size_t offset, qreal x);
    // Scrolls across so that the caret is on screen.
    void ensureCaretColumnVisible();
    // Widens the scroll bar's range to the widest row of the lines on screen.
    void updateHorizontalScrollBar();
    int horizontalValue() const;
    void setHorizontalValue(qreal value);

    // The line-number gutter (platform/text_view_gutter.cpp).
    class Gutter;
    // Fits the gutter's width to the line count and its place to the viewport's.
    void updateGutter();
    // The lines whose first row is on screen, each with that row's y in the viewport.
    std::vector<std::pair<std::size_t, qreal>> visibleLineStarts();

    // Editing.
    bool edit(std::size_t from, std::size_t to, std::string_view bytes, bool typing);
    void placeCaretAfterEdit(std::size_t caret);
    void removeRange(std::size_t from, std::size_t to);
    bool handleMove(QKeyEvent *event);
    bool handleDeletion(QKeyEvent *event);
    bool handleEditingKey(QKeyEvent *event);
    void typeText(const QString &text);
    // Typing help (platform/text_view_typing.cpp): after a character typed before the caret,
    // after each key while names are offered, the keys the list takes, and its mark.
    void helpAfterTyping(std::string_view typed);
    void followCompletion();
    bool takeCompletionKey(QKeyEvent *event);
    void acceptCompletion();
    void hideCompletion();
    // Puts text at offset as an undo step of its own, the caret after it or before it.
    void addTypingHelp(std::size_t offset, std::string_view text, std::size_t caret);
    void offerCompletion(char typed, std::size_t caret);
    void markMatch(QPainter &painter, const Paragraph &paragraph, QPointF origin) const;
    void breakLine();
    // True when the selection reaches over a line break into another line.
    bool selectsSeveralLines() const;
    void insertFromMimeData(const QMimeData *source);
    void restartBlinking();
    void moveSelectionTo(std::size_t target);

    std::unique_ptr<TextDocument> m_ownDocument;
    TextDocument *m_document = nullptr;
    TextDocument::ListenerId m_listening = 0;
    mutable ParagraphLayouts m_layouts;
    HtmlHighlighter m_highlighter;
    bool m_highlightsHtml = false;
    SearchMarks m_searchMarks;
    std::size_t m_lineCount = 1;
    // A byte offset and the UTF-16 characters before it, for accessibility.
    mutable std::pair<std::size_t, qsizetype> m_knownCharacter{0, 0};
    qreal m_averageCharacterWidth = 8;
    // What the kept pictures of coloured pieces take, at most (counted from when they were
    // last all dropped; a piece forgotten since is still counted).
    mutable qint64 m_pictureBytes = 0;

    TextSelection m_selection;
    qreal m_desiredX = -1; // kept over moves up and down; negative when none
    Place m_top;
    std::size_t m_topOffset = 0; // where the top line starts, to follow it over edits
    bool m_atEnd = false;        // the last row is on screen at the bottom
    bool m_settingScrollBar = false;

    bool m_overwrite = false;
    bool m_autoIndent = true;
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

    bool m_wrapsLines = true;
    // The widest row seen unwrapped since the layouts were last made.
    qreal m_widestRow = 0;
    int m_zoom = 0;
    int m_zoomWheel = 0; // the wheel's turn with Ctrl not yet a whole notch

    Preedit m_preedit;
    int m_preeditCursor = 0;

    bool m_closesTags = false;
    bool m_insertsEndTags = false;
    bool m_completesNames = false;
    CompletionList *m_completion = nullptr;
    // Counts the document's changes, so that the partner found is known to be stale.
    std::size_t m_changeCount = 0;
    struct Match {
        std::size_t caret = 0;
        std::size_t changeCount = 0;
        std::optional<MarkupRange> partner;
    };
    mutable std::optional<Match> m_match;
};

} // namespace tagwright
