// SPDX-License-Identifier: GPL-3.0-or-later
// File > Print, Print Preview and Export as PDF through the real window and Qt's printer:
// the PDF's pages, text and header, the preview's first page against the PDF's, and Print on
// a system without a printer.
#include "core/document_state.h"
#include "mainwindow/main_window.h"
#include "platform/qt_printer.h"
#include "platform/recovery_session.h"
#include "platform/text_view.h"
#include "tests/support/poppler.h"
#include "tests/support/scripted_program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tagwright {

namespace {

using Asked = ScriptedPrompts::Asked;

// The program with Qt's printer, over scripted answers and choosers.
struct PrintingProgram : BasicScriptedProgram<QtPrinter> {
    MainWindow &window = main;

    void trigger(const char *item)
    {
        auto *action = window.findChild<QAction *>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

// 130 lines, one of them longer than a page is wide, and letters beyond ASCII.
QStringList fixtureLines()
{
    QStringList lines;
    for (int i = 1; i <= 130; ++i)
        lines << QStringLiteral("<LI>line %1 of the list</LI>").arg(i);
    lines[40] = QString::fromUtf8("Grüße aus Köln: Ελληνικά, кириллица, naïve café");
    QString words;
    for (int i = 1; i <= 40; ++i)
        words += QStringLiteral(" word%1").arg(i);
    lines[70] = words.mid(1);
    return lines;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer, and tests print on none";
        run.window.editor().setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        run.window.area().setText(fixtureLines().join(QLatin1String("\r\n")).toStdString());
        run.window.document().setDocumentFile(
            folder.filePath(QStringLiteral("list.htm")).toStdString());
    }

    QString exportPdf(const QString &chosen)
    {
        run.chooser.chooseFile(chosen.toStdString());
        run.trigger("mnuExportPdf");
        return chosen.endsWith(QLatin1String(".pdf")) ? chosen : chosen + QLatin1String(".pdf");
    }

    QTemporaryDir folder;
    PrintingProgram run;
};

TEST_F(PrintTest, ThePdfHoldsEveryLineOnFullPagesUnderTheirHeaderInTheEditingAreasFont)
{
    const QString pdf = exportPdf(folder.filePath(QStringLiteral("list")));
    EXPECT_TRUE(run.prompts.asked.empty());
    EXPECT_EQ(run.chooser.shown.at(0).values.fileName,
              folder.filePath(QStringLiteral("list.pdf")).toStdString());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"});

    const int pages = pdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    QStringList body;
    int fullPage = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        QStringList lines = pdfPageLines(pdf, page);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("list.htm Page %1 of %2").arg(page).arg(pages));
        ASSERT_FALSE(lines.isEmpty());
        // Every page but the last is as full as the first; the last holds the rest.
        if (page == 1)
            fullPage = int(lines.size());
        else if (page < pages)
            EXPECT_EQ(lines.size(), fullPage);
        else
            EXPECT_LE(lines.size(), fullPage);
        body += lines;
    }
    // The long line wraps at its spaces; nothing else is added or lost.
    const QStringList expected = fixtureLines();
    EXPECT_GT(body.size(), expected.size());
    EXPECT_EQ(body.join(u' '), expected.join(u' '));
    EXPECT_TRUE(body.contains(expected[40]));
    // The font the editing area's font comes to on this machine, which may lack the one asked
    // for: PDF font names have no spaces and no foundry.
    QString shown = QFontInfo(run.window.editor().font()).family();
    shown = shown.left(shown.indexOf(u'[')).remove(u' '); // "Nimbus Mono PS [urw]"
    EXPECT_TRUE(poppler("pdffonts", {pdf}).contains(shown)) << shown.toStdString();
    EXPECT_FALSE(run.ended);
}

// The rows of a page image that hold ink, as bands of rows with the columns their ink spans.
struct Band {
    int top, bottom, left, right;
};

std::vector<Band> inkBands(const QImage &page)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        int left = -1, right = -1;
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < 160) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left < 0) {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.push_back({y, y, left, right});
        Band &band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
        inBand = true;
    }
    return bands;
}

