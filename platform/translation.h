// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <QLocale>
#include <QString>

#include <string_view>

namespace tagwright {

// The text, marked with QT_TRANSLATE_NOOP("Tagwright", ...) where it is written, in the
// user's language; the text itself, exactly, when no translation is installed or the text was
// not marked.
QString translated(std::string_view text);

// Installs the program's translation for the first of the locale's languages that has one, and
// Qt's own for the same language when the system has it (the standard buttons' texts). Installs
// nothing when English, in which the texts are written, or C comes first. Needs the
// application object; returns the language installed ("de"), or an empty string.
QString installTranslations(const QLocale &locale = QLocale::system());

} // namespace tagwright
