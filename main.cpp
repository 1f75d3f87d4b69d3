// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"
#include "core/command_line.h"
#include "core/instance_message.h"
#include "mainwindow/toolbar_faces.h"
#include "notice/notice_dialog.h"
#include "platform/desktop_browser.h"
#include "platform/fonts.h"
#include "platform/instance_socket.h"
#include "platform/qt_chooser.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_store.h"
#include "platform/qt_printer.h"
#include "platform/qt_prompts.h"
#include "platform/recent_files_store.h"
#include "platform/recovery_session.h"
#include "platform/tidy_checker.h"
#include "platform/translation.h"
#include "platform/view_settings_store.h"
#include "platform/window_frame.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace tagwright;

namespace {

// How long a second start waits for the running program to take its files: it may itself be
// starting, and answers only once its windows are built.
constexpr std::chrono::seconds kHandOverTimeout(5);

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Prints a text of the command line in the user's language: a console application, which
// needs no display, carries the translation while the text is made.
template<typename MakeText>
void printTranslated(std::FILE *stream, char *argv[], MakeText makeText)
{
    int argumentCount = 1;
    QCoreApplication console(argumentCount, argv);
    installTranslations();
    print(stream, makeText());
}

// The working folder's bytes; empty when it cannot be read.
std::string workingFolder()
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before Qt starts: --help and --version need no display, and a file's name is
    // taken as its bytes, which need not be UTF-8.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        printTranslated(stdout, argv, [] { return translated(usageText()); });
        return 0;
    case CommandLine::Action::Version:
        print(stdout, QString::fromStdString(versionText()) + QLatin1Char('\n'));
        return 0;
    case CommandLine::Action::Misuse:
        printTranslated(stderr, argv, [&line] {
            return QLatin1String("tagwright: ") +
                   translated(line.error).arg(QString::fromLocal8Bit(line.culprit)) +
                   QLatin1String("\n\n") + translated(usageText());
        });
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    // Qt would say only that its platform plugin could not be loaded, and offer reinstalling.
    if (!hasDisplay(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                    environment("QT_QPA_PLATFORM"))) {
        printTranslated(stderr, argv,
                        [] { return translated(noDisplayText()) + QLatin1Char('\n'); });
        return 1;
    }
    // The paths are made whole now: a relative one would mean another file once the program's
    // folder changed (or in the running program), and the title shows the full path.
    std::vector<std::string> givenFiles;
    const std::string folder = workingFolder();
    for (const std::string &given : line.files)
        givenFiles.push_back(absolutePath(given, folder));
    // Before Qt connects to the display, so that handing the files over costs a few system
    // calls and no start of Qt.
    std::optional<std::string> socketFolder;
    const std::optional<std::string> socketName =
        line.newInstance
            ? std::nullopt
            : instanceSocketName(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                                 environment("QT_QPA_PLATFORM"));
    if (socketName)
        socketFolder = instanceSocketFolder(std::string(environment("XDG_RUNTIME_DIR")));
    InstanceStart instance;
    const std::string message = encodeInstanceMessage({givenFiles});
    // Too many files for one message: this start opens them itself.
    if (socketFolder && !message.empty())
        instance = claimOrHandOver(*socketFolder, *socketName, message, kHandOverTimeout);
    if (instance.outcome == InstanceStart::Outcome::HandedOver)
        return 0;

    // Loads while the application object connects to the display, which is mostly waiting.
    std::jthread fontConfiguration = preloadFontConfiguration();
    // Qt sees none of the arguments: a FILE named like one of its options must stay a file.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    installTranslations();
    // Decoded while the notice is built, which is mostly loading fonts.
    std::vector<QImage> iconPictures;
    std::jthread iconLoading([&iconPictures] { iconPictures = appIconPictures(); });
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    QApplication::setApplicationVersion(QString::fromUtf8(kVersion.data(), kVersion.size()));
    // Ties the windows to the installed desktop entry, so the desktop shows its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tagwright.Tagwright"));
    installFontSubstitutes();

    QtClipboard clipboard;
    QtPrompts prompts;
    QtChooser chooser;
    QtFileStore files;
    QtPrinter printer;
    QtRecentFileStore recentFiles;
    DesktopBrowser browser;
    TidyChecker htmlChecker;
    QtViewSettingsStore viewSettings;

    // Before the main window, so that it outlives the text it follows.
    RecoverySession recovery;
    // A save in place cut short is then offered back at the next start.
    files.keepUnfinishedSavesIn(recovery.folder());
    fontConfiguration.join();
    // The notice is the first thing on screen, and what it needs is all that is built before
    // it is; the windows behind it are built while it stands there, before it takes input.
    NoticeDialog notice;
    notice.setWindowModality(Qt::ApplicationModal);
    showPainted(notice);
    // Every window takes it from the application, the notice too once it is shown; the
    // notice has no title bar to show it in.
    iconLoading.join();
    QApplication::setWindowIcon(appIcon(iconPictures));
    Program program({clipboard, prompts, chooser, files, printer, recentFiles, browser, htmlChecker,
                     viewSettings, &recovery},
                    [] { QApplication::exit(0); });
    // Served from here on, so that a second start does not wait for the notice to close;
    // what it hands over meanwhile opens after the files of this command line.
    bool started = false;
    std::vector<std::string> handedOver;
    std::optional<InstanceServer> server;
    if (instance.outcome == InstanceStart::Outcome::Serve)
        server.emplace(instance.listening, *socketFolder, *socketName,
                       [&](const InstanceMessage &received) {
                           if (!started) {
                               handedOver.insert(handedOver.end(), received.files.begin(),
                                                 received.files.end());
                               return;
                           }
                           bringToFront(program.mainWindow());
                           program.openGivenFiles(received.files);
                       });
    program.start([&notice] { notice.exec(); });
    program.mainWindow().show();
    started = true;
    givenFiles.insert(givenFiles.end(), handedOver.begin(), handedOver.end());
    program.openGivenFiles(givenFiles);
    return QApplication::exec();
}
