// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor: a Qt program that shows one empty main window, with the same
// first-paint probe as Tagwright itself. Given "text", the window holds a plain text box
// with one line instead, so the floor includes loading the font database, which an empty
// window never does.

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        window.setCentralWidget(new QPlainTextEdit(QStringLiteral("<HTML>"), &window));
    window.show();
    return QApplication::exec();
}
