#include "dialogs/frm_form.h"
#include "dialogs/frm_hr_input.h"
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
    // Ties the windows to the installed desktop entry, so the desktop shows its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tagwright.Tagwright"));
    QApplication::setWindowIcon(AppIcon());
    InstallFontSubstitutes();

    QtClipboard clipboard;
    QtPrompts prompts;
    FrmTest frmTest(clipboard);
    Palettes palettes(frmTest, prompts);

    HRInputDialog frmHRInput(frmTest.markupTarget(), &frmTest);
    palettes.setDialogHandler(PaletteDialog::Rule, [&frmHRInput] { frmHRInput.Show(); });
    ModelessDialog<FrmForm> frmForm(
        [&] { return new FrmForm(frmTest.markupTarget(), prompts, &frmTest); });
    frmTest.setCommandHandler(Command::Form, [&frmForm] { frmForm.Show(); });

    frmTest.Load({ShowNotice, [&palettes] { palettes.ShowAtStartup(); }});
    frmTest.show();
    return QApplication::exec();
}
