// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printed_pages.h"
#include "platform/qt_printer.h"
#include "tests/support/poppler.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace tagwright {

namespace {

// Checks printing from laid-out rows to finished PDF files. The first test prints through a
// QPrinter and reads the PDF back with pdfinfo and pdftotext, so it judges what reached the pages.
// The wrapping test compares PrintedPages' row count with a separate QTextLayout run on the same
// printer, font and width. The export tests work in temporary folders and check both the IoResult
// and the folder's whole listing. FileSizeLimit changes state of the whole process, so it must go
// out of scope before any write that is meant to succeed.
TEST(PrintPages, PutsEveryLineOnThePagesUnderTheirHeaderAndEndsTheJob)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    std::string text = "<HTML>\r\nsecond line\nthird line\rfourth & <B>last</B> of the head\r\n";
    for (int i = 1; i <= 150; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    // No break follows this line, so it also shows that text after the last break is printed.
    text += "caf\xC3\xA9 at the very end";
    ASSERT_TRUE(printPages(printer, {text, "page.htm", {}}).ok);

    const QString info = poppler("pdfinfo", {pdf});
    // One digit from 2 to 9 must follow the spaces, so a single page fails here: the numbering
    // checks below need at least one page change.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+([2-9])")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    const QString printed =
        poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines = printed.split(QLatin1Char('\n'));
    // pdftotext ends a page with a form feed, which lands in front of the next page's header and
    // would keep the anchored pattern from matching.
    for (QString &line : lines)
        line = line.trimmed().remove(QLatin1Char('\f'));
    lines.removeAll(QString());
    // Each page starts with its header, numbered in order.
    const QRegularExpression header(QStringLiteral("^page\\.htm\\s+Page (\\d+) of (\\d+)$"));
    QStringList body;
    int headers = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = header.match(line);
        if (!match.hasMatch()) {
            body += line;
            continue;
        }
        ++headers;
        EXPECT_EQ(match.captured(1).toInt(), headers) << line.toStdString();
        EXPECT_EQ(match.captured(2), pages.captured(1)) << line.toStdString();
    }
    EXPECT_EQ(QString::number(headers), pages.captured(1));
    // Stops here when lines are lost, since at(154) needs 155 entries: 4 before the loop's, 150
    // from it and the last one. The exact count is checked at the end.
    ASSERT_GE(body.size(), 155);
    // Each break, CR LF included, ends exactly one line; nothing else is added.
    EXPECT_EQ(body.mid(0, 5), QStringList({"<HTML>", "second line", "third line",
                                           "fourth & <B>last</B> of the head", "line 1"}));
    EXPECT_EQ(body.at(153), "line 150");
    EXPECT_EQ(body.at(154), QString::fromUtf8("caf\xC3\xA9 at the very end"));
    EXPECT_EQ(body.size(), 155);
}

// The rows Qt's own layout gives the line at the page's width, tabs made spaces.
int rowsOfQtsLayout(const std::string &line, const QFont &font, QPrinter &printer)
{
    QString spaced;
    // A tab fills up to the next multiple of 8: after "ab" it becomes 6 spaces, and at column 8 it
    // becomes 8.
    for (const QChar c : QString::fromStdString(line))
        spaced += c == u'\t' ? QString(8 - spaced.size() % 8, u' ') : QString(c);
    // The font is made for the printer, so that its widths are in the same device pixels as the
    // page width below.
    QTextLayout layout(spaced, QFont(font, &printer), &printer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int rows = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        // The width decides how much text the row takes, so it must be set before the next
        // createLine(), which returns an invalid line once the text is used up.
        row.setLineWidth(printer.pageRect(QPrinter::DevicePixel).width());
        ++rows;
    }
    layout.endLayout();
    return rows;
}

