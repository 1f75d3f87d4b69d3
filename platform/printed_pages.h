// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/printer.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

class QFontMetricsF;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace tagwright {

// Told, often, how much of a print job is done, from 0 to 1; false stops the job.
using PrintProgress = std::function<bool(double done)>;

// A print job cut into the pages of one printer: each line of the text in rows that fit the
// page's width (tabs every eight columns), the rows in pages under a header with the job's
// title and "Page n of m". Laying out is one pass that measures each line once, with a text
// layout only for a line wider than the page (a line of printable ASCII in a font that draws
// it in cells of one width is measured by counting, and drawn without shaping); a row is kept as a
// place in the text (32 bytes), so any page is drawn without laying out the pages before it. The
// text must outlive the pages.
class PrintedPages {
public:
    // Told the share of the text laid out as it goes; stopped when that says so.
    PrintedPages(const PrintJob &job, QPrinter &printer, const PrintProgress &progress = {});

    // True when the progress stopped the laying out: the pages are then not whole.
    bool stopped() const { return m_stopped; }
    int pageCount() const { return m_pageCount; }
    // The rows the text takes, every line's wrapped rows counted.
    std::size_t rowCount() const { return m_rows.size(); }
    // Draws page `index` (from 0) with a painter begun on the printer.
    void drawPage(QPainter &painter, int index) const;

private:
    struct Row {
        std::size_t lineStart = 0; // the line's bytes in the text
        std::size_t lineSize = 0;
        int start = 0; // the row in the line as it is drawn, tabs made spaces
        int length = 0;
    };
    // The line at [start, start + size) as it is measured and drawn.
    QString lineText(std::size_t start, std::size_t size) const;
    // The rows of a line, measured in the metrics first unless it is known to be too wide.
    void addRows(std::size_t start, std::size_t size, const QFontMetricsF *metrics,
                 QPaintDevice &device);
    // Whether the font draws printable ASCII in cells: one glyph of its own a character, all
    // of one width, that no pair of characters changes. Sets m_cellWidth and m_cellGlyphs.
    void findCells(QPaintDevice &device);
    // The glyphs of a line of printable ASCII and tabs as it is drawn, tabs made spaces;
    // false, with glyphs as they came, for any other line.
    bool cellGlyphs(std::string_view line, std::vector<quint32> &glyphs) const;

    std::string_view m_text;
    QString m_title;
    QFont m_font;
    QFont m_headerFont;
    // In a font of cells a line of printable ASCII is measured by counting and drawn with the
    // glyphs known: no shaping, which is most of the time a large job takes that is not Qt's
    // PDF writer's.
    double m_cellWidth = 0; // 0: the font has no cells
    QRawFont m_cellFont;
    std::array<quint32, 128> m_cellGlyphs{};
    double m_width = 0;
    double m_lineSpacing = 0;
    double m_ascent = 0;
    double m_bodyTop = 0;
    int m_rowsPerPage = 1;
    int m_pageCount = 1;
    bool m_stopped = false;
    std::vector<Row> m_rows;
};

// Lays the job out and draws its pages on the printer, those of its page range when it has
// one, and ends the job: the one routine behind Print, the preview and the PDF. Told how far
// it is as it goes; when that stops it, the job is aborted where the printer allows (a PDF's
// file is then not whole) and the result says it was stopped.
IoResult printPages(QPrinter &printer, const PrintJob &job, const PrintProgress &progress = {});

} // namespace tagwright
