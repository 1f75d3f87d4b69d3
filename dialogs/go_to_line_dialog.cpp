// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/go_to_line_dialog.h"

#include "platform/topmost.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tagwright {

// Asks for a line number in a spin box and hands it out through lineChosen when OK is pressed. The
// constructor builds the controls but leaves the label without text and the spin box with Qt's own
// default range, so offer() must run before the window is shown to set the caption, the range and
// the starting value. Cancel closes the window and emits nothing.
GoToLineDialog::GoToLineDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGoToLine"));
    setWindowTitle(translated(QT_TRANSLATE_NOOP("Tagwright", "Go to Line")));
    keepAboveTopmost(*this);

    m_lineLabel = new QLabel(this);
    m_lineLabel->setObjectName(QStringLiteral("lblLine"));
    m_lineNumber = new QSpinBox(this);
    m_lineNumber->setObjectName(QStringLiteral("txtLine"));
    m_lineNumber->setAccessibleName(translated(QT_TRANSLATE_NOOP("Tagwright", "Line number")));
    m_lineLabel->setBuddy(m_lineNumber);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A number typed but not yet taken by the box still counts.
        m_lineNumber->interpretText();
        // Sent before accept(), so a directly connected slot runs while the window is still open.
        emit lineChosen(static_cast<std::size_t>(m_lineNumber->value()));
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lineLabel);
    layout->addWidget(m_lineNumber);
    layout->addWidget(buttons);
    centerOnScreen(*this);
}

// `lastLine` must be at least 1, because std::clamp needs a lower bound that is not above the
// upper one. `current` is pulled into the range: with 120 lines, 500 becomes 120 and 0 becomes 1.
void GoToLineDialog::offer(std::size_t lastLine, std::size_t current)
{
    // A spin box counts in int; a document with more lines is offered those it can count.
    const auto last = static_cast<int>(
        std::min<std::size_t>(lastLine, static_cast<std::size_t>(std::numeric_limits<int>::max())));
    m_lineLabel->setText(
        translated(QT_TRANSLATE_NOOP("Tagwright", "&Line number (1 to %1):")).arg(last));
    // The range goes first, since setValue cuts a number to the range in force.
    m_lineNumber->setRange(1, last);
    m_lineNumber->setValue(
        static_cast<int>(std::clamp<std::size_t>(current, 1, static_cast<std::size_t>(last))));
    m_lineNumber->setFocus();
    m_lineNumber->selectAll();
}

} // namespace tagwright