TEST(PrintPages, ALineWrapsWhereQtsLayoutWrapsItAtTheEdgeOfThePage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const double width = printer.pageRect(QPrinter::DevicePixel).width();
    // A font of cells, measured by counting, and one whose letters differ in width.
    for (const char *face : {"DejaVu Sans Mono", "DejaVu Sans"}) {
        SCOPED_TRACE(face);
        const FontSetting setting{face, 10};
        const QFont font(QString::fromLatin1(face), 10);
        const QFontMetricsF metrics(QFont(font, &printer), &printer);
        // The most x's that fit.
        int fit = 1;
        while (metrics.horizontalAdvance(QString(fit + 1, u'x')) <= width)
            ++fit;
        // A narrow page could make fit - 8 negative, which as a size_t would ask for a huge
        // string.
        const auto xs = [](int count) { return std::string(std::size_t(std::max(0, count)), 'x'); };
        // Mostly pairs on either side of the edge. With cells and fit = 80, a tab and 72 x's fill
        // the row exactly and 73 pass it; 3 * 80 + 5 = 245 x's have no word boundary to break at.
        // The last line is 80 characters but 81 bytes, so counting bytes would wrap it wrongly.
        const std::string lines[] = {
            xs(fit),
            xs(fit + 1),
            "\t" + xs(fit - 8),
            "\t" + xs(fit - 7),
            "ab\t" + xs(fit - 8),
            "ab\t" + xs(fit - 7),
            xs(fit / 2) + " " + xs(fit - fit / 2 - 1),
            xs(fit / 2) + " " + xs(fit - fit / 2),
            xs(fit - 1) + "  ",
            xs(3 * fit + 5),
            xs(fit - 2) + "\xC3\xA9",
            xs(fit - 1) + "\xC3\xA9",
        };
        for (const std::string &line : lines) {
            SCOPED_TRACE(line);
            const PrintedPages pages({line, "page.htm", setting}, printer);
            EXPECT_EQ(pages.rowCount(), std::size_t(rowsOfQtsLayout(line, font, printer)));
        }
    }
}

TEST(QtPrinter, WithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer, and tests print on none";
    QtPrinter printer;
    const IoResult result = printer.print({"text", "", {}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "No printer is available.");
}

// Files written by this process are cut short at `bytes` while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
        // This comes before the limit is lowered.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Only the soft limit goes down, because a process without privileges could not raise the
        // hard one again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    ~FileSizeLimit()
    {
        // The limit is lifted first, so the signal's old handling is never back while writes are
        // still cut short.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

std::vector<QString> namesIn(const QString &folder)
{
    // Hidden entries are listed too, so a temporary file with a leading dot would show up as a
    // leftover.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

TEST(QtPrinterPdf, AFailedWriteIsToldAndLeavesWhatWasThereAndNothingElse)
{
    std::string pages;
    for (int i = 1; i <= 20000; ++i)
        pages += "line " + std::to_string(i) + " of a long page\n";
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old.pdf"));
    {
        // The inner scope closes the file, which puts its bytes on disk before the export runs.
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the old PDF");
    }
    QtPrinter printer;
    // Cut short on a later page, and on the one page there is.
    for (const std::string &text : {pages, std::string("one line")}) {
        // Made anew for each text and gone at the end of each turn, so the export into a missing
        // folder below fails for its own reason.
        const FileSizeLimit fullDisk(4 * 1024);
        const IoResult result = printer.exportPdf({text, "page.htm", {}}, old.toStdString());
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
    const IoResult missing = printer.exportPdf(
        {pages, "page.htm", {}}, folder.filePath(QStringLiteral("gone/new.pdf")).toStdString());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());

    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the old PDF");
    EXPECT_EQ(namesIn(folder.path()), std::vector<QString>{"old.pdf"});
}

TEST(QtPrinterPdf, ANewPdfTakesTheNameWithTheModeAFileGetsThere)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("new.pdf"));
    QtPrinter printer;
    const IoResult result = printer.exportPdf({"text", "", {}}, target.toStdString());
    ASSERT_TRUE(result.ok) << result.error;
    // umask() can be read only by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // With a mask of 022 this expects 0644; the & 0777 drops the file type bits from st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(namesIn(folder.path()), std::vector<QString>{"new.pdf"});
    // The empty name passed above comes out as "Untitled" in the header.
    EXPECT_EQ(pdfPageLines(target, 1), QStringList({"Untitled Page 1 of 1", "text"}));
}

} // namespace

} // namespace tagwright
