#include "mainwindow/frm_test.h"
#include "mainwindow/toolbar_faces.h"
#include "notice/frm_ad.h"
#include "palettes/palettes.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"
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
    FrmTest frmTest(clipboard);
    Palettes palettes(frmTest, prompts);
    frmTest.Load({ShowNotice, [&palettes] { palettes.ShowAtStartup(); }});
    frmTest.show();
    return QApplication::exec();
}
