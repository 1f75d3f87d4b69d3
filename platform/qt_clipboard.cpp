// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_clipboard.h"

#include "platform/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tagwright {

void QtClipboard::clear()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void QtClipboard::setText(std::string_view utf8)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(fromUtf8Exact(utf8));
}

std::string QtClipboard::text() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    // Non-text data, or nothing at all, reads as an empty text.
    return clipboard->text().toStdString();
}

} // namespace tagwright
