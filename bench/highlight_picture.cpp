// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the README's picture of HTML highlighting: the main window holding a small page with
// highlighting on, grabbed as the offscreen platform draws it.
//
//   QT_QPA_PLATFORM=offscreen highlight_picture docs/highlighting.png

#include "core/command_registry.h"
#include "mainwindow/main_window.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"
#include "platform/text_view.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

namespace {

// Plain ASCII with CRLF line ends. It holds a doctype, a style block, entities, a comment across
// two lines, and attribute values unquoted and in both kinds of quotes.
constexpr std::string_view kPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
    "<HTML>\r\n"
    "<HEAD>\r\n"
    "<TITLE>Caf&eacute; opening hours</TITLE>\r\n"
    "<STYLE>P { margin: 0 }</STYLE>\r\n"
    "</HEAD>\r\n"
    "<BODY BGCOLOR=\"#FFFFFF\" TEXT=black>\r\n"
    "<!-- Written by hand; the times change\r\n"
    "     in summer. -->\r\n"
    "<H1 ALIGN=CENTER>Opening hours</H1>\r\n"
    "<P>Monday to Friday, 8&nbsp;am &ndash; 6&nbsp;pm.</P>\r\n"
    "<P>See the <A HREF=\"map.htm\" TITLE='How to find us'>map</A> &amp; the\r\n"
    "<A HREF=\"menu.htm#drinks\">drinks</A>.</P>\r\n"
    "<IMG SRC=\"front.gif\" WIDTH=320 HEIGHT=200 ALT=\"The front door\">\r\n"
    "</BODY>\r\n"
    "</HTML>\r\n";

} // namespace

int main(int argc, char **argv)
{
    // Counted before QApplication takes Qt's own options out of argv, so adding "-platform
    // offscreen" makes argc 4 and ends here with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    tagwright::installFontSubstitutes();
    // Declared before the window that is given them, so both are destroyed after it.
    tagwright::QtClipboard clipboard;
    tagwright::CommandRegistry commands;
    tagwright::MainWindow window(clipboard, commands);
    window.load({});
    window.area().setContents(kPage);
    window.editor().setHighlightsHtml(true);
    window.resize(720, 420);
    window.show();
    // Lets the events queued by showing and resizing run, so the grab finds the layout settled.
    QCoreApplication::processEvents();
    // The suffix of the path picks the image format; an unknown one fails like an unwritable path,
    // with status 1.
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
