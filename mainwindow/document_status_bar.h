// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/caret_status.h"

#include <QStatusBar>
#include <QTimer>

class QLabel;
class QMenu;

namespace tagwright {

class DocumentState;
class TextDocument;
class TextView;

// The main window's status bar: the caret's line and column (from 1, in characters, a tab
// being one), whether the text was changed since it was opened, saved or made new, the
// document's encoding, how the caret's line ends and the document's own line break (the one
// Enter puts in). While it shows it follows the document
// and the view's caret, once per turn of the event loop however many changes came; hidden,
// it does nothing, and while the view shows another document (a file's preview) it keeps
// its texts until the view shows this one again. A click on the encoding opens the menu that
// chooses it, at the field.
class DocumentStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    DocumentStatusBar(TextView &view, TextDocument &text, DocumentState &document,
                      QWidget *parent = nullptr);

    // Tells of `text` from now on, which the view shows in place of the last one.
    void follow(TextDocument &text);
    // The texts shown, in the order they stand.
    QStringList texts() const;
    // The menu a click on the encoding opens; none at first.
    void setEncodingMenu(QMenu *menu);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleUpdate();
    void showStatus();

    bool showsText() const;

    TextView &m_view;
    TextDocument *m_text = nullptr;
    std::size_t m_listening = 0;
    DocumentState &m_document;
    QLabel *m_position;
    QLabel *m_modified;
    QLabel *m_encoding;
    QLabel *m_lineEnd;
    QMenu *m_encodingMenu = nullptr;
    QLabel *m_lineBreaks;
    // Set by every edit, undo and redo, and by a text counted as modified; cleared when the
    // text becomes its file's or a new document's. An edit undone after a save still
    // counts, as the file holds the edit.
    bool m_changed = false;
    // Whether the view's last textChanged came from an edit, which it tells first.
    bool m_edited = false;
    ColumnCounter m_columns;
    QTimer m_update;
};

} // namespace tagwright