// The preview's first page as its scene draws it, at dpi.
QImage firstPreviewPage(QPrintPreviewDialog &dialog, int dpi)
{
    auto *view = dialog.findChild<QGraphicsView *>();
    if (!view || !view->scene())
        return {};
    QList<QGraphicsItem *> items = view->scene()->items();
    if (items.isEmpty())
        return {};
    const auto first = std::min_element(items.begin(), items.end(), [](auto *a, auto *b) {
        return std::pair(a->pos().y(), a->pos().x()) < std::pair(b->pos().y(), b->pos().x());
    });
    QPrinter &printer = *dialog.printer();
    const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    const QRectF source = (*first)->mapRectToScene(QRectF(QPointF(0, 0), paper));
    QImage image((paper * dpi / printer.resolution()).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->scene()->render(&painter, QRectF(image.rect()), source);
    return image;
}

TEST_F(PrintTest, ThePreviewsFirstPageIsThePdfsFirstPage)
{
    constexpr int kDpi = 100;
    QImage preview;
    int previewPages = 0;
    // Looked for until it shows: on a slow machine the pages take long enough to be drawn
    // that the event loop turns (and the progress box may come) before the preview runs.
    QTimer watch;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Whatever stands in its place is closed, so that the test ends.
            if (waited.elapsed() > 60'000 && QApplication::activeModalWidget()) {
                ADD_FAILURE() << "no print preview";
                QApplication::activeModalWidget()->close();
            }
            return;
        }
        watch.stop();
        preview = firstPreviewPage(*dialog, kDpi);
        previewPages = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        dialog->reject();
    });
    watch.start(10);
    run.trigger("mnuPrintPreview");
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(run.prompts.asked.empty());

    const QString pdf = exportPdf(folder.filePath(QStringLiteral("list.pdf")));
    EXPECT_EQ(previewPages, pdfPageCount(pdf));
    const QString image = folder.filePath(QStringLiteral("first"));
    poppler("pdftoppm", {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, image});
    const QImage written(image + QLatin1String(".pgm"));
    ASSERT_FALSE(written.isNull());
    EXPECT_LE(std::abs(written.width() - preview.width()), 1);
    EXPECT_LE(std::abs(written.height() - preview.height()), 1);

    // The same lines in the same places, within a pixel or two of two renderers' rounding.
    const std::vector<Band> previewBands = inkBands(preview);
    const std::vector<Band> pdfBands = inkBands(written);
    ASSERT_GT(pdfBands.size(), 20u);
    ASSERT_EQ(previewBands.size(), pdfBands.size());
    for (std::size_t i = 0; i < pdfBands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(previewBands[i].top - pdfBands[i].top), 2);
        EXPECT_LE(std::abs(previewBands[i].bottom - pdfBands[i].bottom), 2);
        EXPECT_LE(std::abs(previewBands[i].left - pdfBands[i].left), 2);
        EXPECT_LE(std::abs(previewBands[i].right - pdfBands[i].right), 2);
    }
}

TEST_F(PrintTest, PrintWithoutAPrinterOffersThePdfAndTheProgramGoesOn)
{
    const Asked offer{"ask", "No printer is available. Export the text as a PDF file instead?",
                      "Print", QuestionButtons::YesNo};
    run.prompts.answers = {Answer::No};
    run.trigger("mnuPrint");
    EXPECT_EQ(run.prompts.asked, std::vector<Asked>{offer});
    EXPECT_TRUE(run.chooser.shown.empty());

    run.prompts.answers = {Answer::Yes};
    run.chooser.chooseFile(folder.filePath(QStringLiteral("instead.pdf")).toStdString());
    run.trigger("mnuPrint");
    EXPECT_EQ(run.prompts.asked, (std::vector<Asked>{offer, offer}));
    const QString pdf = folder.filePath(QStringLiteral("instead.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfPageLines(pdf, 1).value(1), "<LI>line 1 of the list</LI>");
    EXPECT_FALSE(run.ended);
    // The window still takes commands.
    run.trigger("mnuSelectAll");
    EXPECT_EQ(run.window.area().selectedText(), run.window.area().text());
}

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    int painted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted += event->type() == QEvent::Paint;
        return false;
    }
};

