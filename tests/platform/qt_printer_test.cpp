// SPDX-License-Identifier: GPL-3.0-or-later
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
    // ADD_FAILURE marks the test as failed but does not leave it, so an empty string still goes
    // back to the caller.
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

TEST(PrintText, PutsEveryLineOnThePagesAndEndsTheJob)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // The head mixes CR LF, LF and a lone CR with markup characters, so it must come out as four
    // separate lines with the tags printed as plain text.
    std::string text = "<HTML>\r\nsecond line\nthird line\rfourth & <B>last</B> of the head\r\n";
    for (int i = 1; i <= 150; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    text += "caf\xC3\xA9 at the very end";
    ASSERT_TRUE(printText(printer, text).ok);

    const QString info = poppler("pdfinfo", {pdf});
    // The pattern tests the first digit only: 2 or 25 pages pass, 1 or 12 do not.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[2-9]"))))
        << info.toStdString();
    const QString printed =
        poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lines = printed.split(QLatin1Char('\n'));
    // pdftotext ends a page with a form feed, which would otherwise cling to the next page's first
    // line.
    for (QString &line : lines)
        line = line.trimmed().remove(QLatin1Char('\f'));
    lines.removeAll(QString());
    // This stops the test before at(153) and at(154) could run past the end. The count is 4 head
    // lines, 150 numbered ones and the last, which has no break after it.
    ASSERT_GE(lines.size(), 155);
    // Each break, CR LF included, ends exactly one line; nothing is added, no page numbers.
    EXPECT_EQ(lines.mid(0, 5), QStringList({"<HTML>", "second line", "third line",
                                            "fourth & <B>last</B> of the head", "line 1"}));
    // The head takes indexes 0 to 3, so "line n" sits at n + 3.
    EXPECT_EQ(lines.at(153), "line 150");
    EXPECT_EQ(lines.at(154), QString::fromUtf8("caf\xC3\xA9 at the very end"));
    EXPECT_EQ(lines.size(), 155);
}

TEST(QtPrinter, WithoutAPrinterSaysSo)
{
    // With a default printer present, the call below could put real paper out.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer, and tests print on none";
    QtPrinter printer;
    const IoResult result = printer.print("text");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "No printer is available.");
}

} // namespace

} // namespace tagwright
