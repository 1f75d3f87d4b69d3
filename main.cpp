#include "mainwindow/frm_test.h"
#include "mainwindow/toolbar_faces.h"
#include "platform/first_paint_probe.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFirstPaintProbe();
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutes();

    QtClipboard clipboard;
    FrmTest frmTest(clipboard);
    frmTest.Load({});
    frmTest.show();
    return QApplication::exec();
}
