#include "mainwindow/frm_test.h"
#include "platform/first_paint_probe.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFirstPaintProbe();
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    InstallFontSubstitutes();

    QtClipboard clipboard;
    FrmTest frmTest(clipboard);
    // The main window draws the icon already; drawing it again costs a tenth of start-up.
    QApplication::setWindowIcon(frmTest.windowIcon());
    frmTest.Load({});
    frmTest.show();
    return QApplication::exec();
}
