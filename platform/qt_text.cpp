// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_text.h"

#include "core/text_encoding.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace tagwright {

QString fromUtf8Exact(std::string_view utf8)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    QString text;
    // Every mark, not only the first: the decoder drops one wherever the rest begins.
    while (utf8.starts_with(kByteOrderMark)) {
        text.append(QChar(0xFEFF));
        utf8.remove_prefix(kByteOrderMark.size());
    }
    text.append(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return text;
}

std::string plainBoxText(const QPlainTextEdit &box)
{
    // The raw text, not toPlainText(), which makes no-break spaces plain ones; paragraphs
    // are separated by U+2029 there.
    QString text = box.document()->toRawText();
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
    return text.toStdString();
}

void setPlainBoxText(QPlainTextEdit &box, std::string_view utf8)
{
    QString text;
    forEachLine(
        utf8, TextEncoding::Utf8, [&](std::string_view line) { text += fromUtf8Exact(line); },
        [&](BreakKind) { text += QChar(QChar::ParagraphSeparator); });
    box.setPlainText(text);
}

} // namespace tagwright
