// SPDX-License-Identifier: GPL-3.0-or-later
// Peak resident memory after opening a file, in a process of its own so that nothing else
// has raised the peak before:
//
//     memory_probe tagwright|bare FILE
//
// "tagwright" opens the file in the main window as the program builds it, through its File
// menu's Open; "bare" gives a bare QPlainTextEdit of the same size and font the same decoded
// text. Both paint once and print the peak and the current resident size in kilobytes.
//
//     memory_probe save FILE
//
// opens the file as "tagwright" does, then saves it back through the File menu's Save and
// prints the resident size before the save and the peak during it, in kilobytes, and the
// save's time in milliseconds. FILE is written over.
//
//     memory_probe tabs [FILE...]
//
// opens each FILE in a tab of its own (none: the program with its one empty document), paints
// the last and prints the resident size in kilobytes.

#include "bench/file_routes.h"
#include "core/command_registry.h"
#include "mainwindow/main_window.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"
#include "platform/text_view.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace tagwright {

namespace {

// A field of /proc/self/status such as "VmHWM:", in kilobytes.
long statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// Starts the peak resident size afresh from the present size.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void openBare(QPlainTextEdit &box, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    box.setPlainText(QString::fromUtf8(file.readAll()));
}

} // namespace

} // namespace tagwright

using namespace tagwright;

int main(int argc, char **argv)
{
    const bool save = argc == 3 && std::strcmp(argv[1], "save") == 0;
    const bool tabs = argc >= 2 && std::strcmp(argv[1], "tabs") == 0;
    if ((argc != 3 && !tabs) || (std::strcmp(argv[1], "tagwright") != 0 &&
                                 std::strcmp(argv[1], "bare") != 0 && !save && !tabs)) {
        std::fprintf(stderr, "usage: %s tagwright|bare|save FILE | tabs [FILE...]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    QtClipboard clipboard;
    CommandRegistry commands;
    MainWindow window(clipboard, commands);
    FileRoutes files(window);
    window.load({});
    window.show();
    QCoreApplication::processEvents();
    QAbstractScrollArea *painted = &window.editor();
    QPlainTextEdit bare;
    if (tabs) {
        for (int i = 2; i < argc; ++i) {
            if (i > 2)
                window.addDocument();
            if (!files.open(argv[i])) {
                std::fprintf(stderr, "%s\n", files.message().c_str());
                return 1;
            }
        }
        painted->viewport()->repaint();
        QCoreApplication::processEvents();
        std::printf("%ld\n", statusKilobytes("VmRSS:"));
        return 0;
    }
    if (std::strcmp(argv[1], "bare") == 0) {
        bare.setFont(window.editor().font());
        bare.resize(window.editor().size());
        window.hide();
        bare.show();
        QCoreApplication::processEvents();
        openBare(bare, path);
        painted = &bare;
    } else if (!files.open(argv[2])) {
        std::fprintf(stderr, "%s\n", files.message().c_str());
        return 1;
    }
    painted->viewport()->repaint();
    QCoreApplication::processEvents();
    if (save) {
        resetPeak();
        const long before = statusKilobytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        if (!files.save()) {
            std::fprintf(stderr, "%s\n", files.message().c_str());
            return 1;
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::printf("%ld %ld %lld\n", before, statusKilobytes("VmHWM:"),
                    static_cast<long long>(took.count()));
        return 0;
    }
    std::printf("%ld %ld\n", statusKilobytes("VmHWM:"), statusKilobytes("VmRSS:"));
    return 0;
}
