// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/toolbar_image.h"

namespace tagwright {

// Swaps the button's picture on press and release, reading the labels' pixmaps anew each time; it
// holds the labels by reference, so both must outlive it.
ToolbarImage::ToolbarImage(QLabel &pressedFace, QLabel &releasedFace, QWidget *parent)
    : PictureButton(parent)
    , m_pressedFace(pressedFace)
    , m_releasedFace(releasedFace)
{
    setPixmap(m_releasedFace.pixmap());
}

void ToolbarImage::mousePressEvent(QMouseEvent *event)
{
    setPixmap(m_pressedFace.pixmap());
    PictureButton::mousePressEvent(event);
}

void ToolbarImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Set before the base class handles the release.
    setPixmap(m_releasedFace.pixmap());
    PictureButton::mouseReleaseEvent(event);
}

} // namespace tagwright
