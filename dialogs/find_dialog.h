// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/text_search.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tagwright {

// The Find window (frmFind) and the Replace window (frmReplace): modeless, kept above the
// palettes, with the pattern, for Replace its replacement, the search options and a note that
// says what the last search found instead of a message box. Its buttons only ask; the search
// commands do the searching. Enter finds the next match; Escape closes the window.
class FindDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };

    explicit FindDialog(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    SearchOptions options() const;
    void setOptions(const SearchOptions &options);
    // What replaces a match, as typed; empty in the Find window.
    QString replacement() const;
    void setReplacement(const QString &replacement);
    // Shows the note under the fields; an empty one clears it.
    void say(const QString &note);
    QString note() const;
    // Puts the focus into the pattern's field with all of it selected.
    void focusPattern();

signals:
    void findNextClicked();
    void findPreviousClicked();
    void replaceClicked();
    void replaceAllClicked();

private:
    Kind m_kind;
    QLineEdit *m_pattern = nullptr;
    QLineEdit *m_replacement = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWords = nullptr;
    QCheckBox *m_regularExpression = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace tagwright
