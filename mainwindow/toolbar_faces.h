// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace tagwright {

enum class ToolbarFace { New, Open, Save, Print, Cut, Copy, Paste };

// A toolbar button's face, drawn to fill `size` pixels: raised when released, sunken when
// pressed.
QPixmap drawToolbarFace(ToolbarFace face, bool pressed, QSize size, qreal devicePixelRatio);

// The program's icon at the usual sizes, the same pictures the desktop shows for it.
QIcon appIcon();
// The same from pictures decoded before.
QIcon appIcon(const std::vector<QImage> &pictures);
// The icon's pictures, decoded. Safe on a worker thread once the application object exists
// (not while it is being made), so that the decoding can overlap the rest of start-up.
std::vector<QImage> appIconPictures();

} // namespace tagwright
