// SPDX-License-Identifier: GPL-3.0-or-later
#include "palettes/palette_window.h"

#include "platform/command_tips.h"
#include "platform/qt_text.h"
#include "platform/topmost.h"
#include "platform/translation.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QPushButton>

namespace tagwright {

PaletteWindow::PaletteWindow(const PaletteDesign &design, ClickHandler onClick, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(fromUtf8Exact(design.name));
    setWindowTitle(translated(design.title));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(toPixels(design.client));
    makeTopmost(*this);
    // The main window's keys run their commands while a palette is active too.
    if (parent)
        addActions(parent->actions());

    for (const PaletteButton &button : design.buttons) {
        auto *widget = static_cast<QPushButton *>(buildControl(this, button.control));
        // A click leaves the keyboard focus, and with it the caret, where it was; the
        // buttons can still be reached with Tab.
        widget->setFocusPolicy(Qt::TabFocus);
        setTip(*widget, commandTip(button.command));
        connect(widget, &QPushButton::clicked, this, [onClick, &button] { onClick(button); });
    }
}

void PaletteWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closing();
}

} // namespace tagwright
