// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace tagwright {

// UTF-8 as a QString, every byte order mark kept as a character (Qt's decoder drops one at
// the start).
QString fromUtf8Exact(std::string_view utf8);

// The text of a dialog's plain text box as UTF-8, each line break as CR LF, the break Enter
// types in the editing area.
std::string plainBoxText(const QPlainTextEdit &box);
// Puts UTF-8 in place of a plain text box's text; a CR LF, an LF or a CR each make one break.
void setPlainBoxText(QPlainTextEdit &box, std::string_view utf8);

} // namespace tagwright