// A desktop session's end (SIGTERM) while the PDF is written ends the program, as it should,
// and leaves no unfinished file beside the user's.
TEST_F(PrintTest, ASignalThatEndsTheProgramWhileThePdfIsWrittenLeavesNothing)
{
    QTemporaryDir site;
    const QString pdf = site.filePath(QStringLiteral("long.pdf"));
    const std::string recovery = folder.filePath(QStringLiteral("recovery")).toStdString();
    const pid_t child = fork();
    if (child == 0) {
        RecoverySession session(recovery);
        BasicScriptedProgram<QtPrinter> program(session);
        std::string page;
        for (int i = 1; i <= 120'000; ++i)
            page += "<LI>line " + std::to_string(i) + " of a long list of lines to print</LI>\r\n";
        program.main.area().setText(page);
        program.main.show();
        program.chooser.chooseFile(pdf.toStdString());
        // Once the pages are on their way into the file's unfinished copy, as the session ends.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QStringList files = QDir(site.path()).entryList(QDir::Hidden | QDir::Files);
            if (files.size() == 1 && files[0].startsWith(QLatin1Char('.')))
                ::kill(::getpid(), SIGTERM);
        });
        watch.start(10);
        program.main.action(Command::ExportPdf)->trigger();
        std::_Exit(3); // the signal ends the run before the export does
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(QDir(site.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(PrintTest, ALongJobShowsItsProgressKeepsTheWindowPaintingAndStopsLeavingNothing)
{
    // Long enough to go on well past the half second before its progress shows.
    std::string page;
    for (int i = 1; i <= 120'000; ++i)
        page += "<LI>line " + std::to_string(i) + " of a long list of lines to print</LI>\r\n";
    run.window.area().setText(page);
    run.window.show();
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));

    enum class Stop { None, Button, Escape, CloseWindow };
    struct Row {
        const char *what;
        const char *item;
        Stop stop;
        QStringList left; // the folder's files afterwards
    };
    const Row rows[] = {
        {"Stop", "mnuExportPdf", Stop::Button, {}},
        {"Escape in the main window", "mnuExportPdf", Stop::Escape, {}},
        {"closing the main window", "mnuExportPdf", Stop::CloseWindow, {}},
        {"let to end", "mnuExportPdf", Stop::None, {"long.pdf"}},
        {"Stop while the preview draws", "mnuPrintPreview", Stop::Button, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // As the menu's item leaves it.
        run.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&run.window));
        run.prompts.asked.clear();
        QFile::remove(pdf);
        run.chooser.chooseFile(pdf.toStdString());
        PaintCounter counter(run.window);
        bool shown = false;
        bool previewStayed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            run.window.update();
            auto *box = run.window.findChild<QProgressDialog *>(QStringLiteral("frmPrinting"));
            if (auto *preview =
                    qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                previewStayed = true;
                preview->reject();
            }
            if (shown || !box || !box->isVisible())
                return;
            shown = true;
            switch (row.stop) {
            case Stop::None:
                break;
            case Stop::Button: {
                auto *stop = box->findChild<QPushButton *>(QStringLiteral("cmdStop"));
                ASSERT_NE(stop, nullptr);
                QTest::mouseClick(stop, Qt::LeftButton);
                break;
            }
            case Stop::Escape:
                QTest::keyClick(&run.window.editor(), Qt::Key_Escape);
                break;
            case Stop::CloseWindow:
                run.window.close();
                break;
            }
        });
        watch.start(20);
        run.trigger(row.item);
        watch.stop();

        EXPECT_TRUE(shown);
        EXPECT_GT(counter.painted, 0);
        EXPECT_FALSE(previewStayed);
        EXPECT_TRUE(run.prompts.asked.empty());
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            row.left);
        if (!row.left.isEmpty()) {
            EXPECT_EQ(pdfPageLines(pdf, 1).value(1),
                      "<LI>line 1 of a long list of lines to print</LI>");
        }
        EXPECT_FALSE(run.ended);
        EXPECT_TRUE(run.window.isVisible());
        EXPECT_FALSE(run.window.findChild<QProgressDialog *>(QStringLiteral("frmPrinting")));
    }
    // The window takes commands again.
    run.trigger("mnuSelectAll");
    EXPECT_EQ(run.window.area().selectionLength(), run.window.area().text().size());
}

} // namespace

} // namespace tagwright
