// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <cstddef>

class QLabel;
class QSpinBox;

namespace tagwright {

// The Go to Line window (frmGoToLine): a line number from 1 to the document's last line in a
// spin box that takes no other, and OK, which closes the window and tells the number chosen.
class GoToLineDialog final : public QDialog {
    Q_OBJECT
public:
    explicit GoToLineDialog(QWidget *parent = nullptr);

    // Offers 1 to `lastLine`, `current` chosen, the whole number selected to type over.
    void offer(std::size_t lastLine, std::size_t current);

signals:
    // The line chosen, counted from 1.
    void lineChosen(std::size_t line);

private:
    QLabel *m_lineLabel = nullptr;
    QSpinBox *m_lineNumber = nullptr;
};

} // namespace tagwright
