// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printed_pages.h"

#include "core/text_encoding.h"
#include "core/translation.h"
#include "platform/display_values.h"
#include "platform/qt_text.h"
#include "platform/translation.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tagwright {

namespace {

constexpr int kTabColumns = 8;
// The header's text beside the body's, and the room it takes in its own lines.
constexpr double kHeaderScale = 0.8;
constexpr double kHeaderLines = 1.8;
// How many lines are laid out between two tellings of progress.
constexpr std::size_t kLinesBetweenProgress = 2048;
// The share of a job's time that laying it out takes, as measured on a large page; drawing and
// writing the pages takes the rest.
constexpr double kLayoutShare = 0.25;

QString withTabsAsSpaces(QString line)
{
    if (!line.contains(u'\t'))
        return line;
    QString spaced;
    spaced.reserve(line.size() + kTabColumns);
    for (const QChar c : line) {
        if (c == u'\t')
            spaced += QString(kTabColumns - spaced.size() % kTabColumns, u' ');
        else
            spaced += c;
    }
    return spaced;
}

} // namespace

PrintedPages::PrintedPages(const PrintJob &job, QPrinter &printer, const PrintProgress &progress)
    : m_text(job.utf8)
    , m_title(job.title.empty() ? translated(QT_TRANSLATE_NOOP("Tagwright", "Untitled"))
                                : QString::fromStdString(job.title))
{
    // A font without a face or a size is the printer's own, as a painter on it starts with.
    const QFont base(QFont(), &printer);
    m_font = job.font.name.empty() || job.font.size <= 0 ? base
                                                         : QFont(toQFont(job.font, base), &printer);
    m_headerFont = m_font;
    m_headerFont.setBold(false);
    m_headerFont.setItalic(false);
    m_headerFont.setUnderline(false);
    m_headerFont.setStrikeOut(false);
    if (m_font.pointSizeF() > 0)
        m_headerFont.setPointSizeF(m_font.pointSizeF() * kHeaderScale);
    else
        m_headerFont.setPixelSize(std::max(1, int(m_font.pixelSize() * kHeaderScale)));

    const QFontMetricsF metrics(m_font, &printer);
    const QFontMetricsF headerMetrics(m_headerFont, &printer);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    m_width = page.width();
    m_lineSpacing = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_bodyTop = headerMetrics.lineSpacing() * kHeaderLines;
    m_rowsPerPage = std::max(1, int(std::floor((page.height() - m_bodyTop) / m_lineSpacing)));

    std::size_t lines = 0;
    forEachLine(
        m_text, TextEncoding::Utf8,
        [&](std::string_view line) {
            if (m_stopped)
                return;
            const auto start = static_cast<std::size_t>(line.data() - m_text.data());
            if (progress && ++lines % kLinesBetweenProgress == 0 &&
                !progress(double(start) / double(m_text.size()))) {
                m_stopped = true;
                return;
            }
            addRows(start, line.size(), metrics, printer);
        },
        [](BreakKind) {});
    const auto rows = static_cast<std::ptrdiff_t>(m_rows.size());
    m_pageCount = std::max<int>(1, int((rows + m_rowsPerPage - 1) / m_rowsPerPage));
}

QString PrintedPages::lineText(std::size_t start, std::size_t size) const
{
    return withTabsAsSpaces(fromUtf8Exact(m_text.substr(start, size)));
}

void PrintedPages::addRows(std::size_t start, std::size_t size, const QFontMetricsF &metrics,
                           QPaintDevice &device)
{
    const QString line = lineText(start, size);
    // Most lines fit; only a wider one is worth a layout of its own.
    if (metrics.horizontalAdvance(line) <= m_width) {
        m_rows.push_back({start, size, 0, int(line.size())});
        return;
    }
    QTextLayout layout(line, m_font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(m_width);
        m_rows.push_back({start, size, row.textStart(), row.textLength()});
    }
    layout.endLayout();
}

void PrintedPages::drawPage(QPainter &painter, int index) const
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(m_headerFont);
    const QFontMetricsF headerMetrics(m_headerFont, painter.device());
    const QString number =
        translated(QT_TRANSLATE_NOOP("Tagwright", "Page %1 of %2")).arg(index + 1).arg(m_pageCount);
    const double numberWidth = headerMetrics.horizontalAdvance(number);
    const double gap = headerMetrics.averageCharWidth() * 2;
    const QString title = headerMetrics.elidedText(m_title, Qt::ElideMiddle,
                                                   std::max(0.0, m_width - numberWidth - gap));
    const double baseline = headerMetrics.ascent();
    painter.drawText(QPointF(0, baseline), title);
    painter.drawText(QPointF(m_width - numberWidth, baseline), number);
    const double rule = headerMetrics.lineSpacing() * (kHeaderLines + 1) / 2;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(0, rule), QPointF(m_width, rule));

    painter.setFont(m_font);
    const auto first = static_cast<std::size_t>(index) * std::size_t(m_rowsPerPage);
    const std::size_t end = std::min(m_rows.size(), first + std::size_t(m_rowsPerPage));
    // The rows of one long line share its decoding.
    QString line;
    std::size_t lineStart = m_text.size() + 1;
    for (std::size_t i = first; i < end; ++i) {
        const Row &row = m_rows[i];
        if (row.lineStart != lineStart) {
            line = lineText(row.lineStart, row.lineSize);
            lineStart = row.lineStart;
        }
        const double top = m_bodyTop + double(i - first) * m_lineSpacing;
        painter.drawText(QPointF(0, top + m_ascent), line.mid(row.start, row.length));
    }
    painter.restore();
}

namespace {

IoResult stoppedJob(QPrinter &printer, QPainter &painter)
{
    // A preview records the pages as pictures, and aborting it leaves its printer unusable. A
    // printer that cannot abort (Qt's PDF writer cannot, and its CUPS printing is built on that
    // writer) ends the job with the pages drawn so far.
    if (painter.paintEngine()->type() != QPaintEngine::Picture)
        printer.abort();
    painter.end();
    return IoResult::stoppedByUser();
}

} // namespace

IoResult printPages(QPrinter &printer, const PrintJob &job, const PrintProgress &progress)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return IoResult::failed(
            QT_TRANSLATE_NOOP("Tagwright", "The printer did not accept the job."));
    const PrintProgress layingOut =
        progress ? PrintProgress([&](double done) { return progress(done * kLayoutShare); })
                 : PrintProgress();
    const PrintedPages pages(job, printer, layingOut);
    if (pages.stopped())
        return stoppedJob(printer, painter);
    // A range the print dialog was given counts pages from 1; none is every page.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last =
        printer.toPage() > 0 ? std::min(printer.toPage(), pages.pageCount()) : pages.pageCount();
    for (int index = first; index < last; ++index) {
        if (progress &&
            !progress(kLayoutShare + (1 - kLayoutShare) * (index - first) / (last - first)))
            return stoppedJob(printer, painter);
        if (index > first && !printer.newPage()) {
            painter.end();
            return IoResult::failed(
                QT_TRANSLATE_NOOP("Tagwright", "The printer could not start a new page."));
        }
        pages.drawPage(painter, index);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return IoResult::failed(QT_TRANSLATE_NOOP("Tagwright", "The printer reported an error."));
    return IoResult::done();
}

} // namespace tagwright
