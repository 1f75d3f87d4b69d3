#include "mainwindow/frm_test.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/toolbar_faces.h"
#include "platform/fonts.h"
#include "platform/qt_chooser.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_file_store.h"
#include "platform/qt_printer.h"
#include "platform/qt_prompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutes();

    QtClipboard clipboard;
    QtPrompts prompts;
    QtChooser chooser;
    QtFileStore files;
    QtPrinter printer;
    FrmTest frmTest(clipboard);
    MainCommands commands(frmTest, {prompts, chooser, files, printer},
                          [] { QApplication::exit(0); });
    frmTest.Load({});
    frmTest.show();
    return QApplication::exec();
}
