// SPDX-License-Identifier: GPL-3.0-or-later
// A text view alone in a window, for the accessibility check over AT-SPI
// (text_view_at_spi_check.py), which reads and edits it as a screen reader would.

#include "platform/text_view.h"
#include "platform/text_view_area.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tagwright::TextView view;
    tagwright::TextViewArea area(view);
    view.setAccessibleName(QStringLiteral("txtinput"));
    area.setText("caf\xC3\xA9\r\nsecond line\n");
    view.resize(300, 200);
    view.show();
    // Ends by itself should the check never end it.
    QTimer::singleShot(30'000, &app, &QCoreApplication::quit);
    return app.exec();
}
