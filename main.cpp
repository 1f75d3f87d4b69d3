#include "dialogs/embedding.h"
#include "dialogs/frm_body.h"
#include "dialogs/frm_form.h"
#include "dialogs/frm_graphic_link.h"
#include "dialogs/frm_hr_input.h"
#include "dialogs/frm_links.h"
#include "mainwindow/frm_test.h"
#include "mainwindow/main_commands.h"
#include "mainwindow/toolbar_faces.h"
#include "notice/frm_ad.h"
#include "palettes/palettes.h"
#include "platform/first_paint_probe.h"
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
    std::jthread fontConfiguration = PreloadFontConfiguration();
    QApplication app(argc, argv);
    // Decoded while the main window is built, which is mostly loading fonts.
    std::vector<QImage> iconPictures;
    std::jthread iconLoading([&iconPictures] { iconPictures = AppIconPictures(); });
    InstallFirstPaintProbe();
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    // Ties the windows to the installed desktop entry, so the desktop shows its name and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tagwright.Tagwright"));
    InstallFontSubstitutes();

    QtClipboard clipboard;
    QtPrompts prompts;
    QtChooser chooser;
    QtFileStore files;
    QtPrinter printer;

    fontConfiguration.join();
    FrmTest frmTest(clipboard);
    iconLoading.join();
    // Every window takes it from the application, before the first is created.
    QApplication::setWindowIcon(AppIcon(iconPictures));
    MainCommands commands(frmTest, {prompts, chooser, files, printer},
                          [] { QApplication::exit(0); });
    Palettes palettes(frmTest, prompts);
    const MarkupTarget target = frmTest.markupTarget();

    palettes.setDialogHandler(PaletteDialog::Link,
                              [&] { ShowLinkDialog(target, chooser, &frmTest); });
    palettes.setDialogHandler(PaletteDialog::Image,
                              [&] { ShowGraphicDialog(target, chooser, &frmTest); });
    HRInputDialog frmHRInput(target, &frmTest);
    palettes.setDialogHandler(PaletteDialog::Rule, [&frmHRInput] { frmHRInput.Show(); });

    ModelessDialog<FrmForm> frmForm([&] { return new FrmForm(target, prompts, &frmTest); });
    frmTest.setCommandHandler(Command::Form, [&frmForm] { frmForm.Show(); });
    ModelessDialog<FrmBody> frmBody([&] { return new FrmBody(target, chooser, &frmTest); });
    frmTest.setCommandHandler(Command::BodyColors, [&frmBody] { frmBody.Show(); });
    Embedding embedding(chooser);
    frmTest.setCommandHandler(Command::Embedding, [&] { embedding.Run(target); });

    frmTest.Load({ShowNotice, [&palettes] { palettes.ShowAtStartup(); }});
    frmTest.show();
    return QApplication::exec();
}
