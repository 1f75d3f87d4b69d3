// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printed_pages.h"
#include "platform/qt_printer.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tagwright {

namespace {

// Runs a poppler tool on a PDF and gives back what it printed.
QString poppler(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty()) {
        ADD_FAILURE() << tool << " is missing (poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
    text += "caf\xC3\xA9 at the very end";
    ASSERT_TRUE(printPages(printer, {text, "page.htm", {}}).ok);

    const QString info = poppler("pdfinfo", {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+([2-9])")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    const QString printed =
        poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines = printed.split(QLatin1Char('\n'));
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
    ASSERT_GE(body.size(), 155);
    // Each break, CR LF included, ends exactly one line; nothing else is added.
    EXPECT_EQ(body.mid(0, 5), QStringList({"<HTML>", "second line", "third line",
                                           "fourth & <B>last</B> of the head", "line 1"}));
    EXPECT_EQ(body.at(153), "line 150");
    EXPECT_EQ(body.at(154), QString::fromUtf8("caf\xC3\xA9 at the very end"));
    EXPECT_EQ(body.size(), 155);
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

} // namespace

} // namespace tagwright
