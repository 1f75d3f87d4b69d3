#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

namespace tagwright {

// The editing area's widget: a plain text box that shows its whole text in one font and one
// pair of colours, wraps long lines at its width, and keeps every line break's bytes. Enter
// puts in CR LF; Tab types a tab and Ctrl+Tab moves the focus on; pasting, dropping, moving
// text by dragging it, the context menu's Cut and Delete, an input method's text and copying
// go through the byte-exact layer; the selection stays visible while another window has the
// focus. The cut, copy and paste keys go to the window's shortcuts when it has them,
// and to the box's own editing otherwise. The cuts in very long lines are invisible to the
// keys: a move or a deletion by a character or a word goes over a cut as if the line were
// whole.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Handles the keys that type over or delete the selection; false for any other key.
    bool replaceSelection(QKeyEvent *event);
    void insertExact(std::string_view utf8);
    // Runs a deletion key over a cut next to the caret; false when none is involved.
    bool deleteOverCut(const QKeyEvent *event);
    // Moves the caret on when the widget's own move stopped at a cut, or only crossed one.
    void moveOverCut(const QKeyEvent *event, const QTextCursor &before);
    // True when typing `typed` would take the caret's piece of a long line over its limit.
    bool outgrows(const QString &typed) const;
    // Cuts the caret's block again, with cursor, when an edit made it overlong.
    void keepBlockShort(QTextCursor &cursor);
    // Runs an edit that outgrows a piece in one undo step with the cut that follows.
    void editKeepingBlocksShort(bool outgrowing, const std::function<void()> &edit);
    // Moves the selection to `target` as one undo step; the caret ends after the moved text.
    void moveSelection(QTextCursor target);

    // The data last made from the selection. A drop of this very data is this box's own
    // drag: a drag from anywhere else carries data of its own.
    mutable QPointer<QMimeData> m_offered;
};

} // namespace tagwright
