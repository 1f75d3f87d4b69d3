// SPDX-License-Identifier: GPL-3.0-or-later
// File > Print Preview of a generated page of 1 MB: from showing Qt's preview to its first
// page painted, which takes laying out and drawing every page, since the preview draws them
// all before it shows one. File > Export as PDF of a page of 20 MB, into a file on the disk.

#include "bench/document_generator.h"
#include "platform/printed_pages.h"
#include "platform/qt_printer.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace tagwright {
namespace {

void BM_PrintPreviewFirstPage(benchmark::State &state)
{
    const std::string text = generateDocument(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    const PrintJob job{text, "page.htm", {"DejaVu Sans Mono", 10}};
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QPrintPreviewDialog dialog(&printer);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter *on) { benchmark::DoNotOptimize(printPages(*on, job)); });
        dialog.show();
        auto *view = dialog.findChild<QGraphicsView *>();
        // The first page as the screen gets it.
        benchmark::DoNotOptimize(view->viewport()->grab());
        pages = dialog.findChild<QPrintPreviewWidget *>()->pageCount();
        state.PauseTiming();
        dialog.close();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void BM_ExportPdf(benchmark::State &state)
{
    const std::string text = generateDocument(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("page.pdf")).toStdString();
    QtPrinter printer;
    for (auto _ : state) {
        const IoResult written =
            printer.exportPdf({text, "page.htm", {"DejaVu Sans Mono", 10}}, path);
        if (!written.ok)
            state.SkipWithError(written.error.c_str());
    }
}

} // namespace

BENCHMARK(BM_PrintPreviewFirstPage)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace tagwright

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
