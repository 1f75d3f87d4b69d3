#pragma once

#include <QPlainTextEdit>

#include <functional>

// The editing area's widget: a plain text box that shows its whole text in one font and one
// pair of colours, wraps long lines at its width, and keeps every line break's bytes. Enter
// puts in CR LF; Tab types a tab and Ctrl+Tab moves the focus on; pasting, dropping and
// copying go through the byte-exact layer; the selection stays visible while another window
// has the focus. The cut, copy and paste keys go to the window's shortcuts when it has them,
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
};
