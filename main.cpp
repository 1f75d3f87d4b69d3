#include "app/program.h"
#include "mainwindow/toolbar_faces.h"
#include "platform/fonts.h"
#include "platform/qt_chooser.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_store.h"
#include "platform/qt_printer.h"
#include "platform/qt_prompts.h"

#include <QApplication>

using namespace tagwright;

int main(int argc, char *argv[])
{
    // Loads while the application object connects to the display, which is mostly waiting.
    std::jthread fontConfiguration = preloadFontConfiguration();
    QApplication app(argc, argv);
    // Decoded while the main window is built, which is mostly loading fonts.
    std::vector<QImage> iconPictures;
    std::jthread iconLoading([&iconPictures] { iconPictures = appIconPictures(); });
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    // Ties the windows to the installed desktop entry, so the desktop shows its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tagwright.Tagwright"));
    installFontSubstitutes();

    QtClipboard clipboard;
    QtPrompts prompts;
    QtChooser chooser;
    QtFileStore files;
    QtPrinter printer;

    fontConfiguration.join();
    Program program({clipboard, prompts, chooser, files, printer}, [] { QApplication::exit(0); });
    iconLoading.join();
    // Every window takes it from the application, before the first is shown.
    QApplication::setWindowIcon(appIcon(iconPictures));
    program.start();
    program.frmTest().show();
    return QApplication::exec();
}
