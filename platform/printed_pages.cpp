// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printed_pages.h"

#include "core/text_encoding.h"
#include "core/translation.h"
#include "platform/display_values.h"
#include "platform/qt_text.h"
#include "platform/translation.h"

#include <QFontMetricsF>
#include <QGlyphRun>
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
constexpr double kLayoutShare = 0.15;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

bool isPrintableAscii(char c)
{
    return c >= kFirstPrintable && c <= kLastPrintable;
}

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
    findCells(printer);

    std::size_t lines = 0;
    std::vector<quint32> glyphs;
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
            // A line in cells is measured by counting them.
            const bool inCells = m_cellWidth > 0 && cellGlyphs(line, glyphs);
            if (inCells && double(glyphs.size()) * m_cellWidth <= m_width) {
                m_rows.push_back({start, line.size(), 0, int(glyphs.size())});
                return;
            }
            addRows(start, line.size(), inCells ? nullptr : &metrics, printer);
        },
        [](BreakKind) {});
    const auto rows = static_cast<std::ptrdiff_t>(m_rows.size());
    m_pageCount = std::max<int>(1, int((rows + m_rowsPerPage - 1) / m_rowsPerPage));
}

void PrintedPages::findCells(QPaintDevice &device)
{
    if (m_font.underline() || m_font.strikeOut() || m_font.overline() ||
        m_font.letterSpacing() != 0 || m_font.wordSpacing() != 0)
        return;
    QString ascii;
    for (char c = kFirstPrintable; c <= kLastPrintable; ++c)
        ascii += QLatin1Char(c);
    // Every pair, so that a kerning pair or a ligature of two shows; and the runs of three
    // that the ligatures of programmers' fonts are made of.
    QString probe;
    for (const QChar first : ascii) {
        for (const QChar second : ascii)
            probe.append(first).append(second).append(u' ');
    }
    for (const char *run : {"www", "ffi", "ffl", "---", "===", "...", "<!--", "-->", "!==", "<=>",
                            "|||", "///", "***", "&&&", ">>=", "<<=", "::=", "###"})
        probe.append(QLatin1String(run)).append(u' ');
    QTextLayout layout(probe, m_font, &device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return; // a fallback font for some of them
    const QRawFont font = runs.front().rawFont();
    const QList<quint32> shaped = runs.front().glyphIndexes();
    const QList<QPointF> places = runs.front().positions();
    if (shaped.size() != probe.size())
        return;
    std::array<quint32, 128> glyphs{};
    for (qsizetype i = 0; i < probe.size(); ++i) {
        quint32 &glyph = glyphs[probe[i].unicode()];
        if (glyph == 0)
            glyph = shaped[i];
        if (shaped[i] == 0 || shaped[i] != glyph)
            return;
    }
    const double cell = places.size() > 1 ? places[1].x() - places[0].x() : 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (places[i].x() != places[0].x() + double(i) * cell || places[i].y() != places[0].y())
            return;
    }
    if (cell <= 0)
        return;
    m_cellWidth = cell;
    m_cellFont = font;
    m_cellGlyphs = glyphs;
}

bool PrintedPages::cellGlyphs(std::string_view line, std::vector<quint32> &glyphs) const
{
    glyphs.clear();
    for (const char c : line) {
        if (c == '\t')
            glyphs.insert(glyphs.end(), kTabColumns - glyphs.size() % kTabColumns,
                          m_cellGlyphs[' ']);
        else if (isPrintableAscii(c))
            glyphs.push_back(m_cellGlyphs[static_cast<unsigned char>(c)]);
        else
            return false;
    }
    return true;
}

QString PrintedPages::lineText(std::size_t start, std::size_t size) const
{
    return withTabsAsSpaces(fromUtf8Exact(m_text.substr(start, size)));
}

void PrintedPages::addRows(std::size_t start, std::size_t size, const QFontMetricsF *metrics,
                           QPaintDevice &device)
{
    const QString line = lineText(start, size);
    // Most lines fit; only a wider one is worth a layout of its own.
    if (metrics && metrics->horizontalAdvance(line) <= m_width) {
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
    // The preview keeps the text of what is drawn, and draws glyphs without text as paths;
    // a PDF's writer (a printer's too) takes the glyphs as they are.
    const bool drawsGlyphs = m_cellWidth > 0 && painter.paintEngine()->type() == QPaintEngine::Pdf;
    // The rows of one long line share its decoding.
    QString line;
    std::vector<quint32> glyphs;
    bool inCells = false;
    QList<QPointF> places;
    QGlyphRun run;
    run.setRawFont(m_cellFont);
    std::size_t lineStart = m_text.size() + 1;
    for (std::size_t i = first; i < end; ++i) {
        const Row &row = m_rows[i];
        if (row.lineStart != lineStart) {
            lineStart = row.lineStart;
            const std::string_view bytes = m_text.substr(row.lineStart, row.lineSize);
            inCells = drawsGlyphs && cellGlyphs(bytes, glyphs);
            if (!inCells)
                line = lineText(row.lineStart, row.lineSize);
        }
        const QPointF origin(0, m_bodyTop + double(i - first) * m_lineSpacing + m_ascent);
        if (!inCells) {
            painter.drawText(origin, line.mid(row.start, row.length));
            continue;
        }
        while (places.size() < row.length)
            places.append(QPointF(double(places.size()) * m_cellWidth, 0));
        run.setRawData(glyphs.data() + row.start, places.constData(), row.length);
        painter.drawGlyphRun(origin, run);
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
