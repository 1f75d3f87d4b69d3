#include "platform/topmost.h"

#include <QWidget>

namespace tagwright {

void makeTopmost(QWidget &window)
{
    // Tool windows are kept out of the task bar by the window system; the customised hints
    // leave out the minimize and maximize boxes.
    const QPoint place = window.pos();
    window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.move(place);
    window.setFixedSize(window.size());
}

} // namespace tagwright
