// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/command.h"

#include <QKeySequence>
#include <QString>

class QWidget;

namespace tagwright {

// What a button tells about the markup command it runs: the command's name, what it puts
// around the selection, with "…" for the selection and a line break where one goes in, and
// its key, e.g. "Bold: <B>…</B> (Ctrl+B)". A command that asks first shows a word for the
// answer and says what it asks for. In the user's language.
QString commandTip(Command command);
// A name followed by its key, when there is one: "Save (Ctrl+S)".
QString withKey(const QString &name, const QKeySequence &key);
// Shows the tip as the widget's tooltip, tags and all, and gives it to assistive technology
// as the widget's accessible description.
void setTip(QWidget &widget, const QString &tip);

} // namespace tagwright
