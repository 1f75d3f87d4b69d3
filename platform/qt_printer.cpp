// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_printer.h"

#include "core/text_encoding.h"
#include "core/translation.h"
#include "platform/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace tagwright {

namespace {

// The text with one '\n' for each of its breaks, whatever their bytes, so that a CR LF
// makes one line end and not two.
QString printedLines(std::string_view utf8)
{
    QString lines;
    forEachLine(
        utf8, TextEncoding::Utf8, [&](std::string_view line) { lines += fromUtf8Exact(line); },
        [&](BreakKind) { lines += QLatin1Char('\n'); });
    return lines;
}

} // namespace

IoResult printText(QPrinter &printer, std::string_view utf8)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return IoResult::failed(
            QT_TRANSLATE_NOOP("Tagwright", "The printer did not accept the job."));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(painter.font());
    document.setPlainText(printedLines(utf8));
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    // A page size of our own also keeps Qt from adding page numbers.
    document.setPageSize(page.size());

    for (int number = 0; number < document.pageCount(); ++number) {
        if (number > 0 && !printer.newPage()) {
            painter.end();
            return IoResult::failed(
                QT_TRANSLATE_NOOP("Tagwright", "The printer could not start a new page."));
        }
        const QRectF shown = page.translated(0, number * page.height());
        painter.save();
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return IoResult::failed(QT_TRANSLATE_NOOP("Tagwright", "The printer reported an error."));
    return IoResult::done();
}

IoResult QtPrinter::print(std::string_view utf8)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return IoResult::failed(QT_TRANSLATE_NOOP("Tagwright", "No printer is available."));
    QPrinter printer(info, QPrinter::HighResolution);
    return printText(printer, utf8);
}

} // namespace tagwright
