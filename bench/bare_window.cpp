// The start-up floor: a Qt program that shows one empty main window, with the same
// first-paint probe as Tagwright itself.

#include "platform/first_paint_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFirstPaintProbe();
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
