// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/poppler.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tagwright {

QString poppler(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty()) {
        ADD_FAILURE() << tool << " is missing (poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // Also false when the process never started, so this covers a failed start as well as a run
    // longer than 60 seconds.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString &pdf)
{
    // The padding after the colon may be any run of whitespace: "Pages:   12" gives 12. A missing
    // tool yields empty output, which does not match and so gives 0.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

QStringList pdfPageLines(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page; the final "-" sends
    // it to standard output, where poppler() reads it.
    QStringList lines =
        poppler("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                              QStringLiteral("-l"), number, pdf, QStringLiteral("-")})
            .split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.remove(QLatin1Char('\f')).simplified();
    // Must follow the loop: a line of only spaces is empty, and so removed, only once simplified.
    lines.removeAll(QString());
    return lines;
}

} // namespace tagwright
