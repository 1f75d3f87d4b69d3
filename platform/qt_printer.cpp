// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_printer.h"

#include "core/translation.h"
#include "platform/posix_file.h"
#include "platform/printed_pages.h"
#include "platform/printing_progress.h"
#include "platform/recovery_guard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tagwright {

namespace {

constexpr std::string_view kPrintTitle = QT_TRANSLATE_NOOP("Tagwright", "Print");
constexpr std::string_view kPreviewTitle = QT_TRANSLATE_NOOP("Tagwright", "Print Preview");
constexpr std::string_view kPdfTitle = QT_TRANSLATE_NOOP("Tagwright", "Export as PDF");

// Draws the job with its progress shown over the active window.
IoResult printShowingProgress(QPrinter &printer, const PrintJob &job, std::string_view title,
                              std::string_view text)
{
    PrintingProgress progress(QApplication::activeWindow(), title, text);
    return printPages(printer, job, [&progress](double done) { return progress.goOn(done); });
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// True when the file at path ends as a whole PDF does: its last write was not lost.
bool endsAsAPdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

// Gives the new file at temporary the mode a file written at path would have: the old one's,
// or what the user's mask leaves of read and write for everyone.
bool takeModeOf(const QString &path, const QString &temporary)
{
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::chmod(QFile::encodeName(temporary).constData(), mode) == 0;
}

// The file's bytes on the disk before it takes the name.
bool synced(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

bool QtPrinter::available() const
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void QtPrinter::setUpPages(QPrinter &printer) const
{
    if (m_pageLayout) {
        printer.setPageLayout(*m_pageLayout);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull() && printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageLayout(QPrinter(info).pageLayout());
}

IoResult QtPrinter::print(const PrintJob &job)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return IoResult::failed(QT_TRANSLATE_NOOP("Tagwright", "No printer is available."));
    QPrinter printer(info, QPrinter::HighResolution);
    setUpPages(printer);
    printer.setDocName(QString::fromStdString(job.title));
    return printShowingProgress(printer, job, kPrintTitle,
                                QT_TRANSLATE_NOOP("Tagwright", "Printing the text."));
}

IoResult QtPrinter::preview(const PrintJob &job)
{
    // Without a printer the pages are a PDF's, as Export as PDF writes them.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter printer(QPrinter::HighResolution);
    if (info.isNull())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(info.printerName());
    setUpPages(printer);
    printer.setDocName(QString::fromStdString(job.title));
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // Printing from the preview draws into the same printer, with what its dialog chose.
    IoResult printed = IoResult::done();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *pages) {
        printed = printShowingProgress(*pages, job, kPreviewTitle,
                                       QT_TRANSLATE_NOOP("Tagwright", "Drawing the pages."));
        // The pages are drawn first before the preview shows: stopped then, it is not shown
        // (it closes as soon as it is up). Stopped later, it keeps what it shows.
        if (printed.stopped && !dialog.isVisible())
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    dialog.exec();
    m_pageLayout = printer.pageLayout();
    return printed;
}

IoResult QtPrinter::exportPdf(const PrintJob &job, const std::string &path)
{
    const QString target = QFile::decodeName(QByteArray::fromStdString(path));
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return IoResult::failed(systemReason(EISDIR));
    // A name of its own beside the target, so that the rename cannot cross file systems.
    QTemporaryFile temporary(targetInfo.absolutePath() + QLatin1String("/.") +
                             targetInfo.fileName() + QLatin1String(".XXXXXX"));
    if (!temporary.open())
        return IoResult::failed(temporary.errorString().toStdString());
    temporary.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    setUpPages(printer);
    printer.setDocName(QString::fromStdString(job.title));
    printer.setOutputFileName(temporary.fileName());
    // A signal that ends the program while the pages are drawn would leave the file unfinished
    // beside the user's, under a name of its own; it goes with the program.
    const AtSignalledEnd removing([&temporary] { temporary.remove(); });
    // Stopped, the file is left unfinished, under its own name, and removed with it.
    if (IoResult printed = printShowingProgress(
            printer, job, kPdfTitle,
            QT_TRANSLATE_NOOP("Tagwright", "Writing the PDF. Stop leaves no file behind."));
        !printed.ok)
        return printed;
    // Qt's PDF writer does not tell a write that failed; the end it writes last shows one.
    if (!endsAsAPdf(temporary.fileName()) || !synced(temporary.fileName()))
        return IoResult::failed(QT_TRANSLATE_NOOP(
            "Tagwright", "The PDF could not be written whole (is the disk full?)."));
    if (!takeModeOf(target, temporary.fileName()) ||
        std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return IoResult::failed(systemReason(errno));
    temporary.setAutoRemove(false);
    syncFolderOf(path);
    return IoResult::done();
}

} // namespace tagwright
