#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

enum class ToolbarFace { New, Open, Save, Print, Cut, Copy, Paste };

// A toolbar button's face, drawn to fill `size` pixels: raised when released, sunken when
// pressed.
QPixmap DrawToolbarFace(ToolbarFace face, bool pressed, QSize size, qreal devicePixelRatio);

// The program's icon at the usual sizes, the same pictures the desktop shows for it.
QIcon AppIcon();
